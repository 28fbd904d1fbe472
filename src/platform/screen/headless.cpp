/*
 * A screen back end without a terminal: input comes from a queued script and output goes to a grid
 * of cells in memory. The script methods append steps and return the object, so that a whole
 * session can be chained; nothing happens until the event loop polls. Each waiting poll then takes
 * one step from the front, while Flush updates the grid that the row, text and attribute readers
 * look at. Time steps move the shared BIOS clock.
 */
#include "platform/screen/headless.h"

#include <algorithm>

#include "platform/bios/clock.h"
#include "platform/bios/keys.h"
#include "platform/screen/cp437.h"

namespace tv {

// The size asked for is kept as it is, while the grid is held to the supported column range and
// the minimum number of rows.
THeadless::THeadless(int rows, int columns)
    : rows_(rows),
      columns_(columns),
      gridColumns_(std::clamp(columns, ScreenColumns, MaxScreenColumns)),
      gridRows_(std::max(rows, MinTerminalRows)) {
  cells_.assign(static_cast<size_t>(gridRows_) * gridColumns_, TCell{});
}

THeadless& THeadless::Push(Step step) {
  script_.push_back(std::move(step));
  return *this;
}

THeadless& THeadless::Key(uint16_t keyCode, uint8_t shift) {
  TEvent e;
  e.what = evKeyDown;
  e.keyDown.keyCode = keyCode;
  e.keyDown.shift = shift;
  return Event(e);
}

THeadless& THeadless::Text(std::string_view cp437) {
  // Each character is a step of its own and so takes a poll of its own.
  for (char c : cp437) Key(bios::KeyWordOf(c));
  return *this;
}

namespace {
TEvent MouseEventAt(uint16_t what, int x, int y, uint8_t buttons) {
  TEvent e;
  e.what = what;
  e.mouse.where = {x, y};
  e.mouse.buttons = buttons;
  return e;
}
}  // namespace

THeadless& THeadless::MouseDown(int x, int y, uint8_t buttons, bool dbl) {
  TEvent e = MouseEventAt(evMouseDown, x, y, buttons);
  e.mouse.doubleClick = dbl;
  return Event(e);
}

THeadless& THeadless::MouseUp(int x, int y, uint8_t buttons) {
  return Event(MouseEventAt(evMouseUp, x, y, buttons));
}

THeadless& THeadless::MouseMove(int x, int y, uint8_t buttons) {
  return Event(MouseEventAt(evMouseMove, x, y, buttons));
}

THeadless& THeadless::Wheel(int x, int y, int dir) {
  TEvent e = MouseEventAt(evMouseWheel, x, y, 0);
  e.mouse.wheel = dir;
  return Event(e);
}

THeadless& THeadless::Click(int x, int y, uint8_t buttons) {
  return MouseDown(x, y, buttons).MouseUp(x, y, buttons);
}

// Queues four events: a plain press and release, then a press marked as double and its release.
THeadless& THeadless::DoubleClick(int x, int y) {
  return Click(x, y).MouseDown(x, y, mbLeftButton, true).MouseUp(x, y);
}

THeadless& THeadless::Event(const TEvent& event) {
  Step s{Step::kEvent, event};
  return Push(std::move(s));
}

THeadless& THeadless::Command(uint16_t command, void* info) {
  return Event(CommandEvent(command, info));
}

// The clock moves when the step is polled, not when it is queued.
THeadless& THeadless::Advance(uint32_t ms) {
  Step s{Step::kAdvance, TEvent{}};
  s.value = ms;
  return Push(std::move(s));
}

THeadless& THeadless::Idle(int n) {
  for (int i = 0; i < n; ++i) Push(Step{Step::kIdle, TEvent{}});
  return *this;
}

// The check runs inside a later poll, so it sees the grid as the last Flush before that poll left
// it.
THeadless& THeadless::Check(std::function<void()> check) {
  Step s{Step::kCheck, TEvent{}};
  s.check = std::move(check);
  return Push(std::move(s));
}

THeadless& THeadless::Resize(int rows, int columns) {
  Step s{Step::kResize, TEvent{}};
  s.value = static_cast<uint32_t>(rows);
  s.value2 = static_cast<uint32_t>(columns);
  return Push(std::move(s));
}

std::string THeadless::RowCp437(int y) const {
  std::string out;
  if (y < 0 || y >= gridRows_) return out;
  for (int x = 0; x < gridColumns_; ++x)
    out += static_cast<char>(cells_[static_cast<size_t>(y) * gridColumns_ + x].ch);
  return out;
}

std::string THeadless::Row(int y) const { return Cp437ToUtf8(RowCp437(y)); }

std::string THeadless::Text(int x, int y, int width) const {
  std::string row = RowCp437(y);
  if (x < 0 || x >= static_cast<int>(row.size())) return {};
  // The cut is made while one byte is still one cell; in UTF-8 a frame character takes three
  // bytes. A width past the row's end stops there.
  return Cp437ToUtf8(row.substr(static_cast<size_t>(x), static_cast<size_t>(width)));
}

std::string THeadless::Screen() const {
  std::string out;
  for (int y = 0; y < gridRows_; ++y) out += Row(y) + '\n';
  return out;
}

uint8_t THeadless::Attr(int x, int y) const {
  if (x < 0 || y < 0 || x >= gridColumns_ || y >= gridRows_) return 0;
  return cells_[static_cast<size_t>(y) * gridColumns_ + x].attr;
}

void THeadless::Flush(const std::vector<TCell>& cells, const std::vector<bool>& changed,
                      int columns, int rows, bool full) {
  // A new size drops the old contents. Cells not marked as changed then keep their default value
  // unless full is set.
  if (columns != gridColumns_ || rows != gridRows_ || cells_.size() != cells.size()) {
    gridColumns_ = columns;
    gridRows_ = rows;
    cells_.assign(cells.size(), TCell{});
  }
  for (size_t i = 0; i < cells.size() && i < cells_.size(); ++i) {
    if (full || changed[i]) {
      cells_[i] = cells[i];
      // Counts cells copied, not calls, and includes marked cells whose contents are the same as
      // before.
      ++cellsSent_;
    }
  }
}

void THeadless::SetCursor(TPoint where, bool visible) {
  cursor_ = where;
  cursorVisible_ = visible;
}

// Returns true only for an event step; the other steps do their work and report false, as a poll
// that timed out would.
bool THeadless::PollEvent(TEvent& event, int timeoutMs) {
  event = TEvent{};
  // A poll that must not wait takes only a key that is next: the other
  // steps stand for time passing in the event loop.
  if (timeoutMs == 0 && (script_.empty() || script_.front().kind != Step::kEvent ||
                         script_.front().event.what != evKeyDown))
    return false;
  // Running out of steps leaves the event loop by exception, but only from a poll that may wait;
  // with timeout 0 an empty script just returns false above.
  if (script_.empty()) throw TScriptEnd{};
  Step step = std::move(script_.front());
  // The step is off the queue before it runs, so a check may itself queue steps or poll.
  script_.pop_front();
  switch (step.kind) {
    case Step::kEvent: event = step.event; return true;
    case Step::kAdvance: bios::TheClock().Advance(step.value); return false;
    case Step::kIdle: return false;
    case Step::kCheck:
      if (step.check) step.check();
      return false;
    case Step::kResize:
      rows_ = static_cast<int>(step.value);
      // A column count of 0 keeps the present width. The grid itself changes only with the next
      // Flush of another size.
      if (step.value2) columns_ = static_cast<int>(step.value2);
      resized_ = true;
      return false;
  }
  return false;
}

// Unlike PollEvent, this leaves event untouched when no key is next, and it never throws at the
// script's end.
bool THeadless::PollKeyNow(TEvent& event) {
  if (script_.empty() || script_.front().kind != Step::kEvent ||
      script_.front().event.what != evKeyDown)
    return false;
  event = script_.front().event;
  script_.pop_front();
  return true;
}

// Reading clears the flag, so several resizes between two calls are reported once.
bool THeadless::Resized() {
  bool r = resized_;
  resized_ = false;
  return r;
}

void THeadless::Suspend() {
  suspended_ = true;
  ++suspends_;
}

THeadless& UseHeadless(int rows, int columns) {
  // A fixed date makes runs repeatable; a clock that is already frozen keeps its time.
  if (!bios::TheClock().Frozen()) {
    bios::DateTime t;
    t.year = 2026;
    t.month = 1;
    t.day = 1;
    t.dayOfWeek = bios::DayOfWeek(2026, 1, 1);
    bios::TheClock().Freeze(t);
  }
  auto backend = std::make_unique<THeadless>(rows, columns);
  // Moving the unique_ptr does not move the object, so this reference holds for as long as the
  // screen keeps the back end.
  THeadless& ref = *backend;
  StartScreen(std::move(backend));
  return ref;
}

}  // namespace tv
