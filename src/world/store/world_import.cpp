// A server's room file brought in: its rooms, zone by zone, into tables of the kit, each field
// as the editor stores it.
#include <algorithm>
#include <map>

#include "cli/command_line.h"
#include "shell/import_screen.h"
#include "shell/recovery.h"
#include "shell/work_files.h"
#include "wldfile/checker.h"
#include "wldfile/reader.h"
#include "world/store/store.h"
#include "world/store/world_files.h"
#include "worldcheck/known_world.h"
#include "worldcheck/world_entries.h"

namespace qm {

namespace {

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
  ImportPlanner<RoomTable, wldfile::Diagnostic> planner(file.name, "room", "room");
  for (const wldfile::RoomEntry& e : file.entries) {
    if (auto* place = planner.place(e.room.vnum, e.line)) *place = roomRecordOf(asKept(e.room));
  }
  return planner.take();
}

std::vector<wldfile::Diagnostic> roomImportProblems(const wldfile::RoomFile& file,
                                                    const RoomImport& plan,
                                                    const wldfile::CheckContext& context) {
  std::vector<wldfile::Diagnostic> problems = wldfile::checkRoomFile(file, context);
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

bool importRoomFile(WorldModule& m, const std::string& name, const std::string& bytes) {
  const auto file = wldfile::readRoomFile(bytes, name);
  auto plan = planRoomImport(file);
  // Against the world set: the exits into other zones, and what the server's own code makes
  // of the rooms.
  const worldfile::CodeNamesScope codeNames(
      cli::codeNamesOfSettings(worldSetting(m.settings), serverSourceSetting(m.settings)));
  std::string why;
  const wldfile::CheckContext context = roomContextOf(worldSetting(m.settings), {name}, why);
  auto problems = roomImportProblems(file, plan, context);
  if (!why.empty()) problems.insert(problems.begin(), worldcheck::worldUnreadProblem(name, why));
  return takeImportPlan(m, m.table, plan, problems, "room", "rooms");
}

bool copyWorldRoom(WorldModule& m, long long vnum, int to, std::string& why) {
  const auto file = worldcheck::worldRoomFile(worldSetting(m.settings), vnum, why);
  return file && takePlannedRecord(planRoomImport(*file), vnum, m.table[to], why);
}

}  // namespace qm
