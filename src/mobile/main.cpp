// mqmw: the mobile module on the real terminal.
#include "console/terminal.h"
#include "mobile/mobile.h"

int main() {
  auto terminal = qm::Terminal::openOrExit("mqmw");
  qm::MobileModule m(*terminal);
  m.chainShared = qm::chainSharedFromEnvironment();
  m.chainer = qm::terminalChainer(*terminal, m.chainShared);
  return qm::runToEnd([&] { qm::runMobileModule(m); });
}
