// The main menu's C: the zone's present rooms into the server's room file, then what the
// server will make of that file.
#include <memory>

#include "console/files.h"
#include "console/number_form.h"
#include "cli/command_line.h"
#include "shell/compile_screen.h"
#include "wldfile/checker.h"
#include "wldfile/reader.h"
#include "wldfile/writer.h"
#include "world/store/store.h"
#include "world/store/world_files.h"

namespace qm {

std::string roomFileName(float vnumBase) { return bareNumberText(vnumBase) + ".wld"; }

std::vector<wldfile::Room> presentRooms(float vnumBase, const RoomTable& table) {
  std::vector<wldfile::Room> rooms;
  for (int n = 1; n <= kRooms; ++n) {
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
                                                    const std::string& name) {
  return wldfile::checkRoomFile(wldfile::readRoomFile(bytes, name));
}

namespace {

// The zone's blocks into one room file: the block in memory and the work files of the others.
void compileBlocks(WorldModule& m, const std::vector<NeighbourBlock>& others) {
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
        if (!table[n].inUse) return false;
        lines = wldfile::roomLines(fileRoom(table[n], roomVnum(vnumBase, n)));
        return true;
      }};
  compileOnScreen(m,
                  {".wld", "$", "room", "rooms", tableParts(m, kTable, m.table, others), nullptr,
                   checkCompiledRooms},
                  others);
}

}  // namespace

void compileRoomFile(WorldModule& m) { compileBlocks(m, {}); }

void compileRoomBlocks(WorldModule& m) {
  compileWithNeighbourBlocks(m, [&](const auto& others) { compileBlocks(m, others); });
}

}  // namespace qm
