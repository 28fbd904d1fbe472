// TFileList: a file list as a list view, with the commands 59200 to 59222.
#pragma once

#include <functional>
#include <string>

#include "filemgr/filecollection.h"
#include "platform/views/controls.h"

constexpr uint16_t flFileManager = 0x0001;  // TFileList::Flags: the window's local menu
constexpr uint16_t flCompact = 0x0002;      // the compact line format

// The lines' date order and clock, as the configuration sets them.
ListLook ConfiguredLook();

class TFileList : public tv::TListViewer {
 public:
  TFileList(const tv::TRect& bounds, tv::TScrollBar* vScrollBar, uint16_t flags);

  void Draw() override;
  void HandleEvent(tv::TEvent& event) override;
  void SetState(uint16_t state, bool enable) override;
  void SelectItem(int item) override;
  std::string GetText(int item, int maxLen) override;

  // Loads the directory (59200): "Too many files..." when the memory
  // reserve stopped the loading.
  void Load(const std::string& dir);
  // Takes a collection made elsewhere (a gathered one) as its entries.
  void Take(TFileCollection files);
  // After the entries changed: the range follows.
  void Changed();
  bool HasFocusedEntry() const { return Files.Count() > 0 && Focused < Files.Count(); }
  TFileEntry& FocusedEntry() { return Files.At(Focused); }
  std::string PathOf(const TFileEntry& e) const { return Files.PathOf(e, Dir); }
  std::string DirOf(const TFileEntry& e) const { return Files.DirOf(e, Dir); }
  // The entry of that name and directory gets the cursor; false when none.
  bool FocusEntry(std::string_view name, uint32_t dir);
  // A file was written (or removed) at the path: its entry follows, as far
  // as the filter, the system-files option and its kind let it be listed.
  void FileWritten(const std::string& path);

  TFileCollection Files;
  std::string Dir;  // the directory loaded (a root as "C:")
  uint16_t Flags;
  uint16_t SortMode = smName;
  std::string Filter = "*.*";
  // Mouse drag tagging works only while this says so (the window's origin
  // list, selected in an active window).
  std::function<bool()> DragTagging;
  // Called after the user changed tags here (the window's status lines).
  std::function<void()> OnTagsChanged;
  // Called when the list becomes the selected pane.
  std::function<void()> OnSelected;

 private:
  void DragTag(tv::TEvent& event);
  void Tag(int item, uint8_t state);
  int ItemAt(tv::TPoint global) const;
};
