// The object module's start-up and main menu: the one place that calls into the store and
// the editor.
#include "console/key_menu.h"
#include "module/editor/editor.h"
#include "module/module.h"
#include "module/shell/shell.h"
#include "module/store/store.h"

namespace qm {

namespace {

const KeyAction<ObjectModule> kMainMenu[] = {
    {"L", thenStay<loadWorkFile>},      {"S", thenStay<saveWorkFile>},
    {"E", thenStay<browseObjects>},     {"O", thenStay<optionsMenu>},
    {"C", thenStay<compileObjectFile>}, {"Q", thenLeave<quitToLauncher>},
};

}  // namespace

void runModule(ObjectModule& m) {
  startModule(m, "Quillmere Workshop: Object Module", "v3.1 (BETA)");
  mainMenu(m);
}

void drawMainMenu(ObjectModule& m) { drawModuleMenu(m); }

void mainMenu(ObjectModule& m) { runModuleMenu(m, kMainMenu); }

}  // namespace qm
