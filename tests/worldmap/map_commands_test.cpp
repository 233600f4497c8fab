// The maps and the page from the command lines: where they are written, and what is refused.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "launcher/launcher.h"
#include "world/command_line.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// The fixture world, which the tests only read; what they write goes to dir_. The path must be
// absolute, because one test uses it after changing the working directory.
const fs::path kLib = fs::path(QMW_FIXTURE_DIR) / "world/three_zones/lib";

struct Ran {
  // The exit status, or -1 when the command line gave none; no test expects -1, so an option that
  // was not taken up shows as a failure.
  int status = 0;
  std::string out, err;
};

// Runs in this process, with no program started. The pointers in argv point into args, so args
// must not change once they are collected, which is why the program's name is put in first.
Ran qmw(std::vector<std::string> args) {
  args.insert(args.begin(), "qmw");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  Ran r;
  r.status = answerUnixOption(static_cast<int>(argv.size()), argv.data(), out, err).value_or(-1);
  r.out = out.str();
  r.err = err.str();
  return r;
}

// The same for the other command line, which takes its words without a program name in front.
Ran wqmw(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  Ran r;
  r.status = runWorldCommandLine(args, out, err).value_or(-1);
  r.out = out.str();
  r.err = err.str();
  return r;
}

// A file that can't be opened reads as an empty string. A search for expected words then fails as
// it should, but a check that words are absent needs a status check beside it.
std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class MapCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    // Of this run alone: two suites may run at once on one machine.
    dir_ = fs::temp_directory_path() /
           ("qmw-maps-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A killed run may have left a directory of the same name, and its old pictures could pass for
    // new ones.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(MapCommands, EachPictureIsWrittenWhereTheBuilderSaid) {
  const Ran zone = qmw({"--map-zone", "31", "--world", kLib.string(), "-o", (dir_ / "z.svg").string()});
  EXPECT_EQ(zone.status, 0) << zone.err;
  EXPECT_EQ(zone.out, "Wrote " + (dir_ / "z.svg").string() + ": 2 rooms.\n");
  EXPECT_NE(read(dir_ / "z.svg").find("Zone 31: The Northern Forest"), std::string::npos);
  // Here --world comes before the map's option, and in the zone's call after it: the order of the
  // options must not matter.
  const Ran world = qmw({"--world", kLib.string(), "--map-world", "-o", (dir_ / "w.svg").string()});
  EXPECT_EQ(world.status, 0) << world.err;
  EXPECT_EQ(world.out, "Wrote " + (dir_ / "w.svg").string() + ": 3 zones.\n");
  EXPECT_NE(read(dir_ / "w.svg").find("The world: 3 zones, 22 rooms"), std::string::npos);
  const Ran rooms = wqmw({"--map", (kLib / "world/wld/32.wld").string(), "-o", (dir_ / "r.svg").string()});
  EXPECT_EQ(rooms.status, 0) << rooms.err;
  EXPECT_NE(rooms.out.find("2 rooms."), std::string::npos);
  EXPECT_NE(read(dir_ / "r.svg").find("Zone 32"), std::string::npos);
  const Ran page = qmw({"--check", kLib.string(), "--html", (dir_ / "r.html").string()});
  EXPECT_EQ(page.status, 0) << page.err;
  EXPECT_NE(read(dir_ / "r.html").find("<h2 id=\"zone-30\">"), std::string::npos);
  // The report on the standard output is the same as without the page.
  EXPECT_EQ(page.out, qmw({"--check", kLib.string()}).out);
}

TEST_F(MapCommands, TheWorldOfOtherOptionsStandsForAMissingWorldOption) {
  // The configuration file of the directory the builder stands in: its eighth line is the world.
  std::ofstream(dir_ / "QMW.CFG") << "\r\n\r\n\r\n\r\n\r\n\r\n\r\n" << kLib.string() << "\r\n";
  const fs::path before = fs::current_path();
  // The working directory belongs to the whole process. It is changed so that QMW.CFG is found and
  // the bare names after -o land in dir_, and it is set back before the results are checked.
  fs::current_path(dir_);
  const Ran zone = qmw({"--map-zone", "32", "-o", "z.svg"});
  const Ran check = qmw({"--check", "--zone", "31"});
  // A room file's map with the world: its exits into other zones name them.
  const Ran rooms = wqmw({"--map", (kLib / "world/wld/31.wld").string(), "-o", "r.svg"});
  // A --world on the command line goes before the configured one: this directory is missing, and
  // the run is refused instead of falling back to QMW.CFG.
  const Ran lacking = wqmw({"--map", (kLib / "world/wld/31.wld").string(), "-o", "s.svg", "--world",
                            (dir_ / "none").string()});
  fs::current_path(before);
  EXPECT_EQ(zone.status, 0) << zone.err;
  EXPECT_NE(read(dir_ / "z.svg").find("Zone 32: The Old Tower"), std::string::npos);
  // The check without DIR checks that world too.
  EXPECT_NE(check.status, 2) << check.err;
  EXPECT_NE(check.out.find("31.zon"), std::string::npos) << check.out;
  EXPECT_EQ(rooms.status, 0) << rooms.err;
  EXPECT_NE(read(dir_ / "r.svg").find("3004 (z30)"), std::string::npos);
  EXPECT_NE(read(dir_ / "r.svg").find("up 3200 (z32)"), std::string::npos);
  EXPECT_EQ(lacking.status, 2);
  EXPECT_NE(lacking.err.find("cannot read the world"), std::string::npos) << lacking.err;
  EXPECT_FALSE(fs::exists(dir_ / "s.svg"));
  // Without a world, the stubs name the rooms alone.
  const Ran alone = wqmw({"--map", (kLib / "world/wld/31.wld").string(), "-o", (dir_ / "a.svg").string()});
  // This ran after the working directory was set back, so the QMW.CFG in dir_ no longer lends it a
  // world.
  EXPECT_EQ(alone.status, 0) << alone.err;
  EXPECT_EQ(read(dir_ / "a.svg").find("(z30)"), std::string::npos);
}

TEST_F(MapCommands, WrongWordsAndMissingThingsAreRefusedWithTheirStatus) {
  const struct {
    std::vector<std::string> args;
    // 2 for words or paths that can't be used, 1 for a sound request that the world can't meet:
    // zone 33 is a valid number but has no rooms here, while 32768 is past the range.
    int status;
    const char* says;
  } cases[] = {
      {{"--map-zone", "30"}, 2, "a map needs the world directory (--world DIR, or the world of Other Options)"},
      {{"--map-zone", "3x", "--world", kLib.string()}, 2, "zone number from 0 to 32767, not 3x"},
      {{"--map-zone", "32768", "--world", kLib.string()}, 2, "not 32768"},
      {{"--map-zone", "-1", "--world", kLib.string()}, 2, "not -1"},
      {{"--map-zone", "33", "--world", kLib.string(), "-o", "-"}, 1, "holds no room of zone 33"},
      {{"--map-zone", "30", "--map-world", "--world", kLib.string()}, 2, "one map at a time"},
      {{"--map-world", "--world", (kLib / "nowhere").string()}, 2, "no such directory"},
      {{"--map-world", "--world", kLib.string(), "--werror"}, 2, "unknown option --werror with a map"},
      {{"--html", "x.html"}, 2, "--html goes with --check"},
      {{"--check", kLib.string(), "--html"}, 2, "--html needs the name of the page"},
  };
  for (const auto& c : cases) {
    const Ran r = qmw(c.args);
    // Prints the first two words, so each case in the table needs at least two.
    EXPECT_EQ(r.status, c.status) << c.args[0] << " " << c.args[1];
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  // Zone 32767 is a zone number the server takes: asked for, it is only absent here.
  EXPECT_EQ(qmw({"--map-zone", "32767", "--world", kLib.string(), "-o", "-"}).status, 1);
  const Ran noFile = wqmw({"--map", (dir_ / "none.wld").string()});
  EXPECT_EQ(noFile.status, 2);
  EXPECT_NE(noFile.err.find("cannot read"), std::string::npos);
  EXPECT_EQ(wqmw({"--map"}).status, 2);
  // Each option is given a file here, so it is the pairing of --map with --check that is refused.
  EXPECT_EQ(wqmw({"--map", "a.wld", "--check", "b.wld"}).status, 2);
}

}  // namespace
}  // namespace qm
