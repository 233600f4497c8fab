/*
 * Finds entries of a world by kind and vnum, either as a flat list of one kind or as one file cut
 * down to a single entry. Both paths load the world through worldWith, which reads the zones and
 * the one kind asked for. Small overload sets then hide how the four kinds differ, so that
 * listFiles and fileHolding are each written once as templates. A failure comes back as an empty
 * optional with its reason in `why`; on success `why` is left as it was.
 */
#include "worldcheck/world_entries.h"

#include <set>

#include "worldcheck/known_world.h"
#include "worldfile/references.h"

namespace qm::worldcheck {

namespace {

// Objects may lack a vnum, so every kind answers with an optional and the templates need one test
// for them all.
std::optional<long long> vnumOf(const objfile::ObjectEntry& e) { return e.vnum; }
std::optional<long long> vnumOf(const mobfile::MobileEntry& e) { return e.mobile.vnum; }
std::optional<long long> vnumOf(const wldfile::RoomEntry& e) { return e.room.vnum; }
std::optional<long long> vnumOf(const shpfile::Shop& s) { return s.number; }

void namesOf(const objfile::ObjectEntry& e, worldfile::FoundEntry& f) {
  f.names = e.aliasList.value;
  f.text = e.shortDescription.value;
}
void namesOf(const mobfile::MobileEntry& e, worldfile::FoundEntry& f) {
  f.names = e.mobile.aliasList;
  f.text = e.mobile.shortDescription;
}
// A room has no alias list, so `names` keeps its default; a shop fills in neither field.
void namesOf(const wldfile::RoomEntry& e, worldfile::FoundEntry& f) { f.text = e.room.name; }
void namesOf(const shpfile::Shop&, worldfile::FoundEntry&) {}

// Shop files call their list `shops` where the others say `entries`. The mutable set serves
// fileHolding, which cuts the list, and the const set serves listFiles.
auto& entriesOf(objfile::ObjectFile& f) { return f.entries; }
auto& entriesOf(mobfile::MobileFile& f) { return f.entries; }
auto& entriesOf(wldfile::RoomFile& f) { return f.entries; }
auto& entriesOf(shpfile::ShopFile& f) { return f.shops; }
const auto& entriesOf(const objfile::ObjectFile& f) { return f.entries; }
const auto& entriesOf(const mobfile::MobileFile& f) { return f.entries; }
const auto& entriesOf(const wldfile::RoomFile& f) { return f.entries; }
const auto& entriesOf(const shpfile::ShopFile& f) { return f.shops; }

// The pointer parameters here and below are tags: overload resolution looks at their type alone,
// so a null pointer will do and must not be dereferenced.
auto& filesOf(KnownWorld& w, const objfile::ObjectFile*) { return w.objects; }
auto& filesOf(KnownWorld& w, const mobfile::MobileFile*) { return w.mobiles; }
auto& filesOf(KnownWorld& w, const wldfile::RoomFile*) { return w.rooms; }
auto& filesOf(KnownWorld& w, const shpfile::ShopFile*) { return w.shops; }

std::string_view nounOf(const objfile::ObjectFile*) { return "object"; }
std::string_view nounOf(const mobfile::MobileFile*) { return "mobile"; }
std::string_view nounOf(const wldfile::RoomFile*) { return "room"; }
std::string_view nounOf(const shpfile::ShopFile*) { return "shop"; }

Kind kindOf(const objfile::ObjectFile*) { return Kind::objects; }
Kind kindOf(const mobfile::MobileFile*) { return Kind::mobiles; }
Kind kindOf(const wldfile::RoomFile*) { return Kind::rooms; }
Kind kindOf(const shpfile::ShopFile*) { return Kind::shops; }

// The world of the setting with its zones and the files of one kind alone.
std::optional<KnownWorld> worldWith(std::string_view setting, Kind kind, std::string& why) {
  // Zones are loaded along with the kind because zoneHolding needs their ranges.
  const std::set<Kind> only = {Kind::zones, kind};
  WorldOfSetting w = worldOfSetting(setting, &only);
  if (!w.set) why = "no world is set";
  if (!w.world) why = w.set ? w.why : "no world is set";
  // A member of a local is not moved implicitly on return, so without std::move the loaded world
  // would be copied.
  return std::move(w.world);
}

// Both ends of a range belong to the zone, and the first zone that matches wins where ranges
// overlap. A zone whose header was not read is passed over, since its range cannot be relied on.
std::optional<int> zoneHolding(const KnownWorld& w, long long vnum) {
  for (const auto& z : w.zones) {
    if (z.headerRead && vnum >= z.zone.bottom && vnum <= z.zone.top) return z.zone.number;
  }
  return std::nullopt;
}

template <class File>
void listFiles(const KnownWorld& w, const std::vector<File>& files,
               std::vector<worldfile::FoundEntry>& out) {
  // One set spans all the files, so a vnum found again in a later file is dropped too: with 3001
  // in the first file and again in the second, the list names the first.
  std::set<long long> seen;
  for (const File& file : files) {
    for (const auto& e : entriesOf(file)) {
      const std::optional<long long> v = vnumOf(e);
      if (!v || !seen.insert(*v).second) continue;
      worldfile::FoundEntry f;
      f.vnum = *v;
      f.zone = zoneHolding(w, *v);
      f.file = file.name;
      namesOf(e, f);
      out.push_back(std::move(f));
    }
  }
}

template <class File>
std::optional<File> fileHolding(std::string_view setting, long long vnum, std::string& why) {
  const File* tag = nullptr;
  std::optional<KnownWorld> w = worldWith(setting, kindOf(tag), why);
  if (!w) return std::nullopt;
  for (File& file : filesOf(*w, tag)) {
    auto& entries = entriesOf(file);
    for (auto& e : entries) {
      // An entry without a vnum compares unequal to any number, so it can never be the match.
      if (vnumOf(e) != vnum) continue;
      // The entry has to be moved out before clear(), which destroys the element `e` refers to.
      // The rest of the file object, its name among it, stays as read.
      auto one = std::move(e);
      entries.clear();
      entries.push_back(std::move(one));
      return std::move(file);
    }
  }
  why = worldfile::worldLacks(nounOf(tag), vnum);
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<worldfile::FoundEntry>> worldEntriesOf(std::string_view setting,
                                                                 Kind kind, std::string& why) {
  const std::optional<KnownWorld> w = worldWith(setting, kind, why);
  if (!w) return std::nullopt;
  std::vector<worldfile::FoundEntry> out;
  switch (kind) {
    case Kind::objects:
      listFiles(*w, w->objects, out);
      break;
    case Kind::mobiles:
      listFiles(*w, w->mobiles, out);
      break;
    case Kind::rooms:
      listFiles(*w, w->rooms, out);
      break;
    case Kind::shops:
      listFiles(*w, w->shops, out);
      break;
    // Zones are not listed as entries, so this kind gives an empty list rather than a failure.
    case Kind::zones:
      break;
  }
  return out;
}

std::optional<objfile::ObjectFile> worldObjectFile(std::string_view setting, long long vnum,
                                                   std::string& why) {
  // The file type appears in none of the arguments, so it must be spelled out; it selects the kind
  // to load and the noun of the error.
  return fileHolding<objfile::ObjectFile>(setting, vnum, why);
}
std::optional<mobfile::MobileFile> worldMobileFile(std::string_view setting, long long vnum,
                                                   std::string& why) {
  return fileHolding<mobfile::MobileFile>(setting, vnum, why);
}
std::optional<wldfile::RoomFile> worldRoomFile(std::string_view setting, long long vnum,
                                               std::string& why) {
  return fileHolding<wldfile::RoomFile>(setting, vnum, why);
}
std::optional<shpfile::ShopFile> worldShopFile(std::string_view setting, long long vnum,
                                               std::string& why) {
  return fileHolding<shpfile::ShopFile>(setting, vnum, why);
}

}  // namespace qm::worldcheck
