// The headless back end: the grid in memory and a script of events. Tests
// install it, build the application, queue keys, text, mouse actions,
// clock advances and checkpoints, run, and read the screen back.
//
//   auto& h = tv::UseHeadless();          // 80 x 25, clock frozen (or (rows, columns))
//   h.Key(bios::kbAltF).Text("abc").Check([&] { EXPECT_EQ(h.Row(1), ...); });
//   app.Run();                            // returns when the script ends
//
// When the script is used up PollEvent throws TScriptEnd, which TProgram::Run
// catches (tests that run a view themselves catch it, or end with a key).
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen/screen.h"

namespace tv {

class THeadless : public TScreenBackend {
 public:
  explicit THeadless(int rows = MinScreenRows, int columns = ScreenColumns);

  // Script. Every step is taken by one PollEvent call, in order.
  THeadless& Key(uint16_t keyCode, uint8_t shift = 0);
  // Each byte as the key that types it (CP437 text; '\r' is Enter).
  THeadless& Text(std::string_view cp437);
  THeadless& MouseDown(int x, int y, uint8_t buttons = mbLeftButton, bool dbl = false);
  THeadless& MouseUp(int x, int y, uint8_t buttons = mbLeftButton);
  THeadless& MouseMove(int x, int y, uint8_t buttons = 0);
  THeadless& Wheel(int x, int y, int dir);
  THeadless& Click(int x, int y, uint8_t buttons = mbLeftButton);  // down + up
  THeadless& DoubleClick(int x, int y);  // click, then down marked double, up
  // An event delivered as it is (a command, a broadcast...).
  THeadless& Event(const TEvent& event);
  THeadless& Command(uint16_t command, void* info = nullptr);
  // Moves the (frozen) clock on; the step itself is an idle pass.
  THeadless& Advance(uint32_t ms);
  // n passes without an event (idle work runs each time).
  THeadless& Idle(int n = 1);
  // Runs when reached, before the next event; the screen is up to date.
  THeadless& Check(std::function<void()> check);
  // The device changes its size (columns 0: as they are).
  THeadless& Resize(int rows, int columns = 0);
  bool ScriptDone() const { return script_.empty(); }

  // Reading back.
  std::string Row(int y) const;                     // UTF-8, every column of the grid
  std::string RowCp437(int y) const;                // raw bytes
  std::string Text(int x, int y, int width) const;  // UTF-8 piece of a row
  std::string Screen() const;                       // all rows, '\n' after each
  uint8_t Attr(int x, int y) const;
  TPoint CursorPos() const { return cursor_; }
  bool CursorVisible() const { return cursorVisible_; }
  bool CursorBlock() const { return cursorBlock_; }
  uint32_t Beeps() const { return beeps_; }
  int CellsSent() const { return cellsSent_; }  // cells sent by all flushes
  bool Suspended() const { return suspended_; }
  int Suspends() const { return suspends_; }
  bool NumericKeypad() const { return numericKeypad_; }

  // TScreenBackend
  int Rows() override { return rows_; }
  int Columns() override { return columns_; }
  // The size of the grid last sent (the device's own, or larger).
  int GridColumns() const { return gridColumns_; }
  int GridRows() const { return gridRows_; }
  void Flush(const std::vector<TCell>& cells, const std::vector<bool>& changed, int columns,
             int rows, bool full) override;
  void SetCursor(TPoint where, bool visible) override;
  void SetCursorBlock(bool block) override { cursorBlock_ = block; }
  bool PollEvent(TEvent& event, int timeoutMs) override;
  // Takes the next step only when it is a key: the script goes on as it
  // stands, and its end is no event.
  bool PollKeyNow(TEvent& event) override;
  bool Resized() override;
  void Beep() override { ++beeps_; }
  void Suspend() override;
  void Resume() override { suspended_ = false; }
  void SetNumericKeypad(bool numeric) override { numericKeypad_ = numeric; }
  bool Colours() override { return colours_; }
  // A screen without colours, as a monochrome terminal is.
  void SetColours(bool colours) { colours_ = colours; }

 private:
  struct Step {
    enum Kind { kEvent, kAdvance, kIdle, kCheck, kResize } kind;
    TEvent event;
    uint32_t value = 0, value2 = 0;
    std::function<void()> check;
  };
  THeadless& Push(Step step);
  std::deque<Step> script_;
  std::vector<TCell> cells_;
  int rows_, columns_;
  int gridColumns_, gridRows_;
  bool resized_ = false;
  TPoint cursor_;
  bool cursorVisible_ = false;
  bool cursorBlock_ = false;
  uint32_t beeps_ = 0;
  int cellsSent_ = 0;
  bool suspended_ = false;
  int suspends_ = 0;
  bool numericKeypad_ = false;
  bool colours_ = true;
};

// Installs a fresh headless back end as the screen (freezing the clock at
// 1 Jan 2026 00:00 unless it is frozen already) and returns it.
THeadless& UseHeadless(int rows = MinScreenRows, int columns = ScreenColumns);

}  // namespace tv
