// The main menu's C: the zone's present rooms into the server's room file, then what the
// server will make of that file.
#include "console/number_form.h"
#include "shell/shell.h"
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

std::vector<ReportLine> reportLinesOf(const std::vector<wldfile::Diagnostic>& problems) {
  std::vector<ReportLine> lines;
  for (const auto& d : problems) {
    lines.push_back({wldfile::gradeName(d.grade), ": " + wldfile::reportLine(d)});
  }
  return lines;
}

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
  return wldfile::roomFileText(presentRooms(vnumBase, table), "\r\n");
}

std::vector<wldfile::Diagnostic> checkCompiledRooms(const std::string& bytes,
                                                    const std::string& name) {
  return wldfile::checkRoomFile(wldfile::readRoomFile(bytes, name));
}

void compileRoomFile(WorldModule& m) {
  m.screenTitle = ": CompileFile";
  drawTitleBar(m);
  const std::string fileName = roomFileName(m.settings.vnumBase);
  m.scratchText = fileName;
  if (!m.opened(m.files.openWrite(kRoomFile, m.scratchText))) return abortCompile(m);
  m.files.setLineEnds(kRoomFile, serverLineEnds(m.settings));
  const std::string_view eol = lineEndText(serverLineEnds(m.settings));
  std::string written;
  const auto write = [&](const std::string& line) {
    written.append(line).append(eol);
    return m.files.writeLine(kRoomFile, line);
  };
  for (int n = 1; n <= kRooms; ++n) {
    showCompileProgress(m, "Room", n);
    if (!m.table[n].inUse) continue;
    for (const std::string& line : wldfile::roomLines(fileRoom(m.table[n], roomVnum(m.settings.vnumBase, n)))) {
      if (!write(line)) return abortCompile(m);
    }
  }
  if (!write("$") || !m.files.close(kRoomFile)) return abortCompile(m);
  // What the server will make of the file, read as it reads it.
  const auto problems = checkCompiledRooms(written, fileName);
  const wldfile::Tally t = wldfile::tally(problems);
  if (t.errors > 0 || t.warnings > 0) {
    showCheckReport(m, fileName, {t.errors, t.warnings, t.notes}, reportLinesOf(problems));
  }
}

}  // namespace qm
