/*
 * Judges each completely read shop against a ShopWorld, a lookup of the world's vnums and of where
 * zones load each mobile, and gives back warnings only. shopWorldOf builds that lookup;
 * checkShopReferences then runs one short-lived checker per shop, all appending to one list, in
 * file and shop order. Within a shop the rooms come first, then the keeper, then the products,
 * since the goods can be judged only from the loads the keeper step finds. A kind marked as not
 * known yields no warning.
 */
#include "worldcheck/shop_references.h"

#include <algorithm>

namespace qm::worldcheck {

namespace {

using shpfile::Diagnostic;
using shpfile::Grade;

std::string vnum(long long v) { return "#" + std::to_string(v); }

class ShopReferences {
 public:
  ShopReferences(const shpfile::ShopFile& f, const shpfile::Shop& s, const ShopWorld& w,
                 std::vector<Diagnostic>& out)
      : f_(f), s_(s), w_(w), out_(out) {}

  void run() {
    rooms();
    const bool keeperStands = keeper();
    products(keeperStands);
  }

 private:
  const shpfile::ShopFile& f_;
  const shpfile::Shop& s_;
  const ShopWorld& w_;
  std::vector<Diagnostic>& out_;
  // Null until keeper() returns true; points into w_.loads, so the world must outlive the checker
  // and stay unchanged during run().
  const std::vector<ShopWorld::Load>* loads_ = nullptr;

  void say(int line, std::string field, std::string text) {
    out_.push_back({Grade::warning, f_.name, line, s_.number, std::move(field), std::move(text)});
  }

  bool listsRoom(long long room) const {
    return std::any_of(s_.rooms.begin(), s_.rooms.end(),
                       [&](const shpfile::ListEntry& r) { return r.vnum() == room; });
  }

  void rooms() {
    for (const shpfile::ListEntry& r : s_.rooms) {
      // The reader said of an entry its 16 bits turn negative that it is no room.
      if (r.vnum() < 0) continue;
      if (w_.roomsKnown && !w_.rooms.count(r.vnum())) {
        say(r.line, "rooms",
            "room " + vnum(r.vnum()) + " does not exist: the shop never answers there");
      }
    }
  }

  // Whether the keeper exists and a zone loads him into one of the shop's rooms, so that what
  // the zone gives him is what the shop sells.
  bool keeper() {
    const long long k = s_.keeper.value;
    const int line = s_.keeper.line;
    // False without a word: with the mobiles or the zones unknown, products() still looks the
    // objects up but skips what the keeper is given.
    if (!w_.mobilesKnown) return false;
    if (!w_.mobiles.count(k)) {
      say(line, "keeper", "mobile " + vnum(k) + " does not exist: the shop has no keeper and never answers");
      return false;
    }
    if (!w_.zonesKnown) return false;
    const auto it = w_.loads.find(k);
    if (it == w_.loads.end()) {
      say(line, "keeper", "no zone loads mobile " + vnum(k) +
                              " (an M command): the shop has no keeper and never answers");
      return false;
    }
    loads_ = &it->second;
    const bool inShop = std::any_of(loads_->begin(), loads_->end(),
                                    [&](const ShopWorld::Load& l) { return listsRoom(l.room); });
    // A shop that lists no rooms gets no warning here, which also keeps front() below off an empty
    // list. One warning covers all loads, citing the first.
    if (!inShop && !s_.rooms.empty()) {
      const ShopWorld::Load& first = loads_->front();
      say(s_.rooms.front().line, "rooms",
          "the keeper, mobile " + vnum(k) + ", is loaded into room " + vnum(first.room) + " (" +
              first.file + ":" + std::to_string(first.line) +
              "), which the shop does not list: the shop never answers where he stands");
    }
    // True even after the warning above: loads_ is set, and products() counts what he is given in
    // every load, whatever its room.
    return true;
  }

  void products(bool keeperLoaded) {
    for (const shpfile::ListEntry& p : s_.products) {
      // The reader said of an entry its 16 bits turn negative that it is no object.
      if (p.vnum() < 0) continue;
      if (w_.objectsKnown && !w_.objects.count(p.vnum())) {
        say(p.line, "products",
            "object " + vnum(p.vnum()) + " does not exist: the server drops it from the list");
        // One warning per missing object: without this it would also be reported as not given.
        continue;
      }
      if (!keeperLoaded) continue;
      // One load that gives the object is enough: if one gives 10 and another 11, neither product
      // is reported.
      const bool given = std::any_of(loads_->begin(), loads_->end(), [&](const ShopWorld::Load& l) {
        return l.given.count(p.vnum()) > 0;
      });
      if (!given) {
        say(p.line, "products",
            "no zone gives object " + vnum(p.vnum()) + " to the keeper, mobile " +
                vnum(s_.keeper.value) +
                " (a G command after his M): the shop never has it for sale");
      }
    }
  }
};

}  // namespace

ShopWorld shopWorldOf(const std::vector<wldfile::RoomFile>& rooms,
                      const std::vector<mobfile::MobileFile>& mobiles,
                      const std::vector<objfile::ObjectFile>& objects,
                      const std::vector<zonfile::ZoneFile>& zones, bool whole) {
  ShopWorld world;
  // With `whole` set, a kind is known even when its vector is empty, so a caller may pass {} and
  // fill the vnum sets itself, as the world check does.
  world.roomsKnown = whole || !rooms.empty();
  world.mobilesKnown = whole || !mobiles.empty();
  world.objectsKnown = whole || !objects.empty();
  // The server finds the first entry of a vnum: its name is the one shown.
  for (const wldfile::RoomFile& f : rooms) {
    for (const wldfile::RoomEntry& e : f.entries) {
      world.rooms.insert(e.room.vnum);
      world.roomNames.emplace(e.room.vnum, e.room.name);
    }
  }
  for (const mobfile::MobileFile& f : mobiles) {
    for (const mobfile::MobileEntry& e : f.entries) {
      world.mobiles.insert(e.mobile.vnum);
      world.mobileNames.emplace(e.mobile.vnum, e.mobile.shortDescription);
    }
  }
  for (const objfile::ObjectFile& f : objects) {
    for (const objfile::ObjectEntry& e : f.entries) {
      // An entry without a vnum cannot be referred to.
      if (!e.vnum) continue;
      world.objects.insert(*e.vnum);
      world.objectNames.emplace(*e.vnum, e.shortDescription.value);
    }
  }
  world.zonesKnown = whole || !zones.empty();
  for (const zonfile::ZoneFile& f : zones) {
    // G gives to the mobile the last M of this zone's reset loaded.
    ShopWorld::Load* last = nullptr;
    for (const zonfile::Command& c : f.zone.commands) {
      if (c.letter == 'M') {
        auto& loads = world.loads[c.args[0]];
        // M's first argument is the mobile, its third the room: M with 20 first and 30 third, then
        // G 10, makes loads[20] hold room 30 with 10 given.
        loads.push_back({c.args[2], f.name, c.line, {}});
        // A later push_back may move the vector's elements, but `last` is set anew after each one,
        // so it never dangles. Commands other than M leave it in place.
        last = &loads.back();
      } else if (c.letter == 'G' && last) {
        // A G before the zone file's first M has no receiver and is passed over.
        last->given.insert(c.args[0]);
      }
    }
  }
  return world;
}

std::vector<Diagnostic> checkShopReferences(const std::vector<shpfile::ShopFile>& files,
                                            const ShopWorld& world) {
  std::vector<Diagnostic> out;
  for (const shpfile::ShopFile& f : files) {
    for (const shpfile::Shop& s : f.shops) {
      // A shop not read to its end is skipped, as its lists may be cut short.
      if (s.complete) ShopReferences(f, s, world, out).run();
    }
  }
  return out;
}

}  // namespace qm::worldcheck
