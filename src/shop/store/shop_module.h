// The shop module's state. Its screens share what every module has (the shell) and, of their
// own, the zone's table of shops with the one the browser shows.
#pragma once

#include "shell/shell.h"
#include "shop/store/shop_table.h"
#include "worldcheck/shop_references.h"

namespace qm {

struct ShopModule : Shell {
  // Its work files are named after their zones (shp30); what no work file holds when the
  // module is told to end goes into its recovery file.
  explicit ShopModule(Console& console);

  ShopTable table;  // the whole zone, 100 places, empty until edited or loaded
  // The place in view: 1 on entering the browser, moved by + and -, and the one the field
  // screens edit.
  int currentShop = 1;
  // The world compiled so far (the work and the current directory), read once an edit or a
  // compile needs it: the names the screens show and what the checks judge against.
  worldcheck::ShopWorld known;
  bool knownRead = false;
};

}  // namespace qm
