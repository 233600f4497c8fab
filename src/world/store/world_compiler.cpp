// The main menu's C: the zone's present rooms into the server's room file, then what the
// server will make of that file.
#include <memory>
#include <set>

#include "cli/command_line.h"
#include "console/files.h"
#include "console/number_form.h"
#include "shell/compile_screen.h"
#include "wldfile/checker.h"
#include "wldfile/reader.h"
#include "wldfile/writer.h"
#include "world/store/store.h"
#include "world/store/world_files.h"
#include "worldcheck/known_world.h"

namespace qm {

// The name is built from the zone's number as the user typed it into the settings, so base 42
// gives "42.wld".
std::string roomFileName(float vnumBase) { return bareNumberText(vnumBase) + ".wld"; }

std::vector<wldfile::Room> presentRooms(float vnumBase, const RoomTable& table) {
  std::vector<wldfile::Room> rooms;
  for (int n = 1; n <= kRooms; ++n) {
    // Places run from 1 to kRooms, and the place number decides the vnum. A place not in use is
    // passed over without closing the gap, so the rooms after it keep their vnums.
    if (table[n].inUse) rooms.push_back(fileRoom(table[n], roomVnum(vnumBase, n)));
  }
  return rooms;
}

std::string roomFileText(float vnumBase, const RoomTable& table) {
  return roomFileTextOf(vnumBase, table, "\r\n");
}

std::string roomFileTextOf(float vnumBase, const RoomTable& table, std::string_view eol) {
  return wldfile::roomFileText(presentRooms(vnumBase, table), eol);
}

std::vector<wldfile::Diagnostic> checkCompiledRooms(const std::string& bytes,
                                                    const std::string& name,
                                                    const wldfile::CheckContext& context) {
  // The bytes are read back instead of the table being judged directly, so problems carry the line
  // numbers of the written file, and anything the writer changed is judged as changed.
  return wldfile::checkRoomFile(wldfile::readRoomFile(bytes, name), context);
}

wldfile::CheckContext roomContextOf(std::string_view worldSetting,
                                    const std::vector<std::string>& fileNames, std::string& why) {
  wldfile::CheckContext context;
  const worldcheck::WorldOfSetting w = worldcheck::worldOfSetting(worldSetting);
  // Without a world the context stays as constructed, and the caller can still check the rooms
  // among themselves. The caller tells a failed read by `why` being non-empty, so it must pass an
  // empty string in.
  if (w.world) {
    worldcheck::addToRoomContext(*w.world, context, worldcheck::fileNamesOf(fileNames));
  } else {
    why = w.why;
  }
  return context;
}

namespace {

// The zone's blocks into one room file: the block in memory and the work files of the others.
void compileBlocks(WorldModule& m, const std::vector<NeighbourBlock>& others) {
  // One instance can serve every call because its lambdas capture nothing: the table, the vnum
  // base and the place arrive as arguments.
  static const TableCompile<RoomTable> kTable{
      "", "room work file", kRooms,
      [](const std::vector<std::string>& lines, float& vnumBase, RoomTable& table,
         std::string& why) {
        WorkFileProblem problem;
        if (parseRoomWorkFile(lines, vnumBase, table, problem)) return true;
        why = roomProblemLine(problem);
        return false;
      },
      [](const RoomTable& table, float vnumBase, int n, std::vector<std::string>& lines) {
        // False tells the caller that this place gives no entry, and `lines` is then left
        // untouched.
        if (!table[n].inUse) return false;
        lines = wldfile::roomLines(fileRoom(table[n], roomVnum(vnumBase, n)));
        return true;
      }};
  compileOnScreen(m,
                  {".wld", "$", "room", "rooms", tableParts(m, kTable, m.table, others), nullptr,
                   [&m](const std::string& text, const std::string& fileName) {
                     // The exits into other zones against the world set, its own file of
                     // this name left out.
                     std::string why;
                     // `fileName` is left out of the world because `text` is about to take its
                     // place; otherwise the old copy's rooms would be judged beside the new ones.
                     const wldfile::CheckContext context =
                         roomContextOf(worldSetting(m.settings), {fileName}, why);
                     auto problems = checkCompiledRooms(text, fileName, context);
                     // What the configuration and the server's own code name in the zone
                     // and nothing holds.
                     const wldfile::RoomFile compiled = wldfile::readRoomFile(text, fileName);
                     // The vnums come from the compiled text and not from m.table, so rooms of
                     // neighbouring blocks compiled into the same file count as present.
                     std::set<long long> vnums;
                     for (const auto& e : compiled.entries) vnums.insert(e.room.vnum);
                     for (auto& d : worldcheck::codeNamedMissingOfSetting(
                              worldfile::CodeKind::room, vnums, worldSetting(m.settings), fileName,
                              compiled.endLine)) {
                       problems.push_back(std::move(d));
                     }
                     if (!why.empty()) {
                       // This goes in front of the other problems, so the reader learns first that
                       // the exits into other zones were judged without the world.
                       problems.insert(problems.begin(),
                                       worldcheck::worldUnreadProblem(fileName, why));
                     }
                     return problems;
                   }},
                  others);
}

}  // namespace

// With no neighbour blocks given, the file is made from the table in memory alone.
void compileRoomFile(WorldModule& m) { compileBlocks(m, {}); }

void compileRoomBlocks(WorldModule& m) {
  compileWithNeighbourBlocks(m, [&](const auto& others) { compileBlocks(m, others); });
}

}  // namespace qm
