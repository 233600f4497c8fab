// The terminal backend: the only place that speaks ncurses. It shows the screen model
// (only the cells that differ from what it last handed to curses; ncurses works out the
// smallest update) and turns the bytes the terminal sends into the key texts of keys.h.
// Waiting for a key sleeps until a key, a resize or a signal comes.
#include "console/terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>

#include "console/key_decoder.h"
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

volatile std::sig_atomic_t gActive = 0;      // curses mode is on
volatile std::sig_atomic_t gWriting = 0;     // ncurses is writing to the terminal
volatile std::sig_atomic_t gPending = 0;     // a signal that arrived while it wrote
volatile std::sig_atomic_t gKeepEnding = 0;  // the program ends in order on a signal
volatile std::sig_atomic_t gKept = 0;        // the signal kept for it
int gWakePipe[2] = {-1, -1};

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
  // A terminal that goes away may send its hang-up more than once: only another signal is a
  // second one.
  if (gKeepEnding && (gKept == 0 || sig == SIGHUP)) {
    // Kept for the program, which ends by it once it has kept what it must; the wait it is
    // in, or the next one, is woken.
    const int saved = errno;
    if (gKept == 0) gKept = sig;
    if (gWakePipe[1] >= 0) {
      char byte = 1;
      [[maybe_unused]] ssize_t n = ::write(gWakePipe[1], &byte, 1);
    }
    errno = saved;
    return;
  }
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

void restoreResizeAction();

void removeHandlers() {
  for (std::size_t i = 0; i < std::size(kCaughtSignals); ++i)
    sigaction(kCaughtSignals[i], &gPreviousActions[i], nullptr);
  std::set_terminate(gPreviousTerminate);
  restoreResizeAction();
}

// The terminal is gone (end of input, or reading it fails): the program ends the way a
// hang-up ends it, through the same handler, so whatever a hang-up cleans up is cleaned.
[[noreturn]] void endAsHangUp() {
  if (gKeepEnding) {
    if (gKept == 0) gKept = SIGHUP;
    throw EndingSignal{gKept};
  }
  std::raise(SIGHUP);
  onFatalSignal(SIGHUP);  // SIGHUP held back by the signal mask: take the way out directly
  _exit(128 + SIGHUP);
}

// ---- Waking the wait for a key ---------------------------------------------------------
//
// A resize only sets a flag and writes a byte into a pipe that the wait watches beside
// the terminal, so the wait sleeps until something happens instead of looking now and
// then.

volatile std::sig_atomic_t gResized = 0;
struct sigaction gPreviousResizeAction;

extern "C" void onResize(int) {
  int saved = errno;
  gResized = 1;
  if (gWakePipe[1] >= 0) {
    char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(gWakePipe[1], &byte, 1);
  }
  errno = saved;
}

// Before newterm, so that ncurses keeps to this handler instead of installing its own.
void watchResizes() {
  struct sigaction action {};
  action.sa_handler = onResize;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &action, &gPreviousResizeAction);
}

// The pipe that wakes a wait for a resize or a signal, once the terminal is set up; only when
// a file can still be opened beside it. Without it a resize is seen at the next key, but
// without a descriptor left (ulimit -n) no file of the kit's would open at all.
void openWakePipe() {
  if (gWakePipe[0] >= 0) return;
  int ends[2];
  if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) return;
  const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (probe < 0) {
    ::close(ends[0]);
    ::close(ends[1]);
    return;
  }
  ::close(probe);
  gWakePipe[0] = ends[0];
  gWakePipe[1] = ends[1];
}

void restoreResizeAction() { sigaction(SIGWINCH, &gPreviousResizeAction, nullptr); }

void drainWakePipe() {
  char buffer[64];
  while (gWakePipe[0] >= 0 && ::read(gWakePipe[0], buffer, sizeof buffer) > 0) {
  }
}

// Output flow control off, as full-screen programs have it: Ctrl-S would freeze the
// screen, and Ctrl-S and Ctrl-Q become keys like any other. Curses keeps these modes as
// the program's and gives the shell's back on every way out.
// Turning it off also lets output go on that a Ctrl-S had stopped.
void stopFlowControl() {
  struct termios modes {};
  if (::tcgetattr(STDIN_FILENO, &modes) != 0) return;
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &modes);
}

void turnOffFlowControl() {
  stopFlowControl();
  def_prog_mode();
}

// ---- Terminals the kit can use -----------------------------------------------------------

constexpr std::string_view kNeeds = ": the kit needs a full-screen terminal such as xterm or linux";

bool hasCapability(const char* name) {
  const char* text = tigetstr(name);
  return text != nullptr && text != reinterpret_cast<const char*>(-1) && *text != '\0';
}

// The screen is laid out by placing the cursor: a terminal that cannot do that would show
// it as one run-on line.
void refuseUnless(bool known) {
  const char* term = std::getenv("TERM");
  std::string name = term != nullptr && *term != '\0' ? std::string("TERM=") + term : "TERM";
  if (!known) {
    throw std::runtime_error(
        name +
        (term != nullptr && *term != '\0' ? " is not a terminal described here" : " is not set") +
        std::string(kNeeds));
  }
  if (!hasCapability("cup") || tigetflag("hc") > 0 || tigetflag("gn") > 0) {
    throw std::runtime_error(name + " cannot place the cursor" + std::string(kNeeds));
  }
}

void checkTerminalType() {
  int status = 0;
  bool known = setupterm(nullptr, STDOUT_FILENO, &status) == OK;
  try {
    refuseUnless(known);
  } catch (...) {
    if (known) del_curterm(cur_term);
    throw;
  }
  del_curterm(cur_term);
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
  bool operator==(const Look&) const = default;
};

// ---- Window sizes ----------------------------------------------------------------------

enum class Layout { kWhole, kWithoutFirstRow, kTooSmall };

constexpr std::string_view kTooSmallNotice = "Please make the window at least 80 x 24.";

Layout layoutFor(int height, int width) {
  if (width < kCols || height < kRows - 1) return Layout::kTooSmall;
  return height == kRows - 1 ? Layout::kWithoutFirstRow : Layout::kWhole;
}

// A glyph that takes exactly one column, so the grid keeps its shape on the terminal.
wchar_t shownGlyph(char32_t glyph) {
  if (glyph >= 0x20 && glyph < 0x7F) return static_cast<wchar_t>(glyph);
  auto wc = static_cast<wchar_t>(glyph);
  if (glyph <= 0x10FFFF && wcwidth(wc) == 1) return wc;
  if (wcwidth(L'\uFFFD') == 1) return L'\uFFFD';
  return L'?';
}

// What one cell of curses' screen was handed: the glyph and its look.
struct Shown {
  wchar_t glyph = 0;  // 0: not known, so the cell is handed over in any case
  Look look;
  bool operator==(const Shown&) const = default;
};

// Rows of the model are compared and copied as bytes.
static_assert(std::is_trivially_copyable_v<Cell> && sizeof(Cell) == sizeof(char32_t) + sizeof(int));

// The escape delay: how long the bytes of a key sequence may take to arrive.
constexpr int kEscapeDelayMs = 25;

// The key sequences of this terminal from terminfo, before the common ones.
KeySequences terminalKeySequences() {
  struct Named {
    const char* capability;
    std::string key;
  };
  const Named named[] = {
      {"kf1", keys::f(1)},      {"kf2", keys::f(2)},     {"kf3", keys::f(3)},
      {"kf4", keys::f(4)},      {"kf5", keys::f(5)},     {"kf6", keys::f(6)},
      {"kf7", keys::f(7)},      {"kf8", keys::f(8)},     {"kf9", keys::f(9)},
      {"kf10", keys::f(10)},    {"kf11", keys::f(11)},   {"kf12", keys::f(12)},
      {"khome", keys::kHome},   {"ka1", keys::kHome},    {"kfnd", keys::kHome},
      {"kcuu1", keys::kUp},     {"kpp", keys::kPgUp},    {"ka3", keys::kPgUp},
      {"kcub1", keys::kLeft},   {"kcuf1", keys::kRight}, {"kend", keys::kEnd},
      {"kc1", keys::kEnd},      {"kslt", keys::kEnd},    {"kcud1", keys::kDown},
      {"knp", keys::kPgDn},     {"kc3", keys::kPgDn},    {"kich1", keys::kInsert},
      {"kdch1", keys::kDelete}, {"kent", keys::kEnter},
  };
  KeySequences sequences;
  for (const Named& n : named) {
    const char* text = tigetstr(n.capability);
    if (text == nullptr || text == reinterpret_cast<const char*>(-1)) continue;
    // Only sequences: a single byte (^H, ^J on some old terminals) stays the key it is.
    if (text[0] != '\x1b' || text[1] == '\0') continue;
    sequences.emplace_back(text, n.key);
  }
  KeySequences common = commonKeySequences();
  sequences.insert(sequences.end(), common.begin(), common.end());
  return sequences;
}

}  // namespace

struct Terminal::Impl {
  Layout layout = Layout::kWhole;
  bool suspended = false;
  bool noticeShown = false;
  bool colours = false;
  bool brightColours = false;  // the terminal has colours 8-15 of its own
  KeyDecoder decoder{KeySequences{}};
  std::chrono::steady_clock::time_point lastInput;
  // The cells as last handed to curses, by model row and column, and the model's rows they
  // were made from (a row that is the same again costs one comparison).
  std::array<std::array<Shown, kCols>, kRows> shown{};
  std::array<std::array<Cell, kCols>, kRows> shownFrom{};
  std::array<bool, kRows> shownFromKnown{};
  std::array<bool, kRows> shownInBlankEnd{};  // each row was then in the screen's blank end
  std::pair<int, int> cursorAt{-1, -1};       // where curses was told to leave the cursor
  bool redrawDue = true;                      // curses is to draw the terminal anew

  std::array<Look, 32> looks{};  // of each PC colour on this terminal

  Look lookOf(int color) const { return looks[static_cast<std::size_t>(((color % 32) + 32) % 32)]; }

  Look computeLook(int pc) const {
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
    setUpPairs();
    for (int pc = 0; pc < 32; ++pc) looks[static_cast<std::size_t>(pc)] = computeLook(pc);
  }

  void setUpPairs() {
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

  // Curses' screen is blank and the terminal is to be drawn anew from it.
  void startOver(Screen& screen) {
    erase();
    clearok(curscr, TRUE);
    for (auto& row : shown) row.fill(Shown{L' ', Look{}});
    shownFromKnown.fill(false);
    redrawDue = true;
    screen.markAllDirty();
  }

  void followResize(Screen& screen) {
    gResized = 0;
    struct winsize size {};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
      resize_term(size.ws_row, size.ws_col);
    }
    layout = layoutFor(LINES, COLS);
    noticeShown = false;
    startOver(screen);
  }

  // Every blank looks the same whatever its colour (only the foreground colour exists, on
  // the terminal's own background), so the look of a blank only matters to what curses
  // writes around it. Curses draws the rows top to bottom, left to right, keeping its
  // colour from one stretch to the next, and writes a short stretch of unchanged cells
  // along with the changed ones; a change of colour costs bytes, and so does going back to
  // the plain look, which curses does at the end of every update unless it is there
  // already. So:
  // - a blank between two texts has the look of the text on its left or on its right (the
  //   left one's when it is handed over), a blank before the first text that text's or the
  //   plain look;
  // - the blanks that end a row are left as they are while they are all blanks; when one
  //   of them was not, they are all handed over in the look curses is drawing in then, so
  //   that curses clears them with one sequence and no change of colour;
  // - the rows that end the screen blank are wholly of the plain look: curses clears them
  //   all with one sequence, before it draws anything else.
  static void toCurses(const Shown& cell, cchar_t& out) {
    wchar_t text[2] = {cell.glyph, L'\0'};
    setcchar(&out, text, cell.look.attrs, cell.look.pair, nullptr);
  }

  // The columns (from 0) whose wants may differ from last time: those that changed, with
  // the blanks on either side, whose looks follow their neighbours. False when the row is
  // the same.
  static bool changedStretch(const Cell* now, const std::array<Cell, kCols>& before, int& first,
                             int& last) {
    if (std::memcmp(now, before.data(), sizeof before) == 0) return false;
    first = 0;
    last = kCols - 1;
    while (now[first] == before[static_cast<std::size_t>(first)]) ++first;
    while (now[last] == before[static_cast<std::size_t>(last)]) --last;
    while (first > 0 && now[first - 1].glyph == U' ') --first;
    while (last < kCols - 1 && now[last + 1].glyph == U' ') ++last;
    return true;
  }

  // Hands curses the cells of one row that differ from what it has, a stretch at a time;
  // `drawing` is the look curses will be drawing in when it comes to the row, and after.
  // Returns whether anything was handed over.
  bool handOverRow(const Screen& screen, int row, int cursesRow, bool inBlankEnd, Look& drawing) {
    const auto r = static_cast<std::size_t>(row - 1);
    const Cell* cells = &screen.at(row, 1);
    int first = 0, last = kCols - 1;
    // A row that joins or leaves the blank end of the screen is looked at whole.
    if (shownFromKnown[r] && shownInBlankEnd[r] == inBlankEnd &&
        !changedStretch(cells, shownFrom[r], first, last)) {
      return false;
    }
    std::memcpy(shownFrom[r].data(), cells, sizeof shownFrom[r]);
    shownFromKnown[r] = true;
    shownInBlankEnd[r] = inBlankEnd;
    auto& had = shown[r];
    int lastText = kCols - 1;  // the row's last text, -1 when it has none
    while (lastText >= 0 && cells[lastText].glyph == U' ') --lastText;
    bool endHeldText = false;
    for (int col = std::max(first, lastText + 1); col <= last; ++col)
      endHeldText = endHeldText || had[static_cast<std::size_t>(col)].glyph != L' ';
    if (!endHeldText && !inBlankEnd) last = std::min(last, lastText);  // blanks that stay
    cchar_t stretch[kCols];
    int start = 0, length = 0;  // the stretch: columns from 0
    bool handed = false;
    auto handStretch = [&] {
      if (length > 0) mvadd_wchnstr(cursesRow, start, stretch, length);
      handed = handed || length > 0;
      length = 0;
    };
    // the look of the text before `first` (the stretch starts just after text or at column 0)
    std::optional<Look> left;
    if (first > 0) left = lookOf(cells[first - 1].color);
    Look right;  // of the text after the blanks being looked at
    for (int col = first; col <= last; ++col) {
      const Cell& cell = cells[col];
      Shown& h = had[static_cast<std::size_t>(col)];
      Shown want{L' ', Look{}};
      bool serves = false;
      if (cell.glyph != U' ') {
        want = Shown{shownGlyph(cell.glyph), lookOf(cell.color)};
        left = want.look;
        serves = h == want;
        if (!serves) drawing = want.look;
      } else if (inBlankEnd) {
        serves = h == want;
      } else if (col > lastText) {
        want.look = drawing;
        serves = endHeldText ? h == want : h.glyph == L' ';
      } else {
        if (col == first || cells[col - 1].glyph != U' ') {
          int next = col;
          while (cells[next].glyph == U' ') ++next;  // there is text: col <= lastText
          right = lookOf(cells[next].color);
        }
        want.look = left.value_or(right);
        serves = h.glyph == L' ' && (h.look == right || h.look == left.value_or(Look{}));
      }
      if (serves) {
        handStretch();
        continue;
      }
      if (length == 0) start = col;
      toCurses(want, stretch[length++]);
      h = want;
    }
    handStretch();
    return handed;
  }

  // The first model row of the blank end of the screen (kRows + 1 when the last row holds
  // text).
  static int blankEndOf(const Screen& screen, int first) {
    int row = kRows;
    for (; row >= first; --row) {
      const Cell* cells = &screen.at(row, 1);
      if (!std::all_of(cells, cells + kCols, [](const Cell& c) { return c.glyph == U' '; })) break;
    }
    return row + 1;
  }

  // Returns whether curses has anything new to show.
  bool showModel(Screen& screen) {
    int first = layout == Layout::kWithoutFirstRow ? 2 : 1;
    int blankEnd = blankEndOf(screen, first);
    bool handed = false;
    Look drawing;  // curses starts each update in the plain look
    for (int row = first; row <= kRows; ++row) {
      bool inBlankEnd = row >= blankEnd;
      const auto r = static_cast<std::size_t>(row - 1);
      bool look = screen.rowDirty(row) || (shownFromKnown[r] && shownInBlankEnd[r] != inBlankEnd);
      if (look && handOverRow(screen, row, row - first, inBlankEnd, drawing)) handed = true;
    }
    screen.markClean();
    int cursorRow = std::max(screen.row(), first) - first;
    int cursorCol = std::clamp(screen.col(), 1, kCols) - 1;
    if (!handed && !redrawDue && cursorRow == cursorAt.first && cursorCol == cursorAt.second) {
      return false;
    }
    move(cursorRow, cursorCol);
    cursorAt = {cursorRow, cursorCol};
    redrawDue = false;
    return true;
  }

  void showNotice() {
    if (!noticeShown) {
      erase();
      mvaddnstr(0, 0, kTooSmallNotice.data(),
                std::min(COLS, static_cast<int>(kTooSmallNotice.size())));
      noticeShown = true;
    }
    move(0, 0);
  }

  bool keysWanted() const { return layout != Layout::kTooSmall; }

  // Milliseconds the wait may sleep: for ever, or what is left of the escape delay while
  // the start of a key sequence waits for its rest.
  int sleepLimit() const {
    if (!keysWanted() || !decoder.waitingForMore()) return -1;
    auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - lastInput)
                      .count();
    return static_cast<int>(std::max<long long>(0, kEscapeDelayMs - waited));
  }

  void readInput() {
    char buffer[4096];
    ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n > 0) {
      decoder.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
      lastInput = std::chrono::steady_clock::now();
      return;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    endAsHangUp();
  }

  // Sleeps until input, a resize or a signal comes, or `limit` milliseconds (-1: no limit)
  // pass. Reads the input when keys are wanted; while they are not, it stays where the
  // terminal keeps it. A terminal that is gone ends the program.
  // Returns true when a resize came.
  bool sleep(int limit, bool readKeys) {
    throwKeptSignal();
    struct pollfd watched[2] = {{STDIN_FILENO, static_cast<short>(readKeys ? POLLIN : 0), 0},
                                {gWakePipe[0], POLLIN, 0}};
    int n = ::poll(watched, gWakePipe[0] >= 0 ? 2 : 1, limit);
    if (n == 0 && readKeys) decoder.flush();  // the rest of a sequence did not come
    if (n > 0 && (watched[0].revents & POLLIN)) {
      readInput();
    } else if (n > 0 && (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL))) {
      endAsHangUp();
    }
    // A signal may have cut the sleep short before the pipe was seen.
    if (gResized != 0 || (n > 0 && (watched[1].revents & POLLIN))) drainWakePipe();
    throwKeptSignal();
    return gResized != 0;
  }

  static void throwKeptSignal() {
    if (gKeepEnding && gKept != 0) throw EndingSignal{gKept};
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
    // The shell's modes are kept first; then flow control goes off before anything is
    // written: a Ctrl-S typed while the program before handed over would otherwise hold the
    // first write, and the program with it, until a Ctrl-Q.
    gHaveShellModes = ::tcgetattr(STDIN_FILENO, &gShellModes) == 0;
    stopFlowControl();
    checkTerminalType();
  }
  watchResizes();
  if (!gInitialised) {
    chooseLocale();
    // Curses opens the terminal's description, and the kit its files: with no file left to
    // open (ulimit -n), that is what to say, not that the terminal cannot be used.
    if (const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC); probe >= 0) {
      ::close(probe);
    } else if (errno == EMFILE || errno == ENFILE) {
      throw std::runtime_error("no file can be opened: too many files are open (ulimit -n)");
    }
    if (newterm(nullptr, stdout, stdin) == nullptr)
      throw std::runtime_error("this terminal cannot be used (is TERM set?)");
    gInitialised = true;
    std::atexit(leaveCurses);
  } else {
    refresh();
  }
  openWakePipe();
  gActive = 1;
  cbreak();  // Ctrl-C stays a signal, which ends the program cleanly
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  // The backend reads the keys itself: curses must not hold back an update because keys
  // are waiting to be read.
  typeahead(-1);
  turnOffFlowControl();
  curs_set(1);
  Impl& im = *terminal->impl_;
  im.setUpColours();
  im.decoder = KeyDecoder(terminalKeySequences());
  prepareRestoreBytes();
  installHandlers();
  im.layout = layoutFor(LINES, COLS);
  im.startOver(terminal->screen_);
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

int Terminal::rowsShown() const {
  return impl_->layout == Layout::kWithoutFirstRow ? kRows - 1 : kRows;
}

void Terminal::present() {
  Impl& im = *impl_;
  if (im.suspended) return;
  WritingGuard guard;
  if (im.layout == Layout::kTooSmall) {
    im.showNotice();
    im.redrawDue = true;
  } else if (!im.showModel(screen_)) {
    return;  // nothing new: curses need not compare its screens again
  }
  refresh();
}

std::string Terminal::nextKey() {
  Impl& im = *impl_;
  if (im.suspended) return Console::nextKey();
  for (;;) {
    present();
    if (im.keysWanted() && im.decoder.hasKey()) return im.decoder.takeKey();
    if (im.sleep(im.sleepLimit(), im.keysWanted())) im.followResize(screen_);
  }
}

std::string Terminal::pollKey() {
  Impl& im = *impl_;
  if (im.suspended) {
    napms(50);
    return {};
  }
  present();
  if (im.sleep(0, im.keysWanted())) {
    im.followResize(screen_);
    present();
  }
  if (im.keysWanted() && im.sleepLimit() == 0) im.decoder.flush();
  if (im.keysWanted() && im.decoder.hasKey()) return im.decoder.takeKey();
  return {};
}

void Terminal::beep() {
  if (impl_->suspended) return;
  WritingGuard guard;
  ::beep();
}

void Terminal::delay(int milliseconds) {
  Impl& im = *impl_;
  present();
  // Sleeps through the whole delay unless the window is resized (shown at once) or a
  // signal ends the program. Keys typed meanwhile stay queued for the next wait.
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    until - std::chrono::steady_clock::now())
                    .count();
    if (left <= 0) break;
    if (im.suspended) {
      ::poll(nullptr, 0, static_cast<int>(left));
      continue;
    }
    if (im.sleep(static_cast<int>(left), false)) {
      im.followResize(screen_);
      present();
    }
  }
}

void Terminal::delayUntilKey(int milliseconds) {
  Impl& im = *impl_;
  present();
  // The bytes that come meanwhile go to the key decoder, where the next wait for a key takes
  // them: a key typed ahead ends the delay and is still the next key.
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    if (!im.suspended && im.keysWanted() && im.decoder.hasKey()) return;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    until - std::chrono::steady_clock::now())
                    .count();
    if (left <= 0) return;
    if (im.suspended) {
      ::poll(nullptr, 0, static_cast<int>(left));
      continue;
    }
    const int limit = im.sleepLimit() < 0 ? static_cast<int>(left)
                                          : std::min(static_cast<int>(left), im.sleepLimit());
    if (im.sleep(limit, im.keysWanted())) {
      im.followResize(screen_);
      present();
    }
  }
}

void Terminal::keepEndingSignals() { gKeepEnding = 1; }

void Terminal::endBySignal(int signal) {
  gKeepEnding = 0;
  if (!impl_->suspended) leaveCurses();
  impl_->suspended = true;
  dieBy(signal);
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
  im.followResize(screen_);
  present();
}

}  // namespace qm
