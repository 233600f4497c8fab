// The pictures of a world directory: a zone's map and the map of the whole world, drawn from
// the files the indexes name, read as the server reads them.
//
// Layer: the whole-world check; over the file-kind libraries and the world map.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "worldcheck/known_world.h"
#include "worldcheck/world_check.h"

namespace qm::worldcheck {

// The SVG of zone `zone`: its rooms (those its vnum range holds; the vnums of its hundred
// when no zone file names it), what its resets put in each room, the doors they lock, and
// where its exits into other zones lead. None when the world holds no room of that zone.
std::optional<std::string> zoneMapOf(const WorldFiles& files, int zone);

// The SVG of every zone of the world and the exits between them.
std::string worldMapOf(const WorldFiles& files);

}  // namespace qm::worldcheck

#include <filesystem>
#include <ostream>

namespace qm::worldcheck {

// qmw --map-zone N and --map-world on the host: the world directory as --check takes it, the
// picture written whole to `output` ("-" for the standard output); 0 when it is written, 1
// for a zone the world holds no room of, 2 for a world or file that cannot be read or written.
int runZoneMap(const std::filesystem::path& world, int zone, const std::string& output,
               std::ostream& out, std::ostream& err);
int runWorldMap(const std::filesystem::path& world, const std::string& output, std::ostream& out,
                std::ostream& err);

// The world directory of `given` (lib/world, or the lib above it), or nothing when it is none,
// said on `err` ("qmw: lib: no such directory").
std::optional<std::filesystem::path> openWorld(const std::filesystem::path& given,
                                               std::ostream& err);

// The world a map is drawn from when the command line names none: the world directory of the
// configuration file in the current directory (Other Options); empty when none is set.
std::string worldOfConfiguration();

// Where the rooms of a world stand: the zone whose range holds each room, for the stubs of
// a map of one room file.
std::map<int, int> roomZones(const KnownWorld& world);

}  // namespace qm::worldcheck
