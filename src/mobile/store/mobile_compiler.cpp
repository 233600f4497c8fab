// The main menu's C: the zone's present mobiles into the server's mobile file, then what the
// server will make of that file.
#include "console/number_form.h"
#include "mobfile/checker.h"
#include "mobfile/reader.h"
#include "mobfile/writer.h"
#include "mobile/store/mobile_files.h"
#include "mobile/store/store.h"
#include "shell/shell.h"

namespace qm {

namespace {

constexpr int kMobileFile = 1;

// Under the trap's report: the mobile file could not be created, or a write to it failed
// and the file was given up, so nothing more can go into it.
void abortCompile(MobileModule& m) { m.con.printLine("Error! Aborting Compile"); }

bool writeLines(MobileModule& m, const std::vector<std::string>& lines, std::string& written) {
  for (const auto& line : lines) {
    if (!m.files.writeLine(kMobileFile, line)) return false;
    written += line;
    written += lineEndText(serverLineEnds(m.settings));
  }
  return true;
}

ProblemCounts countsOf(const std::vector<mobfile::Diagnostic>& problems) {
  const mobfile::Tally t = mobfile::tally(problems);
  return {t.errors, t.warnings, t.notes};
}

std::vector<ReportLine> reportLinesOf(const std::vector<mobfile::Diagnostic>& problems) {
  std::vector<ReportLine> lines;
  for (const auto& d : problems) {
    lines.push_back({mobfile::gradeName(d.grade), ": " + mobfile::reportLine(d)});
  }
  return lines;
}

}  // namespace

std::string mobileFileName(float vnumBase) { return bareNumberText(vnumBase) + ".mob"; }

std::vector<mobfile::Mobile> presentMobiles(float vnumBase, const MobileTable& table) {
  std::vector<mobfile::Mobile> mobiles;
  for (int n = 1; n <= kMobiles; ++n) {
    if (table[n].inUse) mobiles.push_back(fileMobile(table[n], mobileVnum(vnumBase, n)));
  }
  return mobiles;
}

void compileMobileFile(MobileModule& m) {
  m.screenTitle = ": CompileFile";
  drawTitleBar(m);
  const std::string fileName = mobileFileName(m.settings.vnumBase);
  m.scratchText = fileName;
  if (!m.opened(m.files.openWrite(kMobileFile, m.scratchText))) return abortCompile(m);
  m.files.setLineEnds(kMobileFile, serverLineEnds(m.settings));
  std::string written;
  for (int n = 1; n <= kMobiles; ++n) {
    showCompileProgress(m, "Mobile", n);
    if (!m.table[n].inUse) continue;
    const mobfile::Mobile mobile = fileMobile(m.table[n], mobileVnum(m.settings.vnumBase, n));
    if (!writeLines(m, mobfile::mobileLines(mobile), written)) return abortCompile(m);
  }
  if (!writeLines(m, {"$"}, written)) return abortCompile(m);
  if (!m.files.close(kMobileFile)) return abortCompile(m);
  // What the server will make of the file, read as it reads it.
  const auto problems = mobfile::checkMobileFile(mobfile::readMobileFile(written, fileName));
  const ProblemCounts counts = countsOf(problems);
  if (counts.errors > 0 || counts.warnings > 0)
    showCheckReport(m, fileName, counts, reportLinesOf(problems));
}

}  // namespace qm
