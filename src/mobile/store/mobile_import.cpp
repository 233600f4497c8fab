// A server's mobile file brought in: its entries, zone by zone, into tables of the kit, each
// field as the editor stores it.
#include <algorithm>
#include <map>

#include "cli/command_line.h"
#include "mobfile/checker.h"
#include "mobfile/reader.h"
#include "mobile/store/mobile_files.h"
#include "mobile/store/mobile_module.h"
#include "mobile/store/store.h"
#include "shell/import_screen.h"
#include "shell/recovery.h"
#include "shell/work_files.h"
#include "worldcheck/world_entries.h"

namespace qm {

// Each entry is put where the planner says its vnum belongs. An entry for which it gives no place
// is skipped, and the rest are still planned; what the planner objects to travels in the plan's
// problems.
MobileImport planMobileImport(const mobfile::MobileFile& file) {
  ImportPlanner<MobileTable, mobfile::Diagnostic> planner(file.name, "entry", "mobile");
  for (const mobfile::MobileEntry& e : file.entries) {
    if (auto* place = planner.place(e.mobile.vnum, e.lineOf(mobfile::Field::vnum))) {
      *place = recordOf(e.mobile);
    }
  }
  return planner.take();
}

std::vector<mobfile::Diagnostic> importProblems(const mobfile::MobileFile& file,
                                                const MobileImport& plan) {
  std::vector<mobfile::Diagnostic> problems = mobfile::checkMobileFile(file);
  problems.insert(problems.end(), plan.problems.begin(), plan.problems.end());
  // The sort is stable, so of two problems on the same line the checker's stays ahead of the
  // import's.
  std::stable_sort(problems.begin(), problems.end(),
                   [](const auto& a, const auto& b) { return a.line < b.line; });
  return problems;
}

std::string mobileZoneWorkFileName(long long zone) {
  return workFileOfZone(kMobileWorkFiles, zone);
}

MobileModule::MobileModule(Console& console) : Shell(console) {
  blockWorkFile = [](int block) { return mobileZoneWorkFileName(block); };
  blockFileExtension = ".mob";
  // Reads the settings and the table when called, so it gives their present state. It holds this
  // module's address, so the module must stay where it is for as long as the function may be
  // called.
  workFileLines = [this] { return mobileWorkFileLines(settings.vnumBase, table); };
  firstEntryLine = 2;
  recoveryName = "mob.recovered";
  ownWorkFiles = &kMobileWorkFiles;
  markZoneSaved(*this);
}

bool importMobileFile(MobileModule& m, const std::string& name, const std::string& bytes) {
  const auto file = mobfile::readMobileFile(bytes, name);
  auto plan = planMobileImport(file);
  // With a world set, what the server's own code makes of the mobiles is said too.
  const worldfile::CodeNamesScope codeNames(
      cli::codeNamesOfSettings(worldSetting(m.settings), serverSourceSetting(m.settings)));
  return takeImportPlan(m, m.table, plan, importProblems(file, plan), "mobile", "mobiles");
}

bool copyWorldMobile(MobileModule& m, long long vnum, int to, std::string& why) {
  // When the world's file cannot be read, the second half is not run and the place is left alone.
  const auto file = worldcheck::worldMobileFile(worldSetting(m.settings), vnum, why);
  return file && takePlannedRecord(planMobileImport(*file), vnum, m.table[to], why);
}

}  // namespace qm
