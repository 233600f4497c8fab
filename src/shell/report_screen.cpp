// Reports a page at a time: what a check found in a file just written or read, or what a
// load refused, so that the builder reads it before the main menu comes back.
#include <algorithm>
#include <string>
#include <vector>

#include "cli/count_words.h"
#include "console/input.h"
#include "shell/report.h"
#include "shell/shell.h"

namespace qm {

namespace {

// Rows 5 to 24 under the title bar; row 25 holds the line that waits for a key.
constexpr int kFirstRow = 5;
constexpr int kLastRow = kRows - 1;

std::string summary(std::string_view fileName, const ProblemCounts& t) {
  return "Checked " + std::string(fileName) + ": " + countOf(t.errors, "error", "errors") + ", " +
         countOf(t.warnings, "warning", "warnings") + ", " + countOf(t.notes, "note", "notes") + ".";
}

std::string verdict(const ProblemCounts& t) {
  if (t.errors > 0)
    return "The server will not load this file: it stops its boot at the first error.";
  return "The server loads this file, but not all of it as written.";
}

int width(const std::string& text) { return static_cast<int>(decodeForScreen(text).size()); }

// A line wider than the screen is broken at blanks; the rows after its first are indented.
std::vector<std::string> rowsOf(const ReportLine& line) {
  constexpr char kIndent[] = "  ";
  std::vector<std::string> rows = {line.grade};
  std::size_t at = 0;
  while (at <= line.text.size()) {
    std::size_t blank = line.text.find(' ', at + 1);
    if (blank == std::string::npos) blank = line.text.size();
    const std::string word = line.text.substr(at, blank - at);
    const bool fresh = rows.back() == kIndent || rows.back() == line.grade;
    if (!fresh && width(rows.back() + word) > kCols) {
      rows.push_back(kIndent + word.substr(word.starts_with(' ') ? 1 : 0));
    } else {
      rows.back() += word;
    }
    at = blank;
    if (blank == line.text.size()) break;
  }
  return rows;
}

// The rows a line takes: a word wider than the screen wraps by itself.
int rowsTaken(const std::vector<std::string>& rows) {
  int taken = 0;
  for (const auto& r : rows) taken += std::max(1, (width(r) + kCols - 1) / kCols);
  return taken;
}

void printReportLine(Shell& m, const ReportLine& line, const std::vector<std::string>& rows) {
  useHighlightColor(m);
  m.con.print(line.grade);
  useDefaultColor(m);
  m.con.printLine(rows.front().substr(line.grade.size()));
  for (std::size_t i = 1; i < rows.size(); ++i) m.con.printLine(rows[i]);
}

void nextPage(Shell& m) {
  m.con.locate(kRows, 1);
  m.con.print("Press any key to continue . . .");
  waitKey(m);
  drawTitleBar(m);
}

}  // namespace

void showReport(Shell& m, const std::vector<ReportLine>& lines) {
  drawTitleBar(m);
  int row = kFirstRow;
  for (const auto& line : lines) {
    const std::vector<std::string> rows = rowsOf(line);
    const int taken = rowsTaken(rows);
    if (row > kFirstRow && row + taken - 1 > kLastRow) {
      nextPage(m);
      row = kFirstRow;
    }
    m.con.locate(row, 1);
    printReportLine(m, line, rows);
    row += taken;
  }
  m.con.locate(std::min(row, kRows), 1);
  inputLine(m.con, "Press <ENTER> to continue.");
}

void showCheckReport(Shell& m, std::string_view fileName, const ProblemCounts& counts,
                     const std::vector<ReportLine>& problems) {
  std::vector<ReportLine> lines = {{"", summary(fileName, counts)}, {"", ""}};
  lines.insert(lines.end(), problems.begin(), problems.end());
  lines.push_back({"", ""});
  lines.push_back({"", verdict(counts)});
  showReport(m, lines);
}

std::vector<ReportLine> reportLinesOf(const std::vector<worldfile::Diagnostic>& problems) {
  std::vector<ReportLine> lines;
  for (const auto& d : problems) {
    lines.push_back({worldfile::gradeName(d.grade), ": " + worldfile::reportLine(d)});
  }
  return lines;
}

ProblemCounts problemCountsOf(const std::vector<worldfile::Diagnostic>& problems) {
  const worldfile::Tally t = worldfile::tally(problems);
  return {t.errors, t.warnings, t.notes};
}

}  // namespace qm
