// An object file taken in with the main menu's L on a real terminal: the question before
// affects files are replaced, answered both ways, then the zone in the browser and compiled.
#include <gtest/gtest.h>

#include <fstream>

#include "kit_drive.h"

namespace e2e {
namespace {

// Two zones; the first entry's is taken in.
const char* kObjectFile =
    "* the old zone, as another tool wrote it\n"
    "#3000\n"
    "sign wooden~\n"
    "a wooden sign~\n"
    "A wooden sign stands here.~\n"
    "~\n"
    "12 ab 0\n"
    "0 0 0 0\n"
    "50 0 0\n"
    "E\n"
    "sign wooden~\n"
    "It reads: keep out.\n"
    "~\n"
    "#3005\n"
    "ring silver~\n"
    "a silver ring~\n"
    "A silver ring lies here.~\n"
    "~\n"
    "9 g ab\n"
    "2 0 0 0\n"
    "1 300 30\n"
    "A\n"
    "17 -1\n"
    "#3100\n"
    "stone~\n"
    "a stone~\n"
    "A stone lies here.~\n"
    "~\n"
    "13 0 1\n"
    "0 0 0 0\n"
    "1 0 0\n"
    "$\n";

// Returns as soon as the name is sent, so the caller must wait for the screen that follows. A
// failed ASSERT here leaves only this helper; the wait in the caller then has to end the test.
void load(VtermSession& s, const char* name) {
  s.send("l");
  ASSERT_TRUE(s.waitForText(6, "Filename (or blank to cancel):")) << s.screenDump();
  s.send(name);
  s.send("\r");
}

TEST(ImportJourney, AnObjectFileLoadedWithTheReplaceQuestionAnsweredBothWays) {
  if (!std::filesystem::exists(kBinDir / "oqmw")) GTEST_SKIP() << "oqmw is not built";
  KitDrive drive("import");
  const auto work = drive.programDir() / "WORK";
  writeBytes(work / "old.obj", kObjectFile);
  writeBytes(work / "3005.obe", "A\r\n1 1\r\n");  // another item's affects, from before
  VtermSession s(drive.launch(drive.aloneCopyOf("oqmw")));
  ASSERT_TRUE(s.waitForText(13, "VNum Base=  100", 10s)) << s.screenDump();

  // n: nothing changes.
  load(s, "old.obj");
  ASSERT_TRUE(s.waitForText(9, "Replace 1 affects files in the work directory? (y/n)"))
      << s.screenDump();
  s.send("n");
  ASSERT_TRUE(s.waitForText(11, "(Q)uit")) << s.screenDump();
  EXPECT_TRUE(s.waitForText(13, "VNum Base=  100")) << s.screenDump();
  EXPECT_EQ(readBytes(work / "3005.obe"), "A\r\n1 1\r\n");
  EXPECT_FALSE(std::filesystem::exists(work / "3000.obe"));

  // y: the zone of the first entry comes in; the other is named as left out.
  load(s, "old.obj");
  ASSERT_TRUE(s.waitForText(9, "Replace 1 affects files in the work directory? (y/n)"))
      << s.screenDump();
  s.send("y");
  ASSERT_TRUE(
      s.waitForText(5, "Left out: 1 object of zone 31 (#3100); a work file holds one zone."))
      << s.screenDump();
  ASSERT_TRUE(s.waitForText(7, "Press <ENTER> to continue.")) << s.screenDump();
  s.send("\r");
  ASSERT_TRUE(s.waitForText(13, "VNum Base=  30")) << s.screenDump();
  EXPECT_EQ(readBytes(work / "3005.obe"), "A\r\n17 -1\r\n");

  // The browser shows the sign as if it had been typed.
  s.send("e");
  ASSERT_TRUE(s.waitForText(23, "Press +/- to scan")) << s.screenDump();
  EXPECT_TRUE(s.waitFor([&] { return s.rowText(20) == "Rent Per Day:  0"; })) << s.screenDump();
  EXPECT_EQ(s.rowText(6), "Item#  3000");
  EXPECT_EQ(s.rowText(7), "Alias List: sign wooden");
  EXPECT_EQ(s.rowText(11), "Type Flag: Other");
  EXPECT_EQ(s.rowText(12), "Extra Effects Bitvector: 3  GLOW HUM");
  EXPECT_EQ(s.rowText(18), "Weight:  50");
  s.send("x");
  ASSERT_TRUE(s.waitForText(8, "1) sign wooden: It reads: keep out.")) << s.screenDump();
  s.send("q");
  ASSERT_TRUE(s.waitForText(23, "Press +/- to scan")) << s.screenDump();
  s.send("q");
  ASSERT_TRUE(s.waitForText(11, "(Q)uit")) << s.screenDump();

  s.send("c");
  ASSERT_TRUE(s.waitFor(
      [&] {
        return std::filesystem::exists(drive.programDir() / "30.obj") && s.rowText(11) == "(Q)uit";
      },
      10s))
      << s.screenDump();
  s.send("q");
  ASSERT_TRUE(s.waitForExit(10s)) << "the module did not end";
  EXPECT_EQ(readBytes(drive.programDir() / "30.obj"),
            "#3000\r\n"
            "sign wooden~\r\n"
            "a wooden sign~\r\n"
            "A wooden sign stands here.~\r\n"
            "~\r\n"
            "12 3 0\r\n"
            "0 0 0 0\r\n"
            "50  0  0\r\n"
            "E\r\n"
            "sign wooden~\r\n"
            "It reads: keep out.\r\n"
            "~\r\n"
            "#3005\r\n"
            "ring silver~\r\n"
            "a silver ring~\r\n"
            "A silver ring lies here.~\r\n"
            "~\r\n"
            "9 64 3\r\n"
            "2 0 0 0\r\n"
            "1  300  30\r\n"
            "A\r\n"
            "17 -1\r\n"
            "$\r\n");
}

}  // namespace
}  // namespace e2e
