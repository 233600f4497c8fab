// The main menu of a module: L, S, E, O, C and Q, and the zone's vnum base below them.
#include "shell/shell.h"

namespace qm {

void drawModuleMenu(Shell& m) {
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

// The message stays only until the menu is drawn again.
void refuseMenuKey(Shell& m) {
  m.con.locate(20, 1);
  m.con.printLine("Invalid Option! Please choose another!");
  if (m.settings.beepOption == 1) m.con.beep();
  pause(m);
}

}  // namespace qm
