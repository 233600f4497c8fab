#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "support/command_run.h"
#include "support/test_drive.h"
#include "wldfile/wldfile.h"
#include "world/command_line.h"
#include "world/store/world_files.h"
#include "world_fixture.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

using Result = ::test::Ran;

Result run(const std::vector<std::string>& args) {
  return ::test::runCommand(runWorldCommandLine, args);
}

fs::path fixture(const std::string& name) {
  return fs::path(QMW_SOURCE_DIR) / "tests" / "fixtures" / "rooms" / name;
}

class WorldCommandLine : public ::testing::Test {
 protected:
  test::TestDrive drive;  // a private directory, and the current one
  fs::path dir() const { return drive.root(); }
  std::string path(const std::string& name) const { return (dir() / name).string(); }
  std::string read(const std::string& name) const {
    return test::TestDrive::readFile(dir() / name);
  }
  void write(const std::string& name, const std::string& bytes) const {
    test::TestDrive::writeFile(dir() / name, bytes);
  }
};

TEST_F(WorldCommandLine, NoOptionStartsTheKitAndTheVersionAndHelpAnswer) {
  EXPECT_FALSE(run({}).status);
  EXPECT_FALSE(run({"/SLOW"}).status);
  const Result version = run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.substr(0, version.out.find('\n')), "wqmw (Quillmere Workshop) 3.1");
  const Result help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: wqmw\n", 0), 0u) << help.out;
  for (const char* option : {"--check", "--compile", "-o", "--import", "--force", "--werror"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  EXPECT_NE(help.out.find("FILE.wld"), std::string::npos) << help.out;
}

TEST_F(WorldCommandLine, OurFixturesAreClean) {
  const Result r = run({"--check", fixture("42.wld").string(), fixture("50.wld").string()});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "checked 2 files: 0 errors, 0 warnings, 0 notes\n");
}

TEST_F(WorldCommandLine, CheckSaysEachProblemAndItsStatus) {
  write("bad.wld", "#4200\nA~\nB\n~\n42 ad\nS\n$\n");
  write("warn.wld", "#4300\nA~\nB\n~\n43 ad 10\nS\n$\n");
  const Result bad = run({"--check", path("bad.wld")});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.out.find(":5: error: #4200: room line:"), std::string::npos) << bad.out;
  EXPECT_EQ(run({"--check", path("warn.wld")}).status, 0);
  EXPECT_EQ(run({"--check", "--werror", path("warn.wld")}).status, 1);
  EXPECT_EQ(run({"--check", path("none.wld")}).status, 2);
}

// Every room of the file, field by field, against the rooms read back from what was compiled.
void expectSameRooms(const wldfile::RoomFile& a, const wldfile::RoomFile& b) {
  ASSERT_EQ(a.entries.size(), b.entries.size());
  for (std::size_t i = 0; i < a.entries.size(); ++i) {
    SCOPED_TRACE("#" + std::to_string(a.entries[i].room.vnum));
    EXPECT_EQ(wldfile::differences(a.entries[i].room, b.entries[i].room),
              std::vector<std::string>{});
  }
}

TEST_F(WorldCommandLine, ImportThenCompileGivesTheSameRoomsBack) {
  const Result imported = run({"--import", fixture("42.wld").string(), dir().string()});
  ASSERT_EQ(imported.status, 0) << imported.out << imported.err;
  EXPECT_NE(imported.out.find("wld42: work file of zone 42, 10 rooms"), std::string::npos)
      << imported.out;
  const Result compiled = run({"--compile", path("wld42"), "-o", path("out.wld")});
  ASSERT_EQ(compiled.status, 0) << compiled.out << compiled.err;
  EXPECT_EQ(compiled.out, "checked 1 file: 0 errors, 0 warnings, 0 notes\n");
  expectSameRooms(wldfile::readRoomFile(test::TestDrive::readFile(fixture("42.wld")), "42.wld"),
                  wldfile::readRoomFile(read("out.wld"), "out.wld"));
  EXPECT_EQ(run({"--check", path("out.wld")}).status, 0);
}

TEST_F(WorldCommandLine, AZoneOfTwoBlocksComesBackAsOneFile) {
  const Result imported = run({"--import", fixture("50.wld").string(), dir().string()});
  ASSERT_EQ(imported.status, 0) << imported.out << imported.err;
  EXPECT_NE(imported.out.find("wld50: work file of zone 50, 3 rooms"), std::string::npos);
  EXPECT_NE(imported.out.find("wld51: work file of zone 51, 3 rooms"), std::string::npos);
  // The blocks in either order make the one file, named after the lower, in the current
  // directory.
  const Result compiled = run({"--compile", path("wld51"), path("wld50")});
  ASSERT_EQ(compiled.status, 0) << compiled.out << compiled.err;
  const std::string bytes = test::TestDrive::readFile(fs::current_path() / "50.wld");
  EXPECT_NE(bytes.find("\r\n"), std::string::npos);
  expectSameRooms(wldfile::readRoomFile(test::TestDrive::readFile(fixture("50.wld")), "50.wld"),
                  wldfile::readRoomFile(bytes, "50.wld"));
}

TEST_F(WorldCommandLine, ImportLeavesWorkFilesThereUnlessForced) {
  write("wld42", "kept\r\n");
  const Result refused = run({"--import", fixture("42.wld").string(), dir().string()});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("already there"), std::string::npos) << refused.err;
  EXPECT_EQ(read("wld42"), "kept\r\n");
  const Result forced = run({"--import", fixture("42.wld").string(), dir().string(), "--force"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(read("wld42").rfind("Quillmere room work file\r\n", 0), 0u);
}

TEST_F(WorldCommandLine, AFileTheServerWouldRefuseIsNotImported) {
  write("bad.wld", "#4200\nA~\nB\n~\n42 ad 0\nD6\n~\n~\n0 -1 -1\nS\n$\n");
  const Result r = run({"--import", path("bad.wld"), dir().string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("not imported: the server would not load it"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(dir() / "wld42"));
  // A warning keeps it out only under --werror.
  write("warn.wld", "#4200\nA~\nB\n~\n42 ad 10\nS\n$\n");
  EXPECT_EQ(run({"--import", path("warn.wld"), dir().string(), "--werror"}).status, 1);
  EXPECT_FALSE(fs::exists(dir() / "wld42"));
  EXPECT_EQ(run({"--import", path("warn.wld"), dir().string()}).status, 0);
}

TEST_F(WorldCommandLine, CompileRefusesAnotherModulesWorkFile) {
  write("mob30", "Quillmere mobile work file\r\n 30 \r\n");
  const Result r = run({"--compile", path("mob30")});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("it is a mobile work file: mqmw --compile compiles it"), std::string::npos)
      << r.err;
}

// What an import refuses and what it mends, the whole of what it says for each file, and the
// work files it leaves.
struct ImportCase {
  const char* name;
  std::string bytes;
  int status;
  std::string out;
  std::vector<std::string> workFiles;
  friend void PrintTo(const ImportCase& c, std::ostream* os) { *os << c.name; }
};

const std::string kRoomA = "#4200\nThe Landing~\nWorn stone.\n~\n42 d 0\n";
const std::string kRoomB = "#4201\nThe Cellar~\nDamp walls.\n~\n42 d 0\nS\n";

class RoomImportCases : public WorldCommandLine,
                        public ::testing::WithParamInterface<ImportCase> {};

TEST_P(RoomImportCases, SaysWhatTheServerDoesAndKeepsOrRefusesTheFile) {
  const ImportCase& c = GetParam();
  write("in.wld", c.bytes);
  Result r = run({"--import", path("in.wld"), dir().string()});
  EXPECT_EQ(r.status, c.status) << r.err;
  // The directory's own name as DIR.
  for (std::size_t at; (at = r.out.find(dir().string())) != std::string::npos;)
    r.out.replace(at, dir().string().size(), "DIR");
  EXPECT_EQ(r.out, c.out);
  std::vector<std::string> made;
  for (const auto& e : fs::directory_iterator(dir())) {
    if (e.path().filename().string().rfind("wld", 0) == 0) made.push_back(e.path().filename());
  }
  EXPECT_EQ(made, c.workFiles);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RoomImportCases,
    ::testing::Values(
        ImportCase{"RoomBelowZero",
                   "#-5\nThe Void~\nNothing.\n~\n42 0 0\nS\n" + kRoomA + "S\n$\n",
                   1,
                   "DIR/in.wld:1: error: #-5: vnum: below 0, under every zone; the server stops "
                   "(\"Room #-5 is below zone K.\", K the place in the zone index of the zone the "
                   "room before it went to)\n"
                   "checked 1 file: 1 error, 0 warnings, 0 notes\n"
                   "DIR/in.wld: not imported: the server would not load it\n",
                   {}},
        ImportCase{"TwoRoomsOfOneVnum",
                   kRoomA + "S\n" + "#4200\nThe Other Landing~\nMoss.\n~\n42 0 0\nS\n$\n",
                   1,
                   "DIR/in.wld:7: warning: #4200: vnum: the vnum is taken already (on line 1); the "
                   "server finds only one of them\n"
                   "DIR/in.wld:7: error: #4200: the same vnum as the room on line 1; a work file "
                   "holds one room a vnum\n"
                   "checked 1 file: 1 error, 1 warning, 0 notes\n"
                   "DIR/in.wld: not imported: the server would not load it\n",
                   {}},
        ImportCase{"TheLastRoomLacksItsS",
                   kRoomA + "S\n#4201\nThe Cellar~\nDamp walls.\n~\n42 d 0\n$\n",
                   1,
                   "DIR/in.wld:12: error: #4201: the room has no S line before '$'; the server "
                   "stops: \"Format error in room #4201 (expecting D/E/S)\"\n"
                   "checked 1 file: 1 error, 0 warnings, 0 notes\n"
                   "DIR/in.wld: not imported: the server would not load it\n",
                   {}},
        ImportCase{"TwoExitsOneWayInCrLf",
                   std::string("#4200\r\nThe Landing~\r\nWorn stone.\r\n~\r\n42 d 0\r\n"
                               "D1\r\n~\r\n~\r\n0 -1 4202\r\nD1\r\nThe cellar.\r\n~\r\n~\r\n"
                               "0 -1 4201\r\nS\r\n") +
                       "#4201\r\nThe Cellar~\r\nDamp walls.\r\n~\r\n42 d 0\r\nS\r\n$\r\n",
                   0,
                   "DIR/in.wld:10: warning: #4200: exit east: a second exit east (the first is on "
                   "line 6); the server keeps only the later one\n"
                   "checked 1 file: 0 errors, 1 warning, 0 notes\n"
                   "DIR/wld42: work file of zone 42, 2 rooms\n",
                   {"wld42"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Of two exits one way the work file keeps the later, as the server does, and loads back.
TEST_F(WorldCommandLine, TheLaterOfTwoExitsOneWayIsKeptAndTheWorkFileLoads) {
  write("in.wld", kRoomA + "D1\n~\n~\n0 -1 4201\nD1\nOn.\n~\n~\n0 -1 4299\nS\n" + kRoomB + "$\n");
  ASSERT_EQ(run({"--import", path("in.wld"), dir().string()}).status, 0);
  RoomTable table;
  float base = 0;
  WorkFileProblem problem;
  ASSERT_TRUE(parseRoomWorkFile(cli::textLines(read("wld42"), false), base, table, problem))
      << roomProblemLine(problem);
  ASSERT_EQ(table[1].exits.size(), 1u);
  EXPECT_EQ(table[1].exits[0].toRoom, 4299);
  EXPECT_EQ(table[1].exits[0].description, "On.\n");
  const Result compiled = run({"--compile", path("wld42"), "-o", path("out.wld")});
  EXPECT_EQ(compiled.status, 0) << compiled.out << compiled.err;
}

}  // namespace
}  // namespace qm
