// The world module over rooms as real worlds hold them (tests/fixtures/world/neighbours): zone
// 42's last room leads east into zone 43, whose file holds two blocks and ends its lines with
// CR LF; Load File of a server's room file, the screens of the last place, compile and B.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "console/keys.h"
#include "support/screen_text.h"
#include "wldfile/reader.h"
#include "world/editor/editor.h"
#include "world/store/store.h"
#include "world/store/world_files.h"
#include "world_fixture.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::room;
using test::screenRows;

const fs::path kRooms = fs::path(QMW_FIXTURE_DIR) / "world/neighbours/lib/world/wld";

std::string roomsText(const std::string& name) { return test::TestDrive::readFile(kRooms / name); }

struct NeighbourRooms : ::testing::Test, test::WorldFixture {
  NeighbourRooms() {
    // Zone 30 in memory, as when a builder loads another zone's file in the same run.
    m.settings.vnumBase = 30;
    m.table[1] = room("The Temple");
    m.table[3] = room("The Dump");
    for (const char* f : {"42.wld", "43.wld"}) fs::copy_file(kRooms / f, drive.workDir() / f);
  }
  std::string rowsOf(int from, int to) const { return screenRows(con.screen(), from, to); }
  // L of 42.wld: judged alone, the file's exit into zone 43 leads to no room it holds, which
  // its report notes before the rooms are taken in.
  void loadFortyTwo() {
    con.type("42.wld\r\r");
    loadRoomWorkFile(m);
    EXPECT_EQ(con.keysLeft(), 0u);
    EXPECT_NE(rowsOf(5, 7).find("#4299, exit east: leads to #4300"), std::string::npos)
        << rowsOf(1, 25);
  }
};

TEST_F(NeighbourRooms, LoadFileOfARoomFileTakesTheZoneOfItsRoomsAndCompilesThatZone) {
  loadFortyTwo();
  EXPECT_EQ(m.settings.vnumBase, 42);
  EXPECT_EQ(m.table[1].name, "The Mossy Landing");
  EXPECT_EQ(m.table[100].name, "The Far Tunnel");
  EXPECT_FALSE(m.table[3].inUse) << "zone 30's rooms stay in the table";
  // No work file holds what a server file brought in.
  EXPECT_TRUE(zoneHasUnsavedChanges(m));

  // Without a world set, the exit into zone 43 could not be checked: a note, so the compile
  // shows no report.
  compileRoomFile(m);
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_FALSE(fs::exists(drive.programDir() / "30.wld"));
  const std::string compiled = test::TestDrive::readFile(drive.programDir() / "42.wld");
  const wldfile::RoomFile again = wldfile::readRoomFile(compiled, "42.wld");
  const wldfile::RoomFile first = wldfile::readRoomFile(roomsText("42.wld"), "42.wld");
  ASSERT_EQ(again.entries.size(), first.entries.size());
  for (std::size_t i = 0; i < first.entries.size(); ++i) {
    EXPECT_EQ(again.entries[i].room, first.entries[i].room)
        << "room " << first.entries[i].room.vnum;
  }
  EXPECT_EQ(m.menuMessage, "Compiled C:\\QMW\\42.wld: 4 rooms, 0 errors, 0 warnings, 1 note.");
}

TEST_F(NeighbourRooms, AWorkFileJustLoadedHoldsNoUnsavedChanges) {
  loadFortyTwo();
  con.type("wld42\r");
  saveRoomWorkFile(m);
  m.table[2].name = "Changed";
  EXPECT_TRUE(zoneHasUnsavedChanges(m));
  con.type("wld42\r");
  loadRoomWorkFile(m);
  EXPECT_EQ(m.table[2].name, "The Cellar");
  EXPECT_FALSE(zoneHasUnsavedChanges(m));
}

TEST_F(NeighbourRooms, AFileOfTwoBlocksBringsInTheFirstAndSaysWhatItLeftOut) {
  con.type("43.wld\r\r");
  loadRoomWorkFile(m);
  EXPECT_EQ(m.settings.vnumBase, 43);
  EXPECT_EQ(m.table[1].name, "The Warren Mouth");
  EXPECT_EQ(wldfile::exitTo(m.table[1], 2)->toRoom, 4410);
  EXPECT_NE(rowsOf(1, 25).find("Left out: 1 room of zone 44 (#4410)"), std::string::npos)
      << rowsOf(1, 25);
}

// The last place's east exit leads to the first room of the next zone: every screen says it
// leaves the zone, and none takes it for a place of the table.
TEST_F(NeighbourRooms, AnExitToTheNextZonesFirstRoomLeavesTheZoneOnEveryScreen) {
  loadFortyTwo();
  EXPECT_EQ(exitSides(m, 100, 1), "leaves the zone");
  EXPECT_EQ(exitPlace(m, *wldfile::exitTo(m.table[100], 1)), 0);

  con.type("G4299\rQ");
  browseRooms(m);
  EXPECT_EQ(m.currentRoom, 100);
  EXPECT_NE(rowsOf(6, 23).find("  east   #4300  passage  leaves the zone\n"), std::string::npos)
      << rowsOf(6, 23);

  // East on the map from the last place: no room of the table lies there.
  con.key(keys::kRight).type("Q");
  showMap(m);
  EXPECT_EQ(m.currentRoom, 100);
  EXPECT_EQ(con.beeps, 1);

  // The field menu of the last place shows it, and its exit typed again asks no reverse.
  con.type("64300\r@\rPQ");
  roomFieldMenu(m, 100);
  EXPECT_NE(rowsOf(5, 20).find("6) Exit East: #4300 passage, leaves the"), std::string::npos)
      << rowsOf(1, 25);
  EXPECT_EQ(wldfile::exitTo(m.table[100], 1)->toRoom, 4300);
}

TEST_F(NeighbourRooms, AnExitToTheLastRoomBeforeTheZoneLeavesItToo) {
  loadFortyTwo();
  wldfile::setExit(m.table[1], test::exitTo(3, 4199));
  EXPECT_EQ(exitSides(m, 1, 3), "leaves the zone");
  con.type("Q");
  browseRooms(m);
  EXPECT_NE(rowsOf(6, 23).find("  west   #4199  passage  leaves the zone\n"), std::string::npos)
      << rowsOf(6, 23);
}

// B joins the work files of the zone's neighbouring blocks; one whose rooms are another zone's
// than its name says is refused, and nothing is written.
TEST_F(NeighbourRooms, BRefusesABlockWorkFileThatHoldsAnotherZone) {
  loadFortyTwo();
  RoomTable other;
  other[1] = room("The Warren Mouth");
  std::string bytes;
  for (const auto& line : roomWorkFileLines(44, other)) bytes += line + "\r\n";
  test::TestDrive::writeFile(drive.workDir() / "wld43", bytes);
  con.type("\r");
  compileRoomBlocks(m);
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_EQ(rowsOf(5, 6), "wld43 holds zone 44, not block 43.\nNothing was compiled.\n");
  EXPECT_FALSE(fs::exists(drive.programDir() / "42.wld"));
}

// B joins every neighbouring block whose work file is there, three blocks as one file.
TEST_F(NeighbourRooms, BJoinsEveryNeighbouringBlockThere) {
  loadFortyTwo();
  for (int zone : {43, 44}) {
    RoomTable other;
    other[1] = room("Block " + std::to_string(zone));
    std::string bytes;
    for (const auto& line : roomWorkFileLines(static_cast<float>(zone), other))
      bytes += line + "\r\n";
    test::TestDrive::writeFile(drive.workDir() / ("wld" + std::to_string(zone)), bytes);
  }
  con.type("\r");  // the report of the warning on 4299's exit, which now leads to a room
  compileRoomBlocks(m);
  const wldfile::RoomFile joined =
      wldfile::readRoomFile(test::TestDrive::readFile(drive.programDir() / "42.wld"), "42.wld");
  ASSERT_EQ(joined.entries.size(), 6u);
  EXPECT_EQ(joined.entries[4].room.vnum, 4300);
  EXPECT_EQ(joined.entries[5].room.vnum, 4400);
  EXPECT_EQ(m.menuMessage.rfind("Compiled C:\\QMW\\42.wld: 6 rooms", 0), 0u) << m.menuMessage;
}

// The lowest block of all, zone 0, is a neighbour too.
TEST_F(NeighbourRooms, BJoinsZoneZeroBelowTheBlockInMemory) {
  m.settings.vnumBase = 1;
  m.table = RoomTable{};
  m.table[1] = room("The Second Block");
  RoomTable zero;
  zero[2] = room("The First Block");
  std::string bytes;
  for (const auto& line : roomWorkFileLines(0, zero)) bytes += line + "\r\n";
  test::TestDrive::writeFile(drive.workDir() / "wld0", bytes);
  compileRoomBlocks(m);
  const wldfile::RoomFile joined =
      wldfile::readRoomFile(test::TestDrive::readFile(drive.programDir() / "0.wld"), "0.wld");
  ASSERT_EQ(joined.entries.size(), 2u);
  EXPECT_EQ(joined.entries[0].room.vnum, 1);
  EXPECT_EQ(joined.entries[1].room.vnum, 100);
}

}  // namespace
}  // namespace qm
