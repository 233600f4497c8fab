// A server's shop file brought in: its shops, zone by zone, into tables of the kit, each field
// as the editor stores it.
#include <algorithm>
#include <map>

#include "shell/recovery.h"
#include "shell/report.h"
#include "shell/work_files.h"
#include "shop/store/shop_files.h"
#include "shop/store/store.h"
#include "shpfile/checker.h"
#include "shpfile/reader.h"

namespace qm {

namespace {

ShopZone& zoneFor(std::vector<ShopZone>& zones, long long zone) {
  for (ShopZone& z : zones) {
    if (z.zone == zone) return z;
  }
  zones.emplace_back();
  zones.back().zone = zone;
  return zones.back();
}

}  // namespace

shpfile::ShopFile readShopFileNamed(std::string_view bytes, std::string name) {
  return shpfile::readShopFile(bytes, name);
}

ShopImport planShopImport(const shpfile::ShopFile& file) {
  ShopImport plan;
  std::map<long long, int> seenAt;  // number: the line of its first shop
  for (const shpfile::Shop& s : file.shops) {
    if (!s.complete) continue;  // the reader said where the server stops
    if (!s.number) {
      plan.problems.push_back({shpfile::Grade::error, file.name, s.line, std::nullopt,
                               "shop number",
                               "no number after the #: a work file holds shops by number"});
      continue;
    }
    const long long number = *s.number;
    if (number < 0) {
      plan.belowZero.push_back(number);
      continue;
    }
    if (const auto seen = seenAt.find(number); seen != seenAt.end()) {
      plan.problems.push_back({shpfile::Grade::error, file.name, s.line, number, "",
                               "the same number as the shop on line " +
                                   std::to_string(seen->second) +
                                   "; a work file holds one shop a number"});
      continue;
    }
    seenAt[number] = s.line;
    ShopZone& zone = zoneFor(plan.zones, zoneOfVnum(number));
    (*zone.table)[placeInZone(number)] = shopRecordOf(s);
    zone.vnums.push_back(number);
  }
  return plan;
}

std::vector<shpfile::Diagnostic> shopImportProblems(const shpfile::ShopFile& file,
                                                    const ShopImport& plan) {
  std::vector<shpfile::Diagnostic> problems = shpfile::checkShopFile(file);
  problems.insert(problems.end(), plan.problems.begin(), plan.problems.end());
  std::stable_sort(problems.begin(), problems.end(),
                   [](const auto& a, const auto& b) { return a.line < b.line; });
  return problems;
}

std::string shopZoneWorkFileName(long long zone) { return workFileOfZone(kShopWorkFiles, zone); }

ShopModule::ShopModule(Console& console) : Shell(console) {
  blockWorkFile = [](int block) { return shopZoneWorkFileName(block); };
  blockFileExtension = ".shp";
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
  const std::vector<shpfile::Diagnostic> problems = shopImportProblems(file, plan);
  std::vector<ReportLine> lines;
  if (shpfile::tally(problems).errors > 0) {
    for (const auto& d : problems) {
      if (d.grade == shpfile::Grade::error)
        lines.push_back({"error", ": " + shpfile::reportLine(d)});
    }
    lines.push_back({"", "The server would not load this file: nothing was imported."});
    showReport(m, lines);
    return false;
  }
  if (plan.zones.empty()) {
    showReport(m, {{"", "The file holds no shops: nothing was imported."}});
    return false;
  }
  ShopZone& zone = plan.zones.front();
  m.table = std::move(*zone.table);
  m.settings.vnumBase = static_cast<float>(zone.zone);
  // What the server would log or load otherwise than written, and the other zones.
  for (const auto& d : problems) {
    if (!d.vnum || zoneOfVnum(*d.vnum) == zone.zone)
      lines.push_back({shpfile::gradeName(d.grade), ": " + shpfile::reportLine(d)});
  }
  for (std::size_t i = 1; i < plan.zones.size(); ++i)
    lines.push_back({"", shopsLeftOutLine(plan.zones[i])});
  for (long long number : plan.belowZero) lines.push_back({"", belowZeroLine(number)});
  if (!lines.empty()) showReport(m, lines);
  return true;
}

}  // namespace qm
