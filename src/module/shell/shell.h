// The shell: the ground of every module's screens. Its state is what every module has (the
// console, the files, the settings, the values that travel along a chain, the titles, the
// letter states of the flag editors, the chainer); its routines are the frame of every screen,
// the keys, the error trap, the settings and the Options screens.
//
// Layer: above the console model (console/), which is all it may include of ours. Nothing
// here knows a module's records: no include names store/, editor/ or a module's top.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "console/chain.h"
#include "console/console.h"
#include "console/files.h"

namespace qm {

struct Settings {
  std::string programDrive;
  std::string programPath;
  std::string workDrive;
  std::string workPath;
  float beepOption = 0;
  float spareNumber1 = 0;
  float spareNumber2 = 0;
  std::string spareText1;
  std::string spareText2;
  float spareNumber3 = 0;
  float defaultColor = 0;
  float highlightColor = 0;
  float vnumBase = 0;

  bool operator==(const Settings&) const = default;
};

// Ends the module at once (the builder typed END at the trap's prompt, or a chain failed).
struct ModuleEnded {
  int exitStatus = 0;
};

inline const std::string kFailureSentinel = "err.dat";

// What every module program has. A module's own state is built on it.
struct Shell {
  explicit Shell(Console& console);
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  Console& con;
  Files files;
  Settings settings;
  ChainShared chainShared;

  std::string programTitle;
  std::string programVersion;
  std::string screenTitle;
  std::string scratchText;
  std::string maintainerContact;
  // On/off state of the letters of the flag editors: entry 1 for A up to 26 for Z. Each
  // editor clears the entries it uses when it starts; the object editors use 1 to 17.
  std::array<bool, 27> letterState{};

  // Chains to a program file with a command tail; returns only when the chain failed.
  std::function<ChainFailure(std::string_view target, std::string_view tail)> chainer;

  // True when the last open left the failure sentinel in scratchText.
  bool openFailed() const { return scratchText == kFailureSentinel; }
  // Whether an open succeeded, given its result: an open that the trap reported without
  // the sentinel (no such drive, too many files) failed all the same.
  bool opened(bool result) const { return result && !openFailed(); }
};

// Frame shared by every screen.
void drawTitleBar(Shell& m);
void useHighlightColor(Shell& m);
void useDefaultColor(Shell& m);
void pause(Shell& m);
std::string waitKey(Shell& m);
// Prints a number as numbers are printed: its text form and one blank.
void printNumber(Shell& m, float value);
// Sets the console colour from a settings value (shown modulo 32).
void setColor(Shell& m, float color);
// The mark of a flag editor at (row, column): "*" in the highlight colour when on, else a
// blank. The cursor is left where it was.
void printMark(Shell& m, int row, int column, bool on);

// The one failure handler; the file layer calls it with the failure number.
void errorTrap(Shell& m, int number);

// Settings and the configuration file.
void loadSettings(Shell& m);
void applyDefaultSettings(Shell& m);
void saveSettings(Shell& m, int variant);  // 1: Options screen's Q, 2: Other Options' 0

// Chains back to the launcher; a chain that fails is reported and ends the module.
void quitToLauncher(Shell& m);

// Options screens.
void optionsMenu(Shell& m);
// One pass of the Other Options screen, as the Options screen's O runs it; for the tests,
// which start there.
void otherOptions(Shell& m);
// Lists the current directory a screen at a time, then waits for ENTER.
void viewCurrentDirectory(Shell& m);

}  // namespace qm
