// The end of a program's run without a terminal (its options: a check, a compile, an import),
// the same for every program of the kit: a run that runs out of memory says so instead of
// aborting, a report that could not all be written (a full disk, a closed pipe's end) is a
// failure, not a silent success, and nothing the run prints (a file's name, a work file's
// bytes) reaches the terminal as a control.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

// The status a run that cannot finish ends with: as a file that cannot be read.
constexpr int kRunNotFinished = 2;

// The bytes as a terminal may be given them: printable ASCII, the line break and the tab, and
// UTF-8 characters from U+00A0 on stay; any other byte (a C0 or C1 control, DEL, a byte of no
// UTF-8 character) is written \xNN.
std::string terminalSafe(std::string_view bytes);

// `run`'s status, with `out` and `err` made terminal-safe while it runs; "PROGRAM: not enough
// memory" and kRunNotFinished when it ran out of memory; "PROGRAM: the report could not be written"
// and kRunNotFinished when `out` failed on the way or at its last flush. Nothing when the run was
// no such run (`run` gave nothing).
std::optional<int> finishOptionRun(std::string_view program, std::ostream& out, std::ostream& err,
                                   const std::function<std::optional<int>()>& run);

}  // namespace qm
