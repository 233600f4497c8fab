// oqmw: the object module on the real terminal.
#include "console/chain.h"
#include "console/terminal.h"
#include "module/module.h"

int main() {
  auto terminal = qm::Terminal::openOrExit("oqmw");
  qm::ObjectModule m(*terminal);
  m.chainShared = qm::chainSharedFromEnvironment();
  m.chainer = qm::terminalChainer(*terminal, m.chainShared);
  return qm::runToEnd([&] { qm::runModule(m); });
}
