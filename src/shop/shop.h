// sqmw's top floor, the one place that calls into the shell, the shop store and the shop editor
// together: the module's start-up and its main menu. Nothing includes it but the program's
// entry and the tests.
#pragma once

#include "shop/store/shop_module.h"

namespace qm {

// Start-up: the titles, the configuration, then the main menu until Q.
void runShopModule(ShopModule& m);

// The main menu: L, S, E, O, C, B and Q over the module's own store and editor, drawn anew after
// every action.
void shopMainMenu(ShopModule& m);

}  // namespace qm
