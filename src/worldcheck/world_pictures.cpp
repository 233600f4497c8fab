/*
 * Draws a zone's map or the whole world's as SVG, and runs the commands that write those pictures
 * to a file or the standard output. The drawing half reads the indexed files through a WorldFiles
 * callback into a WorldForPictures, assigns rooms to zones by vnum range, and hands plain input to
 * the worldmap library. The command half checks the directory first, then draws, then writes, and
 * turns each failure into a message on `err` and an exit code.
 */
#include "worldcheck/world_pictures.h"

#include <algorithm>
#include <map>

#include "mobfile/reader.h"
#include "objfile/reader.h"
#include "wldfile/reader.h"
#include "worldfile/world_index.h"
#include "worldmap/svg.h"
#include "zonfile/reader.h"

namespace qm::worldcheck {

namespace {

// What the pictures need of a world: every zone's header and commands, every room, and the
// short descriptions of the mobiles and objects the resets name.
struct WorldForPictures {
  std::vector<zonfile::Zone> zones;  // in the index's order
  std::vector<wldfile::Room> rooms;
  std::map<int, std::string> mobileNames;
  std::map<int, std::string> objectNames;

  // The zone whose range holds a room vnum: the first zone of the index whose bottom and top
  // hold it, as the server gives each room to a zone; without zone files, its hundred.
  std::optional<int> zoneOf(int vnum) const {
    // Both ends of the range are inclusive. `zones` holds just those whose header was read, so the
    // fallback also applies when zone files exist but none gave a header: room 3001 then belongs
    // to zone 30. Once a single zone is known, a room outside every range belongs to none.
    for (const zonfile::Zone& z : zones) {
      if (vnum >= z.bottom && vnum <= z.top) return z.number;
    }
    if (zones.empty()) return vnum / 100;
    return std::nullopt;
  }
};

// Calls `each` with the bytes and name of each file the index in `dir` lists, in index order. A
// missing index means no calls, and a file that cannot be read is skipped, so a picture is drawn
// from whatever could be read. The bytes live only for the length of the call, so the callback
// must keep its own copies.
template <class Each>
void eachFile(const WorldFiles& files, std::string_view dir, Each each) {
  const FileRead index = files(std::string(dir) + "/index");
  if (index.status != FileRead::Status::read) return;
  for (const std::string& name : worldfile::indexNames(index.bytes)) {
    const FileRead f = files(std::string(dir) + "/" + name);
    if (f.status == FileRead::Status::read) each(f.bytes, name);
  }
}

WorldForPictures readWorld(const WorldFiles& files, bool withContents) {
  WorldForPictures w;
  eachFile(files, "zon", [&](const std::string& bytes, const std::string& name) {
    zonfile::ZoneFile z = zonfile::readZoneFile(bytes, name);
    if (z.headerRead) w.zones.push_back(std::move(z.zone));
  });
  eachFile(files, "wld", [&](const std::string& bytes, const std::string& name) {
    for (wldfile::RoomEntry& e : wldfile::readRoomFile(bytes, name).entries) {
      w.rooms.push_back(std::move(e.room));
    }
  });
  // The world map shows no room contents, so it skips the mobile and object files altogether.
  if (!withContents) return w;
  eachFile(files, "mob", [&](const std::string& bytes, const std::string& name) {
    mobfile::readMobileFile(bytes, name, [&](const mobfile::MobileEntry& e) {
      // emplace leaves an existing key alone, so the first entry of a vnum gives the name.
      w.mobileNames.emplace(e.mobile.vnum, e.mobile.shortDescription);
    });
  });
  eachFile(files, "obj", [&](const std::string& bytes, const std::string& name) {
    objfile::readObjectFile(bytes, name, [&](const objfile::ObjectEntry& e) {
      // An object without a vnum cannot be named by a reset and is left out.
      if (e.vnum) w.objectNames.emplace(static_cast<int>(*e.vnum), e.shortDescription.value);
    });
  });
  return w;
}

// Gives the vnum followed by its short description. A vnum the map lacks is still shown, marked as
// missing, so that a reset naming it remains visible on the map.
std::string named(const std::map<int, std::string>& names, int vnum) {
  const auto it = names.find(vnum);
  return std::to_string(vnum) + (it == names.end() ? " (not in the world)" : " " + it->second);
}

// What a zone's resets put in its rooms: M and O in a room, then what each mobile is given
// or wears, and P into an object, under the room the mobile or object was loaded in.
void readResets(const WorldForPictures& w, const zonfile::Zone& zone, worldmap::ZoneMapInput& in) {
  // The room of the latest M or O, carried from command to command because G, E and P name no room
  // themselves. While it is -1 no such command has come yet, and those three are skipped. M into
  // room 3001 followed by G puts both lines under 3001, the second indented beneath the first.
  int lastRoom = -1;
  for (const zonfile::Command& c : zone.commands) {
    switch (c.letter) {
      case 'M':
        lastRoom = c.args[2];
        in.contents[lastRoom].push_back("M " + named(w.mobileNames, c.args[0]));
        break;
      case 'O':
        lastRoom = c.args[2];
        in.contents[lastRoom].push_back("O " + named(w.objectNames, c.args[0]));
        break;
      case 'G':
        if (lastRoom != -1) {
          in.contents[lastRoom].push_back("  carries " + named(w.objectNames, c.args[0]));
        }
        break;
      case 'E':
        if (lastRoom != -1) {
          in.contents[lastRoom].push_back("  wears " + named(w.objectNames, c.args[0]));
        }
        break;
      case 'P':
        if (lastRoom != -1) {
          in.contents[lastRoom].push_back("  in it " + named(w.objectNames, c.args[0]));
        }
        break;
      case 'D':
        // A door command adds to the locked doors only when its third argument is 2; the pair
        // stored is its first two arguments.
        if (c.args[2] == 2) in.lockedDoors.insert({c.args[0], c.args[1]});
        break;
      default: break;
    }
  }
}

}  // namespace

std::optional<std::string> zoneMapOf(const WorldFiles& files, int zone) {
  const WorldForPictures w = readWorld(files, true);
  worldmap::ZoneMapInput in;
  in.zone = zone;
  // May find nothing: in a world without zone headers the rooms are still picked by their hundred,
  // and the map is drawn with no zone name and no resets.
  const auto header = std::find_if(w.zones.begin(), w.zones.end(),
                                   [&](const zonfile::Zone& z) { return z.number == zone; });
  for (const wldfile::Room& r : w.rooms) {
    // An empty optional never equals a number, so rooms that belong to no zone drop out here.
    if (w.zoneOf(r.vnum) == zone) in.rooms.push_back(r);
  }
  if (in.rooms.empty()) return std::nullopt;
  if (header != w.zones.end()) {
    in.zoneName = header->name;
    readResets(w, *header, in);
  }
  // Covers the rooms of the whole world, not just this zone's, because exits may lead anywhere.
  std::map<int, int> roomZone;
  for (const wldfile::Room& r : w.rooms) {
    if (const std::optional<int> z = w.zoneOf(r.vnum)) roomZone.emplace(r.vnum, *z);
  }
  // The lambda keeps its own copy of the map, so it does not depend on this function's locals. It
  // answers for rooms that exist: a vnum inside a zone's range but without a room gives nothing.
  in.zoneOfRoom = [roomZone](int vnum) -> std::optional<int> {
    const auto it = roomZone.find(vnum);
    if (it == roomZone.end()) return std::nullopt;
    return it->second;
  };
  return worldmap::zoneMapSvg(in);
}

std::string worldMapOf(const WorldFiles& files) {
  const WorldForPictures w = readWorld(files, false);
  std::map<int, worldmap::ZoneBox> boxes;
  // Every zone starts with a box of 0 rooms, so a zone without rooms is still drawn.
  for (const zonfile::Zone& z : w.zones) boxes.emplace(z.number, worldmap::ZoneBox{z.number, z.name, 0});
  std::map<int, int> roomZone;
  for (const wldfile::Room& r : w.rooms) {
    const std::optional<int> z = w.zoneOf(r.vnum);
    if (!z) continue;
    roomZone.emplace(r.vnum, *z);
    // emplace returns the existing box when there is one. It makes a new, nameless one only when
    // no zone header was read and the number came from the room's hundred.
    auto [it, fresh] = boxes.emplace(*z, worldmap::ZoneBox{*z, "", 0});
    ++it->second.rooms;
  }
  std::map<std::pair<int, int>, int> crossings;
  for (const wldfile::Room& r : w.rooms) {
    const auto from = roomZone.find(r.vnum);
    if (from == roomZone.end()) continue;
    for (const wldfile::Exit& x : r.exits) {
      const auto to = roomZone.find(x.toRoom);
      if (to == roomZone.end() || to->second == from->second) continue;
      // The smaller number goes first in the key, so both directions add to one link: an exit from
      // zone 30 to 31 and one back from 31 to 30 give {30, 31} a count of 2. Exits within a zone
      // or to a room that is not there were passed over above.
      ++crossings[{std::min(from->second, to->second), std::max(from->second, to->second)}];
    }
  }
  std::vector<worldmap::ZoneBox> zones;
  // The boxes come out of the map in order of zone number, not in the order of the index.
  for (const auto& [n, box] : boxes) zones.push_back(box);
  std::vector<worldmap::ZoneLink> links;
  for (const auto& [pair, count] : crossings) links.push_back({pair.first, pair.second, count});
  return worldmap::worldMapSvg(zones, links);
}

}  // namespace qm::worldcheck

#include "cli/command_line.h"
#include "cli/count_words.h"
#include "worldcheck/check_command.h"

namespace qm::worldcheck {

namespace {


// How many drawn things of one kind a picture holds ("room", "zone"): what its line says.
std::size_t drawn(const std::string& svg, std::string_view kind) {
  // The closing quote is part of the mark, so a class that merely begins with `kind`, such as
  // "rooms" for "room", is not counted.
  const std::string mark = "<g class=\"" + std::string(kind) + "\"";
  std::size_t n = 0;
  for (std::size_t at = svg.find(mark); at != std::string::npos; at = svg.find(mark, at + 1)) ++n;
  return n;
}

// The one line of a picture written: "Wrote zone30.svg: 18 rooms." as for every map.
int writePicture(const std::string& svg, const std::string& output, std::string_view kind,
                 std::ostream& out, std::ostream& err) {
  if (output == "-") {
    // With "-" the picture itself is the output, so no "Wrote" line follows it, which would end up
    // inside the SVG.
    out << svg;
    // Flushed before the test, since a write that fails may not show while the text is still in
    // the buffer.
    out.flush();
    if (!out) {
      err << "qmw: the picture could not be written to the standard output\n";
      return cli::kUnreadable;
    }
    return 0;
  }
  std::string why;
  if (!cli::writeHostFile(output, svg, why)) {
    err << "qmw: " << cli::shownName(output) << " not written: " << why << "\n";
    return cli::kUnreadable;
  }
  out << "Wrote " << cli::shownName(output) << ": "
      << countOf(static_cast<long long>(drawn(svg, kind)), kind, std::string(kind) + "s")
      << ".\n";
  return 0;
}

}  // namespace

std::optional<std::filesystem::path> openWorld(const std::filesystem::path& given,
                                               std::ostream& err) {
  // The overloads taking an error code do not throw, so a path that cannot be examined ends in a
  // message instead of an exception.
  std::error_code ec;
  if (!std::filesystem::is_directory(given, ec)) {
    err << "qmw: " << cli::shownName(given.string())
        << (std::filesystem::exists(given, ec) ? ": not a directory\n" : ": no such directory\n");
    return std::nullopt;
  }
  std::optional<std::filesystem::path> world = worldDirectory(given);
  if (!world) {
    err << "qmw: " << cli::shownName(given.string())
        << " is no world directory: it holds none of zon, wld, mob, obj and shp, nor a world "
           "directory that does\n";
  }
  return world;
}

int runZoneMap(const std::filesystem::path& given, int zone, const std::string& output,
               std::ostream& out, std::ostream& err) {
  const std::optional<std::filesystem::path> world = openWorld(given, err);
  if (!world) return cli::kUnreadable;
  // The directory is checked before anything is read, so an empty result here means the zone has
  // no rooms, and this gets its own code, 1.
  const std::optional<std::string> svg = zoneMapOf(hostWorldFiles(*world), zone);
  if (!svg) {
    err << "qmw: the world holds no room of zone " << zone << "\n";
    return 1;
  }
  return writePicture(*svg, output, "room", out, err);
}

std::string worldOfConfiguration() {
  cli::CommonOptions o;
  cli::takeSettingsFromConfiguration(o);
  return o.world;
}

// Takes the first zone in order whose range holds the room. Unlike WorldForPictures::zoneOf it
// never falls back on the hundred, so a room outside every range is missing from the result.
std::map<int, int> roomZones(const KnownWorld& world) {
  std::map<int, int> zones;
  for (const wldfile::RoomFile& f : world.rooms) {
    for (const wldfile::RoomEntry& e : f.entries) {
      for (const zonfile::ZoneFile& z : world.zones) {
        if (z.headerRead && e.room.vnum >= z.zone.bottom && e.room.vnum <= z.zone.top) {
          zones.emplace(e.room.vnum, z.zone.number);
          break;
        }
      }
    }
  }
  return zones;
}

int runWorldMap(const std::filesystem::path& given, const std::string& output, std::ostream& out,
                std::ostream& err) {
  const std::optional<std::filesystem::path> world = openWorld(given, err);
  if (!world) return cli::kUnreadable;
  // There is no "nothing to draw" case as for a zone: worldMapOf returns a picture even for a
  // world without rooms.
  return writePicture(worldMapOf(hostWorldFiles(*world)), output, "zone", out, err);
}

}  // namespace qm::worldcheck
