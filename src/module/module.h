// The object module's top floor: its start-up and its main menu, which call into the shell,
// the store and the editor. main.cpp, oqmw's entry, stands on it.
//
// Layer: the top of the object module. It may include the shell (module/shell/), the store
// (module/store/), the editor (module/editor/) and the console model (console/); nothing
// below includes it.
#pragma once

#include "module/store/object_module.h"

namespace qm {

// Start-up and main menu.
void runModule(ObjectModule& m);
void mainMenu(ObjectModule& m);
void drawMainMenu(ObjectModule& m);

}  // namespace qm
