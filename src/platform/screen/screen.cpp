#include "platform/screen/screen.h"

#include "platform/bios/beep.h"
#include "platform/screen/terminal.h"

namespace tv {

namespace {

TScreen& TheScreen() {
  static TScreen screen;
  return screen;
}

void BeepToBackend() {
  if (TScreenBackend* b = TheScreen().Backend()) b->Beep();
}

}  // namespace

TScreen& Screen() { return TheScreen(); }

TCell TScreen::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= ScreenColumns || y >= rows_) return TCell{};
  return cells_[static_cast<size_t>(y) * ScreenColumns + x];
}

void TScreen::Put(int x, int y, TCell cell) {
  if (cells_.empty()) Resize(rows_);
  if (x < 0 || y < 0 || x >= ScreenColumns || y >= rows_) return;
  size_t i = static_cast<size_t>(y) * ScreenColumns + x;
  if (cells_[i] == cell) return;
  cells_[i] = cell;
  changed_[i] = true;
}

void TScreen::Fill(TCell cell) {
  for (int y = 0; y < rows_; ++y)
    for (int x = 0; x < ScreenColumns; ++x) Put(x, y, cell);
}

void TScreen::SetCursor(TPoint where, bool visible, bool block) {
  cursor_ = where;
  cursorVisible_ = visible;
  cursorBlock_ = block;
}

void TScreen::Update() {
  if (cells_.empty()) Resize(rows_);
  if (backend_) {
    backend_->Flush(cells_, changed_, rows_, full_);
    backend_->SetCursorBlock(cursorBlock_);
    backend_->SetCursor(cursor_, cursorVisible_);
  }
  changed_.assign(changed_.size(), false);
  full_ = false;
}

void TScreen::Invalidate() { full_ = true; }

void TScreen::Resize(int rows) {
  if (rows < MinTerminalRows) rows = MinTerminalRows;
  rows_ = rows;
  cells_.assign(static_cast<size_t>(rows) * ScreenColumns, TCell{});
  changed_.assign(cells_.size(), true);
  full_ = true;
}

bool TScreen::CheckResize() {
  if (!backend_ || !backend_->Resized()) return false;
  int rows = backend_->Rows();
  if (rows < MinTerminalRows) rows = MinTerminalRows;
  if (rows == rows_ && !cells_.empty()) {
    full_ = true;
    return true;  // same grid; the device still wants everything again
  }
  Resize(rows);
  return true;
}

void StartScreen(std::unique_ptr<TScreenBackend> backend) {
  TScreen& s = TheScreen();
  if (s.backend_) s.backend_->Restore();
  s.backend_ = std::move(backend);
  s.Resize(s.backend_ ? s.backend_->Rows() : MinScreenRows);
  bios::SetBeepSink(s.backend_ ? BeepToBackend : nullptr);
}

void StartTerminalScreen() {
  if (!ScreenStarted()) StartScreen(MakeTerminalBackend());
}

void StopScreen() {
  TScreen& s = TheScreen();
  if (s.backend_) s.backend_->Restore();
  s.backend_.reset();
  bios::SetBeepSink(nullptr);
}

bool ScreenStarted() { return TheScreen().Backend() != nullptr; }

void SuspendScreen() {
  if (TScreenBackend* b = TheScreen().Backend()) b->Suspend();
}

void ResumeScreen() {
  TScreen& s = TheScreen();
  if (TScreenBackend* b = s.Backend()) {
    b->Resume();
    s.CheckResize();
  }
  s.Invalidate();
}

void SetNumericKeypad(bool numeric) {
  if (TScreenBackend* b = TheScreen().Backend()) b->SetNumericKeypad(numeric);
}

}  // namespace tv
