/*
 * Scripts keystrokes into a fake console, runs the mobile field menu or the browser over a small
 * table, then checks the table and the screen rows. Keys are queued before the call, because the
 * menu reads them while it runs and returns only on its closing Q. Table-driven cases each build
 * their own fixture and compare the whole record with a fresh baker plus one change, so a side
 * effect on another field fails too. Text that has left the last screen is looked for in the
 * recorded frames.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "console/keys.h"
#include "mobile/editor/editor.h"
#include "support/screen_text.h"
#include "support/test_drive.h"

namespace qm {
namespace {

using test::MobileFixture;
using test::screenRows;

// The abilities besides strength, and the bare-hand attack, are left unset, so the tests can tell
// an unset value (shown as -) from a held one. The action flags add up to 34, the number the menu
// shows before the two flag names.
MobileRecord baker() {
  MobileRecord r;
  r.inUse = true;
  r.aliasList = "baker fat";
  r.shortDescription = "the baker";
  r.longDescription = "The baker looks at you calmly.";
  r.detailedDescription = "A fat, nice looking baker.\nBut you can see scars.\n";
  r.actionFlags = 2 + 32;
  r.affectFlags = 8;
  r.alignment = 900;
  r.level = 33;
  r.thac0 = 2;
  r.armourClass = -10;
  r.hitPoints = {1, 1, 30000};
  r.bareHandDamage = {2, 8, 18};
  r.gold = 100;
  r.experience = 160000;
  r.loadPosition = 8;
  r.defaultPosition = 8;
  r.sex = 1;
  r.strength = 18;
  return r;
}

// With the base at 30, place n has the vnum 30 * 100 + n - 1: place 1, which holds the baker, is
// 3000 and place 50 is 3049.
struct MobileFieldMenu : ::testing::Test, MobileFixture {
  MobileFieldMenu() {
    m.settings.vnumBase = 30;
    m.table[1] = baker();
  }
};

TEST_F(MobileFieldMenu, EveryFieldWithItsValue) {
  // Q alone closes the menu without opening a field, so the rows compared below are the menu as
  // first drawn, down to the blank row under the last field.
  con.type("Q");
  mobileFieldMenu(m, 1);
  EXPECT_EQ(screenRows(con.screen(), 5, 22), R"(Mobile#  3000
1) Alias List: baker fat
2) Short Description: the baker
3) Long Description: The baker looks at you calmly.
4) Detailed Description: A fat, nice looking baker. ...
5) Action Flags: 34  SENTINEL AGGRESSIVE
6) Affect Flags: 8  DETECT_INVIS
7) Alignment: 900                       8) Level: 33
9) THAC0: 2                             A) Armour Class: -10
B) Hit Points: 1d1+30000                C) Bare-Hand Damage: 2d8+18
D) Gold: 100                            E) Experience: 160000
F) Load Position: 8 standing            G) Default Position: 8 standing
H) Sex: 1 male                          I) Bare-Hand Attack: -
J) Str: 18                              K) StrAdd: -
L) Int: -                               M) Wis: -
N) Dex: -                               O) Con: -
P) Cha: -

)");
}

TEST_F(MobileFieldMenu, OneFieldChangedTheRestKept) {
  // The first key picks the field by its letter or digit and the rest answer it. Hit points ask
  // for three numbers in turn: two bare ENTERs keep 1 and 1, and 500 replaces only the bonus,
  // giving 1d1+500. In the flag list C stands for the third bit, so 34 becomes 34 + 4 = 38, and a
  // space leaves the list.
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    std::function<void(MobileRecord&)> change;
  } cases[] = {
      {"level", {"8", "34\r"}, [](MobileRecord& r) { r.level = 34; }},
      {"level kept", {"8", "\r"}, [](MobileRecord&) {}},
      // The server keeps a level in a byte, a signed char.
      {"level at the top of what the server keeps", {"8", "127\r"},
       [](MobileRecord& r) { r.level = 127; }},
      {"alignment at its bottom", {"7", "-1000\r"}, [](MobileRecord& r) { r.alignment = -1000; }},
      {"short description", {"2", "the old baker\r"},
       [](MobileRecord& r) { r.shortDescription = "the old baker"; }},
      {"detailed description kept", {"4", "\r"}, [](MobileRecord&) {}},
      {"detailed description anew", {"4", "A baker.\r", "@\r"},
       [](MobileRecord& r) { r.detailedDescription = "A baker.\n"; }},
      {"hit points: only Z", {"B", "\r", "\r", "500\r"},
       [](MobileRecord& r) { r.hitPoints.bonus = 500; }},
      {"action flag on", {"5", "C", " "}, [](MobileRecord& r) { r.actionFlags |= 4; }},
      {"action flags kept", {"5", " "}, [](MobileRecord&) {}},
      {"Str unset by an empty answer", {"J", "\x1b\r"},
       [](MobileRecord& r) { r.strength.reset(); }},
      {"Cha set", {"P", "10\r"}, [](MobileRecord& r) { r.charisma = 10; }},
      {"attack set", {"I", "3\r"}, [](MobileRecord& r) { r.bareHandAttack = 3; }},
      {"sex", {"H", "2\r"}, [](MobileRecord& r) { r.sex = 2; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each case hides the one the test inherits; keys, frames and edits of an
    // earlier case would otherwise leak into the next.
    MobileFixture f;
    f.m.settings.vnumBase = 30;
    f.m.table[1] = baker();
    for (const std::string& k : c.keys) f.con.type(k);
    f.con.type("Q");
    mobileFieldMenu(f.m, 1);
    // A leftover key would mean that a prompt ended early or never came, and the record could
    // still match by chance.
    EXPECT_EQ(f.con.keysLeft(), 0u);
    MobileRecord expected = baker();
    c.change(expected);
    EXPECT_EQ(f.m.table[1], expected);
  }
}

// A value that may be left unset, held and offered: ENTER alone keeps it (row 24), so the
// example says how to unset it without claiming ENTER alone does.
TEST_F(MobileFieldMenu, AHeldAbilityOrAttackIsUnsetByAnEmptyAnswerAsTheScreenSays) {
  struct Case {
    const char* key;
    std::string prompt;
    std::string example;
  } cases[] = {
      {"J", "Str: ? 18", "Example: 18 (strength; an empty answer: unset, the server's 11)"},
      {"I", "Bare-Hand Attack: ? 3", "Example: 3 (slash; an empty answer leaves it unset)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    MobileFixture f;
    f.m.settings.vnumBase = 30;
    f.m.table[1] = baker();
    f.m.table[1].bareHandAttack = 3;
    f.con.type(c.key);
    // No ENTER follows the field's key, so the prompt is still waiting when the script runs dry.
    // The exception ends the menu there and leaves the open prompt on the screen for the row
    // checks.
    EXPECT_THROW(mobileFieldMenu(f.m, 1), ScriptExhausted);
    EXPECT_EQ(f.con.screen().rowText(6), c.prompt);
    EXPECT_EQ(f.con.screen().rowText(7), c.example);
    EXPECT_EQ(f.con.screen().rowText(24),
              "ENTER alone keeps the value shown; ESC erases it; typing replaces it.");
  }
}

// Out of the screen's range, or what the checker refuses: said and asked again.
TEST_F(MobileFieldMenu, RefusedAnswersAreAskedAgain) {
  // Refusals come from two places. 2147483648 is past the range the prompt itself allows, while
  // 128 lies within 0 to 2147483647 and is turned down only by the checker, since a signed byte
  // would hold it as -128. Each case then gives a valid answer to show that the same question is
  // still open.
  struct Case {
    const char* name;
    std::string key;
    std::string refused;
    std::string reason;
    std::string accepted;
    std::function<void(MobileRecord&)> change;
  } cases[] = {
      {"level past the range", "8", "2147483648", "Type a whole number from 0 to 2147483647.",
       "30", [](MobileRecord& r) { r.level = 30; }},
      {"level just past what the server keeps", "8", "128", "level: 128: the server stores -128",
       "127", [](MobileRecord& r) { r.level = 127; }},
      {"level with a fraction", "8", "3.5", "Type a whole number from 0 to 2147483647.", "31",
       [](MobileRecord& r) { r.level = 31; }},
      {"alignment just past its bottom", "7", "-1001", "Type a whole number from -1000 to 1000.",
       "0", [](MobileRecord& r) { r.alignment = 0; }},
      {"sex past 2", "H", "3", "Type a whole number from 0 to 2.", "0",
       [](MobileRecord& r) { r.sex = 0; }},
      {"an empty alias list", "1", "\x1b", "alias list: empty", "baker",
       [](MobileRecord& r) { r.aliasList = "baker"; }},
      {"a ~ in the short description", "2", "the ~baker", "short description: ", "the baker",
       [](MobileRecord&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MobileFixture f;
    f.m.settings.vnumBase = 30;
    f.m.table[1] = baker();
    // The accepted answer is typed with no ESC before it, so its first character has to replace
    // what the prompt offers after the refusal. In the empty alias case the refused text is ESC
    // itself, which erases the held list.
    f.con.type(c.key).type(c.refused).key(keys::kEnter).type(c.accepted);
    f.con.key(keys::kEnter).type("Q");
    mobileFieldMenu(f.m, 1);
    MobileRecord expected = baker();
    c.change(expected);
    EXPECT_EQ(f.m.table[1], expected);
    bool said = false;
    // The reason has gone from the screen once the menu is drawn again, so the frames are
    // searched. A prefix is enough: the short description case gives only the field's name.
    for (const Screen& s : f.con.frames) said = said || s.rowText(8).starts_with(c.reason);
    EXPECT_TRUE(said);
  }
}

TEST_F(MobileFieldMenu, AnEmptyPlaceBecomesPresentOnlyWhenAFieldChanges) {
  // Opening the level and pressing ENTER keeps the value, which must not count as an edit. The
  // second run changes the alias list, and that alone marks place 2 as in use.
  con.type("8").key(keys::kEnter).type("Q");
  mobileFieldMenu(m, 2);
  EXPECT_FALSE(m.table[2].inUse);
  con.type("1").answer("guard").type("Q");
  mobileFieldMenu(m, 2);
  EXPECT_TRUE(m.table[2].inUse);
  EXPECT_EQ(m.table[2].aliasList, "guard");
}

// The copy's prompt and question name the mobiles as the browser's row 6 names them.
TEST_F(MobileFieldMenu, TheCopyNamesMobilesAsTheBrowserDoes) {
  // Place 50 is filled so that the copy has something to replace and must ask first. Answering n
  // drops the copy and brings row 6 back to the mobile being browsed, 3000.
  m.table[50] = baker();
  con.type("C").answer("3049").type("n").type("Q");
  browseMobiles(m);
  EXPECT_EQ(con.screen().rowText(6), "Mobile#  3000");
  EXPECT_TRUE(con.everShowed(6, "Copy Mobile#  3000 onto? "));
  EXPECT_TRUE(con.everShowed(
      6, "Mobile#  3049 is in use: replace it with a copy of Mobile#  3000? (y/n)"));
}

TEST_F(MobileFieldMenu, TheBrowserGoesToCopiesAndListsWithLevels) {
  m.table[43] = baker();
  m.table[43].level = 12;
  // Go to takes the vnum 3042, which is place 43; the copy is given 60, a place number, and lands
  // on vnum 3059. Place 60 is empty, so no y is scripted for a replace question. The browser then
  // stands on the copy.
  con.type("G").answer("3042").type("C").answer("60").type("L").key(keys::kEnter).type("Q");
  browseMobiles(m);
  EXPECT_EQ(m.table[60], m.table[43]);
  EXPECT_EQ(m.currentMobile, 60);
  EXPECT_EQ(con.screen().rowText(6), "Mobile#  3059");
  EXPECT_EQ(con.screen().rowText(24), "F Fields  G Go to  L List  C Copy  PgUp PgDn Home End");
  bool listed = false;
  for (const Screen& s : con.frames) {
    // The page's first place, 49, is on row 6, so place 60 is 11 rows lower, on row 17. The level
    // 12 at the row's end differs from the baker's usual 33, which shows that the list reads the
    // copied record.
    const std::string row = s.rowText(17);  // mobile 60 on the page of 49 to 64
    listed = listed || (row.starts_with(">    3059  in use  the baker") && row.ends_with("12"));
  }
  EXPECT_TRUE(listed);
}

}  // namespace
}  // namespace qm
