// The status line: key labels ("~F1~ Help") that send their command when
// clicked or when their key is pressed (from anywhere, dialogs included),
// then, when the hint for the current help context is not empty, a bar │
// and the hint in the room that is left.
#pragma once
#include <string>

#include "platform/views/view.h"

namespace tv {

struct TStatusItem {
  TStatusItem* Next = nullptr;
  std::string Text;  // empty: a key without a label
  uint16_t KeyCode = 0;
  uint16_t Command = 0;
};

struct TStatusDef {
  TStatusDef* Next = nullptr;
  uint16_t Min = 0, Max = 0xFFFF;  // help contexts the definition covers
  TStatusItem* Items = nullptr;
};

TStatusItem* NewStatusKey(std::string text, uint16_t keyCode, uint16_t command,
                          TStatusItem* next = nullptr);
TStatusDef* NewStatusDef(uint16_t min, uint16_t max, TStatusItem* items,
                         TStatusDef* next = nullptr);

class TStatusLine : public TView {
 public:
  TStatusLine(const TRect& bounds, TStatusDef* defs);
  ~TStatusLine() override;
  void Draw() override;
  void HandleEvent(TEvent& event) override;
  TPalette GetPalette() const override;
  // The hint of a help context; the system overrides it.
  virtual std::string Hint(uint16_t helpCtx);
  // Follows the current help context and the extra keys (redraws when they
  // changed, or always when forced).
  void Update(bool force = true);
  // Keys shown and served after the definition's while this answers them
  // (asked on every update; the system's entry dialogs add F2 OK).
  virtual TStatusItem* ExtraKeys() { return nullptr; }

  TStatusDef* Defs;
  TStatusItem* Items = nullptr;  // of the definition in force
  uint16_t CurrentHelpCtx = 0xFFFF;

 private:
  void FindItems();
  TStatusItem* ItemAt(int x);
  std::string hint_;
  TStatusItem* extra_ = nullptr;
};

}  // namespace tv
