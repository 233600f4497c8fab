/*
 * Reads a world directory into memory and answers from it what the checks of single files need to
 * know about the rest of the world. Loading goes kind by kind through each index, and the first
 * file that exists but cannot be read ends it with a reason and no world. From a loaded world come
 * the facts for the zone checks, the rooms and object types for the room checks, and the lists of
 * vnums that the code tables name and the world lacks. Those lists depend on the tables in force,
 * state shared with the rest of the program: without tables they come back empty. Files named in
 * `leftOut` are passed over when vnums are gathered, because the caller holds its own copy of
 * them.
 */
#include "worldcheck/known_world.h"

#include <system_error>

#include "cli/command_line.h"
#include "worldcheck/check_command.h"
#include "worldfile/references.h"
#include "worldfile/world_index.h"

namespace fs = std::filesystem;

namespace qm::worldcheck {

namespace {

// Every file a kind's index names, read whole and handed to `take` with its name; false
// with the reason at the first that cannot be read. No index: no files.
template <class Take>
bool readKind(const fs::path& world, Kind kind, std::string& why, Take take,
              const std::set<Kind>* only) {
  // A null `only` means every kind; a kind left out of the set counts as read, so the chain of
  // reads goes on.
  if (only && !only->count(kind)) return true;
  const fs::path dir = world / std::string(kindDirectory(kind));
  std::error_code ec;
  // With an error code passed, exists() does not throw and answers false on an error, so an index
  // whose state cannot be told is treated like one that is not there.
  if (!fs::exists(dir / "index", ec)) return true;
  std::string index;
  if (!cli::readHostFile(dir / "index", index, why)) {
    // `why` holds the bare reason from readHostFile at this point; the file's name is put before
    // it so that the message tells which file failed.
    why = cli::shownName((dir / "index").string()) + ": " + why;
    return false;
  }
  for (const std::string& name : worldfile::indexNames(index)) {
    std::string bytes;
    if (!fs::exists(dir / name, ec)) continue;  // the world's own check reports it
    if (!cli::readHostFile(dir / name, bytes, why)) {
      why = cli::shownName((dir / name).string()) + ": " + why;
      return false;
    }
    // The name is handed on as the index spells it, since the `leftOut` sets are later compared
    // with the files' names.
    take(bytes, name);
  }
  return true;
}

}  // namespace

std::optional<KnownWorld> readKnownWorld(const fs::path& given, std::string& why,
                                         const std::set<Kind>* only) {
  std::error_code ec;
  if (!fs::is_directory(given, ec)) {
    // The second look at the path only picks the wording: something that exists but is no
    // directory, or nothing at all.
    why = cli::shownName(given.string()) +
          (fs::exists(given, ec) ? ": not a directory" : ": no such directory");
    return std::nullopt;
  }
  const std::optional<fs::path> dir = worldDirectory(given);
  if (!dir) {
    why = cli::shownName(given.string()) +
          " is no world directory: it holds none of zon, wld, mob, obj and shp";
    return std::nullopt;
  }
  KnownWorld w;
  // The files are read from the directory worldDirectory returned; `given` serves only for the
  // messages.
  w.directory = *dir;
  // The kinds are joined by &&, so the first failure stops the rest and its reason stays in `why`,
  // not overwritten by a later kind.
  const bool read = readKind(
                        *dir, Kind::zones, why,
                        [&](const std::string& b, const std::string& n) {
                          w.zones.push_back(zonfile::readZoneFile(b, n));
                        },
                        only) &&
                    readKind(
                        *dir, Kind::rooms, why,
                        [&](const std::string& b, const std::string& n) {
                          w.rooms.push_back(wldfile::readRoomFile(b, n));
                        },
                        only) &&
                    readKind(
                        *dir, Kind::mobiles, why,
                        [&](const std::string& b, const std::string& n) {
                          w.mobiles.push_back(mobfile::readMobileFile(b, n));
                        },
                        only) &&
                    readKind(
                        *dir, Kind::objects, why,
                        [&](const std::string& b, const std::string& n) {
                          w.objects.push_back(objfile::readObjectFile(b, n));
                        },
                        only) &&
                    readKind(
                        *dir, Kind::shops, why,
                        [&](const std::string& b, const std::string& n) {
                          w.shops.push_back(shpfile::readShopFile(b, n));
                        },
                        only);
  // A world read in part is dropped whole: vnums of the unread files would otherwise look as if
  // the world lacked them.
  if (!read) return std::nullopt;
  return w;
}

WorldOfSetting worldOfSetting(std::string_view setting, const std::set<Kind>* only) {
  WorldOfSetting w;
  if (setting.empty()) return w;
  // Marked before anything can fail, so that a caller can tell a setting that could not be read
  // (`set` true, no world, a reason) from an empty one.
  w.set = true;
  const std::optional<fs::path> dir = cli::settingDirectory(setting);
  if (!dir) {
    w.why = cli::shownName(setting) + ": no such drive";
    return w;
  }
  w.world = readKnownWorld(*dir, w.why, only);
  return w;
}

// No world comes back both when none is set and when reading fails; only `failed` tells them
// apart. It is set to true on failure and otherwise left alone, so the caller must start it as
// false.
std::optional<KnownWorld> worldOfCommandLine(std::string_view program, std::string_view world,
                                             bool fromSettings, std::ostream& err, bool& failed) {
  if (world.empty()) return std::nullopt;
  std::string why;
  std::optional<KnownWorld> known = readKnownWorld(fs::path(world), why);
  if (!known) {
    err << program << ": cannot read the world: " << why
        << (fromSettings ? " (the world directory of QMW.CFG)" : "") << "\n";
    failed = true;
  }
  return known;
}

worldfile::Diagnostic worldUnreadProblem(const std::string& file, std::string_view why) {
  return {worldfile::Grade::warning, file, 0, std::nullopt, "",
          "the world set cannot be read (" + std::string(why) +
              "): the references into other zones were not checked against it"};
}

zonfile::WorldFacts worldFacts(const KnownWorld& world, const std::set<std::string>& leftOut) {
  zonfile::WorldFacts facts;
  // The three are put in place even if the world has no files of a kind, so that an empty
  // collection means the world holds none, as distinct from nothing being known.
  facts.rooms.emplace();
  facts.mobiles.emplace();
  facts.objects.emplace();
  facts.wholeWorld = true;
  for (const auto& f : world.rooms) {
    if (!leftOut.count(f.name)) zonfile::addRooms(facts, f);
  }
  for (const auto& f : world.mobiles) {
    if (!leftOut.count(f.name)) zonfile::addMobiles(facts, f);
  }
  for (const auto& f : world.objects) {
    if (!leftOut.count(f.name)) zonfile::addObjects(facts, f);
  }
  return facts;
}

void addToRoomContext(const KnownWorld& world, wldfile::CheckContext& context,
                      const std::set<std::string>& leftOut) {
  // Made only when absent: a fresh emplace would throw away the rooms the caller has already put
  // into the context.
  if (!context.worldRooms) context.worldRooms.emplace();
  for (const auto& f : world.rooms) {
    if (leftOut.count(f.name)) continue;
    for (const auto& e : f.entries) context.worldRooms->insert(e.room.vnum);
  }
  if (!context.objectTypes) context.objectTypes.emplace();
  for (const auto& f : world.objects) {
    for (const auto& e : f.entries) {
      if (e.vnum && e.type.read) context.objectTypes->emplace(static_cast<int>(*e.vnum), e.type.held());
    }
  }
}

std::optional<long long> castleBottomOf(const KnownWorld& world, long long castleZone) {
  for (const auto& z : world.zones) {
    // A zone whose header could not be read is passed over, as its number and bottom cannot be
    // relied on. If two zones carry the number, the first in index order decides.
    if (z.headerRead && z.zone.number == castleZone) return z.zone.bottom;
  }
  return std::nullopt;
}

void putCastleInForce(const KnownWorld& world) {
  if (const worldfile::CodeNames* names = worldfile::codeNamesInForce()) {
    worldfile::setCastleBottomInForce(castleBottomOf(world, names->castleZone));
  }
}

// Builds the test for a missing vnum and leaves the wording to codeNamedLacking. A vnum is missing
// when its block of 100 is touched by `given` and neither `given` nor the files not left out hold
// it. With an empty `given` no block is touched and nothing is reported.
std::vector<worldfile::Diagnostic> codeNamedMissing(worldfile::CodeKind kind,
                                                    const std::set<long long>& given,
                                                    const KnownWorld& world,
                                                    const std::set<std::string>& leftOut,
                                                    const std::string& file, int line) {
  std::vector<worldfile::Diagnostic> out;
  const worldfile::CodeNames* names = worldfile::codeNamesInForce();
  if (!names) return out;
  std::set<long long> blocks;
  // Integer division gives the block: 3001 and 3099 both fall in 30, while 3100 falls in 31.
  for (long long v : given) blocks.insert(v / 100);
  std::set<long long> held = given;
  // `vnumOf` returns an optional because an object entry may have no vnum; such an entry adds
  // nothing to `held`.
  const auto hold = [&](const auto& files, auto vnumOf) {
    for (const auto& f : files) {
      if (leftOut.count(f.name)) continue;
      for (const auto& e : f.entries) {
        if (const std::optional<long long> v = vnumOf(e)) held.insert(*v);
      }
    }
  };
  using worldfile::CodeKind;
  if (kind == CodeKind::mobile) {
    hold(world.mobiles, [](const mobfile::MobileEntry& e) -> std::optional<long long> {
      return e.mobile.vnum;
    });
  } else if (kind == CodeKind::object) {
    hold(world.objects, [](const objfile::ObjectEntry& e) -> std::optional<long long> {
      return e.vnum;
    });
  } else {
    hold(world.rooms, [](const wldfile::RoomEntry& e) -> std::optional<long long> {
      return e.room.vnum;
    });
  }
  // With 3001 and 3005 given, a named 3010 that no file holds is lacking, but a named 3100 is not
  // reported, since block 31 is not in hand.
  const auto lacking = [&](long long vnum) {
    return blocks.count(vnum / 100) && !held.count(vnum);
  };
  return codeNamedLacking(kind, lacking, castleBottomOf(world, names->castleZone), file, line);
}

std::vector<worldfile::Diagnostic> codeNamedLacking(
    worldfile::CodeKind kind, const std::function<bool(long long vnum)>& lacking,
    std::optional<long long> castleBottom, const std::string& file, int line) {
  std::vector<worldfile::Diagnostic> out;
  const worldfile::CodeNames* names = worldfile::codeNamesInForce();
  if (!names) return out;
  using worldfile::CodeKind;
  const std::string noun(worldfile::codeKindName(kind));
  // The rooms of the configuration first, as the boot checks them after the world is read.
  if (kind == CodeKind::room) {
    for (const worldfile::ConfiguredRoom& r : worldfile::configuredRooms(*names)) {
      if (!lacking(r.vnum)) continue;
      out.push_back({r.grade, file, line, std::nullopt, "",
                     worldfile::roomLackedText(r.vnum, r.what, r.does)});
    }
  }
  // The castle's mobiles, assigned before the others, when the world has the castle's zone.
  if (kind == CodeKind::mobile && castleBottom) {
    // The castle's table holds offsets, not vnums, so it can be used only with a bottom: with a
    // bottom of 15000, offset 5 is mobile 15005.
    for (const auto& [offset, procedure] : names->castle) {
      const long long vnum = *castleBottom + offset;
      if (!lacking(vnum)) continue;
      out.push_back({worldfile::Grade::warning, file, line, std::nullopt, "",
                     worldfile::worldLacks(noun, vnum) + ", which the castle's code gives the " +
                         "special procedure " + procedure + ": the server logs " +
                         worldfile::castleMissingLog(vnum) + ", and goes on"});
    }
  }
  for (const auto& [vnum, procedure] : names->of(kind)) {
    if (!lacking(vnum)) continue;
    if (kind == CodeKind::room) {
      // In the words the whole-world check gives it.
      const worldfile::ConfiguredRoom r = worldfile::codeNamedRoom(vnum, procedure);
      out.push_back({r.grade, file, line, std::nullopt, "",
                     worldfile::roomLackedText(r.vnum, r.what, r.does)});
      continue;
    }
    out.push_back({worldfile::Grade::warning, file, line, std::nullopt, "",
                   worldfile::worldLacks(noun, vnum) +
                       ", which the server's own code gives the special procedure " + procedure +
                       ": the server logs " + worldfile::codeNamedMissingLog(kind, vnum) +
                       ", and goes on"});
  }
  return out;
}

// Takes only the vnums the table lists for the kind; the castle's mobiles are not counted here.
// `kind` must be mobile or object, as the wording knows just those two.
std::optional<worldfile::Diagnostic> codeNamedOutsideZones(
    worldfile::CodeKind kind, const std::function<bool(long long vnum)>& lacking,
    const std::string& file) {
  const worldfile::CodeNames* names = worldfile::codeNamesInForce();
  if (!names) return std::nullopt;
  std::vector<long long> vnums;
  for (const auto& [vnum, procedure] : names->of(kind)) {
    if (lacking(vnum)) vnums.push_back(vnum);
  }
  if (vnums.empty()) return std::nullopt;
  // A few of them by number: the rest are the same line of the server's log.
  constexpr std::size_t kShown = 6;
  std::string which;
  // With eight lacking, six numbers are listed and "and 2 more" follows; with exactly six there is
  // no tail.
  for (std::size_t i = 0; i < vnums.size() && i < kShown; ++i) {
    which += (i ? ", " : "") + std::to_string(vnums[i]);
  }
  if (vnums.size() > kShown) which += " and " + std::to_string(vnums.size() - kShown) + " more";
  const std::string noun(worldfile::codeKindName(kind));
  const std::string count =
      std::to_string(vnums.size()) + " " + noun + (vnums.size() == 1 ? "" : "s");
  // A single vnum can be quoted with its exact log line; several are described by the form the
  // lines share.
  const std::string logs =
      vnums.size() == 1 ? worldfile::codeNamedMissingLog(kind, vnums.front())
                        : "a SYSERR line for each that it cannot give the procedure to that " +
                              std::string(kind == worldfile::CodeKind::mobile ? "mob" : "obj") +
                              ", which does not exist";
  return worldfile::Diagnostic{worldfile::Grade::warning,
                               file,
                               0,
                               std::nullopt,
                               "",
                               "no zone of the world holds " + count +
                                   " the server's own code gives special procedures to (" + which +
                                   "): the server logs " + logs + ", and goes on"};
}

std::vector<worldfile::Diagnostic> codeNamedMissingOfSetting(worldfile::CodeKind kind,
                                                             const std::set<long long>& given,
                                                             std::string_view setting,
                                                             const std::string& file, int line) {
  // Asked first, so that no world is read from disk when there are no tables to compare it with.
  if (!worldfile::codeNamesInForce()) return {};
  const Kind files = kind == worldfile::CodeKind::mobile   ? Kind::mobiles
                     : kind == worldfile::CodeKind::object ? Kind::objects
                                                           : Kind::rooms;
  // The zones are read along with the one kind because the castle's bottom is found in them.
  const std::set<Kind> only = {Kind::zones, files};
  const WorldOfSetting w = worldOfSetting(setting, &only);
  if (!w.world) return {};
  // This changes the shared tables, and the change outlasts the call: later checks see this
  // world's castle bottom.
  putCastleInForce(*w.world);
  return codeNamedMissing(kind, given, *w.world, fileNamesOf({file}), file, line);
}

// "lib/world/wld/30.wld" becomes "30.wld", the form in which an index names its files. The
// comparison is exact, so a file saved under another name does not leave the world's own out.
std::set<std::string> fileNamesOf(const std::vector<std::string>& paths) {
  std::set<std::string> names;
  for (const std::string& p : paths) names.insert(fs::path(p).filename().string());
  return names;
}

}  // namespace qm::worldcheck
