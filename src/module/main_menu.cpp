// The object module's start-up and main menu: the one place that calls into the store and
// the editor.
#include <optional>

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
  m.programTitle = "Quillmere Workshop: Object Module";
  m.programVersion = "v3.1 (BETA)";
  loadSettings(m);
  mainMenu(m);
}

void drawMainMenu(ObjectModule& m) {
  m.con.locate(6, 1);
  m.con.printLine("(L)oad a file");
  m.con.printLine("(S)ave a file");
  m.con.printLine("(E)dit a file");
  m.con.printLine("(O)ptions");
  m.con.printLine("(C)ompileFile");
  useHighlightColor(m);
  m.con.printLine("(Q)uit");
  useDefaultColor(m);
  m.con.locate(13, 1);
  m.con.print("VNum Base= ");
  useHighlightColor(m);
  printNumber(m, m.settings.vnumBase);
  m.con.printLine();
  useDefaultColor(m);
}

void mainMenu(ObjectModule& m) {
  for (;;) {
    m.screenTitle = ": Main Menu";
    drawTitleBar(m);
    drawMainMenu(m);
    std::optional<MenuStep> step = runKey(kMainMenu, m, waitKey(m));
    if (!step) {
      m.con.locate(20, 1);
      m.con.printLine("Invalid Option! Please choose another!");
      if (m.settings.beepOption == 1) m.con.beep();
      pause(m);
    } else if (*step == MenuStep::kLeave) {
      return;
    }
  }
}

}  // namespace qm
