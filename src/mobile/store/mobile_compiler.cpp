// The main menu's C: the zone's present mobiles into the server's mobile file, then what the
// server will make of that file.
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "console/number_form.h"
#include "mobfile/checker.h"
#include "mobfile/reader.h"
#include "mobfile/writer.h"
#include "mobile/store/mobile_files.h"
#include "mobile/store/store.h"
#include "shell/command_line.h"
#include "shell/work_files.h"
#include "shell/zone_blocks.h"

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

}  // namespace

std::string mobileFileName(float vnumBase) { return bareNumberText(vnumBase) + ".mob"; }

std::vector<mobfile::Mobile> presentMobiles(float vnumBase, const MobileTable& table) {
  std::vector<mobfile::Mobile> mobiles;
  for (int n = 1; n <= kMobiles; ++n) {
    if (table[n].inUse) mobiles.push_back(fileMobile(table[n], mobileVnum(vnumBase, n)));
  }
  return mobiles;
}

std::string mobileFileTextOf(float vnumBase, const MobileTable& table, std::string_view eol) {
  return mobfile::mobileFileText(presentMobiles(vnumBase, table), eol);
}

namespace {

std::string plural(int n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// The other blocks' tables, read whole from their work files; false after a report of the
// first that is no work file of its block.
bool readBlocks(MobileModule& m, const std::vector<NeighbourBlock>& others,
                std::vector<std::pair<float, std::unique_ptr<MobileTable>>>& tables) {
  for (const NeighbourBlock& other : others) {
    const std::optional<std::string> bytes = hostFileBytes(workFileName(m, other.name));
    auto table = std::make_unique<MobileTable>();
    float vnumBase = 0;
    WorkFileProblem problem;
    std::string why;
    if (!bytes) {
      why = other.name + " cannot be read.";
    } else if (!parseMobileWorkFile(cli::textLines(*bytes, false), vnumBase, *table, problem)) {
      why = other.name + " is not a whole mobile work file: " + problemLine(problem) + ".";
    } else if (blockOf(vnumBase) != other.block) {
      why = other.name + " holds zone " + bareNumberText(vnumBase) + ", not block " +
            std::to_string(other.block) + ".";
    }
    if (!why.empty()) {
      showReport(m, {{"", why}, {"", "Nothing was compiled."}});
      return false;
    }
    tables.emplace_back(vnumBase, std::move(table));
  }
  return true;
}

// The zone's blocks into one mobile file: the block in memory and the work files given.
void compileBlocks(MobileModule& m, const std::vector<NeighbourBlock>& others) {
  m.screenTitle = ": CompileFile";
  drawTitleBar(m);
  std::vector<std::pair<float, std::unique_ptr<MobileTable>>> tables;
  if (!readBlocks(m, others, tables)) return;
  int lowest = blockOf(m.settings.vnumBase).value_or(0);
  for (const NeighbourBlock& other : others) lowest = std::min(lowest, other.block);
  const std::string fileName =
      others.empty() ? mobileFileName(m.settings.vnumBase) : std::to_string(lowest) + ".mob";
  m.scratchText = fileName;
  if (!m.opened(m.files.openWrite(kMobileFile, m.scratchText))) return abortCompile(m);
  m.files.setLineEnds(kMobileFile, serverLineEnds(m.settings));
  const std::string_view eol = lineEndText(serverLineEnds(m.settings));
  std::vector<BlockPart> parts;
  int mobiles = 0;
  const auto partOf = [&](float vnumBase, const MobileTable& table, const std::string& name) {
    std::string text;
    for (int n = 1; n <= kMobiles; ++n) {
      showCompileProgress(m, "Mobile", n);
      if (!table[n].inUse) continue;
      ++mobiles;
      const mobfile::Mobile mobile = fileMobile(table[n], mobileVnum(vnumBase, n));
      for (const std::string& line : mobfile::mobileLines(mobile)) {
        text += line;
        text += eol;
      }
    }
    parts.push_back({blockOf(vnumBase).value_or(0), name, std::move(text)});
  };
  partOf(m.settings.vnumBase, m.table, "the zone in memory");
  for (std::size_t i = 0; i < tables.size(); ++i) {
    partOf(tables[i].first, *tables[i].second, others[i].name);
  }
  const JoinedBlocks joined = joinBlocks(parts, ".mob", "$", eol);
  std::string written;
  for (std::size_t at = 0; at < joined.text.size();) {
    const std::size_t end = joined.text.find(eol, at);
    if (!writeLines(m, {joined.text.substr(at, end - at)}, written)) return abortCompile(m);
    at = end + eol.size();
  }
  if (!m.files.close(kMobileFile)) return abortCompile(m);
  // What the server will make of the file, read as it reads it.
  const auto problems = mobfile::checkMobileFile(mobfile::readMobileFile(written, fileName));
  const ProblemCounts counts = problemCountsOf(problems);
  if (counts.errors > 0 || counts.warnings > 0)
    showCheckReport(m, fileName, counts, reportLinesOf(problems));
  m.menuMessage =
      "Compiled " + fullNameShown(fileName) + ": " + plural(mobiles, "mobile") + ", " +
      (counts.errors + counts.warnings + counts.notes == 0
           ? std::string("no problems")
           : plural(counts.errors, "error") + ", " + plural(counts.warnings, "warning") + ", " +
                 plural(counts.notes, "note")) +
      ".";
}

}  // namespace

void compileMobileFile(MobileModule& m) { compileBlocks(m, {}); }

void compileMobileZoneBlocks(MobileModule& m) {
  compileWithNeighbourBlocks(m, [&](const auto& others) { compileBlocks(m, others); });
}

}  // namespace qm
