// The compile's report: what the check found in the object file just written, one problem
// a line with the item's vnum, on the shell's report screen, so that a file the server would
// refuse is never taken for a good one.
#include <string>
#include <vector>

#include "shell/shell.h"
#include "object/store/store.h"

namespace qm {

void showCompileReport(Shell& m, const std::string& fileName,
                       const std::vector<objfile::Diagnostic>& problems) {
  m.screenTitle = ": CompileFile";
  showCheckReport(m, fileName, problemCountsOf(problems), reportLinesOf(problems));
}

}  // namespace qm
