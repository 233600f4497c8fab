/*
 * Fills the tables of rooms, objects and mobiles that zone commands are checked against, and looks
 * facts up in them by vnum. The add functions boil parsed entries down to small records, and each
 * creates its table first, because a table that exists, even an empty one, marks that kind as
 * known. When a vnum comes twice the first record stays, so the order of adding matters.
 */
#include "zonfile/world_facts.h"

namespace qm::zonfile {

namespace {

// Null means either that the kind is not known or that its table lacks the vnum; hasRoom and its
// fellows answer true for the first and false for the second. The pointer survives later
// additions, as unordered_map does not move its elements.
template <class Facts>
const Facts* find(const std::optional<std::unordered_map<int, Facts>>& known, int vnum) {
  if (!known) return nullptr;
  const auto it = known->find(vnum);
  return it == known->end() ? nullptr : &it->second;
}

}  // namespace

const RoomFacts* WorldFacts::room(int vnum) const { return find(rooms, vnum); }
const ObjectFacts* WorldFacts::object(int vnum) const { return find(objects, vnum); }
const MobileFacts* WorldFacts::mobile(int vnum) const { return find(mobiles, vnum); }

// The three functions keep a pointer to this WorldFacts and look names up when called, so it must
// outlive them and stay in place. A room from addRoomLinks gives an empty name, not nothing.
Names WorldFacts::names() const {
  Names n;
  n.mobile = [this](int v) -> std::optional<std::string> {
    if (const MobileFacts* m = mobile(v)) return m->name;
    return std::nullopt;
  };
  n.object = [this](int v) -> std::optional<std::string> {
    if (const ObjectFacts* o = object(v)) return o->name;
    return std::nullopt;
  };
  n.room = [this](int v) -> std::optional<std::string> {
    if (const RoomFacts* r = room(v)) return r->name;
    return std::nullopt;
  };
  return n;
}

void addObject(WorldFacts& world, const objfile::ObjectEntry& e) {
  if (!world.objects) world.objects.emplace();
  if (!e.vnum || world.objects->count(static_cast<int>(*e.vnum))) return;
  ObjectFacts o;
  o.name = e.shortDescription.value;
  o.type = e.type.held();
  o.wear = e.wearFlags.bits;
  world.objects->emplace(static_cast<int>(*e.vnum), std::move(o));
}

void addObjects(WorldFacts& world, const objfile::ObjectFile& file) {
  if (!world.objects) world.objects.emplace();
  for (const objfile::ObjectEntry& e : file.entries) addObject(world, e);
}

void addMobile(WorldFacts& world, const mobfile::MobileEntry& e) {
  if (!world.mobiles) world.mobiles.emplace();
  if (world.mobiles->count(e.mobile.vnum)) return;
  world.mobiles->emplace(e.mobile.vnum, MobileFacts{e.mobile.shortDescription});
}

void addMobiles(WorldFacts& world, const mobfile::MobileFile& file) {
  if (!world.mobiles) world.mobiles.emplace();
  for (const mobfile::MobileEntry& e : file.entries) addMobile(world, e);
}

void addRooms(WorldFacts& world, const wldfile::RoomFile& file) {
  if (!world.rooms) world.rooms.emplace();
  for (const wldfile::RoomEntry& e : file.entries) {
    RoomFacts r;
    r.name = e.room.name;
    // Of two exits the same way the server keeps the later, as exitTo finds it.
    for (int d = 0; d < kDirections; ++d) {
      if (const wldfile::Exit* x = wldfile::exitTo(e.room, d)) {
        r.exits[static_cast<std::size_t>(d)] = Exit{x->toRoom, wldfile::isDoor(x->doorFlag)};
      }
    }
    world.rooms->emplace(e.room.vnum, std::move(r));
    // A repeated vnum still gets its place: two entries for 3001 leave one record and two places.
    world.roomOrder.push_back({e.room.vnum, file.name, e.line});
  }
}

void addRoomLinks(WorldFacts& world, const wldfile::RoomFileLinks& file) {
  if (!world.rooms) world.rooms.emplace();
  for (const wldfile::RoomLinks& e : file.rooms) {
    RoomFacts r;
    // The exit the server keeps of each way, as addRooms takes it.
    for (const wldfile::ExitLink& x : e.exits) {
      // The range is tested before the cast, which would turn -1 into a huge index.
      if (x.kept && x.direction >= 0 && x.direction < kDirections) {
        r.exits[static_cast<std::size_t>(x.direction)] =
            Exit{x.toRoom, wldfile::isDoor(x.doorFlag)};
      }
    }
    world.rooms->emplace(e.vnum, std::move(r));
  }
}

void addRoom(WorldFacts& world, int vnum, RoomFacts room) {
  if (!world.rooms) world.rooms.emplace();
  world.rooms->emplace(vnum, std::move(room));
  world.roomOrder.push_back({vnum, "", 0});
}

}  // namespace qm::zonfile
