/*
 * Turns an editor's text into a fixed-size record and back, with a length word before the text.
 * MemoRecord and MemoRecordText work on plain bytes, while GetData and SetData do the same for the
 * gap buffer of the live field, SetData by way of MemoRecordText. The buffer is held to
 * MaxMemoBuffer so that a length fits the 16-bit word.
 */
#include "editor/memo.h"

#include <algorithm>
#include <cstring>

#include "platform/base/littleendian.h"

std::vector<uint8_t> MemoRecord(std::string_view text, uint32_t bufSize) {
  bufSize = std::min(bufSize, MaxMemoBuffer);
  const auto length =
      static_cast<uint16_t>(std::min<std::size_t>(text.size(), MaxTextFor(bufSize)));
  // Zero-filled at full size: "abc" with bufSize 10 gives 12 bytes, the word 3, the text and seven
  // zeros.
  std::vector<uint8_t> record(std::size_t{bufSize} + 2, 0);
  base::PutWord(record.data(), length);
  std::memcpy(record.data() + 2, text.data(), length);
  return record;
}

std::string MemoRecordText(const uint8_t* record, std::size_t recordSize, uint32_t bufSize) {
  if (recordSize < 2) return {};
  std::size_t length = base::GetWord(record);
  // The stored length may exceed the bytes present: a 10-byte record that claims 500 yields at
  // most 8.
  length =
      std::min({length, recordSize - 2, std::size_t{MaxTextFor(std::min(bufSize, MaxMemoBuffer))}});
  return std::string(reinterpret_cast<const char*>(record) + 2, length);
}

TTextMemo::TTextMemo(const tv::TRect& bounds, tv::TScrollBar* hScrollBar,
                     tv::TScrollBar* vScrollBar, TLineIndicator* indicator, uint32_t bufSize)
    : TTextEditor(bounds, hScrollBar, vScrollBar, indicator, std::min(bufSize, MaxMemoBuffer)) {}

size_t TTextMemo::DataSize() { return std::size_t{BufSize} + 2; }

void TTextMemo::GetData(void* rec) {
  auto* out = static_cast<uint8_t*>(rec);
  const auto length = static_cast<uint16_t>(BufLen);
  base::PutWord(out, length);
  if (!Buffer) return;  // an invalid memo has no room: its record is the length 0
  // The text on both sides of the gap is joined, and the rest is zeroed so that no old bytes stay
  // in rec.
  std::memcpy(out + 2, Buffer, CurPtr);
  std::memcpy(out + 2 + CurPtr, Buffer + CurPtr + GapLen, BufLen - CurPtr);
  std::memset(out + 2 + BufLen, 0, BufSize - BufLen);
}

void TTextMemo::SetData(const void* rec) {
  const auto* in = static_cast<const uint8_t*>(rec);
  std::string text = MemoRecordText(in, DataSize(), BufSize);
  const auto length = static_cast<uint32_t>(text.size());
  // SetText takes its text from the very end of the buffer, so the bytes must stand there first.
  if (Buffer) std::memcpy(Buffer + BufSize - length, text.data(), length);
  SetText(length);
}

void TTextMemo::HandleEvent(tv::TEvent& event) {
  // Tab belongs to the dialog: it moves the focus.
  if (event.what == tv::evKeyDown && event.keyDown.CharCode() == '\t') return;
  // The calculator's export (as a broadcast, or forwarded by a form as a
  // command) is cut to what the field still holds.
  if ((event.what == tv::evBroadcast || event.what == tv::evCommand) &&
      event.message.command == cmCalcExport && event.message.infoPtr) {
    if (!GetState(tv::sfVisible)) return;
    std::string text = *static_cast<const std::string*>(event.message.infoPtr);
    // The insertion replaces the selection, so its bytes count as room. One byte is held back
    // because InsertText refuses a text that fills the buffer: a gap of 5 without a selection
    // takes 4.
    const uint64_t room = uint64_t{GapLen} + (SelEnd - SelStart);
    text.resize(static_cast<std::size_t>(std::min<uint64_t>(text.size(), room > 0 ? room - 1 : 0)));
    Lock();
    InsertText(text.data(), static_cast<uint32_t>(text.size()));
    TrackCursor(false);
    Unlock();
    ClearEvent(event);
    return;
  }
  TTextEditor::HandleEvent(event);
}

tv::TPalette TTextMemo::GetPalette() const { return tv::TPalette("\x1A\x1B", 2); }
