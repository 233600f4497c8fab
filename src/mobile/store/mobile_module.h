// The mobile module's state. Its screens share what every module has (the shell) and, of
// their own, the zone's table of mobiles with the one the browser shows.
#pragma once

#include "mobile/store/mobile_table.h"
#include "shell/shell.h"

namespace qm {

struct MobileModule : Shell {
  // Its zone's blocks are work files named as import names them, compiled into ".mob" files.
  explicit MobileModule(Console& console);

  MobileTable table;  // the whole zone, 100 places, empty until edited or loaded
  // The place in view: 1 on entering the browser, moved by its + and -, and the one the
  // field screens edit.
  int currentMobile = 1;
};

}  // namespace qm
