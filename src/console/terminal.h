// The real terminal, through ncurses: shows the screen model and turns the terminal's
// keys into key texts.
//
// Layer: the terminal backend, over the console model; only the programs link it.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "console/chain.h"
#include "console/console.h"

namespace qm {

class Terminal : public Console {
 public:
  // Takes over the terminal; it is restored on every way out of the program. Throws
  // std::runtime_error when there is no terminal to take over.
  static std::unique_ptr<Terminal> open();
  // open(), or, when there is no terminal, one line on standard error naming the program
  // and the reason, and the program ends with status 2.
  static std::unique_ptr<Terminal> openOrExit(const char* program);
  ~Terminal() override;

  std::string pollKey() override;
  // Sleeps until a key comes; a resize is shown meanwhile. While the window is too small,
  // keys wait until it is large enough.
  std::string nextKey() override;
  int rowsShown() const override;
  void beep() override;
  void delay(int milliseconds) override;
  void delayUntilKey(int milliseconds) override;

  // From now on the first signal that ends the program (SIGINT, SIGTERM, SIGHUP, SIGQUIT), or
  // the terminal going away, is kept and thrown as EndingSignal from the next wait for a key
  // or delay; a second one ends the program at once, as before.
  void keepEndingSignals();
  // Gives the terminal back and ends the program by the signal, as it would have ended.
  [[noreturn]] void endBySignal(int signal);

  // Gives the terminal back (before a chain) and takes it again (when the chain failed).
  void suspend();
  void resume();
  // Shows what the screen model holds now.
  void present();

 private:
  Terminal();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// How a module program on the terminal chains: the terminal is given back just before the
// chain and taken again when the chain failed. The shared values are read when it chains.
std::function<ChainFailure(std::string_view target, std::string_view tail)> terminalChainer(
    Terminal& terminal, const ChainShared& shared);

}  // namespace qm
