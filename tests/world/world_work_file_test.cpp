/*
 * Checks that a room table written as work file lines reads back equal, and that a damaged file is
 * refused with the line, the room and the reason. The first tests call the writer
 * roomWorkFileLines and the reader parseRoomWorkFile directly on vectors of lines, without console
 * or disk. The later ones go through the menu commands with scripted keys and a test drive, so
 * file names, reports and the zone number are covered too. The mobile and object modules join in
 * only to refuse a room work file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mobile/store/mobile_files.h"
#include "mobile/store/store.h"
#include "object/object.h"
#include "object/store/store.h"
#include "cli/command_line.h"
#include "shell/report.h"
#include "support/screen_text.h"
#include "world/store/store.h"
#include "world/store/world_files.h"
#include "world_fixture.h"

namespace qm {
namespace {

using test::room;
using test::screenRows;
using test::WorldFixture;

// Holds the shapes a round trip could lose: an empty line inside a description, an empty
// description, an extra with no text, an exit that leads to -1, a room with an exit in every
// direction, and the last place of the table, 100.
RoomTable sampleTable() {
  RoomTable t;
  t[1] = room("The Tower Gate", "A gate of black iron.\n\nIt stands open.\n");
  // 9 sets bits 0 and 3; with bit 20 the value is 1048585, and the reader must bring back all of
  // it.
  t[1].flags = 9 | (std::uint64_t{1} << 20);  // a bit with no name, as a file may bring it
  t[1].sector = 7;
  wldfile::setExit(t[1], test::exitTo(2, 4201, 2, 4298, "gate iron"));
  wldfile::setExit(t[1], test::exitTo(0, -1));
  t[1].exits[0].description = "The road.\n";
  t[1].extras = {{"gate", "Black iron.\n"}, {"bars", ""}};
  t[2] = room("A Hall", "");
  for (int d = 0; d < wldfile::kDirections; ++d) wldfile::setExit(t[2], test::exitTo(d, 4200));
  t[100] = room("The Last Room");
  return t;
}

// Compares both ways: the table read equals the table written, and writing it again gives the same
// lines. The base starts at 0, so 42 can only come from the file.
TEST(RoomWorkFile, ATableComesBackAsItWasSaved) {
  const RoomTable t = sampleTable();
  const std::vector<std::string> lines = roomWorkFileLines(42, t);
  EXPECT_EQ(lines[0], "Quillmere room work file");
  RoomTable back;
  float base = 0;
  WorkFileProblem problem;
  ASSERT_TRUE(parseRoomWorkFile(lines, base, back, problem)) << roomProblemLine(problem);
  EXPECT_EQ(base, 42);
  EXPECT_EQ(back, t);
  EXPECT_EQ(roomWorkFileLines(42, back), lines);
}

// A work file's lines with line `at` (from 1) replaced.
std::vector<std::string> withLine(std::vector<std::string> lines, std::size_t at, std::string by) {
  lines.at(at - 1) = std::move(by);
  return lines;
}

TEST(RoomWorkFile, SaysWhereALineDoesNotFit) {
  RoomTable t;
  t[1] = room("A", "B");
  wldfile::setExit(t[1], test::exitTo(5, 4201));
  const std::vector<std::string> lines = roomWorkFileLines(42, t);
  // Lines: header, base, in use, name (count, line), description (count, line), flags, sector,
  // exit count, then the exit: direction on line 11.
  ASSERT_EQ(lines[10], " 5 ");
  // A room with exits up and down: the first exit's direction again on line 11.
  RoomTable upAndDown = t;
  wldfile::setExit(upAndDown[1], test::exitTo(4, 4202));
  const std::vector<std::string> twoWays = roomWorkFileLines(42, upAndDown);
  ASSERT_EQ(twoWays[10], " 4 ");
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    const char* problem;  // empty: it loads
  } cases[] = {
      {"DirectionDownIsTheLast", lines, ""},
      {"DirectionSixIsNone", withLine(lines, 11, " 6 "),
       "line 11, room 1: an exit's direction: 6 is not 0 (north) to 5 (down)"},
      {"DirectionBelowNorthIsNone", withLine(lines, 11, "-1 "),
       "line 11, room 1: an exit's direction: -1 is not 0 (north) to 5 (down)"},
      {"TwoExitsDown", withLine(twoWays, 11, " 5 "), "line 22, room 1: a second exit down"},
      {"SevenExits", withLine(lines, 10, " 7 "),
       "line 10, room 1: the number of exits: 7 is more than 6"},
      {"SectorNotANumber", withLine(lines, 9, "x"),
       "line 9, room 1: the sector: \"x\" is not a whole number"},
      {"NotARoomWorkFile", withLine(lines, 1, "Quillmere mobile work file"),
       "line 1: its first line is not \"Quillmere room work file\""},
      {"EndsInsideTheName", std::vector<std::string>(lines.begin(), lines.begin() + 4),
       "line 5, room 1: the file ends inside the name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoomTable back;
    float base = 0;
    WorkFileProblem problem;
    const bool loaded = parseRoomWorkFile(c.lines, base, back, problem);
    if (std::string(c.problem).empty()) {
      EXPECT_TRUE(loaded) << roomProblemLine(problem);
    } else {
      EXPECT_FALSE(loaded);
      // Only the start is compared: a message may go on after the expected words, but one that is
      // shorter or differs earlier fails.
      EXPECT_EQ(roomProblemLine(problem).substr(0, std::string(c.problem).size()), c.problem);
    }
  }
}

TEST(RoomWorkFile, TheExtraDescriptionsOfARoomStopAtAHundred) {
  RoomTable t;
  t[1] = room("A", "B");
  for (int i = 0; i < 100; ++i) t[1].extras.push_back({"word", "Text.\n"});
  std::vector<std::string> lines = roomWorkFileLines(42, t);
  RoomTable back;
  float base = 0;
  WorkFileProblem problem;
  EXPECT_TRUE(parseRoomWorkFile(lines, base, back, problem)) << roomProblemLine(problem);
  // The count line stands after the exit count (line 11, none here).
  ASSERT_EQ(lines[10], " 100 ");
  // Only the count changes; no 101st extra is added. The refusal names the count's own line, so
  // the limit is applied there and not after reading the entries.
  lines[10] = " 101 ";
  EXPECT_FALSE(parseRoomWorkFile(lines, base, back, problem));
  EXPECT_EQ(roomProblemLine(problem),
            "line 11, room 1: the number of extra descriptions: 101 is more than 100");
}

// A new fixture is built for each test, so no table, key or file carries over from one to the
// next.
struct WorldLoadTest : ::testing::Test, WorldFixture {};

TEST_F(WorldLoadTest, SavedAndLoadedAgainTheTableIsTheSame) {
  m.table = sampleTable();
  con.type("wld42\r");
  saveRoomWorkFile(m);
  EXPECT_EQ(m.menuMessage.substr(0, 6), "Saved ");
  // Rooms 1, 2 and the last place, 100.
  EXPECT_TRUE(m.menuMessage.ends_with(": 3 rooms.")) << m.menuMessage;
  const RoomTable saved = m.table;
  m.table = RoomTable{};
  // The table is emptied and the zone set to 7, so both must come back from the file for the
  // checks below to hold.
  m.settings.vnumBase = 7;
  con.type("wld42\r");
  loadRoomWorkFile(m);
  EXPECT_EQ(m.table, saved);
  EXPECT_EQ(m.settings.vnumBase, 42);
}

// Each module's L refuses the others' work files with a line naming the one that loads it.
TEST_F(WorldLoadTest, EachModuleRefusesTheOthersWorkFiles) {
  const auto path = drive.workDir() / "other";
  // Searches rows 5 to 8 of the world module's console only; the other modules below have consoles
  // of their own and read their rows themselves.
  const auto lastReportLine = [&](const std::string& expected) {
    const std::string rows = screenRows(con.screen(), 5, 8);
    EXPECT_NE(rows.find(expected), std::string::npos) << rows;
  };
  // A mobile work file in the world module.
  std::string mobileFile;
  for (const auto& l : mobileWorkFileLines(30, MobileTable{})) mobileFile += l + "\r\n";
  test::TestDrive::writeFile(path, mobileFile);
  // A room already in memory shows that a refused load leaves the table as it was.
  m.table[1] = room("Kept");
  con.type("other\r\r");
  loadRoomWorkFile(m);
  lastReportLine("is a mobile work file: the Mobile Module loads it.");
  EXPECT_EQ(m.table[1].name, "Kept");

  // A room work file in the mobile module and the object module.
  std::string roomFile;
  for (const auto& l : roomWorkFileLines(42, sampleTable())) roomFile += l + "\r\n";
  test::TestDrive::writeFile(path, roomFile);
  {
    // This fixture has its own drive, so the room file is written again there under the name
    // typed.
    test::MobileFixture mf;
    test::TestDrive::writeFile(mf.drive.workDir() / "other", roomFile);
    mf.con.type("other\r\r");
    loadMobileWorkFile(mf.m);
    const std::string rows = screenRows(mf.con.screen(), 5, 8);
    EXPECT_NE(rows.find("is a room work file: the World Module loads it."), std::string::npos)
        << rows;
  }
  {
    test::ModuleFixture of;
    test::TestDrive::writeFile(of.drive.workDir() / "other", roomFile);
    of.con.type("other\r\r");
    loadWorkFile(of.m);
    const std::string rows = screenRows(of.con.screen(), 5, 8);
    EXPECT_NE(rows.find("is a room work file: the World Module loads it."), std::string::npos)
        << rows;
  }
}

}  // namespace
}  // namespace qm
