// The world module's files apart from their screens: the work file's lines, the room file the
// compiler writes, and the zones a room file brings in. The main menu's L, S and C (store.h)
// and the command-line options both stand on these.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cli/work_file_lines.h"
#include "wldfile/checker.h"
#include "wldfile/diagnostic.h"
#include "wldfile/reader.h"
#include "wldfile/room.h"
#include "world/store/room_table.h"

namespace qm {

// The lines of the work file of a zone, as saving writes them (each then ended by CR LF).
std::vector<std::string> roomWorkFileLines(float vnumBase, const RoomTable& table);

// "line 17, room 1: the sector: \"x\" is not a whole number"
std::string roomProblemLine(const WorkFileProblem& problem);

// A work file's lines read into a table; nothing when they are no whole room work file, and
// then `problem` says where and why.
bool parseRoomWorkFile(const std::vector<std::string>& lines, float& vnumBase, RoomTable& table,
                       WorkFileProblem& problem);

// "42.wld": the file the compiler writes for the zone.
std::string roomFileName(float vnumBase);
// The present rooms of the table with their vnums, in vnum order, as the server's file holds
// them.
std::vector<wldfile::Room> presentRooms(float vnumBase, const RoomTable& table);
// The compiled file's bytes (CR LF line ends) and what the checker finds in them, the exits
// judged against the zone's own rooms.
std::string roomFileText(float vnumBase, const RoomTable& table);
std::string roomFileTextOf(float vnumBase, const RoomTable& table, std::string_view eol);
std::vector<wldfile::Diagnostic> checkCompiledRooms(const std::string& bytes,
                                                    const std::string& name,
                                                    const wldfile::CheckContext& context = {});
// What the rooms of the files named are judged against beyond them: the rooms of the world
// the setting names (its own files of those names left out) and its objects' types. Without
// a world, nothing; a world that cannot be read leaves the reason in `why`.
wldfile::CheckContext roomContextOf(std::string_view worldSetting,
                                    const std::vector<std::string>& fileNames, std::string& why);

// The zones a room file brings in; among the plan's problems also an exit the server never
// keeps.
using RoomZone = ImportZone<RoomTable>;
using RoomImport = ImportPlan<RoomTable, wldfile::Diagnostic>;
RoomImport planRoomImport(const wldfile::RoomFile& file);
// The checker's word on the file and the import's own, in the order of their lines: any error
// keeps the file out.
std::vector<wldfile::Diagnostic> roomImportProblems(const wldfile::RoomFile& file,
                                                    const RoomImport& plan,
                                                    const wldfile::CheckContext& context = {});

// "wld42": the name import gives a zone's work file.
std::string roomZoneWorkFileName(long long zone);

}  // namespace qm
