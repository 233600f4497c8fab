// On the real terminal, what the builder keeps by pressing ENTER stays: a room's exit, with its
// description, door and key, and its flags (the ones the server keeps for itself too); the
// other side of an exit taken away stays unless Y says otherwise; a zone's commands keep
// their numbers and whether they wait on the one before. Each compiled file is the one
// compiled before.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "kit_drive.h"

namespace e2e {
namespace {

const std::filesystem::path kFixtures =
    std::filesystem::path(QMW_SOURCE_DIR) / "tests" / "fixtures";

bool mainMenuShown(VtermSession& s) { return s.waitForText(11, "(Q)uit", 10s); }

// C, and the file it writes once it stands there.
std::string compile(VtermSession& s, const std::filesystem::path& file) {
  std::filesystem::remove(file);
  s.send("c");
  EXPECT_TRUE(s.waitFor([&] { return std::filesystem::exists(file); })) << s.screenDump();
  // The report of the check, when there is one, stands until ENTER.
  if (s.waitFor([&] { return s.screenDump().find("Press <ENTER>") != std::string::npos; },
                1500ms)) {
    s.send("\r");
  }
  EXPECT_TRUE(mainMenuShown(s)) << s.screenDump();
  return readBytes(file);
}

TEST(HeldValuesJourney, EnterKeepsARoomsExitAndFlagsAndTheReverseOfAnExitTakenAway) {
  if (!std::filesystem::exists(kBinDir / "wqmw")) GTEST_SKIP() << "wqmw is not built";
  KitDrive drive("held-rooms");
  std::string rooms = readBytes(kFixtures / "rooms" / "42.wld");
  // The landing with two flags the server keeps for itself (l, p) besides DARK and INDOORS.
  rooms.replace(rooms.find("\n42 ad 0\n"), 9, "\n42 adlp 0\n");
  writeBytes(drive.programDir() / "WORK" / "42.wld", rooms);
  VtermSession s(drive.launch(drive.aloneCopyOf("wqmw")));
  ASSERT_TRUE(mainMenuShown(s)) << s.screenDump();
  s.send("l");
  ASSERT_TRUE(s.waitForText(6, "Filename")) << s.screenDump();
  s.send("42.wld\r");
  ASSERT_TRUE(s.waitForText(9, "Press <ENTER> to continue.")) << s.screenDump();  // l and p said
  s.send("\r");
  ASSERT_TRUE(mainMenuShown(s)) << s.screenDump();
  const std::filesystem::path compiled = drive.programDir() / "42.wld";
  const std::string before = compile(s, compiled);
  ASSERT_NE(before.find("#4201"), std::string::npos) << before;

  s.send("ef");
  ASSERT_TRUE(s.waitForText(12, "A) Exit Down: #4201 door")) << s.screenDump();
  // The exit down: each prompt offers what it holds, and ENTER keeps it.
  s.send("A");
  ASSERT_TRUE(s.waitForText(6, "Exit down leads to room: 4201")) << s.screenDump();
  s.send("\r");
  ASSERT_TRUE(s.waitForText(6, "Exit description")) << s.screenDump();
  s.send("\r");
  ASSERT_TRUE(s.waitForText(6, "Door kind (P, D or K; ENTER keeps D)")) << s.screenDump();
  s.send("\r");
  ASSERT_TRUE(s.waitForText(6, "Door keywords: trapdoor hatch")) << s.screenDump();
  s.send("\r");
  ASSERT_TRUE(s.waitForText(6, "Key object vnum: 4299")) << s.screenDump();
  s.send("\r");
  // Its other side leads back as it is: nothing is asked.
  ASSERT_TRUE(s.waitForText(12, "A) Exit Down: #4201 door")) << s.screenDump();
  // The flags start from the ones held: SPACE alone keeps them, l and p too.
  s.send("3");
  ASSERT_TRUE(s.waitForText(9, "A) *  DARK")) << s.screenDump();
  ASSERT_TRUE(s.waitForText(12, "D) *  INDOORS")) << s.screenDump();
  s.send(" ");
  ASSERT_TRUE(s.waitForText(8, "3) Room Flags: 34825 (adlp) DARK INDOORS")) << s.screenDump();
  s.send("qq");
  ASSERT_TRUE(mainMenuShown(s)) << s.screenDump();
  EXPECT_EQ(compile(s, compiled), before);

  // The exit taken away (ESC erases the room offered): ENTER to the question keeps the
  // other side.
  s.send("efA");
  ASSERT_TRUE(s.waitForText(6, "Exit down leads to room: 4201")) << s.screenDump();
  s.send("\x1b\r");
  ASSERT_TRUE(s.waitForText(6, "Delete the reverse exit of #4201 (up) too? (y/N)"))
      << s.screenDump();
  s.send("\r");
  ASSERT_TRUE(s.waitForText(12, "A) Exit Down: -")) << s.screenDump();
  s.send("q+f");
  ASSERT_TRUE(s.waitForText(5, "Room#  4201")) << s.screenDump();
  ASSERT_TRUE(s.waitForText(12, "9) Exit Up: #4200 door, one way")) << s.screenDump();
  s.send("qq");
  ASSERT_TRUE(mainMenuShown(s)) << s.screenDump();
}

// The trapdoor made a passage: its other side, a door, would change, and the question says
// so on two rows broken at a blank, not cut at the screen's edge; ENTER takes the usual yes.
TEST(HeldValuesJourney, TheReverseQuestionSaysWhatItChangesWhole) {
  if (!std::filesystem::exists(kBinDir / "wqmw")) GTEST_SKIP() << "wqmw is not built";
  KitDrive drive("reverse-rows");
  writeBytes(drive.programDir() / "WORK" / "42.wld", readBytes(kFixtures / "rooms" / "42.wld"));
  VtermSession s(drive.launch(drive.aloneCopyOf("wqmw")));
  ASSERT_TRUE(mainMenuShown(s)) << s.screenDump();
  s.send("l");
  ASSERT_TRUE(s.waitForText(6, "Filename")) << s.screenDump();
  s.send("42.wld\r");
  ASSERT_TRUE(s.waitForText(13, "VNum Base=  42")) << s.screenDump();
  s.send("efA");
  ASSERT_TRUE(s.waitForText(6, "Exit down leads to room: 4201")) << s.screenDump();
  s.send("\r");
  ASSERT_TRUE(s.waitForText(6, "Exit description")) << s.screenDump();
  s.send("\r");
  ASSERT_TRUE(s.waitForText(6, "Door kind (P, D or K; ENTER keeps D)")) << s.screenDump();
  s.send("p");
  ASSERT_TRUE(s.waitForText(6, "Make the reverse exit of #4201 (up) lead back here too? (Y/n)"))
      << s.screenDump();
  // The rows under the question may arrive after it on a busy machine: wait for the last.
  EXPECT_TRUE(s.waitForText(8, "key and keywords.")) << s.screenDump();
  EXPECT_EQ(s.rowText(7),
            "It leads back as door, key 4299, 'trapdoor hatch': it takes this exit's door,");
  EXPECT_EQ(s.rowText(8), "key and keywords.");
  s.send("\r");
  ASSERT_TRUE(s.waitForText(12, "A) Exit Down: #4201 passage")) << s.screenDump();
  s.send("q+f");
  ASSERT_TRUE(s.waitForText(12, "9) Exit Up: #4200 passage")) << s.screenDump();
  s.send("qq");
  ASSERT_TRUE(mainMenuShown(s)) << s.screenDump();
}

TEST(HeldValuesJourney, EnterThroughACommandKeepsIt) {
  if (!std::filesystem::exists(kBinDir / "zqmw")) GTEST_SKIP() << "zqmw is not built";
  KitDrive drive("held-zone");
  const auto work = drive.programDir() / "WORK";
  for (const char* f : {"30.wld", "30.mob", "30.obj"}) {
    std::filesystem::copy_file(kFixtures / "zones" / "world" / f, work / f);
  }
  std::filesystem::copy_file(kFixtures / "zones" / "grounds.zon", work / "30.zon");
  VtermSession s(drive.launch(drive.aloneCopyOf("zqmw")));
  ASSERT_TRUE(mainMenuShown(s)) << s.screenDump();
  s.send("l");
  ASSERT_TRUE(s.waitForText(6, "Filename")) << s.screenDump();
  s.send("30.zon\r");
  ASSERT_TRUE(s.waitFor([&] {
    return s.screenDump().find("Imported zone 30") != std::string::npos;
  })) << s.screenDump();
  const std::filesystem::path compiled = drive.programDir() / "30.zon";
  const std::string before = compile(s, compiled);
  ASSERT_NE(before.find("M 1 3000 2 3002"), std::string::npos) << before;
  // Every command edited with ENTER alone at each of its screens: the list, then E on each.
  s.send("e");
  ASSERT_TRUE(s.waitForText(23, "I Insert")) << s.screenDump();
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE("command " + std::to_string(n));
    s.send("e");
    ASSERT_TRUE(s.waitForText(5, "Command " + std::to_string(n) + ":")) << s.screenDump();
    // The list's keys on row 23 go last: a slow terminal may show them a while after the
    // command's first rows.
    ASSERT_TRUE(s.waitFor([&] { return s.rowText(23).empty(); })) << s.screenDump();
    // ENTER at each screen of the command until the list is back: after each, the next
    // screen is awaited (the command's next question on row 6, or the list's keys on row 23,
    // which a slow terminal may show well after the list's first rows), so that no ENTER
    // goes to the list.
    // The list is back only when its keys and its own heading both stand: a frame drawn
    // part way may show one without the other.
    const auto listBack = [&] {
      return s.rowText(23).rfind("I Insert", 0) == 0 && s.rowText(5).rfind("Command ", 0) != 0;
    };
    // A screen is judged only once it has stood still a while: a frame seen part drawn would
    // count as one more question, and its ENTER would go to the list, which edits again.
    const auto settled = [&] {
      for (int i = 0; i < 50; ++i) {
        const std::string shown = s.screenDump();
        if (!s.waitFor([&] { return s.screenDump() != shown; }, 200ms)) return;
      }
    };
    settled();
    for (int i = 0; i < 6 && !listBack(); ++i) {
      const std::string asked = s.rowText(6);
      s.send("\r");
      ASSERT_TRUE(s.waitFor([&] {
        if (listBack()) return true;
        const std::string now = s.rowText(6);
        return s.rowText(5).rfind("Command ", 0) == 0 && !now.empty() && now != asked;
      })) << s.screenDump();
      settled();
    }
    ASSERT_TRUE(s.waitFor(listBack)) << s.screenDump();
    s.send("\x1b[B");  // Down: the next command
  }
  s.send("q");
  ASSERT_TRUE(mainMenuShown(s)) << s.screenDump();
  EXPECT_EQ(compile(s, compiled), before);
}

}  // namespace
}  // namespace e2e
