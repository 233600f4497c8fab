// Extra descriptions on a real terminal: one added with the browser's X reaches the
// compiled object file, editing the item again (its fields kept, an affect added) keeps it,
// and E changes one line of its text in the line editor.
#include <gtest/gtest.h>

#include <fstream>

#include "kit_drive.h"

namespace e2e {
namespace {

// The field editor on the item shown: a key (type 18) with no flags and the affects given.
void editKey(VtermSession& s, const std::string& affects) {
  s.send("E");
  ASSERT_TRUE(s.waitForText(6, "Alias List: ?")) << s.screenDump();
  s.send("key brass\ra brass key\rA brass key lies here.\r");
  ASSERT_TRUE(s.waitForText(6, "Type Flag:")) << s.screenDump();
  s.send("r");
  ASSERT_TRUE(s.waitForText(8, "Extra (Effects) Bitvector:")) << s.screenDump();
  s.send(" ");
  ASSERT_TRUE(s.waitForText(8, "Wear Bitvector:")) << s.screenDump();
  s.send("a ");
  ASSERT_TRUE(s.waitForText(6, "Weight: ?")) << s.screenDump();
  s.send("1\r10\r0\r");
  ASSERT_TRUE(s.waitForText(6, "Location Value: ?")) << s.screenDump();
  s.send(affects);
  ASSERT_TRUE(s.waitForText(23, "Press +/- to scan")) << s.screenDump();
}

// E over the item present: each field offered (ENTER keeps it, SPACE the flags), then its
// affects listed, where A adds the one given and Q leaves.
void editKeyAgain(VtermSession& s, const std::string& affect) {
  s.send("E");
  ASSERT_TRUE(s.waitForText(6, "Alias List: ? key brass")) << s.screenDump();
  s.send("\r\r\r");
  ASSERT_TRUE(s.waitForText(6, "Type Flag: Key   (ENTER alone keeps it)")) << s.screenDump();
  s.send("\r");
  ASSERT_TRUE(s.waitForText(8, "Extra (Effects) Bitvector:")) << s.screenDump();
  s.send(" ");
  ASSERT_TRUE(s.waitForText(8, "Wear Bitvector:")) << s.screenDump();
  s.send(" ");
  ASSERT_TRUE(s.waitForText(6, "Weight: ? 1")) << s.screenDump();
  s.send("\r\r\r");
  ASSERT_TRUE(s.waitForText(23, "Press A to Add, 1-6 to Change one")) << s.screenDump();
  s.send("a");
  ASSERT_TRUE(s.waitForText(6, "Location Value: ?")) << s.screenDump();
  s.send(affect);
  ASSERT_TRUE(s.waitForText(8, " 1)")) << s.screenDump();
  s.send("q");
  ASSERT_TRUE(s.waitForText(23, "Press +/- to scan")) << s.screenDump();
}

void compile(VtermSession& s, const KitDrive& drive) {
  std::filesystem::remove(drive.programDir() / "100.obj");
  s.send("q");
  ASSERT_TRUE(s.waitForText(11, "(Q)uit")) << s.screenDump();
  s.send("c");
  ASSERT_TRUE(s.waitFor(
      [&] {
        return std::filesystem::exists(drive.programDir() / "100.obj") && s.rowText(11) == "(Q)uit";
      },
      10s))
      << s.screenDump();
}

TEST(ExtraDescriptionsJourney, AddedWithXCompiledAndKeptByAnAffectsEdit) {
  if (!std::filesystem::exists(kBinDir / "oqmw")) GTEST_SKIP() << "oqmw is not built";
  KitDrive drive("extras");
  VtermSession s(drive.launch(drive.aloneCopyOf("oqmw")));
  ASSERT_TRUE(s.waitForText(13, "VNum Base=  100", 10s)) << s.screenDump();
  // Each screen's last row says what ENTER and ESC do there: the main menu's row 24, and the
  // browser's row 25 under its row of keys.
  ASSERT_TRUE(s.waitForText(24, "A letter chooses; ENTER and ESC choose nothing here."))
      << s.screenDump();
  s.send("e");
  ASSERT_TRUE(s.waitForText(23, "Press +/- to scan")) << s.screenDump();
  ASSERT_TRUE(s.waitForText(25, "ENTER and ESC do nothing here; Q returns.")) << s.screenDump();
  editKey(s, "0\r");

  // X: the item has none yet; A adds one, its text over two lines; a ~ is refused.
  s.send("x");
  // The screen's last row first: the rows above it have come by then.
  ASSERT_TRUE(s.waitForText(23, "Press A to Add, D to Delete by number, or Q to Quit."))
      << s.screenDump();
  EXPECT_NE(s.rowText(3).find(": Extra Descriptions"), std::string::npos);
  EXPECT_EQ(s.rowText(8), "No extra descriptions.");
  s.send("a");
  ASSERT_TRUE(s.waitForText(6, "Keywords (or blank to cancel):")) << s.screenDump();
  s.send("engraving letters\r");
  ASSERT_TRUE(s.waitForText(8, "a line holding only @ ends it.")) << s.screenDump();
  s.send("Made in ~Tharn.\r");
  ASSERT_TRUE(s.waitForText(10, "A ~ would end the text there for the server")) << s.screenDump();
  s.send("Made in Tharn.\rBy the guild.\r@\r");
  ASSERT_TRUE(s.waitForText(8, "1) engraving letters: Made in Tharn.")) << s.screenDump();
  s.send("q");
  ASSERT_TRUE(s.waitForText(23, "Press +/- to scan")) << s.screenDump();

  const std::string extra =
      "E\r\n"
      "engraving letters~\r\n"
      "Made in Tharn.\r\n"
      "By the guild.\r\n~\r\n";
  const std::string entry =
      "#10000\r\n"
      "key brass~\r\n"
      "a brass key~\r\n"
      "A brass key lies here.~\r\n"
      "~\r\n"
      "18 0 1\r\n"
      "0 0 0 0\r\n"
      "1  10  0\r\n";
  compile(s, drive);
  EXPECT_EQ(readBytes(drive.programDir() / "100.obj"), entry + extra + "$\r\n");

  // The item edited again, with one affect: the extra description stays, before it.
  s.send("e");
  ASSERT_TRUE(s.waitForText(23, "Press +/- to scan")) << s.screenDump();
  editKeyAgain(s, "17\r-2\r");
  compile(s, drive);
  EXPECT_EQ(readBytes(drive.programDir() / "100.obj"), entry + extra + "A\r\n17 -2\r\n$\r\n");

  // E over it: the keywords offered and kept by ENTER, the text in the line editor, its
  // second line changed in place; the first stays as it was.
  s.send("e");
  ASSERT_TRUE(s.waitForText(23, "Press +/- to scan")) << s.screenDump();
  s.send("x");
  ASSERT_TRUE(s.waitForText(23, "Press A to Add, D to Delete by number, or Q to Quit."))
      << s.screenDump();
  s.send("e");
  ASSERT_TRUE(s.waitForText(21, "Edit number (or blank to cancel):")) << s.screenDump();
  s.send("1\r");
  ASSERT_TRUE(s.waitForText(6, "Keywords: engraving letters")) << s.screenDump();
  s.send("\r");
  ASSERT_TRUE(s.waitForText(22, "Command, or the text's new first line:")) << s.screenDump();
  EXPECT_EQ(s.rowText(6), "Text of engraving letters (2 lines)");
  EXPECT_EQ(s.rowText(7), "  1 Made in Tharn.");
  EXPECT_EQ(s.rowText(8), "  2 By the guild.");
  // The keys row is drawn after the prompt above it: awaited, not read at once.
  EXPECT_TRUE(s.waitFor([&] {
    return s.rowText(24) ==
           "ENTER alone keeps the text and leaves; ESC erases; a line typed starts it anew.";
  })) << s.screenDump();
  s.send("c 2\r");
  ASSERT_TRUE(s.waitForText(22, "Line 2: By the guild.")) << s.screenDump();
  s.send("\x1b");  // ESC erases the line offered
  ASSERT_TRUE(s.waitForText(22, "Line 2:")) << s.screenDump();
  s.send("By the old guild.\r");
  ASSERT_TRUE(s.waitForText(8, "  2 By the old guild.")) << s.screenDump();
  s.send("\r");
  ASSERT_TRUE(s.waitForText(8, "1) engraving letters: Made in Tharn.")) << s.screenDump();
  s.send("q");
  ASSERT_TRUE(s.waitForText(23, "Press +/- to scan")) << s.screenDump();
  compile(s, drive);
  EXPECT_EQ(readBytes(drive.programDir() / "100.obj"),
            entry + "E\r\nengraving letters~\r\nMade in Tharn.\r\nBy the old guild.\r\n~\r\n" +
                "A\r\n17 -2\r\n$\r\n");

  s.send("q");
  ASSERT_TRUE(s.waitForExit(10s)) << "the module did not end";
}

}  // namespace
}  // namespace e2e
