#include "console/option_run.h"

#include <new>
#include <ostream>

namespace qm {

std::optional<int> finishOptionRun(std::string_view program, std::ostream& out, std::ostream& err,
                                   const std::function<std::optional<int>()>& run) {
  std::optional<int> status;
  try {
    status = run();
  } catch (const std::bad_alloc&) {
    // Whatever was being written goes with its temporaries as the stack unwinds.
    out.flush();
    err << program << ": not enough memory\n";
    return kRunNotFinished;
  }
  if (!status) return status;
  out.flush();
  if (!out) {
    err << program << ": the report could not be written\n";
    return kRunNotFinished;
  }
  return status;
}

}  // namespace qm
