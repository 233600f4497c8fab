#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "console/keys.h"
#include "support/screen_text.h"
#include "world/editor/editor.h"
#include "world_fixture.h"

namespace qm {
namespace {

using test::room;
using test::screenRows;
using test::WorldFixture;

struct MapTest : ::testing::Test, WorldFixture {
  // Both ways between places a and b, a's exit going `d`.
  void join(int a, int d, int b, int doorFlag = 0) {
    wldfile::setExit(m.table[a], test::exitTo(d, roomVnum(42, b), doorFlag, -1,
                                              doorFlag ? "door" : ""));
    wldfile::setExit(m.table[b], test::exitTo(wldfile::reverseDirection(d), roomVnum(42, a),
                                              doorFlag, -1, doorFlag ? "door" : ""));
  }
  void add(int n) { m.table[n] = room("Room " + std::to_string(n)); }
};

TEST_F(MapTest, RoomsStandOnTheGridAlongTheirExits) {
  for (int n = 1; n <= 4; ++n) add(n);
  join(1, 1, 2);  // 2 east of 1
  join(1, 2, 3);  // 3 south of 1
  join(3, 1, 4);  // 4 east of 3: south of 2 too, but 2 has no exit there
  const MapLayout l = layoutMap(m, 1);
  ASSERT_NE(l.of(1), nullptr);
  EXPECT_EQ(std::pair(l.of(1)->x, l.of(1)->y), std::pair(0, 0));
  EXPECT_EQ(std::pair(l.of(2)->x, l.of(2)->y), std::pair(1, 0));
  EXPECT_EQ(std::pair(l.of(3)->x, l.of(3)->y), std::pair(0, 1));
  EXPECT_EQ(std::pair(l.of(4)->x, l.of(4)->y), std::pair(1, 1));
  EXPECT_EQ(l.parts, 1);
}

TEST_F(MapTest, ARoomAPlainGridCannotHoldStandsInAPartOfItsOwnNeverOnAnother) {
  for (int n = 1; n <= 5; ++n) add(n);
  join(1, 1, 2);
  join(2, 2, 3);
  join(3, 3, 4);
  // 4's north would be 1's cell again, but it leads to 5: exits that loop do not fit a grid.
  wldfile::setExit(m.table[4], test::exitTo(0, roomVnum(42, 5)));
  add(6);  // reached by no exit
  const MapLayout l = layoutMap(m, 1);
  ASSERT_EQ(l.cells.size(), 6u);
  EXPECT_EQ(l.parts, 3);
  std::set<std::pair<int, int>> cells;
  for (const MapCell& c : l.cells) EXPECT_TRUE(cells.insert({c.x, c.y}).second) << c.place;
  EXPECT_EQ(l.of(4)->part, 0);
  EXPECT_NE(l.of(5)->part, 0);
  EXPECT_NE(l.of(6)->part, l.of(5)->part);
  // The room in view stands at 0, 0 whichever it is, and the layout is the same around it.
  const MapLayout from6 = layoutMap(m, 6);
  EXPECT_EQ(std::pair(from6.of(6)->x, from6.of(6)->y), std::pair(0, 0));
  EXPECT_EQ(from6.of(1)->x - from6.of(2)->x, l.of(1)->x - l.of(2)->x);
}

TEST_F(MapTest, NAndPBringTheOtherPartsIntoViewAndNothingIsListedOffTheGrid) {
  for (int n = 1; n <= 4; ++n) add(n);
  join(1, 1, 2);
  join(2, 4, 3);  // up from 2 to 3: a part of its own
  m.currentRoom = 1;
  con.type("N").type("N").type("P").type("Q");
  showMap(m);
  EXPECT_EQ(m.currentRoom, 3);  // 3, then 4, then back to 3
  EXPECT_EQ(con.screen().rowText(5).substr(0, 17), "Room# 4202 Room 3");
  EXPECT_NE(con.screen().rowText(5).find("part 2 of 3"), std::string::npos);
  for (int row = 6; row <= 21; ++row) {
    EXPECT_EQ(con.screen().rowText(row).find("Not on the grid"), std::string::npos);
  }
  EXPECT_NE(con.screen().rowText(23).find("N, P the next, previous part"), std::string::npos);
  // With one part, N is no key of the map.
  m.table[3] = {};
  m.table[4] = {};
  wldfile::removeExit(m.table[2], 4);
  m.currentRoom = 1;
  const int beeps = con.beeps;
  con.type("N").type("Q");
  showMap(m);
  EXPECT_EQ(m.currentRoom, 1);
  EXPECT_EQ(con.screen().rowText(23), "Arrows and PgUp/PgDn move along an exit; Q goes back to the room.");
  EXPECT_EQ(con.beeps, beeps);
}

TEST_F(MapTest, AtEightyByTwentyFiveItShowsAFiveByFourBlock) {
  // A 5 x 4 block of rooms, each joined to its east and south neighbours: the room in view
  // (place 8, second row, third column) stands in the middle column of the second row.
  for (int n = 1; n <= 20; ++n) add(n);
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 5; ++col) {
      const int n = 1 + row * 5 + col;
      if (col < 4) join(n, 1, n + 1, n == 8 ? 1 : 0);
      if (row < 3) join(n, 2, n + 5);
    }
  }
  wldfile::setExit(m.table[1], test::exitTo(4, 3001));
  wldfile::removeExit(m.table[19], 3);  // 4217 east to 4218, one way
  m.currentRoom = 8;
  con.type("Q");
  showMap(m);
  EXPECT_EQ(screenRows(con.screen(), 6, 21),
            R"(+-------+   +-------+   +-------+   +-------+   +-------+
|4200^  |---|4201   |---|4202   |---|4203   |---|4204   |
+-------+   +-------+   +-------+   +-------+   +-------+
    |           |           |           |           |
+-------+   +-------+   +-------+   +-------+   +-------+
|4205   |---|4206   |---|4207   |-#-|4208   |---|4209   |
+-------+   +-------+   +-------+   +-------+   +-------+
    |           |           |           |           |
+-------+   +-------+   +-------+   +-------+   +-------+
|4210   |---|4211   |---|4212   |---|4213   |---|4214   |
+-------+   +-------+   +-------+   +-------+   +-------+
    |           |           |           |           |
+-------+   +-------+   +-------+   +-------+   +-------+
|4215   |---|4216   |---|4217   |-->|4218   |---|4219   |
+-------+   +-------+   +-------+   +-------+   +-------+

)");
  // The room in view in the highlight colour, the others in the default one.
  const auto& sc = con.screen();
  EXPECT_EQ(sc.colorAt(11, 26), static_cast<int>(m.settings.highlightColor));
  EXPECT_EQ(sc.colorAt(11, 14), static_cast<int>(m.settings.defaultColor));
  EXPECT_NE(m.settings.highlightColor, m.settings.defaultColor);
}

TEST_F(MapTest, TheArrowsMoveAlongAnExitAndTheRoomStaysInView) {
  for (int n = 1; n <= 3; ++n) add(n);
  join(1, 1, 2);
  join(2, 4, 3);  // up from 2 to 3
  m.currentRoom = 1;
  con.key(keys::kRight).key(keys::kRight).key(keys::kPgUp).type("Q");
  showMap(m);
  EXPECT_EQ(m.currentRoom, 3);
  EXPECT_EQ(con.beeps, 1);  // nothing east of 2
  // 3 is reached by up alone: it stands in a part of its own, which the row says.
  EXPECT_EQ(con.screen().rowText(5), "Room# 4202 Room 3" + std::string(52, ' ') + "part 2 of 2");
}

}  // namespace
}  // namespace qm
