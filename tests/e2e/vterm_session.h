// A program run in a pseudo-terminal whose output goes into libvterm, a real terminal
// emulator: tests read what a user would see, colours included, and type keys the way
// the emulator encodes them.
#pragma once

#include <sys/types.h>
#include <vterm.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;

struct Launch {
  std::filesystem::path program;
  std::vector<std::string> args;
  // Set in the child after TERM=xterm-256color and LANG=C.UTF-8 (so they can override them).
  std::vector<std::pair<std::string, std::string>> env;
  std::vector<std::string> unset;
  std::filesystem::path cwd;  // empty: the test's own
  int rows = 25;
  int cols = 80;
  // A Ctrl-S typed before the program starts, with the terminal's flow control on, as when
  // it comes while the program before hands over: the terminal's output is stopped.
  bool ctrlSBeforeStart = false;
};

// How the program ended.
struct Ending {
  bool exited = false;  // by exit (code) or else by a signal (signal)
  int code = 0;
  int signal = 0;
};

class VtermSession {
 public:
  explicit VtermSession(const Launch& launch);
  ~VtermSession();
  VtermSession(const VtermSession&) = delete;
  VtermSession& operator=(const VtermSession&) = delete;

  // Bytes as the keyboard would send them.
  void send(std::string_view bytes);
  // A key as the emulator encodes it in the modes the program has set (cursor keys, F keys).
  void sendKey(VTermKey key);
  // Sets the window size, as a user dragging the window does.
  void resize(int rows, int cols);
  void kill(int signal);
  // Closes the terminal's other side, as a terminal emulator that goes away does. Nothing
  // can be read or typed afterwards.
  void closeTerminal();

  // Reads the program's output until the predicate holds; false at the timeout.
  bool waitFor(const std::function<bool()>& predicate, std::chrono::milliseconds timeout = 5s);
  // Until `row` holds `text` somewhere.
  bool waitForText(int row, std::string_view text, std::chrono::milliseconds timeout = 5s);
  // Reads whatever has arrived, without waiting.
  void pump();

  // Rows and columns from 1.
  std::string rowText(int row) const;
  // Every row, numbered, for failure messages.
  std::string screenDump() const;
  // The palette index of the cell's foreground; -1 for the terminal's default colour.
  int fgColorIndex(int row, int col) const;
  bool bold(int row, int col) const;
  bool blink(int row, int col) const;
  // The terminal cursor, from 1.
  std::pair<int, int> cursor() const;
  // The colours and attributes the next character written takes (the terminal's pen).
  struct Pen {
    VTermColor fg{}, bg{};
    bool bold = false, italic = false, blink = false, reverse = false;
    int underline = 0;
  };
  Pen pen() const;
  // The emulator's cell, for comparing whole screens.
  VTermScreenCell cell(int row, int col) const { return cellAt(row, col); }

  // The program's terminal state as the emulator and the tty see it.
  bool altScreen() const { return altScreen_; }
  bool cursorVisible() const { return cursorVisible_; }
  int bells() const { return bells_; }
  // The tty is line-buffered and echoes again, as a shell expects it.
  bool ttyInShellModes() const;
  // Everything the program wrote.
  const std::string& output() const { return output_; }
  // What was not given back (normal screen, visible cursor, normal cursor keys, the tty's
  // line mode); empty when the terminal is as a shell expects it.
  std::string restorationProblems() const;

  // Waits for the program to end; nullopt at the timeout.
  std::optional<Ending> waitForExit(std::chrono::milliseconds timeout = 5s);
  pid_t pid() const { return pid_; }

 private:
  void feed(const char* bytes, std::size_t length);
  bool readSome(int timeoutMs);
  VTermScreenCell cellAt(int row, int col) const;

  static int onSetTermProp(VTermProp prop, VTermValue* value, void* user);
  static int onBell(void* user);
  static void onOutput(const char* bytes, std::size_t length, void* user);

  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  int master_ = -1;
  pid_t pid_ = -1;
  std::optional<Ending> ending_;
  std::string output_;
  bool altScreen_ = false;
  bool cursorVisible_ = true;
  int bells_ = 0;
  int rows_ = 25;
  int cols_ = 80;
};

// "exit 0", "signal 15", for messages.
std::string describe(const std::optional<Ending>& ending);

}  // namespace e2e
