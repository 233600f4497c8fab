// Judges zone files as the server would: what stops its boot (error), what it logs, disables
// or loads other than written (warning), and what it loads but is probably not meant (note).
// Given the world's rooms, mobiles and objects, it also judges the commands against them.
#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

#include "zonfile/diagnostic.h"
#include "zonfile/reader.h"
#include "zonfile/world_facts.h"

namespace qm::zonfile {

// What earlier zones have left in the world when a zone is reset at boot: the server resets
// every zone once, in the index's order.
struct BootState {
  std::unordered_map<int, int> mobiles;  // copies in the game, by vnum
  std::unordered_map<int, int> objects;
  // The door sides D commands set: room vnum * 8 + direction.
  std::unordered_map<long long, int> doorSides;
};

// One zone file, what the reader found included, in line order.
std::vector<Diagnostic> checkZoneFile(const ZoneFile& file, const WorldFacts& world = {});
// A zone that came from no file (being edited): its lines are 0, its commands named by
// their place in the table.
std::vector<Diagnostic> checkZone(const Zone& zone, std::string_view file,
                                  const WorldFacts& world = {});

// The zone files of a world in the order of its index: each as above, each zone's boot reset
// after the ones before it, doors' other sides set by any zone, and the order of the ranges.
// With rooms known, the loader's walk giving each room to a zone.
std::vector<Diagnostic> checkZoneFiles(const std::vector<ZoneFile>& files,
                                       const WorldFacts& world = {});

bool hasErrors(const std::vector<Diagnostic>& diagnostics);

}  // namespace qm::zonfile
