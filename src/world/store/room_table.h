// The zone being built: 100 rooms, each a record of the server's fields and the in-use flag.
#pragma once

#include <array>
#include <string>

#include "shell/places.h"
#include "wldfile/room.h"

namespace qm {

// One room of the zone: its fields as the server's room file has them. The record's own vnum
// is not used: a room's vnum is its place in the table (roomVnum). The exits are kept one a
// direction, in direction order.
struct RoomRecord : wldfile::Room {
  bool inUse = false;  // false: the place is empty

  bool operator==(const RoomRecord&) const = default;
};

constexpr int kRooms = kZonePlaces;

// Rooms are numbered 1 to 100; they are places and never move.
class RoomTable {
 public:
  RoomRecord& operator[](int n) { return rooms_.at(static_cast<std::size_t>(n)); }
  const RoomRecord& operator[](int n) const { return rooms_.at(static_cast<std::size_t>(n)); }
  bool operator==(const RoomTable&) const = default;

 private:
  std::array<RoomRecord, kRooms + 1> rooms_{};  // slot 0 is never used
};

inline int roomVnum(float vnumBase, int n) { return placeVnum(vnumBase, n); }
// The place of a vnum in the zone's table, or 0 when the vnum is not the zone's.
int roomPlace(float vnumBase, long long vnum);
// The place of a vnum when that place holds a room, or 0.
int presentRoomPlace(float vnumBase, const RoomTable& table, long long vnum);

// How many places of the table hold a room.
int presentRoomCount(const RoomTable& table);

// The room as the server's file holds it, with its vnum; and back, for what a file brings in.
wldfile::Room fileRoom(const RoomRecord& record, int vnum);
RoomRecord roomRecordOf(const wldfile::Room& room);

}  // namespace qm
