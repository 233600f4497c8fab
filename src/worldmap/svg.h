// Pictures of a world as SVG: one zone's rooms on their grid, and the whole world's zones
// with the exits that join them. Plain SVG, no script, the same bytes for the same world.
//
// Layer: the world map; over the room-file library.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "wldfile/room.h"

namespace qm::worldmap {

struct ZoneMapInput {
  int zone = -1;  // the zone's number, or -1 when it is not known
  std::string zoneName;
  std::vector<wldfile::Room> rooms;  // the zone's rooms, in the file's order
  // What the zone's resets put in each room, by the room's vnum: "M 3010 the baker",
  // "O 3020 a loaf of bread", in the order of the resets.
  std::map<int, std::vector<std::string>> contents;
  // The doors the zone's resets close and lock: (room vnum, direction).
  std::set<std::pair<int, int>> lockedDoors;
  // The zone of another zone's room an exit leads to; none when the world has no such room;
  // left empty when no world is known, and the stubs then name the room alone.
  std::function<std::optional<int>(int vnum)> zoneOfRoom;
};

// Box and exits of each room, up and down as marks in the box, doors on their exits, exits
// that leave the zone as short stubs naming where they lead; flags and sectors as small marks
// explained in the legend; under each room what the resets put there.
std::string zoneMapSvg(const ZoneMapInput& zone);

struct ZoneBox {
  int number = 0;
  std::string name;
  int rooms = 0;
};
struct ZoneLink {
  int from = 0;  // the lower zone number of the two
  int to = 0;
  int exits = 0;  // exits between them, both ways together
};

// Each zone a box with its number, name and room count, in rows by number; a line between
// two zones that exits join, with the number of exits.
std::string worldMapSvg(const std::vector<ZoneBox>& zones, const std::vector<ZoneLink>& links);

}  // namespace qm::worldmap
