// The launcher's rows about the zone in hand: which zone's work files are in the work
// directory, which of them are newer than the world's files, and the recovery files.
#include "launcher/zone_in_hand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/test_drive.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

const fs::path kFixture = fs::path(QMW_SOURCE_DIR) / "tests/fixtures/world/across_zones/lib/world";

// A work file as its module starts one: enough for its owner to be told.
const std::string kRooms = "Quillmere room work file\r\n 30 \r\n";
const std::string kResets = "Quillmere zone work file\r\n 30 \r\n";
const std::string kMobiles = "Quillmere mobile work file\r\n 30 \r\n";

struct Placed {
  std::string name;
  std::string bytes;
  // Its time against the world's file of its kind and zone: 0 the same, 1 a minute later.
  int minutesAfterTheWorld = 0;
  std::string worldFile = "wld/30.wld";
};

TEST(ZoneInHand, RowsSayTheZoneItsUncompiledFilesAndTheRecoveryFiles) {
  struct Case {
    std::string what;
    std::vector<Placed> files;
    bool world;
    std::vector<std::string> rows;
  };
  const std::string longName(80 - 27 - 1 - 10, 'r');  // the row of its recovery file: 80
  const std::vector<Case> cases = {
      {"nothing there", {}, true, {"No zone in hand: C:\\QMW\\WORK\\ holds no work file"}},
      {"as imported",
       {{"wld30", kRooms}, {"zon30", kResets, 0, "zon/30.zon"}},
       true,
       {"Zone 30 in hand: wld30 zon30", "Every one of them is compiled into the world"}},
      {"one saved since",
       {{"wld30", kRooms, 1}, {"zon30", kResets, 0, "zon/30.zon"}},
       true,
       {"Zone 30 in hand: wld30 zon30", "Not compiled into the world: wld30"}},
      {"a kind the world has no file of the zone for",
       {{"wld12", kRooms}, {"mob12", kMobiles, 0, "wld/12.wld"}},
       true,
       {"Zone 12 in hand: wld12 mob12", "Not compiled into the world: mob12"}},
      {"another zone's work file saved since",
       {{"wld40", kRooms, 1, "wld/40.wld"}, {"wld30", kRooms}},
       true,
       {"Zone 30 in hand: wld30; work files of 1 other zone",
        "Not compiled into the world: wld40 (zone 40)"}},
      {"another zone's work file as imported",
       {{"wld40", kRooms, 0, "wld/40.wld"}, {"wld30", kRooms, 1}},
       true,
       {"Zone 30 in hand: wld30; work files of 1 other zone", "Not compiled into the world: wld30"}},
      {"no world set",
       {{"wld30", kRooms, 1}},
       false,
       {"Zone 30 in hand: wld30", "No world set: compiled or not is not known"}},
      {"a block of a zone of several is that zone's",
       {{"wld40", kRooms, 0, "wld/40.wld"}, {"wld41", kRooms, 0, "wld/40.wld"}},
       true,
       {"Zone 40 in hand: wld40 wld41", "Every one of them is compiled into the world"}},
      {"another module's work file under a room work file's name is none",
       {{"wld30", kMobiles}},
       true,
       {"No zone in hand: C:\\QMW\\WORK\\ holds no work file"}},
      {"a recovery file",
       {{"wld.recovered", kRooms},
        {"ZONE2.RECOVERED", "30\r\n1\r\n"},
        {"notes.recovered", "not a work file\r\n"}},
       true,
       {"No zone in hand: C:\\QMW\\WORK\\ holds no work file",
        "Unsaved, in recovery files: ZONE2.RECOVERED wld.recovered"}},
      {"a recovery file's row of 80 columns",
       {{longName + ".recovered", kRooms}},
       true,
       {"No zone in hand: C:\\QMW\\WORK\\ holds no work file",
        "Unsaved, in recovery files: " + longName + ".recovered"}},
      {"one of 81 cut short",
       {{longName + "s.recovered", kRooms}},
       true,
       {"No zone in hand: C:\\QMW\\WORK\\ holds no work file",
        ("Unsaved, in recovery files: " + longName + "s.recovered").substr(0, 77) + "..."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TestDrive drive;
    const fs::path world = drive.root() / "world";
    fs::copy(kFixture, world, fs::copy_options::recursive);
    for (const Placed& p : c.files) {
      test::TestDrive::writeFile(drive.workDir() / p.name, p.bytes);
      const fs::path worldFile = world / p.worldFile;
      if (!fs::exists(worldFile)) continue;
      fs::last_write_time(
          drive.workDir() / p.name,
          fs::last_write_time(worldFile) + std::chrono::minutes(p.minutesAfterTheWorld));
    }
    const std::vector<std::string> rows = zoneInHandRows(
        drive.workDir(), "C:\\QMW\\WORK\\", c.world ? std::optional(world) : std::nullopt);
    EXPECT_EQ(rows, c.rows);
    for (const std::string& row : rows) EXPECT_LE(row.size(), 80u) << row;
  }
}

// Of the work files of two zones, the zone in hand is the one put in place last, whatever
// time the world's files gave them.
TEST(ZoneInHand, TheZoneInHandIsTheOneLastPutInPlace) {
  for (const std::string last : {"30", "40"}) {
    SCOPED_TRACE(last);
    test::TestDrive drive;
    const std::string first = last == "30" ? "40" : "30";
    test::TestDrive::writeFile(drive.workDir() / ("wld" + first), kRooms);
    // The system's clock of file changes moves in ticks of some milliseconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // Older by its time than the first, but put in place after it.
    test::TestDrive::writeFile(drive.workDir() / ("wld" + last), kRooms);
    fs::last_write_time(
        drive.workDir() / ("wld" + last),
        fs::last_write_time(drive.workDir() / ("wld" + first)) - std::chrono::hours(24));
    const auto rows = zoneInHandRows(drive.workDir(), "C:\\QMW\\WORK\\", std::nullopt);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(),
              "Zone " + last + " in hand: wld" + last + "; work files of 1 other zone");
  }
}

// The work directory and the world are those of QMW.CFG in the current directory, as the
// modules started from the launcher take them.
TEST(ZoneInHand, TakesTheWorkDirectoryAndTheWorldFromTheConfiguration) {
  test::TestDrive drive;
  const fs::path world = drive.root() / "world";
  fs::copy(kFixture, world, fs::copy_options::recursive);
  fs::create_directories(drive.drive('C') / "MINE");
  test::TestDrive::writeFile(drive.drive('C') / "MINE" / "wld30", kRooms);
  fs::last_write_time(drive.drive('C') / "MINE" / "wld30",
                      fs::last_write_time(world / "wld" / "30.wld") + std::chrono::minutes(1));
  test::TestDrive::writeFile(drive.programDir() / "QMW.CFG",
                             "C:\r\n\\QMW\\\r\nC:\r\n\\MINE\\\r\n 0 \r\n 0 \r\n 0 \r\n" +
                                 world.string() + "\r\n\r\n 0 \r\n 3 \r\n 4 \r\n 100 \r\n");
  EXPECT_EQ(
      zoneInHandRowsOfConfiguration(),
      (std::vector<std::string>{"Zone 30 in hand: wld30", "Not compiled into the world: wld30"}));
}

}  // namespace
}  // namespace qm
