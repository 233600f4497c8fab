// mqmw: the mobile module on the real terminal.
#include <iostream>
#include <string>
#include <vector>

#include "console/terminal.h"
#include "mobile/command_line.h"
#include "mobile/mobile.h"

int main(int argc, char** argv) {
  // The options need no terminal: they run and end before one is opened.
  if (auto status = qm::runMobileCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                                             std::cout, std::cerr)) {
    return *status;
  }
  auto terminal = qm::Terminal::openOrExit("mqmw");
  qm::MobileModule m(*terminal);
  m.chainShared = qm::chainSharedFromEnvironment();
  m.chainer = qm::terminalChainer(*terminal, m.chainShared);
  return qm::runToEnd([&] { qm::runMobileModule(m); });
}
