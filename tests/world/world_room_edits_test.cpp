// Edits that must keep what the room held: the flags a file had that the flag screen has no
// letter for, and a text retyped line by line.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "world/editor/editor.h"
#include "world_fixture.h"

namespace qm {
namespace {

struct RoomEdits : ::testing::Test, test::WorldFixture {
  RoomEdits() { m.table[1] = test::room("The Mossy Landing", "Worn stone.\nSteps lead down.\n"); }
};

TEST_F(RoomEdits, TheFlagScreenDropsNoBitTheRoomHad) {
  struct Case {
    std::uint64_t held;
    const char* keys;  // typed on the flag screen, SPACE ends it
    std::uint64_t kept;
  };
  constexpr std::uint64_t kHouse = 1u << 11, kBfsMark = 1u << 15, kUnnamed = 1u << 17;
  const Case cases[] = {
      {1 | 8, "a ", 8},                                                 // DARK off
      {1 | 8 | kHouse, "a ", 8 | kHouse},                               // a reserved flag stays
      {8 | kBfsMark | kUnnamed, "k ", 8 | 1024 | kBfsMark | kUnnamed},  // GODROOM on
      {kUnnamed, " ", kUnnamed},                                        // nothing typed
      {std::uint64_t{1} << 40 | 1, "a ", std::uint64_t{1} << 40},       // far above 32 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);
    m.table[1].flags = c.held;
    con.type(std::string("3") + c.keys + "Q");
    roomFieldMenu(m, 1);
    EXPECT_EQ(m.table[1].flags, c.kept);
    EXPECT_EQ(con.keysLeft(), 0u);
  }
}

TEST_F(RoomEdits, ATextRetypedKeepsItsEmptyLinesAndEnterFirstKeepsTheOldOne) {
  struct Case {
    const char* typed;
    const char* description;
  };
  const Case cases[] = {
      {"\r", "Worn stone.\nSteps lead down.\n"},  // ENTER alone first: kept
      {"New stone.\r\rA second part.\r@\r", "New stone.\n\nA second part.\n"},
      {"One line.\r\r\r@\r", "One line.\n\n\n"},
      {"Last.\r@\r", "Last.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    m.table[1].description = "Worn stone.\nSteps lead down.\n";
    con.type(std::string("2") + c.typed + "Q");
    roomFieldMenu(m, 1);
    EXPECT_EQ(m.table[1].description, c.description);
    EXPECT_EQ(con.keysLeft(), 0u);
  }
}

// The sector typed: 0 to 9 are taken; just past them the number is asked again.
TEST_F(RoomEdits, SectorsAreTakenToTheEndsOfTheirTable) {
  struct Case {
    const char* what;
    std::string keys;  // on the field menu, before its Q
    int sector;
    bool refused;
  };
  const Case cases[] = {
      {"sector 0", "40\r", 0, false},
      {"sector 9", "49\r", 9, false},
      {"sector 10, then 3", "410\r3\r", 3, true},
      {"sector -1, then 3", "4-1\r3\r", 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m.table[1].sector = 5;
    con.frames.clear();
    con.type(c.keys + "Q");
    roomFieldMenu(m, 1);
    EXPECT_EQ(con.keysLeft(), 0u);
    EXPECT_EQ(m.table[1].sector, c.sector);
    bool refused = false;
    for (int row = 8; row <= 12; ++row) {
      refused = refused || con.everShowed(row, "Type a whole number from 0 to 9.");
    }
    EXPECT_EQ(refused, c.refused);
  }
}

// The field menu's words for a sector and a door kind at the ends of their tables, and just
// past them, as a file may hold them.
TEST_F(RoomEdits, SectorsAndDoorKindsAtTheEndsOfTheirTables) {
  struct Case {
    int sector;
    int doorFlag;
    std::string sectorShown;
    std::string exitShown;
  };
  const Case cases[] = {
      {0, 0, "4) Sector: 0 INSIDE", "6) Exit East: #4201 passage"},
      {9, 1, "4) Sector: 9 UNDERWATER", "6) Exit East: #4201 door"},
      {10, 2, "4) Sector: 10 UNDEFINED", "6) Exit East: #4201 pickproof"},
      {-1, 3, "4) Sector: -1 UNDEFINED", "6) Exit East: #4201 passage"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sector);
    m.table[1].sector = c.sector;
    wldfile::setExit(m.table[1], test::exitTo(1, 4201, c.doorFlag, -1, "door"));
    con.type("Q");
    roomFieldMenu(m, 1);
    EXPECT_EQ(con.screen().rowText(9), c.sectorShown);
    EXPECT_EQ(con.screen().rowText(10).substr(40, c.exitShown.size()), c.exitShown)
        << con.screen().rowText(10);
  }
}

}  // namespace
}  // namespace qm
