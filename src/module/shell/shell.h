// The module shell: the frame of every screen, the error trap, the settings, the main
// menu and the Options screens.
#pragma once

#include <string>

#include "module/module.h"

namespace qm {

// Frame shared by every screen.
void drawTitleBar(Module& m);
void useHighlightColor(Module& m);
void useDefaultColor(Module& m);
void pause(Module& m);
std::string waitKey(Module& m);
// Prints a number as numbers are printed: its text form and one blank.
void printNumber(Module& m, float value);
// Sets the console colour from a settings value (shown modulo 32).
void setColor(Module& m, float color);
// The mark of a flag editor at (row, column): "*" in the highlight colour when on, else a
// blank. The cursor is left where it was.
void printMark(Module& m, int row, int column, bool on);

// The one failure handler; the file layer calls it with the failure number.
void errorTrap(Module& m, int number);

// Settings and the configuration file.
void loadSettings(Module& m);
void applyDefaultSettings(Module& m);
void saveSettings(Module& m, int variant);  // 1: Options screen's Q, 2: Other Options' 0

// Start-up and main menu.
void runModule(Module& m);
void mainMenu(Module& m);
void drawMainMenu(Module& m);
void quitToLauncher(Module& m);

// Options screens.
void optionsMenu(Module& m);
void otherOptions(Module& m);
// Lists the current directory a screen at a time, then waits for ENTER.
void viewCurrentDirectory(Module& m);

}  // namespace qm
