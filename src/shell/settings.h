// The settings every module keeps in its configuration file (QMW.CFG), what their numbers
// hold by name, the reading and writing of that file, and the Options screens that change them.
//
// Layer: the shell.
#pragma once

#include <string>

#include "console/files.h"

namespace qm {

struct Shell;

struct Settings {
  std::string programDrive;
  std::string programPath;
  std::string workDrive;
  std::string workPath;
  float beepOption = 0;
  float spareNumber1 = 0;  // the line ends of the files for the server: serverFilesEndInLf()
  float spareNumber2 = 0;
  // Lines 8 and 9, each read as the whole line so that a comma in a name stays: the world
  // directory the kit builds for (empty: none, and every check judges only the files at
  // hand), and the server's source directory whose tables name the vnums its code gives
  // procedures to (empty: the stock server's).
  std::string spareText1;
  std::string spareText2;
  float spareNumber3 = 0;
  float defaultColor = 0;
  float highlightColor = 0;
  float vnumBase = 0;

  // What the configuration file's numbers hold, by name. Its bytes keep the numbers as they
  // are: beepOption 1 sounds the beep where a screen calls for attention (a pause, a refusal);
  // spareNumber1 1 ends the lines of the files for the server in LF alone, else CR LF.
  bool beeps() const { return beepOption == 1; }
  bool serverFilesEndInLf() const { return spareNumber1 == 1; }
  void endServerFilesInLf(bool lf) { spareNumber1 = lf ? 1 : 0; }

  bool operator==(const Settings&) const = default;
};

// Settings and the configuration file.
void loadSettings(Shell& m);
void applyDefaultSettings(Shell& m);
void saveSettings(Shell& m, int variant);  // 1: Options screen's Q, 2: Other Options' 0
// The line ends of the files written for the server (object, mobile and the other world files,
// and the affects files that go into them), as the settings choose: CR LF unless LF is set.
LineEnds serverLineEnds(const Settings& s);

// Options screens.
void optionsMenu(Shell& m);
// One pass of the Other Options screen, as the Options screen's O runs it; for the tests,
// which start there.
void otherOptions(Shell& m);
// Lists the current directory a screen at a time, then waits for ENTER.
void viewCurrentDirectory(Shell& m);

}  // namespace qm
