/*
 * Decides whether an imported file may be used and tells the builder what came of it. The refusal
 * check runs before the module's table is touched, the report after the zone is in place. Both
 * gather their lines first and show them as one report.
 */
#include "shell/import_screen.h"

namespace qm {

bool importRefused(Shell& m, const std::vector<worldfile::Diagnostic>& problems, bool empty,
                   std::string_view many) {
  std::vector<ReportLine> lines;
  // Errors are looked at before emptiness, so a broken file without entries is reported by its
  // errors. One error refuses the import, whichever zone it belongs to.
  if (worldfile::tally(problems).errors > 0) {
    for (const worldfile::Diagnostic& d : problems) {
      if (d.grade == worldfile::Grade::error) {
        lines.push_back({"error", ": " + worldfile::reportLine(d)});
      }
    }
    lines.push_back({"", "The server would not load this file: nothing was imported."});
  } else if (empty) {
    lines.push_back({"", "The file holds no " + std::string(many) + ": nothing was imported."});
  } else {
    return false;
  }
  showReport(m, lines);
  return true;
}

void reportImport(Shell& m, long long zone, const std::vector<worldfile::Diagnostic>& problems,
                  const std::vector<std::string>& leftOut, const std::vector<long long>& belowZero) {
  std::vector<ReportLine> lines;
  // What the server would log or load otherwise than written, of the zone taken.
  for (const worldfile::Diagnostic& d : problems) {
    // A problem without a vnum belongs to no zone and is kept; testing that first also guards the
    // dereference.
    if (!d.vnum || zoneOfVnum(*d.vnum) == zone) {
      lines.push_back({worldfile::gradeName(d.grade), ": " + worldfile::reportLine(d)});
    }
  }
  for (const std::string& line : leftOut) lines.push_back({"", line});
  for (long long vnum : belowZero) lines.push_back({"", belowZeroLine(vnum)});
  if (!lines.empty()) showReport(m, lines);
}

}  // namespace qm
