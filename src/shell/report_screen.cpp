// Reports a page at a time: what a check found in a file just written or read, or what a
// load refused, so that the builder reads it before the main menu comes back.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "cli/count_words.h"
#include "console/input.h"
#include "console/keys.h"
#include "console/keys_row.h"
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

}  // namespace

std::vector<std::string> wrappedRows(const std::string& text) { return rowsOf({"", text}); }

namespace {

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

// A problem's kind: its grade and its words, whatever numbers (vnums, lines, values) they
// hold.
std::string kindOf(const ReportLine& line) {
  std::string kind = line.grade + "\n";
  for (std::size_t i = 0; i < line.text.size(); ++i) {
    const bool digit = line.text[i] >= '0' && line.text[i] <= '9';
    if (!digit) {
      kind += line.text[i];
    } else if (i == 0 || line.text[i - 1] < '0' || line.text[i - 1] > '9') {
      kind += '#';
    }
  }
  return kind;
}

}  // namespace

// The server stops its boot at the first error and reads nothing after it: from that problem
// on, the first of each kind is listed and the rest of its kind summed up under it, so that a
// file with thousands of the same problem takes a page, not thousands.
std::vector<ReportLine> summedAfterFirstError(const std::vector<ReportLine>& lines) {
  const auto firstError = std::find_if(lines.begin(), lines.end(),
                                       [](const ReportLine& l) { return l.grade == "error"; });
  std::vector<ReportLine> kept(lines.begin(), firstError);
  std::map<std::string, std::size_t> listedAt;  // a kind's first line in `kept`
  std::map<std::size_t, int> moreAfter;         // ... and how many of its kind follow
  for (auto line = firstError; line != lines.end(); ++line) {
    if (line->grade.empty()) {
      kept.push_back(*line);
      continue;
    }
    const auto [at, fresh] = listedAt.try_emplace(kindOf(*line), kept.size());
    if (fresh) {
      kept.push_back(*line);
    } else {
      ++moreAfter[at->second];
    }
  }
  std::vector<ReportLine> out;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    out.push_back(kept[i]);
    if (const auto more = moreAfter.find(i); more != moreAfter.end()) {
      out.push_back({"", "  ... and " + std::to_string(more->second) + " more of this kind."});
    }
  }
  return out;
}

bool turnReportPage(Shell& m, int row) {
  m.con.locate(row, 1);
  // Rows above hold the report: the words go after the line that waits.
  m.con.print("Press any key to continue . . .   ENTER goes on; ESC or Q ends the list.");
  const std::string key = waitKey(m);
  if (key == "Q" || key == keys::kEscape) return false;
  drawTitleBar(m);
  return true;
}

void showReport(Shell& m, const std::vector<ReportLine>& report) {
  const std::vector<ReportLine> lines = summedAfterFirstError(report);
  drawTitleBar(m);
  int row = kFirstRow;
  for (const auto& line : lines) {
    const std::vector<std::string> rows = rowsOf(line);
    const int taken = rowsTaken(rows);
    if (row > kFirstRow && row + taken - 1 > kLastRow) {
      if (!turnReportPage(m)) return;
      row = kFirstRow;
    }
    m.con.locate(row, 1);
    printReportLine(m, line, rows);
    row += taken;
  }
  m.con.locate(std::min(row, kRows), 1);
  if (row < kRows) {
    showKeysRow(m.con, "ENTER goes on; ESC erases what is typed before it.",
                std::max(kKeysRow, row + 1));
  }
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
