/*
 * Takes the terminal and readies drive C: on construction, then gives a module its shared values
 * and chainer; a program's options run apart from both.
 */
#include "shell/module_terminal.h"

#include <iostream>

#include "console/chain.h"
#include "console/kit_data.h"
#include "console/option_run.h"

namespace qm {

ModuleTerminal::ModuleTerminal(const char* program) : terminal_(Terminal::openOrExit(program)) {
  terminal_->keepEndingSignals();
  prepareDriveC(kitDataDir(runningProgramDir()));
}

void ModuleTerminal::connect(Shell& m) {
  m.chainShared = chainSharedFromEnvironment();
  // The chainer is made from chainShared, so the environment has to be read before this.
  m.chainer = terminalChainer(*terminal_, m.chainShared);
}

std::optional<int> runModuleOptions(const char* program, int argc, char** argv,
                                    ModuleOptions options) {
  // The options need no terminal: they run and end before one is opened.
  return finishOptionRun(program, std::cout, std::cerr, [&] {
    // Skips argv[0], the program's own name; argc must be at least 1.
    return options(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
  });
}

}  // namespace qm
