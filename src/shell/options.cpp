// The Options screens: the zone's vnum base, the program and work drives and directories,
// the two colours and a look at the current directory. Every way out writes the
// configuration file.
#include <string>
#include <string_view>

#include "console/input.h"
#include "console/key_menu.h"
#include "console/keys_row.h"
#include "shell/shell.h"

namespace qm {

namespace {

void drawOptionsTitle(Shell& m) {
  m.screenTitle = ": Options";
  drawTitleBar(m);
}

void drawOptionsMenu(Shell& m) {
  useHighlightColor(m);
  drawOptionsTitle(m);
  useDefaultColor(m);
  m.con.locate(6, 1);
  m.con.printLine("Set (V)irtual Number Base <Zone Number>");
  m.con.printLine("Set (O)ther Options");
  m.con.printLine("(Q)uit");
  // What the last key changed without a screen of its own, said once.
  if (!m.menuMessage.empty()) {
    m.con.locate(10, 1);
    useHighlightColor(m);
    m.con.print(m.menuMessage);
    useDefaultColor(m);
    m.menuMessage.clear();
  }
  showKeysRow(m.con, kMenuKeys);
}

// A label at column 1 with its current value after it, the value highlighted.
void printSetting(Shell& m, int row, std::string_view label, std::string_view value) {
  m.con.locate(row, 1);
  m.con.print(label);
  useHighlightColor(m);
  m.con.printLine(value);
  useDefaultColor(m);
}

void drawOtherOptions(Shell& m) {
  const Settings& s = m.settings;
  drawOptionsTitle(m);
  m.con.locate(7, 1);
  m.con.printLine("Change Program:");
  printSetting(m, 8, "               1) Drive= ", s.programDrive);
  printSetting(m, 9, "               2) Path= ", s.programPath);
  m.con.printLine("Change Work:");
  printSetting(m, 11, "            3) Drive= ", s.workDrive);
  printSetting(m, 12, "            4) Path= ", s.workPath);
  m.con.printLine("Other:");
  m.con.printLine("      5) View Current Directory");
  m.con.printLine("      6) Change Default Color");
  m.con.printLine("      7) Change Highlight Color");
  printSetting(m, 17, "      8) Server Files' Line Ends= ",
               serverLineEnds(s) == LineEnds::lf ? "LF" : "CR LF");
  printSetting(m, 18, "      9) World Directory= ",
               worldSetting(s).empty() ? "(none)" : fittedName(worldSetting(s), 54));
  printSetting(m, 19, "      A) Server Source= ",
               serverSourceSetting(s).empty() ? "(the stock server's tables)"
                                              : fittedName(serverSourceSetting(s), 56));
  showKeysRow(m.con, "A key of the list chooses; ENTER, ESC and any other key return to Options.");
}

// The world the kit builds for, and the server's source whose tables name the vnums its
// code gives procedures to: each a directory as the host names it (or with a drive), taken
// as typed; an empty answer sets none.
void changeDirectory(Shell& m, const std::string& which, std::string& setting) {
  drawOptionsTitle(m);
  printSetting(m, 8, "Old " + which + " DIRECTORY= ",
               setting.empty() ? "(none)" : fittedName(setting, 80 - 16 - which.size()));
  m.con.locate(6, 1);
  setting = inputLine(m.con, "New " + which + " DIRECTORY (ENTER for none): ");
}

// `which` is "Program" or "Work". A drive is a letter: any other key is refused with a
// beep (when beeps are on) and the screen waits for one; ESC keeps the drive there was.
void changeDrive(Shell& m, const std::string& which, std::string& drive) {
  drawOptionsTitle(m);
  printSetting(m, 8, "Old " + which + " DRIVE= ", drive);
  m.con.locate(6, 1);
  m.con.printLine("New " + which + " DRIVE: ");
  showKeysRow(m.con, "A letter is the new drive; ESC keeps the drive there was; ENTER does nothing.");
  for (;;) {
    const std::string key = waitKey(m);
    if (key == "\x1b") return;
    if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z') {
      drive = key + ":";
      return;
    }
    beepIfChosen(m);
  }
}

// Drive, path and name are joined as they are, so a path must start and end with "\".
std::string withBackslashes(std::string path) {
  if (path.empty() || path.front() != '\\') path.insert(path.begin(), '\\');
  if (path.back() != '\\') path += '\\';
  return path;
}

void changePath(Shell& m, const std::string& which, std::string& path) {
  drawOptionsTitle(m);
  printSetting(m, 8, "Old " + which + " PATH= ", path);
  m.con.locate(6, 1);
  path = withBackslashes(inputLine(m.con, "New " + which + " PATH: "));
}

// Rows 8 to 22: each colour's number, and "This Color" shown in that colour.
void drawColorSamples(Shell& m) {
  m.con.locate(8, 1);
  for (int color = 1; color <= 15; ++color) {
    useDefaultColor(m);
    printNumber(m, static_cast<float>(color));
    m.con.print(") ");
    m.con.setColor(color);
    m.con.printLine("This Color");
  }
  useDefaultColor(m);
}

void changeColor(Shell& m, std::string_view title, float& color) {
  for (;;) {
    m.screenTitle = title;
    drawTitleBar(m);
    drawColorSamples(m);
    m.con.locate(6, 1);
    // Both colour screens ask with the same words.
    float answer = inputNumber(m.con, "What is the new default color (1-15)");
    if (answer >= 1 && answer <= 15) {
      color = answer;
      return;
    }
  }
}

// Each key of Other Options does its one thing and goes back to the Options screen, but
// 0, which saves and leaves the Options screens for the main menu.
const KeyAction<Shell> kOtherOptionsKeys[] = {
    {"1",
     [](Shell& m) {
       changeDrive(m, "Program", m.settings.programDrive);
       return MenuStep::kStay;
     }},
    {"2",
     [](Shell& m) {
       changePath(m, "Program", m.settings.programPath);
       return MenuStep::kStay;
     }},
    {"3",
     [](Shell& m) {
       changeDrive(m, "Work", m.settings.workDrive);
       return MenuStep::kStay;
     }},
    {"4",
     [](Shell& m) {
       changePath(m, "Work", m.settings.workPath);
       return MenuStep::kStay;
     }},
    {"5", thenStay<viewCurrentDirectory>},
    {"6",
     [](Shell& m) {
       changeColor(m, ": Change Default Color.", m.settings.defaultColor);
       return MenuStep::kStay;
     }},
    {"7",
     [](Shell& m) {
       changeColor(m, ": Change Highlight Color.", m.settings.highlightColor);
       return MenuStep::kStay;
     }},
    // The files for the server end their lines in CR LF, or in LF alone as a Unix world's do.
    {"8",
     [](Shell& m) {
       m.settings.endServerFilesInLf(!m.settings.serverFilesEndInLf());
       m.menuMessage = std::string("Server files' line ends are now ") +
                       (m.settings.serverFilesEndInLf() ? "LF" : "CR LF") +
                       ": the next compile writes them so.";
       return MenuStep::kStay;
     }},
    {"9",
     [](Shell& m) {
       changeDirectory(m, "World", m.settings.spareText1);
       return MenuStep::kStay;
     }},
    {"A",
     [](Shell& m) {
       changeDirectory(m, "Server Source", m.settings.spareText2);
       return MenuStep::kStay;
     }},
    {"0",
     [](Shell& m) {
       saveSettings(m, 2);
       return MenuStep::kLeave;
     }},
};

// Any other key goes back to the Options screen as well.
MenuStep runOtherOptions(Shell& m) {
  drawOtherOptions(m);
  return runKey(kOtherOptionsKeys, m, waitKey(m)).value_or(MenuStep::kStay);
}

const KeyAction<Shell> kOptionsKeys[] = {
    {"V",
     [](Shell& m) {
       m.settings.vnumBase = inputNumber(m.con, "What is the VNum Base");
       return MenuStep::kStay;
     }},
    {"O", runOtherOptions},
    {"Q",
     [](Shell& m) {
       // A save that fails here has already put the defaults in force.
       saveSettings(m, 1);
       return MenuStep::kLeave;
     }},
};

}  // namespace

void optionsMenu(Shell& m) {
  for (;;) {
    drawOptionsMenu(m);
    if (runKey(kOptionsKeys, m, waitKey(m)) == MenuStep::kLeave) return;
  }
}

void otherOptions(Shell& m) { runOtherOptions(m); }

}  // namespace qm
