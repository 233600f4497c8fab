#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "console/keys.h"
#include "support/screen_text.h"
#include "world/editor/editor.h"
#include "world_fixture.h"

namespace qm {
namespace {

using test::room;
using test::WorldFixture;
using wldfile::Exit;

struct ExitsTest : ::testing::Test, WorldFixture {
  ExitsTest() {
    m.table[1] = room("The Mossy Landing");  // #4200
    m.table[2] = room("The Cellar");         // #4201
  }
  const Exit* exitOf(int n, int d) { return wldfile::exitTo(m.table[n], d); }
};

// Down from the landing to the cellar: a locked trapdoor, and the offer of its other side
// answered by ENTER, the usual yes.
TEST_F(ExitsTest, AnExitToARoomOfTheTableGetsItsReverseInTheSameStep) {
  con.type("4201\rThe steps vanish.\r@\rD" "trapdoor hatch\r4299\r\r");
  editExit(m, 1, 5);
  const Exit* down = exitOf(1, 5);
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(*down, (Exit{5, "The steps vanish.\n", "trapdoor hatch", 1, 4299, 4201}));
  const Exit* up = exitOf(2, 4);
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(*up, (Exit{4, "", "trapdoor hatch", 1, 4299, 4200}));
  EXPECT_EQ(exitSides(m, 1, 5), "");
  EXPECT_EQ(exitSides(m, 2, 4), "");
}

TEST_F(ExitsTest, NoMeansTheOtherSideStaysAsItWas) {
  wldfile::setExit(m.table[2], test::exitTo(4, 4200));
  m.table[2].exits[0].description = "Steps up.\n";
  con.type("4201\r@\rK" "grate\r-1\rN");
  editExit(m, 1, 5);
  EXPECT_EQ(exitOf(2, 4)->doorFlag, 0);
  EXPECT_EQ(exitSides(m, 1, 5), "seals the other side");
  EXPECT_EQ(exitSides(m, 2, 4), "door on the other side");
  // Updating it keeps the other side's own description.
  ASSERT_TRUE(setReverseExit(m, 1, *exitOf(1, 5)));
  EXPECT_EQ(*exitOf(2, 4), (Exit{4, "Steps up.\n", "grate", 2, -1, 4200}));
}

TEST_F(ExitsTest, AnExitOutOfTheTableOffersNoReverse) {
  // Nothing after the key: a question would run out of keys and fail the test.
  con.type("3001\r@\rP");
  editExit(m, 1, 0);
  EXPECT_EQ(exitOf(1, 0)->toRoom, 3001);
  EXPECT_EQ(exitSides(m, 1, 0), "leaves the zone");
  con.type("4250\r@\rP");  // a place of the zone that holds no room
  editExit(m, 1, 1);
  EXPECT_EQ(exitSides(m, 1, 1), "no such room");
  con.type("-1\r@\rP");
  editExit(m, 1, 2);
  EXPECT_EQ(exitSides(m, 1, 2), "");
}

TEST_F(ExitsTest, AVnumOutsideWhatTheServerHoldsIsAskedAgain) {
  // 32768 and -2 are refused; 32767 is the last the server holds.
  con.type("32768\r-2\rnorth\r32767\r@\rP");
  editExit(m, 1, 0);
  EXPECT_EQ(exitOf(1, 0)->toRoom, 32767);
  con.type("4201\r@\rD\r \rdoor\r32768\r-2\r-1\rN");
  editExit(m, 1, 2);
  EXPECT_EQ(exitOf(1, 2)->keywords, "door");  // a door's keywords may not be left blank
  EXPECT_EQ(exitOf(1, 2)->key, -1);
}

// An exit goes when its room is erased (ESC, then ENTER on the blank); its reverse goes with it
// only on Y: ENTER, the usual answer, keeps the other room's way back.
TEST_F(ExitsTest, DeletingAnExitOffersToDeleteTheReverseThatLeadsBack) {
  struct Case {
    const char* answer;
    bool reverseGone;
  };
  for (const Case& c : {Case{"Y", true}, Case{"\r", false}, Case{"N", false}}) {
    SCOPED_TRACE(c.answer);
    wldfile::setExit(m.table[1], test::exitTo(1, 4201));
    wldfile::setExit(m.table[2], test::exitTo(3, 4200));
    con.key(keys::kEscape).type(std::string("\r") + c.answer);
    editExit(m, 1, 1);
    EXPECT_EQ(exitOf(1, 1), nullptr);
    EXPECT_EQ(exitOf(2, 3) == nullptr, c.reverseGone);
    EXPECT_EQ(con.keysLeft(), 0u);
    if (!c.reverseGone) {
      EXPECT_EQ(exitSides(m, 2, 3), "one way");
    }
  }

  // A reverse that leads elsewhere is not the exit's: nothing is asked about it.
  wldfile::setExit(m.table[1], test::exitTo(1, 4201));
  m.table[3] = room("Elsewhere");
  wldfile::setExit(m.table[2], test::exitTo(3, 4202));
  con.key(keys::kEscape).type("\r");
  editExit(m, 1, 1);
  EXPECT_EQ(exitOf(1, 1), nullptr);
  EXPECT_EQ(exitOf(2, 3)->toRoom, 4202);
}

// Editing the landing's exit east to the cellar with ENTER at the question about its other
// side: asked only when that side is missing or differs, and yes by default unless it takes
// another way away.
TEST_F(ExitsTest, TheReverseIsOfferedOnlyWhenItDiffersAndTakenAwayOnlyOnY) {
  struct Case {
    const char* what;
    std::optional<Exit> back;  // the cellar's exit west before
    std::string question;      // "" when none is asked
    int backTo;                // where the cellar's west leads after
  };
  const Exit door{3, "Worn steps.\n", "door", 1, 4299, 4200};
  const Exit elsewhere{3, "", "", 0, -1, 4250};
  const Exit passage{3, "Worn steps.\n", "", 0, -1, 4200};
  const std::vector<Case> cases = {
      {"missing", std::nullopt, "Make the reverse exit of #4201 (west) lead back here too? (Y/n)", 4200},
      {"the same", door, "", 4200},
      {"another room", elsewhere, "Make the reverse exit of #4201 (west) lead back here instead? (y/N)", 4250},
      {"no door", passage, "Make the reverse exit of #4201 (west) lead back here too? (Y/n)", 4200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m.table[1].exits.clear();
    m.table[2].exits.clear();
    wldfile::setExit(m.table[1], Exit{1, "", "door", 1, 4299, 4201});
    if (c.back) wldfile::setExit(m.table[2], *c.back);
    con.type(std::string(5, '\r') + (c.question.empty() ? "" : "\r"));
    editExit(m, 1, 1);
    EXPECT_EQ(con.keysLeft(), 0u);
    EXPECT_EQ(con.screen().rowText(6), c.question.empty() ? con.screen().rowText(6) : c.question);
    ASSERT_NE(exitOf(2, 3), nullptr);
    EXPECT_EQ(exitOf(2, 3)->toRoom, c.backTo);
    // Its own description is never replaced.
    EXPECT_EQ(exitOf(2, 3)->description, c.back ? c.back->description : "");
  }
}

// What the reverse question changes is said whole on rows 7 and 8, broken at a blank: long
// keywords and a description held make it longer than the 80 columns of one row.
TEST_F(ExitsTest, WhatTheReverseQuestionChangesIsSaidWhole) {
  const std::string keywords = "arch of old grey stone";
  struct Case {
    const char* what;
    Exit back;
    std::string said;
  } cases[] = {
      {"leads back as a passage", Exit{3, "Worn steps.\n", keywords, 0, -1, 4200},
       "It leads back as passage, '" + keywords +
           "': it takes this exit's door, key and keywords; its description stays."},
      {"leads elsewhere", Exit{3, "Worn steps.\n", keywords, 0, -1, 4250},
       "It leads to #4250: that way goes; its description stays."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m.table[1].exits.clear();
    m.table[2].exits.clear();
    wldfile::setExit(m.table[1], Exit{1, "", "door", 1, 4299, 4201});
    wldfile::setExit(m.table[2], c.back);
    con.type(std::string(6, '\r'));
    editExit(m, 1, 1);
    auto says = [&](const Screen& f) {
      const std::string row7 = f.rowText(7), row8 = f.rowText(8);
      return row8.empty() ? row7 == c.said : row7 + " " + row8 == c.said;
    };
    bool whole = says(con.screen());
    for (const Screen& f : con.frames) whole = whole || says(f);
    EXPECT_TRUE(whole) << test::screenRows(con.screen(), 1, 25);
  }
}

TEST_F(ExitsTest, TheSidesOfADoorThatDifferAreSaid) {
  wldfile::setExit(m.table[1], test::exitTo(1, 4201, 1, 4299, "door"));
  wldfile::setExit(m.table[2], test::exitTo(3, 4200, 1, 4298, "door"));
  EXPECT_EQ(exitSides(m, 1, 1), "sides differ");
  m.table[2].exits[0].key = 4299;
  EXPECT_EQ(exitSides(m, 1, 1), "");
  m.table[2].exits[0].doorFlag = 2;
  EXPECT_EQ(exitSides(m, 1, 1), "sides differ");
  m.table[2].exits[0].toRoom = -1;
  EXPECT_EQ(exitSides(m, 1, 1), "one way");
}

TEST_F(ExitsTest, TheExitEditorTakesOneDirectionAtATime) {
  con.type("S" "4201\r@\rP\r" "X" "\r");
  editExits(m, 1);
  EXPECT_EQ(exitOf(1, 2)->toRoom, 4201);
  EXPECT_EQ(exitOf(2, 0)->toRoom, 4200);
  EXPECT_EQ(test::screenRows(con.screen(), 8, 13),
            "N) north   -\nE) east    -\nS) south   #4201  passage\nW) west    -\nU) up      -\n"
            "D) down    -\n");
}

}  // namespace
}  // namespace qm
