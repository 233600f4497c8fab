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
  m.chainer = qm::terminalChainer(*terminal, m.chainShared);
  return qm::runToEnd([&] { qm::runModule(m); });
}
