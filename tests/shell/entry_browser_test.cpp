/*
 * Scripted keys are played into the entry browser, and the entry it ends on, the names in the
 * table and the screens it drew are checked. A test queues its keys first, then runs the browser,
 * which consumes them until Q leaves it. The table given to the browser is a set of callbacks
 * bound to one Places, so moves, copies and field edits land directly in that object, where the
 * test reads them afterwards. Cases that must not affect each other build their own console and
 * Places.
 */
#include "shell/entry_browser.h"

#include <gtest/gtest.h>

#include <array>

#include "console/keys.h"
#include "console/scripted_console.h"
#include "support/screen_text.h"

namespace qm {
namespace {

using test::rowColors;

// A module of no kind: the shell and a table of 100 names, the browser's own keys + and -,
// and a copy that can be told to fail.
struct Places : Shell {
  explicit Places(Console& c) : Shell(c) {
    programTitle = "Test";
    programVersion = "v1";
    // The colour checks below rest on these two: 3 is plain text, 4 is a key or a marked row.
    settings.defaultColor = 3;
    settings.highlightColor = 4;
  }
  // Entries run from 1 to 100 and index the array directly, hence 101 slots. An empty name means
  // the entry is not in use.
  std::array<std::string, 101> names{};
  int current = 1;
  // The vnum of entry 1; entry n has vnum base + n - 1, so with 3000 entry 22 is 3021.
  long long base = 3000;
  bool copyFails = false;
  int drawn = 0;
};

// Both steps stop at the ends of the table instead of wrapping: + on 100 and - on 1 leave the
// entry as it is.
const KeyAction<Places> kKeys[] = {
    {"+",
     [](Places& p) {
       if (p.current < 100) ++p.current;
       return MenuStep::kStay;
     }},
    {"-",
     [](Places& p) {
       if (p.current > 1) --p.current;
       return MenuStep::kStay;
     }},
    {"Q", [](Places&) { return MenuStep::kLeave; }},
};

// The callbacks hold a reference to p and t.current points into it, so p must outlive the table.
// Base and names are read at each call, so later changes to p show through.
BrowsedTable tableOf(Places& p) {
  BrowsedTable t;
  t.noun = "Item";
  t.current = &p.current;
  t.vnum = [&p](int n) { return static_cast<double>(p.base + n - 1); };
  t.inUse = [&p](int n) { return !p.names[static_cast<std::size_t>(n)].empty(); };
  t.listText = [&p](int n) { return p.names[static_cast<std::size_t>(n)]; };
  t.listKind = [&p](int n) { return p.names[static_cast<std::size_t>(n)].empty() ? "" : "Weapon"; };
  t.kindHeading = "Type";
  t.copy = [&p](int from, int to) {
    // The failure comes before the assignment, so a refused copy leaves the target's name
    // untouched.
    if (p.copyFails) return false;
    p.names[static_cast<std::size_t>(to)] = p.names[static_cast<std::size_t>(from)];
    return true;
  };
  // Each run adds one "!" to the current entry's name, which shows both which entry was edited and
  // how often.
  t.fieldMenu = [&p] { p.names[static_cast<std::size_t>(p.current)] += "!"; };
  t.moreKeys = "X Extra Descriptions";
  return t;
}

struct Browsing : ::testing::Test {
  // Declared before p because p is constructed from it, and members are built in order of
  // declaration.
  ScriptedConsole con;
  Places p{con};
  // Runs the browser on the keys given, ended by Q; the entry it ended on.
  int browse() {
    // Q goes in behind whatever the test has queued, so a test must queue its keys before calling
    // this.
    con.type("Q");
    runBrowser(p, kKeys, [](Places& q) { ++q.drawn; drawScreenHeader(q, ": Browse"); },
               tableOf(p));
    // Keys left over would mean the browser ended before it reached the final Q.
    EXPECT_EQ(con.keysLeft(), 0u);
    return p.current;
  }
};

TEST_F(Browsing, PageAndArrowKeysStepAsPlusAndMinusAndStopAtTheEnds) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    int shown;
  } cases[] = {
      {"PgDn", {keys::kPgDn}, 2},
      {"Down", {keys::kDown, keys::kDown}, 3},
      {"PgUp on the first", {keys::kPgUp}, 1},
      {"Up after two down", {keys::kDown, keys::kDown, keys::kUp}, 2},
      {"End", {keys::kEnd}, 100},
      {"End then PgDn", {keys::kEnd, keys::kPgDn, keys::kDown}, 100},
      {"End then Up", {keys::kEnd, keys::kUp}, 99},
      {"Home after End", {keys::kEnd, keys::kHome}, 1},
      {"+ and - stay the module's", {"+", "+", "-"}, 2},
      {"other scan keys do nothing", {keys::kRight, keys::kInsert, keys::f(3)}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new console and Places for each case, so each starts on entry 1.
    ScriptedConsole sc;
    Places q{sc};
    for (const std::string& k : c.keys) sc.key(k);
    sc.type("Q");
    runBrowser(q, kKeys, [](Places&) {}, tableOf(q));
    EXPECT_EQ(q.current, c.shown);
  }
}

TEST_F(Browsing, Row24NamesTheKeysWithTheKeysHighlighted) {
  browse();
  const Screen& s = con.screen();
  const std::string line =
      "X Extra Descriptions  F Fields  G Go to  L List  C Copy  PgUp PgDn Home End";
  EXPECT_EQ(s.rowText(24), line);
  EXPECT_LE(line.size(), 80u);
  // "X" bright, " Extra Descriptions  " plain, "F" bright ...; the page keys bright throughout.
  EXPECT_EQ(rowColors(s, 24, 1, 3), "433");
  // The first label and its two blanks fill columns 1 to 22, which puts F on 23 and the plain
  // blank after it on 24.
  EXPECT_EQ(rowColors(s, 24, 23, 24), "43");
  EXPECT_EQ(rowColors(s, 24, 58, 75), std::string(18, '4'));
}

// An answer names a vnum of the table, or else a place number; the rest is refused.
TEST(EntryOfAnswer, VnumsThenPlaceNumbersAndNothingElse) {
  ScriptedConsole con;
  Places p{con};
  struct Case {
    long long base;
    const char* answer;
    std::optional<int> entry;
  } cases[] = {
      {3000, "3000", 1},    {3000, "3099", 100},  {3000, "3100", std::nullopt},
      {3000, "2999", std::nullopt},               {3000, "1", 1},
      {3000, "100", 100},   {3000, "101", std::nullopt}, {3000, "0", std::nullopt},
      {3000, " 3021 ", 22}, {3000, "22", 22},     {3000, "-5", std::nullopt},
      {3000, "3021x", std::nullopt},              {3000, "2.5", std::nullopt},
      {3000, "", std::nullopt},                   {3000, "99999999999999999999", std::nullopt},
      // Zone 0: the vnums 0 to 99 are meant before the place numbers; 100 is place 100.
      {0, "0", 1},          {0, "99", 100},       {0, "100", 100},
      {0, "5", 6},          {100, "100", 1},      {100, "99", 99},
  };
  for (const Case& c : cases) {
    // The base decides how a number is read: with 0, "5" is vnum 5 and so entry 6, while "100" is
    // past the last vnum, 99, and falls back to place 100.
    p.base = c.base;
    EXPECT_EQ(entryOfAnswer(tableOf(p), c.answer), c.entry)
        << "base " << c.base << ", \"" << c.answer << "\"";
  }
}

TEST_F(Browsing, GoToShowsTheEntryTypedAndRefusesOneOutsideWithTheRange) {
  // 3120 lies past the last vnum, 3099, so the question comes again; 3021 is then entry 3021 -
  // 3000 + 1 = 22.
  con.type("G").answer("3120").answer("3021");
  EXPECT_EQ(browse(), 22);
  const Screen* asked = nullptr;
  for (const Screen& f : con.frames) {
    // The last match is kept: the screen after the refusal, which holds both the message and the
    // second answer.
    if (f.rowText(3).find(": Go To") != std::string::npos) asked = &f;
  }
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(asked->rowText(7),
            "Type a vnum from 3000 to 3099, a number from 1 to 100, or a word to find.");
  EXPECT_EQ(asked->rowText(8), "3120 is not in this table: type 3000 to 3099, or 1 to 100.");
  EXPECT_EQ(asked->rowText(24), "ENTER alone returns; ESC erases what is typed.");
  EXPECT_EQ(asked->rowText(6), "Go to? 3021");

  ScriptedConsole again;
  Places q{again};
  // Starting away from 1 tells an entry that was kept from one reset to the first.
  q.current = 40;
  again.type("G").answer("").type("Q");  // ENTER alone: the same entry
  runBrowser(q, kKeys, [](Places&) {}, tableOf(q));
  EXPECT_EQ(q.current, 40);
}

TEST_F(Browsing, TheZoneListShowsAPageAndEnterShowsTheMarkedEntry) {
  p.names[1] = "a long sword";
  p.names[17] = "a round shield";
  p.current = 17;
  // From 17 the mark goes to 18, back to 17, then to 16, which crosses onto the page before; ENTER
  // takes 16.
  con.type("L");
  // The list opens on the page of the entry shown (17 to 32), marked on it.
  con.key(keys::kDown).key(keys::kUp).key(keys::kUp).key(keys::kEnter);
  EXPECT_EQ(browse(), 16);
  const Screen* page = nullptr;
  for (const Screen& f : con.frames) {
    if (f.rowText(3).find(": Zone List") != std::string::npos) page = &f;
  }
  ASSERT_NE(page, nullptr);
  // The last page drawn is the one of entry 16 marked (1 to 16).
  EXPECT_EQ(page->rowText(5).substr(0, 17), "     Vnum  In use");
  EXPECT_EQ(page->rowText(6).substr(0, 31), "     3000  in use  a long sword");
  // Entry 16 stands on the last of the sixteen list rows, 6 to 21, and has vnum 3000 + 16 - 1 =
  // 3015; it has no name, hence the dash.
  EXPECT_EQ(page->rowText(21).substr(0, 17), ">    3015    -");
  // 100 entries at 16 a page make six full pages and a seventh of four.
  EXPECT_EQ(page->rowText(22), "Page 1 of 7");
  EXPECT_EQ(page->colorAt(21, 1), 4);
  EXPECT_EQ(page->colorAt(20, 1), 3);
}

TEST_F(Browsing, TheZoneListPagesAndLeavesWithoutChoosing) {
  p.names[17] = "a round shield";
  con.type("L").key(keys::kPgDn);
  // This Q closes the list only; the one browse() adds ends the browser.
  con.key(keys::kEnd).key(keys::kPgUp).type("Q");
  EXPECT_EQ(browse(), 1);  // Q chose nothing
  bool secondPage = false, lastPage = false;
  for (const Screen& f : con.frames) {
    // Entry 17 (vnum 3016) heads the second page, marked as PgDn leaves it.
    secondPage = secondPage || (f.rowText(6).find(">    3016  in use  a round shield") == 0 &&
                                f.rowText(6).find("Weapon") == 67 &&
                                f.rowText(22) == "Page 2 of 7");
    lastPage = lastPage || f.rowText(22) == "Page 7 of 7";
  }
  EXPECT_TRUE(secondPage);
  EXPECT_TRUE(lastPage);
}

TEST_F(Browsing, CopyOntoAnEmptyEntryAsksNothingAndShowsTheCopy) {
  p.names[1] = "a long sword";
  // 50 is below the first vnum, so it is read as a place number.
  con.type("C").answer("50");
  EXPECT_EQ(browse(), 50);
  EXPECT_EQ(p.names[50], "a long sword");
  EXPECT_EQ(p.names[1], "a long sword");
}

TEST_F(Browsing, CopyOntoAnEntryInUseOnlyAfterY) {
  // "x" stands for a key that is neither answer: it must count as a no.
  for (const char* answer : {"n", "x", "y"}) {
    SCOPED_TRACE(answer);
    ScriptedConsole sc;
    Places q{sc};
    q.names[1] = "a long sword";
    q.names[50] = "a round shield";
    sc.type("C").answer("3049").type(answer).type("Q");
    runBrowser(q, kKeys, [](Places&) {}, tableOf(q));
    const bool replaced = std::string(answer) == "y";
    EXPECT_EQ(q.names[50], replaced ? "a long sword" : "a round shield");
    EXPECT_EQ(q.current, replaced ? 50 : 1);
    EXPECT_TRUE(sc.everShowed(
        6, "Item#  3049 is in use: replace it with a copy of Item#  3000? (y/n)"));
  }
}

TEST_F(Browsing, CopyRefusesTheEntryShownAndOneOutsideTheTableAndStaysWhenItFails) {
  p.names[1] = "a long sword";
  // The empty answer gives up the copy after the two refusals.
  con.type("C").answer("1").answer("3100").answer("");
  EXPECT_EQ(browse(), 1);
  // Both refusals use row 8, so they are looked for among all screens shown, not just the last.
  EXPECT_TRUE(con.everShowed(8, "That is the item shown: type the one to copy it onto."));
  EXPECT_TRUE(con.everShowed(8, "3100 is not in this table: type 3000 to 3099, or 1 to 100."));

  ScriptedConsole sc;
  Places q{sc};
  q.names[1] = "a long sword";
  q.copyFails = true;
  // Entry 60 is empty, so no question comes between the answer and the failing copy.
  sc.type("C").answer("60").type("Q");
  runBrowser(q, kKeys, [](Places&) {}, tableOf(q));
  EXPECT_EQ(q.current, 1);  // nothing was copied: the browser stays on the entry it showed
  EXPECT_EQ(q.names[60], "");
}

// A module without a field menu or a copy: F and C do nothing and row 24 leaves them out.
TEST_F(Browsing, KeysAModuleDoesNotHaveAreNeitherRunNorListed) {
  BrowsedTable t = tableOf(p);
  t.fieldMenu = nullptr;
  t.copy = nullptr;
  // The list must still open without a text callback.
  t.listText = nullptr;
  t.moreKeys = {};
  p.names[1] = "a long sword";
  // F and C are passed over, L opens the list and ENTER picks the marked entry, still 1.
  con.type("FCL").key(keys::kEnter).type("Q");
  runBrowser(p, kKeys, [](Places& q) { drawScreenHeader(q, ": Browse"); }, t);
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_EQ(p.names[1], "a long sword");
  EXPECT_EQ(con.screen().rowText(24), "G Go to  L List  PgUp PgDn Home End");
}

TEST_F(Browsing, FRunsTheModulesFieldMenuOnTheEntryShown) {
  // The lower-case f must work as F does.
  con.key(keys::kDown).type("f");
  EXPECT_EQ(browse(), 2);
  EXPECT_EQ(p.names[2], "!");
}

}  // namespace
}  // namespace qm
