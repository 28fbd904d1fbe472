// The text editor window (command 58000): a file in a TTextEditor, opened
// and saved through the DOS layer, with its own Edit submenu.
#pragma once

#include <cstdint>
#include <string>

#include "editor/editor.h"
#include "editor/lineends.h"
#include "platform/views/menu.h"
#include "services/helpcontexts.h"
#include "services/ui/menuwindow.h"

// The largest file the window opens (its text, with CR LF for LF lines, may
// be up to twice as long).
constexpr uint32_t MaxEditFile = 16u << 20;
// Room to type that a loaded text gets: a quarter of its length, and at
// least 64 KB.
uint32_t EditRoomFor(uint32_t textLength);

// The engine with a file behind it.
class TFileEditor : public TTextEditor {
 public:
  TFileEditor(const tv::TRect& bounds, tv::TScrollBar* h, tv::TScrollBar* v, TLineIndicator* ind,
              uint32_t bufSize);
  void HandleEvent(tv::TEvent& event) override;
  bool Valid(uint16_t command) override;

  // Saves to FileName (Save As for a new text); true when written.
  bool Save();
  bool SaveAs();
  // Writes the text to the file through a temporary file; a failure is
  // reported and leaves the old file.
  bool SaveFile(const std::string& path);
  // Asks about a modified text: Yes saves, No discards; false on Cancel.
  bool AskToSave();
  std::string DisplayName() const;

  std::string FileName;   // full DOS path; empty for a new text
  std::string Directory;  // where a new text is saved by default
  TLineEnds LineEnds = TLineEnds::CrLf;

 private:
  void WriteBlock();
  void ReadBlock();
  void PrintBlock();
};

class TEditWindow : public TMenuWindow {
 public:
  // The window with an editor of that buffer size (its Valid says whether
  // the buffer could be had).
  TEditWindow(const tv::TRect& bounds, uint32_t bufSize);
  bool HasFileOpen(const std::string& fullPath) override;
  std::string GetTitle(int maxSize) override;
  void SizeLimits(tv::TPoint& min, tv::TPoint& max) override;
  TFileEditor* Editor = nullptr;

 protected:
  tv::TMenuItem* EditMenu() override;
};

// A window with the file (or a new text in the directory when the path ends
// in a backslash); nullptr, after telling the user why, when it cannot.
TEditWindow* MakeEditWindow(const tv::TRect& bounds, const std::string& path);
// The routine of command 58000.
void OpenTextEditor(const std::string& path);
// The window's Edit submenu, as the permission words allow it.
tv::TMenuItem* EditorEditMenu();
// The name a backup of the host file gets: its name with the extension
// BAK (bak for a lower-case name).
std::string BackupNameFor(const std::string& hostName);
