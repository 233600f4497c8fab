// A server's room file brought in: its rooms, zone by zone, into tables of the kit, each field
// as the editor stores it.
#include <algorithm>
#include <map>

#include "shell/recovery.h"
#include "shell/report.h"
#include "shell/work_files.h"
#include "wldfile/checker.h"
#include "wldfile/reader.h"
#include "world/store/store.h"
#include "world/store/world_files.h"

namespace qm {

namespace {

RoomZone& zoneFor(std::vector<RoomZone>& zones, long long zone) {
  for (RoomZone& z : zones) {
    if (z.zone == zone) return z;
  }
  zones.emplace_back();
  zones.back().zone = zone;
  return zones.back();
}

// The room as the table keeps it: one exit a direction (the server keeps the later of two),
// in direction order.
wldfile::Room asKept(const wldfile::Room& room) {
  wldfile::Room kept = room;
  kept.exits.clear();
  for (const wldfile::Exit& x : room.exits) wldfile::setExit(kept, x);
  return kept;
}

}  // namespace

RoomImport planRoomImport(const wldfile::RoomFile& file) {
  RoomImport plan;
  std::map<long long, int> seenAt;  // vnum: the line of its first room
  for (const wldfile::RoomEntry& e : file.entries) {
    const long long vnum = e.room.vnum;
    if (vnum < 0) {
      plan.belowZero.push_back(vnum);
      continue;
    }
    if (const auto seen = seenAt.find(vnum); seen != seenAt.end()) {
      plan.problems.push_back({wldfile::Grade::error, file.name, e.line, vnum, "",
                               "the same vnum as the room on line " + std::to_string(seen->second) +
                                   "; a work file holds one room a vnum"});
      continue;
    }
    seenAt[vnum] = e.line;
    RoomZone& zone = zoneFor(plan.zones, zoneOfVnum(vnum));
    (*zone.table)[placeInZone(vnum)] = roomRecordOf(asKept(e.room));
    zone.vnums.push_back(vnum);
  }
  return plan;
}

std::vector<wldfile::Diagnostic> roomImportProblems(const wldfile::RoomFile& file,
                                                    const RoomImport& plan) {
  std::vector<wldfile::Diagnostic> problems = wldfile::checkRoomFile(file);
  problems.insert(problems.end(), plan.problems.begin(), plan.problems.end());
  std::stable_sort(problems.begin(), problems.end(),
                   [](const auto& a, const auto& b) { return a.line < b.line; });
  return problems;
}

std::string roomZoneWorkFileName(long long zone) { return workFileOfZone(kRoomWorkFiles, zone); }

WorldModule::WorldModule(Console& console) : Shell(console) {
  blockWorkFile = [](int block) { return roomZoneWorkFileName(block); };
  blockFileExtension = ".wld";
  workFileLines = [this] { return roomWorkFileLines(settings.vnumBase, table); };
  firstEntryLine = 2;
  recoveryName = "wld.recovered";
  ownWorkFiles = &kRoomWorkFiles;
  markZoneSaved(*this);
}

std::string roomsLeftOutLine(const RoomZone& zone) {
  return leftOutLine("room", "rooms", zone.zone, zone.vnums);
}

bool importRoomFile(WorldModule& m, const std::string& name, const std::string& bytes) {
  const wldfile::RoomFile file = wldfile::readRoomFile(bytes, name);
  RoomImport plan = planRoomImport(file);
  const std::vector<wldfile::Diagnostic> problems = roomImportProblems(file, plan);
  std::vector<ReportLine> lines;
  if (wldfile::hasErrors(problems)) {
    for (const auto& d : problems) {
      if (d.grade == wldfile::Grade::error)
        lines.push_back({"error", ": " + wldfile::reportLine(d)});
    }
    lines.push_back({"", "The server would not load this file: nothing was imported."});
    showReport(m, lines);
    return false;
  }
  if (plan.zones.empty()) {
    showReport(m, {{"", "The file holds no rooms: nothing was imported."}});
    return false;
  }
  RoomZone& zone = plan.zones.front();
  m.table = std::move(*zone.table);
  m.settings.vnumBase = static_cast<float>(zone.zone);
  // What the server would log or load otherwise than written, and the other zones.
  for (const auto& d : problems) {
    if (!d.vnum || zoneOfVnum(*d.vnum) == zone.zone)
      lines.push_back({wldfile::gradeName(d.grade), ": " + wldfile::reportLine(d)});
  }
  for (std::size_t i = 1; i < plan.zones.size(); ++i)
    lines.push_back({"", roomsLeftOutLine(plan.zones[i])});
  for (long long vnum : plan.belowZero) lines.push_back({"", belowZeroLine(vnum)});
  if (!lines.empty()) showReport(m, lines);
  return true;
}

}  // namespace qm
