/*
 * Checks editTypeValues, which asks for an object's four values on screens chosen by its type
 * flag. A test queues all keys first, because the editor reads them while it runs, then runs it on
 * one item and compares the stored values, the keys left over and the screens kept at each clear.
 * The later tests take up refused answers, a missing table, the type asked without a clear, and
 * the container's flags.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "console/keys.h"
#include "object/editor/editor.h"
#include "shell/shell.h"
#include "support/test_drive.h"

namespace qm {
namespace {

using test::crlfLines;
using test::ModuleFixture;
using test::TestDrive;

constexpr int kItem = 7;

struct TypeValues : ::testing::Test, ModuleFixture {
  // The title starts as another one, so "Edit Object" on a screen shows that the editor set it.
  // Each table's first line is its own file name, which lets row 9 tell which table was shown.
  TypeValues() {
    m.screenTitle = ": Main Menu";
    for (const char* table : {"spells.txt", "weapons.txt", "Drinks.txt"}) {
      TestDrive::writeFile(drive.programDir() / table, crlfLines({table, "second line"}));
    }
  }
  Screen& screen() { return con.screen(); }
  ObjectRecord& item() { return m.table[kItem]; }
  // Runs the value screens of a type over an item that held other values.
  void run(const char* typeFlag) {
    item().typeFlag = typeFlag;
    // "old" makes a value the editor left alone visible: armor asks one question, yet the other
    // three must come out as "0".
    item().value0 = item().value1 = item().value2 = item().value3 = "old";
    editTypeValues(m, kItem);
  }
  std::array<std::string, 4> values() {
    return {item().value0, item().value1, item().value2, item().value3};
  }
  // The screens shown, in order: each is kept when the next one clears it.
  std::vector<Screen> screens() {
    // The first frame is the screen from before the first clear, so it is skipped; the last screen
    // was not cleared and is added from the live one. At least one clear must have happened, or
    // there is no first frame to step over.
    std::vector<Screen> shown(con.frames.begin() + 1, con.frames.end());
    shown.push_back(screen());
    return shown;
  }
};

struct ValuesCase {
  const char* name;
  const char* typeFlag;
  std::vector<std::string> keys;  // answers end with ENTER; container flag keys are typed
  std::array<std::string, 4> stored;
};

// Adds the ENTER that ends each answer. The container's case writes its keys out instead, because
// its flag keys take no ENTER.
std::vector<std::string> answers(std::initializer_list<const char*> typed) {
  std::vector<std::string> keys;
  for (const char* t : typed) keys.push_back(std::string(t) + keys::kEnter);
  return keys;
}

// An answer of 0 is not stored alike everywhere. A scroll's or potion's spell 0 becomes -1, while
// its level stays 0. A wand's or staff's capacity, charges and spell become 1, as does a weapon's
// dice size, but the number of dice stays 0. Weapons leave the first value at 0 and store their
// answers in the other three; food uses only the first and the last.
TEST_F(TypeValues, StoresTheAnswersOfEachType) {
  // Some cases hold more answers than values, because a refused answer is asked again: light takes
  // only 0 or -1, so 24 is passed over, and liquid 16 is refused where 15 and -3 are taken. In the
  // last case "lots" counts as 0 and so becomes 1, "1e3" is stored as 1000, and "-0" also ends as
  // 1.
  const ValuesCase cases[] = {
      {"Scroll", "2", answers({"0", "0", "23", "-1"}), {"0", "-1", "23", "-1"}},
      {"Potion", "10", answers({"12", "0", "5", "0"}), {"12", "-1", "5", "-1"}},
      {"Wand", "3", answers({"0", "0", "0", "0"}), {"0", "1", "1", "1"}},
      {"Staff", "4", answers({"0", "0", "0", "0"}), {"0", "1", "1", "1"}},
      {"Wand with values", "3", answers({"20", "5", "3", "30"}), {"20", "5", "3", "30"}},
      {"Weapon", "5", answers({"0", "0", "0"}), {"0", "0", "1", "0"}},
      {"Weapon 2d6 slash", "5", answers({"2", "6", "3"}), {"0", "2", "6", "3"}},
      {"Armor", "9", answers({"-10"}), {"-10", "0", "0", "0"}},
      {"Light", "1", answers({"24", "-1"}), {"0", "0", "-1", "0"}},
      {"Light burned out", "1", answers({"", " -1 ", "5", "0"}), {"0", "0", "0", "0"}},
      {"DrinkCon", "17", answers({"20", "10", "16", "15", "1"}), {"20", "10", "15", "1"}},
      {"Fountain", "23", answers({"100", "100", "0", "0"}), {"100", "100", "0", "0"}},
      {"DrinkCon liquid below 0", "17", answers({"1", "1", "-3", "0"}), {"1", "1", "-3", "0"}},
      {"Food", "19", answers({"24", "1"}), {"24", "0", "0", "1"}},
      {"Money", "20", answers({"250"}), {"250", "0", "0", "0"}},
      // A whole number within the server's 32-bit integers keeps every digit.
      {"Money of nine digits", "20", answers({"123456789"}), {"123456789", "0", "0", "0"}},
      {"Money at the server's top", "20", answers({"2147483647"}), {"2147483647", "0", "0", "0"}},
      {"Money just past it", "20", answers({"2147483648"}), {"2.147484E+09", "0", "0", "0"}},
      {"Armor at the server's bottom", "9", answers({"-2147483648"}),
       {"-2147483648", "0", "0", "0"}},
      {"Container", "15", {"50\r", "a", "D", " ", "-1\r"}, {"50", "9", "-1", "0"}},
      {"Fractions and text", "3", answers({"2.5", "lots", "1e3", "-0"}), {"2.5", "1", "1000", "1"}},
  };
  for (const ValuesCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& k : c.keys) con.type(k);
    run(c.typeFlag);
    EXPECT_EQ(values(), c.stored);
    // Leftover keys would mean that a question was not asked, or that an answer meant to be
    // refused was accepted.
    EXPECT_EQ(con.keysLeft(), 0u);
  }
}

TEST_F(TypeValues, TypesWithoutValuesSetAllFourToZeroWithoutAScreen) {
  for (const char* type :
       {"8", "12", "13", "16", "18", "21", "22", "6", "7", "11", "14", "", "24"}) {
    SCOPED_TRACE(type);
    screen().print("left as it was");
    run(type);
    EXPECT_EQ(values(), (std::array<std::string, 4>{"0", "0", "0", "0"}));
    EXPECT_TRUE(con.frames.empty());
    EXPECT_EQ(screen().rowText(1), "left as it was");
    // Puts the cursor back so that the next pass prints over the same text instead of after it.
    screen().locate(1, 1);
  }
}

TEST_F(TypeValues, AScrollEditedAsAKeyLosesItsSpells) {
  con.answer("30").answer("1").answer("2").answer("3");
  run("2");
  EXPECT_EQ(values(), (std::array<std::string, 4>{"30", "1", "2", "3"}));
  item().typeFlag = "18";
  // Called directly, because run() would first replace the scroll's values with "old" and the test
  // could not show that they are dropped.
  editTypeValues(m, kItem);
  EXPECT_EQ(values(), (std::array<std::string, 4>{"0", "0", "0", "0"}));
}

struct ScreenText {
  std::string prompt;  // row 6, the answer typed after it
  std::string explanation;
  std::string table;  // first line at row 9, or "" when no table is shown
};

TEST_F(TypeValues, EveryScreenShowsItsExplanationPromptAndTable) {
  const std::string spell = "spells.txt", weapon = "weapons.txt", drink = "Drinks.txt";
  const struct {
    const char* typeFlag;
    std::vector<ScreenText> screens;
  } types[] = {
      {"1", {{"Value: ", "Light Source Value: 0 = Burned Out, -1 = Eternal Light Source.", ""}}},
      {"2",
       {{"Value: ", "Scroll Value: Level at which scroll's spells are cast.", ""},
        {"Value(1): ", "Spell Scroll Casts: See Table, or -1", spell},
        {"Value(2): ", "Spell Scroll Casts: See Table, or -1", spell},
        {"Value(3): ", "Spell Scroll Casts: See Table, or -1", spell}}},
      {"3",
       {{"Value: ", "Wand Value: Level at which wand's spells are cast.", ""},
        {"Value: ", "Capacity Value: Charge capacity of wand.", ""},
        {"Value: ", "Charge Value: Current number of charges remaining.", ""},
        {"Value: ", "Spell Value: Spell number that wand casts.", spell}}},
      {"4",
       {{"Value: ", "staff Value: Level at which staff's spells are cast.", ""},
        {"Value: ", "Capacity Value: Charge capacity of staff.", ""},
        {"Value: ", "Charge Value: Current number of charges remaining.", ""},
        {"Value: ", "Spell Value: Spell number that staff casts.", spell}}},
      {"5",
       {{"Value: ", "Damage Dice Value: Number of damage dice [x] of (xdy+1).", ""},
        {"Value: ", "Damage Dice Value: Size of damage dice [y] of (xdy+1).", ""},
        {"Value: ", "Weapon Type Value: Weapon type for damage messages.", weapon}}},
      {"9", {{"Value: ", "Armor AC-Apply Value: X>0 enhances AC, X<0 damages AC.", ""}}},
      {"10",
       {{"Value: ", "Potion Value: Level at which potion's spells are cast.", ""},
        {"Value(1): ", "Spell potion Casts: See Table, or -1", spell},
        {"Value(2): ", "Spell potion Casts: See Table, or -1", spell},
        {"Value(3): ", "Spell potion Casts: See Table, or -1", spell}}},
      {"17",
       {{"Value: ", "Capacity Value: Max (containable liquid) of container.", ""},
        {"Value: ", "Quantity Value: Current quantity in container.", ""},
        {"Value: ", "Type Value: Type of liquid in container.", drink},
        {"Value: ", "Poison Value: Poisoned=1, Non-Poisoned=0.", ""}}},
      {"19",
       {{"Value: ", "Food Value: Number of hours of hunger satisfied by this food.", ""},
        {"Value: ", "Food Value: Poisoned=1, Non-Poisoned=0.", ""}}},
      {"23",
       {{"Value: ", "Capacity Value: Max (containable liquid) of fountain.", ""},
        {"Value: ", "Quantity Value: Current quantity in fountain.", ""},
        {"Value: ", "Type Value: Type of liquid in fountain.", drink},
        {"Value: ", "Poison Value: Poisoned=1, Non-Poisoned=0.", ""}}},
  };
  for (const auto& t : types) {
    SCOPED_TRACE(t.typeFlag);
    // Frames of the previous type would be counted as screens of this one.
    con.frames.clear();
    // 0 is accepted on each of these screens, so one answer per screen is enough and none is shown
    // twice.
    for (std::size_t i = 0; i < t.screens.size(); ++i) con.answer("0");
    run(t.typeFlag);
    std::vector<Screen> shown = screens();
    // Stops here on a wrong count, since the loop below indexes both lists together.
    ASSERT_EQ(shown.size(), t.screens.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
      SCOPED_TRACE(i);
      const ScreenText& s = t.screens[i];
      const Screen& sc = shown[i];
      EXPECT_NE(sc.rowText(3).find("v3.1 (BETA): Edit Object"), std::string::npos);
      EXPECT_EQ(sc.rowText(5), "");
      // The prompt text, the question mark and the typed answer share the row: "Value: " becomes
      // "Value: ? 0".
      EXPECT_EQ(sc.rowText(6), s.prompt + "? 0");
      EXPECT_EQ(sc.rowText(7), s.explanation);
      EXPECT_EQ(sc.rowText(8), "");
      EXPECT_EQ(sc.rowText(9), s.table);
      EXPECT_EQ(sc.rowText(10), s.table.empty() ? "" : "second line");
      EXPECT_EQ(sc.colorAt(7, 1), 3);
    }
  }
}

// A refused answer brings no message; the same screen is drawn anew and the earlier one keeps what
// was typed.
TEST_F(TypeValues, ARefusedLightOrLiquidBuildsItsScreenAgain) {
  con.answer("24").answer("-1");
  run("1");
  std::vector<Screen> light = screens();
  ASSERT_EQ(light.size(), 2u);
  EXPECT_EQ(light[0].rowText(6), "Value: ? 24");
  EXPECT_EQ(light[1].rowText(6), "Value: ? -1");
  EXPECT_EQ(light[1].rowText(7), "Light Source Value: 0 = Burned Out, -1 = Eternal Light Source.");

  con.frames.clear();
  con.answer("20").answer("10").answer("16").answer("15").answer("0");
  run("17");
  std::vector<Screen> drink = screens();
  // Four values but five screens: capacity, quantity, the liquid twice, then poison. Indexes 2 and
  // 3 are the two liquid screens.
  ASSERT_EQ(drink.size(), 5u);
  for (int i : {2, 3}) {
    EXPECT_NE(drink[i].rowText(3).find(": Edit Object"), std::string::npos);
    EXPECT_EQ(drink[i].rowText(7), "Type Value: Type of liquid in container.");
    EXPECT_EQ(drink[i].rowText(9), "Drinks.txt");
  }
  EXPECT_EQ(drink[2].rowText(6), "Value: ? 16");
  EXPECT_EQ(drink[3].rowText(6), "Value: ? 15");
  EXPECT_EQ(item().value2, "15");
}

// Money is asked without a clear, so what the wear editor left must stay around the question. The
// test draws that screen itself, title included.
TEST_F(TypeValues, MoneyIsAskedOverTheWearEditorsScreen) {
  const std::string help =
      "Press the letters to activate/deactivate bitvector then <SPACE> when done.";
  m.screenTitle = ": Edit Object";
  drawTitleBar(m);
  m.con.locate(7, 1);
  m.con.printLine(help);
  m.con.printLine("Wear Bitvector:");
  m.con.printLine("A)    WEAR_TAKE          K)    WEAR_ABOUT");
  m.con.locate(9, 4);
  m.con.print("*");
  std::size_t clears = con.frames.size();

  con.answer("250");
  run("20");
  EXPECT_EQ(item().value0, "250");
  EXPECT_EQ(con.frames.size(), clears);  // nothing was cleared
  const std::string gold = "Gold Value: Number of gold coins in pile.";
  EXPECT_EQ(screen().rowText(6), "Value: ? 250");
  // The explanation is 41 characters long and covers only that much of the longer help line, so
  // the row goes on with "bitvector then <SPACE> when done."
  EXPECT_EQ(screen().rowText(7), gold + help.substr(gold.size()));
  EXPECT_EQ(screen().rowText(8), "Wear Bitvector:");
  EXPECT_EQ(screen().rowText(9), "A) *  WEAR_TAKE          K)    WEAR_ABOUT");
  EXPECT_NE(screen().rowText(3).find(": Edit Object"), std::string::npos);
}

TEST_F(TypeValues, AMissingSpellTableIsReportedAndTheSpellStillAsked) {
  std::filesystem::remove(drive.programDir() / "spells.txt");
  con.answer("10").answer("5").answer("3").answer("30");
  run("3");
  EXPECT_EQ(values(), (std::array<std::string, 4>{"10", "5", "3", "30"}));
  // Only the fourth of the wand's screens reads a table, so the missing file causes a single
  // pause.
  EXPECT_EQ(con.delays.size(), 1u);  // the trap's pause, on the spell screen only
  EXPECT_EQ(screen().rowText(5), "File Not Found!");
  EXPECT_EQ(screen().rowText(6), "Value: ? 30");
  EXPECT_EQ(screen().rowText(7), "Spell Value: Spell number that wand casts.");
  EXPECT_EQ(screen().rowText(9), "Cannot find file: C:\\QMW\\Spells.TXT");
  EXPECT_NE(screen().rowText(3).find(": Edit Object"), std::string::npos);
}

// The container's second screen: its flags are chosen by the keys A to D.
struct ContainerCase {
  const char* name;
  const char* keys;  // typed on the flags screen, SPACE included
  const char* value1;
  std::array<bool, 4> marked;
};

// The letters A to D are worth 1, 2, 4 and 8, in either case, and a second press takes the worth
// off again. "aD " gives 1 + 8 = 9, "BCc " gives 2 + 4 - 4 = 2, and in "EbQcDA1 " the keys E, Q
// and 1 add nothing to the 15.
TEST_F(TypeValues, ContainerFlagsAreToggledByLetterAndSummed) {
  const ContainerCase cases[] = {
      {"no flag", " ", "0", {false, false, false, false}},
      {"A and D", "aD ", "9", {true, false, false, true}},
      {"A twice", "AA ", "0", {false, false, false, false}},
      {"all four, other keys ignored", "EbQcDA1 ", "15", {true, true, true, true}},
      {"B, C, then C off", "BCc ", "2", {false, true, false, false}},
  };
  for (const ContainerCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Flags left on by an earlier editor do not count: the container starts from none.
    for (int i = 1; i <= 17; ++i) m.letterState[i] = true;
    con.frames.clear();
    // The first and last screens take an answer with ENTER; the flags screen between them takes
    // bare keys until SPACE.
    con.answer("40").type(c.keys).answer("-1");
    run("15");
    EXPECT_EQ(values(), (std::array<std::string, 4>{"40", c.value1, "-1", "0"}));
    EXPECT_EQ(con.keysLeft(), 0u);
    const std::vector<Screen> shown = screens();  // kept: the screen below lives in it
    const Screen& flags = shown.at(1);
    // The seven characters of the prompt stand before the remainder of a heading, which is not
    // erased.
    EXPECT_EQ(flags.rowText(6), "Value: er Flag Bitvector:");
    EXPECT_EQ(flags.rowText(11), "");
    EXPECT_EQ(flags.rowText(12),
              "Press A-D to activate/deactivate the flags above then <SPACE> when done.");
    const char* lines[] = {"1   Closeable", "2   PickProof", "4   Closed", "8   Locked"};
    for (int i = 0; i < 4; ++i) {
      std::string line = lines[i];
      // Index 2 of the text is screen column 3, so a marked first line reads "1 * Closeable". The
      // mark has its own color; the name from column 5 keeps color 3.
      if (c.marked[i]) line[2] = '*';
      EXPECT_EQ(flags.rowText(7 + i), line);
      if (c.marked[i]) {
        EXPECT_EQ(flags.colorAt(7 + i, 3), 4);
      }
      EXPECT_EQ(flags.colorAt(7 + i, 5), 3);
    }
    // letterState counts from 1 and marked from 0. Entries left true by the loop above must have
    // been reset for the unmarked letters.
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(m.letterState[i], c.marked[i - 1]) << i;
  }
}

TEST_F(TypeValues, ContainerFlagsHoldTheRunningTotalWhileChosen) {
  con.answer("40").type("C");
  item().typeFlag = "15";
  // The script ends after C, so the editor throws while it waits for the next key, and its state
  // in the middle of the choice can be read.
  EXPECT_THROW(editTypeValues(m, kItem), ScriptExhausted);
  // While flags are chosen the total has a leading blank; once SPACE ends the choice it is stored
  // without one, as "9" in the test above.
  EXPECT_EQ(item().value1, " 4");
  EXPECT_EQ(screen().row(), 6);
  EXPECT_EQ(screen().col(), 8);  // waiting after "Value: "
}

}  // namespace
}  // namespace qm
