// The mobile module's start-up and main menu: the one place that calls into its store and
// its editor.
#include "console/key_menu.h"
#include "mobile/editor/editor.h"
#include "mobile/mobile.h"
#include "mobile/store/store.h"
#include "shell/shell.h"

namespace qm {

void mobileMainMenu(MobileModule& m) {
  // The keys in the order the menu lists them.
  static const KeyAction<MobileModule> keys[] = {
      {"L", thenStay<loadMobileWorkFile>}, {"S", thenStay<saveMobileWorkFile>},
      {"E", thenStay<browseMobiles>},      {"O", thenStay<optionsMenu>},
      {"C", thenStay<compileMobileFile>},  {"B", thenStay<compileMobileZoneBlocks>},
      {"Q", quitKey},
  };
  runModuleMenu(m, keys);
}

void runMobileModule(MobileModule& m) {
  startModule(m, "Quillmere Workshop: Mobile Module", "v1.0");
  mobileMainMenu(m);
}

}  // namespace qm
