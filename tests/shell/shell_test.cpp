#include "shell/shell.h"

#include <gtest/gtest.h>

#include "console/keys.h"
#include "object/object.h"
#include "support/file_size_limit.h"
#include "support/test_drive.h"

namespace qm {
namespace {

using test::crlfLines;
using test::ModuleFixture;
using test::TestDrive;

const char* kMainTitle = "Quillmere Workshop: Object Module v3.1 (BETA): Main Menu";

struct Shell : ::testing::Test, ModuleFixture {
  const Screen& screen() { return con.screen(); }
  // Runs the main menu with the keys given; Q at the end leaves through a chain that
  // fails, as when no launcher is installed.
  void runMenu(std::string keys) {
    con.type(keys);
    EXPECT_THROW(mainMenu(m), ModuleEnded);
  }
};

TEST_F(Shell, TitleBarIsCentredInTheHighlightColour) {
  m.screenTitle = ": Main Menu";
  con.screen().print("left over");
  drawTitleBar(m);
  // 56 characters: the title starts on column 12.
  const int column = 12;
  EXPECT_EQ(screen().rowText(3), std::string(11, ' ') + kMainTitle);
  EXPECT_EQ(screen().colorAt(3, column), 4);
  for (int row : {1, 2, 4}) EXPECT_EQ(screen().rowText(row), "") << row;
  EXPECT_EQ(screen().row(), 5);
  EXPECT_EQ(screen().col(), 1);
  EXPECT_EQ(screen().color(), 3);

  m.settings.highlightColor = 14;
  m.settings.defaultColor = 2;
  drawTitleBar(m);
  EXPECT_EQ(screen().colorAt(3, column), 14);
  EXPECT_EQ(screen().color(), 2);
}

TEST_F(Shell, MainMenuRowsAndColours) {
  m.settings.vnumBase = 30;
  con.type("q");
  EXPECT_THROW(mainMenu(m), ModuleEnded);
  const Screen& menu = con.frames.at(1);  // the menu, kept when the trap cleared it
  const char* rows[] = {"(L)oad a file", "(S)ave a file", "(E)dit a file",
                        "(O)ptions",     "(C)ompileFile", "(Q)uit"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(menu.rowText(6 + i), rows[i]);
    EXPECT_EQ(menu.colorAt(6 + i, 1), i == 5 ? 4 : 3) << rows[i];
  }
  EXPECT_EQ(menu.rowText(12), "");
  EXPECT_EQ(menu.rowText(13), "VNum Base=  30");
  EXPECT_EQ(menu.colorAt(13, 1), 3);
  EXPECT_EQ(menu.colorAt(13, 13), 4);
  EXPECT_EQ(menu.colorAt(13, 14), 4);
  EXPECT_EQ(menu.rowText(14), "");  // no world set: the menu as it always was
}

// The world the kit builds for, when one is set, under the vnum base.
TEST_F(Shell, MainMenuShowsTheWorldSet) {
  m.settings.spareText1 = "lib/world";
  con.type("q");
  EXPECT_THROW(mainMenu(m), ModuleEnded);
  const Screen& menu = con.frames.at(1);
  EXPECT_EQ(menu.rowText(14), "World= lib/world");
  EXPECT_EQ(menu.colorAt(14, 1), 3);
  EXPECT_EQ(menu.colorAt(14, 8), 4);
}

// A name longer than its place keeps its end, where one world differs from another.
TEST(FittedName, ALongNameKeepsItsEnd) {
  const struct {
    std::string name;
    std::size_t width;
    std::string shown;
  } cases[] = {
      {"lib/world", 9, "lib/world"},           // at its width: whole
      {"/lib/world", 9, ".../world"},          // one past it: its end
      {"/home/b/lib/world", 15, ".../b/lib/world"},
      {"abcdef", 3, "..."},
  };
  for (const auto& c : cases) EXPECT_EQ(fittedName(c.name, c.width), c.shown) << c.name;
}

TEST_F(Shell, QuitChainsToTheLauncherAndReportsWhenItIsMissing) {
  for (const char* key : {"Q", "q"}) {
    ModuleFixture f;
    std::string target, tail = "unset";
    f.m.chainer = [&](std::string_view t, std::string_view tl) {
      target = t;
      tail = tl;
      return ChainFailure{53, "no such module program"};
    };
    f.con.type(key);
    EXPECT_THROW(mainMenu(f.m), ModuleEnded);
    EXPECT_EQ(target, "qmw.exe");
    EXPECT_EQ(tail, "");
    EXPECT_EQ(f.con.screen().rowText(5), "File Not Found!");
    EXPECT_EQ(f.con.keysLeft(), 0u);
  }
}

TEST_F(Shell, MenuKeysInBothCasesOpenTheirScreens) {
  // Each entry's screen, reached by its letter in either case, and the keys that leave it.
  struct Case {
    const char* key;
    const char* leave;
    const char* title;
  } cases[] = {{"l", "\r", ": Load File"}, {"L", "\r", ": Load File"},  {"s", "\r", ": Save File"},
               {"S", "\r", ": Save File"}, {"e", "q", ": Edit Object"}, {"E", "Q", ": Edit Object"},
               {"o", "q", ": Options"},    {"O", "Q", ": Options"},     {"c", "", ": CompileFile"},
               {"C", "", ": CompileFile"}};
  for (const auto& c : cases) {
    ModuleFixture f;
    f.con.type(c.key).type(c.leave).type("q");
    EXPECT_THROW(mainMenu(f.m), ModuleEnded);
    EXPECT_TRUE(f.con.everShowed(3, c.title)) << c.key;
    EXPECT_FALSE(f.con.everShowed(20, "Invalid Option!")) << c.key;
    EXPECT_EQ(f.con.keysLeft(), 0u) << c.key;
  }
}

TEST_F(Shell, InvalidKeysShowTheMessageForThePause) {
  struct Case {
    std::string key;
  } cases[] = {{"7"}, {"X"}, {keys::kEnter}, {keys::f(1)}};
  for (float beep : {0.0f, 1.0f, 2.0f}) {
    for (const auto& c : cases) {
      ModuleFixture f;
      f.m.settings.beepOption = beep;
      f.con.key(c.key).key("Q");
      EXPECT_THROW(mainMenu(f.m), ModuleEnded);
      // The frame kept at the first pause shows the message under the menu.
      const Screen& paused = f.con.frames.at(1);
      EXPECT_EQ(paused.rowText(20), "Invalid Option! Please choose another!");
      EXPECT_EQ(paused.rowText(6), "(L)oad a file");
      // Two beeps for the invalid key with the option on (the trap's pause adds one).
      EXPECT_EQ(f.con.beeps, beep == 1 ? 3 : 0) << "beepOption " << beep;
    }
  }
}

TEST_F(Shell, PauseIsShortWithTheSlowFlagAndBeepsWithTheOption) {
  m.chainShared.slowFlag = 1;
  pause(m);
  m.chainShared.slowFlag = 2;
  pause(m);
  m.chainShared.slowFlag = 0;
  m.settings.beepOption = 1;
  pause(m);
  EXPECT_EQ(con.delays, (std::vector<int>{1, 1000, 1000}));
  EXPECT_EQ(con.beeps, 1);
}

TEST_F(Shell, WaitKeyUpperCasesLettersOnly) {
  con.type("q").type("Q").type("+").key(keys::f(1));
  EXPECT_EQ(waitKey(m), "Q");
  EXPECT_EQ(waitKey(m), "Q");
  EXPECT_EQ(waitKey(m), "+");
  EXPECT_EQ(waitKey(m), keys::f(1));
  EXPECT_EQ(m.scratchText, keys::f(1));
}

// --- the configuration file -------------------------------------------------------

std::string configText(const std::string& line13 = " 30 ") {
  return crlfLines({"D:", "\\TOOLS\\", "E:", "\\ZONES\\", " 1 ", " 2 ", "-3 ", "spare, \"one\"",
                    "  spare two", " 4.5 ", " 10 ", " 12 ", line13});
}

// The start-up's pause ends at once on a key typed ahead, which is still the next key; without
// one it is the whole pause. The other pauses never end early.
TEST_F(Shell, TheStartUpPauseEndsOnAKeyWaitingAndLeavesItQueued) {
  TestDrive::writeFile(drive.programDir() / "QMW.CFG", configText());
  m.chainShared.slowFlag = 0;
  loadSettings(m);
  EXPECT_EQ(con.delays, (std::vector<int>{1000}));
  con.delays.clear();
  con.type("e");
  loadSettings(m);
  EXPECT_EQ(con.delays, (std::vector<int>{0}));
  EXPECT_EQ(waitKey(m), "E");
  con.delays.clear();
  con.type("e");
  pause(m);
  EXPECT_EQ(con.delays, (std::vector<int>{1000}));
  EXPECT_EQ(con.keysLeft(), 1u);
}

TEST_F(Shell, LoadSettingsReadsTheThirteenLines) {
  TestDrive::writeFile(drive.programDir() / "QMW.CFG", configText());
  loadSettings(m);
  const Settings& s = m.settings;
  EXPECT_EQ(s.programDrive, "D:");
  EXPECT_EQ(s.programPath, "\\TOOLS\\");
  EXPECT_EQ(s.workDrive, "E:");
  EXPECT_EQ(s.workPath, "\\ZONES\\");
  EXPECT_EQ(s.beepOption, 1);
  EXPECT_EQ(s.spareNumber1, 2);
  EXPECT_EQ(s.spareNumber2, -3);
  EXPECT_EQ(s.spareText1, "spare, \"one\"");
  EXPECT_EQ(s.spareText2, "  spare two");
  EXPECT_EQ(s.spareNumber3, 4.5f);
  EXPECT_EQ(s.defaultColor, 10);
  EXPECT_EQ(s.highlightColor, 12);
  EXPECT_EQ(s.vnumBase, 30);
  // The announcement, in the start-up colours, with its beep and pause.
  EXPECT_TRUE(con.everShowed(6, "Loading your configuration file."));
  EXPECT_EQ(con.frames.back().colorAt(6, 1), 4);
  EXPECT_EQ(con.beeps, 1);  // the announcement always beeps; its pause is silent with option 0
}

TEST_F(Shell, LoadSettingsCutsTextItemsAtACommaAndMendsABaseOfZero) {
  TestDrive::writeFile(drive.programDir() / "QMW.CFG",
                       crlfLines({"  C:,x", "\"\\Q,W\\\"", "C:", "\\W\\, rest", " 0 ", " 0 ", " 0 ",
                                  "", "", " 0 ", " 3 ", " 4 ", " 0 "}));
  loadSettings(m);
  EXPECT_EQ(m.settings.programDrive, "C:");
  EXPECT_EQ(m.settings.programPath, "\\Q,W\\");
  EXPECT_EQ(m.settings.workDrive, "C:");
  EXPECT_EQ(m.settings.workPath, "\\W\\");
  EXPECT_EQ(m.settings.vnumBase, 100);
}

TEST_F(Shell, MissingConfigurationFallsBackToTheDefaults) {
  m.settings = Settings{};
  m.settings.beepOption = 7;  // kept: the defaults do not set it
  loadSettings(m);
  EXPECT_TRUE(con.everShowed(5, "File Not Found!"));
  EXPECT_TRUE(con.everShowed(6, "Configuration File Not Found or Error In File! Using Defaults!"));
  Settings expected{};
  expected.programDrive = "C:";
  expected.programPath = "\\QMW\\";
  expected.workDrive = "C:";
  expected.workPath = "\\QMW\\WORK\\";
  expected.beepOption = 7;
  expected.defaultColor = 3;
  expected.highlightColor = 4;
  expected.vnumBase = 100;
  EXPECT_EQ(m.settings, expected);
  // The trap's report comes before the message, drawn without a title of a screen.
  // 45 characters, an odd length: the half column left over goes to the left, column 18.
  EXPECT_EQ(con.screen().rowText(3),
            std::string(17, ' ') + "Quillmere Workshop: Object Module v3.1 (BETA)");
  EXPECT_EQ(con.screen().colorAt(3, 17), 3);
  EXPECT_EQ(con.screen().colorAt(3, 18), 4);
}

TEST_F(Shell, ShortConfigurationReportsEachMissingLine) {
  m.settings = Settings{};
  TestDrive::writeFile(drive.programDir() / "QMW.CFG", crlfLines({"D:", "\\P\\", "E:"}));
  for (int i = 0; i < 10; ++i) con.key(keys::kEnter);  // one prompt per missing line
  loadSettings(m);
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_EQ(m.settings.programDrive, "D:");
  EXPECT_EQ(m.settings.workDrive, "E:");
  EXPECT_EQ(m.settings.workPath, "");
  EXPECT_EQ(m.settings.defaultColor, 3);
  EXPECT_EQ(m.settings.highlightColor, 4);
  EXPECT_EQ(m.settings.vnumBase, 100);
  EXPECT_EQ(con.screen().rowText(6), "ErrorLevel=  62");
}

TEST_F(Shell, SaveSettingsWritesBothVariantsByteForByte) {
  m.settings.beepOption = 1;
  m.settings.spareText1 = "a, \"b\"";
  m.settings.vnumBase = 0;
  const std::string common = crlfLines({"C:", "\\QMW\\", "C:", "\\QMW\\WORK\\", " 1 ", " 0 ", " 0 ",
                                        "a, \"b\"", "", " 0 ", " 3 ", " 4 "});
  saveSettings(m, 1);
  EXPECT_EQ(TestDrive::readFile(drive.programDir() / "QMW.CFG"), common + " 0 \r\n");
  std::filesystem::remove(drive.programDir() / "QMW.CFG");
  saveSettings(m, 2);
  EXPECT_EQ(TestDrive::readFile(drive.programDir() / "qmw.cfg"), common + " 100 \r\n");
  EXPECT_EQ(con.screen().rowText(10), "Saving your configuration.");
  EXPECT_EQ(m.settings.vnumBase, 0);
}

// Whichever screen saves them, settings that cannot be saved stay in memory as they were: a
// zone of 42 is not put back to 100 without a word.
TEST_F(Shell, FailedSavesKeepTheChanges) {
  m.settings.programPath = "\\NOPE\\";
  m.settings.vnumBase = 42;
  saveSettings(m, 2);
  EXPECT_TRUE(con.everShowed(5, "Path NOT found"));
  EXPECT_EQ(m.settings.programPath, "\\NOPE\\");
  EXPECT_EQ(m.settings.vnumBase, 42);

  con.frames.clear();
  con.cls();
  saveSettings(m, 1);
  EXPECT_TRUE(con.everShowed(5, "Path NOT found"));
  EXPECT_FALSE(con.everShowed(6, "Configuration File Not Found or Error In File! Using Defaults!"));
  EXPECT_EQ(m.settings.programPath, "\\NOPE\\");
  EXPECT_EQ(m.settings.vnumBase, 42);
}

TEST_F(Shell, SaveThatRunsOutOfRoomKeepsTheEarlierFileAndTheSettings) {
  for (int variant : {1, 2}) {
    ModuleFixture f;
    const auto file = f.drive.programDir() / (variant == 1 ? "QMW.CFG" : "qmw.cfg");
    saveSettings(f.m, variant);
    const std::string earlier = TestDrive::readFile(file);
    // Long enough that the disk runs out in the middle of the lines, not only at the close.
    f.m.settings.spareText1 = std::string(40 * 1024, 'x');
    f.m.settings.workPath = "\\ZONES\\";
    const Settings changed = f.m.settings;
    {
      test::FileSizeLimit limit(100);
      saveSettings(f.m, variant);
    }
    EXPECT_TRUE(f.con.everShowed(5, "Disk Full")) << variant;
    EXPECT_EQ(TestDrive::readFile(file), earlier) << variant;
    EXPECT_EQ(f.m.settings, changed) << "a failed write is no failed open: " << variant;
    EXPECT_FALSE(f.m.files.isOpen(1));
  }
}

TEST_F(Shell, SaveToADriveThatDoesNotExistIsReportedOnce) {
  // A drive such as "5:" (written into QMW.CFG by hand) has no directory: the trap asks
  // about it once, and the save gives up as for any open that failed.
  for (int variant : {1, 2}) {
    ModuleFixture f;
    f.m.settings.programDrive = "5:";
    f.con.key(keys::kEnter);  // the one undefined-failure prompt
    saveSettings(f.m, variant);
    EXPECT_EQ(f.con.keysLeft(), 0u) << variant;
    EXPECT_TRUE(f.con.everShowed(6, "ErrorLevel=  68")) << variant;
    EXPECT_EQ(f.m.settings.programDrive, "5:") << variant;  // the settings stay as they were
  }
}

TEST_F(Shell, SettingsSavedComeBackAtTheNextStart) {
  m.settings.vnumBase = 31;
  m.settings.highlightColor = 12;
  saveSettings(m, 1);
  ModuleFixture next;  // a new start; its drive is its own, so copy the file over
  TestDrive::writeFile(next.drive.programDir() / "QMW.CFG",
                       TestDrive::readFile(drive.programDir() / "QMW.CFG"));
  loadSettings(next.m);
  EXPECT_EQ(next.m.settings, m.settings);
}

// --- the error trap ---------------------------------------------------------------

TEST_F(Shell, TrapReportsKnownFailuresUnderTheCurrentTitle) {
  struct Case {
    int number;
    const char* message;
  } cases[] = {{71, "Disk NOT ready"}, {61, "Disk Full"},         {57, "Device I/O error"},
               {64, "Bad File Name"},  {70, "Permission Denied"}, {75, "Path/File access error"},
               {76, "Path NOT found"}, {53, "File Not Found!"}};
  for (const auto& c : cases) {
    ModuleFixture f;
    f.m.screenTitle = ": Save File";
    f.m.scratchText = "C:\\QMW\\WORK\\zone30";
    errorTrap(f.m, c.number);
    EXPECT_EQ(f.con.screen().rowText(5), c.message);
    EXPECT_NE(f.con.screen().rowText(3).find(": Save File"), std::string::npos);
    EXPECT_EQ(f.m.scratchText, "err.dat");
    EXPECT_EQ(f.con.delays.size(), 1u);
  }
}

TEST_F(Shell, TrapAsksAboutUndefinedFailuresAndEndsOnEnd) {
  struct Case {
    const char* answer;
    bool ends;
  } cases[] = {{"end", true},   {"End", true}, {"END", true},     {"end,more", true},
               {"  end", true}, {"", false},   {"ending", false}, {"\"end,\"", false}};
  for (const auto& c : cases) {
    ModuleFixture f;
    f.m.scratchText = "kept";
    f.con.answer(c.answer);
    if (c.ends) {
      EXPECT_THROW(errorTrap(f.m, 62), ModuleEnded) << c.answer;
      continue;
    }
    errorTrap(f.m, 62);
    const Screen& s = f.con.screen();
    EXPECT_EQ(s.rowText(5), "UnDefined Error. Contact " + f.m.maintainerContact);
    EXPECT_EQ(s.rowText(6), "ErrorLevel=  62");
    EXPECT_EQ(s.rowText(7).substr(0, 38), "Press <ENTER> to continue. (or 'END')?");
    EXPECT_EQ(f.m.scratchText, "kept") << c.answer;
  }
}

}  // namespace
}  // namespace qm
