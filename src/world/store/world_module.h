// The world module's state. Its screens share what every module has (the shell) and, of their
// own, the zone's table of rooms with the one the browser shows.
#pragma once

#include "shell/recovery.h"
#include "shell/shell.h"
#include "world/store/world_files.h"
#include "world/store/room_table.h"

namespace qm {

struct WorldModule : Shell {
  // Its work files are named after their blocks (wld42), for the main menu's offer of a
  // zone's other blocks; what no work file holds when the module is told to end goes into
  // its recovery file.
  explicit WorldModule(Console& console);

  RoomTable table;  // the whole zone, 100 places, empty until edited or loaded
  // The place in view: 1 on entering the browser, moved by its + and - and by the map, and
  // the one the field screens edit.
  int currentRoom = 1;
};

}  // namespace qm
