// The zone module's store: its state, its work files, the import of a zone file and the
// compiler of the zone file. It stands on the shell and the zone-file library, draws only
// through the shell's frame, and knows neither the zone editor nor the module's top.
#pragma once

#include <string>

#include "zone/store/zone_module.h"

namespace qm {

// The zone begun afresh for the vnum base of the settings.
void beginZone(ZoneModule& m);
// A new zone number, which is also the vnum base: a room range that was the old number's
// hundred rooms moves with it.
void setZoneNumber(ZoneModule& m, int number);

// The main menu's S: the zone into a work file.
void saveZoneWorkFile(ZoneModule& m);
// The main menu's L: a work file back, or a zone file imported.
void loadZoneWorkFile(ZoneModule& m);
// L's way in for a zone file: it replaces the zone and the vnum base when nothing keeps it
// out; otherwise the report says why, nothing changes and it is false.
bool importZoneFile(ZoneModule& m, const std::string& name, const std::string& bytes);

// The main menu's C: the zone file for the server, then the checker's report against the
// world files known.
void compileZoneFile(ZoneModule& m);

// The world files known, read once (and again after a compile).
const zonfile::WorldFacts& knownWorld(ZoneModule& m);

}  // namespace qm
