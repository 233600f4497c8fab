/*
 * Turns vnums into table places, 0 meaning none, and file rooms into table records and back.
 */
#include "world/store/room_table.h"

namespace qm {

int roomPlace(float vnumBase, long long vnum) {
  const long long first = roomVnum(vnumBase, 1);
  if (vnum < first || vnum > first + kRooms - 1) return 0;
  // If the first vnum is 3000, vnum 3042 gives 42 + 1, place 43.
  return static_cast<int>(vnum - first) + 1;
}

int presentRoomPlace(float vnumBase, const RoomTable& table, long long vnum) {
  const int n = roomPlace(vnumBase, vnum);
  return n > 0 && table[n].inUse ? n : 0;
}

int presentRoomCount(const RoomTable& table) {
  int present = 0;
  for (int n = 1; n <= kRooms; ++n) present += table[n].inUse ? 1 : 0;
  return present;
}

wldfile::Room fileRoom(const RoomRecord& record, int vnum) {
  // The copy takes only the base part, so inUse stays behind.
  wldfile::Room out = record;
  out.vnum = vnum;
  return out;
}

RoomRecord roomRecordOf(const wldfile::Room& room) {
  RoomRecord out;
  // This fills only the base part; without inUse set below, the place would count as empty.
  static_cast<wldfile::Room&>(out) = room;
  out.vnum = 0;
  out.inUse = true;
  return out;
}

}  // namespace qm
