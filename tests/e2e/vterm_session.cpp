/*
 * Runs a program on a pseudo-terminal and plays the terminal for it with libvterm, so a test can
 * type keys and look at the resulting screen. Bytes from the program go through readSome into
 * feed, which keeps them raw in output_ and passes them to the emulator; keys and the emulator's
 * own replies go back through onOutput. Nothing is read in the background: screen, bell count and
 * mode flags advance only while pump, waitFor or waitForExit runs, so a test waits before it
 * looks. Rows and columns are counted from 1 here and from 0 in libvterm.
 */
#include "vterm_session.h"

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <map>
#include <set>
#include <stdexcept>
#include <thread>

#include "console/screen.h"

extern char** environ;

namespace e2e {

namespace {

// An entry without '=' counts as all name: find gives npos and substr then takes the whole string.
std::string nameOf(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// The child's environment: ours, with the terminal's settings and the launch's changes.
std::vector<std::string> childEnvironment(const Launch& launch) {
  std::map<std::string, std::string> changes = {{"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}};
  for (const auto& [name, value] : launch.env) changes[name] = value;
  std::set<std::string> removed(launch.unset.begin(), launch.unset.end());
  // Only the inherited values of these three are dropped. A launch that sets one in env still gets
  // it, because the changes are appended without a look at this set.
  for (const char* name : {"LC_ALL", "COLUMNS", "LINES"}) removed.insert(name);  // they override
  // Unset wins over env and over the defaults: a launch that unsets TERM runs without it.
  for (const auto& name : launch.unset) changes.erase(name);

  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string name = nameOf(*e);
    if (!removed.contains(name) && !changes.contains(name)) env.push_back(*e);
  }
  for (const auto& [name, value] : changes) env.push_back(name + "=" + value);
  return env;
}

// The result points into the strings of texts, so texts must outlive it and stay unchanged. The
// closing null is what execve needs to find the end.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (auto& t : texts) out.push_back(t.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

// The argument and environment arrays are built before the fork, which leaves the child only a few
// system calls to make before execve.
VtermSession::VtermSession(const Launch& launch) : rows_(launch.rows), cols_(launch.cols) {
  std::vector<std::string> argvTexts{launch.program.string()};
  argvTexts.insert(argvTexts.end(), launch.args.begin(), launch.args.end());
  std::vector<std::string> envTexts = childEnvironment(launch);
  std::vector<char*> argv = pointers(argvTexts);
  std::vector<char*> envp = pointers(envTexts);
  std::string cwd = launch.cwd.string();

  struct winsize size {};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(cols_);
  int started[2] = {-1, -1};
  if (launch.ctrlSBeforeStart && ::pipe(started) != 0) throw std::runtime_error("pipe failed");
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    if (started[0] >= 0) {
      // Held until the Ctrl-S has reached the terminal.
      ::close(started[1]);
      // The child closes its copy of the write end first; otherwise this read could never see end
      // of file if the parent went away, and the child would hang instead of leaving with 125.
      char go = 0;
      if (::read(started[0], &go, 1) != 1) _exit(125);
      ::close(started[0]);
    }
    if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) _exit(126);
    ::execve(argv[0], argv.data(), envp.data());
    // Reached only when execve fails. The codes tell the stages apart: 125 for the start signal,
    // 126 for the directory, 127 for the program.
    _exit(127);
  }
  if (started[0] >= 0) {
    ::close(started[0]);
    const char ctrlS = '\x13';
    if (::write(master_, &ctrlS, 1) != 1) throw std::runtime_error("the Ctrl-S was not typed");
    ::usleep(100000);  // the terminal's line discipline takes it in
    if (::write(started[1], "g", 1) != 1) throw std::runtime_error("the child did not start");
    ::close(started[1]);
  }

  vt_ = vterm_new(rows_, cols_);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &VtermSession::onOutput, this);
  screen_ = vterm_obtain_screen(vt_);
  callbacks_.settermprop = &VtermSession::onSetTermProp;
  callbacks_.bell = &VtermSession::onBell;
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

VtermSession::~VtermSession() {
  // Once waitForExit has stored an ending the child is already reaped and its pid may belong to
  // another process, so it must not be signalled again.
  if (!ending_) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  if (master_ >= 0) ::close(master_);
  if (vt_ != nullptr) vterm_free(vt_);
}

// Serves both as libvterm's output callback and as the body of send. A short write goes on from
// where it stopped; an error other than EINTR drops the rest silently, which is also what happens
// after closeTerminal has set master_ to -1.
void VtermSession::onOutput(const char* bytes, std::size_t length, void* user) {
  auto* self = static_cast<VtermSession*>(user);
  while (length > 0) {
    ssize_t n = ::write(self->master_, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<std::size_t>(n);
  }
}

int VtermSession::onSetTermProp(VTermProp prop, VTermValue* value, void* user) {
  auto* self = static_cast<VtermSession*>(user);
  if (prop == VTERM_PROP_ALTSCREEN) self->altScreen_ = value->boolean;
  if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = value->boolean;
  return 1;
}

int VtermSession::onBell(void* user) {
  ++static_cast<VtermSession*>(user)->bells_;
  return 1;
}

void VtermSession::send(std::string_view bytes) { onOutput(bytes.data(), bytes.size(), this); }

// The emulator picks the bytes by the modes the program has set, for example ESC O A or ESC [ A
// for the up arrow, and they reach the program through onOutput.
void VtermSession::sendKey(VTermKey key) { vterm_keyboard_key(vt_, key, VTERM_MOD_NONE); }

// Setting the size on the pty makes the kernel send SIGWINCH to the foreground process group.
// rows_ and cols_ must follow too, since rowText and screenDump take their limits from them.
void VtermSession::resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  vterm_set_size(vt_, rows, cols);
  struct winsize size {};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  ::ioctl(master_, TIOCSWINSZ, &size);
}

void VtermSession::kill(int signal) { ::kill(pid_, signal); }

void VtermSession::closeTerminal() {
  if (master_ >= 0) ::close(master_);
  // The -1 makes readSome stop polling and keeps the destructor from closing the descriptor a
  // second time.
  master_ = -1;
}

void VtermSession::feed(const char* bytes, std::size_t length) {
  output_.append(bytes, length);
  vterm_input_write(vt_, bytes, length);
}

// Returns true only when bytes were fed to the emulator. The failure paths for a closed or
// finished terminal sleep for the timeout, so callers that loop keep their pace instead of
// spinning.
bool VtermSession::readSome(int timeoutMs) {
  if (master_ < 0) {
    if (timeoutMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
    return false;
  }
  struct pollfd p {
    master_, POLLIN, 0
  };
  if (::poll(&p, 1, timeoutMs) <= 0) return false;
  if ((p.revents & POLLIN) == 0) {
    // Nothing left to read and the other side is closed: do not spin on it.
    if (timeoutMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
    return false;
  }
  char buffer[65536];
  ssize_t n = ::read(master_, buffer, sizeof buffer);
  // On Linux, reading the master fails with EIO once the other side is closed, so this is an
  // ordinary end and not an exception.
  if (n <= 0) {
    if (timeoutMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
    return false;
  }
  feed(buffer, static_cast<std::size_t>(n));
  return true;
}

void VtermSession::pump() {
  while (readSome(0)) {
  }
}

// The predicate is tried after all pending output is taken in and before the clock is checked, so
// it runs at least once even with a zero timeout, and once more after the last read.
bool VtermSession::waitFor(const std::function<bool()>& predicate,
                           std::chrono::milliseconds timeout) {
  auto until = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    pump();
    if (predicate()) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    readSome(10);
  }
}

bool VtermSession::waitForText(int row, std::string_view text, std::chrono::milliseconds timeout) {
  return waitFor([&] { return rowText(row).find(text) != std::string::npos; }, timeout);
}

VTermScreenCell VtermSession::cellAt(int row, int col) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell);
  return cell;
}

std::string VtermSession::rowText(int row) const {
  std::string text;
  if (row < 1 || row > rows_) return text;
  for (int col = 1; col <= cols_; ++col) {
    VTermScreenCell cell = cellAt(row, col);
    // A value of -1 marks the second column of a wide glyph, and 0 an empty cell.
    if (cell.chars[0] == 0 || cell.chars[0] == static_cast<uint32_t>(-1)) {
      text += ' ';
      continue;
    }
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
      text += qm::utf8(cell.chars[i]);
    // A glyph of width 2 moves col on by one here and by one more in the loop, past its
    // continuation cell.
    if (cell.width > 1) col += cell.width - 1;
  }
  // For a row of blanks only, find_last_not_of gives npos, and npos + 1 is 0, so the whole text is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string VtermSession::screenDump() const {
  std::string dump;
  for (int row = 1; row <= rows_; ++row)
    dump += (row < 10 ? " " : "") + std::to_string(row) + "|" + rowText(row) + "\n";
  return dump;
}

// Gives -1 for the default foreground and -2 for an RGB colour that matches no palette entry. When
// several entries share the same RGB value, the lowest index is returned.
int VtermSession::fgColorIndex(int row, int col) const {
  VTermColor fg = cellAt(row, col).fg;
  if (VTERM_COLOR_IS_DEFAULT_FG(&fg)) return -1;
  if (VTERM_COLOR_IS_INDEXED(&fg)) return fg.indexed.idx;
  // An RGB colour: the palette entry it came from.
  const VTermState* state = vterm_obtain_state(vt_);
  for (int i = 0; i < 256; ++i) {
    VTermColor entry;
    vterm_state_get_palette_color(state, i, &entry);
    vterm_state_convert_color_to_rgb(state, &entry);
    if (entry.rgb.red == fg.rgb.red && entry.rgb.green == fg.rgb.green &&
        entry.rgb.blue == fg.rgb.blue)
      return i;
  }
  return -2;
}

bool VtermSession::bold(int row, int col) const { return cellAt(row, col).attrs.bold != 0; }
bool VtermSession::blink(int row, int col) const { return cellAt(row, col).attrs.blink != 0; }

// The attributes the emulator would give to the next character printed, as opposed to those of a
// cell already on the screen. v is reused, so each value is copied out before the next query.
VtermSession::Pen VtermSession::pen() const {
  const VTermState* state = vterm_obtain_state(vt_);
  VTermValue v;
  Pen pen;
  vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &v);
  pen.fg = v.color;
  vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &v);
  pen.bg = v.color;
  vterm_state_get_penattr(state, VTERM_ATTR_BOLD, &v);
  pen.bold = v.boolean != 0;
  vterm_state_get_penattr(state, VTERM_ATTR_ITALIC, &v);
  pen.italic = v.boolean != 0;
  vterm_state_get_penattr(state, VTERM_ATTR_BLINK, &v);
  pen.blink = v.boolean != 0;
  vterm_state_get_penattr(state, VTERM_ATTR_REVERSE, &v);
  pen.reverse = v.boolean != 0;
  vterm_state_get_penattr(state, VTERM_ATTR_UNDERLINE, &v);
  pen.underline = v.number;
  return pen;
}

std::pair<int, int> VtermSession::cursor() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return {pos.row + 1, pos.col + 1};
}

// Asks through the master side, and answers false when that fails, as it does after closeTerminal.
bool VtermSession::ttyInShellModes() const {
  struct termios modes {};
  if (::tcgetattr(master_, &modes) != 0) return false;
  return (modes.c_lflag & ICANON) != 0 && (modes.c_lflag & ECHO) != 0;
}

// An empty result means the terminal was taken and given back. It judges by the output read so
// far, so call it after waitForExit has drained the rest.
std::string VtermSession::restorationProblems() const {
  std::string problems;
  if (altScreen_) problems += "still on the alternate screen; ";
  if (!cursorVisible_) problems += "cursor hidden; ";
  if (!ttyInShellModes()) problems += "tty not back in line mode with echo; ";
  // The last occurrences decide: switched on at byte 100 with the latest switch-off at byte 40 is
  // a problem, the reverse is not.
  auto keypadOn = output_.rfind("\x1b[?1h");
  auto keypadOff = output_.rfind("\x1b[?1l");
  if (keypadOn != std::string::npos && (keypadOff == std::string::npos || keypadOff < keypadOn))
    problems += "cursor keys left in application mode; ";
  // Without this, a program that failed before drawing anything would pass as having restored the
  // terminal.
  if (output_.find("\x1b[?1049h") == std::string::npos) problems += "never took the screen; ";
  return problems;
}

std::optional<Ending> VtermSession::waitForExit(std::chrono::milliseconds timeout) {
  auto until = std::chrono::steady_clock::now() + timeout;
  while (!ending_) {
    // Output is read while waiting because a program blocked on a full terminal buffer could never
    // reach its end.
    readSome(10);
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      Ending ending;
      ending.exited = WIFEXITED(status);
      ending.code = ending.exited ? WEXITSTATUS(status) : 0;
      ending.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
      ending_ = ending;
      break;
    }
    // A timeout stores nothing, so a later call can go on waiting for the same child. After an
    // ending is stored, further calls return it without calling waitpid again.
    if (std::chrono::steady_clock::now() >= until) return std::nullopt;
  }
  // Takes in what the program wrote just before it ended, such as the sequences that restore the
  // screen.
  pump();
  return ending_;
}

std::string describe(const std::optional<Ending>& ending) {
  if (!ending) return "still running";
  if (ending->exited) return "exit " + std::to_string(ending->code);
  return "signal " + std::to_string(ending->signal);
}

}  // namespace e2e
