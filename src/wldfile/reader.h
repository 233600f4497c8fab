// Reads a room file as the server's loader does: the same lines, the same numbers, the same
// places where it stops. It never stops itself: after a problem that would stop the server it
// picks up at the next room, so one pass shows every problem.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "wldfile/diagnostic.h"
#include "wldfile/room.h"

namespace qm::wldfile {

// Where an exit's parts stand in the file; 0 for a part not read.
struct ExitLines {
  int line = 0;  // the D line
  std::string directionText;  // what follows the D, as written
  int description = 0;
  int keywords = 0;
  int door = 0;
  bool complete = false;
};

struct ExtraLines {
  int line = 0;  // the E line
  int keywords = 0;
  int description = 0;
  bool complete = false;
};

struct RoomEntry {
  Room room;
  int line = 0;  // the # line
  int nameLine = 0;
  int descriptionLine = 0;
  int roomLine = 0;  // zone, flags and sector
  int endLine = 0;   // the S line
  std::string flagsText;  // the flags as written
  std::vector<ExitLines> exitLines;    // one for each of room.exits, in the same order
  std::vector<ExtraLines> extraLines;  // one for each of room.extras
  // Every line of the room was read; false when the server would have stopped inside it.
  bool complete = false;
};

struct RoomFile {
  std::string name;
  std::vector<RoomEntry> entries;  // the rooms the server reads, in file order
  // What the reading itself found: the form of the lines, with their grades.
  std::vector<Diagnostic> problems;
  int endLine = 0;  // the `$` line, or the line of the vnum that ended the file; 0 for none
};

// name is how problems call the file ("42.wld").
RoomFile readRoomFile(std::string_view bytes, std::string name);

}  // namespace qm::wldfile
