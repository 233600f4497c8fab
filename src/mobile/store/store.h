// The mobile module's store: its state (mobile_module.h), the mobile table, work files and
// the mobile-file compiler.
//
// Layer: the store of the mobile module, over the shell (module/shell/), the mobile-file
// library (mobfile/) and the console model; it draws through the shell's frame only and
// includes nothing of the mobile editor or the top.
#pragma once

#include "mobile/store/mobile_module.h"

namespace qm {

// The main menu's L, S and C.
void saveMobileWorkFile(MobileModule& m);
void loadMobileWorkFile(MobileModule& m);
void compileMobileFile(MobileModule& m);

}  // namespace qm
