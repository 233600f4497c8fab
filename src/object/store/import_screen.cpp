// The Load File screen's way in for an object file: the entries of one zone go into the
// table, their affects files into the work directory.
#include <algorithm>
#include <optional>

#include "cli/count_words.h"
#include "console/input.h"
#include "console/keys_row.h"
#include "console/screen.h"
#include "cli/command_line.h"
#include "object/store/import.h"
#include "object/store/item_affects.h"
#include "objfile/checker.h"
#include "objfile/reader.h"
#include "shell/report.h"
#include "shell/work_files.h"

namespace qm {

namespace {

constexpr int kAffectsFile = 1;
// Rows 5 to 23 hold a page of the report; the rows below it the line that waits.
constexpr int kFirstReportRow = 5;
constexpr int kLastReportRow = 23;

int width(const std::string& text) { return static_cast<int>(decodeForScreen(text).size()); }

// A line wider than the screen is broken at blanks, the rows after its first indented; a word
// wider than the screen wraps by itself.
std::vector<std::string> rowsOf(const std::string& line) {
  std::vector<std::string> rows{""};
  std::size_t at = 0;
  while (at < line.size()) {
    std::size_t end = line.find(' ', at + 1);
    if (end == std::string::npos) end = line.size();
    std::string word = line.substr(at, end - at);
    if (!rows.back().empty() && width(rows.back() + word) > kCols) {
      rows.push_back("  " + word.substr(word.front() == ' ' ? 1 : 0));
    } else {
      rows.back() += word;
    }
    at = end;
  }
  return rows;
}

int rowsTaken(const std::vector<std::string>& rows) {
  int taken = 0;
  for (const std::string& r : rows) taken += std::max(1, (width(r) + kCols - 1) / kCols);
  return taken;
}

// The lines a page at a time under the screen's title, then the wait for ENTER.
void showReport(ObjectModule& m, const std::vector<std::string>& lines) {
  drawTitleBar(m);
  for (const std::string& line : lines) {
    const std::vector<std::string> rows = rowsOf(line);
    if (m.con.screen().row() > kFirstReportRow &&
        m.con.screen().row() + rowsTaken(rows) - 1 > kLastReportRow) {
      if (!turnReportPage(m, kLastReportRow + 1)) return;
    }
    for (const std::string& row : rows) m.con.printLine(row);
  }
  m.con.locate(std::min(m.con.screen().row(), kLastReportRow) + 1, 1);
  m.scratchText = inputLine(m.con, "Press <ENTER> to continue.");
}


// A problem of an entry that is left out is not the builder's business here; every other
// one is, also of entries the server never reads, which no zone holds.
bool aboutLeftOut(const objfile::Diagnostic& d, const ImportPlan& plan) {
  if (!d.vnum) return false;
  for (std::size_t i = 1; i < plan.zones.size(); ++i) {
    const auto& vnums = plan.zones[i].vnums;
    if (std::find(vnums.begin(), vnums.end(), *d.vnum) != vnums.end()) return true;
  }
  return false;
}

// The names of the zone's affects files that hold something else already.
int affectsFilesInTheWay(const ObjectModule& m, const ImportedZone& zone) {
  int n = 0;
  for (const AffectsFileText& f : zone.affectsFiles) {
    if (affectsFileExists(m, f.name) && !affectsFileHolds(m, f.name, f.lines)) ++n;
  }
  return n;
}

bool askReplace(ObjectModule& m, int n) {
  m.con.locate(9, 1);
  m.con.printLine("Replace " + std::to_string(n) + " affects files in the work directory? (y/n)");
  showKeysRow(m.con, kNoByDefaultKeys);
  return waitKey(m) == "Y";
}

bool writeAffectsFiles(ObjectModule& m, const ImportedZone& zone) {
  for (const AffectsFileText& f : zone.affectsFiles) {
    if (!writeAffectsFile(m, f.name, kAffectsFile, f.lines)) return false;
  }
  return true;
}

// What the builder is told after an import: what the kit changed on the way in, what the
// server would log, and the entries of other zones.
std::vector<std::string> importReport(const ImportPlan& plan,
                                      const std::vector<objfile::Diagnostic>& problems) {
  std::vector<std::string> lines;
  for (const objfile::Diagnostic& d : problems) {
    if (!aboutLeftOut(d, plan)) lines.push_back(objfile::reportLine(d));
  }
  for (std::size_t i = 1; i < plan.zones.size(); ++i) {
    const ImportedZone& other = plan.zones[i];
    lines.push_back("Left out: " + countOf(other.objects, "object", "objects") + " of zone " +
                    std::to_string(other.zone) + " (#" + std::to_string(other.vnums.front()) +
                    (other.objects > 1 ? " to #" + std::to_string(other.vnums.back()) : "") +
                    "); a work file holds one zone.");
  }
  return lines;
}

bool importBytes(ObjectModule& m, const std::string& name, const std::string& bytes) {
  const objfile::ObjectFile file = objfile::readObjectFile(bytes, name);
  // With a world set, what the server's own code makes of the objects is said too.
  const worldfile::CodeNamesScope codeNames(
      cli::codeNamesOfSettings(worldSetting(m.settings), serverSourceSetting(m.settings)));
  std::vector<objfile::Diagnostic> problems = objfile::checkObjectFile(file);
  ImportPlan plan = planImport(file);
  problems.insert(problems.end(), plan.problems.begin(), plan.problems.end());
  std::stable_sort(problems.begin(), problems.end(),
                   [](const auto& a, const auto& b) { return a.line < b.line; });
  if (objfile::tally(problems).errors > 0) {
    std::vector<ReportLine> errors;
    for (const objfile::Diagnostic& d : problems) {
      if (d.grade == objfile::Grade::error) errors.push_back({"error", objfile::reportLine(d)});
    }
    std::vector<std::string> lines;
    for (const ReportLine& line : summedAfterFirstError(errors)) lines.push_back(line.text);
    lines.push_back("The server would not load this file: nothing was imported.");
    showReport(m, lines);
    return false;
  }
  if (plan.zones.empty()) {
    showReport(m, {"The file holds no objects: nothing was imported."});
    return false;
  }
  ImportedZone& zone = plan.zones.front();
  if (const int n = affectsFilesInTheWay(m, zone); n > 0 && !askReplace(m, n)) return false;
  // An affects file that cannot be written leaves the zone in memory as it was.
  if (!writeAffectsFiles(m, zone)) return false;
  m.table = std::move(*zone.table);
  m.settings.vnumBase = static_cast<float>(zone.zone);
  const std::vector<std::string> report = importReport(plan, problems);
  if (!report.empty()) showReport(m, report);
  return true;
}

}  // namespace

std::optional<bool> importIfObjectFile(ObjectModule& m, const std::string& name,
                                       const std::string& fullName) {
  const std::optional<std::string> bytes = hostFileBytes(fullName);
  if (!bytes || !looksLikeObjectFile(*bytes)) return std::nullopt;
  return importBytes(m, name, *bytes);
}

}  // namespace qm
