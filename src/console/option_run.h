// The end of a program's run without a terminal (its options: a check, a compile, an import),
// the same for every program of the kit: a run that runs out of memory says so instead of
// aborting, and a report that could not all be written (a full disk, a closed pipe's end)
// is a failure, not a silent success.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string_view>

namespace qm {

// The status a run that cannot finish ends with: as a file that cannot be read.
constexpr int kRunNotFinished = 2;

// `run`'s status; "PROGRAM: not enough memory" and kRunNotFinished when it ran out of memory;
// "PROGRAM: the report could not be written" and kRunNotFinished when `out` failed on the way
// or at its last flush. Nothing when the run was no such run (`run` gave nothing).
std::optional<int> finishOptionRun(std::string_view program, std::ostream& out, std::ostream& err,
                                   const std::function<std::optional<int>()>& run);

}  // namespace qm
