// The small dialogs of the file manager and its progress box.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "filemgr/filecollection.h"
#include "filemgr/imagetools.h"
#include "install/archive.h"

namespace tv {
class TWindow;
class TStaticText;
}  // namespace tv

// A box on the desktop that tells how a long job goes (reading a drive,
// gathering, locating); it is gone with the object. GoOn shows the line at
// most ten times a second and is false once Esc was pressed.
class TProgressBox {
 public:
  explicit TProgressBox(const std::string& title);
  ~TProgressBox();
  TProgressBox(const TProgressBox&) = delete;
  TProgressBox& operator=(const TProgressBox&) = delete;
  bool GoOn(const std::string& line);

 private:
  tv::TWindow* box_ = nullptr;
  tv::TStaticText* text_ = nullptr;
  uint32_t shownAt_ = 0;
  bool stopped_ = false;
};

// One line of input; true when ended with OK.
bool InputBox(const std::string& title, const std::string& label, std::string& text, int maxLen,
              uint16_t helpCtx);
// The attributes of a file: read-only can be set or cleared; hidden, system
// and archive are shown (a host folder has no place to keep them).
bool AttributesDialog(uint8_t shown, bool& readOnly);
// One of the six sort modes.
bool SortDialog(uint16_t& mode);
// The lists' layout: 0 origin above target, 1 the origin list alone, 2 the
// origin list alone in two compact columns.
bool SplitDialog(int& layout);
bool GatherDialog(std::string& pattern);
bool LocateDialog(std::string& text, bool& hex, bool& matchCase);
// Marks the members to unpack (Space or a click on a member toggles it).
bool ChooseMembers(const std::string& archive, std::vector<ZipMember>& members);
// The deleted files of a directory, one to pick (Enter, a double click or
// OK); files whose clusters are in use again are marked so. True with its
// index.
bool ChooseDeleted(const std::string& dir, const std::vector<DeletedFile>& files,
                   const ListLook& look, int& chosen);
// A report: its summary above the lines, which scroll.
void ReportBox(const std::string& title, uint16_t helpCtx, const std::string& summary,
               const std::vector<std::string>& lines);
