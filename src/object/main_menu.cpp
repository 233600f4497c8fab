// The object module's start-up and main menu: the one place that calls into the store and
// the editor.
#include "console/key_menu.h"
#include "object/editor/editor.h"
#include "object/object.h"
#include "shell/shell.h"
#include "object/store/store.h"

namespace qm {

namespace {

const KeyAction<ObjectModule> kMainMenu[] = {
    {"L", thenStay<loadWorkFile>},      {"S", thenStay<saveWorkFile>},
    {"E", thenStay<browseObjects>},     {"O", thenStay<optionsMenu>},
    {"C", thenStay<compileObjectFile>}, {"B", thenStay<compileZoneBlocks>},
    {"Q", quitKey},
};

}  // namespace

void runModule(ObjectModule& m) {
  startModule(m, "Quillmere Workshop: Object Module", "v3.1 (BETA)");
  mainMenu(m);
}

void drawMainMenu(ObjectModule& m) { drawModuleMenu(m); }

void mainMenu(ObjectModule& m) { runModuleMenu(m, kMainMenu); }

}  // namespace qm
