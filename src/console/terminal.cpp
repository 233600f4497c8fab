// The terminal backend: the only place that speaks ncurses. It shows the screen model
// (only the rows that changed; ncurses works out the smallest update) and turns the
// terminal's keys into the key texts of keys.h.
#include "console/terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string_view>

#include "console/keys.h"

namespace qm {

namespace {

// ---- Giving the terminal back, from anywhere ---------------------------------------------
//
// A signal can arrive while the program waits for a key, sleeps in a delay, or computes.
// The handler gives the terminal back at once with bytes prepared when curses started
// (write and tcsetattr are safe in a handler) and then dies by the same signal. Only while
// ncurses itself is writing would such bytes land in the middle of an escape sequence;
// a signal arriving then is kept and acted on as soon as the write is over.

volatile std::sig_atomic_t gActive = 0;   // curses mode is on
volatile std::sig_atomic_t gWriting = 0;  // ncurses is writing to the terminal
volatile std::sig_atomic_t gPending = 0;  // a signal that arrived while it wrote

char gRestoreBytes[512];
std::size_t gRestoreLength = 0;
struct termios gShellModes;
bool gHaveShellModes = false;

constexpr int kCaughtSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction gPreviousActions[std::size(kCaughtSignals)];
std::terminate_handler gPreviousTerminate = nullptr;
bool gInitialised = false;  // newterm has run in this process

// Appends a terminfo string without its padding marks ("$<5>"), which only matter to
// terminals far slower than any this runs on.
void appendCapability(const char* name) {
  const char* text = tigetstr(name);
  if (text == nullptr || text == reinterpret_cast<const char*>(-1)) return;
  for (const char* p = text; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    if (gRestoreLength + 1 >= sizeof gRestoreBytes) return;
    gRestoreBytes[gRestoreLength++] = *p;
  }
}

void prepareRestoreBytes() {
  gRestoreLength = 0;
  for (const char* name : {"sgr0", "op", "cnorm", "rmkx", "rmcup"}) appendCapability(name);
}

void restoreWithoutCurses() {
  std::size_t done = 0;
  while (done < gRestoreLength) {
    ssize_t n = ::write(STDOUT_FILENO, gRestoreBytes + done, gRestoreLength - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (gHaveShellModes) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &gShellModes);
}

[[noreturn]] void dieBy(int sig) {
  std::signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  std::raise(sig);
  _exit(128 + sig);
}

extern "C" void onFatalSignal(int sig) {
  if (gActive && gWriting) {
    gPending = sig;
    return;
  }
  if (gActive) {
    gActive = 0;
    restoreWithoutCurses();
  }
  dieBy(sig);
}

void leaveCurses();

// Marks the stretches in which ncurses writes; a signal kept meanwhile is acted on after.
class WritingGuard {
 public:
  WritingGuard() { gWriting = 1; }
  ~WritingGuard() {
    gWriting = 0;
    if (int sig = gPending; sig != 0) {
      leaveCurses();
      dieBy(sig);
    }
  }
  WritingGuard(const WritingGuard&) = delete;
  WritingGuard& operator=(const WritingGuard&) = delete;
};

void leaveCurses() {
  if (!gActive) return;
  WritingGuard guard;
  endwin();
  gActive = 0;
}

void installHandlers() {
  struct sigaction action {};
  action.sa_handler = onFatalSignal;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kCaughtSignals); ++i)
    sigaction(kCaughtSignals[i], &action, &gPreviousActions[i]);
  gPreviousTerminate = std::set_terminate([] {
    leaveCurses();
    if (gPreviousTerminate != nullptr) gPreviousTerminate();
    std::abort();
  });
}

void removeHandlers() {
  for (std::size_t i = 0; i < std::size(kCaughtSignals); ++i)
    sigaction(kCaughtSignals[i], &gPreviousActions[i], nullptr);
  std::set_terminate(gPreviousTerminate);
}

// Output in UTF-8 when the locale offers nothing better: glyphs are code points, and a
// byte-per-character locale could not show most of them.
void chooseLocale() {
  std::setlocale(LC_ALL, "");
  std::string_view codeset = nl_langinfo(CODESET);
  if (codeset == "UTF-8") return;
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
    if (std::setlocale(LC_CTYPE, name) != nullptr) return;
}

// ---- Colours ---------------------------------------------------------------------------

// The PC's order of the eight base colours against the curses names.
constexpr short kCursesOfPc[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                  COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

struct Look {
  attr_t attrs = A_NORMAL;
  short pair = 0;
};

// ---- Window sizes ----------------------------------------------------------------------

enum class Layout { kWhole, kWithoutFirstRow, kTooSmall };

constexpr std::string_view kTooSmallNotice = "Please make the window at least 80 x 24.";

Layout layoutFor(int lines, int cols) {
  if (cols < kCols || lines < kRows - 1) return Layout::kTooSmall;
  return lines == kRows - 1 ? Layout::kWithoutFirstRow : Layout::kWhole;
}

// A glyph that takes exactly one column, so the grid keeps its shape on the terminal.
wchar_t shownGlyph(char32_t glyph) {
  auto wc = static_cast<wchar_t>(glyph);
  if (glyph <= 0x10FFFF && wcwidth(wc) == 1) return wc;
  if (wcwidth(L'\uFFFD') == 1) return L'\uFFFD';
  return L'?';
}

std::string keyFromCode(wint_t code) {
  if (code >= static_cast<wint_t>(KEY_F(1)) && code <= static_cast<wint_t>(KEY_F(12)))
    return keys::f(static_cast<int>(code - KEY_F(0)));
  switch (code) {
    case KEY_HOME:
    case KEY_A1:
    case KEY_FIND:
      return keys::kHome;
    case KEY_UP:
      return keys::kUp;
    case KEY_PPAGE:
    case KEY_A3:
      return keys::kPgUp;
    case KEY_LEFT:
      return keys::kLeft;
    case KEY_RIGHT:
      return keys::kRight;
    case KEY_END:
    case KEY_C1:
    case KEY_SELECT:
      return keys::kEnd;
    case KEY_DOWN:
      return keys::kDown;
    case KEY_NPAGE:
    case KEY_C3:
      return keys::kPgDn;
    case KEY_IC:
      return keys::kInsert;
    case KEY_DC:
      return keys::kDelete;
    case KEY_BACKSPACE:
      return keys::kBackspace;
    case KEY_ENTER:
      return keys::kEnter;
    default:
      return {};
  }
}

std::string keyFromCharacter(wint_t ch) {
  switch (ch) {
    case L'\n':
    case L'\r':
      return keys::kEnter;
    case 8:
    case 127:
      return keys::kBackspace;
    case 27:
      return keys::kEscape;
    default:
      if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return {};
      return utf8(static_cast<char32_t>(ch));
  }
}

}  // namespace

struct Terminal::Impl {
  Layout layout = Layout::kWhole;
  bool suspended = false;
  bool noticeShown = false;
  bool colours = false;
  bool brightColours = false;  // the terminal has colours 8-15 of its own

  Look lookOf(int color) const {
    int pc = ((color % 32) + 32) % 32;
    Look look;
    if (pc >= 16) look.attrs |= A_BLINK;
    int base = pc % 16;
    bool bright = base >= 8;
    short curses = kCursesOfPc[base % 8];
    if (bright && brightColours)
      curses = static_cast<short>(curses + 8);
    else if (bright)
      look.attrs |= A_BOLD;
    if (colours) look.pair = static_cast<short>(curses + 1);
    return look;
  }

  void setUpColours() {
    colours = has_colors() && start_color() == OK;
    if (!colours) return;
    short background = use_default_colors() == OK ? -1 : COLOR_BLACK;
    brightColours = COLORS >= 16;
    int count = brightColours ? 16 : 8;
    if (COLOR_PAIRS <= count) {
      colours = false;
      return;
    }
    for (int c = 0; c < count; ++c)
      init_pair(static_cast<short>(c + 1), static_cast<short>(c), background);
  }
};

Terminal::Terminal() : impl_(std::make_unique<Impl>()) {}

std::unique_ptr<Terminal> Terminal::open() {
  if (gActive) throw std::logic_error("the terminal is already open");
  // Without a terminal there is no keyboard: a program would wait for keys for ever.
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
    throw std::runtime_error("needs a terminal: its input and output must be a terminal");
  std::unique_ptr<Terminal> terminal(new Terminal());
  if (!gInitialised) {
    chooseLocale();
    gHaveShellModes = ::tcgetattr(STDIN_FILENO, &gShellModes) == 0;
    if (newterm(nullptr, stdout, stdin) == nullptr)
      throw std::runtime_error("this terminal cannot be used (is TERM set?)");
    gInitialised = true;
    std::atexit(leaveCurses);
  } else {
    refresh();
  }
  gActive = 1;
  cbreak();  // Ctrl-C stays a signal, which ends the program cleanly
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(25);
  curs_set(1);
  terminal->impl_->setUpColours();
  prepareRestoreBytes();
  installHandlers();
  terminal->impl_->layout = layoutFor(LINES, COLS);
  clearok(curscr, TRUE);
  terminal->screen_.markAllDirty();
  terminal->present();
  return terminal;
}

std::unique_ptr<Terminal> Terminal::openOrExit(const char* program) {
  try {
    return open();
  } catch (const std::runtime_error& failure) {
    std::fprintf(stderr, "%s: %s\n", program, failure.what());
    std::exit(2);
  }
}

Terminal::~Terminal() {
  if (!impl_->suspended) leaveCurses();
  removeHandlers();
}

void Terminal::present() {
  Impl& im = *impl_;
  if (im.suspended) return;
  WritingGuard guard;
  if (im.layout == Layout::kTooSmall) {
    if (!im.noticeShown) {
      erase();
      mvaddnstr(0, 0, kTooSmallNotice.data(),
                std::min(COLS, static_cast<int>(kTooSmallNotice.size())));
      im.noticeShown = true;
    }
    move(0, 0);
    refresh();
    return;
  }
  int first = im.layout == Layout::kWithoutFirstRow ? 2 : 1;
  for (int row = first; row <= kRows; ++row) {
    if (!screen_.rowDirty(row)) continue;
    for (int col = 1; col <= kCols; ++col) {
      const Cell& cell = screen_.at(row, col);
      Look look = im.lookOf(cell.color);
      wchar_t text[2] = {shownGlyph(cell.glyph), L'\0'};
      cchar_t shown;
      setcchar(&shown, text, look.attrs, look.pair, nullptr);
      mvadd_wch(row - first, col - 1, &shown);
    }
  }
  screen_.markClean();
  int cursorRow = std::max(screen_.row(), first) - first;
  int cursorCol = std::clamp(screen_.col(), 1, kCols) - 1;
  move(cursorRow, cursorCol);
  refresh();
}

std::string Terminal::pollKey() {
  Impl& im = *impl_;
  if (im.suspended) {
    napms(50);
    return {};
  }
  present();
  timeout(50);
  wint_t ch = 0;
  int kind = get_wch(&ch);
  if (kind == ERR) return {};
  if (kind == KEY_CODE_YES) {
    if (ch == KEY_RESIZE) {
      im.layout = layoutFor(LINES, COLS);
      im.noticeShown = false;
      erase();
      clearok(curscr, TRUE);
      screen_.markAllDirty();
      present();
      return {};
    }
    return keyFromCode(ch);
  }
  return keyFromCharacter(ch);
}

void Terminal::beep() {
  if (impl_->suspended) return;
  WritingGuard guard;
  ::beep();
}

void Terminal::delay(int milliseconds) {
  present();
  // Short naps: a signal ends one at once, and the handler then ends the program.
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    until - std::chrono::steady_clock::now())
                    .count();
    if (left <= 0) break;
    napms(static_cast<int>(std::min<long long>(left, 20)));
  }
}

void Terminal::suspend() {
  if (impl_->suspended) return;
  leaveCurses();
  impl_->suspended = true;
}

void Terminal::resume() {
  Impl& im = *impl_;
  if (!im.suspended) return;
  im.suspended = false;
  {
    WritingGuard guard;
    gActive = 1;
    refresh();  // back into curses mode
  }
  im.layout = layoutFor(LINES, COLS);
  im.noticeShown = false;
  clearok(curscr, TRUE);
  screen_.markAllDirty();
  present();
}

}  // namespace qm
