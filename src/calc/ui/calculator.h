// The calculator window (command 52000, Alt+C): a pocket calculator with a
// memory, decimal and hexadecimal modes, on the decimal BcdReal numbers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calc/calcdata.h"
#include "platform/stream/stream.h"
#include "platform/views/controls.h"
#include "platform/views/dialog.h"
#include "services/helpcontexts.h"
#include "services/streamtypes.h"

// Opens the calculator, or selects it when one is open already (at most one
// exists). The shell's routine for command 52000.
void OpenCalculator();

// Closes the calculator when one is open: at a log-off, since the next user
// may not be allowed it.
void CloseCalculator();

// Registers the window's stream type 52000 (once; later calls do nothing).
void RegisterCalculatorStream();

// A view of one or more display lines, written with colour 26.
class CalcLineView : public tv::TView {
 public:
  explicit CalcLineView(const tv::TRect& bounds);
  void Draw() override;
  std::vector<std::string> Lines;
};

class CalcDialog : public tv::TDialog, public tv::TStreamable {
 public:
  static constexpr std::uint16_t StreamTypeNumber = CalcDialogType;
  static constexpr std::uint16_t HelpContext = hcCalculator;

  // The window at its first place, (1,1)-(34,18) on the desktop.
  CalcDialog();
  ~CalcDialog() override;

  void HandleEvent(tv::TEvent& event) override;
  void SetState(std::uint16_t state, bool enable) override;
  void SizeLimits(tv::TPoint& min, tv::TPoint& max) override;
  void Draw() override;

  std::uint16_t StreamType() const override { return StreamTypeNumber; }
  void Store(tv::TStream& s) const override;
  static tv::TStreamable* Load(tv::TStream& s);

  // Rewrites the memory line and the three display lines.
  void WriteLines();

  CalcData Data;
  CalcLineView* MemoryView = nullptr;
  CalcLineView* DisplayView = nullptr;
  tv::TButton* ClearEntryButton = nullptr;
  tv::TButton* ClearAllButton = nullptr;
  tv::TButton* F8Button = nullptr;
  tv::TButton* F9Button = nullptr;

 private:
  void ShowModeButtons();
  void WaitForEvent();
  void TakeKeyboard();
  void GiveBackKeyboard();
  bool keyboardTaken_ = false;
};
