// Chaining: one program replaces itself by another, the shared flags travelling along
// in the environment.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

// The two values that travel with every chain; 0 means clear.
struct ChainShared {
  float slowFlag = 0;
  float debugFlag = 0;
};

// QMW_SLOW_FLAG and QMW_DEBUG_FLAG read as numbers; missing or unreadable is 0.
ChainShared chainSharedFromEnvironment();
// Puts both values into this process's environment, in the number-to-text form.
void exportChainShared(const ChainShared& shared);

// The directory of the running program.
std::filesystem::path runningProgramDir();

// Looks for a chain target such as "oqmw.pbc" first in programDir, then in the kit's own
// programs beside it (programDir/../libexec/quillmere), then in the current directory: an
// executable of exactly that name (matched without regard to case), or else one named by
// its stem ("oqmw").
std::optional<std::filesystem::path> findChainTarget(std::string_view target,
                                                     const std::filesystem::path& programDir);

// The failure number of an errno that refused to start a program.
int failureOfExec(int error);

struct ChainFailure {
  int number = 0;      // failure number (53 when the target is not found)
  std::string reason;  // what the host said, for a report on standard error
};

// Replaces the process by the target, with the tail as its one argument when not empty.
// `beforeExec` runs just before the replacement (the terminal is restored there). Returns
// only when the chain failed.
ChainFailure chainTo(std::string_view target, std::string_view tail,
                     const std::optional<ChainShared>& shared,
                     const std::filesystem::path& programDir,
                     const std::function<void()>& beforeExec);

}  // namespace qm
