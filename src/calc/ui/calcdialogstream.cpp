// The calculator window in a stream, type 52000, after the type number:
//
//   offset  size  meaning
//   0       2     origin x of the window on the desktop (signed)
//   2       2     origin y (signed)
//   4       2     width, always 33
//   6       2     height, always 17
//   8       120   the calculator's fields (calcstream.cpp)
//   128     12    six 16-bit references: the place (1-based, in insertion
//                 order) among the window's subviews of MemoryView,
//                 DisplayView, ClearEntryButton, ClearAllButton, F8Button,
//                 F9Button
//
// The window's views are always the same, so loading builds a new window and
// checks that the references name the views it built.
#include "calc/ui/calculator.h"

namespace {

constexpr int MaxOrigin = 1000;

}  // namespace

void CalcDialog::Store(tv::TStream& s) const {
  s.WriteInt(static_cast<std::int16_t>(Origin.x));
  s.WriteInt(static_cast<std::int16_t>(Origin.y));
  s.WriteWord(static_cast<std::uint16_t>(Size.x));
  s.WriteWord(static_cast<std::uint16_t>(Size.y));
  Data.StoreFields(s);
  for (const tv::TView* v :
       {static_cast<const tv::TView*>(MemoryView), static_cast<const tv::TView*>(DisplayView),
        static_cast<const tv::TView*>(ClearEntryButton),
        static_cast<const tv::TView*>(ClearAllButton), static_cast<const tv::TView*>(F8Button),
        static_cast<const tv::TView*>(F9Button)})
    s.WriteWord(PlaceOf(v));
}

tv::TStreamable* CalcDialog::Load(tv::TStream& s) {
  int x = s.ReadInt();
  int y = s.ReadInt();
  int width = s.ReadWord();
  int height = s.ReadWord();
  auto* dialog = new CalcDialog();
  bool ok = s.Ok() && width == dialog->Size.x && height == dialog->Size.y && x > -width && y >= 0 &&
            x < MaxOrigin && y < MaxOrigin && dialog->Data.LoadFields(s);
  for (const tv::TView* v : {static_cast<const tv::TView*>(dialog->MemoryView),
                             static_cast<const tv::TView*>(dialog->DisplayView),
                             static_cast<const tv::TView*>(dialog->ClearEntryButton),
                             static_cast<const tv::TView*>(dialog->ClearAllButton),
                             static_cast<const tv::TView*>(dialog->F8Button),
                             static_cast<const tv::TView*>(dialog->F9Button)})
    ok = (s.ReadWord() == dialog->PlaceOf(v)) && ok;
  if (!ok || !s.Ok()) {
    if (s.Ok()) s.Error(tv::stReadError, 0);
    delete dialog;
    return nullptr;
  }
  dialog->MoveTo(x, y);
  dialog->ShowModeButtons();
  dialog->WriteLines();
  return dialog;
}

void RegisterCalculatorStream() {
  static bool registered = false;
  if (registered) return;
  registered = RegisterType(tv::TStreamRec{CalcDialog::StreamTypeNumber, &CalcDialog::Load});
}
