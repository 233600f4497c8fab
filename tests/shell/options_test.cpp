#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/keys.h"
#include "console/number_form.h"
#include "object/object.h"
#include "shell/shell.h"
#include "support/test_drive.h"

namespace qm {
namespace {

using test::crlfLines;
using test::ModuleFixture;
using test::TestDrive;

const std::string kOptionsTitle = "Quillmere Workshop: Object Module v3.1 (BETA): Options";

// A module at the Options screens, with the default settings and a fresh drive.
struct OptionsRun : ModuleFixture {
  const Screen& screen() { return con.screen(); }
  std::string row(int r) { return con.screen().rowText(r); }
  std::string savedFile(const char* name) { return TestDrive::readFile(drive.programDir() / name); }
  bool showsOptionsScreen(const Screen& s) {
    return s.rowText(3).find(kOptionsTitle) != std::string::npos &&
           s.rowText(6) == "Set (V)irtual Number Base <Zone Number>";
  }
  // Runs the Options screen on keys that leave it and are all used up.
  void runOptions(std::string_view keys) {
    con.type(keys);
    optionsMenu(m);
    EXPECT_EQ(con.keysLeft(), 0u);
  }
  // Every screen that showed `text` on row `r`, in the order shown.
  std::vector<const Screen*> screensShowing(int r, std::string_view text) {
    std::vector<const Screen*> found;
    for (const auto& f : con.frames) {
      if (f.rowText(r).starts_with(text)) found.push_back(&f);
    }
    if (screen().rowText(r).starts_with(text)) found.push_back(&screen());
    return found;
  }
};

struct Options : ::testing::Test, OptionsRun {};

TEST_F(Options, OptionsScreenRowsAndTheVnumPrompt) {
  con.type("v").answer("30");
  EXPECT_THROW(optionsMenu(m), ScriptExhausted);
  auto asked = screensShowing(9, "What is the VNum Base? ");
  ASSERT_EQ(asked.size(), 1u);
  const Screen& first = *asked.front();  // kept when the answer redrew the screen
  EXPECT_NE(first.rowText(3).find(kOptionsTitle), std::string::npos);
  EXPECT_EQ(first.colorAt(3, first.rowText(3).find('Q') + 1), 4);
  EXPECT_EQ(first.rowText(6), "Set (V)irtual Number Base <Zone Number>");
  EXPECT_EQ(first.rowText(7), "Set (O)ther Options");
  EXPECT_EQ(first.rowText(8), "(Q)uit");
  EXPECT_EQ(first.rowText(9), "What is the VNum Base? 30");
  EXPECT_EQ(first.colorAt(6, 1), 3);
  EXPECT_EQ(m.settings.vnumBase, 30);
  EXPECT_TRUE(showsOptionsScreen(screen()));  // drawn again after the answer
  EXPECT_EQ(row(9), "");
}

TEST_F(Options, VnumBaseIsTakenAsTyped) {
  struct Case {
    const char* typed;
    float base;
  } cases[] = {{"0", 0}, {"-3", -3}, {"2.5", 2.5f}, {"", 0}, {"abc", 0}, {"45 zones", 45}};
  for (const auto& c : cases) {
    ModuleFixture f;
    f.con.type("V").answer(c.typed).type("x");
    EXPECT_THROW(optionsMenu(f.m), ScriptExhausted);
    EXPECT_EQ(f.m.settings.vnumBase, c.base) << c.typed;
  }
}

// The two ways out write the two variants; only the second mends a base of 0.
TEST_F(Options, EachWayOutSavesItsVariant) {
  struct Case {
    const char* keys;
    const char* file;
    const char* line13;
    bool second;  // left through Other Options
  } cases[] = {{"V0\rQ", "QMW.CFG", " 0 ", false},
               {"V0\rO0", "qmw.cfg", " 100 ", true},
               {"v7\rq", "QMW.CFG", " 7 ", false},
               {"v7\ro0", "qmw.cfg", " 7 ", true}};
  for (const auto& c : cases) {
    OptionsRun t;
    t.runOptions(c.keys);
    EXPECT_EQ(t.savedFile(c.file), crlfLines({"C:", "\\QMW\\", "C:", "\\QMW\\WORK\\", " 0 ", " 0 ",
                                              " 0 ", "", "", " 0 ", " 3 ", " 4 ", c.line13}))
        << c.keys;
    EXPECT_EQ(t.con.everShowed(10, "Saving your configuration."), c.second) << c.keys;
    EXPECT_EQ(t.row(10) == "Saving your configuration.", c.second) << c.keys;
    // The 100 written for a base of 0 is the file's: the base in force stays as typed.
    EXPECT_EQ(t.m.settings.vnumBase, c.line13 == std::string(" 7 ") ? 7 : 0) << c.keys;
  }
}

TEST_F(Options, OtherOptionsScreenShowsTheSettings) {
  m.settings.programDrive = "E:";
  m.settings.workPath = "\\ZONES\\";
  con.type("x");
  otherOptions(m);
  const char* rows[] = {"Change Program:",
                        "               1) Drive= E:",
                        "               2) Path= \\QMW\\",
                        "Change Work:",
                        "            3) Drive= C:",
                        "            4) Path= \\ZONES\\",
                        "Other:",
                        "      5) View Current Directory",
                        "      6) Change Default Color",
                        "      7) Change Highlight Color",
                        "      8) Server Files' Line Ends= CR LF",
                        "      9) World Directory= (none)",
                        "      A) Server Source= (the stock server's tables)"};
  for (int i = 0; i < 13; ++i) EXPECT_EQ(row(7 + i), rows[i]) << 7 + i;
  EXPECT_NE(row(3).find(kOptionsTitle), std::string::npos);
  EXPECT_EQ(screen().colorAt(8, 16), 3);  // the label
  EXPECT_EQ(screen().colorAt(8, 26), 4);  // the value after it
  EXPECT_EQ(screen().colorAt(12, 22), 4);
  EXPECT_EQ(screen().colorAt(14, 7), 3);
}

// 8 switches the server files' line ends between CR LF and LF; the choice is kept in the
// settings' first spare number, so a file of the settings stays thirteen lines.
TEST_F(Options, EightSwitchesTheServerFilesLineEndsAndTheSaveKeepsIt) {
  OptionsRun t;
  EXPECT_EQ(serverLineEnds(t.m.settings), LineEnds::crlf);
  t.con.type("O8").type("Ox");
  t.runOptions("Q");
  EXPECT_EQ(serverLineEnds(t.m.settings), LineEnds::lf);
  EXPECT_TRUE(t.con.everShowed(17, "      8) Server Files' Line Ends= LF"));
  // The change is said on the Options screen it goes back to, once.
  EXPECT_TRUE(
      t.con.everShowed(10, "Server files' line ends are now LF: the next compile writes them so."));
  EXPECT_TRUE(t.m.menuMessage.empty());
  EXPECT_EQ(t.savedFile("QMW.CFG"), crlfLines({"C:", "\\QMW\\", "C:", "\\QMW\\WORK\\", " 0 ", " 1 ",
                                               " 0 ", "", "", " 0 ", " 3 ", " 4 ", " 100 "}));
  OptionsRun back;
  back.m.settings.spareNumber1 = 1;
  back.con.type("O8");
  back.runOptions("Q");
  EXPECT_EQ(serverLineEnds(back.m.settings), LineEnds::crlf);
  EXPECT_TRUE(back.con.everShowed(10, "line ends are now CR LF"));
  // Only 1 is LF: any other number a file holds is the default.
  for (float n : {0.0F, 2.0F, -1.0F, 0.5F}) {
    Settings s;
    s.spareNumber1 = n;
    EXPECT_EQ(serverLineEnds(s), LineEnds::crlf) << n;
  }
}

// 9 sets the world the kit builds for; it is kept whole on line 8 (a comma in it stays), so
// the file of the settings stays thirteen lines, and the next start reads it back.
TEST_F(Options, NineSetsTheWorldDirectoryAndTheSaveKeepsItOnLineEight) {
  OptionsRun t;
  t.con.type("O9").answer("lib/my, world").type("Ox");
  t.runOptions("Q");
  EXPECT_EQ(worldSetting(t.m.settings), "lib/my, world");
  EXPECT_TRUE(t.con.everShowed(18, "      9) World Directory= lib/my, world"));
  EXPECT_EQ(t.savedFile("QMW.CFG"), crlfLines({"C:", "\\QMW\\", "C:", "\\QMW\\WORK\\", " 0 ", " 0 ",
                                               " 0 ", "lib/my, world", "", " 0 ", " 3 ", " 4 ",
                                               " 100 "}));
  ScriptedConsole con2;
  ObjectModule next(con2);
  next.chainShared.slowFlag = 1;
  loadSettings(next);
  EXPECT_EQ(worldSetting(next.settings), "lib/my, world");
  // ENTER alone sets none.
  t.con.type("O9").key("\r");
  t.runOptions("Q");
  EXPECT_EQ(worldSetting(t.m.settings), "");
  // A sets the server's source the same way, on line 9.
  t.con.type("OA").answer("/srv/mud").type("Ox");
  t.runOptions("Q");
  EXPECT_EQ(serverSourceSetting(t.m.settings), "/srv/mud");
  EXPECT_TRUE(t.con.everShowed(19, "      A) Server Source= /srv/mud"));
  EXPECT_EQ(t.savedFile("QMW.CFG"), crlfLines({"C:", "\\QMW\\", "C:", "\\QMW\\WORK\\", " 0 ", " 0 ",
                                               " 0 ", "", "/srv/mud", " 0 ", " 3 ", " 4 ",
                                               " 100 "}));
}

// The directory held is shown on one row of 80 beside its label when 9 or A asks anew: one that
// fits is shown whole, one a character longer loses its beginning to "...".
TEST_F(Options, TheOldDirectoryFitsItsRow) {
  struct Case {
    const char* key;
    std::string label;
    std::size_t length;  // of the directory held
    bool whole;
  };
  const Case cases[] = {
      {"9", "Old World DIRECTORY= ", 80 - 21, true},
      {"9", "Old World DIRECTORY= ", 80 - 21 + 1, false},
      {"A", "Old Server Source DIRECTORY= ", 80 - 29, true},
      {"A", "Old Server Source DIRECTORY= ", 80 - 29 + 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.length));
    OptionsRun t;
    const std::string held = "/" + std::string(c.length - 2, 'w') + "z";
    t.m.settings.spareText1 = held;
    t.m.settings.spareText2 = held;
    t.con.type(std::string("O") + c.key);
    EXPECT_THROW(optionsMenu(t.m), ScriptExhausted);
    const std::string shown =
        c.whole ? held : "..." + held.substr(held.size() - (80 - c.label.size() - 3));
    EXPECT_EQ(t.row(8), c.label + shown);
    EXPECT_EQ(t.row(8).size(), 80u);
    EXPECT_EQ(t.row(9), "");
  }
}

TEST_F(Options, UnknownKeysGoBackToTheOptionsScreenUnchanged) {
  Settings before = m.settings;
  runOptions(
      "xOxO"
      "\x1b"
      "Q");
  EXPECT_EQ(m.settings, before);
  // x, x on Other Options and ESC each lead to the Options screen: it is drawn four times
  // in all.
  int shown = showsOptionsScreen(screen()) ? 1 : 0;
  for (const auto& f : con.frames) shown += showsOptionsScreen(f) ? 1 : 0;
  EXPECT_EQ(shown, 4);
  EXPECT_FALSE(con.everShowed(10, "Saving your configuration."));
}

// A drive is a letter: a digit, ENTER or a function key is refused with a beep and the screen
// waits for a letter; ESC keeps the drive there was.
TEST_F(Options, DriveTakesALetterAndRefusesAnyOtherKey) {
  struct Case {
    std::string key;
    const char* which;
    std::string drive;
    int beeps;
  } cases[] = {{"d", "Work", "D:", 0},
               {"5", "Work", "Q:", 1},
               {"a", "Program", "A:", 0},
               {"Z", "Program", "Z:", 0},
               {"@", "Work", "Q:", 1},  // the key before A
               {"[", "Program", "Q:", 1},  // the key after Z
               {keys::kEnter, "Work", "Q:", 1},
               {keys::f(1), "Program", "Q:", 1},
               {keys::kEscape, "Work", "C:", 0}};
  for (const auto& c : cases) {
    OptionsRun t;
    t.m.settings.beepOption = 1;
    bool work = std::string(c.which) == "Work";
    t.con.type(work ? "3" : "1").key(c.key);
    if (c.beeps > 0) t.con.key("q");
    t.con.beeps = 0;
    otherOptions(t.m);
    EXPECT_EQ(work ? t.m.settings.workDrive : t.m.settings.programDrive, c.drive) << c.key;
    EXPECT_EQ(work ? t.m.settings.programDrive : t.m.settings.workDrive, "C:");
    EXPECT_EQ(t.row(6), std::string("New ") + c.which + " DRIVE:");
    EXPECT_EQ(t.row(8), std::string("Old ") + c.which + " DRIVE= C:");
    EXPECT_NE(t.row(3).find(kOptionsTitle), std::string::npos);
    EXPECT_EQ(t.con.beeps, c.beeps) << c.key;
  }
}

TEST_F(Options, PathsGetTheirBackslashes) {
  struct Case {
    const char* typed;
    const char* path;
  } cases[] = {{"QMW", "\\QMW\\"},   {"\\QMW", "\\QMW\\"},
               {"QMW\\", "\\QMW\\"}, {"\\QMW\\", "\\QMW\\"},
               {"", "\\"},           {"\\", "\\"},
               {"A\\B", "\\A\\B\\"}, {"my zone, 30", "\\my zone, 30\\"}};
  for (const auto& c : cases) {
    for (const char* which : {"Program", "Work"}) {
      OptionsRun t;
      bool work = std::string(which) == "Work";
      std::string old = work ? "\\QMW\\WORK\\" : "\\QMW\\";
      t.con.type(work ? "4" : "2").answer(c.typed);
      otherOptions(t.m);
      EXPECT_EQ(work ? t.m.settings.workPath : t.m.settings.programPath, c.path) << c.typed;
      std::string prompt = std::string("New ") + which + " PATH: " + c.typed;
      EXPECT_EQ(t.row(6), prompt.substr(0, prompt.find_last_not_of(' ') + 1));
      EXPECT_EQ(t.row(8), std::string("Old ") + which + " PATH= " + old);
    }
  }
}

TEST_F(Options, ColourScreensShowEachColourInItselfAndAskAgainOutsideTheRange) {
  struct Case {
    char key;
    const char* title;
    float Settings::*field;
  } cases[] = {{'6', ": Change Default Color.", &Settings::defaultColor},
               {'7', ": Change Highlight Color.", &Settings::highlightColor}};
  for (const auto& c : cases) {
    OptionsRun t;
    t.con.type(std::string(1, c.key)).answer("0").answer("16").answer("15");
    otherOptions(t.m);
    EXPECT_EQ(t.m.settings.*c.field, 15) << c.title;
    std::vector<std::string> answers;
    for (const Screen* s : t.screensShowing(6, "What is the new default color (1-15)? ")) {
      answers.push_back(s->rowText(6).substr(38));
      EXPECT_NE(s->rowText(3).find(std::string("Object Module v3.1 (BETA)") + c.title),
                std::string::npos);
      // Drawn in the colours of the time: default 3, highlight 4.
      for (int n = 1; n <= 15; ++n) {
        std::string number = printedNumber(static_cast<float>(n));
        ASSERT_EQ(s->rowText(7 + n), number + ") This Color") << n;
        int first = static_cast<int>(number.size()) + 3;
        EXPECT_EQ(s->colorAt(7 + n, 2), 3) << n;
        EXPECT_EQ(s->colorAt(7 + n, first - 1), 3) << n;
        for (int col = first; col < first + 10; ++col) EXPECT_EQ(s->colorAt(7 + n, col), n) << n;
      }
      EXPECT_EQ(s->colorAt(6, 1), 3);
    }
    EXPECT_EQ(answers, (std::vector<std::string>{"0", "16", "15"})) << c.title;
  }
}

TEST_F(Options, NewColoursShowOnTheNextScreensAndTheMainMenu) {
  Screen menu;
  m.chainer = [&](std::string_view, std::string_view) -> ChainFailure {
    menu = con.screen();
    throw ModuleEnded{0};
  };
  con.type("OO6").answer("2.4").type("O7").answer("14").type("QQ");
  EXPECT_THROW(mainMenu(m), ModuleEnded);
  EXPECT_EQ(m.settings.defaultColor, 2.4f);
  EXPECT_EQ(m.settings.highlightColor, 14);
  // The Options screen drawn right after the change of the default colour.
  bool found = false;
  for (const auto& f : con.frames) {
    if (!found && showsOptionsScreen(f) && f.colorAt(6, 1) == 2) {
      found = true;
      EXPECT_EQ(f.colorAt(3, f.rowText(3).find('Q') + 1), 4);
    }
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(menu.rowText(6), "(L)oad a file");
  EXPECT_EQ(menu.colorAt(6, 1), 2);
  EXPECT_EQ(menu.colorAt(11, 1), 14);
  EXPECT_EQ(menu.colorAt(3, menu.rowText(3).find('Q') + 1), 14);
  EXPECT_EQ(savedFile("QMW.CFG"), crlfLines({"C:", "\\QMW\\", "C:", "\\QMW\\WORK\\", " 0 ", " 0 ",
                                             " 0 ", "", "", " 0 ", " 2.4 ", " 14 ", " 100 "}));
}

// Changed through the screens, saved, read again by a module started in C:\QMW.
TEST_F(Options, SavedSettingsComeBackAtTheNextStart) {
  for (const char* leave : {"Q", "O0"}) {
    OptionsRun t;
    Settings& s = t.m.settings;
    s.beepOption = 1;
    s.spareNumber2 = 7;
    s.spareText1 = "kept, commas and \"quotes\"";
    t.con.type("V").answer("30").type("O3e").type("O4").answer("ZONES\\30");
    t.con.type("O6").answer("10").type("o7").answer("14").type("o1c").type("O2").answer("qmw");
    t.runOptions(leave);
    EXPECT_EQ(s.workDrive, "E:") << leave;
    EXPECT_EQ(s.workPath, "\\ZONES\\30\\") << leave;

    ScriptedConsole con2;
    ObjectModule next(con2);
    next.chainShared.slowFlag = 1;
    loadSettings(next);
    EXPECT_EQ(next.settings, s) << leave;
    EXPECT_EQ(con2.keysLeft(), 0u);
    EXPECT_FALSE(con2.everShowed(6, "Using Defaults!")) << leave;
  }
}

// The program drive's path names a directory that is not there.
// A save that fails (a drive that is read-only, a directory not there) is reported, and the
// settings in memory stay as they were changed: the zone is not put back to 100.
TEST_F(Options, FailedSaveOnQuitKeepsTheChanges) {
  m.settings.programPath = "\\NOPE\\";
  runOptions("V30\rO3dO6\r9\rQ");
  EXPECT_TRUE(con.everShowed(5, "Path NOT found"));
  EXPECT_FALSE(con.everShowed(6, "Configuration File Not Found or Error In File! Using Defaults!"));
  EXPECT_EQ(m.settings.programPath, "\\NOPE\\");
  EXPECT_EQ(m.settings.workDrive, "D:");
  EXPECT_EQ(m.settings.vnumBase, 30);
  EXPECT_EQ(m.settings.defaultColor, 9);
  EXPECT_FALSE(std::filesystem::exists(drive.programDir() / "QMW.CFG"));
  EXPECT_FALSE(std::filesystem::exists(drive.drive('C') / "NOPE"));
}

TEST_F(Options, FailedSaveOnOtherOptionsKeepsTheChangesAndPauses) {
  m.settings.programPath = "\\NOPE\\";
  runOptions("V30\rO3dO6\r9\rO0");
  Settings expected = m.settings;
  EXPECT_EQ(expected.vnumBase, 30);
  EXPECT_EQ(expected.workDrive, "D:");
  EXPECT_EQ(expected.defaultColor, 9);
  EXPECT_EQ(expected.programPath, "\\NOPE\\");
  EXPECT_TRUE(con.everShowed(10, "Saving your configuration."));
  EXPECT_EQ(row(5), "Path NOT found");
  EXPECT_EQ(con.delays.size(), 2u);  // the trap's pause and one more
  EXPECT_FALSE(con.everShowed(6, "Using Defaults!"));
  EXPECT_FALSE(std::filesystem::exists(drive.programDir() / "qmw.cfg"));
}

struct DirectoryView : ::testing::Test, OptionsRun {
  std::filesystem::path dir() { return drive.programDir(); }
  void touch(const std::string& name) { TestDrive::writeFile(dir() / name, ""); }
};

TEST_F(DirectoryView, NamesSortedAcrossTheRowsWithTheDirectoriesMarked) {
  for (const char* name : {"beta", "Alpha", "gamma", "\x1b[2Jzap", "caf\xc3\xa9", "b\xff"}) {
    touch(name);
  }
  std::filesystem::create_directory(dir() / "Delta");  // beside WORK, made by the drive
  m.settings.highlightColor = 12;
  con.type("5").answer("ignored");
  otherOptions(m);
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_EQ(row(1), " Directory of C:\\QMW");
  // Eight names, the widest seven cells: they go nine columns apart.
  EXPECT_EQ(row(3),
            "\u2190[2Jzap  Alpha    beta     b\u00a0       caf\u00e9     [Delta]  gamma    [WORK]");
  EXPECT_EQ(row(4), "");
  EXPECT_EQ(row(5), "     6 File(s)     2 Dir(s)");
  EXPECT_EQ(row(6), "Press <ENTER> to continue...ignored");
  for (int col = 46; col <= 52; ++col) EXPECT_EQ(screen().colorAt(3, col), 12) << col;
  for (int col = 64; col <= 69; ++col) EXPECT_EQ(screen().colorAt(3, col), 12) << col;
  for (int col : {1, 37, 45, 53, 55}) EXPECT_EQ(screen().colorAt(3, col), 3) << col;
  EXPECT_EQ(screen().colorAt(6, 1), 3);
}

TEST_F(DirectoryView, StopsAfterEveryFullScreen) {
  // Forty-character names go one to a row: 2 heading rows, 50 names and [WORK], 2 closing
  // rows.
  for (int i = 0; i < 50; ++i) touch("name" + std::to_string(100 + i) + std::string(33, 'x'));
  con.type("5").key(keys::kSpace).type("q").answer("");
  otherOptions(m);
  EXPECT_EQ(con.keysLeft(), 0u);
  auto stops = screensShowing(25, "Press any key to continue . . .");
  ASSERT_EQ(stops.size(), 2u);
  EXPECT_EQ(stops[0]->rowText(1), " Directory of C:\\QMW");
  EXPECT_EQ(stops[0]->rowText(3), "name100" + std::string(33, 'x'));
  EXPECT_EQ(stops[0]->rowText(24), "name121" + std::string(33, 'x'));
  EXPECT_EQ(stops[1]->rowText(1), "name122" + std::string(33, 'x'));
  EXPECT_EQ(stops[1]->rowText(24), "name145" + std::string(33, 'x'));
  EXPECT_EQ(row(1), "name146" + std::string(33, 'x'));
  EXPECT_EQ(row(4), "name149" + std::string(33, 'x'));
  EXPECT_EQ(row(5), "[WORK]");
  EXPECT_EQ(row(7), "     50 File(s)     1 Dir(s)");
  EXPECT_EQ(row(8), "Press <ENTER> to continue...");
}

// A terminal of 24 rows shows rows 2 to 25: each page starts on row 2 and holds one row
// less, so no name stands on the row it does not show.
TEST_F(DirectoryView, OnTwentyFourRowsEveryPageStartsOnTheFirstRowShown) {
  for (int i = 0; i < 50; ++i) touch("name" + std::to_string(100 + i) + std::string(33, 'x'));
  con.shownRows = 24;
  con.type("5").key(keys::kSpace).type("q").answer("");
  otherOptions(m);
  EXPECT_EQ(con.keysLeft(), 0u);
  auto stops = screensShowing(25, "Press any key to continue . . .");
  ASSERT_EQ(stops.size(), 2u);
  EXPECT_EQ(stops[0]->rowText(1), "");
  EXPECT_EQ(stops[0]->rowText(2), " Directory of C:\\QMW");
  EXPECT_EQ(stops[0]->rowText(4), "name100" + std::string(33, 'x'));
  EXPECT_EQ(stops[0]->rowText(24), "name120" + std::string(33, 'x'));
  EXPECT_EQ(stops[1]->rowText(1), "");
  EXPECT_EQ(stops[1]->rowText(2), "name121" + std::string(33, 'x'));
  EXPECT_EQ(stops[1]->rowText(24), "name143" + std::string(33, 'x'));
  EXPECT_EQ(row(1), "");
  EXPECT_EQ(row(2), "name144" + std::string(33, 'x'));
  EXPECT_EQ(row(7), "name149" + std::string(33, 'x'));
  EXPECT_EQ(row(8), "[WORK]");
  EXPECT_EQ(row(10), "     50 File(s)     1 Dir(s)");
  EXPECT_EQ(row(11), "Press <ENTER> to continue...");
}

TEST_F(DirectoryView, AScreenThatJustFitsDoesNotStop) {
  for (int i = 0; i < 19; ++i) touch("name" + std::to_string(100 + i) + std::string(33, 'x'));
  con.type("5").answer("");  // 24 rows of listing, the prompt on row 25
  otherOptions(m);
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_FALSE(con.everShowed(25, "Press any key"));
  EXPECT_EQ(screen().rowText(23), "     19 File(s)     1 Dir(s)");
  EXPECT_EQ(screen().rowText(24), "Press <ENTER> to continue...");
}

TEST_F(DirectoryView, ANameWiderThanTheScreenCountsAllItsRows) {
  for (char c = 'a'; c <= 'h'; ++c) touch(std::string(200, c));  // three rows each
  con.type("5x").answer("");
  otherOptions(m);
  EXPECT_EQ(con.keysLeft(), 0u);
  // The eighth name would not fit: the stop comes right below the seventh.
  auto stops = screensShowing(24, "Press any key to continue . . .");
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0]->rowText(1), " Directory of C:\\QMW");
  EXPECT_EQ(stops[0]->rowText(21), std::string(80, 'g'));
  EXPECT_EQ(stops[0]->rowText(23), std::string(40, 'g'));
  EXPECT_EQ(row(1), std::string(80, 'h'));
  EXPECT_EQ(row(4), "[WORK]");
}

TEST_F(DirectoryView, ADirectoryThatCannotBeReadGoesThroughTheTrap) {
  std::filesystem::create_directory(dir() / "GONE");
  std::filesystem::current_path(dir() / "GONE");
  std::filesystem::remove(dir() / "GONE");
  con.type("5").answer("");
  otherOptions(m);
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_NE(row(3).find(kOptionsTitle), std::string::npos);
  EXPECT_EQ(row(5), "Path NOT found");
  EXPECT_EQ(row(6), "Press <ENTER> to continue...");
  EXPECT_EQ(con.delays.size(), 1u);
}

TEST_F(DirectoryView, OutsideTheDrivesTheHostNameIsShown) {
  std::filesystem::create_directory(drive.root() / "elsewhere");
  std::filesystem::current_path(drive.root() / "elsewhere");
  con.type("5").answer("");
  otherOptions(m);
  // A name longer than the row goes on over the rows below it (the test's own folder may be
  // deep), and the rest moves down with it.
  const std::string line =
      " Directory of " + std::filesystem::canonical(drive.root()).string() + "/elsewhere";
  const int more = static_cast<int>((line.size() - 1) / 80);
  for (int r = 0; r <= more; ++r) EXPECT_EQ(row(1 + r), line.substr(80 * r, 80));
  EXPECT_EQ(row(3 + more), "");
  EXPECT_EQ(row(4 + more), "     0 File(s)     0 Dir(s)");
}

}  // namespace
}  // namespace qm
