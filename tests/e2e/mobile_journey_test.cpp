// The mobile module on a real terminal, reached from the launcher: one mobile edited through
// every screen, saved, emptied, loaded back, compiled, and the way back to the launcher.
#include <gtest/gtest.h>

#include <fstream>

#include "kit_drive.h"

namespace e2e {
namespace {

// Follows one mobile from the launcher through editing, saving, deleting, loading and compiling,
// then back to the launcher. editTheBaker types the values, and expectTheBakerInTheBrowser checks
// them twice, after the typing and after the reload, so a value lost in the work file shows up in
// the second check. The compiled bytes are then compared with the same values. Changing one answer
// therefore means changing the browser rows and the expected file with it.
constexpr int kDefault = 6;    // cyan, the default colour of the kit's configuration
constexpr int kHighlight = 1;  // red, its highlight colour

// Row 12 alone could match while the menu is still being drawn, so the cursor must also have come
// to rest at row 22, column 1.
bool launcherShown(VtermSession& s) {
  return s.waitFor([&] { return s.rowText(12) == "Q)uit" && s.cursor() == std::pair{22, 1}; }, 10s);
}

// Any base is accepted here; the test checks for 100 itself on first entry.
bool mainMenuShown(VtermSession& s) {
  return s.waitFor(
      [&] {
        return s.rowText(3).find("Mobile Module v1.0: Main Menu") != std::string::npos &&
               s.rowText(13).starts_with("VNum Base=");
      },
      10s);
}

// A number screen: its prompt, then the answer; a refused answer first, when given, must
// bring the range below the example.
void answerNumber(VtermSession& s, const std::string& prompt, const std::string& answer,
                  const std::string& refused = "", const std::string& range = "") {
  // Waiting for the prompt first keeps an answer from reaching the screen before it.
  ASSERT_TRUE(s.waitForText(6, prompt + " ?")) << s.screenDump();
  if (!refused.empty()) {
    s.send(refused + "\r");
    ASSERT_TRUE(s.waitForText(8, range)) << s.screenDump();
    // The row must equal the prompt and its question mark exactly, so the refused text is gone
    // before the good answer is typed.
    ASSERT_TRUE(s.waitFor([&] { return s.rowText(6) == prompt + " ?"; })) << s.screenDump();
  }
  s.send(answer + "\r");
}

// Answers the screens in the order in which the module brings them up. A new or moved screen must
// be matched here, or the next wait runs out.
void editTheBaker(VtermSession& s) {
  s.send("E");
  ASSERT_TRUE(s.waitForText(7, "Example: baker fat")) << s.screenDump();
  EXPECT_EQ(s.rowText(6), "Alias List: ?");
  s.send("\r");  // an empty alias list is refused with the reason
  ASSERT_TRUE(s.waitForText(8, "alias list: empty")) << s.screenDump();
  s.send("baker fat\r");
  ASSERT_TRUE(s.waitForText(7, "Example: the baker")) << s.screenDump();
  s.send("the baker\r");
  ASSERT_TRUE(s.waitForText(7, "Example: The baker looks at you calmly.")) << s.screenDump();
  s.send("The baker looks at you calmly.\r");

  ASSERT_TRUE(s.waitForText(6, "Detailed Description:")) << s.screenDump();
  // The @ on a line of its own ends the description; it does not appear in the compiled text.
  s.send("A fat, nice looking baker.\rBut you can see scars.\r@\r");

  ASSERT_TRUE(s.waitForText(8, "Action Bitvector:")) << s.screenDump();
  // The row of D stands empty on the left: ISNPC is not offered.
  EXPECT_TRUE(s.waitFor([&] { return s.rowText(12) == std::string(25, ' ') + "N)    NOCHARM"; }))
      << s.screenDump();
  // b sets SENTINEL, and d must change nothing because its row is empty. Had d counted, the flags
  // would come to 2 + 8 = 10, not the 2 the browser is expected to show.
  s.send("bd");
  ASSERT_TRUE(s.waitForText(10, "B) *  SENTINEL")) << s.screenDump();
  // Column 4 holds the star of the chosen flag.
  EXPECT_EQ(s.fgColorIndex(10, 4), kHighlight);
  // The space leaves the flag screen for the next one, as it does after the a below.
  s.send(" ");
  ASSERT_TRUE(s.waitForText(8, "Affect Bitvector:")) << s.screenDump();
  s.send("a ");

  // The refused answers lie outside the range, such as 1200 against a limit of 1000, or are not
  // whole numbers, such as 1.5 for the armour class.
  answerNumber(s, "Alignment:", "900", "1200", "Type a whole number from -1000 to 1000.");
  answerNumber(s, "Level:", "33", "-1", "Type a whole number from 0 to 2147483647.");
  answerNumber(s, "THAC0:", "0");
  answerNumber(s, "Armour Class:", "-10", "1.5", "Type a whole number from -214748364");
  answerNumber(s, "Hit Points X (dice):", "1");
  answerNumber(s, "Hit Points Y (sides):", "1");
  answerNumber(s, "Hit Points Z (added):", "30000");
  answerNumber(s, "Bare-Hand Damage X (dice):", "2");
  answerNumber(s, "Bare-Hand Damage Y (sides):", "8");
  answerNumber(s, "Bare-Hand Damage Z (added):", "18");
  answerNumber(s, "Gold:", "100", "-5", "Type a whole number from 0 to 2147483647.");
  answerNumber(s, "Experience:", "160000");
  ASSERT_TRUE(s.waitForText(12, " 1 mortally wounded")) << "the positions\n" << s.screenDump();
  answerNumber(s, "Load Position:", "8", "9", "Type a whole number from 0 to 8.");
  answerNumber(s, "Default Position:", "8");
  ASSERT_TRUE(s.waitForText(11, " 0 neutral")) << "the sexes\n" << s.screenDump();
  answerNumber(s, "Sex:", "1", "3", "Type a whole number from 0 to 2.");
  answerNumber(s, "Str:", "18", "26", "Type a whole number from 3 to 25, or nothing");
  answerNumber(s, "StrAdd:", "50");
  // An empty answer leaves an ability unset: the browser shows a dash for it and the compiled
  // entry has no line for it.
  for (const char* unset : {"Int:", "Wis:", "Dex:", "Con:", "Cha:"}) answerNumber(s, unset, "");
  ASSERT_TRUE(s.waitForText(14, " 3 slash")) << "the attack types\n" << s.screenDump();
  answerNumber(s, "Bare-Hand Attack:", "3", "15", "Type a whole number from 0 to 14, or nothing");
}

void expectTheBakerInTheBrowser(VtermSession& s) {
  ASSERT_TRUE(s.waitForText(23, "Press +/- to scan")) << s.screenDump();
  // The last line of the description is awaited first, because the rows after it are read once,
  // without waiting.
  ASSERT_TRUE(s.waitFor([&] { return s.rowText(20) == "  But you can see scars."; }))
      << s.screenDump();
  EXPECT_EQ(s.rowText(6), "Mobile#  10000");
  EXPECT_EQ(s.rowText(7), "Alias List: baker fat");
  // Each letter stands for one bit, counted from a = 1, so b gives 2.
  EXPECT_EQ(s.rowText(10), "Action Flags: 2 (b)");
  EXPECT_EQ(s.rowText(11), "Affect Flags: 1 (a)");
  EXPECT_EQ(s.rowText(12), "Alignment: 900   Level: 33   THAC0: 0   Armour Class: -10");
  EXPECT_EQ(s.rowText(13), "Hit Points: 1d1+30000   Bare-Hand Damage: 2d8+18");
  EXPECT_EQ(s.rowText(16), "Sex: 1 male   Bare-Hand Attack: 3 slash");
  EXPECT_EQ(s.rowText(17), "Str: 18   StrAdd: 50   Int: -   Wis: -   Dex: -   Con: -   Cha: -");
  EXPECT_EQ(s.fgColorIndex(7, 1), kDefault);
  // "Alias List: " takes 12 columns, so column 13 is the first letter of the value, drawn in the
  // other colour than its label.
  EXPECT_EQ(s.fgColorIndex(7, 13), kHighlight);
}

TEST(MobileJourney, FromTheLauncherEditSaveLoadCompileAndBack) {
  if (!std::filesystem::exists(kBinDir / "qmw") || !std::filesystem::exists(kBinDir / "mqmw")) {
    GTEST_SKIP() << "qmw or mqmw is not built";
  }
  KitDrive drive("mobile");
  // Started from the build's own directory rather than as a lone copy, so the launcher and the
  // mobile module can find each other.
  VtermSession s(drive.launch(kBinDir / "qmw"));
  ASSERT_TRUE(launcherShown(s)) << s.screenDump();

  s.send("M");
  ASSERT_TRUE(mainMenuShown(s)) << s.screenDump();
  EXPECT_EQ(s.rowText(3),
            std::string(15, ' ') + "Quillmere Workshop: Mobile Module v1.0: Main Menu");
  EXPECT_EQ(s.rowText(13), "VNum Base=  100");

  // This key opens the browser at mobile 10000, the first of base 100; the E sent by editTheBaker
  // then starts the editing there.
  s.send("e");
  ASSERT_TRUE(s.waitForText(6, "Mobile#  10000")) << s.screenDump();
  // A failed ASSERT in a helper returns from that helper alone. The wrapper stops the test as
  // well, which would otherwise go on typing into the wrong screen.
  ASSERT_NO_FATAL_FAILURE(editTheBaker(s));
  ASSERT_NO_FATAL_FAILURE(expectTheBakerInTheBrowser(s));

  // Saved, then deleted from the table, then loaded back from the work file.
  s.send("q");
  ASSERT_TRUE(mainMenuShown(s)) << s.screenDump();
  s.send("s");
  ASSERT_TRUE(s.waitForText(6, "Filename (or blank to cancel):")) << s.screenDump();
  s.send("mob100\r");
  ASSERT_TRUE(mainMenuShown(s)) << s.screenDump();
  EXPECT_TRUE(std::filesystem::exists(drive.programDir() / "WORK" / "mob100"));

  // e opens the browser and d asks for the deletion, both sent at once.
  s.send("ed");
  ASSERT_TRUE(s.waitForText(6, "Delete Mobile: Are you sure? (y/n)")) << s.screenDump();
  s.send("y");
  // The empty alias list proves the mobile is gone from memory, so what the browser shows after
  // the load must come from mob100.
  ASSERT_TRUE(s.waitFor([&] { return s.rowText(7) == "Alias List:"; })) << s.screenDump();
  s.send("q");
  ASSERT_TRUE(mainMenuShown(s)) << s.screenDump();
  s.send("l");
  ASSERT_TRUE(s.waitForText(6, "Filename (or blank to cancel):")) << s.screenDump();
  s.send("mob100\r");
  ASSERT_TRUE(mainMenuShown(s)) << s.screenDump();
  s.send("e");
  ASSERT_NO_FATAL_FAILURE(expectTheBakerInTheBrowser(s));
  s.send("q");
  ASSERT_TRUE(mainMenuShown(s)) << s.screenDump();

  // Compiled: the server's entry, the E section holding what was set.
  s.send("c");
  const auto mobFile = drive.programDir() / "100.mob";
  ASSERT_TRUE(s.waitFor([&] { return std::filesystem::exists(mobFile); }, 10s)) << s.screenDump();
  // The file can exist before it is fully written, so the menu's return is awaited before the
  // bytes are read.
  ASSERT_TRUE(mainMenuShown(s)) << s.screenDump();
  // The line ending in E announces the named values, which a lone E closes. The action flags are
  // written as 2, with nothing added for the ISNPC that the edit screen does not offer.
  EXPECT_EQ(readBytes(mobFile),
            "#10000\r\n"
            "baker fat~\r\n"
            "the baker~\r\n"
            "The baker looks at you calmly.\r\n"
            "~\r\n"
            "A fat, nice looking baker.\r\n"
            "But you can see scars.\r\n"
            "~\r\n"
            "2 1 900 E\r\n"
            "33 0 -10 1d1+30000 2d8+18\r\n"
            "100 160000\r\n"
            "8 8 1\r\n"
            "BareHandAttack: 3\r\n"
            "Str: 18\r\n"
            "StrAdd: 50\r\n"
            "E\r\n"
            "$\r\n");

  s.send("q");
  ASSERT_TRUE(launcherShown(s)) << "back in the launcher\n" << s.screenDump();
  EXPECT_NE(s.rowText(3).find("Welcome to the Quillmere Workshop!"), std::string::npos);
  // Leaving the kit: with no quit module installed the launcher ends with its report, and
  // the terminal is handed back whole.
  s.send("q");
  ASSERT_TRUE(s.waitForExit(5s)) << s.screenDump();
  EXPECT_EQ(s.restorationProblems(), "");
}

}  // namespace
}  // namespace e2e
