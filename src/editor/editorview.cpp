// The editor as a view: key maps, events, drawing, the update lock,
// scrolling, and the block commands' enabled states.
#include <algorithm>
#include <cstring>
#include <string>

#include "editor/editor.h"
#include "editor/indicator.h"
#include "platform/bios/keys.h"

namespace {

// A key-map entry matches on the character and, when it gives one, also on
// the scan code. A prefix entry sets the key state instead of a command.
struct KeyEntry {
  uint8_t Char;
  uint8_t Scan;
  uint16_t Command;
};
// ConvertKey catches these two before anything goes into an event, so they must differ from every
// real command in the maps.
constexpr uint16_t PrefixQ = 0xFF01, PrefixK = 0xFF02;

// Extended keys arrive with character 0 and are told apart by scan code: 0x4B00 matches {0, 0x4B}.
// Control characters leave Scan at 0, so any key that yields the character matches.
constexpr KeyEntry MainMap[] = {
    {8, 0, cmBackSpace},    {11, 0, PrefixK},       {12, 0, cmSearchAgain}, {13, 0, cmNewLine},
    {15, 0, cmIndentMode},  {17, 0, PrefixQ},       {20, 0, cmDelWord},     {25, 0, cmDelLine},
    {0, 0x4B, cmCharLeft},  {0, 0x4D, cmCharRight}, {0, 0x73, cmWordLeft},  {0, 0x74, cmWordRight},
    {0, 0x47, cmLineStart}, {0, 0x4F, cmLineEnd},   {0, 0x48, cmLineUp},    {0, 0x50, cmLineDown},
    {0, 0x49, cmPageUp},    {0, 0x51, cmPageDown},  {0, 0x84, cmTextStart}, {0, 0x76, cmTextEnd},
    {0, 0x52, cmInsMode},   {0, 0x53, cmDelChar},   {0, 0x07, cmCut},       {0, 0x04, cmCopy},
    {0, 0x05, cmPaste},     {0, 0x06, cmClear},
};
// Letters here and in BlockMap are upper case only, because ConvertKey folds the second key before
// it looks it up.
constexpr KeyEntry QuickMap[] = {{'A', 0, cmReplace}, {'F', 0, cmFind}};
constexpr KeyEntry BlockMap[] = {
    {'B', 0, cmStartSelect}, {'C', 0, cmPaste},      {'K', 0, cmCopy},  {'P', 0, cmPrintBlock},
    {'R', 0, cmReadBlock},   {'W', 0, cmWriteBlock}, {'Y', 0, cmClear},
};

template <std::size_t N>
const KeyEntry* Lookup(const KeyEntry (&map)[N], uint8_t ch, uint8_t scan) {
  for (const KeyEntry& e : map)
    if (e.Char == ch && (e.Scan == 0 || e.Scan == scan)) return &e;
  return nullptr;
}

void SetCommandState(uint16_t command, bool enable) {
  if (enable)
    tv::TView::EnableCommand(command);
  else
    tv::TView::DisableCommand(command);
}

}  // namespace

// Rewrites a mapped key in place as an evCommand event, so HandleEvent treats it like a command
// from elsewhere. An unmapped key leaves the event as it was, to be typed or passed on.
bool TTextEditor::ConvertKey(tv::TEvent& event) {
  uint16_t key = event.keyDown.keyCode;
  uint8_t scan = static_cast<uint8_t>(key >> 8);
  // Shift with the keypad's digits acts as the cursor key.
  if ((event.keyDown.shift & bios::kbShift) && scan >= 0x47 && scan <= 0x51) key &= 0xFF00;
  // Taken after the masking above: Shift with keypad 4 comes as 0x4B34, becomes 0x4B00, and so
  // gives character 0 and cmCharLeft.
  uint8_t ch = static_cast<uint8_t>(key & 0xFF);
  const KeyEntry* entry = nullptr;
  const uint16_t state = KeyState;
  // Cleared before the lookup, so a prefix holds for one key only, whether or not that key is in
  // its map.
  KeyState = 0;
  if (state == 0) {
    entry = Lookup(MainMap, ch, scan);
  } else {
    // The second key may be a control character or a letter of either case: 2, 'b' and 'B' all end
    // up as 'B'.
    if (ch >= 1 && ch <= 26) ch = static_cast<uint8_t>(ch + 'A' - 1);
    if (ch >= 'a' && ch <= 'z') ch = static_cast<uint8_t>(ch - 32);
    entry = state == 1 ? Lookup(QuickMap, ch, scan) : Lookup(BlockMap, ch, scan);
  }
  if (!entry) return false;
  if (entry->Command == PrefixQ || entry->Command == PrefixK) {
    KeyState = entry->Command == PrefixQ ? 1 : 2;
    ClearEvent(event);
    return true;
  }
  event.what = tv::evCommand;
  event.message.command = entry->Command;
  event.message.infoPtr = nullptr;
  return true;
}

void TTextEditor::TypeChar(uint8_t ch, bool centerCursor) {
  Lock();
  SetSelect(CurPtr, CurPtr, false);  // typing never replaces a selection
  // Overwriting selects the character at the cursor so that InsertText replaces it. At the end of
  // a line nothing is selected, so the line break survives and the line grows.
  if (Overwrite && CurPtr < LineEnd(CurPtr)) SetSelect(CurPtr, NextChar(CurPtr), false);
  const char c = static_cast<char>(ch);
  InsertText(&c, 1);
  TrackCursor(centerCursor);
  Unlock();
}

void TTextEditor::ToggleInsMode() {
  Overwrite = !Overwrite;
  SetState(tv::sfCursorIns, Overwrite);  // block cursor while overwriting
}

void TTextEditor::HandleEvent(tv::TEvent& event) {
  tv::TView::HandleEvent(event);
  // Measured before the event moves anything. If the cursor's line had been scrolled out of view,
  // TrackCursor later centres it instead of bringing it just to the edge.
  const bool centerCursor = !CursorVisible();
  if (event.what == tv::evKeyDown) {
    // Must be read before ConvertKey, which may overwrite the key event with a command.
    shiftHeld_ = (event.keyDown.shift & bios::kbShift) != 0;
    ConvertKey(event);
  } else if (event.what == tv::evMouseDown) {
    shiftHeld_ = (event.mouse.shift & bios::kbShift) != 0;
  }
  uint8_t selectMode = (Selecting || shiftHeld_) ? smExtend : 0;
  shiftHeld_ = false;

  switch (event.what) {
    case tv::evMouseDown: {
      if (event.mouse.doubleClick) selectMode |= smDouble;
      do {
        Lock();
        // GetMousePtr clamps the mouse to the view, so a drag can only reach text beyond the edge
        // by scrolling, one line or column for each auto event. The scroll comes first because
        // GetMousePtr uses the new Delta.
        if (event.what == tv::evMouseAuto) {
          tv::TPoint mouse = MakeLocal(event.mouse.where);
          tv::TPoint d = Delta;
          if (mouse.x < 0) --d.x;
          if (mouse.x >= Size.x) ++d.x;
          if (mouse.y < 0) --d.y;
          if (mouse.y >= Size.y) ++d.y;
          ScrollTo(d.x, d.y);
        }
        SetCurPtr(GetMousePtr(event.mouse.where), selectMode);
        // The first pass sets the anchor unless Shift or Selecting was on; all later passes extend
        // from it.
        selectMode |= smExtend;
        Unlock();
      } while (MouseEvent(event, tv::evMouseMove | tv::evMouseAuto));
      break;
    }
    case tv::evMouseWheel:  // scrolls the view; the cursor stays where it is
      ScrollTo(Delta.x, Delta.y + 3 * event.mouse.wheel);
      break;
    case tv::evKeyDown: {
      const uint8_t ch = event.keyDown.CharCode();
      if (ch != 9 && ch < 32) return;  // other control characters are the owner's
      TypeChar(ch, centerCursor);
      break;
    }
    case tv::evCommand: {
      const uint16_t command = event.message.command;
      switch (command) {
        case cmFind: Find(); break;
        case cmReplace: Replace(); break;
        case cmSearchAgain: DoSearchReplace(); break;
        default: {
          Lock();
          switch (command) {
            case cmCut: ClipCut(); break;
            case cmCopy:
              ClipCopy();
              SetSelect(CurPtr, CurPtr, false);
              break;
            case cmPaste: ClipPaste(); break;
            case cmClear: DeleteSelect(); break;
            case cmCharLeft: SetCurPtr(PrevChar(CurPtr), selectMode); break;
            case cmCharRight: SetCurPtr(NextChar(CurPtr), selectMode); break;
            case cmWordLeft: SetCurPtr(PrevWord(CurPtr), selectMode); break;
            case cmWordRight: SetCurPtr(NextWord(CurPtr), selectMode); break;
            case cmLineStart: SetCurPtr(LineStart(CurPtr), selectMode); break;
            case cmLineEnd: SetCurPtr(LineEnd(CurPtr), selectMode); break;
            case cmLineUp: SetCurPtr(LineMove(CurPtr, -1), selectMode); break;
            case cmLineDown: SetCurPtr(LineMove(CurPtr, 1), selectMode); break;
            // Moves one line less than the view's height, so a 20-row view pages by 19 lines.
            case cmPageUp: SetCurPtr(LineMove(CurPtr, -(Size.y - 1)), selectMode); break;
            case cmPageDown: SetCurPtr(LineMove(CurPtr, Size.y - 1), selectMode); break;
            case cmTextStart: SetCurPtr(0, selectMode); break;
            case cmTextEnd: SetCurPtr(BufLen, selectMode); break;
            case cmNewLine: NewLine(); break;
            case cmBackSpace: DeleteRange(PrevChar(CurPtr), CurPtr, false); break;
            case cmDelChar: DeleteRange(CurPtr, NextChar(CurPtr), false); break;
            case cmDelWord: DeleteRange(CurPtr, NextWord(CurPtr), false); break;
            case cmDelLine: DeleteRange(LineStart(CurPtr), NextLine(CurPtr), false); break;
            case cmInsMode: ToggleInsMode(); break;
            case cmIndentMode: AutoIndent = !AutoIndent; break;
            case cmStartSelect:
              SetSelect(CurPtr, CurPtr, false);
              Selecting = true;
              break;
            // Balances the Lock above and returns before ClearEvent, so the event stays available
            // to the owner.
            default: Unlock(); return;  // 248-250 and others: the owner's
          }
          TrackCursor(centerCursor);
          Unlock();
          break;
        }
      }
      break;
    }
    case tv::evBroadcast: {
      const uint16_t command = event.message.command;
      // An editor without scroll bars has null pointers here, so infoPtr itself is tested too;
      // otherwise a broadcast with a null infoPtr would match.
      if (command == tv::cmScrollBarChanged &&
          (event.message.infoPtr == HScrollBar || event.message.infoPtr == VScrollBar) &&
          event.message.infoPtr) {
        ScrollTo(HScrollBar ? HScrollBar->Value : Delta.x,
                 VScrollBar ? VScrollBar->Value : Delta.y);
        return;  // every view may watch a scroll bar: not cleared
      }
      if (command == cmCalcExport && event.message.infoPtr && GetState(tv::sfVisible)) {
        const auto* text = static_cast<const std::string*>(event.message.infoPtr);
        Lock();
        InsertText(text->data(), static_cast<uint32_t>(text->size()));
        TrackCursor(centerCursor);
        Unlock();
        break;  // cleared: only the front-most editor takes it
      }
      return;
    }
    default: return;
  }
  ClearEvent(event);
}

// Walks from the cached pair DrawLine and DrawPtr instead of from the start of the text. The pair
// may lag behind Delta.y while a lock delays drawing, hence the loops in both directions.
uint32_t TTextEditor::GetMousePtr(tv::TPoint where) {
  tv::TPoint mouse = MakeLocal(where);
  mouse.x = std::clamp(mouse.x, 0, std::max(0, Size.x - 1));
  mouse.y = std::clamp(mouse.y, 0, std::max(0, Size.y - 1));
  int line = Delta.y + mouse.y;
  uint32_t p = DrawPtr;
  for (int l = DrawLine; l < line; ++l) p = NextLine(p);
  for (int l = DrawLine; l > line; --l) p = PrevLine(p);
  return CharPtr(p, Delta.x + mouse.x);
}

bool TTextEditor::CursorVisible() const {
  return CurPos.y >= Delta.y && CurPos.y < Delta.y + Size.y;
}

// Clamps to the limits: with a width of 80 and the cursor at column 10, x goes up to 176 (256 -
// 80); with the cursor at column 300 it goes up to 221.
void TTextEditor::ScrollTo(int x, int y) {
  Limit.x = std::max(ColumnLimit, CurPos.x + 1);
  x = std::clamp(x, 0, std::max(0, Limit.x - Size.x));
  y = std::clamp(y, 0, std::max(0, Limit.y - Size.y));
  // Also ends the round trip when a scroll bar reports a value that the editor already has.
  if (x == Delta.x && y == Delta.y) return;
  Delta = {x, y};
  Update(ufView);
}

void TTextEditor::TrackCursor(bool center) {
  Limit.x = std::max(ColumnLimit, CurPos.x + 1);
  // Scrolls no further than needed: with width 80 and Delta.x 0, column 40 leaves 0, while column
  // 85 gives 6 and puts the cursor in the last column.
  const int x = std::max(CurPos.x - Size.x + 1, std::min(Delta.x, CurPos.x));
  if (center)
    ScrollTo(x, CurPos.y - Size.y / 2);
  else
    ScrollTo(x, std::max(CurPos.y - Size.y + 1, std::min(Delta.y, CurPos.y)));
}

// Locks nest, as when TypeChar calls other locking methods, so every path out must call Unlock
// once for each Lock.
void TTextEditor::Lock() { ++LockCount; }

void TTextEditor::Unlock() {
  if (LockCount == 0) return;
  if (--LockCount == 0) DoUpdate();
}

void TTextEditor::Update(uint8_t flags) {
  UpdateFlags |= flags;
  if (LockCount == 0) DoUpdate();
}

// Brings the screen, scroll bars, indicator and commands into line with the fields. A full redraw
// takes the place of the single-line one, which bypasses DrawView and therefore checks Exposed
// itself.
void TTextEditor::DoUpdate() {
  if (UpdateFlags == 0) return;
  Limit.x = std::max(ColumnLimit, CurPos.x + 1);
  SetCursor(CurPos.x - Delta.x, CurPos.y - Delta.y);
  if (UpdateFlags & ufView)
    DrawView();
  else if ((UpdateFlags & ufLine) && Exposed())
    DrawLines(CurPos.y - Delta.y, 1, LineStart(CurPtr));
  if (HScrollBar) HScrollBar->SetParams(Delta.x, 0, std::max(0, Limit.x - Size.x), Size.x / 2, 1);
  if (VScrollBar)
    VScrollBar->SetParams(Delta.y, 0, std::max(0, Limit.y - Size.y), std::max(1, Size.y - 1), 1);
  if (Indicator)
    Indicator->SetValue(static_cast<uint32_t>(CurPos.y), static_cast<uint32_t>(CurPos.x), Modified);
  // Command states are shared by all views, so only the active editor may set them.
  if (GetState(tv::sfActive)) UpdateCommands();
  UpdateFlags = 0;
}

void TTextEditor::UpdateCommands() {
  const bool selection = HasSelection();
  for (uint16_t command : {cmCut, cmCopy, cmClear, cmWriteBlock, cmPrintBlock})
    SetCommandState(command, selection);
  SetCommandState(cmPaste, !ClipboardText().empty());
  SetCommandState(cmReadBlock, GapLen > 100);
}

void TTextEditor::SetState(uint16_t state, bool enable) {
  tv::TView::SetState(state, enable);
  if (state & tv::sfActive) {
    if (enable) {
      UpdateCommands();
    } else {
      // Steps through the command numbers, so the block commands must stay numbered within cmCut
      // to cmPrintBlock; one outside that range would stay enabled.
      for (uint16_t command = cmCut; command <= cmPrintBlock; ++command) DisableCommand(command);
    }
  }
}

void TTextEditor::ChangeBounds(const tv::TRect& bounds) {
  tv::TView::ChangeBounds(bounds);
  // A larger view may leave too little text below or to the right: with 100 lines and a height
  // going from 20 to 40, Delta.y drops from 80 to 60.
  Delta.x = std::max(0, std::min(Delta.x, Limit.x - Size.x));
  Delta.y = std::max(0, std::min(Delta.y, Limit.y - Size.y));
  Update(ufView);
}

tv::TPalette TTextEditor::GetPalette() const { return tv::TPalette("\x06\x07", 2); }

void TTextEditor::Draw() {
  const bool firstShown = streamLocked_;
  if (firstShown) {
    streamLocked_ = false;
    // Lowers the count directly, since Unlock could run DoUpdate and draw the view again from
    // inside Draw. ufView is dropped because this call draws every row; DoUpdate at the end
    // handles the flags that remain.
    if (LockCount > 0) --LockCount;
    UpdateFlags = static_cast<uint8_t>(UpdateFlags & ~ufView);
  }
  if (DrawLine != Delta.y) {
    uint32_t p = DrawPtr;
    for (int l = DrawLine; l < Delta.y; ++l) p = NextLine(p);
    for (int l = DrawLine; l > Delta.y; --l) p = PrevLine(p);
    DrawPtr = p;
    DrawLine = Delta.y;
  }
  DrawLines(0, Size.y, DrawPtr);
  if (firstShown && LockCount == 0) DoUpdate();
}

void TTextEditor::DrawLines(int y, int count, uint32_t linePtr) {
  const uint16_t colors = GetColor(uint16_t{0x0201});
  const int width = std::min(Size.x, tv::TDrawBuffer::MaxWidth);
  tv::TDrawBuffer b;
  for (; count > 0; --count, ++y) {
    FormatLine(b.cells, linePtr, width, colors);
    WriteBuf(0, y, width, 1, b.cells);
    linePtr = NextLine(linePtr);
  }
}

// Works from column 0 even when scrolled right, because tab widths depend on the columns before
// them; cells left of Delta.x are counted but not stored.
void TTextEditor::FormatLine(tv::TCell* cells, uint32_t p, int width, uint16_t colors) const {
  const auto normal = static_cast<uint8_t>(colors & 0xFF);
  const auto selected = static_cast<uint8_t>(colors >> 8);
  for (int i = 0; i < width; ++i) cells[i] = {' ', normal};
  const int right = Delta.x + width;
  int col = 0;
  for (; p < BufLen && col < right; ++p) {
    const uint8_t c = CharAt(p);
    if (c == '\r') break;
    const uint8_t attr = (p >= SelStart && p < SelEnd) ? selected : normal;
    // Next multiple of 8: a tab at column 3 ends at (3 | 7) + 1 = 8, and one at column 8 ends at
    // 16.
    const int next = c == '\t' ? (col | 7) + 1 : col + 1;
    for (; col < next && col < right; ++col)
      if (col >= Delta.x) cells[col - Delta.x] = {c == '\t' ? uint8_t{' '} : c, attr};
  }
}
