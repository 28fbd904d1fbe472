/*
 * Holds the program's grid of cells and sends it to the installed back end. Put marks the cells
 * that differ, and Update sends the marked ones with the cursor and clears the marks. StartScreen
 * installs a device and fits the grid to it; CheckResize fits it again when the device reports a
 * change. While the device is too small, drawing goes on in the grid but Update shows a notice
 * instead.
 */
#include "platform/screen/screen.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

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
  if (x < 0 || y < 0 || x >= columns_ || y >= rows_) return TCell{};
  return cells_[static_cast<size_t>(y) * columns_ + x];
}

void TScreen::Put(int x, int y, TCell cell) {
  if (cells_.empty()) Resize(columns_, rows_);
  if (x < 0 || y < 0 || x >= columns_ || y >= rows_) return;
  size_t i = static_cast<size_t>(y) * columns_ + x;
  // An equal cell is not marked, so a view that redraws the same content costs the device nothing.
  if (cells_[i] == cell) return;
  cells_[i] = cell;
  changed_[i] = true;
}

void TScreen::Fill(TCell cell) {
  for (int y = 0; y < rows_; ++y)
    for (int x = 0; x < columns_; ++x) Put(x, y, cell);
}

void TScreen::SetCursor(TPoint where, bool visible, bool block) {
  cursor_ = where;
  cursorVisible_ = visible;
  cursorBlock_ = block;
}

void TScreen::Update() {
  if (cells_.empty()) Resize(columns_, rows_);
  if (backend_ && tooSmall_) {
    // The grid waits (its changes stay marked) until the device is large enough.
    ShowTooSmall();
    return;
  }
  if (backend_) {
    backend_->Flush(cells_, changed_, columns_, rows_, full_);
    // The order matters to the terminal back end: its SetCursor applies the shape stored here and
    // then refreshes, which is what brings the flushed cells to the screen.
    backend_->SetCursorBlock(cursorBlock_);
    backend_->SetCursor(cursor_, cursorVisible_);
  }
  changed_.assign(changed_.size(), false);
  full_ = false;
}

void TScreen::Invalidate() { full_ = true; }

// A device of 200 x 10 gets a grid of 200 x 20. The old content is dropped, so the views have to
// draw again afterwards.
void TScreen::Resize(int columns, int rows) {
  columns_ = std::clamp(columns, ScreenColumns, MaxScreenColumns);
  rows_ = std::max(rows, MinTerminalRows);
  cells_.assign(static_cast<size_t>(rows_) * columns_, TCell{});
  changed_.assign(cells_.size(), true);
  full_ = true;
}

void TScreen::FollowDevice() {
  int columns = backend_ ? backend_->Columns() : ScreenColumns;
  int rows = backend_ ? backend_->Rows() : MinScreenRows;
  bool small = columns < ScreenColumns || rows < MinTerminalRows;
  if (tooSmall_ && !small) full_ = true;  // the notice goes, the grid comes back whole
  tooSmall_ = small;
  // Forgetting the size lets the notice appear again if the device later shrinks back to that same
  // size.
  if (!small) noticeShown_ = {-1, -1};
  // Compares the limited sizes: a device going from 600 to 700 columns keeps its 512-column grid
  // and the content.
  if (cells_.empty() || std::clamp(columns, ScreenColumns, MaxScreenColumns) != columns_ ||
      std::max(rows, MinTerminalRows) != rows_)
    Resize(columns, rows);
  else
    full_ = true;  // same grid; the device still wants everything again
}

// True for every change the device reports, even when the limits leave the grid at its old size.
bool TScreen::CheckResize() {
  if (!backend_ || !backend_->Resized()) return false;
  FollowDevice();
  return true;
}

namespace {

// The notice's words, broken into lines of at most `width` characters.
std::vector<std::string> WrapWords(const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line, word;
  auto put = [&] {
    if (word.empty()) return;
    // The 1 is the space between words: at width 10, "needs a" and "terminal" make 7 + 1 + 8 = 16,
    // so a new line begins.
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
      lines.push_back(line);
      line.clear();
    }
    // A word wider than the line is cut into pieces; line is empty by now, so their order holds.
    // The test of width prevents an endless loop of empty pieces.
    while (static_cast<int>(word.size()) > width && width > 0) {
      lines.push_back(word.substr(0, static_cast<size_t>(width)));
      word.erase(0, static_cast<size_t>(width));
    }
    line += (line.empty() ? "" : " ") + word;
    word.clear();
  };
  for (char c : text) {
    if (c == ' ')
      put();
    else
      word += c;
  }
  // The last word has no space after it to trigger this.
  put();
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

std::string TooSmallNotice(int columns, int rows) {
  return "Tavora needs a terminal of at least " + std::to_string(ScreenColumns) + " x " +
         std::to_string(MinTerminalRows) + " characters; this one has " + std::to_string(columns) +
         " x " + std::to_string(rows) +
         ". Make it larger to go on: until then keys and the mouse are ignored.";
}

void TScreen::ShowTooSmall() {
  int columns = backend_->Columns(), rows = backend_->Rows();
  // Update comes here on every pass while the device is too small; the notice is sent once for
  // each size.
  if (noticeShown_ == TPoint{columns, rows} || columns <= 0 || rows <= 0) return;
  noticeShown_ = {columns, rows};
  std::vector<TCell> notice(static_cast<size_t>(columns) * rows, TCell{' ', 0x07});
  std::vector<std::string> lines = WrapWords(TooSmallNotice(columns, rows), columns);
  int top = std::max(0, (rows - static_cast<int>(lines.size())) / 2);
  // Lines below the last row are dropped. WrapWords keeps each line within columns, so left is
  // never negative.
  for (int i = 0; i < static_cast<int>(lines.size()) && top + i < rows; ++i) {
    const std::string& l = lines[static_cast<size_t>(i)];
    int left = (columns - static_cast<int>(l.size())) / 2;
    for (int k = 0; k < static_cast<int>(l.size()); ++k)
      notice[static_cast<size_t>(top + i) * columns + left + k].ch = static_cast<uint8_t>(l[k]);
  }
  backend_->Flush(notice, std::vector<bool>(notice.size(), true), columns, rows, true);
  backend_->SetCursor({0, 0}, false);
}

void StartScreen(std::unique_ptr<TScreenBackend> backend) {
  TScreen& s = TheScreen();
  if (s.backend_) s.backend_->Restore();
  s.backend_ = std::move(backend);
  s.tooSmall_ = false;
  // An empty grid makes FollowDevice take the Resize path even at an unchanged size, so nothing
  // drawn for the previous device remains.
  s.cells_.clear();
  s.FollowDevice();
  bios::SetBeepSink(s.backend_ ? BeepToBackend : nullptr);
}

void StartTerminalScreen() {
  // A back end installed earlier, such as the headless one of a test, stays in place.
  if (!ScreenStarted()) StartScreen(MakeTerminalBackend());
}

void StopScreen() {
  TScreen& s = TheScreen();
  if (s.backend_) s.backend_->Restore();
  s.backend_.reset();
  bios::SetBeepSink(nullptr);
}

bool ScreenStarted() { return TheScreen().Backend() != nullptr; }

bool MonochromeScreen() {
  // A terminal without colours is the black-and-white screen of this system.
  if (std::getenv("NO_COLOR")) return true;
  if (TScreenBackend* device = TheScreen().Backend(); device && !device->Colours()) return true;
  const char* term = std::getenv("TERM");
  return term && (std::string_view(term) == "dumb" || std::string_view(term) == "vt52");
}

void SuspendScreen() {
  if (TScreenBackend* b = TheScreen().Backend()) b->Suspend();
}

void ResumeScreen() {
  TScreen& s = TheScreen();
  if (TScreenBackend* b = s.Backend()) {
    // Resume has to come first: the terminal back end reports no size change while suspended, and
    // marks one as pending when it resumes.
    b->Resume();
    s.CheckResize();
  }
  s.Invalidate();
}

void SetNumericKeypad(bool numeric) {
  if (TScreenBackend* b = TheScreen().Backend()) b->SetNumericKeypad(numeric);
}

}  // namespace tv
