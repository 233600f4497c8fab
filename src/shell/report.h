// The report screen of every module: lines a page at a time, and a check's report on a file
// with its counts and whether the server loads it.
//
// Layer: the shell.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/shell.h"
#include "worldfile/diagnostic.h"

namespace qm {

// Reports a page at a time from row 5 under the current title, then "Press <ENTER> to
// continue." on the row below. A line's grade ("error") stands in the highlight colour
// before its text.
struct ReportLine {
  std::string grade;
  std::string text;
};
struct ProblemCounts {
  int errors = 0;
  int warnings = 0;
  int notes = 0;
};
void showReport(Shell& m, const std::vector<ReportLine>& lines);
// A check's report on a file: the counts, the problems, and whether the server loads it.
void showCheckReport(Shell& m, std::string_view fileName, const ProblemCounts& counts,
                     const std::vector<ReportLine>& problems);
// A check's problems as the report has them, each its grade and ": " and its line, and their
// counts.
std::vector<ReportLine> reportLinesOf(const std::vector<worldfile::Diagnostic>& problems);
ProblemCounts problemCountsOf(const std::vector<worldfile::Diagnostic>& problems);

}  // namespace qm
