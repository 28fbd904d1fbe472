// TTextMemo: the text editor as a field of a dialog or record form. Its data
// record (what GetData/SetData exchange, and what a record stores) is
//
//   offset  size      field
//   0       2         text length, little-endian
//   2       BufSize   the text, then zero bytes up to BufSize
//
// so DataSize() is BufSize + 2 and a memo's buffer is at most 65535 bytes
// (its text at most 65534). A length that does not fit the buffer (a record
// from outside) is cut to what fits. Tab is left to the dialog (it moves the
// focus); the calculator's export (52031) lands in a focused memo as in any
// editor, cut to what the field holds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor.h"

constexpr uint32_t MaxMemoBuffer = 0xFFFF;

// The stored form without a view: the record of a text for a buffer size.
std::vector<uint8_t> MemoRecord(std::string_view text, uint32_t bufSize);
// The text of a record; the length is checked against the record's room and
// the buffer (cut to MaxTextFor(bufSize)).
std::string MemoRecordText(const uint8_t* record, std::size_t recordSize, uint32_t bufSize);

class TTextMemo : public TTextEditor {
 public:
  // bufSize is cut to MaxMemoBuffer.
  TTextMemo(const tv::TRect& bounds, tv::TScrollBar* hScrollBar, tv::TScrollBar* vScrollBar,
            TLineIndicator* indicator, uint32_t bufSize);

  size_t DataSize() override;
  void GetData(void* rec) override;
  void SetData(const void* rec) override;
  void HandleEvent(tv::TEvent& event) override;
  tv::TPalette GetPalette() const override;

  uint16_t StreamType() const override { return TextMemoType; }
  void Store(tv::TStream& s) const override;
  static tv::TStreamable* Load(tv::TStream& s);

 private:
  friend class TTextEditor;  // builds a memo from a stream
  TTextMemo(const tv::TRect& bounds, StreamInit init) : TTextEditor(bounds, init) {}
};
