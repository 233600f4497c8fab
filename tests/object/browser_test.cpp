/*
 * Drives the object browser with scripted keys and checks what it shows, where it moves and what
 * it changes in the object table. Input is queued on the console first, and must end by quitting
 * the browser so that browseObjects returns. Screens that came and went, such as the delete
 * question or the affects list, are then looked up among the console's kept frames, while the last
 * one drawn is read from the console itself. Tests of commands that must not alter data compare
 * the table with a copy taken beforehand.
 */
#include <gtest/gtest.h>

#include "console/keys.h"
#include "object/editor/editor.h"
#include "support/screen_text.h"
#include "support/test_drive.h"

namespace qm {
namespace {

using test::ModuleFixture;
using test::rowColors;
using test::screenRows;
using test::TestDrive;

// The last kept frame whose title bar ends with `title`.
const Screen* lastFrameTitled(const ScriptedConsole& con, const std::string& title) {
  // Searches from the newest frame back, as a title can occur many times in one run. The screen
  // still showing is not among the frames and has to be read through con.screen().
  for (auto f = con.frames.rbegin(); f != con.frames.rend(); ++f) {
    std::string bar = f->rowText(3);
    if (bar.size() >= title.size() &&
        bar.compare(bar.size() - title.size(), title.size(), title) == 0) {
      // Points into con.frames, so it is good only while that container is left unchanged. Callers
      // assert against null before using it.
      return &*f;
    }
  }
  return nullptr;
}

// An item with every shown field filled. The numbers agree with the names expected on screen: 1025
// is 1024 + 1, ANTI_EVIL and GLOW, and 8193 is 8192 + 1, WIELD and TAKE. Weight, cost and rent
// carry a leading blank, which the browser shows as stored, hence two blanks after their colons.
ObjectRecord sampleRecord() {
  ObjectRecord r;
  r.inUse = 1;
  r.aliasList = "sword long";
  r.shortDescription = "a long, green stick";
  r.longDescription = "A furled umbrella is lying here.";
  r.actionDescription = "You swing it.";
  r.typeFlag = "5";
  r.extraFlags = "1025";
  r.wearFlags = "8193";
  r.value0 = "0";
  r.value1 = "2";
  r.value2 = "4";
  r.value3 = "3";
  r.weight = " 15";
  r.cost = " 5000";
  r.rentPerDay = " 100";
  r.affectsFile = "3000.obe";
  return r;
}

struct BrowserTest : ::testing::Test, ModuleFixture {
  // An item's number is base * 100 + item - 1, so base 30 runs from 3000 for item 1 to 3099 for
  // item 100.
  BrowserTest() { m.settings.vnumBase = 30; }
};

TEST_F(BrowserTest, ShowsEveryFieldOfTheFirstItemOnEntry) {
  m.table[1] = sampleRecord();
  m.currentItem = 7;  // the browser always starts on item 1
  con.type("Q");
  browseObjects(m);

  const Screen& s = con.screen();
  EXPECT_NE(s.rowText(3).find(": Edit Object"), std::string::npos);
  EXPECT_EQ(screenRows(s, 6, 23), R"(Item#  3000
Alias List: sword long
Short Description: a long, green stick
Long Description: A furled umbrella is lying here.
Action Description: You swing it.
Type Flag: Weapon
Extra Effects Bitvector: 1025  GLOW ANTI_EVIL
Wear BitVector: 8193  TAKE WIELD
Value 0: 0
Value 1: 2
Value 2: 4
Value 3: 3
Weight:  15
Cost:  5000
Rent Per Day:  100
Affects: Press 'A' to see Affects.

Press +/- to scan, E to Edit Item, D to Delete Item, or Q to Quit.
)");

  // Labels in the default colour, values in the highlight colour; the vnum is printed as a
  // number is, with a blank on each side.
  EXPECT_EQ(rowColors(s, 6, 1, 12), "333333444444");
  EXPECT_EQ(s.at(6, 12).glyph, U' ');
  EXPECT_EQ(rowColors(s, 18, 8, 9), "34");  // "Weight: " ends in column 8; " 15" is stored
  EXPECT_EQ(s.colorAt(23, 1), 3);
  EXPECT_EQ(m.screenTitle, ": Edit Object");
}

// A value longer than its row wraps onto the rows below; those rows still show only their
// own field, never the tail of the one above.
TEST_F(BrowserTest, ALongValueLeavesNothingOnTheFieldsBelow) {
  m.table[1] = sampleRecord();
  // With the 12 columns of its label, 68 of the 255 characters fit on the 80-column row. The other
  // 187 would cover rows 8 and 9 and part of row 10.
  m.table[1].aliasList = std::string(255, 'x');
  // 83 characters: its tail runs past the "Action Description: " label on the row below.
  m.table[1].longDescription =
      "A huge, ornately carved wooden chest with iron bands stands against the north wall.";
  // Left empty so that no value of its own can hide a leftover. The long description shows 62 of
  // its 83 characters beside an 18-column label; the remaining 21 would reach one column past the
  // 20-column label here.
  m.table[1].actionDescription = "";
  con.type("Q");
  browseObjects(m);
  const Screen& s = con.screen();
  EXPECT_EQ(s.rowText(7), "Alias List: " + std::string(68, 'x'));
  EXPECT_EQ(s.rowText(8), "Short Description: a long, green stick");
  EXPECT_EQ(s.rowText(9), "Long Description: " + m.table[1].longDescription.substr(0, 62));
  EXPECT_EQ(s.rowText(10), "Action Description:");
  EXPECT_EQ(s.rowText(11), "Type Flag: Weapon");
}

TEST_F(BrowserTest, ScanningStopsAtBothEnds) {
  con.type("-");
  // From item 1, 99 steps reach item 100; the other 21 must stay there without wrapping round or
  // running off the table.
  for (int i = 0; i < 120; ++i) con.type("+");
  con.type("Q");
  browseObjects(m);
  ASSERT_GE(con.frames.size(), 3u);  // frame 0 is the screen before the first clear
  EXPECT_EQ(con.frames[1].rowText(6), "Item#  3000");
  EXPECT_EQ(con.frames[2].rowText(6), "Item#  3000");  // "-" on item 1 stays
  EXPECT_EQ(con.screen().rowText(6), "Item#  3099");
  EXPECT_EQ(m.currentItem, 100);

  ModuleFixture again;
  again.m.settings.vnumBase = 30;
  again.m.currentItem = 100;
  // The first "-" stays on item 1, "+" goes to item 2 and "-" comes back. Starting from the old
  // item 100 would end on 3098 instead.
  again.con.type("-+-Q");  // entering again starts on item 1
  browseObjects(again.m);
  EXPECT_EQ(again.con.screen().rowText(6), "Item#  3000");
}

TEST_F(BrowserTest, OtherKeysOnlyRedrawAndLowerCaseQuits) {
  m.table[2] = sampleRecord();
  ObjectTable before = m.table;
  con.type("+Z5 ").key(keys::f(1));
  con.key(keys::kEnter).type("q");
  browseObjects(m);
  EXPECT_EQ(con.screen().rowText(6), "Item#  3001");
  for (const Screen& f : con.frames) {  // no other screen came in between
    // A frame with nothing on row 3, such as the blank one from before the first clear, has no
    // title to compare.
    if (!f.rowText(3).empty()) {
      EXPECT_NE(f.rowText(3).find(": Edit Object"), std::string::npos);
    }
  }
  EXPECT_EQ(m.table, before);
}

TEST_F(BrowserTest, XOpensTheExtraDescriptionsOfTheItemShown) {
  m.table[2] = sampleRecord();
  m.table[2].affectsFile = "3001.obe";
  TestDrive::writeFile(drive.workDir() / "3001.obe",
                       test::crlfLines({"E", "sign~", "Keep out.~", "A", "17 -2"}));
  // The "q" closes the extra descriptions and the "Q" then quits the browser; with just one of
  // them the keys would run out.
  con.type("+x").type("q").type("Q");
  browseObjects(m);
  const Screen* shown = lastFrameTitled(con, ": Extra Descriptions");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->rowText(6), "Item#  3001");
  EXPECT_EQ(shown->rowText(8), "  1) sign: Keep out.");
  // Back in the browser on the same item, whose row 23 is as it was.
  EXPECT_EQ(con.screen().rowText(6), "Item#  3001");
  EXPECT_EQ(con.screen().rowText(23),
            "Press +/- to scan, E to Edit Item, D to Delete Item, or Q to Quit.");
}

// The flag is matched as text, not as a number: "6" has a name, but " 6" and "06" do not. The
// names run from 1 to 23, so 0 and 24 show an empty value as well.
TEST_F(BrowserTest, TypeNameOnlyForExactTypeNumbers) {
  struct Case {
    std::string typeFlag;
    std::string row;
  } cases[] = {
      {"6", "Type Flag: FireWeapon"}, {"1", "Type Flag: Light"}, {"23", "Type Flag: Fountain"},
      {"17", "Type Flag: DrinkCon"},  {"", "Type Flag:"},        {" 6", "Type Flag:"},
      {"06", "Type Flag:"},           {"24", "Type Flag:"},      {"0", "Type Flag:"},
  };
  for (const auto& c : cases) {
    ModuleFixture f;
    f.m.table[1].typeFlag = c.typeFlag;
    f.con.type("Q");
    browseObjects(f.m);
    EXPECT_EQ(f.con.screen().rowText(11), c.row) << "typeFlag \"" << c.typeFlag << "\"";
  }
}

TEST_F(BrowserTest, DeleteAskedNoChangesNothing) {
  m.table[2] = sampleRecord();
  ObjectTable before = m.table;
  // The question takes one key, and anything but yes keeps the item. The X after "d" is used up as
  // that answer and does not open the extra descriptions.
  con.type("+Dn").type("dX").type("Q");
  browseObjects(m);
  EXPECT_EQ(m.table, before);
  const Screen* asked = lastFrameTitled(con, ": Delete Item");
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(asked->rowText(6), "Delete Item: Are you sure? (y/n)");
  EXPECT_EQ(con.screen().rowText(6), "Item#  3001");
}

TEST_F(BrowserTest, DeleteAnsweredYesEmptiesTheItemInPlace) {
  m.table[2] = sampleRecord();
  m.table[3] = sampleRecord();
  TestDrive::writeFile(drive.workDir() / "3000.obe", test::crlfLines({"A", "17 -2"}));
  con.type("+dyQ");
  browseObjects(m);
  EXPECT_EQ(m.table[2], ObjectRecord{});
  // An item's number comes from its place in the table, so closing the gap would renumber the
  // items behind it.
  EXPECT_EQ(m.table[3], sampleRecord());  // nothing moves up
  // Deleting clears the record's file name but leaves the file on disk; here item 3 still names
  // the same one.
  EXPECT_TRUE(std::filesystem::exists(drive.workDir() / "3000.obe"));
  const Screen& s = con.screen();
  EXPECT_EQ(s.rowText(6), "Item#  3001");
  EXPECT_EQ(s.rowText(7), "Alias List:");
  EXPECT_EQ(s.rowText(18), "Weight:");
}

TEST_F(BrowserTest, ShowAffectsListsTheFileThenTheSameItem) {
  m.table[1] = sampleRecord();
  TestDrive::writeFile(drive.workDir() / "3000.obe", test::crlfLines({"A", "17 -2"}));
  ObjectTable before = m.table;
  // The answer is the line that ends the pause. Its text is echoed after the prompt and otherwise
  // has no effect.
  con.type("a").answer("whatever").type("Q");
  browseObjects(m);

  const Screen* shown = lastFrameTitled(con, ": Show Affects");
  ASSERT_NE(shown, nullptr);
  // Row 5 is where a failed open is reported, so it stays empty when the file is found.
  EXPECT_EQ(shown->rowText(5), "");
  EXPECT_EQ(shown->rowText(6), "A");
  EXPECT_EQ(shown->rowText(7), "17 -2");
  EXPECT_EQ(shown->rowText(8), "Press <ENTER> to continue.whatever");
  EXPECT_EQ(m.table, before);
  EXPECT_EQ(con.screen().rowText(6), "Item#  3000");
}

TEST_F(BrowserTest, ShowAffectsWithoutAFileReportsTheFailedOpen) {
  struct Case {
    std::string affectsFile;
  } cases[] = {{""}, {"3000.obe"}};  // never written, or the name emptied by a delete
  for (const auto& c : cases) {
    ModuleFixture f;
    f.m.table[1] = sampleRecord();
    f.m.table[1].affectsFile = c.affectsFile;
    ObjectTable before = f.m.table;
    f.con.type("A").answer("").type("Q");
    browseObjects(f.m);

    const Screen* shown = lastFrameTitled(f.con, ": Show Affects");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->rowText(5), "File Not Found!") << "\"" << c.affectsFile << "\"";
    EXPECT_EQ(shown->rowText(6), "Error!");
    EXPECT_EQ(shown->rowText(7), "Press <ENTER> to continue.");
    EXPECT_EQ(f.con.delays.size(), 1u);  // the trap's pause
    EXPECT_EQ(f.m.table, before);
    // This fixture keeps the default base rather than 30, so item 1 is 10000.
    EXPECT_EQ(f.con.screen().rowText(6), "Item#  10000");
  }
}

// 100000 * 100 gives 10000000, which must appear in full digits, not in exponent form, and item 2
// must still differ from it by one.
TEST_F(BrowserTest, ItemNumbersOfALargeZoneAreWholeNumbers) {
  m.settings.vnumBase = 100000;
  con.type("+Q");
  browseObjects(m);
  EXPECT_EQ(con.frames[1].rowText(6), "Item#  10000000");
  EXPECT_EQ(con.screen().rowText(6), "Item#  10000001");
}

}  // namespace
}  // namespace qm
