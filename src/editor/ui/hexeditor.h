// The hexadecimal file editor (command 62000): a file's bytes as offset, hex
// and character columns, changed in place (overwrite only) and saved through
// a temporary file. The whole file is loaded, up to MaxHexFile bytes.
#pragma once

#include <cstdint>
#include <string>

#include "platform/views/menu.h"
#include "platform/views/view.h"
#include "services/commands.h"
#include "services/helpcontexts.h"
#include "services/ui/menuwindow.h"

constexpr uint32_t MaxHexFile = 16u << 20;

class THexView : public tv::TView {
 public:
  static constexpr int BytesPerRow = 16;
  static constexpr int Width = 8 + 2 + 3 * BytesPerRow + 1 + BytesPerRow;  // 75
  THexView(const tv::TRect& bounds, tv::TScrollBar* vScrollBar);
  void Draw() override;
  void HandleEvent(tv::TEvent& event) override;
  void SetState(uint16_t state, bool enable) override;
  // The row of the dump that starts at byte `offset`.
  std::string RowText(uint32_t offset) const;
  void SetBytes(std::string bytes);
  void MoveTo(int64_t position, bool keepNibble = false);
  // Finds the bytes after the cursor; false when there are none.
  bool Find(const std::string& bytes);

  std::string Data;
  uint32_t Cursor = 0;
  int TopRow = 0;
  bool CharPane = false;   // typing goes to the character column
  bool LowNibble = false;  // the next hex digit is the byte's low half
  bool Modified = false;
  tv::TScrollBar* VScrollBar;

 private:
  void Changed();
  void TrackCursor();
  void UpdateView();
};

class THexWindow : public TMenuWindow {
 public:
  THexWindow(const tv::TRect& bounds, std::string fileName, std::string bytes);
  void HandleEvent(tv::TEvent& event) override;
  bool Valid(uint16_t command) override;
  bool HasFileOpen(const std::string& fullPath) override;
  std::string GetTitle(int maxSize) override;
  bool Save();
  THexView* View = nullptr;
  std::string FileName;
  std::string FindText;

 protected:
  tv::TMenuItem* EditMenu() override;
};

// The routine of command 62000.
void OpenHexEditor(const std::string& path);
tv::TMenuItem* HexEditMenu();
