// The buffer with its gap: allocation, the shared state, insertion and
// deletion, SetText, the clipboard.
//
// Buffer layout: text positions 0 .. CurPtr-1 at buffer offsets 0 .. CurPtr-1,
// then GapLen bytes of gap, then the rest of the text up to the buffer's end.
#include <algorithm>
#include <cstring>

#include "editor/editor.h"
#include "editor/indicator.h"
#include "platform/dos/arena.h"

// The hook through which the engine tells and asks. Until it is replaced it answers cmCancel, so
// Find and Replace end before they search.
TEditorDialog EditorDialog = [](int, void*) -> uint16_t { return tv::cmCancel; };
std::string FindStr;
std::string ReplaceStr;
uint16_t EditorFlags = efBackupFiles | efPromptOnReplace;

namespace {
// One clipboard shared by the editors. The block comes from the arena and is owned here; ClipLen
// is 0 whenever it is null.
uint8_t* ClipBlock = nullptr;
uint32_t ClipLen = 0;
}  // namespace

std::string_view ClipboardText() { return {reinterpret_cast<const char*>(ClipBlock), ClipLen}; }

void EmptyClipboard() {
  if (ClipBlock) dos::Arena::Instance().MemFree(ClipBlock);
  ClipBlock = nullptr;
  ClipLen = 0;
}

bool IsWordChar(uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z');
}

TTextEditor::TTextEditor(const tv::TRect& bounds, tv::TScrollBar* hScrollBar,
                         tv::TScrollBar* vScrollBar, TLineIndicator* indicator, uint32_t bufSize)
    : tv::TView(bounds), HScrollBar(hScrollBar), VScrollBar(vScrollBar), Indicator(indicator) {
  GrowMode = tv::gfGrowHiX | tv::gfGrowHiY;
  Options |= tv::ofSelectable;
  EventMask = tv::evMouseDown | tv::evMouseWheel | tv::evKeyDown | tv::evCommand | tv::evBroadcast;
  ShowCursor();
  // Must come before SetBufLen, which works out the gap from BufSize.
  AllocateBuffer(bufSize);
  SetBufLen(0);
}

// Sets up the view alone: no buffer is allocated and SetBufLen is not called, so whoever uses this
// constructor has both still to do.
TTextEditor::TTextEditor(const tv::TRect& bounds, StreamInit) : tv::TView(bounds) {
  GrowMode = tv::gfGrowHiX | tv::gfGrowHiY;
  Options |= tv::ofSelectable;
  EventMask = tv::evMouseDown | tv::evMouseWheel | tv::evKeyDown | tv::evCommand | tv::evBroadcast;
  ShowCursor();
}

TTextEditor::~TTextEditor() {
  if (Buffer) dos::Arena::Instance().MemFree(Buffer);
  EmptyClipboard();
}

// A size of 0 is handled like a failed allocation: the user is told, and Valid then answers false
// for any command.
void TTextEditor::AllocateBuffer(uint32_t bufSize) {
  Buffer = bufSize ? static_cast<uint8_t*>(dos::Arena::Instance().MemAllocSafe(bufSize)) : nullptr;
  if (!Buffer) {
    EditorDialog(edOutOfMemory, nullptr);
    BufSize = 0;
    IsValid = false;
    return;
  }
  BufSize = bufSize;
  IsValid = true;
}

bool TTextEditor::Valid(uint16_t command) {
  (void)command;
  return IsValid;
}

// Starts afresh with a text that already stands at the buffer's end. With the cursor at 0 the gap
// lies in front: BufSize 100 and length 30 give a gap of 70, and the text begins at offset 70.
// BufLen, GapLen and CurPtr must be set before CountLines reads the text.
void TTextEditor::SetBufLen(uint32_t length) {
  BufLen = std::min(length, MaxTextFor(BufSize));
  GapLen = BufSize - BufLen;
  SelStart = SelEnd = CurPtr = 0;
  CurPos = Delta = {0, 0};
  Limit = {ColumnLimit, static_cast<int>(CountLines(0, BufLen) + 1)};
  DrawLine = 0;
  DrawPtr = 0;
  Modified = false;
  Selecting = false;
  Update(ufView);
}

void TTextEditor::SetText(uint32_t length) {
  // The text stands at the end of the buffer; a length past what the buffer
  // may hold keeps only its last part, which is all the buffer has.
  SetBufLen(length);
}

// Counts CR alone, so CR LF is one line end and a lone LF is none.
uint32_t TTextEditor::CountLines(uint32_t from, uint32_t count) const {
  uint32_t lines = 0;
  for (uint32_t i = 0; i < count; ++i)
    if (CharAt(from + i) == '\r') ++lines;
  return lines;
}

std::string TTextEditor::Text() const {
  std::string s;
  s.reserve(BufLen);
  s.append(reinterpret_cast<const char*>(Buffer), CurPtr);
  s.append(reinterpret_cast<const char*>(Buffer) + CurPtr + GapLen, BufLen - CurPtr);
  return s;
}

std::string TTextEditor::Selection() const {
  std::string s;
  for (uint32_t p = SelStart; p < SelEnd; ++p) s.push_back(static_cast<char>(CharAt(p)));
  return s;
}

// Replaces the selection with count bytes and leaves the cursor behind them; a null text is for
// count 0, which just deletes. When the result does not fit, the user is told, the text and the
// selection stay as they were, and the answer is false.
bool TTextEditor::InsertText(const char* text, uint32_t count, bool selectText) {
  Selecting = false;
  const uint32_t selLen = SelEnd - SelStart;
  if (selLen == 0 && count == 0) return true;
  // Wide: a length computed in the buffer's own width could wrap.
  const uint64_t newLen = uint64_t{BufLen} - selLen + count;
  // A change that does not lengthen the text passes even when the buffer is full. Growth must
  // leave at least one byte of gap: with BufSize 100 and 95 bytes of text, 4 more fit and 5 are
  // refused.
  if (newLen > BufLen && newLen >= BufSize) {
    EditorDialog(edOutOfMemory, nullptr);
    return false;
  }
  // The bytes may come from this very buffer (an indent, a loaded block).
  std::string copy(text ? text : "", count);
  const uint32_t selLines = CountLines(SelStart, selLen);
  Lock();
  // The cursor stands at one end of the selection, and the gap begins at the cursor. At the far
  // end, CurPtr steps back over the selected bytes; at the near end they already follow the gap,
  // and a longer GapLen swallows them.
  if (CurPtr == SelEnd) {
    CurPtr = SelStart;
    CurPos.y -= static_cast<int>(selLines);
    if (Delta.y > CurPos.y) Delta.y = std::max(0, CurPos.y);
  }
  // Either way the selected bytes now belong to the gap.
  BufLen -= selLen;
  GapLen += selLen;
  std::memcpy(Buffer + CurPtr, copy.data(), count);
  uint32_t lines = 0;
  for (char c : copy)
    if (c == '\r') ++lines;
  CurPtr += count;
  GapLen -= count;
  BufLen += count;
  CurPos.y += static_cast<int>(lines);
  DrawLine = CurPos.y;
  // LineStart and CharPos read the text around the gap, so they can run only now that CurPtr,
  // GapLen and BufLen agree again.
  DrawPtr = LineStart(CurPtr);
  CurPos.x = CharPos(DrawPtr, CurPtr);
  if (selectText)
    SelStart = CurPtr - count;
  else
    SelStart = CurPtr;
  SelEnd = CurPtr;
  Limit.y += static_cast<int>(lines) - static_cast<int>(selLines);
  Delta.y = std::max(0, std::min(Delta.y, Limit.y - Size.y));
  Modified = true;
  // Without a line end added or removed, the lines below stay in place and redrawing one line is
  // enough.
  Update(lines == 0 && selLines == 0 ? ufLine : ufView);
  Unlock();
  return true;
}

void TTextEditor::DeleteSelect() { InsertText(nullptr, 0); }

// Deletes around the cursor, which must lie within the range. The part behind the cursor goes
// first, so that startPtr still holds for the second: with the cursor at 10, a range of 8 to 13
// loses 10..12, then 8..9. With delSelect, an existing selection goes instead of the range.
void TTextEditor::DeleteRange(uint32_t startPtr, uint32_t endPtr, bool delSelect) {
  if (HasSelection() && delSelect) {
    DeleteSelect();
    return;
  }
  SetSelect(CurPtr, std::max(CurPtr, endPtr), true);
  DeleteSelect();
  SetSelect(std::min(startPtr, CurPtr), CurPtr, false);
  DeleteSelect();
}

void TTextEditor::NewLine() {
  // Drops the selection first, as InsertText would otherwise replace it with the line end.
  SetSelect(CurPtr, CurPtr, false);
  std::string text = "\r\n";
  if (AutoIndent) {
    // Copies the blanks before the cursor, not the whole indent: at column 2 of a line indented by
    // 4, the new line gets two.
    for (uint32_t p = LineStart(CurPtr); p < CurPtr; ++p) {
      uint8_t c = CharAt(p);
      if (c != ' ' && c != '\t') break;
      text.push_back(static_cast<char>(c));
    }
  }
  InsertText(text.data(), static_cast<uint32_t>(text.size()));
}

void TTextEditor::SelectAll() { SetSelect(0, BufLen, false); }

// Sets the selection and moves the gap to the new cursor, which is the start or the end as
// curStart says. Bounds past the text are cut to BufLen, and a start past the end is pulled back
// to it.
void TTextEditor::SetSelect(uint32_t newStart, uint32_t newEnd, bool curStart) {
  newEnd = std::min(newEnd, BufLen);
  newStart = std::min(newStart, newEnd);
  const uint32_t p = curStart ? newStart : newEnd;
  uint8_t flags = ufUpdate;
  // A cursor move with no selection before or after needs no full redraw.
  if ((newStart != SelStart || newEnd != SelEnd) && (newStart != newEnd || SelStart != SelEnd))
    flags = ufView;
  if (p != CurPtr) {
    if (p > CurPtr) {
      const uint32_t n = p - CurPtr;
      // Lines are counted before the bytes move, while CurPtr still describes the gap.
      CurPos.y += static_cast<int>(CountLines(CurPtr, n));
      // Going forward, text from behind the gap moves in front of it: from 5 to 8 with a gap of
      // 10, offsets 15..17 go to 5..7. The two areas overlap when n exceeds the gap, hence
      // memmove.
      std::memmove(Buffer + CurPtr, Buffer + CurPtr + GapLen, n);
    } else {
      const uint32_t n = CurPtr - p;
      CurPos.y -= static_cast<int>(CountLines(p, n));
      std::memmove(Buffer + p + GapLen, Buffer + p, n);
    }
    CurPtr = p;
    DrawLine = CurPos.y;
    DrawPtr = LineStart(p);
    CurPos.x = CharPos(DrawPtr, p);
  }
  SelStart = newStart;
  SelEnd = newEnd;
  Update(flags);
}

void TTextEditor::SetCurPtr(uint32_t p, uint8_t selectMode) {
  // The end of the selection that stays put: when extending, the one opposite the cursor. With
  // smDouble both ends are widened to whole lines.
  uint32_t anchor;
  if (!(selectMode & smExtend))
    anchor = p;
  else if (CurPtr == SelStart)
    anchor = SelEnd;
  else
    anchor = SelStart;
  if (p < anchor) {
    if (selectMode & smDouble) {
      p = LineStart(p);
      if (anchor != LineStart(anchor)) anchor = NextLine(anchor);
    }
    SetSelect(p, anchor, true);
  } else {
    if (selectMode & smDouble) {
      p = NextLine(p);
      anchor = LineStart(anchor);
    }
    SetSelect(anchor, p, false);
  }
}

bool TTextEditor::ClipCopy() {
  if (!HasSelection()) return false;
  // The old clipboard goes before the new block is requested, so a failed allocation leaves it
  // empty.
  EmptyClipboard();
  const uint32_t length = SelEnd - SelStart;
  auto* block = static_cast<uint8_t*>(dos::Arena::Instance().MemAllocSafe(length));
  if (!block) {
    EditorDialog(edOutOfMemory, nullptr);
    return false;
  }
  // The selection's own bytes, in two pieces when the gap lies inside it.
  uint32_t done = 0;
  // A selection of 3 to 9 with CurPtr 6 and a gap of 10 is copied from offsets 3..5, then 16..18.
  for (uint32_t p = SelStart; p < SelEnd;) {
    const uint32_t pieceEnd = p < CurPtr ? std::min(SelEnd, CurPtr) : SelEnd;
    const uint32_t offset = p < CurPtr ? p : p + GapLen;
    std::memcpy(block + done, Buffer + offset, pieceEnd - p);
    done += pieceEnd - p;
    p = pieceEnd;
  }
  ClipBlock = block;
  ClipLen = length;
  Selecting = false;
  return true;
}

void TTextEditor::ClipCut() {
  // Nothing is deleted unless the copy succeeded.
  if (ClipCopy()) DeleteSelect();
}

void TTextEditor::ClipPaste() {
  // Without the length test, pasting an empty clipboard would delete the selection.
  if (ClipLen > 0) InsertText(reinterpret_cast<const char*>(ClipBlock), ClipLen);
}
