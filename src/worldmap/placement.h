// Where each room of a zone stands on a drawing: a grid laid out from the rooms' north, east,
// south and west exits (north up, east right), the same for the screen's map and for the
// pictures written to files, so a builder sees one shape of the zone everywhere.
//
// Rooms that a plain grid cannot hold (exits that loop or cross, rooms reached only by up or
// down, rooms no exit reaches) start a part of their own; the parts are set side by side, so
// every room has a cell and no two rooms share one.
//
// Layer: the world map; over the room-file library alone.
#pragma once

#include <vector>

namespace qm::worldmap {

// What the placement needs of a room: its vnum and where its six exits lead (-1 for none).
struct RoomLinks {
  int vnum = 0;
  int to[6] = {-1, -1, -1, -1, -1, -1};
};

struct PlacedRoom {
  int vnum = 0;
  int x = 0;  // cells from the left of the whole drawing
  int y = 0;  // cells from its top
  int part = 0;  // 0 for the part of the lowest vnum, then in the order the parts were started
};

struct Placement {
  std::vector<PlacedRoom> rooms;  // one for each room given, in the order given
  int width = 0;   // cells across the whole drawing
  int height = 0;  // cells down
  int parts = 0;
  // The room in a cell, or null.
  const PlacedRoom* at(int x, int y) const;
  // The placed room of a vnum, or null when it is not in the zone.
  const PlacedRoom* of(int vnum) const;
};

// Lays the rooms out. Each part is grown breadth first from its lowest unplaced vnum, exits in
// the order north, east, south, west (and rooms leading into a placed one, the same way back);
// the parts are then set in rows no wider than `maxWidth` cells (a part wider than that has a
// row of its own), one empty cell between them. The same rooms give the same placement.
Placement placeRooms(const std::vector<RoomLinks>& rooms, int maxWidth = 8);

}  // namespace qm::worldmap
