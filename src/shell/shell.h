// The shell: the ground of every module's screens. Its state is what every module has (the
// console, the files, the settings, the values that travel along a chain, the titles, the
// letter states of the flag editors, the chainer); its routines are the frame of every screen,
// the keys, the error trap and the main menu. The rest of the shell is split by what it holds:
// the settings and Options screens (settings.h), the work files (work_files.h), the report
// screen (report.h), the compile (compile_screen.h), the import (import_screen.h).
//
// Layer: above the console model and the command-line helpers (cli/). Nothing here knows a
// module's records: no include names store/, editor/ or a module's top.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/chain.h"
#include "console/console.h"
#include "console/files.h"
#include "console/key_menu.h"
#include "shell/settings.h"

namespace qm {

struct WorkFileOwner;


// Where the configuration file holds those two: cli::kWorldLine, cli::kServerSourceLine.
inline const std::string& worldSetting(const Settings& s) { return s.spareText1; }
inline const std::string& serverSourceSetting(const Settings& s) { return s.spareText2; }
// A directory's name in at most `width` columns: a longer one keeps its end (the part that
// tells one world from another) after "...".
std::string fittedName(std::string_view name, std::size_t width);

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
  // The number the trap was last called with.
  int lastFailure = 0;
  std::string maintainerContact;
  // On/off state of the letters of the flag editors: entry 1 for A up to 26 for Z. Each
  // editor clears the entries it uses when it starts; the object editors use 1 to 17, the
  // mobile affect flags up to 22.
  std::array<bool, 27> letterState{};

  // The line the main menu shows once, on a row of its own, until the next key: what the last
  // save or compile wrote.
  std::string menuMessage;
  // How the module names the work file of a block (`zone41`), and the extension of its server
  // file (".obj"), for the main menu's offer of a zone's other blocks; no offer without it.
  std::function<std::string(int block)> blockWorkFile;
  std::string blockFileExtension;

  // The zone as its work file holds it, line by line, and the first of those lines that holds
  // its entries (the lines before say whose file it is and its zone's number); with the name
  // of the module's recovery file in the work directory. No recovery file without them.
  std::function<std::vector<std::string>()> workFileLines;
  std::size_t firstEntryLine = 0;
  std::string recoveryName;
  // The entries' lines as the last work file saved or loaded holds them.
  std::vector<std::string> savedEntries;
  // Q was told that the changes could not be kept in a recovery file: the next Q leaves.
  bool unkeptChangesTold = false;
  // The module's own work files, for S to refuse to replace another module's; and the name,
  // as typed, of the work file the zone in hand was last loaded from or saved to (or the one
  // an import of a server file would give it), which S offers.
  const WorkFileOwner* ownWorkFiles = nullptr;
  std::string workFileInHand;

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
// The beep, when the settings choose one, where a screen calls for the builder's attention.
void beepIfChosen(Shell& m);
// The start-up's pause: as pause, but over as soon as a key is waiting (a builder who types
// ahead never waits); the key stays queued for waitKey.
void pauseUntilKey(Shell& m);
std::string waitKey(Shell& m);
// Prints a number as numbers are printed: its text form and one blank.
void printNumber(Shell& m, float value);
// Sets the console colour from a settings value (shown modulo 32).
void setColor(Shell& m, float color);
// One row of a record's screen: the row blanked, the label, then the value in the highlight
// colour, the line ended.
void showField(Shell& m, int row, std::string_view label, std::string_view value);
// A text of several lines on a record's screen: the label and its count of lines on `row` (or
// nothing after the label when `present` is false), then its first lines on the `rows` rows
// below, each cut to the screen, the last saying how many more there are when they do not fit.
void showTextStart(Shell& m, int row, std::string_view label, const std::string& text, int rows,
                   bool present);
// Row 6 of a record's screen: the label, then the vnum printed as whole numbers are printed
// (never in an exponent form), in the highlight colour.
void showVnumRow(Shell& m, std::string_view label, double vnum);
// Row 6 of a compile: "Compiling Object 7 of 100." while place n of the table is written.
void showCompileProgress(Shell& m, std::string_view what, int n);
// A screen of its own that asks one question on row 6; true when it is answered with Y.
bool confirmed(Shell& m, std::string_view title, std::string_view question);
// What ENTER and ESC answer to a question whose default is no, or yes.
inline constexpr std::string_view kNoByDefaultKeys =
    "Y answers yes; ENTER, ESC and any other key answer no.";
inline constexpr std::string_view kYesByDefaultKeys =
    "N answers no; ENTER, ESC and any other key answer yes.";
// Sets the screen title and draws the title bar under it.
void drawScreenHeader(Shell& m, std::string_view title);

// The mark of a flag editor at (row, column): "*" in the highlight colour when on, else a
// blank. The cursor is left where it was.
void printMark(Shell& m, int row, int column, bool on);

// Lists a text file of the program directory at the cursor, line by line as it stands; when
// it cannot be opened, the trap's report and then a "Cannot find file: " line naming it as
// `shownName`. Takes the file number the caller is not holding open.
void listProgramFile(Shell& m, std::string_view fileName, std::string_view shownName);

// The one failure handler; the file layer calls it with the failure number.
void errorTrap(Shell& m, int number);
// The trap's words for a failure number ("Disk Full").
std::string failureText(int number);


// Chains back to the launcher; a chain that fails is reported and ends the module.
// Q of the main menu: what no work file holds goes into a recovery file, then the chain to the
// launcher. False when it stays: the changes could not be kept, which it says on the menu (a
// second Q leaves without them).
bool quitToLauncher(Shell& m);
template <class Module>
MenuStep quitKey(Module& m) {
  return quitToLauncher(m) ? MenuStep::kLeave : MenuStep::kStay;
}

// A module's start-up before its main menu: its titles, then its configuration read.
void startModule(Shell& m, std::string_view title, std::string_view version);

// Runs a module program's start-up to its end: the exit status of an end at the trap's prompt,
// else 0.
int runToEnd(const std::function<void()>& startUp);

// A screen that draws itself and answers keys through its table (a key it does not hold only
// draws it again), until an action leaves it.
template <class Module, std::size_t N, class Draw>
void runKeyScreen(Module& m, const KeyAction<Module> (&keys)[N], Draw draw) {
  for (;;) {
    draw(m);
    if (runKey(keys, m, waitKey(m)) == MenuStep::kLeave) return;
  }
}

// The main menu every module has: its rows, and the refusal of a key it does not hold.
void drawModuleMenu(Shell& m);
void refuseMenuKey(Shell& m);
// What a key of the main menu did ran out of memory (a file too large to load): it is given
// up, its files with it, the builder is told, and the zone in memory stays as it was.
void refuseForMemory(Shell& m);

// The main menu's loop over a module's table of keys, until an action leaves it.
template <class Module, std::size_t N>
void runModuleMenu(Module& m, const KeyAction<Module> (&keys)[N]) {
  for (;;) {
    m.screenTitle = ": Main Menu";
    drawTitleBar(m);
    drawModuleMenu(m);
    m.menuMessage.clear();
    std::optional<MenuStep> step;
    try {
      step = runKey(keys, m, waitKey(m));
    } catch (const std::bad_alloc&) {
      refuseForMemory(m);
      continue;
    }
    if (!step) {
      refuseMenuKey(m);
    } else if (*step == MenuStep::kLeave) {
      return;
    }
  }
}


}  // namespace qm
