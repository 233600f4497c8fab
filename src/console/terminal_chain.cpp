/*
 * Wraps chainTo with a callback that suspends the terminal, and resumes it after a failure only if
 * that callback ran.
 */
#include "console/terminal.h"

namespace qm {

std::function<ChainFailure(std::string_view, std::string_view)> terminalChainer(
    Terminal& terminal, const ChainShared& shared) {
  // Both references must outlive the returned function; programDir is fixed now, while shared is
  // read at each call.
  return [&terminal, &shared, programDir = runningProgramDir()](std::string_view target,
                                                                std::string_view tail) {
    bool suspended = false;
    ChainFailure failed = chainTo(target, tail, shared, programDir, [&] {
      terminal.suspend();
      suspended = true;
    });
    if (suspended) terminal.resume();
    return failed;
  };
}

}  // namespace qm
