// The main menu's C: the zone's present rooms into the server's room file, then what the
// server will make of that file.
#include <memory>

#include "console/files.h"
#include "console/number_form.h"
#include "shell/command_line.h"
#include "shell/work_files.h"
#include "shell/zone_blocks.h"
#include "wldfile/checker.h"
#include "wldfile/reader.h"
#include "wldfile/writer.h"
#include "world/store/store.h"
#include "world/store/world_files.h"

namespace qm {

namespace {

constexpr int kRoomFile = 1;

// Under the trap's report: the room file could not be created, or a write to it failed and
// the file was given up, so nothing more can go into it.
void abortCompile(WorldModule& m) { m.con.printLine("Error! Aborting Compile"); }

}  // namespace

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
  m.screenTitle = ": CompileFile";
  drawTitleBar(m);
  const std::string_view eol = lineEndText(serverLineEnds(m.settings));
  std::vector<BlockPart> parts = {
      {blockOf(m.settings.vnumBase).value_or(0), "the zone in memory",
       cli::withoutEndLine(roomFileTextOf(m.settings.vnumBase, m.table, eol), eol)}};
  int rooms = 0;
  for (int n = 1; n <= kRooms; ++n) rooms += m.table[n].inUse ? 1 : 0;
  for (const NeighbourBlock& other : others) {
    const std::optional<std::string> bytes = hostFileBytes(workFileName(m, other.name));
    auto table = std::make_unique<RoomTable>();
    float vnumBase = 0;
    WorkFileProblem problem;
    if (!bytes || !parseRoomWorkFile(cli::textLines(*bytes, false), vnumBase, *table, problem)) {
      showReport(m, {{"", other.name + " is no whole room work file" +
                              (bytes ? ": " + roomProblemLine(problem) : std::string()) + "."},
                     {"", "Nothing was compiled."}});
      return;
    }
    if (blockOf(vnumBase) != other.block) {
      showReport(m, {{"", other.name + " holds zone " + bareNumberText(vnumBase) + ", not block " +
                              std::to_string(other.block) + "."},
                     {"", "Nothing was compiled."}});
      return;
    }
    for (int n = 1; n <= kRooms; ++n) rooms += (*table)[n].inUse ? 1 : 0;
    parts.push_back(
        {other.block, other.name, cli::withoutEndLine(roomFileTextOf(vnumBase, *table, eol), eol)});
  }
  const JoinedBlocks joined = joinBlocks(parts, ".wld", "$", eol);
  const std::string fileName = others.empty() ? roomFileName(m.settings.vnumBase) : joined.fileName;
  m.scratchText = fileName;
  if (!m.opened(m.files.openWrite(kRoomFile, m.scratchText))) return abortCompile(m);
  m.files.setLineEnds(kRoomFile, serverLineEnds(m.settings));
  for (std::size_t at = 0; at < joined.text.size();) {
    const std::size_t end = joined.text.find(eol, at);
    if (!m.files.writeLine(kRoomFile, joined.text.substr(at, end - at))) return abortCompile(m);
    at = end + eol.size();
  }
  if (!m.files.close(kRoomFile)) return abortCompile(m);
  // What the server will make of the file, read as it reads it.
  const auto problems = checkCompiledRooms(joined.text, fileName);
  const ProblemCounts t = problemCountsOf(problems);
  if (t.errors > 0 || t.warnings > 0) showCheckReport(m, fileName, t, reportLinesOf(problems));
  m.menuMessage = "Compiled " + fullNameShown(fileName) + ": " + std::to_string(rooms) +
                  (rooms == 1 ? " room, " : " rooms, ") + std::to_string(t.errors) +
                  (t.errors == 1 ? " error, " : " errors, ") + std::to_string(t.warnings) +
                  (t.warnings == 1 ? " warning." : " warnings.");
}

}  // namespace

void compileRoomFile(WorldModule& m) { compileBlocks(m, {}); }

void compileRoomBlocks(WorldModule& m) {
  compileWithNeighbourBlocks(m, [&](const auto& others) { compileBlocks(m, others); });
}

}  // namespace qm
