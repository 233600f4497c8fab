// qmw --compile-zone on the command line: a zone's work files back into the world's files and
// indexes at once, through each module's own compile, all of them or none.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "zone_runs.h"

namespace e2e {
namespace {

using namespace zone_runs;

// The zone numbers a world's zone index names ("30.zon" is zone 30 in these fixtures).
std::vector<std::string> zonesOf(const fs::path& world) {
  std::vector<std::string> zones;
  std::istringstream index(bytesOf(world / "zon" / "index"));
  for (std::string name; index >> name && name != "$";)
    zones.push_back(name.substr(0, name.find('.')));
  return zones;
}

// Nothing of a run is left behind in the world or the work directory.
void expectNoRunLeftIn(const fs::path& root) {
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".qmw-")) << entry.path();
  }
}

// Every zone of every fixture world, imported and compiled back, leaves every file of the
// world byte for byte as it was: zones of several blocks (40 of across_zones, 43 of
// neighbours), a zone with CR LF files (43), zones with shops, and the spellings the kit's
// writers do not keep (flags in letters, blanks between numbers, reset lines without their
// comments).
TEST(ZoneCompile, RoundTripOfEveryFixtureZoneKeepsTheWorldByteForByte) {
  for (const std::string fixture : {"across_zones", "three_zones", "neighbours"}) {
    SCOPED_TRACE(fixture);
    Scratch s;
    const fs::path world = s.world(fixture);
    const auto before = treeOf(world);
    for (const std::string& zone : zonesOf(world)) {
      SCOPED_TRACE("zone " + zone);
      const fs::path work = s.dir("work" + zone);
      const Ran imported = s.run(work, "qmw", {"--import-zone", zone, "--world", world.string()});
      ASSERT_EQ(imported.status, 0) << imported.err;
      const Ran compiled = s.run(work, "qmw", {"--compile-zone", zone, "--world", world.string()});
      ASSERT_EQ(compiled.status, 0) << compiled.err;
      EXPECT_NE(compiled.out.find("qmw: zone " + zone + " compiled into"), std::string::npos)
          << compiled.out;
      EXPECT_EQ(compiled.out.find("written from"), std::string::npos) << compiled.out;
      EXPECT_EQ(treeOf(world), before);
      expectNoRunLeftIn(work);
    }
    expectNoRunLeftIn(world);
  }
}

// A zone the world does not have yet joins each kind's index where the server reads it in
// rising vnum order: before the first file whose vnums are above its own, else before the
// "$". The indexes come out as the fixture's own, and an index.mini is left as it is.
TEST(ZoneCompile, NewZoneJoinsEachIndexInTheServersOrder) {
  struct Case {
    std::string zone;
    std::string placeSaid;  // what the line of the room index says
  };
  const std::vector<Case> cases = {
      {"12", "wld/index: 12.wld added before 30.wld"},
      {"30", "wld/index: 30.wld added before 40.wld"},
      {"40", "wld/index: 40.wld added at the end"},
  };
  const fs::path fixture = kFixtureWorlds / "across_zones" / "lib" / "world";
  for (const Case& c : cases) {
    SCOPED_TRACE("zone " + c.zone);
    Scratch s;
    const fs::path work = s.dir("work");
    ASSERT_EQ(s.run(work, "qmw", {"--import-zone", c.zone, "--world", fixture.string()}).status, 0);
    // The world without the zone: its files gone and its names out of the indexes.
    const fs::path world = s.world("across_zones");
    for (const char* kind : {"wld", "mob", "obj", "zon"}) {
      const std::string name = c.zone + "." + kind;
      fs::remove(world / kind / name);
      std::string index = bytesOf(world / kind / "index");
      if (const std::size_t at = index.find(name + "\n"); at != std::string::npos) {
        index.erase(at, name.size() + 1);
      }
      writeFile(world / kind / "index", index);
    }
    writeFile(world / "wld" / "index.mini", "30.wld\n$\n");
    const Ran ran = s.run(work, "qmw", {"--compile-zone", c.zone, "--world", world.string()});
    ASSERT_EQ(ran.status, 0) << ran.err << ran.out;
    EXPECT_NE(ran.out.find(c.placeSaid), std::string::npos) << ran.out;
    EXPECT_NE(ran.out.find("index.mini: left as it is"), std::string::npos) << ran.out;
    for (const char* kind : {"wld", "mob", "obj", "zon"}) {
      EXPECT_EQ(bytesOf(world / kind / "index"), bytesOf(fixture / kind / "index")) << kind;
    }
    EXPECT_EQ(bytesOf(world / "wld" / "index.mini"), "30.wld\n$\n");
    EXPECT_EQ(bytesOf(world / "wld" / (c.zone + ".wld")),
              bytesOf(fixture / "wld" / (c.zone + ".wld")));
    EXPECT_EQ(s.run(world, "qmw", {"--check", world.string()}).status, 0);
    expectNoRunLeftIn(world);
  }
}

// One module failing part-way leaves the world and the work files as they were, though the
// zone and room modules compiled theirs before the mobile module refused; once the mobiles'
// work file is sound again, the room written is the one edited.
TEST(ZoneCompile, AllOrNothingWhenOneModuleFails) {
  Scratch s;
  const fs::path world = s.world("across_zones");
  const fs::path work = s.dir("work");
  ASSERT_EQ(s.run(work, "qmw", {"--import-zone", "30", "--world", world.string()}).status, 0);
  std::string rooms = bytesOf(work / "wld30");
  const std::size_t name = rooms.find("The Temple");
  ASSERT_NE(name, std::string::npos);
  rooms.replace(name, 10, "The Old Temple");
  writeFile(work / "wld30", rooms);
  const std::string mobiles = bytesOf(work / "mob30");
  writeFile(work / "mob30", "Quillmere mobile work file\r\nnot a zone number\r\n");
  const auto worldBefore = treeOf(world);
  const auto workBefore = treeOf(work);

  const Ran refused = s.run(work, "qmw", {"--compile-zone", "30", "--world", world.string()});
  EXPECT_EQ(refused.status, 2) << refused.err;
  EXPECT_NE(refused.err.find("qmw: mqmw did not compile mob30"), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("qmw: zone 30 not compiled; nothing written"), std::string::npos);
  EXPECT_EQ(treeOf(world), worldBefore);
  EXPECT_EQ(treeOf(work), workBefore);
  expectNoRunLeftIn(world);

  writeFile(work / "mob30", mobiles);
  const Ran ran = s.run(work, "qmw", {"--compile-zone", "30", "--world", world.string()});
  ASSERT_EQ(ran.status, 0) << ran.err;
  EXPECT_NE(ran.out.find("wld/30.wld: written from wld30\n"), std::string::npos) << ran.out;
  EXPECT_NE(ran.out.find("zon/30.zon: unchanged: zon30 compiles to what it holds\n"),
            std::string::npos)
      << ran.out;
  EXPECT_NE(bytesOf(world / "wld" / "30.wld").find("The Old Temple"), std::string::npos);
  EXPECT_EQ(bytesOf(world / "zon" / "30.zon"), worldBefore.at("zon/30.zon"));
  // Each work file takes the time of the file it went into, written or left as it was: the
  // launcher counts one saved after it as not compiled.
  EXPECT_EQ(fs::last_write_time(work / "wld30"), fs::last_write_time(world / "wld" / "30.wld"));
  EXPECT_EQ(fs::last_write_time(work / "zon30"), fs::last_write_time(world / "zon" / "30.zon"));
}

// The zone is checked within the world as it will be before anything is written: rooms no
// zone's range holds stop the server's boot, and the compile with them.
TEST(ZoneCompile, NothingIsWrittenWhenTheZoneWithinTheWorldHasAnError) {
  Scratch s;
  const fs::path world = s.world("across_zones");
  const fs::path work = s.dir("work");
  ASSERT_EQ(s.run(work, "qmw", {"--import-zone", "40", "--world", world.string()}).status, 0);
  // Zone 40's rooms made zone 50's, which the world has no zone file of.
  std::string rooms = bytesOf(work / "wld40");
  rooms.replace(rooms.find("\r\n 40 \r\n"), 8, "\r\n 50 \r\n");
  writeFile(work / "wld50", rooms);
  const auto before = treeOf(world);
  const Ran ran = s.run(work, "qmw", {"--compile-zone", "50", "--world", world.string()});
  EXPECT_EQ(ran.status, 1);
  EXPECT_NE(ran.out.find("wld/50.wld:1: error: #5000"), std::string::npos) << ran.out;
  EXPECT_NE(ran.err.find("the check of zone 50 within the world as it would be finds 1 error"),
            std::string::npos)
      << ran.err;
  EXPECT_EQ(treeOf(world), before);
  expectNoRunLeftIn(world);
}

// A world file holding another zone's entries that the work files no longer hold is not
// written over without --force: the refusal names the zone, its vnums and what is lost.
TEST(ZoneCompile, RefusesToLoseAnotherZonesEntriesUnlessForced) {
  Scratch s;
  const fs::path world = s.world("across_zones");
  const fs::path work = s.dir("work");
  ASSERT_EQ(s.run(work, "qmw", {"--import-zone", "40", "--world", world.string()}).status, 0);
  fs::remove(work / "wld41");
  const auto before = treeOf(world);
  const Ran refused = s.run(work, "qmw", {"--compile-zone", "40", "--world", world.string()});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("40.wld holds zone 41 (1 entry, #4150): writing zone 40 over it "
                             "would lose it"),
            std::string::npos)
      << refused.err;
  EXPECT_NE(refused.err.find("nothing written; --force writes it"), std::string::npos);
  EXPECT_EQ(treeOf(world), before);

  const Ran forced =
      s.run(work, "qmw", {"--compile-zone", "40", "--world", world.string(), "--force"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(bytesOf(world / "wld" / "40.wld").find("#4150"), std::string::npos);
}

// A zone's file is the one its index names that holds the zone's entries, whatever its name:
// imported from it, the work files named where they are written, and compiled back into it
// (not into a new 30.wld), byte for byte when nothing changed.
TEST(ZoneCompile, TheZonesFileIsTheOneItsIndexNames) {
  Scratch s;
  const fs::path world = s.world("across_zones");
  fs::rename(world / "wld" / "30.wld", world / "wld" / "midgaard.wld");
  writeFile(world / "wld" / "index", "12.wld\nmidgaard.wld\n40.wld\n$\n");
  const auto before = treeOf(world);
  const fs::path work = s.dir("work");
  const Ran imported = s.run(s.dir("elsewhere"), "qmw",
                             {"--import-zone", "30", "--world", world.string(), work.string()});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_NE(imported.out.find("\n" + (work / "wld30").string() + ": work file of zone 30, "),
            std::string::npos)
      << imported.out;
  EXPECT_EQ(imported.out.find("./"), std::string::npos) << imported.out;
  const Ran unchanged = s.run(work, "qmw", {"--compile-zone", "30", "--world", world.string()});
  ASSERT_EQ(unchanged.status, 0) << unchanged.err;
  EXPECT_NE(unchanged.out.find("wld/midgaard.wld: unchanged"), std::string::npos) << unchanged.out;
  EXPECT_EQ(treeOf(world), before);

  std::string rooms = bytesOf(work / "wld30");
  rooms.replace(rooms.find("The Temple"), 10, "The Old Temple");
  writeFile(work / "wld30", rooms);
  const Ran ran = s.run(work, "qmw", {"--compile-zone", "30", "--world", world.string()});
  ASSERT_EQ(ran.status, 0) << ran.err;
  EXPECT_NE(ran.out.find("wld/midgaard.wld: written from wld30\n"), std::string::npos) << ran.out;
  EXPECT_FALSE(fs::exists(world / "wld" / "30.wld"));
  EXPECT_EQ(bytesOf(world / "wld" / "index"), "12.wld\nmidgaard.wld\n40.wld\n$\n");
  EXPECT_NE(bytesOf(world / "wld" / "midgaard.wld").find("The Old Temple"), std::string::npos);
}

// A zone whose rooms are in two files of the index comes in as one work file and goes back
// each room into the file it came from: byte for byte when nothing changed, and only the file
// of the room changed written when one did.
TEST(ZoneCompile, AZonesRoomsInTwoFilesGoBackEachIntoItsOwn) {
  Scratch s;
  const fs::path world = s.world("across_zones");
  const std::string rooms = bytesOf(world / "wld" / "30.wld");
  const std::size_t second = rooms.find("#3030\n");
  ASSERT_NE(second, std::string::npos);
  writeFile(world / "wld" / "30.wld", rooms.substr(0, second) + "$\n");
  writeFile(world / "wld" / "30b.wld", rooms.substr(second));
  writeFile(world / "wld" / "index", "12.wld\n30.wld\n30b.wld\n40.wld\n$\n");
  const auto before = treeOf(world);
  const fs::path work = s.dir("work");
  const Ran imported = s.run(work, "qmw", {"--import-zone", "30", "--world", world.string()});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_NE(imported.out.find("./wld30: work file of zone 30, 5 rooms"), std::string::npos)
      << imported.out;
  EXPECT_NE(imported.out.find("30.wld+30b.wld: zone 30's rooms, in several files"),
            std::string::npos)
      << imported.out;
  const Ran unchanged = s.run(work, "qmw", {"--compile-zone", "30", "--world", world.string()});
  ASSERT_EQ(unchanged.status, 0) << unchanged.err;
  EXPECT_EQ(treeOf(world), before);

  std::string edited = bytesOf(work / "wld30");
  edited.replace(edited.find("The Temple"), 10, "The Old Temple");
  writeFile(work / "wld30", edited);
  const Ran ran = s.run(work, "qmw", {"--compile-zone", "30", "--world", world.string()});
  ASSERT_EQ(ran.status, 0) << ran.err;
  EXPECT_NE(ran.out.find("wld/30.wld: written from wld30"), std::string::npos) << ran.out;
  EXPECT_NE(ran.out.find("wld/30b.wld: unchanged"), std::string::npos) << ran.out;
  std::string expected = rooms.substr(0, second) + "$\n";
  expected.replace(expected.find("The Temple"), 10, "The Old Temple");
  EXPECT_EQ(bytesOf(world / "wld" / "30.wld"), expected);
  EXPECT_EQ(bytesOf(world / "wld" / "30b.wld"), rooms.substr(second));
  EXPECT_EQ(bytesOf(world / "wld" / "index"), "12.wld\n30.wld\n30b.wld\n40.wld\n$\n");
  expectNoRunLeftIn(world);
}

// What --compile-zone cannot use is refused and nothing is written; the zone number's limit:
// 32767 is taken (a zone without a work file here: 1), 32768 is not.
TEST(ZoneCompile, RefusesWrongOptions) {
  Scratch s;
  const fs::path world = s.world("across_zones");
  const auto before = treeOf(world);
  const std::string w = world.string();
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string said;
  };
  const std::vector<Case> cases = {
      {{"--compile-zone"}, 2, "--compile-zone needs a value"},
      {{"--compile-zone", "x", "--world", w}, 2, "zone number from 0 to 32767, not x"},
      {{"--compile-zone", "32768", "--world", w}, 2, "not 32768"},
      {{"--compile-zone", "32767", "--world", w}, 1, "holds no work file of zone 32767"},
      {{"--compile-zone", "30", "--world", w, "--lf"},
       2,
       "unknown option --lf with --compile-zone"},
      {{"--compile-zone", "30", "--compile-zone", "40", "--world", w}, 2, "given twice"},
      {{"--compile-zone", "30", "--world", w + "/none"}, 2, "none: no such directory"},
      {{"--compile-zone", "30", "--world", w, "nowhere"}, 2, "nowhere: no such directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    const Ran ran = s.run(s.dir("work"), "qmw", c.args);
    EXPECT_EQ(ran.status, c.status) << ran.err;
    EXPECT_NE(ran.err.find(c.said), std::string::npos) << ran.err;
  }
  EXPECT_EQ(treeOf(world), before);
}

}  // namespace
}  // namespace e2e
