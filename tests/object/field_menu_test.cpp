#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "console/keys.h"
#include "object/editor/editor.h"
#include "object/store/item_affects.h"
#include "object/store/store.h"
#include "support/screen_text.h"
#include "support/test_drive.h"

namespace qm {
namespace {

using test::crlfLines;
using test::ModuleFixture;
using test::screenRows;
using test::TestDrive;

ObjectRecord sword() {
  ObjectRecord r;
  r.inUse = 1;
  r.aliasList = "sword long";
  r.shortDescription = "a long sword";
  r.longDescription = "A long sword lies here.";
  r.typeFlag = "5";
  r.extraFlags = "3";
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

struct FieldMenuTest : ::testing::Test, ModuleFixture {
  FieldMenuTest() {
    m.settings.vnumBase = 30;
    m.table[1] = sword();
    TestDrive::writeFile(drive.workDir() / "3000.obe",
                         crlfLines({"E", "sword~", "A fine blade.", "~", "A", "18 2"}));
  }
  std::string file(const char* name = "3000.obe") {
    return TestDrive::readFile(drive.workDir() / name);
  }
  // The field menu of item 1 on the keys given, left with Q.
  void menu(const std::string& keys) {
    con.type(keys).type("Q");
    objectFieldMenu(m, 1);
    EXPECT_EQ(con.keysLeft(), 0u);
  }
};

TEST_F(FieldMenuTest, EveryFieldWithItsValueFlagsByNameAndValuesByTheirScreensLabels) {
  menu("");
  EXPECT_EQ(screenRows(con.screen(), 5, 20), R"(Item#  3000
1) Alias List: sword long
2) Short Description: a long sword
3) Long Description: A long sword lies here.
4) Action Description:
5) Type Flag: Weapon (5)
6) Extra Effects Bitvector: 3  GLOW HUM
7) Wear BitVector: 8193  TAKE WIELD
8) Value 0: 0
9) Value 1: 2   Damage Dice Value: Number of damage dice [x] of (xdy+1).
A) Value 2: 4   Damage Dice Value: Size of damage dice [y] of (xdy+1).
B) Value 3: 3   Weapon Type Value: Weapon type for damage messages.
C) Weight: 15                           D) Cost: 5000
E) Rent Per Day: 100                    F) Affects: 1 affect
G) Extra Descriptions: 1 extra description

)");
}

// One field changed through the menu: every other field as it was, ENTER alone keeps.
TEST_F(FieldMenuTest, OneFieldChangedTheRestKept) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    std::string ObjectRecord::*field;
    std::string after;
  } cases[] = {
      {"short description typed", {"2", "a sharp sword\r"}, &ObjectRecord::shortDescription,
       "a sharp sword"},
      {"short description kept", {"2", "\r"}, &ObjectRecord::shortDescription, "a long sword"},
      {"alias list read as one answer", {"1", "blade, sharp\r"}, &ObjectRecord::aliasList,
       "blade"},
      {"action description", {"4", "It hums.\r"}, &ObjectRecord::actionDescription, "It hums."},
      {"type by its letter", {"5", "I"}, &ObjectRecord::typeFlag, "9"},
      {"type kept by ENTER", {"5", "\r"}, &ObjectRecord::typeFlag, "5"},
      {"type: a refused letter first", {"5", "F", "\r"}, &ObjectRecord::typeFlag, "5"},
      {"extra flag switched off", {"6", "A", " "}, &ObjectRecord::extraFlags, "2"},
      {"extra flags kept by SPACE", {"6", " "}, &ObjectRecord::extraFlags, "3"},
      {"wear flag switched on", {"7", "C", " "}, &ObjectRecord::wearFlags, "8197"},
      {"value 2 typed", {"A", "6\r"}, &ObjectRecord::value2, "6"},
      {"value 2 typed 0 is 1 as E stores it", {"A", "0\r"}, &ObjectRecord::value2, "1"},
      {"value 0 without a screen of its type", {"8", "7\r"}, &ObjectRecord::value0, "7"},
      {"cost keeps every digit", {"D", "123456789\r"}, &ObjectRecord::cost, " 123456789"},
      {"cost at the top of the server's range", {"D", "2147483647\r"}, &ObjectRecord::cost,
       " 2147483647"},
      {"weight kept", {"C", "\r"}, &ObjectRecord::weight, " 15"},
      {"rent typed", {"E", "250\r"}, &ObjectRecord::rentPerDay, " 250"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModuleFixture f;
    f.m.settings.vnumBase = 30;
    f.m.table[1] = sword();
    for (const std::string& k : c.keys) f.con.type(k);
    f.con.type("Q");
    objectFieldMenu(f.m, 1);
    EXPECT_EQ(f.con.keysLeft(), 0u);
    ObjectRecord expected = sword();
    expected.*c.field = c.after;
    EXPECT_EQ(f.m.table[1], expected);
  }
}

// What the server would not take is said with the checker's reason and asked again; the
// answer after it is stored.
TEST_F(FieldMenuTest, RefusedAnswersAreAskedAgainWithTheCheckersReason) {
  struct Case {
    const char* name;
    std::string key;
    std::string refused;
    std::string reason;  // the start of row 8
    std::string ObjectRecord::*field;
    std::string accepted;
    std::string stored;
  } cases[] = {
      {"an empty alias list", "1", "\x1b", "alias list: empty", &ObjectRecord::aliasList, "blade",
       "blade"},
      {"a ~ in a description", "2", "a ~sword", "short description: ",
       &ObjectRecord::shortDescription, "a sword", "a sword"},
      {"a weight with a fraction", "C", "2.5", "weight: 2.5 is not a whole number",
       &ObjectRecord::weight, "3", " 3"},
      {"a cost past the server's integers", "D", "2147483648", "cost: ", &ObjectRecord::cost,
       "7", " 7"},
      // What the server logs is refused as well: the builder hears it here first.
      {"a negative rent", "E", "-5", "rent: -5 is negative", &ObjectRecord::rentPerDay, "0",
       " 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModuleFixture f;
    f.m.settings.vnumBase = 30;
    f.m.table[1] = sword();
    f.con.type(c.key).type(c.refused).key(keys::kEnter).answer(c.accepted).type("Q");
    objectFieldMenu(f.m, 1);
    EXPECT_EQ(f.m.table[1].*c.field, c.stored);
    bool said = false;
    for (const Screen& s : f.con.frames) said = said || s.rowText(8).starts_with(c.reason);
    EXPECT_TRUE(said) << "no \"" << c.reason << "\" on row 8";
  }
}

// Another field's error stops the server's reading before the one typed: the answer is
// still judged on its own.
TEST_F(FieldMenuTest, AnAnswerIsJudgedEvenWhenAnotherFieldWouldStopTheServer) {
  m.table[1].aliasList = "";
  con.type("C").answer("2.5").answer("4");
  menu("");
  EXPECT_EQ(m.table[1].weight, " 4");
  bool said = false;
  for (const Screen& s : con.frames) said = said || s.rowText(8).starts_with("weight: 2.5 is not");
  EXPECT_TRUE(said);
  // ENTER alone keeps what is held, even a value the server would refuse.
  ModuleFixture g;
  g.m.table[1] = sword();
  g.m.table[1].weight = " 2.5";
  g.con.type("C").key(keys::kEnter).type("Q");
  objectFieldMenu(g.m, 1);
  EXPECT_EQ(g.m.table[1].weight, " 2.5");
}

TEST_F(FieldMenuTest, FlagsStartMarkedAndValuesOfferedAsHeld) {
  con.type("6");
  con.key(keys::kSpace);
  con.type("A");  // value 2's prompt, offered "4"
  menu("\r");
  bool marked = false, offered = false;
  for (const Screen& s : con.frames) {
    marked = marked || (s.rowText(8) == "Extra (Effects) Bitvector:" && s.at(9, 4).glyph == U'*' &&
                        s.at(10, 4).glyph == U'*' && s.at(11, 4).glyph == U' ');
    offered = offered || s.rowText(6) == "Value: ? 4";
  }
  EXPECT_TRUE(marked);
  EXPECT_TRUE(offered);
  EXPECT_EQ(m.table[1], sword());
}

// A whole number past the server's 32-bit integers is refused in the digits typed, at either
// end of the range, on the weight, cost and rent screens as on a value's.
TEST_F(FieldMenuTest, ANumberPastTheServersIntegersIsRefusedByTheDigitsTyped) {
  const struct {
    const char* key;
    const char* typed;
    const char* refusal;  // "" when the number is taken
  } cases[] = {
      {"D", "2147483647", ""},
      {"D", "2147483648", "cost: 2147483648 does not fit the server's 32-bit numbers"},
      {"D", "-2147483648", ""},
      {"D", "-2147483649", "cost: -2147483649 does not fit the server's 32-bit numbers"},
      {"C", "2147483648", "weight: 2147483648 does not fit the server's 32-bit numbers"},
      {"E", "99999999999", "rent: 99999999999 does not fit the server's 32-bit numbers"},
      {"9", "2147483647", ""},
      {"9", "2147483648", "value 1: 2147483648 does not fit the server's 32-bit numbers"},
      {"A", "-2147483649", "value 2: -2147483649 does not fit the server's 32-bit numbers"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.typed);
    ModuleFixture f;
    f.m.settings.vnumBase = 30;
    f.m.table[1] = sword();
    f.m.table[1].affectsFile.clear();
    f.con.type(c.key).key(keys::kEscape).answer(c.typed);
    if (*c.refusal) f.con.key(keys::kEnter);  // asked again: ENTER keeps what was there
    f.con.type("Q");
    objectFieldMenu(f.m, 1);
    EXPECT_EQ(f.con.keysLeft(), 0u);
    bool refused = false;
    for (const Screen& s : f.con.frames) refused = refused || s.rowText(8).starts_with(c.refusal);
    if (*c.refusal) {
      EXPECT_TRUE(refused);
      EXPECT_EQ(f.m.table[1], [] { ObjectRecord r = sword(); r.affectsFile.clear(); return r; }());
    } else {
      EXPECT_NE(f.m.table[1], [] { ObjectRecord r = sword(); r.affectsFile.clear(); return r; }());
    }
  }
}

TEST_F(FieldMenuTest, AnEmptyItemBecomesPresentOnlyWhenAFieldChanges) {
  ModuleFixture f;
  f.con.type("2").key(keys::kEnter).type("Q");
  objectFieldMenu(f.m, 5);
  EXPECT_EQ(f.m.table[5], ObjectRecord{});
  f.con.type("2").answer("a stone").type("Q");
  objectFieldMenu(f.m, 5);
  EXPECT_EQ(f.m.table[5].inUse, 1);
  EXPECT_EQ(f.m.table[5].shortDescription, "a stone");
}

TEST_F(FieldMenuTest, AffectsAreChangedDeletedAndAddedOneAtATime) {
  // Change affect 1's modifier, add one, delete the first: the file says so at each step,
  // and its extra description stays.
  con.type("F");
  con.type("1").key(keys::kEnter).answer("3");
  con.type("A").answer("17").answer("-2");
  con.type("D").answer("1");
  con.type("Q");
  menu("");
  EXPECT_EQ(file(), crlfLines({"E", "sword~", "A fine blade.", "~", "A", "17 -2"}));
  EXPECT_TRUE(con.everShowed(8, " 1) Location 18, modify by 3"));
  EXPECT_TRUE(con.everShowed(9, " 2) Location 17, modify by -2"));
  EXPECT_TRUE(con.screen().rowText(18).ends_with("F) Affects: 1 affect"));
}

TEST_F(FieldMenuTest, AnAffectTheServerWouldRefuseIsAskedAgain) {
  con.type("F").type("A").answer("17").answer("two").answer("2").type("Q");
  menu("");
  EXPECT_EQ(file(), crlfLines({"E", "sword~", "A fine blade.", "~", "A", "18 2", "A", "17 2"}));
  bool said = false;
  for (const Screen& s : con.frames) said = said || s.rowText(8).starts_with("affect modifier:");
  EXPECT_TRUE(said);
}

TEST_F(FieldMenuTest, AtMostSixAffects) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 5; ++i) {
    lines.push_back("A");
    lines.push_back(std::to_string(i) + " 1");
  }
  std::string bytes;
  for (const std::string& l : lines) bytes += l + "\r\n";
  TestDrive::writeFile(drive.workDir() / "3000.obe", bytes);
  // The sixth is added; a seventh is not asked for, and the list says why.
  const std::string full = "6 affects: the server takes no more. Delete one first, or change one.";
  con.type("F").type("A").answer("6").answer("1").type("A").type("Q");
  menu("");
  EXPECT_EQ(file(), bytes + "A\r\n6 1\r\n");
  bool said = false;
  for (const Screen& s : con.frames) {
    if (s.rowText(21) != full) continue;
    said = true;
    EXPECT_EQ(s.rowText(13), " 6) Location 6, modify by 1");  // only once the list is full
  }
  EXPECT_TRUE(said);
}

// Row 24 of an affect's screen says how its prompts take answers: a change offers the affect
// as it stands, an add offers nothing to keep.
TEST_F(FieldMenuTest, AnAffectsRowTwentyFourSaysWhatEnterDoesThere) {
  con.type("F").type("1").key(keys::kEnter).key(keys::kEnter);
  con.type("A").answer("17").answer("-2").type("Q");
  menu("");
  bool changeSaid = false, addSaid = false;
  for (const Screen& s : con.frames) {
    const std::string help = s.rowText(24);
    if (s.rowText(7).starts_with("Change Affect")) {
      EXPECT_EQ(help, "ENTER alone keeps the value shown; ESC erases it; typing replaces it.");
      changeSaid = true;
    }
    if (s.rowText(7).starts_with("Add Affect")) {
      EXPECT_EQ(help, "Type the number and ENTER; ENTER alone at Location Value adds none; ESC erases.");
      addSaid = true;
    }
  }
  EXPECT_TRUE(changeSaid);
  EXPECT_TRUE(addSaid);
}

TEST_F(FieldMenuTest, ExtraDescriptionsOpenFromTheMenu) {
  con.type("G").type("Q");
  menu("");
  EXPECT_TRUE(con.everShowed(8, "  1) sword: A fine blade."));
}

// A copy takes every field and its own affects file under its own vnum's name.
TEST_F(FieldMenuTest, ACopyHasItsOwnAffectsFile) {
  ASSERT_TRUE(copyItem(m, 1, 51));
  ObjectRecord expected = sword();
  expected.affectsFile = "3050.obe";
  EXPECT_EQ(m.table[51], expected);
  EXPECT_EQ(file("3050.obe"), file("3000.obe"));
  // Changing the copy's affects leaves the original's alone.
  con.type("F").type("D").answer("1").type("Q").type("Q");
  objectFieldMenu(m, 51);
  EXPECT_EQ(file("3000.obe"), crlfLines({"E", "sword~", "A fine blade.", "~", "A", "18 2"}));
  EXPECT_EQ(file("3050.obe"), crlfLines({"E", "sword~", "A fine blade.", "~"}));

  // An item without affects file gives a copy without one.
  m.table[2] = sword();
  m.table[2].affectsFile.clear();
  ASSERT_TRUE(copyItem(m, 2, 60));
  EXPECT_EQ(m.table[60].affectsFile, "");
  EXPECT_FALSE(std::filesystem::exists(drive.workDir() / "3059.obe"));

  // One whose file cannot be read is not copied at all.
  m.table[3] = sword();
  m.table[3].affectsFile = "3002.obe";
  std::filesystem::create_directory(drive.workDir() / "3002.obe");
  EXPECT_FALSE(copyItem(m, 3, 70));
  EXPECT_EQ(m.table[70], ObjectRecord{});
}

// The copy's prompt and question name the items as the browser's row 6 names them.
TEST_F(FieldMenuTest, TheCopyNamesItemsAsTheBrowserDoes) {
  m.table[50] = sword();
  m.table[50].affectsFile.clear();
  con.type("C").answer("3049").type("n").type("Q");
  browseObjects(m);
  EXPECT_EQ(con.screen().rowText(6), "Item#  3000");
  EXPECT_TRUE(con.everShowed(6, "Copy Item#  3000 onto? "));
  EXPECT_TRUE(
      con.everShowed(6, "Item#  3049 is in use: replace it with a copy of Item#  3000? (y/n)"));
}

TEST_F(FieldMenuTest, TheBrowserCopiesGoesToAndListsItems) {
  m.table[22] = sword();
  m.table[22].shortDescription = "a round shield";
  m.table[22].typeFlag = "9";
  m.table[22].affectsFile.clear();
  // G to item 22, C onto vnum 3050, L from there: the list shows both in use.
  con.type("G").answer("22").type("C").answer("3050").type("L").key(keys::kEnter).type("Q");
  browseObjects(m);
  EXPECT_EQ(m.table[51].shortDescription, "a round shield");
  EXPECT_EQ(m.currentItem, 51);
  EXPECT_EQ(con.screen().rowText(6), "Item#  3050");
  bool listed = false;
  for (const Screen& s : con.frames) {
    listed = listed || (s.rowText(3).ends_with(": Zone List") &&
                        s.rowText(8).starts_with(">    3050  in use  a round shield"));
  }
  EXPECT_TRUE(listed);
}

// X and the affects screen find a file of the item's name that the item does not name: they
// ask before they replace it.
TEST_F(FieldMenuTest, AnUnnamedAffectsFileIsOfferedBeforeItIsReplaced) {
  for (const char* answer : {"y", "n"}) {
    SCOPED_TRACE(answer);
    ModuleFixture f;
    f.m.settings.vnumBase = 30;
    TestDrive::writeFile(f.drive.workDir() / "3004.obe",
                         crlfLines({"E", "sign~", "Keep out.", "~", "A", "1 1"}));
    f.con.type(answer).type("A").answer("mark").answer("A mark.").answer("@");
    f.con.type("Q");
    editExtraDescriptions(f.m, 5);
    const std::string after = TestDrive::readFile(f.drive.workDir() / "3004.obe");
    if (std::string(answer) == "y") {
      EXPECT_EQ(after, crlfLines({"E", "sign~", "Keep out.", "~", "E", "mark~", "A mark.", "~",
                                  "A", "1 1"}));
    } else {
      EXPECT_EQ(after, crlfLines({"E", "mark~", "A mark.", "~"}));
    }
  }
}

}  // namespace
}  // namespace qm
