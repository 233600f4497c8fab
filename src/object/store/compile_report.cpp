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
  const objfile::Tally t = objfile::tally(problems);
  std::vector<ReportLine> lines;
  for (const auto& d : problems) {
    lines.push_back({objfile::gradeName(d.grade), ": " + objfile::reportLine(d)});
  }
  m.screenTitle = ": CompileFile";
  showCheckReport(m, fileName, {t.errors, t.warnings, t.notes}, lines);
}

}  // namespace qm
