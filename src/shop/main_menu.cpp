// The shop module's start-up and main menu: the one place that calls into its store and its
// editor.
#include "console/key_menu.h"
#include "shell/shell.h"
#include "shop/editor/editor.h"
#include "shop/shop.h"
#include "shop/store/store.h"

namespace qm {

void shopMainMenu(ShopModule& m) {
  // The keys in the order the menu lists them.
  static const KeyAction<ShopModule> keys[] = {
      {"L", thenStay<loadShopWorkFile>}, {"S", thenStay<saveShopWorkFile>},
      {"E", thenStay<browseShops>},      {"O", thenStay<optionsMenu>},
      {"C", thenStay<compileShopFile>},  {"B", thenStay<compileShopBlocks>},
      {"Q", thenLeave<quitToLauncher>},
  };
  runModuleMenu(m, keys);
}

void runShopModule(ShopModule& m) {
  startModule(m, "Quillmere Workshop: Shop Module", "v1.0");
  shopMainMenu(m);
}

}  // namespace qm
