// mqmw's top floor, the one place that calls into the shell, the mobile store and the
// mobile editor together: the module's start-up and its main menu. Nothing includes it but
// the program's entry and the tests.
#pragma once

#include "mobile/store/mobile_module.h"

namespace qm {

// Start-up: the titles, the configuration, then the main menu until Q.
void runMobileModule(MobileModule& m);

// The main menu: L, S, E, O, C and Q over the module's own store and editor, drawn anew
// after every action.
void mobileMainMenu(MobileModule& m);

}  // namespace qm
