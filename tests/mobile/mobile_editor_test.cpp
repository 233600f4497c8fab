/*
 * Runs the mobile editor against a scripted console: a test queues the keystrokes first, then
 * makes the editing call, and afterwards compares the stored record, the screens the console kept
 * and the count of unread keys. One list of screens with their answers and one finished record
 * form a pair, and many tests start from a copy of that list with a few answers changed. Because
 * keys are consumed in order, the answers must follow the editor's screen order exactly; one
 * screen more or less shifts the answers after it. Shorter tests call a single screen directly,
 * and the last one reads the reference tables from the source tree without a console.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"
#include "mobile/editor/editor.h"
#include "support/screen_text.h"
#include "support/test_drive.h"

namespace qm {
namespace {

using test::MobileFixture;
using test::screenRows;

// One screen of the editor and the answer a builder gives it ("" is ENTER alone; a flag
// screen's answer is its letters, SPACE is added).
struct Step {
  // A label for the tests to pick a step by; it is never compared with what the screen shows.
  std::string screen;
  std::string answer;
  // Picks how script() ends the answer: SPACE when true, ENTER when false.
  bool letters = false;
};

// The baker, one screen after the other in the editor's order.
std::vector<Step> bakerSteps() {
  // The order is the contract here: script() sends the answers from top to bottom, and some tests
  // change steps[0] and steps[1] by position. A change to an answer needs the same change in
  // baker().
  return {
      {"alias", "baker fat"},
      {"short", "the baker"},
      {"long", "The baker looks at you calmly."},
      {"detail 1", "A fat, nice looking baker."},
      {"detail 2", "But you can see scars."},
      {"detail end", "@"},
      {"action flags", "bf", true},
      {"affect flags", "a", true},
      {"alignment", "900"},
      {"level", "33"},
      {"thac0", "0"},
      {"armour class", "-10"},
      {"hit points x", "1"},
      {"hit points y", "1"},
      {"hit points z", "30000"},
      {"damage x", "2"},
      {"damage y", "8"},
      {"damage z", "18"},
      {"gold", "100"},
      {"experience", "160000"},
      {"load position", "8"},
      {"default position", "8"},
      {"sex", "1"},
      {"str", "18"},
      {"stradd", "50"},
      {"int", ""},
      {"wis", ""},
      {"dex", "15"},
      {"con", ""},
      {"cha", ""},
      {"attack", "3"},
  };
}

// The record that the answers of bakerSteps() must produce. Fields whose answer is empty there
// (int, wis, con, cha) are not assigned here, so comparing the whole record also proves that they
// stay unset.
MobileRecord baker() {
  MobileRecord r;
  r.inUse = true;
  r.aliasList = "baker fat";
  r.shortDescription = "the baker";
  r.longDescription = "The baker looks at you calmly.";
  // Each typed line is stored with a newline after it, the last one too; the "@" that ends the
  // text is not stored.
  r.detailedDescription = "A fat, nice looking baker.\nBut you can see scars.\n";
  // The letters count bits from a = bit 0, so the answer "bf" gives 1 << 1 = 2 and 1 << 5 = 32.
  r.actionFlags = 2 + 32;  // SENTINEL, AGGRESSIVE
  r.affectFlags = 1;       // BLIND
  r.alignment = 900;
  r.level = 33;
  r.thac0 = 0;
  r.armourClass = -10;
  r.hitPoints = {1, 1, 30000};
  r.bareHandDamage = {2, 8, 18};
  r.gold = 100;
  r.experience = 160000;
  r.loadPosition = 8;
  r.defaultPosition = 8;
  r.sex = 1;
  r.strength = 18;
  r.strengthAdd = 50;
  r.dexterity = 15;
  r.bareHandAttack = 3;
  return r;
}

// The steps' keys, with refused answers typed before the answer of one screen.
void script(ScriptedConsole& con, const std::vector<Step>& steps, const std::string& screen = "",
            const std::vector<std::string>& refused = {}) {
  // With the default empty screen name no step matches, so nothing is refused. The refused answers
  // go out just before the good one and end in ENTER, so they suit number and text screens, not
  // the flag screens.
  for (const Step& s : steps) {
    if (s.screen == screen) {
      for (const std::string& bad : refused) con.answer(bad);
    }
    if (s.letters) {
      con.type(s.answer).key(keys::kSpace);
    } else {
      con.answer(s.answer);
    }
  }
}

// The test class carries its own console and table, which the tests reach as con and m; the zone
// base is set before any test body runs.
struct MobileEditorTest : ::testing::Test, MobileFixture {
  MobileEditorTest() { m.settings.vnumBase = 30; }
};

TEST_F(MobileEditorTest, EveryAnswerLandsInItsField) {
  m.table[4].bareHandAttack = 7;  // an earlier value is replaced, never kept
  // The wis answer is empty, so this 20 has to be cleared: baker() has no wisdom, and the
  // comparison below would fail if it stayed.
  m.table[4].wisdom = 20;
  script(con, bakerSteps());
  editMobile(m, 4);
  EXPECT_EQ(m.table[4], baker());
  // A key left over would mean that a screen was skipped or stopped reading early.
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_TRUE(m.table[4].enhanced());
  // The neighbouring slot must still be a default record, which catches a write to the wrong
  // index.
  EXPECT_EQ(m.table[3], MobileRecord{});
}

// Each screen refuses what the server could not load, says why on row 8, and asks again;
// the answer given at last is the one stored.
TEST_F(MobileEditorTest, BadValuesAreRefusedWithTheRangeShown) {
  struct Case {
    std::string screen;
    std::vector<std::string> refused;
    // Left empty for the alias screen, whose expected message is filled in inside the loop.
    std::string reason;  // row 8 after a refusal
  };
  const std::string kAllInts = "Type a whole number from -2147483648 to 2147483647.";
  const std::string kNotNegative = "Type a whole number from 0 to 2147483647.";
  // Many refused values sit just past a limit, such as -1001 and 1001 for -1000 to 1000, or 2 and
  // 26 for 3 to 25. An empty answer is listed as refused only where a value is required; the
  // abilities and the attack accept it as unset. Armour class has a narrower range than the other
  // whole numbers: 214748364 is 2147483647 / 10 rounded down, so 214748365 is the first value
  // refused.
  const Case cases[] = {
      {"alias", {"", "   ", "bak~er"}, ""},
      {"short",
       {"the ~baker"},
       "short description: holds a ~, where the server would end the text"},
      {"long", {"~"}, "long description: holds a ~, where the server would end the text"},
      {"alignment",
       {"-1001", "1001", "abc", "9.5", "1,000", "1e3", "", "9OO", "--5", "+-5", "5 0", "0x10"},
       "Type a whole number from -1000 to 1000."},
      {"level", {"-1", "2147483648", "3.0", ""}, kNotNegative},
      {"thac0", {"2147483648", "-2147483649", "ten", ""}, kAllInts},
      {"armour class",
       {"214748365", "-214748365", "1.5"},
       "Type a whole number from -214748364 to 214748364."},
      {"hit points x", {"-1", "x"}, kNotNegative},
      {"hit points y", {"-1"}, kNotNegative},
      {"hit points z", {"-30000"}, kNotNegative},
      {"damage x", {"-2"}, kNotNegative},
      {"damage y", {"-8", ""}, kNotNegative},
      {"damage z", {"-1"}, kNotNegative},
      {"gold", {"-1", "1d4"}, kNotNegative},
      {"experience", {"-160000", "99999999999"}, kNotNegative},
      {"load position", {"9", "-1", ""}, "Type a whole number from 0 to 8."},
      {"default position", {"9"}, "Type a whole number from 0 to 8."},
      {"sex", {"3", "-1", "m"}, "Type a whole number from 0 to 2."},
      {"str", {"2", "26", "x"}, "Type a whole number from 3 to 25, or nothing to leave it unset."},
      {"stradd", {"-1", "101"}, "Type a whole number from 0 to 100, or nothing to leave it unset."},
      {"int", {"2", "26"}, "Type a whole number from 3 to 25, or nothing to leave it unset."},
      {"wis", {"0"}, "Type a whole number from 3 to 25, or nothing to leave it unset."},
      {"dex", {"30"}, "Type a whole number from 3 to 25, or nothing to leave it unset."},
      {"con", {"1"}, "Type a whole number from 3 to 25, or nothing to leave it unset."},
      {"cha", {"100"}, "Type a whole number from 3 to 25, or nothing to leave it unset."},
      {"attack",
       {"15", "-1", "slash"},
       "Type a whole number from 0 to 14, or nothing to leave it unset."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    // A fresh fixture for each case keeps the screens, keys and record of an earlier case from
    // satisfying the checks of this one.
    MobileFixture f;
    f.m.settings.vnumBase = 30;
    script(f.con, bakerSteps(), c.screen, c.refused);
    editMobile(f.m, 1);
    // If one bad value were accepted, the good answer after it would land on the next screen and
    // the later fields would be off by one, so the full comparison catches that as well.
    EXPECT_EQ(f.m.table[1], baker());
    EXPECT_EQ(f.con.keysLeft(), 0u);
    const std::string reason =
        c.reason.empty() ? "alias list: empty: it loads, but a look at it crashes the server"
                         : c.reason;
    EXPECT_TRUE(f.con.everShowed(8, reason)) << reason;
  }
}

TEST_F(MobileEditorTest, WholeNumbersMayHaveBlanksAndASign) {
  auto steps = bakerSteps();
  for (Step& s : steps) {
    // Blanks on both sides are dropped and the sign is kept: this is read as -350, and "+100"
    // below as 100.
    if (s.screen == "alignment") s.answer = "  -350 ";
    if (s.screen == "gold") s.answer = "+100";
  }
  script(con, steps);
  editMobile(m, 1);
  EXPECT_EQ(m.table[1].alignment, -350);
  EXPECT_EQ(m.table[1].gold, 100);
  // The right value alone would not show that it was taken at the first try; the absence of the
  // refusal text does.
  EXPECT_FALSE(con.everShowed(8, "Type a whole number from -1000 to 1000."));
}

TEST_F(MobileEditorTest, AbilitiesAndAttackLeftEmptyStayUnset) {
  auto steps = bakerSteps();
  // Blanks the four optional answers that bakerSteps() fills in; the other optional ones are empty
  // already.
  for (Step& s : steps) {
    if (s.screen == "str" || s.screen == "stradd" || s.screen == "dex" || s.screen == "attack") {
      s.answer = "";
    }
  }
  // An old value in the record, to show that an empty answer clears the field and does not merely
  // leave it alone.
  m.table[1].charisma = 12;
  script(con, steps);
  editMobile(m, 1);
  const MobileRecord& r = m.table[1];
  EXPECT_FALSE(r.strength || r.strengthAdd || r.intelligence || r.wisdom || r.dexterity ||
               r.constitution || r.charisma || r.bareHandAttack);
  // The counterpart of EveryAnswerLandsInItsField, where the same call is true because some of
  // these fields are set.
  EXPECT_FALSE(r.enhanced());
}

TEST_F(MobileEditorTest, TextsAsTyped) {
  auto steps = bakerSteps();
  steps[0].answer = "\"baker, fat\"";  // one answer: quotes keep the comma
  // The short description is taken as a whole line, so its comma and its quotes are stored as
  // typed, unlike the alias answer above, which loses its outer quotes.
  steps[1].answer = "the baker, \"Bob\"";
  script(con, steps);
  editMobile(m, 1);
  EXPECT_EQ(m.table[1].aliasList, "baker, fat");
  EXPECT_EQ(m.table[1].shortDescription, "the baker, \"Bob\"");

  MobileFixture f;
  auto cut = bakerSteps();
  // Without quotes the comma ends the alias answer, so " fat" is dropped and only "baker" is
  // stored.
  cut[0].answer = "baker, fat";
  script(f.con, cut);
  editMobile(f.m, 1);
  EXPECT_EQ(f.m.table[1].aliasList, "baker");
}

TEST_F(MobileEditorTest, TextScreensShowTheirPromptAndExample) {
  script(con, bakerSteps());
  editMobile(m, 1);
  // Each pair is the exact text of rows 6 and 7 once the answer is typed. The alias and number
  // prompts carry a "?", the short and long description prompts do not.
  const char* screens[][2] = {
      {"Alias List: ? baker fat", "Example: baker fat"},
      {"Short Description: the baker", "Example: the baker"},
      {"Long Description: The baker looks at you calmly.",
       "Example: The baker looks at you calmly."},
      {"Detailed Description:", "Example: A fat, nice looking baker."},
      {"Alignment: ? 900", "Example: 900 (-350 and below is evil, 350 and above good)"},
      {"Level: ? 33", "Example: 33 (1 to 34 in the stock game, 31 and up immortal)"},
      {"Hit Points X (dice): ? 1", "Example: 1d1+30000 is X 1, Y 1, Z 30000 (rolled when loaded)"},
      {"Bare-Hand Damage Z (added): ? 18",
       "Example: 2d8+18 is X 2, Y 8, Z 18 (rolled for every hit)"},
      {"Sex: ? 1", "Example: 1 (male)"},
      {"Int: ?", "Example: 12 (intelligence; an empty answer: unset, the server's 11)"},
  };
  for (const auto& s : screens) {
    // The final screen holds only the last question, so the kept frames are searched; both rows
    // must match in the same frame.
    bool found = false;
    for (const Screen& frame : con.frames) {
      if (frame.rowText(6) == s[0] && frame.rowText(7) == s[1]) found = true;
    }
    EXPECT_TRUE(found) << s[0];
  }
}

TEST_F(MobileEditorTest, DetailedDescriptionEndsAtTheAtLineOrAfterFortyLines) {
  // "@" with a blank is a line of the text; only "@" alone ends it.
  con.answer("first").answer(" @").answer("").answer("@");
  editDetailedDescription(m, 1);
  // The empty answer is kept as a line of its own, which is why the text ends in two newlines.
  EXPECT_EQ(m.table[1].detailedDescription, "first\n @\n\n");
  EXPECT_EQ(con.keysLeft(), 0u);

  MobileFixture f;
  std::string expected;
  for (int i = 1; i <= 40; ++i) {
    f.con.answer("line " + std::to_string(i));
    expected += "line " + std::to_string(i) + "\n";
  }
  // The text ends by itself after the fortieth line without an "@", so this key must still be
  // unread afterwards.
  f.con.type("x");  // the next screen's key, not a 41st line
  editDetailedDescription(f.m, 1);
  EXPECT_EQ(f.m.table[1].detailedDescription, expected);
  EXPECT_EQ(f.con.keysLeft(), 1u);

  MobileFixture g;
  g.con.answer("@");
  // An immediate "@" must replace the old text with an empty one, not keep it.
  g.m.table[1].detailedDescription = "old\n";
  editDetailedDescription(g.m, 1);
  EXPECT_EQ(g.m.table[1].detailedDescription, "");
}

// Forty lines of the longest a line can be are more than the server holds of one text: the
// line that would go over is refused, and the builder may end the text there.
TEST_F(MobileEditorTest, DetailedDescriptionStaysWithinWhatTheServerHolds) {
  // Each line takes 250 characters and a newline, 251 in all. Thirty-two lines make 8032, within
  // 8192; the thirty-third would make 8283 and is refused.
  const std::string longLine(250, 'x');
  for (int i = 0; i < 33; ++i) con.answer(longLine);
  // This short line would still fit after the 8032 characters, so it is refused for its tilde and
  // not for its length. The "@" shows that the text can still be ended after refusals.
  con.answer("~ a tilde").answer("@");
  editDetailedDescription(m, 1);
  std::string expected;
  for (int i = 0; i < 32; ++i) expected += longLine + "\n";
  EXPECT_EQ(m.table[1].detailedDescription, expected);
  EXPECT_EQ(con.keysLeft(), 0u);
  bool over = false, tilde = false;
  for (int row = 1; row <= kRows; ++row) {
    std::string text = con.screen().rowText(row);
    over = over || text == "Line not kept: over the 8,192 bytes the server holds of one text";
    tilde = tilde || text == "Line not kept: holds a ~, where the server would end the text";
  }
  EXPECT_TRUE(over);
  EXPECT_TRUE(tilde);
}

TEST_F(MobileEditorTest, ActionFlagsOfferNeitherIsNpcNorNotDeadYet) {
  // D and S stand for the two flags that are not offered, so pressing them must change nothing; A
  // is bit 0 (1) and R is bit 17 (131072).
  con.type("adsr").key(keys::kSpace);
  editActionFlags(m, m.table[1]);
  EXPECT_EQ(m.table[1].actionFlags, 1u + 131072u);  // SPECIAL and NOBLIND only
  // The places of D and S stay blank instead of the later letters moving up, so each letter still
  // matches its bit number.
  EXPECT_EQ(screenRows(con.screen(), 7, 18),
            R"(Press the letters to activate/deactivate bitvector then <SPACE> when done.
Action Bitvector:
A) *  SPECIAL            K)    AGGR_NEUTRAL
B)    SENTINEL           L)    MEMORY
C)    SCAVENGER          M)    HELPER
                         N)    NOCHARM
E)    AWARE              O)    NOSUMMON
F)    AGGRESSIVE         P)    NOSLEEP
G)    STAY_ZONE          Q)    NOBASH
H)    WIMPY              R) *  NOBLIND
I)    AGGR_EVIL
J)    AGGR_GOOD
)");
  EXPECT_NE(con.screen().rowText(3).find(": Edit Mobile"), std::string::npos);
}

TEST_F(MobileEditorTest, AffectFlagsByTheServersLetters) {
  m.chainShared.debugFlag = 1;
  m.table[1].affectFlags = 8;  // not read back: the screen starts at 0
  // V is the 22nd letter, bit 21, hence 2097152; with A's 1 the total is 2097153.
  con.type("avqru").key(keys::kSpace);
  editAffectFlags(m, m.table[1]);
  EXPECT_EQ(m.table[1].affectFlags, 1u + 2097152u);  // BLIND and CHARM; q, r, u have no flag
  EXPECT_EQ(con.screen().rowText(20), "                         V) *  CHARM");
  // substr counts from 0, so this compares the row from column 60 on.
  EXPECT_EQ(con.screen().rowText(19).substr(59), "Total =  2097153");
  EXPECT_EQ(screenRows(con.screen(), 14, 18),
            R"(F)    SENSE_LIFE         P)    NOTRACK
G)    WATERWALK
H)    SANCTUARY
I)    GROUP              S)    SNEAK
J)    CURSE              T)    HIDE
)");
}

// The room shows a mobile's long description only in its default position: both position
// screens say so, as the checker's note on a mobile whose two positions differ does.
TEST_F(MobileEditorTest, ThePositionScreensSayWhenTheRoomLineShows) {
  script(con, bakerSteps());
  editMobile(m, 1);
  const std::string line =
      "Example: 8 (standing). The room line shows only in the default position.";
  // Only the start of row 6 is compared, since the answer typed follows the prompt on the same
  // row.
  for (const std::string prompt : {"Load Position: ? ", "Default Position: ? "}) {
    bool shown = false;
    for (const Screen& s : con.frames) {
      shown |= s.rowText(6).starts_with(prompt) && s.rowText(7) == line;
    }
    EXPECT_TRUE(shown) << prompt;
  }
}

TEST_F(MobileEditorTest, NumberScreenWithItsTableAndARefusal) {
  // The 9 lies above the highest position, so it is refused and the question is asked again; the 5
  // is the value returned.
  con.answer("9").answer("5");
  WholeNumberScreen s{"Load Position: ", "Example: 8 (standing)", 0, 8, kPositionsTable};
  EXPECT_EQ(askWholeNumber(m, s), 5);
  // The refusal stays on row 8 after the good answer, and the table below it is still in place.
  EXPECT_EQ(screenRows(con.screen(), 6, 14), R"(Load Position: ? 5
Example: 8 (standing)
Type a whole number from 0 to 8.
Positions: type the number of the position.

 0 dead               3 stunned           6 sitting
 1 mortally wounded   4 sleeping          7 fighting
 2 incapacitated      5 resting           8 standing

)");
}

TEST_F(MobileEditorTest, AMissingTableIsReportedAndTheNumberStillAsked) {
  // The file is removed after the fixture is built and before the question, so the table is
  // missing at the moment it is to be shown.
  std::filesystem::remove(drive.programDir() / "Sex.txt");
  con.answer("2");
  WholeNumberScreen s{"Sex: ", "Example: 1 (male)", 0, 2, kSexTable};
  EXPECT_EQ(askWholeNumber(m, s), 2);
  EXPECT_TRUE(con.everShowed(9, "Cannot find file: C:\\QMW\\Sex.txt"));
}

TEST(MobileReferenceTables, KitTablesListTheServersNumbers) {
  struct Case {
    const char* file;
    std::vector<std::string> entries;
  };
  // Each entry pairs the number a builder types with its name, so a renumbered table fails here
  // even if all the names are still present.
  const Case cases[] = {
      {"Positions.txt",
       {"0 dead", "1 mortally wounded", "2 incapacitated", "3 stunned", "4 sleeping", "5 resting",
        "6 sitting", "7 fighting", "8 standing"}},
      {"Sex.txt", {"0 neutral", "1 male", "2 female"}},
      {"Attacks.txt",
       {"0 hit", "1 sting", "2 whip", "3 slash", "4 bite", "5 bludgeon", "6 crush", "7 pound",
        "8 claw", "9 maul", "10 thrash", "11 pierce", "12 blast", "13 punch", "14 stab"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string bytes =
        test::TestDrive::readFile(std::filesystem::path(QMW_SOURCE_DIR) / "data" / c.file);
    // Stops this test at once when a file is missing or empty, before the checks on its text.
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(bytes.ends_with("\r\n"));
    // The search covers the whole file, so the entries may stand in any order or column.
    for (const std::string& e : c.entries) EXPECT_NE(bytes.find(e), std::string::npos) << e;
    std::size_t start = 0;
    // Measures each line without its CR LF and then steps over those two characters. The last line
    // is measured too, because the check above requires the file to end in CR LF.
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
      EXPECT_LE(end - start, 79u);
    }
  }
}

}  // namespace
}  // namespace qm
