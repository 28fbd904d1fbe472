/*
 * Loads a whole file into memory, shows it as a dump and overwrites its bytes in place; typing
 * never changes the length. OpenHexEditor checks and reads the file, then passes the bytes through
 * THexWindow into the view, whose Data is the copy that saving, searching and printing use. Typing
 * sets the view's Modified flag, which drives the title mark and the questions before closing and
 * rereading. A successful save, newly set bytes or a No to the closing question clears it.
 */
#include "editor/ui/hexeditor.h"

#include <algorithm>
#include <cstdio>

#include "editor/ui/editordialogs.h"
#include "editor/ui/editorfiles.h"
#include "editor/ui/printseam.h"
#include "platform/dos/errors.h"
#include "platform/dos/files.h"
#include "platform/dos/paths.h"
#include "platform/views/controls.h"
#include "platform/views/program.h"
#include "services/filesave.h"
#include "services/permission.h"
#include "services/ui/menus.h"
#include "services/ui/msgbox.h"

using namespace tv;

namespace {

// Gives 0 to 15 for a digit in either letter case, and -1 for other characters, which lets the key
// handler pass them on.
int HexDigit(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// These must match what RowText builds: 8 offset digits and 2 spaces put the hex at column 10; 16
// groups of 3 and a space put the characters at 59. The cursor and mouse clicks are placed by
// them.
constexpr int HexColumn = 10, CharColumn = 10 + 3 * THexView::BytesPerRow + 1;

}  // namespace

// ------------------------------------------------------------------ the view

THexView::THexView(const TRect& bounds, TScrollBar* vScrollBar)
    : TView(bounds), VScrollBar(vScrollBar) {
  Options |= ofSelectable;
  // Only the height follows the window, since a row has a fixed width.
  GrowMode = gfGrowHiY;
  EventMask = evMouseDown | evKeyDown | evCommand | evBroadcast | evMouseWheel;
  BlockCursor();  // overwrite only
  ShowCursor();
}

// Positions past the end are filled with blanks, so the characters of a short last row stay in
// their column. Zero bytes show as spaces; other control bytes are passed through, and cmHexPrint
// replaces them itself.
std::string THexView::RowText(uint32_t offset) const {
  char head[16];
  std::snprintf(head, sizeof head, "%08X  ", offset);
  std::string row = head;
  std::string chars;
  for (int i = 0; i < BytesPerRow; ++i) {
    uint32_t at = offset + static_cast<uint32_t>(i);
    if (at < Data.size()) {
      char hex[4];
      // Without the cast a byte above 7F could be sign-extended and print as eight digits, cut to
      // fit the buffer.
      std::snprintf(hex, sizeof hex, "%02X ", static_cast<uint8_t>(Data[at]));
      row += hex;
      chars.push_back(Data[at] == 0 ? ' ' : Data[at]);
    } else {
      row += "   ";
      chars.push_back(' ');
    }
  }
  return row + " " + chars;
}

void THexView::Draw() {
  const uint8_t color = GetColor(uint8_t{1});
  TDrawBuffer b;
  for (int y = 0; y < Size.y; ++y) {
    b.MoveChar(0, ' ', color, Size.x);
    uint64_t offset = uint64_t(TopRow + y) * BytesPerRow;
    // An empty file still shows its first row, with offset 00000000 and no bytes.
    if (offset < Data.size() || (offset == 0 && y == 0))
      b.MoveStr(0, RowText(static_cast<uint32_t>(offset)), color);
    WriteLine(0, y, Size.x, 1, b);
  }
  const int row = static_cast<int>(Cursor / BytesPerRow) - TopRow;
  const int col = static_cast<int>(Cursor % BytesPerRow);
  // With Cursor 37 and TopRow 0 this is row 2, byte column 5: screen column 25 for the high digit,
  // 26 for the low one, 64 in the character column.
  SetCursor(CharPane ? CharColumn + col : HexColumn + 3 * col + (LowNibble ? 1 : 0), row);
}

void THexView::UpdateView() {
  if (VScrollBar) {
    // Rounded up so that a partial row counts: 33 bytes make 3 rows. The bar's maximum is rows
    // less the height, which keeps the last page full, or 0 when everything fits.
    int rows = static_cast<int>((Data.size() + BytesPerRow - 1) / BytesPerRow);
    VScrollBar->SetParams(TopRow, 0, std::max(0, rows - Size.y), std::max(1, Size.y - 1), 1);
  }
  DrawView();
}

// The bytes count as unmodified, so a caller must ask about pending changes beforehand, as
// cmHexReread does. The cursor goes back to 0 because its old place may lie past the end of
// shorter data.
void THexView::SetBytes(std::string bytes) {
  Data = std::move(bytes);
  Cursor = 0;
  TopRow = 0;
  LowNibble = false;
  Modified = false;
  UpdateView();
}

// Scrolls by the least that brings the cursor's row into view: at height 20 with TopRow 0, row 25
// gives TopRow 6. It draws nothing; MoveTo does that afterwards.
void THexView::TrackCursor() {
  const int row = static_cast<int>(Cursor / BytesPerRow);
  if (row < TopRow) TopRow = row;
  if (row >= TopRow + Size.y) TopRow = row - Size.y + 1;
}

// Takes any position and clamps it to the data, so the key handlers need no range checks: Up from
// byte 5 asks for -11 and lands on 0. Empty data keeps the cursor at 0.
void THexView::MoveTo(int64_t position, bool keepNibble) {
  const int64_t last = Data.empty() ? 0 : static_cast<int64_t>(Data.size()) - 1;
  Cursor = static_cast<uint32_t>(std::clamp<int64_t>(position, 0, last));
  if (!keepNibble) LowNibble = false;
  TrackCursor();
  UpdateView();
}

// Only the step from unmodified to modified redraws the owner; later keystrokes redraw just the
// view.
void THexView::Changed() {
  if (!Modified) {
    Modified = true;
    if (Owner) Owner->DrawView();  // the mark in the title
  }
}

bool THexView::Find(const std::string& bytes) {
  if (bytes.empty() || Data.empty()) return false;
  // Starting one past the cursor makes repeated searches advance: from a match at 100 the next
  // search begins at 101. The comparison is exact, and the search does not wrap round to the
  // start.
  std::string::size_type at = Data.find(bytes, std::size_t{Cursor} + 1);
  if (at == std::string::npos) return false;
  MoveTo(static_cast<int64_t>(at));
  return true;
}

void THexView::SetState(uint16_t state, bool enable) {
  TView::SetState(state, enable);
  if (state & sfFocused) DrawView();
}

void THexView::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  const int64_t page = int64_t{BytesPerRow} * std::max(1, Size.y - 1);
  if (event.what == evMouseDown) {
    TPoint p = MakeLocal(event.mouse.where);
    int row = TopRow + std::clamp(p.y, 0, Size.y - 1);
    int col;
    if (p.x >= CharColumn) {
      CharPane = true;
      col = p.x - CharColumn;
    } else {
      CharPane = false;
      col = (p.x - HexColumn) / 3;
    }
    // Column 26 gives (26 - 10) / 3 = byte 5. Clicks on the offset or on the gap before the
    // characters clamp to the first or last byte of the row. MoveTo also puts the cursor on the
    // high digit.
    MoveTo(int64_t{row} * BytesPerRow + std::clamp(col, 0, BytesPerRow - 1));
    ClearEvent(event);
    return;
  }
  if (event.what == evMouseWheel) {
    // The wheel scrolls the rows and leaves Cursor alone; the next MoveTo brings its row back into
    // view.
    TopRow = std::max(0, TopRow + 3 * event.mouse.wheel);
    int rows = static_cast<int>((Data.size() + BytesPerRow - 1) / BytesPerRow);
    TopRow = std::min(TopRow, std::max(0, rows - Size.y));
    UpdateView();
    ClearEvent(event);
    return;
  }
  // The sender is compared so that other scroll bars are ignored. The event stays uncleared, being
  // a broadcast.
  if (event.what == evBroadcast && event.message.command == cmScrollBarChanged && VScrollBar &&
      event.message.infoPtr == VScrollBar) {
    TopRow = VScrollBar->Value;
    DrawView();
    return;
  }
  if (event.what != evKeyDown) return;
  const int64_t at = Cursor;
  switch (event.keyDown.keyCode) {
    // From the low digit, Left first returns to the high digit of the same byte; otherwise it goes
    // to the byte before.
    case kbLeft:
      if (!CharPane && LowNibble)
        LowNibble = false;
      else
        MoveTo(at - 1);
      DrawView();
      break;
    case kbRight: MoveTo(at + 1); break;
    case kbUp: MoveTo(at - BytesPerRow); break;
    case kbDown: MoveTo(at + BytesPerRow); break;
    case kbPgUp: MoveTo(at - page); break;
    case kbPgDn: MoveTo(at + page); break;
    case kbHome: MoveTo(at - at % BytesPerRow); break;
    case kbEnd: MoveTo(at - at % BytesPerRow + BytesPerRow - 1); break;
    case kbCtrlPgUp: MoveTo(0); break;
    // One past the last byte; MoveTo clamps it.
    case kbCtrlPgDn: MoveTo(static_cast<int64_t>(Data.size())); break;
    case kbTab:
      CharPane = !CharPane;
      LowNibble = false;
      DrawView();
      break;
    default: {
      const uint8_t ch = event.keyDown.CharCode();
      // Control keys, Alt combinations and typing into an empty file return uncleared, for others
      // to use.
      if (Data.empty() || ch < 32 || (event.keyDown.shift & bios::kbAltShift)) return;
      auto& byte = reinterpret_cast<uint8_t&>(Data[Cursor]);
      if (CharPane) {
        byte = ch;
        Changed();
        MoveTo(at + 1);
      } else {
        const int digit = HexDigit(ch);
        if (digit < 0) return;
        if (!LowNibble) {
          // The first digit replaces the high half and the cursor waits on the low one. Typing B7
          // over 41 gives B1 and then B7.
          byte = static_cast<uint8_t>((byte & 0x0F) | (digit << 4));
          LowNibble = true;
          Changed();
          DrawView();
        } else {
          byte = static_cast<uint8_t>((byte & 0xF0) | digit);
          Changed();
          if (at + 1 < static_cast<int64_t>(Data.size()))
            MoveTo(at + 1);
          else {
            // The last byte has no successor, so the cursor stays and the next digit starts again
            // with the high half.
            LowNibble = false;
            DrawView();
          }
        }
      }
    }
  }
  ClearEvent(event);
}

// ---------------------------------------------------------------- the window

THexWindow::THexWindow(const TRect& bounds, std::string fileName, std::string bytes)
    : TMenuWindow(bounds, "Hex", wnNoNumber, 0), FileName(std::move(fileName)) {
  HelpCtx = hcHexWindow;
  Options |= ofTileable;
  TScrollBar* v = StandardScrollBar(sbVertical | sbHandleKeyboard);
  // One cell on each side is the frame. A narrower window cuts the character column.
  View = new THexView(TRect(1, 1, std::min(Size.x - 1, 1 + THexView::Width), Size.y - 1), v);
  View->HelpCtx = hcHexWindow;
  Insert(View);
  View->SetBytes(std::move(bytes));
  View->Select();
}

// View is null until the constructor has made it, hence the test. A negative maxSize counts as 0.
std::string THexWindow::GetTitle(int maxSize) {
  std::string title = "Hex: " + FileName + (View && View->Modified ? " *" : "");
  return title.substr(0, static_cast<std::size_t>(std::max(0, maxSize)));
}

bool THexWindow::HasFileOpen(const std::string& fullPath) {
  // FileName was expanded by OpenHexEditor, so both sides have the same form.
  return dos::FExpand(fullPath) == FileName;
}

// Writes all of Data, without asking for a backup. Modified is cleared only on success, before the
// redraw, so that the title loses its mark.
bool THexWindow::Save() {
  if (!MayWrite(FileName)) return false;
  if (int e = SaveWholeFile(FileName, View->Data.data(), View->Data.size())) {
    MsgBox("Unable to save %s: %s", {FileName, dos::DosErrorReport(e)}, mfErrorOK);
    return false;
  }
  View->Modified = false;
  DrawView();
  NotifyFileWritten(FileName);
  return true;
}

bool THexWindow::Valid(uint16_t command) {
  if ((command != cmClose && command != cmQuit) || !View->Modified)
    return TMenuWindow::Valid(command);
  switch (MsgBox("Save changes made to %s?", {FileName},
                 mfConfirm | mfYesButton | mfNoButton | mfCancelButton)) {
    case cmYes: return Save();
    // Cleared so that a further Valid call does not ask again.
    case cmNo: View->Modified = false; return true;
    default: return false;
  }
}

void THexWindow::HandleEvent(TEvent& event) {
  TMenuWindow::HandleEvent(event);
  if (event.what != evCommand) return;
  switch (event.message.command) {
    case cmHexSave: Save(); break;
    case cmHexSaveClose:
      if (Save()) Close();
      break;
    case cmHexReread: {
      if (View->Modified && MsgBox("Discard changes made to %s?", {FileName},
                                   mfConfirm | mfYesButton | mfNoButton) != cmYes)
        break;
      std::string bytes;
      // Read into a separate string: if this fails, the view keeps its bytes and its changes.
      if (!ReadFileOrTell(FileName, MaxHexFile, bytes, "%s is larger than 16 MB")) break;
      View->SetBytes(std::move(bytes));
      // SetBytes redraws only the view; the title needs the window.
      DrawView();
      break;
    }
    case cmHexFind:
      if (!AskText("Find", "~T~ext to find", FindText, 80, hcHexFind)) break;
      [[fallthrough]];
    case cmHexFindAgain:
      if (!View->Find(FindText)) MsgBox("Search string not found", mfInformation | mfOKButton);
      break;
    // Prints the rows now on the screen, not the whole file, and stops at the end of the data.
    case cmHexPrint: {
      std::vector<std::string> lines;
      for (int y = 0; y < View->Size.y; ++y) {
        uint64_t offset = uint64_t(View->TopRow + y) * THexView::BytesPerRow;
        if (offset >= View->Data.size()) break;
        std::string line = View->RowText(static_cast<uint32_t>(offset));
        // A printer takes control bytes as orders: they print as dots.
        for (char& c : line)
          if (static_cast<uint8_t>(c) < 32) c = '.';
        lines.push_back(line);
      }
      PrintLines(lines);
      break;
    }
    default: return;
  }
  ClearEvent(event);
}

TMenuItem* THexWindow::EditMenu() { return HexEditMenu(); }

void OpenHexEditor(const std::string& path) {
  if (!CommandAllowed(cmFileHexEditor)) {  // the Text Editor / Hex Editor permission
    MsgBox("Hex editor not allowed", mfErrorOK);
    return;
  }
  const std::string fileName = dos::FExpand(path);
  if (!dos::IsFile(fileName)) {
    MsgBox("File not found", mfErrorOK);
    return;
  }
  if (FileInUse(fileName) || !DeskTop || !Application) return;
  std::string bytes;
  if (!ReadFileOrTell(fileName, MaxHexFile, bytes, "%s is larger than 16 MB and cannot be edited"))
    return;
  TRect r = DeskTop->GetExtent();
  // 75 columns and the two frame sides make 77, or the desktop's width if that is less.
  r.b.x = std::min(r.b.x, r.a.x + THexView::Width + 2);
  Application->InsertWindow(new THexWindow(r, fileName, std::move(bytes)));
}

// The menu as its items, one a line.
// clang-format off
TMenuItem* HexEditMenu() {
  // Permissions are asked again each time the menu is built.
  auto allowed = [](uint16_t command) { return CommandAllowed(command); };
  return PruneMenu(NewSubMenu("~E~dit", hcHexMenu, NewMenu(
      NewItem("~R~eread", "", 0, allowed(cmHexReread), hcHexReread,
      NewItem("~S~ave", "F2", kbF2, allowed(cmHexSave), hcHexSave,
      NewItem("Save and C~l~ose", "", 0, allowed(cmHexSaveClose), hcHexSaveClose,
      NewLine(
      NewItem("~F~ind", "", 0, allowed(cmHexFind), hcHexFind,
      NewItem("Find ~A~gain", "Ctrl+L", kbCtrlL, allowed(cmHexFindAgain), hcHexFindAgain,
      NewLine(
      NewItem("~P~rint Page", "", 0, allowed(cmHexPrint), hcHexPrint)))))))))));
}
// clang-format on
