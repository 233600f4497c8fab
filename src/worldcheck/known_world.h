// The world the kit builds for: a world directory (its wld, mob, obj, zon and shp, each
// read as its index names its files) held in memory, so that every module's check judges
// a reference into another zone against it. The files of the zone in hand are left out by
// name ("30.wld"): the module's own entries stand in their place.
//
// Layer: the whole-world check; it reads the host's files through the shell's helpers.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "mobfile/reader.h"
#include "objfile/object_file.h"
#include "objfile/reader.h"
#include "shpfile/reader.h"
#include "wldfile/checker.h"
#include "wldfile/reader.h"
#include "worldcheck/world_check.h"
#include "worldfile/code_names.h"
#include "zonfile/reader.h"
#include "zonfile/world_facts.h"

namespace qm::worldcheck {

struct KnownWorld {
  std::filesystem::path directory;
  // Each kind's files in the order of its index, named as the index names them.
  std::vector<zonfile::ZoneFile> zones;
  std::vector<wldfile::RoomFile> rooms;
  std::vector<mobfile::MobileFile> mobiles;
  std::vector<objfile::ObjectFile> objects;
  std::vector<shpfile::ShopFile> shops;
};

// The world of `dir` read whole (or only the kinds of `only`, when given); none, with the
// reason, when it is no world directory (it holds none of zon, wld, mob, obj and shp) or a
// file its indexes name cannot be read. A kind without its directory or index has no files.
std::optional<KnownWorld> readKnownWorld(const std::filesystem::path& dir, std::string& why,
                                         const std::set<Kind>* only = nullptr);

// The world a setting names (the Other Options' world directory, or a command line's
// --world): `set` false for an empty setting; `world` none with `why` when it cannot be read.
struct WorldOfSetting {
  bool set = false;
  std::optional<KnownWorld> world;
  std::string why;
};
WorldOfSetting worldOfSetting(std::string_view setting, const std::set<Kind>* only = nullptr);

// The world of a module's command line (its --world, or the configuration's): none when no
// world is set; one that cannot be read is said on `err` ("wqmw: cannot read the world:
// lib/world: no such directory") and `failed`.
std::optional<KnownWorld> worldOfCommandLine(std::string_view program, std::string_view world,
                                             bool fromSettings, std::ostream& err, bool& failed);

// The first problem of a check on the screens when the world set cannot be read: the
// references into other zones were judged without it.
worldfile::Diagnostic worldUnreadProblem(const std::string& file, std::string_view why);

// What the world knows besides the files of the given names (the zone in hand):
// the rooms with their exits, the mobiles and the objects, for the zone checks; marked
// as the whole world's, so that a vnum they lack is one the world lacks.
zonfile::WorldFacts worldFacts(const KnownWorld& world, const std::set<std::string>& leftOut = {});
// For the rooms' checks: the world's rooms and every object's type.
void addToRoomContext(const KnownWorld& world, wldfile::CheckContext& context,
                      const std::set<std::string>& leftOut = {});

// What the server logs at boot for each vnum of the blocks of 100 in hand (those of the
// `given` vnums) that its own code names (the tables in force) and that neither the files
// given nor the rest of the world holds (its own files of the `leftOut` names left out): a
// warning each, at `line` of `file`. For rooms also the rooms of the configuration (a missing
// mortal start room stops the boot: an error), for mobiles also the castle's (when the world
// has the castle's zone).
std::vector<worldfile::Diagnostic> codeNamedMissing(worldfile::CodeKind kind,
                                                    const std::set<long long>& given,
                                                    const KnownWorld& world,
                                                    const std::set<std::string>& leftOut,
                                                    const std::string& file, int line);

// The words of the same, one each for the vnums the tables in force name for which `lacking`
// holds (the castle's from `castleBottom`, when the world has the castle's zone): what the
// module checks and the whole-world check say alike.
std::vector<worldfile::Diagnostic> codeNamedLacking(
    worldfile::CodeKind kind, const std::function<bool(long long vnum)>& lacking,
    std::optional<long long> castleBottom, const std::string& file, int line);

// One line for the mobiles or objects the tables in force name for which `lacking` holds,
// where no zone of the world holds them: the server logs a SYSERR line for each, but a world
// without those zones is not built to hold them, so they are summed up on one warning of
// `file` (the kind's index), naming the first few.
std::optional<worldfile::Diagnostic> codeNamedOutsideZones(
    worldfile::CodeKind kind, const std::function<bool(long long vnum)>& lacking,
    const std::string& file);

// The same against the world a setting names (the screens' C), its own file of the name
// `file` left out: nothing when no world is set, it cannot be read, or no tables are in force.
// The castle's bottom of that world is put in force too (putCastleInForce).
std::vector<worldfile::Diagnostic> codeNamedMissingOfSetting(worldfile::CodeKind kind,
                                                             const std::set<long long>& given,
                                                             std::string_view setting,
                                                             const std::string& file, int line);

// The bottom vnum of the world's zone of that number (the castle's), when the world has it.
std::optional<long long> castleBottomOf(const KnownWorld& world, long long castleZone);
// The castle's bottom from the world put into the tables in force, so that the checks name
// the castle's mobiles too.
void putCastleInForce(const KnownWorld& world);

// The file names of `paths` without their directories, for leaving the world's own files
// of the same names out.
std::set<std::string> fileNamesOf(const std::vector<std::string>& paths);

}  // namespace qm::worldcheck
