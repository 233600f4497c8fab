// What the zone checker needs to know of the world's rooms, mobiles and objects to judge the
// commands against them, and the names the screens and the writer show. Each kind is known
// only when its files were given; the checks that need it are skipped otherwise.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "mobfile/reader.h"
#include "objfile/object_file.h"
#include "wldfile/checker.h"
#include "wldfile/reader.h"
#include "zonfile/writer.h"

namespace qm::zonfile {

struct Exit {
  int toRoom = -1;
  bool door = false;  // door flag 1 or 2: a door that opens and closes
};

struct RoomFacts {
  std::string name;
  std::array<std::optional<Exit>, kDirections> exits;
};

struct ObjectFacts {
  std::string name;  // the short description
  int type = 0;
  std::uint64_t wear = 0;
};

struct MobileFacts {
  std::string name;
};

// A room where the server loads it: the loader gives rooms to zones in this order.
struct RoomPlace {
  int vnum = 0;
  std::string file;
  int line = 0;
};

struct WorldFacts {
  std::optional<std::unordered_map<int, RoomFacts>> rooms;
  // The rooms of the files given, in the order of the files and of their lines.
  std::vector<RoomPlace> roomOrder;
  std::optional<std::unordered_map<int, ObjectFacts>> objects;
  std::optional<std::unordered_map<int, MobileFacts>> mobiles;
  // The kinds known are the whole world's (a world is set, or the world is being checked):
  // a vnum they lack is one the world lacks. Otherwise they are only the files at hand, and
  // a vnum outside them could not be checked.
  bool wholeWorld = false;

  bool hasRoom(int vnum) const { return !rooms || rooms->count(vnum); }
  bool hasObject(int vnum) const { return !objects || objects->count(vnum); }
  bool hasMobile(int vnum) const { return !mobiles || mobiles->count(vnum); }
  const RoomFacts* room(int vnum) const;
  const ObjectFacts* object(int vnum) const;
  const MobileFacts* mobile(int vnum) const;
  // The names for the writer's comments and the screens' sentences.
  Names names() const;
};

// Item types the checks speak of.
inline constexpr int kItemLight = 1;
inline constexpr int kItemScroll = 2;
inline constexpr int kItemWand = 3;
inline constexpr int kItemStaff = 4;
inline constexpr int kItemPotion = 10;
inline constexpr int kItemContainer = 15;

// The entries of a file the server would read, added to what is known (a later file's entry
// of the same vnum is not taken: the server finds the first).
void addObjects(WorldFacts& world, const objfile::ObjectFile& file);
void addMobiles(WorldFacts& world, const mobfile::MobileFile& file);
// One entry at a time, for a check that does not keep the files.
void addObject(WorldFacts& world, const objfile::ObjectEntry& entry);
void addMobile(WorldFacts& world, const mobfile::MobileEntry& entry);
void addRooms(WorldFacts& world, const wldfile::RoomFile& file);
// The rooms' exits alone, nameless and with no place in roomOrder, for the check of a whole
// world, whose rooms' own check walks them through the zones.
void addRoomLinks(WorldFacts& world, const wldfile::RoomFileLinks& file);
void addRoom(WorldFacts& world, int vnum, RoomFacts room);

}  // namespace qm::zonfile
