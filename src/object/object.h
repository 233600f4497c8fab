// The object module's top floor: its start-up and its main menu, which call into the shell,
// the store and the editor. main.cpp, oqmw's entry, stands on it.
//
// Layer: the top of the object module. It may include the shell (shell/), the store
// (object/store/), the editor (object/editor/) and the console model (console/); nothing
// below includes it.
#pragma once

#include "object/store/object_module.h"

namespace qm {

// Start-up and main menu.
void runModule(ObjectModule& m);
void mainMenu(ObjectModule& m);
void drawMainMenu(ObjectModule& m);

}  // namespace qm
