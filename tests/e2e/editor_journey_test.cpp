// The object editor on a real terminal: the browser, one item edited through every screen,
// and the browser showing it with its new values.
#include <gtest/gtest.h>

#include <fstream>

#include "kit_drive.h"

namespace e2e {
namespace {

// The module alone (its Q ends it), with the flag editors showing their running total.
Launch editorLaunch(const KitDrive& drive) {
  return drive.launch(drive.aloneCopyOf("oqmw"), {}, {{"QMW_DEBUG_FLAG", " 1"}});
}

constexpr int kDefault = 6;    // cyan, the default colour of the kit's configuration
constexpr int kHighlight = 1;  // red, its highlight colour

TEST(EditorJourney, EditAnItemThroughEveryScreenAndSeeItInTheBrowser) {
  if (!std::filesystem::exists(kBinDir / "oqmw")) GTEST_SKIP() << "oqmw is not built";
  KitDrive drive("editor");
  VtermSession s(editorLaunch(drive));
  ASSERT_TRUE(s.waitForText(11, "(Q)uit", 10s)) << s.screenDump();
  ASSERT_TRUE(s.waitForText(13, "VNum Base=")) << s.screenDump();

  // The browser starts on item 1; "+" steps to item 2.
  s.send("e");
  ASSERT_TRUE(s.waitForText(23, "Press +/- to scan")) << s.screenDump();
  EXPECT_EQ(s.rowText(6), "Item#  10000");
  s.send("+");
  ASSERT_TRUE(s.waitForText(6, "Item#  10001")) << s.screenDump();

  // The texts.
  s.send("E");
  ASSERT_TRUE(s.waitForText(7, "Example: sword long shiny")) << s.screenDump();
  EXPECT_EQ(s.rowText(6), "Alias List: ?");
  s.send("lamp brass, old\r");
  ASSERT_TRUE(s.waitForText(7, "Example: a long, green stick")) << s.screenDump();
  s.send("a brass lamp, dented\r");
  ASSERT_TRUE(s.waitForText(7, "Example: A furled umbrella is lying here.")) << s.screenDump();
  s.send("A brass lamp stands here.\r");

  // The type: a refused letter shows the list again, the letter A chooses Light.
  ASSERT_TRUE(s.waitForText(7, "Choose a Letter A - W (corresponds w/ table.)")) << s.screenDump();
  ASSERT_TRUE(s.waitForText(9, "A  Light")) << s.screenDump();
  EXPECT_EQ(s.rowText(6), "Type Flag:");
  s.send("f");
  s.send("a");

  // Extra flags, with the debug total.
  ASSERT_TRUE(s.waitForText(8, "Extra (Effects) Bitvector:")) << s.screenDump();
  ASSERT_TRUE(s.waitForText(19, "Total = 0")) << s.screenDump();
  s.send("ak");
  ASSERT_TRUE(s.waitForText(19, "Total =  1025")) << s.screenDump();
  EXPECT_EQ(s.rowText(9), "A) *  GLOW               K) *  ANTI_EVIL");
  EXPECT_EQ(s.fgColorIndex(9, 4), kHighlight);
  EXPECT_EQ(s.fgColorIndex(9, 7), kDefault);
  s.send(" ");

  // Wear flags.
  ASSERT_TRUE(s.waitForText(8, "Wear Bitvector:")) << s.screenDump();
  s.send("aq");
  ASSERT_TRUE(s.waitFor([&] { return s.rowText(19) == std::string(59, ' ') + "Total =  1"; }))
      << s.screenDump();
  s.send(" ");

  // The light's value: only "0" or "-1"; anything else asks again.
  ASSERT_TRUE(s.waitForText(7, "Light Source Value: 0 = Burned Out, -1 = Eternal Light Source."))
      << s.screenDump();
  ASSERT_TRUE(s.waitForText(6, "Value: ?")) << s.screenDump();
  s.send("24\r");
  ASSERT_TRUE(s.waitFor([&] { return s.rowText(6) == "Value: ?"; })) << s.screenDump();
  s.send("-1\r");

  // Weight, cost and rent.
  ASSERT_TRUE(s.waitForText(6, "Weight: ?")) << s.screenDump();
  s.send("2.5\r");
  ASSERT_TRUE(s.waitForText(6, "Cost (in gold): ?")) << s.screenDump();
  s.send("007\r");
  ASSERT_TRUE(s.waitForText(6, "Rent Per Day (in gold): ?")) << s.screenDump();
  s.send("-10\r");

  // No affects: "0" at the first location ends the affects editor.
  ASSERT_TRUE(s.waitForText(6, "Location Value: ?")) << s.screenDump();
  ASSERT_TRUE(
      s.waitForText(8, "Add Affect: Choose 1-24 from table, or 0 to Quit adding affects. (6 Max)"))
      << s.screenDump();
  s.send("0\r");

  // Back in the browser, on the same item, with the new values in the highlight colour.
  ASSERT_TRUE(s.waitForText(23, "Press +/- to scan")) << s.screenDump();
  EXPECT_EQ(s.rowText(6), "Item#  10001");
  EXPECT_EQ(s.rowText(7), "Alias List: lamp brass");
  EXPECT_EQ(s.rowText(8), "Short Description: a brass lamp, dented");
  EXPECT_EQ(s.rowText(9), "Long Description: A brass lamp stands here.");
  EXPECT_EQ(s.rowText(11), "Type Flag: Light");
  EXPECT_EQ(s.rowText(12), "Extra Effects Bitvector: 1025  GLOW ANTI_EVIL");
  EXPECT_EQ(s.rowText(13), "Wear BitVector: 1  TAKE");
  EXPECT_EQ(s.rowText(16), "Value 2: -1");
  EXPECT_EQ(s.rowText(18), "Weight:  2.5");
  EXPECT_EQ(s.rowText(19), "Cost:  7");
  EXPECT_EQ(s.rowText(20), "Rent Per Day: -10");
  EXPECT_EQ(s.fgColorIndex(7, 1), kDefault);
  EXPECT_EQ(s.fgColorIndex(7, 13), kHighlight);

  // The item before it is still empty; the edited one is there when scanned back to.
  s.send("-");
  ASSERT_TRUE(s.waitForText(6, "Item#  10000")) << s.screenDump();
  // The rows below the one waited for may still be on their way.
  EXPECT_TRUE(s.waitFor([&] { return s.rowText(7) == "Alias List:"; })) << s.screenDump();
  s.send("+");
  ASSERT_TRUE(s.waitForText(7, "Alias List: lamp brass")) << s.screenDump();

  s.send("q");
  ASSERT_TRUE(s.waitForText(11, "(Q)uit")) << s.screenDump();
  s.send("q");
  auto ending = s.waitForExit(5s);
  ASSERT_TRUE(ending) << "the module did not end";
  EXPECT_EQ(s.restorationProblems(), "");
}

// A weapon with two affects, edited, saved as a work file and compiled: the object file's
// entry is what the server loads.
TEST(EditorJourney, WeaponWithTwoAffectsSavedAndCompiled) {
  if (!std::filesystem::exists(kBinDir / "oqmw")) GTEST_SKIP() << "oqmw is not built";
  KitDrive drive("editor");
  VtermSession s(editorLaunch(drive));
  ASSERT_TRUE(s.waitForText(13, "VNum Base=  100", 10s)) << s.screenDump();

  s.send("eE");
  ASSERT_TRUE(s.waitForText(6, "Alias List: ?")) << s.screenDump();
  s.send(
      "sword long\r"
      "a long sword\r"
      "A long sword lies here.\r");
  ASSERT_TRUE(s.waitForText(6, "Type Flag:")) << s.screenDump();
  s.send("e");  // Weapon
  ASSERT_TRUE(s.waitForText(8, "Extra (Effects) Bitvector:")) << s.screenDump();
  s.send("g ");  // MAGIC
  ASSERT_TRUE(s.waitForText(8, "Wear Bitvector:")) << s.screenDump();
  s.send("an ");  // TAKE and WIELD
  ASSERT_TRUE(s.waitForText(7, "Damage Dice Value: Number of damage dice [x] of (xdy+1)."))
      << s.screenDump();
  s.send("2\r");
  ASSERT_TRUE(s.waitForText(7, "Damage Dice Value: Size of damage dice [y] of (xdy+1)."))
      << s.screenDump();
  s.send("5\r");
  ASSERT_TRUE(s.waitForText(7, "Weapon Type Value: Weapon type for damage messages."))
      << s.screenDump();
  ASSERT_TRUE(s.waitFor([&] { return s.rowText(11).find("0 hit") != std::string::npos; }))
      << "the weapon table is listed from row 9\n"
      << s.screenDump();
  s.send("3\r");
  ASSERT_TRUE(s.waitForText(6, "Weight: ?")) << s.screenDump();
  s.send(
      "12\r"
      "500\r"
      "50\r");
  ASSERT_TRUE(s.waitForText(6, "Location Value: ?")) << s.screenDump();
  s.send(
      "18\r"
      "2\r");
  ASSERT_TRUE(s.waitFor([&] { return s.rowText(7).empty(); })) << s.screenDump();
  ASSERT_TRUE(s.waitForText(6, "Location Value: ?")) << s.screenDump();
  s.send(
      "19\r"
      "1\r"
      "0\r");
  ASSERT_TRUE(s.waitForText(23, "Press +/- to scan")) << s.screenDump();
  EXPECT_EQ(s.rowText(11), "Type Flag: Weapon");

  // Show Affects lists the two records.
  s.send("a");
  ASSERT_TRUE(s.waitForText(10, "Press <ENTER> to continue.")) << s.screenDump();
  EXPECT_EQ(s.rowText(6), "A");
  EXPECT_EQ(s.rowText(7), "18 2");
  EXPECT_EQ(s.rowText(8), "A");
  EXPECT_EQ(s.rowText(9), "19 1");
  s.send("\r");
  ASSERT_TRUE(s.waitForText(23, "Press +/- to scan")) << s.screenDump();

  // Save, compile, quit.
  s.send("q");
  ASSERT_TRUE(s.waitForText(11, "(Q)uit")) << s.screenDump();
  s.send("s");
  ASSERT_TRUE(s.waitForText(6, "Filename (or blank to cancel):")) << s.screenDump();
  s.send("zone100\r");
  ASSERT_TRUE(s.waitForText(11, "(Q)uit")) << s.screenDump();
  s.send("c");
  ASSERT_TRUE(s.waitFor([&] {
    return std::filesystem::exists(drive.programDir() / "100.obj") && s.rowText(11) == "(Q)uit";
  })) << s.screenDump();
  s.send("q");
  ASSERT_TRUE(s.waitForExit(10s)) << "the module did not end";

  EXPECT_EQ(readBytes(drive.programDir() / "100.obj"),
            "#10000\r\n"
            "sword long~\r\n"
            "a long sword~\r\n"
            "A long sword lies here.~\r\n"
            "~\r\n"
            "5 64 8193\r\n"
            "0 2 5 3\r\n"
            "12  500  50\r\n"
            "A\r\n"
            "18 2\r\n"
            "A\r\n"
            "19 1\r\n"
            "$\r\n");
  const std::string work = readBytes(drive.programDir() / "WORK" / "zone100");
  EXPECT_EQ(work.substr(0, 24), " 100 \r\n 1 \r\nsword long\r\n");
  EXPECT_NE(work.find("\r\n 12\r\n 500\r\n 50\r\n10000.obe\r\n"), std::string::npos);
}

}  // namespace
}  // namespace e2e
