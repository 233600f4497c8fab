// oqmw: the object module on the real terminal.
#include "console/chain.h"
#include "console/terminal.h"
#include "module/module.h"

int main() {
  auto terminal = qm::Terminal::openOrExit("oqmw");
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
