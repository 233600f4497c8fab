#include "worldcheck/world_check.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "mobfile/checker.h"
#include "mobfile/reader.h"
#include "objfile/checker.h"
#include "objfile/reader.h"
#include "cli/command_line.h"
#include "shpfile/checker.h"
#include "shpfile/reader.h"
#include "wldfile/checker.h"
#include "wldfile/reader.h"
#include "worldcheck/known_world.h"
#include "worldcheck/shop_references.h"
#include "worldfile/code_names.h"
#include "zonfile/checker.h"
#include "zonfile/reader.h"
#include "zonfile/world_facts.h"
#include "worldfile/world_index.h"

namespace qm::worldcheck {

std::string_view kindDirectory(Kind kind) {
  switch (kind) {
    case Kind::zones: return "zon";
    case Kind::rooms: return "wld";
    case Kind::mobiles: return "mob";
    case Kind::objects: return "obj";
    case Kind::shops: return "shp";
  }
  return "";
}

std::string_view kindName(Kind kind) {
  switch (kind) {
    case Kind::zones: return "zones";
    case Kind::rooms: return "rooms";
    case Kind::mobiles: return "mobiles";
    case Kind::objects: return "objects";
    case Kind::shops: return "shops";
  }
  return "";
}

int WorldReport::files() const {
  int n = 0;
  for (const KindSummary& k : kinds) n += k.files;
  return n;
}

namespace {

constexpr char kStops[] = "; the server stops its boot";

using worldfile::IndexEntry;
using worldfile::indexEntries;

// The files a check is about, by the names the problems give them; the others are the world
// they are judged in.
struct Focus {
  Kind kind = Kind::zones;
  std::set<std::string> files;
};

class WorldChecker {
 public:
  WorldChecker(const WorldFiles& files, std::string_view prefix,
               std::optional<Focus> focus = std::nullopt)
      : files_(files), prefix_(prefix), focus_(std::move(focus)) {
    for (std::size_t i = 0; i < kBootOrder.size(); ++i) report_.kinds[i].kind = kBootOrder[i];
  }

  WorldReport run() {
    for (Kind k : kBootOrder) {
      readKind(k);
      // The castle's mobiles are named from the bottom of the world's castle zone.
      if (k == Kind::zones) castleInForce();
    }
    codeNamed();
    checkZones();
    checkRooms();
    checkShops();
    noEntries();
    keepFocus();
    sortAndCount();
    return std::move(report_);
  }

 private:
  const WorldFiles& files_;
  std::string prefix_;
  std::optional<Focus> focus_;
  std::vector<Diagnostic> walked_;  // the loader's words on the rooms a focused zone reaches
  WorldReport report_;
  std::array<int, 5> filesRead_{};  // of each kind
  std::array<std::string, 5> indexShown_;
  std::unordered_map<std::string, std::size_t> fileOrder_;  // shown name -> place in the boot
  std::vector<Diagnostic> out_;
  bool anyMissing_ = false;  // an index, or a file an index names, is not there

  std::vector<zonfile::ZoneFile> zones_;  // without the builders' comments
  // Rooms are judged on their own as they are read; of each only what the checks between
  // rooms, the zones and the shops read is kept: its vnum, its line, its exits.
  std::vector<wldfile::RoomFileLinks> rooms_;
  int roomEntries_ = 0;
  // Mobiles and objects are judged entry by entry as they are read; of each only what the
  // references need is kept: its vnum, its name for the zones' words, an object's type.
  zonfile::WorldFacts facts_;
  std::map<int, int> objectTypes_;  // the first of a vnum as the server finds it
  worldfile::VnumOrder mobileOrder_, objectOrder_;
  int mobileEntries_ = 0, objectEntries_ = 0;
  // The last file of each kind, and its end: where what the server's code names and the world
  // lacks is said, as the modules say it at the end of the last file given.
  std::string lastMobileFile_, lastObjectFile_;
  int lastMobileEnd_ = 0, lastObjectEnd_ = 0;
  std::optional<long long> castleBottom_;
  std::vector<shpfile::ShopFile> shops_;

  // The enum's value serves as the slot in listed_, indexShown_ and report_.kinds, while the
  // constructor and kindOf go by position in kBootOrder. The two agree only as long as Kind and
  // kBootOrder list the kinds in the same order.
  static std::size_t index(Kind k) { return static_cast<std::size_t>(k); }

  // The next place is the number of names so far: `zon/index` gets 0, its two files 1 and 2,
  // `wld/index` 3. emplace leaves a name that is already there alone, so a repeated file keeps its
  // first place.
  void placeFile(const std::string& shown) { fileOrder_.emplace(shown, fileOrder_.size()); }

  // Each file is read as it is found, and its bytes let go once read.
  void readKind(Kind k) {
    const std::string dir(kindDirectory(k));
    const std::string indexName = dir + "/index";
    const std::string shownIndex = prefix_ + indexName;
    indexShown_[index(k)] = shownIndex;
    placeFile(shownIndex);
    const FileRead index = files_(indexName);
    if (index.status == FileRead::Status::missing) {
      out_.push_back({Grade::error, shownIndex, 0, std::nullopt, "",
                      "there is no index of the " + std::string(kindName(k)) + kStops});
      anyMissing_ = true;
      return;
    }
    if (index.status == FileRead::Status::unreadable) {
      report_.unreadable.push_back(shownIndex + ": " + index.why);
      return;
    }
    for (const IndexEntry& e : indexEntries(index.bytes)) {
      const std::string shown = prefix_ + dir + "/" + cli::shownName(e.name);
      const FileRead file = files_(dir + "/" + e.name);
      if (file.status == FileRead::Status::missing) {
        out_.push_back({Grade::error, shownIndex, e.line, std::nullopt, "",
                        worldfile::quoteBytes(e.name) +
                            " is not in the directory: the server cannot open it and stops its boot"});
        anyMissing_ = true;
        continue;
      }
      if (file.status == FileRead::Status::unreadable) {
        report_.unreadable.push_back(shown + ": " + file.why);
        continue;
      }
      placeFile(shown);
      ++filesRead_[WorldChecker::index(k)];
      readFile(k, file.bytes, shown);
    }
  }

  void readFile(Kind k, const std::string& bytes, const std::string& shown) {
    switch (k) {
      case Kind::zones:
        zones_.push_back(withoutComments(zonfile::readZoneFile(bytes, shown)));
        break;
      case Kind::rooms: {
        const wldfile::RoomFile file = wldfile::readRoomFile(bytes, shown);
        // The zone index is read first, so the rooms are given to zones.
        add(wldfile::checkRoomsAlone(file, true));
        roomEntries_ += static_cast<int>(file.entries.size());
        rooms_.push_back(wldfile::linksOf(file));
        break;
      }
      case Kind::mobiles: {
        const mobfile::MobileSink keep = [&](const mobfile::MobileEntry& e) {
          ++mobileEntries_;
          zonfile::addMobile(facts_, e);
        };
        add(mobfile::checkMobileBytes(bytes, shown, mobileOrder_, &keep, &lastMobileEnd_));
        lastMobileFile_ = shown;
        break;
      }
      case Kind::objects: {
        const objfile::EntrySink keep = [&](const objfile::ObjectEntry& e) {
          ++objectEntries_;
          zonfile::addObject(facts_, e);
          if (e.vnum && e.type.read) objectTypes_.emplace(static_cast<int>(*e.vnum), e.type.held());
        };
        add(objfile::checkObjectBytes(bytes, shown, objectOrder_, &keep, &lastObjectEnd_));
        lastObjectFile_ = shown;
        break;
      }
      case Kind::shops: shops_.push_back(shpfile::readShopFile(bytes, shown)); break;
    }
  }

  // The zone checks read no comment: they are let go of.
  static zonfile::ZoneFile withoutComments(zonfile::ZoneFile file) {
    for (zonfile::Command& c : file.zone.commands) {
      std::string().swap(c.comment);
      std::vector<std::string>().swap(c.commentLines);
    }
    file.zone.commands.shrink_to_fit();
    std::vector<std::string>().swap(file.zone.headerComments);
    std::vector<std::string>().swap(file.zone.endComments);
    return file;
  }

  void add(std::vector<Diagnostic> ds) {
    out_.insert(out_.end(), std::make_move_iterator(ds.begin()), std::make_move_iterator(ds.end()));
  }

  void castleInForce() {
    const worldfile::CodeNames* names = worldfile::codeNamesInForce();
    if (!names) return;
    for (const zonfile::ZoneFile& z : zones_) {
      if (z.headerRead && z.zone.number == names->castleZone) {
        castleBottom_ = z.zone.bottom;
        break;
      }
    }
    worldfile::setCastleBottomInForce(castleBottom_);
  }

  bool inAZone(long long vnum) const {
    return std::any_of(zones_.begin(), zones_.end(), [&](const zonfile::ZoneFile& z) {
      return z.headerRead && vnum >= z.zone.bottom && vnum <= z.zone.top;
    });
  }

  // The mobiles and objects the server's own code names (the tables in force) that the world
  // lacks: one line each for those of the zones the world holds, as the boot logs them, and
  // one line for those of zones it has not (the rooms' are looked up with the rooms).
  void codeNamed() {
    // A boot stopped by a missing file assigns nothing.
    if (!worldfile::codeNamesInForce() || anyMissing_) return;
    if (!facts_.mobiles) facts_.mobiles.emplace();
    if (!facts_.objects) facts_.objects.emplace();
    const auto judge = [&](worldfile::CodeKind kind, Kind files, const auto& held,
                           const std::string& last, int end) {
      const auto lacks = [&](long long v) { return !held.count(static_cast<int>(v)); };
      const auto inZones = [&](long long v) { return inAZone(v) && lacks(v); };
      const std::string& file = last.empty() ? indexShown_[index(files)] : last;
      add(codeNamedLacking(kind, inZones, castleBottom_, file, last.empty() ? 0 : end));
      if (auto outside = codeNamedOutsideZones(
              kind, [&](long long v) { return !inAZone(v) && lacks(v); },
              indexShown_[index(files)])) {
        out_.push_back(std::move(*outside));
      }
    };
    judge(worldfile::CodeKind::mobile, Kind::mobiles, *facts_.mobiles, lastMobileFile_,
          lastMobileEnd_);
    judge(worldfile::CodeKind::object, Kind::objects, *facts_.objects, lastObjectFile_,
          lastObjectEnd_);
  }

  // The zone commands against the rooms, mobiles and objects of the whole world, the boot
  // reset of every zone in index order, and the order of the zones' ranges.
  void checkZones() {
    zonfile::WorldFacts& world = facts_;
    world.rooms.emplace();
    if (!world.mobiles) world.mobiles.emplace();
    if (!world.objects) world.objects.emplace();
    world.wholeWorld = true;
    for (const wldfile::RoomFileLinks& f : rooms_) zonfile::addRoomLinks(world, f);
    // The rooms' checker walks the rooms through the zones, each at its room's line.
    world.roomOrder.clear();
    add(zonfile::checkZoneFiles(zones_, world));
    // No later check reads the rooms' exits from here: the room check has its own.
    world.rooms.reset();
  }

  // The zones' ranges in index order, as the server gives rooms to them.
  std::vector<wldfile::ZoneRange> zoneRanges() const {
    std::vector<wldfile::ZoneRange> ranges;
    for (const zonfile::ZoneFile& f : zones_) {
      // A zone without a readable header has no range to offer; sortAndCount leaves it out of the
      // zone count by the same test.
      if (f.headerRead) ranges.push_back({f.zone.number, f.zone.bottom, f.zone.top});
    }
    return ranges;
  }

  // The rooms a focused zone's range holds or reaches: above the top of the zone before it in
  // the index and below the bottom of the zone after it.
  bool reached(int room) const {
    for (std::size_t k = 0; k < zones_.size(); ++k) {
      if (!zones_[k].headerRead || !focus_->files.count(zones_[k].name)) continue;
      const auto before = std::find_if(zones_.rbegin() + static_cast<long>(zones_.size() - k),
                                       zones_.rend(), [](const auto& z) { return z.headerRead; });
      const auto after = std::find_if(zones_.begin() + static_cast<long>(k) + 1, zones_.end(),
                                      [](const auto& z) { return z.headerRead; });
      if ((before == zones_.rend() || room > before->zone.top) &&
          (after == zones_.end() || room < after->zone.bottom)) {
        return true;
      }
    }
    return false;
  }

  void walkFocusedZones() {
    wldfile::ZoneWalk walk(zoneRanges());
    for (const wldfile::RoomFileLinks& f : rooms_) {
      for (const wldfile::RoomLinks& e : f.rooms) {
        std::optional<Diagnostic> d = walk.room(e.vnum, f.name, e.line);
        if (d && reached(e.vnum)) walked_.push_back(std::move(*d));
      }
    }
  }

  void keepFocus() {
    if (!focus_) return;
    std::vector<Diagnostic> kept;
    for (Diagnostic& d : out_) {
      if (focus_->files.count(d.file)) kept.push_back(std::move(d));
    }
    for (Diagnostic& d : walked_) kept.push_back(std::move(d));
    out_ = std::move(kept);
  }

  void checkRooms() {
    if (focus_ && focus_->kind == Kind::zones) walkFocusedZones();
    wldfile::CheckContext context;
    context.zones = zoneRanges();
    context.objectTypes = objectTypes_;
    context.wholeWorld = true;
    add(wldfile::checkRoomLinks(rooms_, context));
  }

  void checkShops() {
    add(shpfile::checkShopFiles(shops_));
    // The zones as read; the rooms, mobiles and objects as kept of them for the references.
    // The names are for the screens: the references' words need the vnums alone.
    ShopWorld world = shopWorldOf({}, {}, {}, zones_);
    for (const wldfile::RoomFileLinks& f : rooms_) {
      for (const wldfile::RoomLinks& e : f.rooms) world.rooms.insert(e.vnum);
    }
    for (const auto& [vnum, mobile] : *facts_.mobiles) world.mobiles.insert(vnum);
    for (const auto& [vnum, object] : *facts_.objects) world.objects.insert(vnum);
    add(checkShopReferences(shops_, world));
  }

  // The server stops when a kind other than shops has nothing at all to load.
  void noEntries() {
    const auto none = [&](Kind k, bool empty) {
      // A missing file is what the builder must mend first; the count follows from it.
      if (!empty || anyMissing_) return;
      out_.push_back({Grade::error, indexShown_[index(k)], 0, std::nullopt, "",
                      "the index names no file with " + std::string(kindName(k)) +
                          " in it: the server stops its boot (\"boot error - 0 records "
                          "counted\")"});
    };
    none(Kind::zones, zones_.empty());
    none(Kind::rooms, roomEntries_ == 0);
    none(Kind::mobiles, mobileEntries_ == 0);
    none(Kind::objects, objectEntries_ == 0);
  }

  std::size_t placeOf(const std::string& file) const {
    const auto it = fileOrder_.find(file);
    // A name that was never placed sorts behind all the others, and kindOf then counts it with the
    // last kind, the shops.
    return it == fileOrder_.end() ? fileOrder_.size() : it->second;
  }

  Kind kindOf(std::size_t place) const {
    // The index of each kind is placed before its files, in boot order.
    std::size_t kind = 0;
    // The indexes' places rise in boot order, so the last one not beyond `place` is the kind's.
    // With the indexes of zones, rooms and mobiles at 0, 3 and 5, place 4 belongs to the rooms.
    for (std::size_t k = 0; k < kBootOrder.size(); ++k) {
      if (placeOf(indexShown_[k]) <= place) kind = k;
    }
    return kBootOrder[kind];
  }

  // In the order of the boot, file by file and line by line; the words of one line in the
  // order they were said. Only a key of each is sorted and the words are put in their
  // places where they stand: a report as long as a world's is held once, not copied.
  void sortAndCount() {
    struct Key {
      std::size_t place;
      int line;
      std::size_t at;
    };
    std::vector<Key> keys;
    keys.reserve(out_.size());
    for (std::size_t i = 0; i < out_.size(); ++i)
      keys.push_back({placeOf(out_[i].file), out_[i].line, i});
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
      if (a.place != b.place) return a.place < b.place;
      if (a.line != b.line) return a.line < b.line;
      return a.at < b.at;
    });
    // Place j takes the words that were at keys[j].at, one cycle of places at a time.
    for (std::size_t j = 0; j < keys.size(); ++j) {
      if (keys[j].at == j) continue;
      Diagnostic held = std::move(out_[j]);
      std::size_t k = j;
      for (;;) {
        const std::size_t from = keys[k].at;
        keys[k].at = k;
        if (from == j) {
          out_[k] = std::move(held);
          break;
        }
        out_[k] = std::move(out_[from]);
        k = from;
      }
    }
    for (std::size_t j = 0; j < out_.size(); ++j) {
      const Diagnostic& d = out_[j];
      KindSummary& k = report_.kinds[index(kindOf(keys[j].place))];
      if (d.grade == Grade::error) ++k.tally.errors;
      if (d.grade == Grade::warning) ++k.tally.warnings;
      if (d.grade == Grade::note) ++k.tally.notes;
    }
    report_.problems = std::move(out_);
    for (Kind k : kBootOrder) report_.kinds[index(k)].files = filesRead_[index(k)];
    report_.kinds[index(Kind::zones)].entries = static_cast<int>(
        std::count_if(zones_.begin(), zones_.end(), [](const auto& f) { return f.headerRead; }));
    report_.kinds[index(Kind::rooms)].entries = roomEntries_;
    report_.kinds[index(Kind::mobiles)].entries = mobileEntries_;
    report_.kinds[index(Kind::objects)].entries = objectEntries_;
    int shops = 0;
    for (const shpfile::ShopFile& f : shops_) shops += static_cast<int>(f.shops.size());
    report_.kinds[index(Kind::shops)].entries = shops;
  }
};

}  // namespace

WorldReport checkWorld(const WorldFiles& files, std::string_view shownPrefix) {
  // The checker keeps a reference to `files` but its own copy of the prefix; it lives only for
  // this statement, so the reference stays valid.
  return WorldChecker(files, shownPrefix).run();
}

namespace {

std::string baseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The bottom room of a zone file, when its header reads.
std::optional<int> bottomOf(const std::string& bytes) {
  const zonfile::ZoneFile z = zonfile::readZoneFile(bytes, "");
  if (!z.headerRead) return std::nullopt;
  return z.zone.bottom;
}

}  // namespace

WorldReport checkWithinWorld(const WorldFiles& files, std::string_view shownPrefix, Kind kind,
                             const std::vector<GivenFile>& given) {
  const std::string dir(kindDirectory(kind));
  const std::string indexName = dir + "/index";
  const FileRead index = files(indexName);
  std::vector<std::string> names;
  if (index.status == FileRead::Status::read) names = worldfile::indexNames(index.bytes);
  // Each given file by the name it has in the index.
  std::map<std::string, const GivenFile*> byName;
  std::map<std::string, std::string> shownOf;  // the index's name -> the given file's
  for (const GivenFile& g : given) {
    const std::string name = baseName(g.shown);
    byName[name] = &g;
    if (std::find(names.begin(), names.end(), name) == names.end()) {
      // Not in the index: a zone goes before the first zone whose rooms begin above its own.
      auto at = names.end();
      const std::optional<int> bottom = kind == Kind::zones ? bottomOf(g.bytes) : std::nullopt;
      if (bottom) {
        at = std::find_if(names.begin(), names.end(), [&](const std::string& n) {
          const FileRead f = files(dir + "/" + n);
          const std::optional<int> b =
              f.status == FileRead::Status::read ? bottomOf(f.bytes) : std::nullopt;
          return b && *b > *bottom;
        });
      }
      names.insert(at, name);
    }
  }
  std::string newIndex;
  for (const std::string& n : names) newIndex += n + "\n";
  newIndex += "$\n";
  const WorldFiles within = [&](const std::string& name) {
    if (name == indexName) return FileRead{FileRead::Status::read, newIndex, ""};
    if (name.starts_with(dir + "/")) {
      const auto it = byName.find(name.substr(dir.size() + 1));
      if (it != byName.end()) return FileRead{FileRead::Status::read, it->second->bytes, ""};
    }
    return files(name);
  };
  // The given files go by the names the world's check gives them, and come back by their own.
  Focus focus{kind, {}};
  for (const auto& [name, g] : byName) {
    const std::string inWorld = std::string(shownPrefix) + dir + "/" + cli::shownName(name);
    focus.files.insert(inWorld);
    shownOf[inWorld] = cli::shownName(g->shown);
  }
  WorldReport report = WorldChecker(within, shownPrefix, std::move(focus)).run();
  for (Diagnostic& d : report.problems) {
    const auto it = shownOf.find(d.file);
    if (it != shownOf.end()) d.file = it->second;
  }
  return report;
}

}  // namespace qm::worldcheck
