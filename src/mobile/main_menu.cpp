// The mobile module's start-up and main menu: the one place that calls into its store and
// its editor.
#include "console/key_menu.h"
#include "mobile/editor/editor.h"
#include "mobile/mobile.h"
#include "mobile/store/store.h"
#include "module/shell/shell.h"

namespace qm {

namespace {

const KeyAction<MobileModule> kMobileMenu[] = {
    {"L", thenStay<loadMobileWorkFile>}, {"S", thenStay<saveMobileWorkFile>},
    {"E", thenStay<browseMobiles>},      {"O", thenStay<optionsMenu>},
    {"C", thenStay<compileMobileFile>},  {"Q", thenLeave<quitToLauncher>},
};

}  // namespace

void runMobileModule(MobileModule& m) {
  m.programTitle = "Quillmere Workshop: Mobile Module";
  m.programVersion = "v1.0";
  loadSettings(m);
  mobileMainMenu(m);
}

void drawMobileMainMenu(MobileModule& m) { drawModuleMenu(m); }

void mobileMainMenu(MobileModule& m) { runModuleMenu(m, kMobileMenu); }

}  // namespace qm
