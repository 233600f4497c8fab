// The console a program works on: the screen model, a source of keys, the beep and a
// delay. The terminal and the scripted console of the tests are its two kinds.
//
// Layer: the console model (console/), the bottom of the kit. It includes nothing of ours but
// itself, knows no objects and no terminal: terminal.h stands beside it, in its own library.
#pragma once

#include <string>
#include <string_view>

#include "console/screen.h"

namespace qm {

// A signal that ends the program (a hang-up, SIGTERM, SIGINT), kept by a console that lets
// its program end in order: thrown from its waits for a key or a delay, so the program can
// keep what it must before it ends by that signal.
struct EndingSignal {
  int signal = 0;
};

class Console {
 public:
  virtual ~Console() = default;

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  // Shortcuts for the screen operations every routine uses.
  void cls() { screen_.clear(); }
  void locate(int row, int col) { screen_.locate(row, col); }
  void setColor(int color) { screen_.setColor(color); }
  void print(std::string_view text) { screen_.print(text, false); }
  void printLine(std::string_view text = {}) { screen_.print(text, true); }

  // A key if one is ready, else the empty text. Never blocks for long.
  virtual std::string pollKey() = 0;
  virtual void beep() = 0;
  virtual void delay(int milliseconds) = 0;
  // The same delay, ended as soon as a key is waiting; the key is neither taken nor dropped:
  // it stays queued for the next wait for a key.
  virtual void delayUntilKey(int milliseconds) { delay(milliseconds); }

  // Waits until a key arrives; the key as it came (not upper-cased).
  virtual std::string nextKey();

  // How many rows of the screen the user sees: 25, or 24 when the terminal is a row short
  // and shows rows 2 to 25. A screen that fills row 1 lays its pages out for these rows.
  virtual int rowsShown() const { return kRows; }

 protected:
  Screen screen_;
};

}  // namespace qm
