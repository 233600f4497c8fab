// The checker against the world read from room, mobile and object files, and over the
// zones of a world in the index's order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mobfile/reader.h"
#include "objfile/reader.h"
#include "wldfile/reader.h"
#include "zonfile/checker.h"
#include "zonfile/zone_fixture.h"

namespace qm::zonfile {
namespace {

const char kRooms[] =
    "#3001\nThe Gate~\nA gate.\n~\n30 0 0\nD0\n~\ngate~\n1 -1 3002\nD1\n~\n~\n0 -1 3005\nS\n"
    "#3002\nThe Yard~\nA yard.\n~\n30 0 0\nD2\n~\ngate~\n1 -1 3001\nS\n"
    "#3005\nThe Store~\nA store.\n~\n30 0 0\nD3\n~\n~\n0 -1 3001\nS\n$\n";
const char kMobiles[] =
    "#3000\nkeeper~\nthe keeper~\nThe keeper stands here.\n~\nHe looks busy.\n~\n"
    "0 0 0 S\n10 10 5 1d1+10 1d4+0\n0 0\n8 8 1\n$\n";
const char kObjects[] =
    "#3010\nloaf~\na loaf~\nA loaf lies here.~\n~\n19 0 1\n5 0 0 0\n1 5 1\n"
    "#3020\nsword long~\na long sword~\nA long sword lies here.~\n~\n5 0 8193\n0 3 6 11\n"
    "15 5000 100\n"
    "#3030\nchest~\na chest~\nA chest stands here.~\n~\n15 0 0\n50 0 -1 0\n100 0 0\n"
    "#3031\ncoin~\na coin~\nA coin lies here.~\n~\n20 0 1\n1 0 0 0\n0 0 0\n"
    "#3032\nbone~\na bone~\nA bone lies here.~\n~\n13 0 1\n0 0 0 0\n1 0 0\n$\n";

WorldFacts worldFromFiles() {
  WorldFacts w;
  addRooms(w, wldfile::readRoomFile(kRooms, "30.wld"));
  addMobiles(w, mobfile::readMobileFile(kMobiles, "30.mob"));
  addObjects(w, objfile::readObjectFile(kObjects, "30.obj"));
  return w;
}

TEST(ZoneWorldFiles, TheFilesGiveTheFactsAndNamesTheChecksUse) {
  const WorldFacts w = worldFromFiles();
  ASSERT_TRUE(w.room(3001));
  EXPECT_EQ(w.room(3001)->name, "The Gate");
  ASSERT_TRUE(w.room(3001)->exits[0]);
  EXPECT_TRUE(w.room(3001)->exits[0]->door);
  EXPECT_EQ(w.room(3001)->exits[0]->toRoom, 3002);
  EXPECT_FALSE(w.room(3001)->exits[1]->door);
  EXPECT_FALSE(w.room(3001)->exits[2]);
  EXPECT_EQ(w.mobile(3000)->name, "the keeper");
  EXPECT_EQ(w.object(3030)->type, kItemContainer);
  EXPECT_EQ(w.object(3020)->wear, 8193u);
  EXPECT_EQ(w.names().objectName(3020), "a long sword");
  EXPECT_EQ(w.names().objectName(3021), "object 3021");

  // The sound zone is clean against them; one vnum that is not there is said, once: as what
  // could not be checked when the files are only some, as what the world lacks when they are
  // the whole world.
  EXPECT_TRUE(checkZoneFile(readZoneFile(testing::zoneText(), "30.zon"), w).empty());
  WorldFacts whole = w;
  whole.wholeWorld = true;
  const struct {
    const WorldFacts& world;
    const char* line;
  } cases[] = {
      {w,
       "30.zon:5: note: #30: command 2 (G): object 3011 is in none of the files given and no "
       "world is set to look it up in, so it could not be checked"},
      {whole,
       "30.zon:5: warning: #30: command 2 (G): the world holds no object 3011: the server "
       "disables the command at boot (\"Invalid vnum 3011, cmd disabled\")"},
  };
  for (const auto& c : cases) {
    const auto ds =
        checkZoneFile(readZoneFile(testing::zoneWith(5, "G 1 3011 10"), "30.zon"), c.world);
    ASSERT_EQ(ds.size(), 1u);
    EXPECT_EQ(compilerLine(ds[0]), c.line);
  }
}

std::string zone(int number, int bottom, int top, const std::vector<std::string>& commands) {
  std::string text = "#" + std::to_string(number) + "\nZone~\n" + std::to_string(bottom) + " " +
                     std::to_string(top) + " 30 2\n";
  for (const auto& c : commands) text += c + "\n";
  return text + "S\n$\n";
}

std::string listed(const std::vector<Diagnostic>& ds) {
  std::string out;
  for (const auto& d : ds) out += compilerLine(d) + "\n";
  return out;
}

TEST(ZoneWorldFiles, ZonesInTheIndexOrder) {
  struct Row {
    const char* what;
    std::vector<std::pair<int, int>> ranges;  // bottom and top of each zone, in index order
    std::vector<int> rooms;                   // in the order the server loads them
    std::vector<std::string> said;            // a part of each problem, in order
  };
  const Row rows[] = {
      {"ascending, touching", {{0, 99}, {100, 199}}, {0, 99, 100, 199}, {}},
      {"swapped", {{100, 199}, {0, 99}}, {}, {"do not come after zone 0's"}},
      {"overlapping by one", {{0, 100}, {100, 199}}, {}, {"do not come after"}},
      {"a room in a gap",
       {{0, 99}, {200, 299}},
       {150},
       {"in no zone's range; the server silently gives it to zone 1 (200-299)"}},
      // The server stops at the second room of a gap, and says nothing of the rooms after it.
      {"a top lowered below several rooms",
       {{0, 50}, {100, 199}},
       {0, 51, 52, 53, 100},
       {"silently gives it to zone 1 (100-199)",
        "below zone 1 (100-199), where the room before it went; the server stops: \"Room #52 "
        "is below zone 1.\""}},
      {"a room below the first zone",
       {{10, 99}, {100, 199}},
       {5},
       {"below zone 0 (10-99), the first zone of the index; the server stops: \"Room #5 is "
        "below zone 0.\""}},
      {"rooms out of order below the zone they went to",
       {{0, 99}, {100, 199}},
       {0, 150, 99},
       {"\"Room #99 is below zone 1.\""}},
      {"a room at the last top", {{0, 99}, {100, 199}}, {199}, {}},
      {"a room above the last top",
       {{0, 99}, {100, 199}},
       {200, 201},
       {"\"Room 200 is outside of any zone.\""}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    std::vector<ZoneFile> files;
    int n = 0;
    for (const auto& [b, t] : r.ranges) {
      files.push_back(readZoneFile(zone(n, b, t, {}), std::to_string(n) + ".zon"));
      ++n;
    }
    WorldFacts w;
    for (int v : r.rooms) addRoom(w, v, {});
    if (r.rooms.empty()) w.rooms.reset();
    const auto ds = checkZoneFiles(files, w);
    ASSERT_EQ(ds.size(), r.said.size()) << listed(ds);
    for (std::size_t i = 0; i < ds.size(); ++i) {
      EXPECT_NE(message(ds[i]).find(r.said[i]), std::string::npos) << listed(ds);
    }
  }
}

TEST(ZoneWorldFiles, AZoneResetLaterSeesWhatEarlierZonesLoadedAndSetDoors) {
  WorldFacts w;
  addRoom(w, 10, testing::room("A", {{0, {110, true}}}));
  addRoom(w, 110, testing::room("B", {{2, {10, true}}}));
  // Zone 0 loads the chest; zone 1 fills it and closes the other side of zone 0's door.
  const std::vector<ZoneFile> files = {
      readZoneFile(zone(0, 0, 99, {"O 0 5 1 10", "D 0 10 0 1"}), "0.zon"),
      readZoneFile(zone(1, 100, 199, {"O 0 7 1 110", "P 1 6 1 5", "D 0 110 2 1"}), "1.zon")};
  EXPECT_TRUE(checkZoneFiles(files, w).empty()) << listed(checkZoneFiles(files, w));
  // Alone, each lacks what the other does.
  EXPECT_NE(listed(checkZoneFile(files[1], w)).find("target obj not found"), std::string::npos);
  // Zone 0 alone: the far side lies in no zone given, so nothing is said of it.
  EXPECT_EQ(listed(checkZoneFile(files[0], w)).find("other side"), std::string::npos);
  // In the other order the chest is not there yet when zone 1 resets.
  const std::vector<ZoneFile> swapped = {files[1], files[0]};
  EXPECT_NE(listed(checkZoneFiles(swapped, w)).find("target obj not found"), std::string::npos);
}

// O into room -1 leaves the object nowhere: that is its own rule, never a missing room, and
// the object is there all the same for a P that fills it; a room that is not there is said.
TEST(ZoneWorldFiles, AnObjectLoadedNowhereNamesNoMissingRoomAndCanBeFilled) {
  WorldFacts whole = worldFromFiles();
  whole.wholeWorld = true;
  const struct {
    const char* commands;
    const char* said;
    bool saysIt;
  } cases[] = {
      {"O 0 3030 1 -1", "holds no room", false},
      {"O 0 3030 1 3099", "holds no room", true},
      {"O 0 3030 1 -1\nP 0 3031 5 3030", "target obj not found", false},
      {"O 0 3030 1 3099\nP 0 3031 5 3030", "target obj not found", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.commands);
    const std::string said =
        listed(checkZoneFile(readZoneFile(testing::zoneWith(5, c.commands), "30.zon"), whole));
    EXPECT_EQ(said.find(c.said) != std::string::npos, c.saysIt) << said;
  }
}
}  // namespace
}  // namespace qm::zonfile
