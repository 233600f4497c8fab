// What a module program does at the real terminal before its start-up: the terminal taken
// over (or the program ends, naming itself), drive C: given the kit's files it lacks, and the
// shell's chain made through the terminal with the values the launcher sent along.
//
// Layer: its own small library over the shell and the terminal backend; only the programs'
// entries link it.
#pragma once

#include <iosfwd>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/option_run.h"
#include "console/terminal.h"
#include "console/whole_file.h"
#include "shell/recovery.h"
#include "shell/shell.h"

namespace qm {

class ModuleTerminal {
 public:
  explicit ModuleTerminal(const char* program);

  Terminal& console() { return *terminal_; }
  // Sets the module's shared values from the environment and its chainer.
  void connect(Shell& m);

 private:
  std::unique_ptr<Terminal> terminal_;
};

// A module program's options, run without a terminal: the exit status when it was given any.
using ModuleOptions = std::optional<int> (*)(const std::vector<std::string>& args,
                                             std::ostream& out, std::ostream& err);
std::optional<int> runModuleOptions(const char* program, int argc, char** argv,
                                    ModuleOptions options);

// A module program's whole run: its options when it was given any; otherwise the module on
// the terminal from its start-up to its end.
template <class Module>
int runModuleProgram(const char* program, int argc, char** argv, ModuleOptions options,
                     void (*startUp)(Module&)) {
  ignoreFileSizeSignal();
  if (auto status = runModuleOptions(program, argc, argv, options)) return *status;
  ModuleTerminal terminal(program);
  Module m(terminal.console());
  terminal.connect(m);
  int status = 0;
  int signal = 0;
  try {
    status = runToEnd([&] { startUp(m); });
  } catch (const EndingSignal& ending) {
    signal = ending.signal;
  }
  // However it ends, what no work file holds is kept in a recovery file first; when it cannot
  // be, the builder reads so once the terminal is given back.
  std::string why;
  if (!writeRecoveryFile(m, &why) && !why.empty()) {
    terminal.console().suspend();
    std::cerr << program << ": the changes no work file holds could not be kept in "
              << terminalSafe(recoveryFileName(m)) << ": " << why << "\n";
    if (status == 0) status = 1;
  }
  if (signal != 0) terminal.console().endBySignal(signal);
  return status;
}

}  // namespace qm
