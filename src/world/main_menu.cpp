// The world module's start-up and main menu: the one place that calls into its store and its
// editor.
#include "console/key_menu.h"
#include "shell/shell.h"
#include "world/editor/editor.h"
#include "world/store/store.h"
#include "world/world.h"

namespace qm {

void worldMainMenu(WorldModule& m) {
  // The keys in the order the menu lists them.
  static const KeyAction<WorldModule> keys[] = {
      {"L", thenStay<loadRoomWorkFile>}, {"S", thenStay<saveRoomWorkFile>},
      {"E", thenStay<browseRooms>},      {"O", thenStay<optionsMenu>},
      {"C", thenStay<compileRoomFile>},  {"B", thenStay<compileRoomBlocks>},
      {"Q", quitKey},
  };
  runModuleMenu(m, keys);
}

void runWorldModule(WorldModule& m) {
  startModule(m, "Quillmere Workshop: World Module", "v1.0");
  worldMainMenu(m);
}

}  // namespace qm
