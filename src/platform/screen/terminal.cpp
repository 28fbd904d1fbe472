#include "platform/screen/terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <exception>
#include <string>

#include "platform/bios/clock.h"
#include "platform/bios/mouse.h"
#include "platform/screen/cp437.h"
#include "platform/screen/glyphs.h"
#include "platform/screen/keydecode.h"

namespace tv {

namespace {

// Button-event mouse tracking with drags, reported in the SGR form.
constexpr char kMouseOn[] = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr char kMouseOff[] = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
// What the emergency path writes: mouse off, attributes reset, cursor shown,
// normal screen back, numeric keypad.
constexpr char kEmergency[] =
    "\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[0m\x1b[?25h\x1b[?1049l\x1b>\r\n";

// State the signal handlers may touch: plain data only.
struct termios savedTermios;
volatile sig_atomic_t termiosSaved = 0;
volatile sig_atomic_t terminalActive = 0;
volatile sig_atomic_t winchPending = 0;
// A terminal without an alternate screen (the Linux console) keeps the last
// frame after the program has gone: it is cleared and the cursor homed on
// every way out. The terminal's clear sequence, kept for the signal path.
volatile sig_atomic_t clearOnLeave = 0;
char clearSequence[64] = "\x1b[H\x1b[2J";
int ttyFd = STDIN_FILENO;   // keys come from here, and its settings are kept
int outFd = STDOUT_FILENO;  // the screen goes here, as curses writes it

void WriteAll(const char* s, size_t n) {
  while (n > 0) {
    ssize_t w = write(outFd, s, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    s += w;
    n -= static_cast<size_t>(w);
  }
}

void ClearIfNoAlternateScreen() {
  if (clearOnLeave) WriteAll(clearSequence, std::strlen(clearSequence));
}

// Async-signal-safe: bytes and termios only.
void EmergencyRestore() {
  if (!terminalActive) return;
  terminalActive = 0;
  WriteAll(kEmergency, sizeof kEmergency - 1);
  ClearIfNoAlternateScreen();
  if (termiosSaved) tcsetattr(ttyFd, TCSAFLUSH, &savedTermios);
}

// Whether the terminal has an alternate screen (smcup); notes its clear
// sequence for the ways out when it has none.
void NoteAlternateScreen() {
  const char* smcup = tigetstr(const_cast<char*>("smcup"));
  bool alternate = smcup && smcup != reinterpret_cast<char*>(-1) && *smcup;
  // The terminal's own sequence, without its padding ("$<50>"), which only
  // curses' output routines understand.
  const char* clear = tigetstr(const_cast<char*>("clear"));
  if (clear && clear != reinterpret_cast<char*>(-1) && *clear) {
    std::string plain;
    for (const char* c = clear; *c; ++c) {
      if (c[0] == '$' && c[1] == '<' && std::strchr(c, '>'))
        c = std::strchr(c, '>');
      else
        plain += *c;
    }
    if (!plain.empty() && plain.size() < sizeof clearSequence)
      std::memcpy(clearSequence, plain.c_str(), plain.size() + 1);
  }
  clearOnLeave = alternate ? 0 : 1;
}

bool Utf8Locale() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

constexpr int kFatalSignals[] = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT,
                                 SIGSEGV, SIGABRT, SIGFPE, SIGBUS};

void OnFatalSignal(int sig) {
  EmergencyRestore();
  signal(sig, SIG_DFL);
  raise(sig);
}

void OnWinch(int) { winchPending = 1; }

// An exception that nobody catches (outside the event loop, which catches
// its own) still puts the terminal back and ends with code 1.
[[noreturn]] void OnTerminate() {
  EmergencyRestore();
  if (std::exception_ptr e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& x) {
      std::fprintf(stderr, "Tavora: unexpected error: %s\n", x.what());
    } catch (...) {
      std::fprintf(stderr, "Tavora: unexpected error\n");
    }
  }
  std::_Exit(1);
}

void InstallSignalHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction sa {};
  sa.sa_handler = OnFatalSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESETHAND;
  for (int s : kFatalSignals) sigaction(s, &sa, nullptr);
  struct sigaction sw {};
  sw.sa_handler = OnWinch;
  sigemptyset(&sw.sa_mask);
  sw.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &sw, nullptr);
  std::atexit([] { EmergencyRestore(); });
  std::set_terminate(OnTerminate);
}

int DosToCurses(int dos) {
  static const int kMap[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                              COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
  return kMap[dos & 7];
}

// The pair of eight-colour foreground and background where the terminal
// has fewer than 129 pairs: light grey on black is pair 0.
short EightColourPair(int fg, int bg) { return static_cast<short>((bg * 8 + fg) ^ 7); }

class TTerminal : public TScreenBackend {
 public:
  TTerminal();
  ~TTerminal() override { Restore(); }
  int Rows() override { return rows_; }
  int Columns() override { return columns_; }
  void Flush(const std::vector<TCell>& cells, const std::vector<bool>& changed, int columns,
             int rows, bool full) override;
  void SetCursor(TPoint where, bool visible) override;
  void SetCursorBlock(bool block) override { cursorBlock_ = block; }
  bool PollEvent(TEvent& event, int timeoutMs) override;
  bool Resized() override;
  bool Colours() override { return !terminalActive || has_colors(); }
  void Beep() override {
    if (terminalActive) WriteAll("\a", 1);
  }
  void Suspend() override;
  void Resume() override;
  void SetNumericKeypad(bool numeric) override {
    numericKeypad_ = numeric;
    if (terminalActive) WriteAll(numeric ? "\x1b>" : "\x1b=", 2);
  }
  void Restore() override;

 private:
  void Start();
  void ChooseGlyphs();
  void PutCell(int y, int x, TCell cell);
  attr_t AttrOf(uint8_t dos, short& pair) const;
  bool ReadMore(int timeoutMs);
  void Queue(const TDecoded& d);
  SCREEN* screen_ = nullptr;
  int rows_ = MinScreenRows, columns_ = ScreenColumns;
  // How each CP437 byte is written: a wide glyph, or (where the locale has
  // none) the line-drawing set's letter or an ASCII character.
  TGlyphSet glyphs_ = TGlyphSet::Unicode;
  char32_t wide_[256] = {};
  chtype narrow_[256] = {};
  int colors_ = 8;
  bool pairsPerAttr_ = false;
  std::string input_;
  std::deque<TEvent> events_;
  bool suspended_ = false;
  bool numericKeypad_ = true;
  bool cursorBlock_ = false;
  bool forceFull_ = true;
  TMouseTracker mouse_;
};

TTerminal::TTerminal() { Start(); }

void TTerminal::Start() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fprintf(stderr, "Tavora needs a terminal (standard input and output)\n");
    std::exit(1);
  }
  if (!termiosSaved && tcgetattr(ttyFd, &savedTermios) == 0) termiosSaved = 1;
  std::setlocale(LC_ALL, "");
  InstallSignalHandlers();
  screen_ = newterm(nullptr, stdout, stdin);
  if (!screen_) {
    std::fprintf(stderr, "Tavora cannot use this terminal (TERM=%s)\n",
                 std::getenv("TERM") ? std::getenv("TERM") : "");
    std::exit(1);
  }
  set_term(screen_);
  terminalActive = 1;
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);  // keys are decoded from the bytes, see keydecode.cpp
  curs_set(0);
  if (has_colors()) {
    start_color();
    colors_ = COLORS >= 16 ? 16 : 8;
    pairsPerAttr_ = COLOR_PAIRS >= 129;
    if (pairsPerAttr_) {
      for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 16; ++fg) {
          int fgc = DosToCurses(fg) + ((fg & 8) && colors_ == 16 ? 8 : 0);
          init_pair(static_cast<short>(bg * 16 + fg + 1), static_cast<short>(fgc),
                    static_cast<short>(DosToCurses(bg)));
        }
    } else {
      // Pair 0 is one of the 64 as well (light grey on black), so a
      // terminal of 64 pairs, as the Linux console is, has them all.
      assume_default_colors(COLOR_WHITE, COLOR_BLACK);
      for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 8; ++fg)
          if (short pair = EightColourPair(fg, bg); pair > 0 && pair < COLOR_PAIRS)
            init_pair(pair, static_cast<short>(DosToCurses(fg)),
                      static_cast<short>(DosToCurses(bg)));
    }
  }
  NoteAlternateScreen();
  ChooseGlyphs();
  WriteAll(kMouseOn, sizeof kMouseOn - 1);
  SetNumericKeypad(numericKeypad_);
  rows_ = LINES;
  columns_ = COLS;
  forceFull_ = true;
}

void TTerminal::ChooseGlyphs() {
  glyphs_ = ChooseGlyphSet(std::getenv("TAV_GLYPHS"), Utf8Locale());
  for (int b = 0; b < 256; ++b) {
    auto ch = static_cast<uint8_t>(b);
    char32_t u = Cp437ToUnicode(ch);
    wide_[b] = 0;
    narrow_[b] = 0;
    if (glyphs_ == TGlyphSet::Unicode) {
      wide_[b] = u == 0 ? U' ' : u;
      continue;
    }
    if (ch >= 0x20 && ch < 0x7F) {
      narrow_[b] = ch;
      continue;
    }
    char line = glyphs_ == TGlyphSet::LineDrawing ? LineDrawingGlyph(ch) : 0;
    if (line) {
      narrow_[b] = NCURSES_ACS(line);  // the terminal's own, or curses' ASCII fallback
      continue;
    }
    // A glyph the locale's own character set has (an accented letter in a
    // Latin locale) is kept; in plain ASCII mode nothing beyond ASCII is.
    char mb[MB_LEN_MAX];
    std::mbstate_t state{};
    bool inLocale =
        u >= 0xA0 && std::wcrtomb(mb, static_cast<wchar_t>(u), &state) != static_cast<size_t>(-1);
    if (glyphs_ == TGlyphSet::LineDrawing && inLocale)
      wide_[b] = u;
    else
      narrow_[b] = static_cast<unsigned char>(AsciiGlyph(ch));
  }
}

attr_t TTerminal::AttrOf(uint8_t dos, short& pair) const {
  int fg = dos & 0x0F, bg = (dos >> 4) & 0x07;  // the blink bit is ignored
  attr_t a = A_NORMAL;
  if (!has_colors()) {
    pair = 0;
    if (bg >= 4 || (bg && fg == 0)) a |= A_REVERSE;
    if (fg & 8) a |= A_BOLD;
    return a;
  }
  if (pairsPerAttr_) {
    pair = static_cast<short>(bg * 16 + fg + 1);
    if ((fg & 8) && colors_ < 16) a |= A_BOLD;
  } else {
    pair = EightColourPair(fg & 7, bg);
    if (fg & 8) a |= A_BOLD;
  }
  return a;
}

void TTerminal::PutCell(int y, int x, TCell cell) {
  short pair;
  attr_t a = AttrOf(cell.attr, pair);
  // The bottom-right cell is written too; curses handles the scroll.
  if (char32_t u = wide_[cell.ch]) {
    wchar_t wc[2] = {static_cast<wchar_t>(u), 0};
    cchar_t cc;
    setcchar(&cc, wc, a, pair, nullptr);
    mvadd_wch(y, x, &cc);
  } else {
    mvaddch(y, x, narrow_[cell.ch] | a | COLOR_PAIR(pair));
  }
}

void TTerminal::Flush(const std::vector<TCell>& cells, const std::vector<bool>& changed,
                      int columns, int rows, bool full) {
  if (!terminalActive || suspended_) return;
  bool all = full || forceFull_;
  forceFull_ = false;
  int visibleRows = LINES < rows ? LINES : rows;
  int cols = COLS < columns ? COLS : columns;
  for (int y = 0; y < visibleRows; ++y)
    for (int x = 0; x < cols; ++x) {
      size_t i = static_cast<size_t>(y) * columns + x;
      if (all || changed[i]) PutCell(y, x, cells[i]);
    }
  if (all) clearok(curscr, TRUE);
}

void TTerminal::SetCursor(TPoint where, bool visible) {
  if (!terminalActive || suspended_) return;
  if (visible && where.y < LINES && where.x < COLS) {
    move(where.y, where.x);
    curs_set(cursorBlock_ ? 2 : 1);  // 2: the terminal's "very visible" (block) cursor
  } else {
    curs_set(0);
  }
  refresh();
}

bool TTerminal::ReadMore(int timeoutMs) {
  struct pollfd p {};
  p.fd = ttyFd;
  p.events = POLLIN;
  int r = poll(&p, 1, timeoutMs);
  if (r <= 0) return false;
  char buf[256];
  ssize_t n = read(ttyFd, buf, sizeof buf);
  if (n <= 0) return false;
  input_.append(buf, static_cast<size_t>(n));
  return true;
}

void TTerminal::Queue(const TDecoded& d) {
  TEvent e;
  if (d.kind == TDecoded::kKey) {
    e.what = evKeyDown;
    e.keyDown.keyCode = d.keyCode;
    e.keyDown.shift = d.shift;
    events_.push_back(e);
    return;
  }
  if (d.kind != TDecoded::kMouse) return;
  if (mouse_.Track(d, bios::TheClock().Ticks(), e)) events_.push_back(e);
}

bool TTerminal::PollEvent(TEvent& event, int timeoutMs) {
  if (events_.empty()) {
    bool got = !input_.empty() || ReadMore(timeoutMs);
    while (got && !input_.empty()) {
      TDecoded d = DecodeInput(input_, false);
      if (d.kind == TDecoded::kIncomplete) {
        // An escape alone is the Esc key unless the rest follows at once.
        if (ReadMore(30)) continue;
        d = DecodeInput(input_, true);
      }
      if (d.length == 0) d.length = 1;
      input_.erase(0, d.length);
      Queue(d);
    }
    // Mouse buttons held: keep the drag loops running with auto events.
    if (events_.empty() && mouse_.Buttons() && mouse_.Where().x >= 0) {
      TEvent e;
      e.what = evMouseAuto;
      e.mouse.where = mouse_.Where();
      e.mouse.buttons = mouse_.Buttons();
      events_.push_back(e);
    }
  }
  if (events_.empty()) return false;
  event = events_.front();
  events_.pop_front();
  return true;
}

bool TTerminal::Resized() {
  if (!winchPending || suspended_) return false;
  winchPending = 0;
  struct winsize ws {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
    resizeterm(ws.ws_row, ws.ws_col);
  rows_ = LINES;
  columns_ = COLS;
  forceFull_ = true;
  erase();
  return true;
}

void TTerminal::Suspend() {
  if (!terminalActive || suspended_) return;
  WriteAll(kMouseOff, sizeof kMouseOff - 1);
  WriteAll("\x1b>", 2);
  endwin();
  ClearIfNoAlternateScreen();  // the program's output starts on a clean screen
  if (termiosSaved) tcsetattr(ttyFd, TCSADRAIN, &savedTermios);
  suspended_ = true;
}

void TTerminal::Resume() {
  if (!suspended_) return;
  suspended_ = false;
  reset_prog_mode();
  refresh();
  WriteAll(kMouseOn, sizeof kMouseOn - 1);
  SetNumericKeypad(numericKeypad_);
  winchPending = 1;  // the size may have changed meanwhile
  forceFull_ = true;
  clearok(curscr, TRUE);
  input_.clear();
  mouse_.Reset();
}

void TTerminal::Restore() {
  if (!screen_) return;
  if (terminalActive && !suspended_) {
    WriteAll(kMouseOff, sizeof kMouseOff - 1);
    WriteAll("\x1b>", 2);
    curs_set(1);
    endwin();
    ClearIfNoAlternateScreen();
  }
  if (termiosSaved) tcsetattr(ttyFd, TCSADRAIN, &savedTermios);
  terminalActive = 0;
  delscreen(screen_);
  screen_ = nullptr;
}

}  // namespace

std::unique_ptr<TScreenBackend> MakeTerminalBackend() { return std::make_unique<TTerminal>(); }

int DosToCursesColor(int dosColor, int colors) {
  return DosToCurses(dosColor) + ((dosColor & 8) && colors >= 16 ? 8 : 0);
}

}  // namespace tv
