// zqmw's top floor, the one place that calls into the shell, the zone store and the zone
// editor together: the module's start-up and its main menu. Nothing includes it but the
// program's entry and the tests.
#pragma once

#include "zone/store/zone_module.h"

namespace qm {

// Start-up: the titles, the configuration, a zone begun for the vnum base, then the main menu
// until Q.
void runZoneModule(ZoneModule& m);

// The main menu: L, S, E, O, C and Q over the module's own store and editor, drawn anew after
// every action.
void zoneMainMenu(ZoneModule& m);

}  // namespace qm
