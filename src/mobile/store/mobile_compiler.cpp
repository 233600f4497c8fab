// The main menu's C: the zone's present mobiles into the server's mobile file, then what the
// server will make of that file.
#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "console/number_form.h"
#include "mobfile/checker.h"
#include "mobfile/reader.h"
#include "mobfile/writer.h"
#include "mobile/store/mobile_files.h"
#include "mobile/store/store.h"
#include "cli/command_line.h"
#include "shell/compile_screen.h"
#include "worldcheck/known_world.h"

namespace qm {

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

// The zone's blocks into one mobile file: the block in memory and the work files given.
void compileBlocks(MobileModule& m, const std::vector<NeighbourBlock>& others) {
  static const TableCompile<MobileTable> kTable{
      "Mobile", "mobile work file", kMobiles,
      [](const std::vector<std::string>& lines, float& vnumBase, MobileTable& table,
         std::string& why) {
        WorkFileProblem problem;
        if (parseMobileWorkFile(lines, vnumBase, table, problem)) return true;
        why = problemLine(problem);
        return false;
      },
      [](const MobileTable& table, float vnumBase, int n, std::vector<std::string>& lines) {
        if (!table[n].inUse) return false;
        lines = mobfile::mobileLines(fileMobile(table[n], mobileVnum(vnumBase, n)));
        return true;
      }};
  compileOnScreen(
      m,
      {".mob", "$", "mobile", "mobiles", tableParts(m, kTable, m.table, others), nullptr,
       [&m](const std::string& text, const std::string& name) {
         const mobfile::MobileFile compiled = mobfile::readMobileFile(text, name);
         // Against the world set: what the server's own code names in the zone (the castle's
         // mobiles too, once the world's castle zone is known) and nothing holds.
         std::set<long long> vnums;
         for (const auto& e : compiled.entries) vnums.insert(e.mobile.vnum);
         std::vector<mobfile::Diagnostic> missing = worldcheck::codeNamedMissingOfSetting(
             worldfile::CodeKind::mobile, vnums, worldSetting(m.settings), name, compiled.endLine);
         std::vector<mobfile::Diagnostic> problems = mobfile::checkMobileFile(compiled);
         problems.insert(problems.end(), std::make_move_iterator(missing.begin()),
                         std::make_move_iterator(missing.end()));
         std::stable_sort(problems.begin(), problems.end(),
                          [](const auto& a, const auto& b) { return a.line < b.line; });
         return problems;
       }},
      others);
}

}  // namespace

void compileMobileFile(MobileModule& m) { compileBlocks(m, {}); }

void compileMobileZoneBlocks(MobileModule& m) {
  compileWithNeighbourBlocks(m, [&](const auto& others) { compileBlocks(m, others); });
}

}  // namespace qm
