// A server's mobile file brought in: its entries, zone by zone, into tables of the kit, each
// field as the editor stores it.
#include <algorithm>
#include <map>

#include "mobfile/checker.h"
#include "mobfile/reader.h"
#include "mobile/store/mobile_files.h"
#include "mobile/store/mobile_module.h"
#include "mobile/store/store.h"
#include "shell/recovery.h"
#include "shell/report.h"
#include "shell/work_files.h"

namespace qm {

namespace {

long long zoneOf(long long vnum) { return zoneOfVnum(vnum); }
int placeOf(long long vnum) { return placeInZone(vnum); }

MobileZone& zoneFor(std::vector<MobileZone>& zones, long long zone) {
  for (MobileZone& z : zones) {
    if (z.zone == zone) return z;
  }
  zones.emplace_back();
  zones.back().zone = zone;
  return zones.back();
}

}  // namespace

MobileImport planMobileImport(const mobfile::MobileFile& file) {
  MobileImport plan;
  std::map<long long, int> seenAt;  // vnum: the line of its first entry
  for (const mobfile::MobileEntry& e : file.entries) {
    const long long vnum = e.mobile.vnum;
    if (vnum < 0) {
      plan.belowZero.push_back(vnum);
      continue;
    }
    const int line = e.lineOf(mobfile::Field::vnum);
    if (const auto seen = seenAt.find(vnum); seen != seenAt.end()) {
      plan.problems.push_back({mobfile::Grade::error, file.name, line, vnum, "",
                               "the same vnum as the entry on line " +
                                   std::to_string(seen->second) +
                                   "; a work file holds one mobile a vnum"});
      continue;
    }
    seenAt[vnum] = line;
    MobileZone& zone = zoneFor(plan.zones, zoneOf(vnum));
    (*zone.table)[placeOf(vnum)] = recordOf(e.mobile);
    zone.vnums.push_back(vnum);
  }
  return plan;
}

std::vector<mobfile::Diagnostic> importProblems(const mobfile::MobileFile& file,
                                                const MobileImport& plan) {
  std::vector<mobfile::Diagnostic> problems = mobfile::checkMobileFile(file);
  problems.insert(problems.end(), plan.problems.begin(), plan.problems.end());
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
  workFileLines = [this] { return mobileWorkFileLines(settings.vnumBase, table); };
  firstEntryLine = 2;
  recoveryName = "mob.recovered";
  ownWorkFiles = &kMobileWorkFiles;
  markZoneSaved(*this);
}

std::string leftOutLine(const MobileZone& zone) {
  return qm::leftOutLine("mobile", "mobiles", zone.zone, zone.vnums);
}

bool importMobileFile(MobileModule& m, const std::string& name, const std::string& bytes) {
  const mobfile::MobileFile file = mobfile::readMobileFile(bytes, name);
  MobileImport plan = planMobileImport(file);
  const std::vector<mobfile::Diagnostic> problems = importProblems(file, plan);
  std::vector<ReportLine> lines;
  if (mobfile::hasErrors(problems)) {
    for (const auto& d : problems) {
      if (d.grade == mobfile::Grade::error)
        lines.push_back({"error", ": " + mobfile::reportLine(d)});
    }
    lines.push_back({"", "The server would not load this file: nothing was imported."});
    showReport(m, lines);
    return false;
  }
  if (plan.zones.empty()) {
    showReport(m, {{"", "The file holds no mobiles: nothing was imported."}});
    return false;
  }
  MobileZone& zone = plan.zones.front();
  m.table = std::move(*zone.table);
  m.settings.vnumBase = static_cast<float>(zone.zone);
  // What the server would log or load otherwise than written, and the other zones.
  for (const auto& d : problems) {
    if (!d.vnum || zoneOf(*d.vnum) == zone.zone)
      lines.push_back({mobfile::gradeName(d.grade), ": " + mobfile::reportLine(d)});
  }
  for (std::size_t i = 1; i < plan.zones.size(); ++i)
    lines.push_back({"", leftOutLine(plan.zones[i])});
  for (long long vnum : plan.belowZero) lines.push_back({"", belowZeroLine(vnum)});
  if (!lines.empty()) showReport(m, lines);
  return true;
}

}  // namespace qm
