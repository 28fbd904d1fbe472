// The editor family in a stream, after the 16-bit type number:
//
//   offset  size  field (the view's own data)
//   0       2     origin x (signed)
//   2       2     origin y (signed)
//   4       2     width
//   6       2     height
//   8       2     Options
//   10      1     GrowMode
//   11      2     HelpCtx
//
//   type 58004 TLineIndicator:
//   13      1     style (0 plain, 1 window)
//
//   type 58003 TTextEditor:
//   13      2     horizontal scroll bar: its place among the owner's
//                 subviews (1-based, insertion order), 0 for none
//   15      2     vertical scroll bar, likewise
//   17      2     indicator, likewise
//   19      2     buffer size
//
//   type 58002 TTextMemo: as 58003, then
//   21      2     text length
//   23      n     the text (the part before the gap, then the part after it)
//
// The buffer size is a 16-bit field: the editors that are stored (memos and
// dialog fields) have buffers of at most 65535 bytes. A stored text longer
// than the buffer holds (a damaged stream) keeps what fits and the rest is
// read past, so the stream stays in step.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "editor/editor.h"
#include "editor/indicator.h"
#include "editor/memo.h"
#include "platform/views/group.h"

namespace {

constexpr int MaxStoredExtent = 1000;

void StoreViewFields(tv::TStream& s, const tv::TView& v) {
  s.WriteInt(static_cast<int16_t>(v.Origin.x));
  s.WriteInt(static_cast<int16_t>(v.Origin.y));
  s.WriteInt(static_cast<int16_t>(v.Size.x));
  s.WriteInt(static_cast<int16_t>(v.Size.y));
  s.WriteWord(v.Options);
  s.WriteByte(v.GrowMode);
  s.WriteWord(v.HelpCtx);
}

// The bounds, or false for a damaged record.
bool LoadViewBounds(tv::TStream& s, tv::TRect& bounds, uint16_t& options, uint8_t& growMode,
                    uint16_t& helpCtx) {
  const int x = s.ReadInt(), y = s.ReadInt(), w = s.ReadInt(), h = s.ReadInt();
  options = s.ReadWord();
  growMode = s.ReadByte();
  helpCtx = s.ReadWord();
  if (!s.Ok() || w < 0 || h < 0 || w > MaxStoredExtent || h > MaxStoredExtent ||
      std::abs(x) > MaxStoredExtent || std::abs(y) > MaxStoredExtent) {
    if (s.Ok()) s.Error(tv::stReadError, 0);
    return false;
  }
  bounds = tv::TRect(x, y, x + w, y + h);
  return true;
}

void ApplyViewFields(tv::TView& v, uint16_t options, uint8_t growMode, uint16_t helpCtx) {
  v.Options = options;
  v.GrowMode = growMode;
  v.HelpCtx = helpCtx;
}

uint16_t PlaceOf(const tv::TView* view) {
  return view && view->Owner ? view->Owner->PlaceOf(view) : 0;
}

tv::TView* AtPlace(const tv::TGroup* owner, uint16_t place) {
  return owner ? owner->AtPlace(place) : nullptr;
}

void Skip(tv::TStream& s, uint32_t count) {
  char scratch[512];
  while (count > 0 && s.Ok()) {
    const uint32_t n = std::min<uint32_t>(count, sizeof scratch);
    s.Read(scratch, n);
    count -= n;
  }
}

}  // namespace

// ---------------------------------------------------------------- 58004

uint16_t TLineIndicator::StreamType() const { return LineIndicatorType; }

void TLineIndicator::Store(tv::TStream& s) const {
  StoreViewFields(s, *this);
  s.WriteByte(Style);
}

tv::TStreamable* TLineIndicator::Load(tv::TStream& s) {
  tv::TRect bounds;
  uint16_t options, helpCtx;
  uint8_t growMode;
  if (!LoadViewBounds(s, bounds, options, growMode, helpCtx)) return nullptr;
  const uint8_t style = s.ReadByte();
  if (!s.Ok()) return nullptr;
  auto* indicator = new TLineIndicator(bounds, style == 0 ? PlainStyle : WindowStyle);
  ApplyViewFields(*indicator, options, growMode, helpCtx);
  return indicator;
}

// ---------------------------------------------------------------- 58003

void TTextEditor::StoreEditorFields(tv::TStream& s) const {
  StoreViewFields(s, *this);
  s.WriteWord(PlaceOf(HScrollBar));
  s.WriteWord(PlaceOf(VScrollBar));
  s.WriteWord(PlaceOf(reinterpret_cast<const tv::TView*>(Indicator)));
  s.WriteWord(static_cast<uint16_t>(std::min<uint32_t>(BufSize, 0xFFFF)));
}

bool TTextEditor::LoadEditorFields(tv::TStream& s) {
  for (uint16_t& place : peerPlaces_) place = s.ReadWord();
  const uint16_t bufSize = s.ReadWord();
  if (!s.Ok()) return false;
  AllocateBuffer(bufSize);
  // Nothing is drawn until the editor has its place on the screen.
  Lock();
  streamLocked_ = true;
  SetBufLen(0);
  return true;
}

void TTextEditor::Store(tv::TStream& s) const { StoreEditorFields(s); }

// The view's fields and the editor's, for a TTextEditor or a TTextMemo.
template <typename Editor>
Editor* TTextEditor::LoadEditor(tv::TStream& s) {
  tv::TRect bounds;
  uint16_t options, helpCtx;
  uint8_t growMode;
  if (!LoadViewBounds(s, bounds, options, growMode, helpCtx)) return nullptr;
  auto* editor = new Editor(bounds, StreamInit{});
  ApplyViewFields(*editor, options, growMode, helpCtx);
  if (!editor->LoadEditorFields(s)) {
    delete editor;
    return nullptr;
  }
  return editor;
}

tv::TStreamable* TTextEditor::Load(tv::TStream& s) { return LoadEditor<TTextEditor>(s); }

void TTextEditor::ResolvePeers() {
  HScrollBar = dynamic_cast<tv::TScrollBar*>(AtPlace(Owner, peerPlaces_[0]));
  VScrollBar = dynamic_cast<tv::TScrollBar*>(AtPlace(Owner, peerPlaces_[1]));
  Indicator = dynamic_cast<TLineIndicator*>(AtPlace(Owner, peerPlaces_[2]));
  Update(ufView);
}

// ---------------------------------------------------------------- 58002

void TTextMemo::Store(tv::TStream& s) const {
  StoreEditorFields(s);
  const auto length = static_cast<uint16_t>(std::min<uint32_t>(BufLen, 0xFFFF));
  s.WriteWord(length);
  s.Write(Buffer, std::min<uint32_t>(CurPtr, length));
  if (length > CurPtr) s.Write(Buffer + CurPtr + GapLen, length - CurPtr);
}

tv::TStreamable* TTextMemo::Load(tv::TStream& s) {
  TTextMemo* memo = LoadEditor<TTextMemo>(s);
  if (!memo) return nullptr;
  const uint16_t length = s.ReadWord();
  if (memo->IsValid) {
    const uint32_t kept = std::min<uint32_t>(length, MaxTextFor(memo->BufSize));
    s.Read(memo->Buffer + memo->BufSize - kept, kept);
    Skip(s, length - kept);
    memo->SetText(kept);
  } else {
    Skip(s, length);  // an editor without a buffer reads past its text
  }
  if (!s.Ok()) {
    delete memo;
    return nullptr;
  }
  return memo;
}

void RegisterEditorStreams() {
  static bool registered = false;
  if (registered) return;
  registered = tv::RegisterType({TextMemoType, &TTextMemo::Load}) &&
               tv::RegisterType({TextEditorType, &TTextEditor::Load}) &&
               tv::RegisterType({LineIndicatorType, &TLineIndicator::Load});
}
