// The world module's store: its state, the table of rooms, its work files and the compiler of
// the zone's room file. It stands on the shell and the room-file library, draws only through
// the shell's frame, and knows neither the room editor nor the module's top.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "world/store/world_module.h"

namespace qm {

// The main menu's S: the whole table and the vnum base into a work file.
void saveRoomWorkFile(WorldModule& m);
// The main menu's L: a work file back into the table, or a room file imported.
void loadRoomWorkFile(WorldModule& m);
// L's way in for a room file: the rooms of the zone of its first room replace the table and
// vnumBase; the others are named as left out. A file the server would not load changes
// nothing; false then.
bool importRoomFile(WorldModule& m, const std::string& name, const std::string& bytes);

// Another zone's rooms, for an exit from the zone in hand into one of them (or, the zone in
// hand being another's, back): that zone's work file in the work directory (`workFile`,
// "wld31"), or, when it is not there, its rooms brought in from the world's file that holds
// them (`broughtFrom` names that file). None when no world is set, the vnum is the zone in
// hand's, or neither holds that room: no reverse exit is offered then. `refusal` says why the
// zone cannot be taken: a recovery file holds its unsaved changes, its work file cannot be
// read or is no whole room work file of that zone, the world cannot be read or the server
// would not load its file.
struct OtherZoneRooms {
  long long zone = 0;
  std::string workFile;
  std::unique_ptr<RoomTable> table;
  std::string broughtFrom;
  std::string refusal;
};
std::optional<OtherZoneRooms> otherZoneRooms(const WorldModule& m, long long vnum);
// Its table into its work file, written whole; false when the trap (or the refusal of another
// module's file of that name) said why not.
bool saveOtherZone(WorldModule& m, const OtherZoneRooms& z);
// The zone in hand into its work file without asking: the one in hand, else the work file of
// its block; S's line for the main menu.
bool saveZoneInHand(WorldModule& m);

// The main menu's C: the zone's room file for the server, then the checker's report.
void compileRoomFile(WorldModule& m);
// The main menu's B, when the work directory holds the work files of the zone's other blocks
// (the menu offers it then): those blocks and the one in memory into one room file.
void compileRoomBlocks(WorldModule& m);

// C's copy from the world: the world's room of that vnum, read from the world's file that
// holds it as an import reads it, put at place `to`; false with why when it could not be.
bool copyWorldRoom(WorldModule& m, long long vnum, int to, std::string& why);

}  // namespace qm
