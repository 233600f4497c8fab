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
// before its text. Q or ESC at the end of a page ends the report there. From the first error
// on (the server reads nothing after it) the first problem of each kind is listed and the rest
// of that kind summed up in one line under it.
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
// A text broken at blanks into rows of the screen's width, the rows after its first indented,
// as the report shows a line.
std::vector<std::string> wrappedRows(const std::string& text);
// The lines as the report shows them: from the first error on, the first problem of each kind
// (its grade and words, whatever its numbers) and "  ... and N more of this kind." under it.
std::vector<ReportLine> summedAfterFirstError(const std::vector<ReportLine>& lines);
// The end of a page of a report: "Press any key to continue . . ." on `row`, then the next
// page's title bar; false, with nothing drawn, when the key was Q or ESC, which end the report.
bool turnReportPage(Shell& m, int row = kRows);
// A check's report on a file: the counts, the problems, and whether the server loads it.
void showCheckReport(Shell& m, std::string_view fileName, const ProblemCounts& counts,
                     const std::vector<ReportLine>& problems);
// A check's problems as the report has them, each its grade and ": " and its line, and their
// counts.
std::vector<ReportLine> reportLinesOf(const std::vector<worldfile::Diagnostic>& problems);
ProblemCounts problemCountsOf(const std::vector<worldfile::Diagnostic>& problems);

}  // namespace qm
