// The mobile module's state: the shell's, and the zone being built with the mobile in view.
#pragma once

#include "mobile/store/mobile_table.h"
#include "module/shell/shell.h"

namespace qm {

struct MobileModule : Shell {
  explicit MobileModule(Console& console) : Shell(console) {}

  MobileTable table;
  int currentMobile = 1;
};

}  // namespace qm
