// wqmw's top floor, the one place that calls into the shell, the world store and the room
// editor together: the module's start-up and its main menu. Nothing includes it but the
// program's entry and the tests.
#pragma once

#include "world/store/world_module.h"

namespace qm {

// Start-up: the titles, the configuration, then the main menu until Q.
void runWorldModule(WorldModule& m);

// The main menu: L, S, E, O, C and Q over the module's own store and editor, drawn anew after
// every action.
void worldMainMenu(WorldModule& m);

}  // namespace qm
