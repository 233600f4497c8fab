// A server's shop file brought in: its shops, zone by zone, into tables of the kit, each field
// as the editor stores it.
#include <algorithm>
#include <map>

#include "shell/import_screen.h"
#include "shell/recovery.h"
#include "shell/work_files.h"
#include "shop/store/shop_files.h"
#include "shop/store/store.h"
#include "shpfile/checker.h"
#include "shpfile/reader.h"
#include "worldcheck/world_entries.h"

namespace qm {

shpfile::ShopFile readShopFileNamed(std::string_view bytes, std::string name) {
  return shpfile::readShopFile(bytes, name);
}

// Skips shops the reader could not finish and turns the rest into records, which the planner files
// by number. The planner's own refusals travel in the plan, so shopImportProblems needs the same
// file and plan to tell the whole story.
ShopImport planShopImport(const shpfile::ShopFile& file) {
  ImportPlanner<ShopTable, shpfile::Diagnostic> planner(file.name, "shop", "shop", "number");
  for (const shpfile::Shop& s : file.shops) {
    if (!s.complete) continue;  // the reader said where the server stops
    if (!s.number) {
      planner.refuse({shpfile::Grade::error, file.name, s.line, std::nullopt, "shop number",
                      "no number after the #: a work file holds shops by number"});
      continue;
    }
    // The pointer is tested first: without a place the shop's record is neither made nor stored.
    if (auto* place = planner.place(*s.number, s.line)) *place = shopRecordOf(s);
  }
  return planner.take();
}

std::vector<shpfile::Diagnostic> shopImportProblems(const shpfile::ShopFile& file,
                                                    const ShopImport& plan) {
  std::vector<shpfile::Diagnostic> problems = shpfile::checkShopFile(file);
  problems.insert(problems.end(), plan.problems.begin(), plan.problems.end());
  // Both sources are in one list by now, and the stable sort leaves the checker's messages ahead
  // of the plan's when they share a line.
  std::stable_sort(problems.begin(), problems.end(),
                   [](const auto& a, const auto& b) { return a.line < b.line; });
  return problems;
}

std::string shopZoneWorkFileName(long long zone) { return workFileOfZone(kShopWorkFiles, zone); }

ShopModule::ShopModule(Console& console) : Shell(console) {
  blockWorkFile = [](int block) { return shopZoneWorkFileName(block); };
  blockFileExtension = ".shp";
  // The lambda holds this and no copy of the table, so it writes the contents at the time of the
  // call and needs the module to stay at its address.
  workFileLines = [this] { return shopWorkFileLines(settings.vnumBase, table); };
  firstEntryLine = 2;
  recoveryName = "shp.recovered";
  ownWorkFiles = &kShopWorkFiles;
  markZoneSaved(*this);
}

std::string shopsLeftOutLine(const ShopZone& zone) {
  return leftOutLine("shop", "shops", zone.zone, zone.vnums);
}

bool importShopFile(ShopModule& m, const std::string& name, const std::string& bytes) {
  const shpfile::ShopFile file = shpfile::readShopFile(bytes, name);
  ShopImport plan = planShopImport(file);
  return takeImportPlan(m, m.table, plan, shopImportProblems(file, plan), "shop", "shops");
}

bool copyWorldShop(ShopModule& m, long long vnum, int to, std::string& why) {
  const auto file = worldcheck::worldShopFile(worldSetting(m.settings), vnum, why);
  // Without a file the && ends here, before a plan is made or the table is touched. The index is
  // checked by at(), which throws for a place beyond 100.
  return file && takePlannedRecord(planShopImport(*file), vnum, m.table[to], why);
}

}  // namespace qm
