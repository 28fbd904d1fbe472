// The screen: a grid of cells (a CP437 byte and a DOS colour attribute:
// foreground in the low nibble with its bright bit, background in bits 4-6,
// bit 7 blink, ignored) as large as the device, drawn by the views and sent
// to a back end, which also delivers the events. Only cells that changed
// since the last Update are sent.
//
// The grid is never smaller than 80 x 20 (the layout the system was made for
// is 80 x 25; 80 x 24 keeps the status line on the last row). A device below
// that shows a notice saying so instead of a cut desktop (TooSmall).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/screen/event.h"

namespace tv {

struct TCell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  friend bool operator==(TCell a, TCell b) { return a.ch == b.ch && a.attr == b.attr; }
};

// The columns and rows the system was designed for: the least width of the
// grid, and the height of a program before it knows its device.
constexpr int ScreenColumns = 80;
constexpr int MinScreenRows = 25;
// A terminal with fewer rows (80x24 is a common default) still gets a grid of
// its own height down to this, so the status line stays on the screen.
constexpr int MinTerminalRows = 20;
// The widest grid (a line the views build has room for this many cells);
// columns of a wider terminal beyond it stay blank.
constexpr int MaxScreenColumns = 512;

class TScreenBackend {
 public:
  virtual ~TScreenBackend() = default;
  // The size the device shows now (the grid is at least 80 x MinTerminalRows).
  virtual int Rows() = 0;
  virtual int Columns() { return ScreenColumns; }
  // Shows a grid of columns x rows cells, row by row; `changed` marks the
  // cells to send (all when full is true). The grid may be larger than the
  // device: what lies beyond the device's edges is not shown.
  virtual void Flush(const std::vector<TCell>& cells, const std::vector<bool>& changed, int columns,
                     int rows, bool full) = 0;
  virtual void SetCursor(TPoint where, bool visible) = 0;
  // Block cursor (overwrite mode) or the normal underline; where the device can.
  virtual void SetCursorBlock(bool) {}
  // Waits up to timeoutMs for one event; false when none came. With 0 it
  // only takes what is there already.
  virtual bool PollEvent(TEvent& event, int timeoutMs) = 0;
  // A key that waits now, without waiting for one; events before it are
  // dropped (a long job asks this between its steps).
  virtual bool PollKeyNow(TEvent& event) {
    while (PollEvent(event, 0))
      if (event.what == evKeyDown) return true;
    return false;
  }
  // True when the device's size changed since the last call.
  virtual bool Resized() = 0;
  virtual void Beep() {}
  // Hands the device back to normal use (for a child program) and takes it back.
  virtual void Suspend() {}
  virtual void Resume() {}
  // The keypad sends digits (true) or cursor keys; where the device can.
  virtual void SetNumericKeypad(bool) {}
  // False for a device that shows no colours (the monochrome screen).
  virtual bool Colours() { return true; }
  // Leaves the device as it was found; safe to call more than once.
  virtual void Restore() {}
};

class TScreen {
 public:
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  // True while the device is smaller than the grid's least size: it shows a
  // notice instead of the grid (the grid is still drawn, and sent again once
  // the device is large enough).
  bool TooSmall() const { return tooSmall_; }
  TCell At(int x, int y) const;
  void Put(int x, int y, TCell cell);
  void Fill(TCell cell);
  void SetCursor(TPoint where, bool visible, bool block = false);
  // Sends the changed cells and the cursor to the back end.
  void Update();
  // Sends everything again on the next Update.
  void Invalidate();
  // Follows the back end's size; true when the grid changed size.
  bool CheckResize();
  TScreenBackend* Backend() const { return backend_.get(); }

 private:
  friend void StartScreen(std::unique_ptr<TScreenBackend>);
  friend void StopScreen();
  void Resize(int columns, int rows);
  void FollowDevice();
  void ShowTooSmall();
  std::unique_ptr<TScreenBackend> backend_;
  std::vector<TCell> cells_;
  std::vector<bool> changed_;
  int columns_ = ScreenColumns;
  int rows_ = MinScreenRows;
  bool full_ = true;
  bool tooSmall_ = false;
  TPoint noticeShown_{-1, -1};  // the device size the notice was last sent for
  TPoint cursor_;
  bool cursorVisible_ = false;
  bool cursorBlock_ = false;
};

// The screen of the program. Before StartScreen it is a grid without device.
TScreen& Screen();
// Installs a back end (the previous one is restored and dropped).
void StartScreen(std::unique_ptr<TScreenBackend> backend);
// Starts the terminal back end unless a back end runs already.
void StartTerminalScreen();
// Restores and drops the back end.
void StopScreen();
bool ScreenStarted();
// True when the screen shows no colours (a terminal without them, NO_COLOR,
// TERM dumb): the system's black-and-white screen, which keeps its colours.
bool MonochromeScreen();
// Around a child program: the terminal in its normal mode, then taken back
// and redrawn whole.
void SuspendScreen();
void ResumeScreen();
void SetNumericKeypad(bool numeric);

// What a device of that size shows while it is too small.
std::string TooSmallNotice(int columns, int rows);

// Thrown by the headless back end when its script is used up; the
// application's Run catches it and returns, so a test never hangs.
struct TScriptEnd {};

}  // namespace tv
