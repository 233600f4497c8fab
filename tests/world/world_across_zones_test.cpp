// An exit between the zone in hand and another zone of the world set: its other side offered
// in that zone as inside the zone, that zone's rooms taken from its work file or brought in
// from the world's file, both work files saved, and the refusals where that zone cannot be
// taken.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "support/screen_text.h"
#include "wldfile/reader.h"
#include "world/editor/editor.h"
#include "world/store/store.h"
#include "world/store/world_files.h"
#include "world_fixture.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::TestDrive;
using wldfile::Exit;

const fs::path kThreeZones =
    fs::path(QMW_SOURCE_DIR) / "tests" / "fixtures" / "world" / "three_zones" / "lib" / "world";

std::string workFileBytes(float vnumBase, const RoomTable& table) {
  std::string bytes;
  for (const std::string& line : roomWorkFileLines(vnumBase, table)) bytes += line + "\r\n";
  return bytes;
}

// The rooms of a work file, or an empty table when it is no room work file of a zone.
RoomTable workFileRooms(const fs::path& path, float* vnumBase = nullptr) {
  RoomTable table;
  float base = 0;
  WorkFileProblem problem;
  EXPECT_TRUE(
      parseRoomWorkFile(cli::textLines(TestDrive::readFile(path), false), base, table, problem))
      << path;
  if (vnumBase) *vnumBase = base;
  return table;
}

// The three zones' world on drive C, the zone in hand its zone 30 as the world's file holds it.
struct AcrossZones : ::testing::Test, test::WorldFixture {
  AcrossZones() {
    fs::create_directories(world());
    fs::copy(kThreeZones, world(), fs::copy_options::recursive);
    m.settings.spareText1 = "C:\\MUD\\LIB\\WORLD";
    m.settings.vnumBase = 30;
    const auto file =
        wldfile::readRoomFile(TestDrive::readFile(world() / "wld" / "30.wld"), "30.wld");
    m.table = std::move(*planRoomImport(file).zones.front().table);
  }
  fs::path world() const { return drive.drive('C') / "MUD" / "lib" / "world"; }
  // A blank screen and no frames kept, so that what a case looks for is its own.
  void freshScreen() {
    con.cls();
    con.frames.clear();
  }
  fs::path work(const std::string& name) const { return drive.workDir() / name; }
  const Exit* exitOf(const RoomTable& t, long long vnum, int d) const {
    return wldfile::exitTo(t[static_cast<int>(vnum % 100) + 1], d);
  }
  // What the screens showed from row 5 down, frame by frame, a line the report broke into
  // indented rows joined again.
  std::string shown() const {
    std::string all;
    std::vector<Screen> screens = con.frames;
    screens.push_back(con.screen());
    for (const Screen& f : screens) {
      for (int r = 5; r <= 24; ++r) {
        std::string row = f.rowText(r);
        while (!row.empty() && row.back() == ' ') row.pop_back();
        if (row.starts_with("  ") && !all.empty() && all.back() == '\n') {
          all.back() = ' ';
          row = row.substr(2);
        }
        all += row + "\n";
      }
    }
    return all;
  }
};

// A new exit of a room of zone 30 (place n) that way into `room`, a passage with no description.
std::string newPassage(long long room) { return std::to_string(room) + "\r@\rP"; }

// Up from #3001 to #3101 of zone 31, which has no exit down: the question as inside the zone,
// yes by default; zone 31's rooms come in from the world's file into wld31 with the reverse,
// and the zone in hand is saved into its own work file.
TEST_F(AcrossZones, TheReverseIsMadeInTheOtherZonesRoomsBroughtInFromTheWorld) {
  con.type(newPassage(3101)).type("\r").type("\r");  // the usual yes, then past what was done
  editExit(m, 2, 4);
  EXPECT_EQ(con.keysLeft(), 0u);
  const std::string said = shown();
  EXPECT_NE(said.find("#3101 has no exit down: one is made, with this exit's door, key and "
                      "keywords."),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("Make the reverse exit of #3101 (down) lead back here too? (Y/n)"),
            std::string::npos);
  EXPECT_NE(said.find("The rooms of zone 31 came in from C:\\MUD\\LIB\\WORLD\\wld\\31.wld."),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("Reverse exit made in zone 31's work file C:\\QMW\\WORK\\wld31: #3101 "
                      "down leads to #3001."),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("Saved C:\\QMW\\WORK\\wld31: 2 rooms."), std::string::npos) << said;
  EXPECT_NE(said.find("Saved C:\\QMW\\WORK\\wld30: 18 rooms."), std::string::npos) << said;

  float base = 0;
  const RoomTable zone31 = workFileRooms(work("wld31"), &base);
  EXPECT_EQ(base, 31);
  ASSERT_NE(exitOf(zone31, 3101, 5), nullptr);
  EXPECT_EQ(*exitOf(zone31, 3101, 5), (Exit{5, "", "", 0, -1, 3001}));
  // The rest of zone 31 as the world holds it.
  const auto world31 =
      wldfile::readRoomFile(TestDrive::readFile(world() / "wld" / "31.wld"), "31.wld");
  RoomTable expected = *planRoomImport(world31).zones.front().table;
  wldfile::setExit(expected[2], Exit{5, "", "", 0, -1, 3001});
  EXPECT_EQ(zone31, expected);
  // The zone in hand, saved with its new exit; the world's own files are as they were.
  EXPECT_EQ(workFileRooms(work("wld30")), m.table);
  ASSERT_NE(exitOf(m.table, 3001, 4), nullptr);
  EXPECT_EQ(m.workFileInHand, "wld30");
  EXPECT_EQ(TestDrive::readFile(world() / "wld" / "31.wld"),
            TestDrive::readFile(kThreeZones / "wld" / "31.wld"));
}

// An exit into zone 31 deleted (ESC erases the room offered, ENTER leaves it blank): the
// reverse that leads back is offered to go too, no by default; on Y both zones are saved
// without them, on N or ENTER the other zone's file stays as it was and nothing is saved.
// A world set as a path of the machine outside every drive is named by that path, as the
// builder typed it, not by a name relative to the kit's current directory.
TEST_F(AcrossZones, AWorldOutsideTheDrivesIsNamedByItsOwnPath) {
  const fs::path elsewhere = drive.root() / "elsewhere" / "world";
  fs::create_directories(elsewhere);
  fs::copy(kThreeZones, elsewhere, fs::copy_options::recursive);
  m.settings.spareText1 = elsewhere.string();
  con.type(newPassage(3101)).type("\r").type("\r");
  editExit(m, 2, 4);
  const std::string said = shown();
  const std::string file = fs::weakly_canonical(elsewhere / "wld" / "31.wld").string();
  // Compared without blanks and line breaks: a path longer than a row (the test's own folder
  // may be deep) is broken inside it.
  const auto squeezed = [](std::string text) {
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
    return text;
  };
  EXPECT_NE(squeezed(said).find(squeezed("The rooms of zone 31 came in from " + file + ".")),
            std::string::npos)
      << said;
  EXPECT_EQ(said.find(".."), std::string::npos) << said;
  EXPECT_NE(exitOf(workFileRooms(work("wld31")), 3101, 5), nullptr);
}

TEST_F(AcrossZones, DeletingAnExitIntoAnotherZoneOffersItsReverseThere) {
  con.type(newPassage(3101)).type("\r").type("\r");
  editExit(m, 2, 4);
  const std::string joined = TestDrive::readFile(work("wld31"));
  const std::string question = "Delete the reverse exit of #3101 (down) too? (y/N)";
  const struct {
    const char* answer;
    bool deletes;
  } cases[] = {{"N", false}, {"\r", false}, {"Y", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    TestDrive::writeFile(work("wld31"), joined);
    wldfile::setExit(m.table[2], Exit{4, "", "", 0, -1, 3101});
    fs::remove(work("wld30"));
    freshScreen();
    con.key("\x1b").key("\r").type(c.answer);
    if (c.deletes) con.type("\r");  // past what was done
    editExit(m, 2, 4);
    EXPECT_EQ(con.keysLeft(), 0u);
    EXPECT_NE(shown().find(question), std::string::npos) << shown();
    EXPECT_EQ(exitOf(m.table, 3001, 4), nullptr);
    const RoomTable zone31 = workFileRooms(work("wld31"));
    EXPECT_EQ(exitOf(zone31, 3101, 5) == nullptr, c.deletes);
    EXPECT_EQ(fs::exists(work("wld30")), c.deletes);
    if (c.deletes) {
      EXPECT_EQ(workFileRooms(work("wld30")), m.table);
      EXPECT_NE(shown().find("Reverse exit deleted in zone 31's work file C:\\QMW\\WORK\\wld31: "
                             "#3101 down."),
                std::string::npos)
          << shown();
    } else {
      EXPECT_EQ(TestDrive::readFile(work("wld31")), joined);
    }
  }
  // A way there that does not lead back is not offered: the exit goes alone.
  wldfile::setExit(m.table[2], Exit{1, "", "", 0, -1, 3100});  // #3100's west leads to #3004
  freshScreen();
  con.key("\x1b").key("\r");
  editExit(m, 2, 1);
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_EQ(exitOf(m.table, 3001, 1), nullptr);
}

// No to the question (N where yes is the usual answer; ENTER where the way there goes to
// another room and no is): nothing is brought in and nothing saved; the exit stays as edited.
TEST_F(AcrossZones, NoLeavesBothZonesFilesAsTheyWere) {
  const struct {
    const char* what;
    int place, direction;
    long long room;
    std::string answer;
    std::string question;
  } cases[] = {
      {"a new way back, N", 2, 4, 3101, "N",
       "Make the reverse exit of #3101 (down) lead back here too? (Y/n)"},
      // #3201's south leads to #3200: that way would go.
      {"a way elsewhere, ENTER", 6, 0, 3201, "\r",
       "Make the reverse exit of #3201 (south) lead back here instead? (y/N)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    freshScreen();
    con.type(newPassage(c.room)).type(c.answer);
    editExit(m, c.place, c.direction);
    EXPECT_EQ(con.keysLeft(), 0u);
    EXPECT_NE(shown().find(c.question), std::string::npos) << shown();
    EXPECT_EQ(exitOf(m.table, 3000 + c.place - 1, c.direction)->toRoom, c.room);
    EXPECT_FALSE(fs::exists(work("wld31")));
    EXPECT_FALSE(fs::exists(work("wld32")));
    EXPECT_FALSE(fs::exists(work("wld30")));
  }
}

// A zone whose work file is there is taken from it, not from the world: what the builder
// changed there stays, and the reverse joins it. The zone in hand goes into the work file in
// hand.
TEST_F(AcrossZones, TheOtherZonesWorkFileIsTakenWhenItIsThere) {
  const auto world31 =
      wldfile::readRoomFile(TestDrive::readFile(world() / "wld" / "31.wld"), "31.wld");
  RoomTable ours = *planRoomImport(world31).zones.front().table;
  ours[2].name = "The Ruined Tower";
  TestDrive::writeFile(work("wld31"), workFileBytes(31, ours));
  m.workFileInHand = "town";
  con.type(newPassage(3101)).type("Y").type("\r");
  editExit(m, 2, 4);
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_EQ(shown().find("came in from"), std::string::npos) << shown();
  const RoomTable zone31 = workFileRooms(work("wld31"));
  EXPECT_EQ(zone31[2].name, "The Ruined Tower");
  EXPECT_EQ(*exitOf(zone31, 3101, 5), (Exit{5, "", "", 0, -1, 3001}));
  EXPECT_EQ(workFileRooms(work("town")), m.table);
  EXPECT_FALSE(fs::exists(work("wld30")));
}

// The other way: zone 30 loaded, an exit from it into the new zone 12, which the world does not
// hold yet and whose work file is the zone the builder builds: the reverse goes there.
TEST_F(AcrossZones, AnExitIntoTheZoneBeingBuiltGetsItsReverseInThatZonesWorkFile) {
  RoomTable zone12;
  zone12[1] = test::room("The New Landing");  // #1200
  TestDrive::writeFile(work("wld12"), workFileBytes(12, zone12));
  con.type(newPassage(1200)).type("\r").type("\r");
  editExit(m, 2, 5);
  EXPECT_EQ(con.keysLeft(), 0u);
  const RoomTable back = workFileRooms(work("wld12"));
  ASSERT_NE(exitOf(back, 1200, 4), nullptr);
  EXPECT_EQ(*exitOf(back, 1200, 4), (Exit{4, "", "", 0, -1, 3001}));
  EXPECT_EQ(back[1].name, "The New Landing");
  EXPECT_NE(shown().find("Reverse exit made in zone 12's work file C:\\QMW\\WORK\\wld12: #1200 up "
                         "leads to #3001."),
            std::string::npos)
      << shown();
}

// Where nothing is offered: no world set, a room neither the world nor a work file holds, a
// vnum of the zone in hand (3099, its last place, holds no room) beside the first of the next
// zone (3100, which is offered); and leading nowhere.
TEST_F(AcrossZones, NothingIsOfferedWhereNoRoomOfAnotherZoneIsAtHand) {
  const struct {
    const char* world;
    long long room;
    bool offered;
  } cases[] = {
      {"", 3101, false},
      {"C:\\MUD\\LIB\\WORLD", 3150, false},
      {"C:\\MUD\\LIB\\WORLD", 3099, false},
      {"C:\\MUD\\LIB\\WORLD", 3100, true},
      {"C:\\MUD\\LIB\\WORLD", -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.room) + " " + c.world);
    m.settings.spareText1 = c.world;
    freshScreen();
    con.type(newPassage(c.room));
    if (c.offered) con.type("N");
    editExit(m, 2, 4);  // up: #3100 has no exit down
    EXPECT_EQ(con.keysLeft(), 0u);
    EXPECT_EQ(shown().find("Make the reverse exit") != std::string::npos, c.offered) << shown();
  }
}

// Where the other zone cannot be taken, the screen says why and nothing is written; the exit
// stays as edited.
TEST_F(AcrossZones, AZoneThatCannotBeTakenIsRefusedWithWhy) {
  const auto world31 =
      wldfile::readRoomFile(TestDrive::readFile(world() / "wld" / "31.wld"), "31.wld");
  const RoomTable zone31 = *planRoomImport(world31).zones.front().table;
  const struct {
    const char* what;
    std::function<void()> place;
    std::string said;
  } cases[] = {
      {"its unsaved changes in a recovery file",
       [&] { TestDrive::writeFile(work("wld.recovered"), workFileBytes(31, zone31)); },
       "The changes a run did not save to zone 31 are in C:\\QMW\\WORK\\wld.recovered: L loads "
       "them, S keeps them as wld31; no reverse exit was made."},
      {"its work file a directory", [&] { fs::create_directories(work("wld31")); },
       "C:\\QMW\\WORK\\wld31 cannot be read (Path/File access error); no reverse exit was made."},
      {"its work file another module's",
       [&] { TestDrive::writeFile(work("wld31"), "Quillmere mobile work file\r\n31\r\n"); },
       "C:\\QMW\\WORK\\wld31 is a mobile work file: the Mobile Module loads it; no reverse exit "
       "was made."},
      {"its work file cut short",
       [&] { TestDrive::writeFile(work("wld31"), "Quillmere room work file\r\n31\r\n1\r\n"); },
       "C:\\QMW\\WORK\\wld31 is not a whole room work file: line 4, room 1:"},
      {"its work file another zone's",
       [&] { TestDrive::writeFile(work("wld31"), workFileBytes(32, zone31)); },
       "C:\\QMW\\WORK\\wld31 holds zone 32, not zone 31; no reverse exit was made."},
      {"the world unreadable", [&] { m.settings.spareText1 = "C:\\MUD\\NONE"; },
       "NONE: no such directory); no reverse exit was made."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(work("wld31"));
    fs::remove_all(work("wld.recovered"));
    m.settings.spareText1 = "C:\\MUD\\LIB\\WORLD";
    c.place();
    const std::string before =
        fs::is_regular_file(work("wld31")) ? TestDrive::readFile(work("wld31")) : "";
    freshScreen();
    con.type(newPassage(3101)).type("\r");  // past the refusal
    editExit(m, 2, 4);
    EXPECT_EQ(con.keysLeft(), 0u);
    const std::string said = shown();
    EXPECT_NE(said.find("The exit leads to #3101 of zone 31:"), std::string::npos) << said;
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_EQ(said.find("Make the reverse exit"), std::string::npos) << said;
    EXPECT_EQ(exitOf(m.table, 3001, 4)->toRoom, 3101);
    if (fs::is_regular_file(work("wld31"))) {
      EXPECT_EQ(TestDrive::readFile(work("wld31")), before);
    }
    EXPECT_FALSE(fs::exists(work("wld30")));
  }
}

}  // namespace
}  // namespace qm
