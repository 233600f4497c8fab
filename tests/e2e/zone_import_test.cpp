// qmw --import-zone on the command line: a zone of the world into its work files at once, as
// the modules' own imports write them, all of them or none.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "zone_runs.h"

namespace e2e {
namespace {

using namespace zone_runs;

const fs::path kWorld = kFixtureWorlds / "across_zones" / "lib" / "world";

// Each zone's work files are those its modules' own imports write, file for file and byte for
// byte; the rooms and resets compile back into the world's own files unchanged (zone 40's two
// blocks joined again into one file).
TEST(ZoneImport, WritesWhatEachModuleImportsAndRoundTrips) {
  struct Kind {
    const char* program;
    const char* directory;
    const char* extension;
    const char* prefix;
    bool byteForByte;  // the module's own import and compile give the world's bytes back
  };
  const std::vector<Kind> kinds = {{"wqmw", "wld", ".wld", "wld", true},
                                   {"mqmw", "mob", ".mob", "mob", false},
                                   {"oqmw", "obj", ".obj", "zone", false},
                                   {"zqmw", "zon", ".zon", "zon", true}};
  for (const std::string zone : {"30", "40"}) {
    SCOPED_TRACE("zone " + zone);
    Scratch s;
    const fs::path work = s.dir("work"), alone = s.dir("alone");
    const Ran ran = s.run(s.dir("elsewhere"), "qmw",
                          {"--import-zone", zone, "--world", kWorld.string(), work.string()});
    ASSERT_EQ(ran.status, 0) << ran.err;
    EXPECT_NE(ran.out.find("qmw: zone " + zone + " imported:"), std::string::npos) << ran.out;
    for (const Kind& k : kinds) {
      const fs::path file = kWorld / k.directory / (zone + k.extension);
      ASSERT_EQ(
          s.run(alone, k.program, {"--import", file.string(), "--world", kWorld.string()}).status,
          0)
          << k.program;
    }
    ASSERT_EQ(namesIn(work), namesIn(alone));
    for (const std::string& name : namesIn(alone)) {
      EXPECT_EQ(bytesOf(work / name), bytesOf(alone / name)) << name;
    }
    for (const Kind& k : kinds) {
      if (!k.byteForByte) continue;
      std::vector<std::string> args = {"--lf", "--compile"};
      for (const std::string& name : namesIn(work)) {
        if (name.starts_with(k.prefix) && name.size() == std::string(k.prefix).size() + 2) {
          args.push_back(name);
        }
      }
      const fs::path back = s.dir("back") / (zone + k.extension);
      args.insert(args.end(), {"-o", back.string()});
      ASSERT_EQ(s.run(work, k.program, args).status, 0) << k.program;
      EXPECT_EQ(bytesOf(back), bytesOf(kWorld / k.directory / (zone + k.extension))) << k.program;
    }
  }
}

// One kind failing part-way leaves the work directory as it was: a work file already there
// (named, and kept unchanged) without --force, or a module refusing the world's file of its
// kind after the others imported theirs.
TEST(ZoneImport, AllOrNothing) {
  {
    Scratch s;
    const fs::path work = s.dir("work");
    writeFile(work / "zon30", "mine\r\n");
    const Ran ran = s.run(work, "qmw", {"--import-zone", "30", "--world", kWorld.string()});
    EXPECT_EQ(ran.status, 1);
    EXPECT_NE(ran.err.find("zon30: already there"), std::string::npos) << ran.err;
    EXPECT_EQ(namesIn(work), std::set<std::string>{"zon30"});
    EXPECT_EQ(bytesOf(work / "zon30"), "mine\r\n");
    const Ran forced =
        s.run(work, "qmw", {"--import-zone", "30", "--world", kWorld.string(), "--force"});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(namesIn(work), (std::set<std::string>{"mob30", "wld30", "zon30", "zone30"}));
    EXPECT_NE(bytesOf(work / "zon30"), "mine\r\n");
  }
  {
    Scratch s;
    const fs::path world = s.dir("lib") / "world";
    fs::copy(kWorld, world, fs::copy_options::recursive);
    // The resets, imported after the rooms, mobiles and objects, start with no zone number.
    writeFile(world / "zon" / "30.zon", "#x\nbroken~\n");
    const fs::path work = s.dir("work");
    const Ran ran = s.run(work, "qmw", {"--import-zone", "30", "--world", world.string()});
    EXPECT_NE(ran.status, 0);
    EXPECT_NE(ran.status, 2) << ran.err;
    EXPECT_NE(ran.err.find("qmw: zone 30 not imported: zqmw refused"), std::string::npos)
        << ran.err;
    EXPECT_TRUE(namesIn(work).empty()) << "written part-way";
  }
}

// What --import-zone cannot use is refused with status 2 and nothing written; the zone
// number's limit: 32767 is taken (a zone the world has no file of: 1), 32768 is not.
TEST(ZoneImport, RefusesWrongOptions) {
  const std::string world = kWorld.string();
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string said;
  };
  const std::vector<Case> cases = {
      {{"--import-zone"}, 2, "--import-zone needs a value"},
      {{"--import-zone", "x", "--world", world}, 2, "zone number from 0 to 32767, not x"},
      {{"--import-zone", "-1", "--world", world}, 2, "not -1"},
      {{"--import-zone", "30x", "--world", world}, 2, "not 30x"},
      {{"--import-zone", "32768", "--world", world}, 2, "not 32768"},
      {{"--import-zone", "32767", "--world", world}, 1, "the world holds no file of zone 32767"},
      {{"--import-zone", "30", "--world", world, "--werror"},
       2,
       "unknown option --werror with --import-zone"},
      {{"--import-zone", "30", "--world", world, ".", "."}, 2, "unexpected ."},
      {{"--import-zone", "30", "--import-zone", "40", "--world", world}, 2, "given twice"},
      {{"--import-zone", "30"}, 2, "needs the world directory"},
      {{"--import-zone", "30", "--world", world + "/none"}, 2, "none: no such directory"},
      {{"--import-zone", "30", "--world", world, "nowhere"}, 2, "nowhere: no such directory"},
  };
  for (const Case& c : cases) {
    Scratch s;
    const fs::path work = s.dir("work");
    const Ran ran = s.run(work, "qmw", c.args);
    SCOPED_TRACE(c.said);
    EXPECT_EQ(ran.status, c.status) << ran.err;
    EXPECT_NE(ran.err.find(c.said), std::string::npos) << ran.err;
    EXPECT_TRUE(namesIn(work).empty());
  }
}

}  // namespace
}  // namespace e2e
