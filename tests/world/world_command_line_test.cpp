/*
 * Runs the world module's command line inside the test process with lists of arguments, and judges
 * the status, the two output texts and the files left on disk. Each test works in its own private
 * drive: it writes small .wld files there or names fixtures of the source tree, then checks,
 * imports or compiles them. Import turns a .wld file into one work file for each block of a
 * hundred vnums, and compile turns work files back, so several tests feed the result of one into
 * the other. Many expected messages hold the line number of a problem, so the texts written and
 * the messages must change together.
 */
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

// The arguments go in without a program name: an empty list is the command started with nothing
// after it.
Result run(const std::vector<std::string>& args) {
  return ::test::runCommand(runWorldCommandLine, args);
}

// Starts from the source directory because the test drive makes a private directory the current
// one, where a relative path would not find the fixtures.
fs::path fixture(const std::string& name) {
  return fs::path(QMW_SOURCE_DIR) / "tests" / "fixtures" / "rooms" / name;
}

// GoogleTest builds a new object for each test, so no file of one test is seen by the next. The
// helpers take names under the drive's root; a test that depends on the current directory goes
// through fs::current_path() or drive.programDir() instead.
class WorldCommandLine : public ::testing::Test {
 protected:
  test::TestDrive drive;  // a private directory, and the current one
  fs::path dir() const { return drive.root(); }
  std::string path(const std::string& name) const { return (dir() / name).string(); }
  std::string read(const std::string& name) const {
    return test::TestDrive::readFile(dir() / name);
  }
  // Names may hold directories that do not exist yet, such as "bad/30.wld" or "src/src/config.c":
  // the tests rely on the write to make them.
  void write(const std::string& name, const std::string& bytes) const {
    test::TestDrive::writeFile(dir() / name, bytes);
  }
};

// The first two runs test the status as a condition, not against 0 as the version and help runs
// do.
TEST_F(WorldCommandLine, NoOptionStartsTheKitAndTheVersionAndHelpAnswer) {
  EXPECT_FALSE(run({}).status);
  EXPECT_FALSE(run({"/SLOW"}).status);
  const Result version = run({"--version"});
  EXPECT_EQ(version.status, 0);
  // Compares the first line alone. Without a line break find gives npos, and substr then takes the
  // whole text.
  EXPECT_EQ(version.out.substr(0, version.out.find('\n')), "wqmw (Quillmere Workshop) 3.1");
  const Result help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  // rfind with position 0 can match at the very start and nowhere else, so this is a "starts with"
  // test.
  EXPECT_EQ(help.out.rfind("Usage: wqmw\n", 0), 0u) << help.out;
  for (const char* option : {"--check", "--compile", "-o", "--import", "--force", "--werror"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  EXPECT_NE(help.out.find("FILE.wld"), std::string::npos) << help.out;
}

TEST_F(WorldCommandLine, OurFixturesAreClean) {
  // The 0 notes matter too: with no world set, an exit into a zone that none of the files holds
  // would be noted as one that could not be checked.
  const Result r = run({"--check", fixture("42.wld").string(), fixture("50.wld").string()});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "checked 2 files: 0 errors, 0 warnings, 0 notes\n");
}

TEST_F(WorldCommandLine, CheckSaysEachProblemAndItsStatus) {
  // The room line, the fifth of the file, has two fields where three are needed, hence the ":5:"
  // in the message.
  write("bad.wld", "#4200\nA~\nB\n~\n42 ad\nS\n$\n");
  // The third field, 10, is no sector. That is a warning, so the same file gives 0 here and 1
  // under --werror.
  write("warn.wld", "#4300\nA~\nB\n~\n43 ad 10\nS\n$\n");
  const Result bad = run({"--check", path("bad.wld")});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.out.find(":5: error: #4200: room line:"), std::string::npos) << bad.out;
  EXPECT_EQ(run({"--check", path("warn.wld")}).status, 0);
  EXPECT_EQ(run({"--check", "--werror", path("warn.wld")}).status, 1);
  // This file was never written. Status 2 tells a file that cannot be read from one that was read
  // and found wrong, which gives 1.
  EXPECT_EQ(run({"--check", path("none.wld")}).status, 2);
}

// Every room of the file, field by field, against the rooms read back from what was compiled.
void expectSameRooms(const wldfile::RoomFile& a, const wldfile::RoomFile& b) {
  // Entries are compared by position, so the order of the rooms counts as well. ASSERT leaves this
  // helper at once, which keeps the loop from reading past the end of the shorter list; the
  // calling test itself goes on.
  ASSERT_EQ(a.entries.size(), b.entries.size());
  for (std::size_t i = 0; i < a.entries.size(); ++i) {
    SCOPED_TRACE("#" + std::to_string(a.entries[i].room.vnum));
    // Comparing the list of differences with an empty one makes a failure print the fields that
    // differ.
    EXPECT_EQ(wldfile::differences(a.entries[i].room, b.entries[i].room),
              std::vector<std::string>{});
  }
}

// Takes one zone from .wld to work file and back to .wld.
TEST_F(WorldCommandLine, ImportThenCompileGivesTheSameRoomsBack) {
  const Result imported = run({"--import", fixture("42.wld").string(), dir().string()});
  ASSERT_EQ(imported.status, 0) << imported.out << imported.err;
  EXPECT_NE(imported.out.find("wld42: work file of zone 42, 10 rooms"), std::string::npos)
      << imported.out;
  const Result compiled = run({"--compile", path("wld42"), "-o", path("out.wld")});
  ASSERT_EQ(compiled.status, 0) << compiled.out << compiled.err;
  EXPECT_EQ(compiled.out, "checked 1 file: 0 errors, 0 warnings, 0 notes\n");
  // The rooms are compared as read, not as bytes: compile ends its lines with CR LF unless --lf is
  // given, so equal rooms may stand in files that differ.
  expectSameRooms(wldfile::readRoomFile(test::TestDrive::readFile(fixture("42.wld")), "42.wld"),
                  wldfile::readRoomFile(read("out.wld"), "out.wld"));
  EXPECT_EQ(run({"--check", path("out.wld")}).status, 0);
}

// A block is a hundred vnums, so a zone that runs from 5000 into 5100 is imported as two work
// files, wld50 and wld51.
TEST_F(WorldCommandLine, AZoneOfTwoBlocksComesBackAsOneFile) {
  const Result imported = run({"--import", fixture("50.wld").string(), dir().string()});
  ASSERT_EQ(imported.status, 0) << imported.out << imported.err;
  EXPECT_NE(imported.out.find("wld50: work file of zone 50, 3 rooms"), std::string::npos);
  EXPECT_NE(imported.out.find("wld51: work file of zone 51, 3 rooms"), std::string::npos);
  // The blocks in either order make the one file, named after the lower, in the current
  // directory.
  const Result compiled = run({"--compile", path("wld51"), path("wld50")});
  ASSERT_EQ(compiled.status, 0) << compiled.out << compiled.err;
  // No -o was given, so the name and the place of the file are the command's own choice.
  const std::string bytes = test::TestDrive::readFile(fs::current_path() / "50.wld");
  EXPECT_NE(bytes.find("\r\n"), std::string::npos);
  // The blocks were given with 51 first. As rooms are compared by position, this passes only if
  // compile puts them back in the fixture's order.
  expectSameRooms(wldfile::readRoomFile(test::TestDrive::readFile(fixture("50.wld")), "50.wld"),
                  wldfile::readRoomFile(bytes, "50.wld"));
}

TEST_F(WorldCommandLine, ImportLeavesWorkFilesThereUnlessForced) {
  // The text is no work file at all: a file of that name is enough to stop the import, whatever it
  // holds.
  write("wld42", "kept\r\n");
  const Result refused = run({"--import", fixture("42.wld").string(), dir().string()});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("already there"), std::string::npos) << refused.err;
  EXPECT_EQ(read("wld42"), "kept\r\n");
  const Result forced = run({"--import", fixture("42.wld").string(), dir().string(), "--force"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  // The first line of a room work file names its kind, so finding it at the start shows that the
  // old text was replaced, not added to.
  EXPECT_EQ(read("wld42").rfind("Quillmere room work file\r\n", 0), 0u);
}

TEST_F(WorldCommandLine, AFileTheServerWouldRefuseIsNotImported) {
  // Exits go six ways, 0 north to 5 down, so D6 names none. The rest of the room is well formed,
  // which leaves this as the one reason to refuse.
  write("bad.wld", "#4200\nA~\nB\n~\n42 ad 0\nD6\n~\n~\n0 -1 -1\nS\n$\n");
  const Result r = run({"--import", path("bad.wld"), dir().string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("not imported: the server would not load it"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(dir() / "wld42"));
  // A warning keeps it out only under --werror.
  write("warn.wld", "#4200\nA~\nB\n~\n42 ad 10\nS\n$\n");
  // This run must come before the one without --werror: that one is expected to succeed and would
  // leave a wld42, and the check between them would then fail.
  EXPECT_EQ(run({"--import", path("warn.wld"), dir().string(), "--werror"}).status, 1);
  EXPECT_FALSE(fs::exists(dir() / "wld42"));
  EXPECT_EQ(run({"--import", path("warn.wld"), dir().string()}).status, 0);
}

// The refusal names the program that does compile the file. Its status is 2, as for a file that
// cannot be read, not the 1 of a fault found in a room.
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
  // Becomes the last part of the test's name, where GoogleTest takes letters, digits and
  // underscores but no spaces.
  const char* name;
  std::string bytes;
  int status;
  // The whole standard output, compared exactly, with the private directory written as DIR. One
  // message more or less fails the case.
  std::string out;
  // The work files expected in the directory after the run. The cases here leave one or none, so
  // the unspecified order in which a directory is listed does not matter.
  std::vector<std::string> workFiles;
  // GoogleTest finds this by the type of its argument and prints the case's name in place of the
  // raw bytes of the struct.
  friend void PrintTo(const ImportCase& c, std::ostream* os) { *os << c.name; }
};

const std::string kRoomA = "#4200\nThe Landing~\nWorn stone.\n~\n42 d 0\n";
// Unlike kRoomA this room is complete, its S included; a file still needs the closing "$" after
// it.
const std::string kRoomB = "#4201\nThe Cellar~\nDamp walls.\n~\n42 d 0\nS\n";

// WithParamInterface adds the parameter without a second Test base: WorldCommandLine is one
// already, and TestWithParam would bring in another.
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
  // Comes after the loop that puts DIR for the directory, whose name differs from run to run.
  EXPECT_EQ(r.out, c.out);
  std::vector<std::string> made;
  for (const auto& e : fs::directory_iterator(dir())) {
    // The prefix leaves out in.wld, the input, which lies in the same directory.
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
  // The second D1 differs from the first in description and target, so the checks below can tell
  // which was kept. Room 4299 is not in the file, yet neither the import nor the compile fails for
  // it.
  write("in.wld", kRoomA + "D1\n~\n~\n0 -1 4201\nD1\nOn.\n~\n~\n0 -1 4299\nS\n" + kRoomB + "$\n");
  ASSERT_EQ(run({"--import", path("in.wld"), dir().string()}).status, 0);
  RoomTable table;
  float base = 0;
  WorkFileProblem problem;
  // Reads the work file with the module's own parser, which fills base, table and problem; problem
  // serves the failure text.
  ASSERT_TRUE(parseRoomWorkFile(cli::textLines(read("wld42"), false), base, table, problem))
      << roomProblemLine(problem);
  // Place 1 of the table is the block's first vnum, here 4200. The ASSERT on the size guards the
  // exits[0] that follows.
  ASSERT_EQ(table[1].exits.size(), 1u);
  EXPECT_EQ(table[1].exits[0].toRoom, 4299);
  EXPECT_EQ(table[1].exits[0].description, "On.\n");
  const Result compiled = run({"--compile", path("wld42"), "-o", path("out.wld")});
  EXPECT_EQ(compiled.status, 0) << compiled.out << compiled.err;
}

// Our world of three zones joined by exits: the temple (30), the road north of it (40, two
// blocks) and the gods' halls above it (12).
const fs::path kAcrossZones =
    fs::path(QMW_SOURCE_DIR) / "tests" / "fixtures" / "world" / "across_zones" / "lib" / "world";

// The temple's rooms with one more exit, from the bakery to a room no file holds.
std::string templeWithExitTo(int room) {
  // Works on a copy in memory; the fixture itself is not changed.
  std::string text = test::TestDrive::readFile(kAcrossZones / "wld" / "30.wld");
  // The end of the bakery's last exit and the S that closes the room. The fixture must hold this
  // text with LF line ends: if it did not, find would give npos and replace would throw
  // std::out_of_range.
  const std::string bakery = "1 3000 3001\nS\n";
  text.replace(text.find(bakery), bakery.size(),
               "1 3000 3001\nD2\nA hole.\n~\n~\n0 -1 " + std::to_string(room) + "\nS\n");
  return text;
}

// An exit into another zone is judged against the world set: a room it holds is no problem,
// even under --werror; a room it lacks is the same warning whichever way the file comes in.
// Without a world the same exits are notes that they could not be checked.
TEST_F(WorldCommandLine, ExitsIntoOtherZonesAreJudgedAgainstTheWorld) {
  const std::string world = kAcrossZones.string();
  write("30.wld", test::TestDrive::readFile(kAcrossZones / "wld" / "30.wld"));
  // The world has a zone 12 but no room 1250 in it, so the exit is judged wrong for its room, not
  // for an unknown zone.
  write("bad/30.wld", templeWithExitTo(1250));
  // Against a world, what the server's own code makes of a room is noted.
  const std::string dump =
      "note: #3030: the server's own code makes this room the dump (special procedure "
      "dump), whatever its file says";
  const std::string lacks =
      "#3002: exit south: leads to #1250, but the world holds no room 1250; the server turns "
      "it into an exit to nowhere";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::vector<std::string> said;  // each somewhere in the output
    // None of these may appear. #4000 and #1204 are targets in other zones that the world does
    // hold, so naming them would mean they were not looked up.
    std::vector<std::string> notSaid;
  };
  // The cases run in order and share the directory "in". The first import leaves the wld30 that is
  // compiled after the loop; the second is refused for its warning under --werror and must leave
  // that file alone. The fourth case checks the same bad file without --werror and gets 0.
  const Case cases[] = {
      {"check, world given", {"--check", path("30.wld"), "--world", world, "--werror"}, 0,
       {dump, "checked 1 file: 0 errors, 0 warnings, 2 notes"}, {"#4000", "#1204"}},
      {"import, world given",
       {"--import", path("30.wld"), path("in"), "--world", world, "--werror"}, 0,
       {"work file of zone 30, 5 rooms", dump}, {"#4000", "#1204", ": warning:"}},
      {"import of an exit the world lacks",
       {"--import", path("bad/30.wld"), path("in"), "--world", world, "--werror"}, 1,
       {lacks, "not imported"}, {"#4000", "#1204"}},
      {"check of an exit the world lacks", {"--check", path("bad/30.wld"), "--world", world}, 0,
       {lacks, "0 errors, 1 warning, 2 notes"}, {"#4000"}},
      {"check without a world", {"--check", path("30.wld"), "--werror"}, 0,
       {"exit north: leads to #4000: room 4000 is in none of the files given and no world is "
        "set to look it up in, so it could not be checked",
        "0 errors, 0 warnings, 2 notes"},
       {": warning:"}},
  };
  fs::create_directories(dir() / "in");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result r = run(c.args);
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    for (const std::string& s : c.said) EXPECT_NE(r.out.find(s), std::string::npos) << s << "\n" << r.out;
    for (const std::string& s : c.notSaid) EXPECT_EQ(r.out.find(s), std::string::npos) << s << "\n" << r.out;
  }
  // The work file imported compiles back against the world with nothing said.
  const Result compiled = run({"--compile", path("in/wld30"), "-o", path("out.wld"), "--world",
                               world, "--werror", "--lf"});
  EXPECT_EQ(compiled.status, 0) << compiled.out << compiled.err;
  EXPECT_NE(compiled.out.find(dump), std::string::npos) << compiled.out;
  EXPECT_NE(compiled.out.find("checked 1 file: 0 errors, 0 warnings, 2 notes\n"), std::string::npos)
      << compiled.out;
  // --lf gives the line ends of the fixture, so here the bytes themselves can be compared: import
  // and compile together lose nothing of the file.
  EXPECT_EQ(read("out.wld"), test::TestDrive::readFile(kAcrossZones / "wld" / "30.wld"));
}

// Without --world the command line takes the world directory of QMW.CFG in the current
// directory (its line 8); --world given wins, and a world that cannot be read ends the run.
TEST_F(WorldCommandLine, TheWorldComesFromTheConfigurationWhenNotGiven) {
  write("bad.wld", templeWithExitTo(1250));
  // The configuration file of the current directory, C:\QMW.
  const auto configured = [&](const std::string& line8) {
    // The world directory is found by its place, the eighth line, so the seven before it must stay
    // in number whatever they hold.
    test::TestDrive::writeFile(drive.programDir() / "QMW.CFG", test::crlfLines({"C:", "\\QMW\\", "C:", "\\QMW\\WORK\\", " 0 ", " 0 ", " 0 ",
                                      line8, "", " 0 ", " 3 ", " 4 ", " 30 "}));
  };
  configured(kAcrossZones.string());
  const Result fromSettings = run({"--check", path("bad.wld")});
  EXPECT_NE(fromSettings.out.find("#3002: exit south: leads to #1250, but the world holds no "
                                  "room 1250"),
            std::string::npos)
      << fromSettings.out;
  // Without a world the exit to #4000 would be noted as not checked; its absence shows that the
  // world of the configuration was read.
  EXPECT_EQ(fromSettings.out.find("#4000"), std::string::npos) << fromSettings.out;
  configured((dir() / "nowhere").string());
  const Result missing = run({"--check", path("bad.wld")});
  // A configured world that cannot be read ends the run with 2; it is not treated as if no world
  // were set.
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("wqmw: cannot read the world: "), std::string::npos) << missing.err;
  EXPECT_NE(missing.err.find("nowhere: no such directory (the world directory of QMW.CFG)"),
            std::string::npos)
      << missing.err;
  // The configuration still names the missing directory here, so a run that succeeds shows that
  // --world took its place. The output must equal that of the first run, since both use the same
  // world.
  const Result given = run({"--check", path("bad.wld"), "--world", kAcrossZones.string()});
  EXPECT_EQ(given.status, 0) << given.err;
  EXPECT_EQ(given.out, fromSettings.out);
  // An empty line 8 is no world: what leads out of the files could not be checked.
  configured("");
  const Result none = run({"--check", path("bad.wld"), "--werror"});
  EXPECT_EQ(none.status, 0) << none.out << none.err;
  // One more than the 2 notes the temple's own file gives without a world in the test before, for
  // the exit added to #1250. Status 0 shows that --werror does not raise notes.
  EXPECT_NE(none.out.find("0 errors, 0 warnings, 3 notes"), std::string::npos) << none.out;
}

// A compile that would write over a file holding another zone's entries refuses, naming that
// zone and what it would lose, and leaves the file as it was; --force writes. A file of the
// same zone, or none, is written as always.
TEST_F(WorldCommandLine, CompileOverAnotherZonesFileRefusesUnlessForced) {
  // The road's file holds two blocks, 40 and 41, so the refusal has to list both.
  const std::string road = test::TestDrive::readFile(kAcrossZones / "wld" / "40.wld");
  ASSERT_EQ(run({"--import", (kAcrossZones / "wld" / "30.wld").string(), dir().string()}).status, 0);
  write("40.wld", road);
  // The same zone with another room in it: it is written over without --force, as the refusal is
  // for entries of other zones.
  write("30.wld", "#3001\nOld~\nOld.\n~\n30 0 0\nS\n$\n");
  // The order matters for 40.wld: the refused run has to meet the road's rooms, which the forced
  // run at the end replaces.
  const struct {
    const char* target;
    std::vector<std::string> more;
    int status;
    std::string err;
  } cases[] = {
      {"40.wld", {}, 2,
       "wqmw: " + path("40.wld") +
           " holds zone 40 (2 entries, #4000 to #4001), zone 41 (1 entry, #4150): writing zone "
           "30 over it would lose them\nwqmw: nothing written; --force writes it\n"},
      {"30.wld", {}, 0, ""},
      {"new.wld", {}, 0, ""},
      {"40.wld", {"--force"}, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.target) + (c.more.empty() ? "" : " --force"));
    std::vector<std::string> args = {"--compile", path("wld30"), "-o", path(c.target), "--lf"};
    args.insert(args.end(), c.more.begin(), c.more.end());
    // Read before the run, to be compared when the command refuses; new.wld does not exist yet and
    // counts as empty.
    const std::string before = fs::exists(dir() / c.target) ? read(c.target) : "";
    const Result r = run(args);
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    // Compared whole, so a run that succeeds must also write nothing to the error output.
    EXPECT_EQ(r.err, c.err);
    if (c.status != 0) {
      EXPECT_EQ(read(c.target), before);
    } else {
      EXPECT_EQ(read(c.target), test::TestDrive::readFile(kAcrossZones / "wld" / "30.wld"));
    }
  }
}

// A zone beside a world: the rooms the server's configuration and its own code name in the
// zone that nothing holds are what the boot says of them, graded as it acts (no mortal start
// room stops it); a builder's server source names its own.
TEST_F(WorldCommandLine, AgainstAWorldTheRoomsTheServerNamesMustBeThere) {
  const std::string world =
      (fs::path(QMW_SOURCE_DIR) / "tests" / "fixtures" / "world" / "wands" / "lib" / "world")
          .string();
  write("30.wld", "#3000\nThe Stair~\nSteps.\n~\n30 0 0\nS\n$\n");
  write("31.wld", "#3100\nThe Wood~\nTrees.\n~\n31 0 3\nS\n$\n");
  // A server source that names nothing in zone 30: 3100 is given to a mobile here and is the start
  // room in config.c, and the donation room is NOWHERE. The files lie in src/src because
  // --server-src is given the directory above the server's own src.
  write("src/src/spec_assign.c", "ASSIGNMOB(3100, janitor);\n");
  write("src/src/config.c",
        "room_vnum mortal_start_room = 3100;\nroom_vnum donation_room_1 = NOWHERE;\n");
  // The three messages go from error to note by what the server does: it stops, it logs, or it
  // does not look. Only the first makes the status 1.
  const std::string mortal =
      "30.wld:7: error: no room #3001, the mortal start room; the server stops: \"Mortal start "
      "room does not exist. Change in config.c.\"";
  const std::string dump =
      "30.wld:7: warning: no room #3030, the dump the server's own code names; it logs that it "
      "cannot give that room's special procedure to a room that does not exist";
  const std::string donation =
      "30.wld:7: note: no room #3063, a donation room of the server's configuration; the boot "
      "does not look for it";
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::vector<std::string> said;
    std::vector<std::string> notSaid;
  } cases[] = {
      {"no world", {"--check", path("30.wld")}, 0, {}, {"3001", "3030"}},
      {"a world", {"--check", path("30.wld"), "--world", world}, 1, {mortal, dump, donation}, {}},
      {"a zone the server names nothing in",
       {"--check", path("31.wld"), "--world", world},
       0,
       {},
       {"no room #"}},
      {"the builder's own server",
       {"--check", path("30.wld"), "--world", world, "--server-src", path("src")},
       0,
       {},
       {"no room #"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result r = run(c.args);
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    // Takes the private directory off the paths. This also keeps digits in its name from being
    // taken for the "3001" or "3030" that the first case must not find.
    for (std::size_t at; (at = r.out.find(dir().string() + "/")) != std::string::npos;)
      r.out.erase(at, dir().string().size() + 1);
    for (const std::string& said : c.said) {
      EXPECT_NE(r.out.find(said), std::string::npos) << said << "\n" << r.out;
    }
    for (const std::string& no : c.notSaid) {
      EXPECT_EQ(r.out.find(no), std::string::npos) << no << "\n" << r.out;
    }
  }
}

}  // namespace
}  // namespace qm
