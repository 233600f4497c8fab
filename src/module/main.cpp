// oqmw: the object module on the real terminal.
#include <iostream>
#include <string>
#include <vector>

#include "console/chain.h"
#include "console/kit_data.h"
#include "console/terminal.h"
#include "module/command_line.h"
#include "module/module.h"

int main(int argc, char** argv) {
  // The options need no terminal: they run and end before one is opened.
  if (auto status = qm::runCommandLine(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                       std::cerr)) {
    return *status;
  }
  auto terminal = qm::Terminal::openOrExit("oqmw");
  qm::prepareDriveC(qm::kitDataDir(qm::runningProgramDir()));
  qm::ObjectModule m(*terminal);
  m.chainShared = qm::chainSharedFromEnvironment();
  const auto programDir = qm::runningProgramDir();
  m.chainer = [&](std::string_view target, std::string_view tail) {
    bool suspended = false;
    qm::ChainFailure failed = qm::chainTo(target, tail, m.chainShared, programDir, [&] {
      terminal->suspend();
      suspended = true;
    });
    if (suspended) terminal->resume();
    return failed;
  };
  try {
    qm::runModule(m);
  } catch (const qm::ModuleEnded& ended) {
    return ended.exitStatus;
  }
  return 0;
}
