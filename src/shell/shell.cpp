// The shell's state: how it starts (the trap in place, no way to chain until a program
// gives one) and how a module leaves it (the chain back to the launcher).
#include "shell/shell.h"

#include "shell/recovery.h"

#ifndef QMW_MAINTAINER_CONTACT
#define QMW_MAINTAINER_CONTACT "the kit's maintainer"
#endif

namespace qm {

Shell::Shell(Console& console) : con(console), maintainerContact(QMW_MAINTAINER_CONTACT) {
  files.setTrap([this](int number) { errorTrap(*this, number); });
  chainer = [](std::string_view, std::string_view) {
    return ChainFailure{failure::kFileNotFound, "no way to chain from here"};
  };
}

bool quitToLauncher(Shell& m) {
  // Q leaves without asking: what no work file holds goes into a recovery file, and when it
  // cannot, the builder is told before anything is lost.
  std::string why;
  if (!writeRecoveryFile(m, &why) && !why.empty() && !m.unkeptChangesTold) {
    m.unkeptChangesTold = true;
    m.menuMessage = "Changes not kept (" + why + "): S saves them, Q again quits.";
    return false;
  }
  ChainFailure failed = m.chainer("qmw.exe", "");
  errorTrap(m, failed.number);
  throw ModuleEnded{1};
}

void startModule(Shell& m, std::string_view title, std::string_view version) {
  m.programTitle = title;
  m.programVersion = version;
  loadSettings(m);
  // The zone is as each module's constructor marked it saved: the settings change no entry,
  // so the table is not turned into lines again.
  noteRecoveryFile(m);
}

int runToEnd(const std::function<void()>& startUp) {
  try {
    startUp();
  } catch (const ModuleEnded& ended) {
    return ended.exitStatus;
  }
  return 0;
}

}  // namespace qm
