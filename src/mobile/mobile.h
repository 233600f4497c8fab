// The mobile module's top floor: its start-up and its main menu, which call into the shell,
// the mobile store and the mobile editor. main.cpp, mqmw's entry, stands on it.
//
// Layer: the top of the mobile module. It may include the shell (module/shell/), the mobile
// store (mobile/store/), the mobile editor (mobile/editor/) and the console model (console/);
// nothing below includes it.
#pragma once

#include "mobile/store/mobile_module.h"

namespace qm {

// Start-up and main menu.
void runMobileModule(MobileModule& m);
void mobileMainMenu(MobileModule& m);
void drawMobileMainMenu(MobileModule& m);

}  // namespace qm
