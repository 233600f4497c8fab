// qmw: the launcher on the real terminal.
#include <iostream>

#include "console/chain.h"
#include "console/kit_data.h"
#include "console/option_run.h"
#include "console/terminal.h"
#include "console/whole_file.h"
#include "launcher/launcher.h"
#include "launcher/zone_in_hand.h"

int main(int argc, char* argv[]) {
  qm::ignoreFileSizeSignal();
  if (auto status = qm::finishOptionRun("qmw", std::cout, std::cerr, [&] {
        return qm::answerUnixOption(argc, argv, std::cout, std::cerr);
      })) {
    return *status;
  }
  auto terminal = qm::Terminal::openOrExit("qmw");
  qm::prepareDriveC(qm::kitDataDir(qm::runningProgramDir()));
  const auto programDir = qm::runningProgramDir();
  qm::LauncherChain chain = [&](std::string_view program, std::string_view tail,
                                const std::optional<qm::ChainShared>& shared) {
    return qm::chainTo(program, tail, shared, programDir, [&] { terminal->suspend(); });
  };
  qm::Launcher launcher(*terminal, qm::kThisLauncherBuild, chain);
  launcher.chainShared = qm::chainSharedFromEnvironment();
  launcher.zoneRows = qm::zoneInHandRowsOfConfiguration();

  qm::LauncherEnd end = runLauncher(launcher, qm::commandTail(argc, argv));
  // A failed chain ends the launcher: the terminal goes back to the shell first, so the
  // report stands on a clean line after its prompt.
  terminal->suspend();
  std::cerr << qm::chainFailureReport(end) << '\n';
  return 1;
}
