// The sector view: offsets and hex pairs on the left (THexColumn), the
// characters on the right (a TByteGrid); in text mode only the offsets and
// wider rows of characters. The view takes the keys and the mouse itself and
// moves the terminal's cursor into the pane that typing goes to.
#include <algorithm>

#include "disk/ui/diskviews.h"
#include "platform/bios/beep.h"
#include "platform/views/program.h"
#include "services/strings.h"

using namespace tv;

namespace {
constexpr int OffsetWidth = 5;  // "1F0  "
}  // namespace

// Draws from the sector view's public state through the reference and keeps no copy, so the view
// must outlive it. Update sets its bounds and cursor.
class THexColumn : public TView {
 public:
  THexColumn(const TRect& bounds, TSectorView& view) : TView(bounds), view_(view) {
    Options |= ofSelectable;
  }
  // Normal, the cursor's pair, a changed pair.
  TPalette GetPalette() const override { return TPalette("\x1A\x1B\x13", 3); }
  void Draw() override;

 private:
  TSectorView& view_;
};

void THexColumn::Draw() {
  const int perRow = view_.BytesPerRow();
  const int size = static_cast<int>(view_.Bytes.size());
  const uint8_t normal = GetColor(uint8_t{1}), cursor = GetColor(uint8_t{2}),
                changed = GetColor(uint8_t{3});
  TDrawBuffer b;
  for (int y = 0; y < Size.y; ++y) {
    b.MoveChar(0, ' ', normal, Size.x);
    // Index of the row's first byte: with TopRow 2 and 16 bytes a row, the second row shown starts
    // at (2 + 1) * 16 = 48, printed as 030. Rows past the data stay blank.
    const int first = (view_.TopRow + y) * perRow;
    if (first < size) {
      // Dropping the first digit of the high byte leaves three: 496 gives "01" and "F0", shown as
      // "1F0".
      b.MoveStr(0,
                HexByte(static_cast<uint8_t>(first >> 8)).substr(1) +
                    HexByte(static_cast<uint8_t>(first)),
                normal);
      for (int k = 0; !view_.TextMode && k < perRow && first + k < size; ++k) {
        const int i = first + k;
        uint8_t attr = view_.Bytes[i] != view_.Original[i] ? changed : normal;
        // The cursor's colour wins over that of a changed byte, and covers Highlight bytes from
        // the cursor on.
        if (i >= view_.CursorByte && i < view_.CursorByte + view_.Highlight) attr = cursor;
        const int x = OffsetWidth + k * 3;
        b.MoveStr(x, HexByte(view_.Bytes[i]), attr);
        // A pair takes three columns, the third being a gap. In the middle of the row a dash fills
        // it: with 16 bytes a row, after k = 7, at column 5 + 21 + 2 = 28.
        if (k == perRow / 2 - 1 && k + 1 < perRow) b.MoveChar(x + 2, '-', normal, 1);
      }
    }
    WriteLine(0, y, Size.x, 1, b);
  }
}

TSectorView::TSectorView(const TRect& bounds) : TGroup(bounds) {
  Options |= ofSelectable;
  GrowMode = gfGrowHiX | gfGrowHiY;
  // The bounds here and the grid's null data are placeholders until Update lays out both panes.
  hex_ = new THexColumn(TRect(0, 0, 1, 1), *this);
  chars_ = new TByteGrid(TRect(1, 0, 2, 1), nullptr, 0, 0, 0, 1);
  chars_->Options |= ofSelectable;
  Insert(chars_);
  Insert(hex_);
  hex_->ShowCursor();
  chars_->ShowCursor();
}

// The room right of the characters is the view's own.
void TSectorView::Draw() {
  TDrawBuffer b;
  // The blanks go first; drawn after the group they would cover the panes.
  b.MoveChar(0, ' ', GetColor(uint8_t{6}), Size.x);
  for (int y = 0; y < Size.y; ++y) WriteLine(0, y, Size.x, 1, b);
  TGroup::Draw();
}

// The layout, the scrolling and the mouse all take the row length from here, so they agree after a
// resize or a change of mode.
int TSectorView::BytesPerRow() const {
  if (TextMode) {
    int room = Size.x - OffsetWidth;
    return room >= 64 ? 64 : room >= 32 ? 32 : 16;
  }
  // Sixteen bytes need 5 + 48 + 1 + 16 = 70 columns; a narrower view falls back to 8.
  return Size.x >= OffsetWidth + 16 * 3 + 1 + 16 ? 16 : 8;
}

// Makes the new bytes their own baseline, so none shows as changed. The cursor keeps its index
// from the previous sector as far as the new size allows, and goes to 0 when there are no bytes.
void TSectorView::Load(std::span<const uint8_t> bytes) {
  Bytes.assign(bytes.begin(), bytes.end());
  Original = Bytes;
  CursorByte = std::clamp(CursorByte, 0, std::max(0, static_cast<int>(Bytes.size()) - 1));
  LowNibble = false;
  Update();
}

void TSectorView::Accept() {
  Original = Bytes;
  Update();
}

void TSectorView::SetTextMode(bool text) {
  TextMode = text;
  // Text mode always types into the characters. On leaving it InChars stays set, so typing remains
  // there until Tab or a click in the hex pairs.
  InChars = text || InChars;
  TopRow = 0;
  Update();
}

// A half-typed hex pair is given up, so the next digit is a high one again. The owner is told even
// when the index stays the same.
void TSectorView::SetCursorByte(int index, int highlightLength) {
  CursorByte = std::clamp(index, 0, std::max(0, static_cast<int>(Bytes.size()) - 1));
  Highlight = std::max(1, highlightLength);
  LowNibble = false;
  Update();
  if (Owner) Message(Owner, evBroadcast, cmSectorCursorMoved, this);
}

void TSectorView::ChangeBounds(const TRect& bounds) {
  TGroup::ChangeBounds(bounds);
  // A new width can change the bytes per row, and with it the cursor's row and the place of both
  // panes.
  Update();
}

void TSectorView::SetState(uint16_t state, bool enable) {
  TGroup::SetState(state, enable);
  if ((state & sfFocused) && enable) Update();
}

// Brings scrolling, pane bounds, the grid's data and the cursors in line with the view's fields.
// Code that changes those fields must end here, directly or through SetCursorByte.
void TSectorView::Update() {
  const int perRow = BytesPerRow();
  const int rows = std::max(1, Size.y);
  const int row = CursorByte / perRow;
  // Rounded up to whole rows: 512 bytes at 16 a row end in row 31, so a view of 20 rows scrolls no
  // further than TopRow 12.
  const int lastRow = std::max(0, (static_cast<int>(Bytes.size()) + perRow - 1) / perRow - 1);
  if (row < TopRow) TopRow = row;
  // Scrolls just far enough: with 20 rows from row 0, a cursor in row 25 gives TopRow 6.
  if (row >= TopRow + rows) TopRow = row - rows + 1;
  TopRow = std::clamp(TopRow, 0, std::max(0, lastRow - rows + 1));
  const int hexWidth = TextMode ? OffsetWidth : OffsetWidth + perRow * 3 + 1;
  hex_->Locate(TRect(0, 0, std::min(hexWidth, Size.x), Size.y));
  chars_->Locate(TRect(std::min(hexWidth, Size.x), 0, std::min(hexWidth + perRow, Size.x), Size.y));
  // Set anew each time, since Load may have moved the vector's storage. Data stays the start of
  // the sector, while Base and Count follow TopRow.
  chars_->Data = Bytes.data();
  chars_->Base = static_cast<uint16_t>(TopRow * perRow);
  chars_->Count =
      static_cast<uint16_t>(std::max(0, static_cast<int>(Bytes.size()) - TopRow * perRow));
  chars_->HighlightStart = static_cast<int16_t>(CursorByte);
  chars_->HighlightLength = static_cast<uint16_t>(Highlight);
  const int y = row - TopRow, k = CursorByte % perRow;
  // Byte 18 at 16 a row has k = 2: column 11 for the high digit, 12 for the low one.
  hex_->SetCursor(OffsetWidth + k * 3 + (LowNibble ? 1 : 0), y);
  chars_->SetCursor(k, y);
  TView* pane = InChars || TextMode ? static_cast<TView*>(chars_) : hex_;
  if (Current != pane) SetCurrent(pane, TSelectMode::Normal);
  DrawView();
}

// Targets outside the sector stop at its first or last byte, so the key handling can pass plain
// sums: Up from byte 5 goes to byte 0.
void TSectorView::Move(int to) {
  if (Bytes.empty()) return;
  SetCursorByte(std::clamp(to, 0, static_cast<int>(Bytes.size()) - 1));
}

void TSectorView::Type(uint8_t ch) {
  if (Bytes.empty()) return;
  if (ReadOnly) {
    ::bios::Beep();
    return;
  }
  uint8_t& b = Bytes[static_cast<std::size_t>(CursorByte)];
  if (InChars || TextMode) {
    b = ch;
    Move(CursorByte + 1);
  } else {
    int v = HexValue(UpCaseChar(static_cast<char>(ch)));
    if (v < 0) return;
    // The high digit is replaced first and the cursor waits on the byte; the low one completes it
    // and moves on. Over 3A, typing 7 and F gives 7A, then 7F. Each digit counts as an edit.
    if (!LowNibble) {
      b = static_cast<uint8_t>((b & 0x0F) | v << 4);
      LowNibble = true;
      Highlight = 1;
      Update();
    } else {
      b = static_cast<uint8_t>((b & 0xF0) | v);
      Move(CursorByte + 1);
    }
  }
  if (Owner) Message(Owner, evBroadcast, cmSectorEdited, this);
}

// True only for a point on a byte that exists; the caller uses index and inChars in that case
// alone.
bool TSectorView::ByteAt(TPoint local, int& index, bool& inChars) {
  const int perRow = BytesPerRow();
  const int row = TopRow + local.y;
  const TRect h = hex_->GetBounds(), c = chars_->GetBounds();
  int k = -1;
  if (local.x >= c.a.x && local.x < c.b.x) {
    k = local.x - c.a.x;
    inChars = true;
  } else if (!TextMode && local.x >= OffsetWidth && local.x < h.b.x) {
    // The gap after a pair counts as part of it: columns 5 to 7 are all byte 0.
    k = (local.x - OffsetWidth) / 3;
    inChars = false;
  }
  // The hex pane has one column more than its pairs need; there k equals perRow and is refused.
  if (k < 0 || k >= perRow) return false;
  index = row * perRow + k;
  return index < static_cast<int>(Bytes.size());
}

void TSectorView::HandleEvent(TEvent& event) {
  if (event.what == evMouseDown) {
    if (!GetState(sfFocused)) Focus();
    int index = 0;
    bool inChars = false;
    if (ByteAt(MakeLocal(event.mouse.where), index, inChars)) {
      InChars = inChars;
      Move(index);
    }
    ClearEvent(event);
    return;
  }
  if (event.what == evMouseWheel) {
    TopRow = std::max(0, TopRow + 3 * event.mouse.wheel);
    const int perRow = BytesPerRow();
    const int rows = std::max(1, Size.y);
    int row = CursorByte / perRow;
    // The cursor is pulled into the rows now shown, keeping its column, because Update would
    // otherwise scroll back to it. From byte 5, three rows down at 16 a row give byte 53.
    row = std::clamp(row, TopRow, TopRow + rows - 1);
    CursorByte = std::min(row * perRow + CursorByte % perRow, static_cast<int>(Bytes.size()) - 1);
    Update();
    ClearEvent(event);
    return;
  }
  if (event.what == evKeyDown) {
    const int perRow = BytesPerRow();
    const int rows = std::max(1, Size.y);
    const uint16_t key = event.keyDown.keyCode;
    switch (key) {
      case kbLeft: Move(CursorByte - 1); break;
      case kbRight: Move(CursorByte + 1); break;
      case kbUp: Move(CursorByte - perRow); break;
      case kbDown: Move(CursorByte + perRow); break;
      case kbHome: Move(CursorByte - CursorByte % perRow); break;
      case kbEnd: Move(CursorByte - CursorByte % perRow + perRow - 1); break;
      case kbCtrlHome: Move(0); break;
      case kbCtrlEnd: Move(static_cast<int>(Bytes.size()) - 1); break;
      case kbCtrlUp: Move(CursorByte - perRow * rows); break;
      case kbCtrlDown: Move(CursorByte + perRow * rows); break;
      case kbBack: Move(CursorByte - 1); break;
      case kbTab:
      case kbShiftTab:
        // Left uncleared, as are the keys refused below, so that the owner can still use them.
        if (TextMode) return;
        InChars = !InChars;
        LowNibble = false;
        Update();
        break;
      default: {
        const uint8_t ch = event.keyDown.CharCode();
        if (ch < 0x20 || (event.keyDown.shift & (::bios::kbAltShift | ::bios::kbCtrlShift))) return;
        Type(ch);
        break;
      }
    }
    ClearEvent(event);
    return;
  }
  TGroup::HandleEvent(event);
}
