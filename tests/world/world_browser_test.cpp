#include <gtest/gtest.h>

#include <filesystem>

#include "support/screen_text.h"
#include "world/editor/editor.h"
#include "world/store/store.h"
#include "world/store/world_files.h"
#include "world/world.h"
#include "world_fixture.h"

namespace qm {
namespace {

using test::room;
using test::screenRows;
using test::WorldFixture;

struct RoomBrowserTest : ::testing::Test, WorldFixture {
  RoomBrowserTest() {
    m.table[1] = room("The Mossy Landing", "You stand on a landing of worn\nstone.\nSteps.\nMore.\n");
    m.table[1].flags = 9;
    m.table[1].sector = 3;
    wldfile::setExit(m.table[1], test::exitTo(5, 4201, 1, 4299, "trapdoor hatch"));
    wldfile::setExit(m.table[1], test::exitTo(0, 3001));
    wldfile::setExit(m.table[1], test::exitTo(1, 4202, 2, -1, "grate"));
    m.table[1].extras = {{"steps stair", "Slick.\n"}, {"moss", "Green.\n"}};
    m.table[2] = room("The Cellar");
    wldfile::setExit(m.table[2], test::exitTo(4, 4200, 1, 4298, "trapdoor hatch"));
    m.table[3] = room("The Grate Room");
    wldfile::setExit(m.table[3], test::exitTo(3, 4200));
  }
};

TEST_F(RoomBrowserTest, ShowsEveryFieldAndARowForEachExit) {
  m.currentRoom = 7;  // the browser always starts on room 1
  con.type("Q");
  browseRooms(m);
  EXPECT_EQ(con.screen().rowText(3),
            "               Quillmere Workshop: World Module v1.0: Edit Room");
  EXPECT_EQ(screenRows(con.screen(), 6, 23), R"(Room#  4200
Name: The Mossy Landing
Flags: 9 (ad) DARK INDOORS
Sector: 3 FOREST
Description: 4 lines
  You stand on a landing of worn
  stone.
  ... and 2 more lines
Exits:
  north  #3001  passage  leaves the zone
  east   #4202 The Grate Room  pickproof 'grate' key -1  seals the other side
  south  -
  west   -
  up     -
  down   #4201 The Cellar  door 'trapdoor hatch' key 4299  sides differ
Extra Descriptions: 2: steps stair; moss

+/- Scan  E Edit  W Exits  X Extras  M Map  D Delete  Q Quit
)");
}

// With a world set, row 5 says what the server's own code makes of the room in view; without
// one, and for a room the code does not name, the row stays empty.
TEST_F(RoomBrowserTest, RowFiveNamesWhatTheServersCodeMakesOfTheRoom) {
  m.settings.vnumBase = 30;
  m.table[31] = room("The Dump");  // vnum 3030
  const struct {
    const char* world;
    int place;
    std::string row5;
  } cases[] = {
      {"lib/world", 31, "room 3030: the dump (the server's own code gives it dump)"},
      {"lib/world", 1, ""},
      {"", 31, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.world) + " " + std::to_string(c.place));
    m.settings.spareText1 = c.world;
    const std::size_t from = con.frames.size();
    con.type("G").answer(std::to_string(c.place)).type("Q");
    browseRooms(m);
    // The room shown after G, as its last frame holds it.
    std::string row5 = "(not shown)";
    std::vector<Screen> screens(con.frames.begin() + static_cast<std::ptrdiff_t>(from),
                                con.frames.end());
    screens.push_back(con.screen());
    for (const Screen& f : screens) {
      if (f.rowText(6).starts_with("Room#  " + std::to_string(2999 + c.place))) row5 = f.rowText(5);
    }
    EXPECT_EQ(row5, c.row5);
  }
}

TEST_F(RoomBrowserTest, AnEmptyPlaceShowsItsLabelsOnly) {
  con.type("++++Q");
  browseRooms(m);
  EXPECT_EQ(m.currentRoom, 5);
  EXPECT_EQ(screenRows(con.screen(), 6, 10), "Room#  4204\nName:\nFlags:\nSector:\nDescription:\n");
}

TEST_F(RoomBrowserTest, TheWholeSequenceEditsEveryFieldInItsOrder) {
  m.currentRoom = 1;
  con.type("+++E");              // room 4 of the zone, #4203
  con.type("\rThe Hall\r");      // an empty name is asked again
  con.type("@\r");               // so is an empty description
  con.type("Stone.\r@\r");
  con.type("dk ");               // INDOORS and GODROOM
  con.type("10\r0\r");           // sector 10 is none: asked again
  // West to the landing, whose east led to #4202: made to lead back here on Y, as it takes
  // that way away.
  con.type("W4200\r@\rPY\r");
  con.type("Q");
  browseRooms(m);
  const RoomRecord& r = m.table[4];
  EXPECT_TRUE(r.inUse);
  EXPECT_EQ(r.name, "The Hall");
  EXPECT_EQ(r.description, "Stone.\n");
  EXPECT_EQ(r.flags, 8u + 1024u);
  EXPECT_EQ(r.sector, 0);
  ASSERT_NE(wldfile::exitTo(r, 3), nullptr);
  EXPECT_EQ(wldfile::exitTo(m.table[1], 1)->toRoom, 4203);  // the landing's east now leads here
}

// The server holds 8,191 bytes of a text, each line break written as CR LF and kept as CR CR LF:
// thirty-one lines of 255 make 7,998, and the line that would make 8,192 is not kept.
TEST_F(RoomBrowserTest, DescriptionLinesTheServerCannotHoldAreRefused) {
  std::string expected;
  for (int i = 0; i < 31; ++i) {
    con.type(std::string(255, 'x') + "\r");
    expected += std::string(255, 'x') + "\n";
  }
  con.type("a ~ b\r");                    // a ~ would end the text
  con.type(std::string(191, 'y') + "\r");  // 8,192
  con.type(std::string(190, 'z') + "\r");  // 8,191
  con.type("@\r");
  expected += std::string(190, 'z') + "\n";
  EXPECT_EQ(typeTextLines(m, "the description"), expected);
  EXPECT_EQ(wldfile::serverTextLength(expected), 8191u);
}

TEST_F(RoomBrowserTest, TheFieldMenuGoToAndCopyWorkOnRooms) {
  // F on the landing: the name kept by ENTER alone, then its north exit made to lead nowhere.
  con.type("F1\r5-1\r@\rPQ");
  // G to the cellar by its vnum, C copies it onto place 10 (#4209), which the browser shows.
  con.type("G4201\rC4209\rQ");
  browseRooms(m);
  EXPECT_EQ(m.table[1].name, "The Mossy Landing");
  EXPECT_EQ(wldfile::exitTo(m.table[1], 0)->toRoom, -1);
  EXPECT_EQ(m.currentRoom, 10);
  RoomRecord copy = m.table[10];
  EXPECT_EQ(copy, m.table[2]);
  EXPECT_NE(con.screen().rowText(24).find("F Fields"), std::string::npos)
      << con.screen().rowText(24);
}

// With a world set, C copies a room of another zone from the world's file that holds it:
// its name, texts, sector and exits as the server reads them, onto the place typed.
TEST_F(RoomBrowserTest, CopyTakesARoomOfAnotherZoneFromTheWorld) {
  m.settings.spareText1 = (std::filesystem::path(QMW_SOURCE_DIR) / "tests" / "fixtures" / "world" /
                           "wands" / "lib" / "world")
                              .string();
  con.type("C").answer("3100").answer("4205").type("Q");
  browseRooms(m);
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_EQ(m.currentRoom, 6);
  const RoomRecord& r = m.table[6];
  EXPECT_TRUE(r.inUse);
  EXPECT_EQ(r.name, "The Edge of the Wood");
  EXPECT_EQ(r.sector, 3);
  ASSERT_TRUE(wldfile::exitTo(r, 2));
  EXPECT_EQ(wldfile::exitTo(r, 2)->toRoom, 3000);
  // The rooms of the zone in hand are as they were.
  EXPECT_EQ(m.table[1].name, "The Mossy Landing");
}

TEST_F(RoomBrowserTest, ExtraDescriptionsAreAddedKeptAndDeleted) {
  // 2 edited: its keywords kept by ENTER, its text by ENTER alone; then one added, whose empty
  // keywords are asked again; then the first deleted.
  con.type("2\r\r\r");
  con.type("A\r\rwell dark\rA dry well.\r@\r");
  con.type("D1\r\r");
  editRoomExtras(m, 1);
  EXPECT_EQ(m.table[1].extras, (std::vector<wldfile::ExtraDescription>{
                                   {"moss", "Green.\n"}, {"well dark", "A dry well.\n"}}));
}

// A adds at once, as the object's extra descriptions do; a number is typed on from its first
// digit, and BACKSPACE takes that digit back.
TEST_F(RoomBrowserTest, ExtraDescriptionsTakeAAlone) {
  con.type("Awell\rA dry well.\r@\r");
  con.type("3\b1\rsteps\r\r");  // 3 taken back for 1: its keywords changed, its text kept
  con.type("\r");
  editRoomExtras(m, 1);
  EXPECT_EQ(m.table[1].extras, (std::vector<wldfile::ExtraDescription>{
                                   {"steps", "Slick.\n"}, {"moss", "Green.\n"}, {"well", "A dry well.\n"}}));
  EXPECT_EQ(con.keysLeft(), 0u);
}

TEST_F(RoomBrowserTest, DeleteAsksFirst) {
  con.type("DNDYQ");
  browseRooms(m);
  EXPECT_FALSE(m.table[1].inUse);
  EXPECT_EQ(m.table[1], RoomRecord{});
}

TEST_F(RoomBrowserTest, CompileWritesTheZonesRoomFileExactly) {
  m.table = RoomTable{};
  m.table[1] = room("The Landing", "Worn stone.\n");
  m.table[1].flags = 9;
  wldfile::setExit(m.table[1], test::exitTo(5, 4201, 1, 4299, "trapdoor"));
  m.table[1].extras = {{"stone", "Grey.\n"}};
  m.table[2] = room("The Cellar", "Damp.\n");
  wldfile::setExit(m.table[2], test::exitTo(4, 4200, 1, 4299, "trapdoor"));
  compileRoomFile(m);
  EXPECT_EQ(test::TestDrive::readFile(drive.programDir() / "42.wld"),
            "#4200\r\nThe Landing~\r\nWorn stone.\r\n~\r\n42 ad 0\r\n"
            "D5\r\n~\r\ntrapdoor~\r\n1 4299 4201\r\nE\r\nstone~\r\nGrey.\r\n~\r\nS\r\n"
            "#4201\r\nThe Cellar~\r\nDamp.\r\n~\r\n42 0 0\r\n"
            "D4\r\n~\r\ntrapdoor~\r\n1 4299 4200\r\nS\r\n$\r\n");
}

// C judges the exits into other zones against the world set in the Other Options: one into
// a room the world holds says nothing, one into a room it lacks is reported.
TEST_F(RoomBrowserTest, CompileJudgesExitsIntoOtherZonesAgainstTheWorldSet) {
  m.settings.spareText1 = (std::filesystem::path(QMW_SOURCE_DIR) / "tests" / "fixtures" /
                           "world" / "across_zones" / "lib" / "world")
                              .string();
  m.table = RoomTable{};
  m.table[1] = room("The Landing", "Worn stone.\n");
  wldfile::setExit(m.table[1], test::exitTo(2, 4000));
  // Here, not into the world offered, which is the kit's own fixture.
  con.answer("42.wld");
  compileRoomFile(m);
  EXPECT_EQ(con.keysLeft(), 0u);  // no report to read
  EXPECT_EQ(m.menuMessage, "Compiled C:\\QMW\\42.wld: 1 room, no problems.");
  wldfile::setExit(m.table[1], test::exitTo(2, 4050));
  con.answer("42.wld").key("\r").key("\r");
  compileRoomFile(m);
  EXPECT_EQ(m.menuMessage, "Compiled C:\\QMW\\42.wld: 1 room, 0 errors, 1 warning, 0 notes.");
  std::vector<Screen> screens = con.frames;
  screens.push_back(con.screen());
  std::string shown;
  for (const Screen& f : screens) {
    for (int r = 5; r <= 24; ++r) shown += f.rowText(r) + "\n";
  }
  EXPECT_NE(shown.find("the world holds no room 4050"), std::string::npos) << shown;
}

TEST_F(RoomBrowserTest, BCompilesTheZonesOtherBlocksWithTheOneInMemory) {
  m.table = RoomTable{};
  m.table[1] = room("The Landing", "Worn stone.\n");
  wldfile::setExit(m.table[1], test::exitTo(1, 4300));
  RoomTable next;
  next[1] = room("Beyond", "Far.\n");
  wldfile::setExit(next[1], test::exitTo(3, 4200));
  std::string bytes;
  for (const auto& line : roomWorkFileLines(43, next)) bytes += line + "\r\n";
  test::TestDrive::writeFile(drive.workDir() / "wld43", bytes);
  compileRoomBlocks(m);
  EXPECT_EQ(test::TestDrive::readFile(drive.programDir() / "42.wld"),
            "#4200\r\nThe Landing~\r\nWorn stone.\r\n~\r\n42 0 0\r\nD1\r\n~\r\n~\r\n0 -1 4300\r\n"
            "S\r\n#4300\r\nBeyond~\r\nFar.\r\n~\r\n43 0 0\r\nD3\r\n~\r\n~\r\n0 -1 4200\r\n"
            "S\r\n$\r\n");
  EXPECT_EQ(m.menuMessage, "Compiled C:\\QMW\\42.wld: 2 rooms, no problems.");
  // Without another block's work file, B is no key of the menu.
  std::filesystem::remove(drive.workDir() / "wld43");
  compileRoomBlocks(m);
  EXPECT_EQ(con.screen().rowText(20), "Invalid Option! Please choose another!");
}

}  // namespace
}  // namespace qm
