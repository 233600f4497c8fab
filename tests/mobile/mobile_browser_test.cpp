/*
 * Plays scripted keys into a test console and compares what the mobile browser, the main menu and
 * the start-up draw on its screen or leave in the mobile table. Keys and answers are queued before
 * the screen function is called, because it runs until it reads its quit key; the screen, the
 * recorded frames and the table are looked at afterwards. The browser returns to its caller, while
 * the menu and the module end by throwing ModuleEnded. Cases run in a loop make a MobileFixture of
 * their own, so no keys, frames or records carry over.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "console/keys.h"
#include "mobile/editor/editor.h"
#include "mobile/mobile.h"
#include "support/screen_text.h"
#include "support/test_drive.h"

namespace qm {
namespace {

using test::MobileFixture;
using test::rowColors;
using test::screenRows;

MobileRecord sampleMobile() {
  MobileRecord r;
  r.inUse = true;
  r.aliasList = "baker fat";
  r.shortDescription = "the baker";
  r.longDescription = "The baker looks at you calmly.";
  r.detailedDescription = "A fat, nice looking baker.\nBut you can see scars.\n";
  // Flag letters count from a at bit 0: 2 + 32 is bits 1 and 5, shown as bf, and 1 + 2097152 below
  // is bits 0 and 21, shown as av.
  r.actionFlags = 2 + 32;
  r.affectFlags = 1 + 2097152;
  r.alignment = -350;
  r.level = 33;
  r.thac0 = 2;
  r.armourClass = -10;
  r.hitPoints = {1, 1, 30000};
  r.bareHandDamage = {2, 8, 18};
  r.gold = 100;
  r.experience = 160000;
  r.loadPosition = 4;
  r.defaultPosition = 8;
  r.sex = 2;
  r.strength = 18;
  // A zero that is set differs from a field left unset: this one must show as 0, while Int to Cha,
  // never set here, show a dash.
  r.strengthAdd = 0;
  r.bareHandAttack = 14;
  return r;
}

struct MobileBrowserTest : ::testing::Test, MobileFixture {
  MobileBrowserTest() { m.settings.vnumBase = 30; }
};

TEST_F(MobileBrowserTest, ShowsEveryFieldOfTheFirstMobileOnEntry) {
  m.table[1] = sampleMobile();
  m.currentMobile = 9;  // the browser always starts on mobile 1
  con.type("Q");
  browseMobiles(m);

  const Screen& s = con.screen();
  EXPECT_EQ(s.rowText(3), "              Quillmere Workshop: Mobile Module v1.0: Edit Mobile");
  EXPECT_EQ(screenRows(s, 6, 23), R"(Mobile#  3000
Alias List: baker fat
Short Description: the baker
Long Description: The baker looks at you calmly.
Action Flags: 34 (bf)
Affect Flags: 2097153 (av)
Alignment: -350   Level: 33   THAC0: 2   Armour Class: -10
Hit Points: 1d1+30000   Bare-Hand Damage: 2d8+18
Gold: 100   Experience: 160000
Load Position: 4 sleeping   Default Position: 8 standing
Sex: 2 female   Bare-Hand Attack: 14 stab
Str: 18   StrAdd: 0   Int: -   Wis: -   Dex: -   Con: -   Cha: -
Detailed Description: 2 lines
  A fat, nice looking baker.
  But you can see scars.


Press +/- to scan, E to Edit Mobile, D to Delete Mobile, or Q to Quit.
)");
  // Labels in the default colour, values in the highlight colour.
  EXPECT_EQ(rowColors(s, 14, 1, 20), "33333344433333333333");
  // The label and its blank take 12 columns in colour 3, then baker fat takes 9 in colour 4. On
  // row 14 the gap after 100 is back in colour 3, so the highlight must end with the value.
  EXPECT_EQ(rowColors(s, 7, 1, 21), "333333333333444444444");
}

TEST_F(MobileBrowserTest, AnEmptyPlaceShowsItsLabelsOnly) {
  con.type("+q");
  browseMobiles(m);
  EXPECT_EQ(screenRows(con.screen(), 6, 18), R"(Mobile#  3001
Alias List:
Short Description:
Long Description:
Action Flags:
Affect Flags:
Alignment:    Level:    THAC0:    Armour Class:
Hit Points:    Bare-Hand Damage:
Gold:    Experience:
Load Position:    Default Position:
Sex:    Bare-Hand Attack:
Str:    StrAdd:    Int:    Wis:    Dex:    Con:    Cha:
Detailed Description:
)");
}

TEST_F(MobileBrowserTest, ALongDetailedDescriptionShowsItsFirstLinesAndHowManyMore) {
  MobileRecord r = sampleMobile();
  // Of the five lines two are shown, and the third row counts the other 3. An indent of 2 and 78
  // letters fill a row of 80, so 42 of the 120 letters are cut and must not wrap.
  r.detailedDescription = "one\n" + std::string(120, 'w') + "\nthree\nfour\nfive\n";
  r.longDescription = std::string(100, 'L');  // wraps onto the row below, which is blanked
  m.table[1] = r;
  con.type("q");
  browseMobiles(m);
  const Screen& s = con.screen();
  // The label takes 18 columns, so the 100 letters reach 38 columns past the row's end, into this
  // one. Action Flags must stand here alone, with none of them left over.
  EXPECT_EQ(s.rowText(10), "Action Flags: 34 (bf)");
  EXPECT_EQ(s.rowText(18), "Detailed Description: 5 lines");
  EXPECT_EQ(s.rowText(19), "  one");
  EXPECT_EQ(s.rowText(20), "  " + std::string(78, 'w'));
  EXPECT_EQ(s.rowText(21), "  ... and 3 more lines");
  EXPECT_EQ(s.rowText(22), "");
}

// An imported file may set the bits the server writes as capitals (bit 26 is A, 31 is F).
TEST_F(MobileBrowserTest, FlagsShowTheServersCapitalLettersToo) {
  const struct {
    // Wider than 32 bits because the last case sets bit 32: the number is shown in full, but the
    // only letter is b, as bit 32 has none.
    std::uint64_t bits;
    const char* row;
  } cases[] = {
      {(1u << 26) | 3u, "Action Flags: 67108867 (abA)"},
      {1u << 31, "Action Flags: 2147483648 (F)"},
      {(std::uint64_t{1} << 32) | 2u, "Action Flags: 4294967298 (b)"},
  };
  for (const auto& c : cases) {
    MobileFixture f;
    MobileRecord r = sampleMobile();
    r.actionFlags = c.bits;
    f.m.table[1] = r;
    f.con.type("q");
    browseMobiles(f.m);
    EXPECT_EQ(f.con.screen().rowText(10), c.row);
  }
}

TEST_F(MobileBrowserTest, StepsStopAtTheFirstAndLastMobile) {
  // From place 1, 99 presses reach place 100 and the other 21 do nothing. The minus after them
  // must give 3098 at once, so surplus presses are not stored up. In the last case x and 7 change
  // nothing.
  struct Case {
    std::string keys;
    int vnum;
  } cases[] = {
      {"-", 3000},
      {"+", 3001},
      {std::string(120, '+'), 3099},
      {std::string(120, '+') + "-", 3098},
      {"++-x7", 3001},
  };
  for (const Case& c : cases) {
    MobileFixture f;
    f.m.settings.vnumBase = 30;
    f.con.type(c.keys).key(keys::f(1)).type("q");
    browseMobiles(f.m);
    EXPECT_EQ(f.con.screen().rowText(6), "Mobile#  " + std::to_string(c.vnum)) << c.keys;
    EXPECT_EQ(f.con.keysLeft(), 0u);
  }
}

TEST_F(MobileBrowserTest, DeleteAsksAndEmptiesOnlyAfterY) {
  // Anything but y or Y keeps the mobile, so x counts as a no. The q typed after the answer must
  // reach the browser again.
  for (const char* answer : {"n", "x", "y", "Y"}) {
    MobileFixture f;
    f.m.table[2] = sampleMobile();
    f.con.type("+d").type(answer).type("q");
    browseMobiles(f.m);
    const bool gone = answer[0] == 'y' || answer[0] == 'Y';
    EXPECT_EQ(f.m.table[2], gone ? MobileRecord{} : sampleMobile()) << answer;
    EXPECT_TRUE(f.con.everShowed(6, "Delete Mobile: Are you sure? (y/n)"));
    EXPECT_TRUE(f.con.everShowed(3, ": Delete Mobile"));
    EXPECT_EQ(f.m.currentMobile, 2);
    EXPECT_EQ(f.con.screen().rowText(7), gone ? "Alias List:" : "Alias List: baker fat");
  }
}

TEST_F(MobileBrowserTest, EditRunsTheFieldScreensOnTheMobileShown) {
  con.type("+e");
  con.answer("guard").answer("the guard").answer("A guard stands here.").answer("@");
  con.key(keys::kSpace).key(keys::kSpace);
  // Alignment 0, level 5, THAC0 20, armour class 5, hit points 3d8+10, damage 1d4+0, gold 50,
  // experience 400, both positions 8 and sex 1. The eight blanks go to the optional fields:
  // bare-hand attack and the seven from Str to Cha.
  for (const char* n : {"0", "5", "20", "5", "3", "8", "10", "1", "4", "0", "50", "400",
                        "8", "8", "1",  "",  "",  "",  "",   "",  "",  "",  ""}) {
    con.answer(n);
  }
  con.type("q");
  browseMobiles(m);
  const MobileRecord& r = m.table[2];
  EXPECT_TRUE(r.inUse);
  EXPECT_EQ(r.aliasList, "guard");
  EXPECT_EQ(r.hitPoints, (mobfile::Dice{3, 8, 10}));
  EXPECT_EQ(r.bareHandDamage, (mobfile::Dice{1, 4, 0}));
  EXPECT_EQ(con.screen().rowText(6), "Mobile#  3001");
  EXPECT_EQ(con.screen().rowText(12), "Alignment: 0   Level: 5   THAC0: 20   Armour Class: 5");
  EXPECT_EQ(con.keysLeft(), 0u);
}

// As the object module counts: the base times 100 plus the place from 0; a base no vnum can
// come from stands at the end of the range instead of wrapping.
TEST(MobileTable, VnumOfAPlace) {
  // Base 0.5 at place 1 gives 0.5 * 100 + 0 = 50. 1e20 times 100 is far beyond an int, and
  // converting such a float straight to int is undefined in C++, so the limit has to come before
  // the conversion. The lowest int is written as a subtraction because 2147483648 does not fit an
  // int.
  struct Case {
    float base;
    int n;
    int vnum;
  } cases[] = {{30, 1, 3000},
               {30, 100, 3099},
               {0.5f, 1, 50},
               {1e20f, 1, 2147483647},
               {-1e20f, 1, -2147483647 - 1}};
  for (const Case& c : cases) EXPECT_EQ(mobileVnum(c.base, c.n), c.vnum) << c.base << " " << c.n;
}

// The main menu is the object module's: the same rows, keys and refusal, over the mobile
// module's own screens.
struct MobileMainMenuTest : ::testing::Test, MobileFixture {
  // The menu is left by an exception, so the keys must end with one that quits.
  void runMenu(const std::string& keys) {
    con.type(keys);
    EXPECT_THROW(mobileMainMenu(m), ModuleEnded);
  }
};

TEST_F(MobileMainMenuTest, RowsUnderTheMobileModulesTitle) {
  m.settings.vnumBase = 30;
  runMenu("q");
  const Screen& menu = con.frames.at(1);
  EXPECT_EQ(menu.rowText(3), "               Quillmere Workshop: Mobile Module v1.0: Main Menu");
  EXPECT_EQ(screenRows(menu, 6, 13), R"((L)oad a file
(S)ave a file
(E)dit a file
(O)ptions
(C)ompileFile
(Q)uit

VNum Base=  30
)");
  EXPECT_EQ(menu.colorAt(11, 1), 4);
  EXPECT_EQ(menu.colorAt(10, 1), 3);
}

TEST_F(MobileMainMenuTest, QuitChainsToTheLauncherWithTheSharedFlags) {
  for (const char* key : {"Q", "q"}) {
    MobileFixture f;
    f.m.chainShared.debugFlag = 1;
    // The tail starts as unset, so an empty one afterwards proves that the chainer was called with
    // it. The stub starts nothing and reports a failure; the menu shows that on row 5 and still
    // ends.
    std::string target, tail = "unset";
    f.m.chainer = [&](std::string_view t, std::string_view tl) {
      target = t;
      tail = tl;
      return ChainFailure{53, "no launcher"};
    };
    f.con.type(key);
    EXPECT_THROW(mobileMainMenu(f.m), ModuleEnded);
    EXPECT_EQ(target, "qmw.exe");
    EXPECT_EQ(tail, "");
    EXPECT_EQ(f.m.chainShared.debugFlag, 1);
    EXPECT_EQ(f.con.screen().rowText(5), "File Not Found!");
  }
}

TEST_F(MobileMainMenuTest, KeysInBothCasesOpenTheirScreensAndOthersAreRefused) {
  struct Case {
    const char* keys;
    const char* title;
  } cases[] = {
      {"eq", ": Edit Mobile"}, {"EQ", ": Edit Mobile"}, {"oq", ": Options"}, {"OQ", ": Options"}};
  for (const Case& c : cases) {
    MobileFixture f;
    // The q in the case leaves the screen that its first key opened, and the q typed here quits
    // the menu.
    f.con.type(c.keys).type("q");
    EXPECT_THROW(mobileMainMenu(f.m), ModuleEnded);
    EXPECT_TRUE(f.con.everShowed(3, c.title)) << c.keys;
    EXPECT_FALSE(f.con.everShowed(20, "Invalid Option!")) << c.keys;
    EXPECT_EQ(f.con.keysLeft(), 0u) << c.keys;
  }
  MobileFixture f;
  f.m.settings.beepOption = 1;
  f.con.type("x").key(keys::f(2)).type("q");
  EXPECT_THROW(mobileMainMenu(f.m), ModuleEnded);
  EXPECT_EQ(f.con.frames.at(1).rowText(20), "Invalid Option! Please choose another!");
  EXPECT_EQ(f.con.beeps, 5);  // two for each refused key, one for the trap's pause
}

TEST_F(MobileMainMenuTest, StartUpReadsTheConfigurationAndShowsTheModulesTitle) {
  test::TestDrive::writeFile(drive.programDir() / "QMW.CFG",
                             test::crlfLines({"C:", "\\QMW\\", "C:", "\\QMW\\WORK\\", " 0", " 0",
                                              " 0", "", "", " 0", " 2", " 14", " 42"}));
  // Cleared first, so the title found afterwards must come from runMobileModule. The 42 on the
  // configuration's last line is the vnum base.
  m.programTitle.clear();
  con.type("q");
  EXPECT_THROW(runMobileModule(m), ModuleEnded);
  EXPECT_EQ(m.programTitle, "Quillmere Workshop: Mobile Module");
  EXPECT_EQ(m.settings.vnumBase, 42);
  EXPECT_TRUE(con.everShowed(13, "VNum Base=  42"));
  EXPECT_TRUE(con.everShowed(3, "Quillmere Workshop: Mobile Module v1.0: Main Menu"));
}

// With a world set, C copies a mobile of another zone from the world's file that holds it,
// and G finds it by a word of its alias list.
TEST(MobileWorldBrowse, CopyAndFindTakeTheWorldsMobiles) {
  MobileFixture f;
  f.m.settings.vnumBase = 30;
  f.m.settings.spareText1 = (std::filesystem::path(QMW_SOURCE_DIR) / "tests" / "fixtures" /
                             "world" / "wands" / "lib" / "world")
                                .string();
  // C takes the vnum to copy, then the vnum it gets here: 3005 - 3000 + 1 is place 6, where the
  // record is looked for below.
  f.con.type("C").answer("3100").answer("3005");
  f.con.type("G").answer("wizard").key(keys::kEnter).type("Q");
  browseMobiles(f.m);
  EXPECT_EQ(f.con.keysLeft(), 0u);
  const MobileRecord& r = f.m.table[6];
  EXPECT_TRUE(r.inUse);
  EXPECT_EQ(r.aliasList, "wizard old");
  EXPECT_EQ(r.shortDescription, "an old wizard");
  EXPECT_EQ(r.level, 10);
  EXPECT_EQ(f.m.currentMobile, 6);  // the copy, found first as the zone in hand's
  EXPECT_TRUE(f.con.everShowed(7, "    3100  zone 31    31.mob        an old wizard"));
}

// Row 5 names the castle's mobiles by offset from the bottom of the world's castle zone; a
// world without that zone names none of them.
TEST(MobileWorldBrowse, RowFiveNamesTheCastlesMobilesWhenTheWorldHasTheCastle) {
  for (const bool castle : {true, false}) {
    SCOPED_TRACE(castle ? "the castle's zone" : "no castle zone");
    MobileFixture f;
    const std::filesystem::path world = f.drive.programDir() / "world";
    // Both zone files are written in either run and the index names one of them, so the index
    // decides whether the world has the castle.
    test::TestDrive::writeFile(world / "zon" / "index", castle ? "150.zon\n$\n" : "12.zon\n$\n");
    test::TestDrive::writeFile(world / "zon" / "150.zon",
                               "#150\nThe Castle~\n15000 15099 15 2\nS\n$\n");
    test::TestDrive::writeFile(world / "zon" / "12.zon", "#12\nThe Hall~\n1200 1299 15 2\nS\n$\n");
    f.m.settings.vnumBase = 150;
    f.m.settings.spareText1 = world.string();
    // The record is the baker, yet row 5 names the king: the name comes from the offset, 15001 -
    // 15000 = 1, not from the mobile's own texts.
    f.m.table[2] = sampleMobile();
    f.con.type("+Q");
    browseMobiles(f.m);
    EXPECT_EQ(
        f.con.screen().rowText(5),
        castle ? "mobile 15001: the king welmar (the server's own code gives it king_welmar)" : "");
  }
}

}  // namespace
}  // namespace qm
