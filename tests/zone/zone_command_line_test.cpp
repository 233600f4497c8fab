/*
 * Calls the zone command line with lists of arguments and holds it to its exit status, its two
 * output texts and the files it leaves behind. A zone file goes through --import to a work file,
 * through --compile back to a zone file, and through --check against a world, so a test that
 * compiles has to import first. The statuses follow one scheme: 0 for work done, 1 when the zone's
 * content or a work file already there stops it or --werror meets a warning, 2 for wrong
 * arguments, paths or a target that holds another zone. Files are written in a directory that
 * belongs to the running test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli/command_line.h"
#include "support/command_run.h"
#include "support/test_drive.h"
#include "world_generator.h"
#include "worldfile/world_index.h"
#include "zone/command_line.h"
#include "zone/store/zone_files.h"
#include "zonfile/reader.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// The fixtures are only read or copied from here; what a test changes or writes goes under here(),
// so the expected texts below stay true from run to run.
const fs::path kFixtures = fs::path(QMW_FIXTURE_DIR) / "zones";

::test::Ran run(const std::vector<std::string>& args) {
  // The arguments are those after the program's name. The status that comes back is an optional,
  // so a comparison with 0, 1 or 2 also fails when the run gave no status at all.
  return ::test::runCommand(runZoneCommandLine, args);
}

// googletest builds a new fixture object for each test, so each starts with a drive of its own and
// finds no zon30 left by another.
class ZoneCommandLine : public ::testing::Test {
 protected:
  test::TestDrive drive;
  fs::path here() const { return drive.programDir(); }
};

// --lf is for the files written: with --check, or with nothing to do, it is named and refused.
TEST_F(ZoneCommandLine, LfWithoutAFileToWriteIsRefused) {
  const std::string zone = (kFixtures / "grounds.zon").string();
  // The complaint about --lf wins over the one about --werror when both stand alone, as the second
  // case has it; the fourth shows what --werror gets by itself.
  const struct {
    std::vector<std::string> args;
    const char* complaint;
  } cases[] = {
      {{"--lf"}, "zqmw: --lf goes with --compile or --import\n"},
      {{"--lf", "--werror"}, "zqmw: --lf goes with --compile or --import\n"},
      {{"--check", zone, "--lf"}, "zqmw: --lf goes with --compile or --import\n"},
      {{"--werror"}, "zqmw: --werror and --world go with --check, --compile or --import\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const ::test::Ran r = run(c.args);
    EXPECT_EQ(r.status, 2);
    // The whole of the error text is compared, so a second complaint or a missing hint line fails
    // too.
    EXPECT_EQ(r.err, std::string(c.complaint) + "Try 'zqmw --help'.\n");
    EXPECT_EQ(r.out, "");
  }
  // The control for the third case: the file itself checks clean, so the status 2 above comes from
  // --lf and not from the zone.
  EXPECT_EQ(run({"--check", zone}).status, 0) << "the same check without --lf";
}

// Our own zone files: every kind of command, if-flags of both values, comment lines and
// trailing comments, LF in one and CR LF in the other, a range of 300 rooms with gaps between
// the vnums the commands name. Each is imported, compiled again and read back: command by
// command the same, and the compiled file is clean against the world.
TEST_F(ZoneCommandLine, ImportThenCompileGivesTheSameCommandsAndACleanCheck) {
  for (const char* name : {"grounds.zon", "long_road.zon"}) {
    SCOPED_TRACE(name);
    const std::string source = (kFixtures / name).string();
    const std::string original = test::TestDrive::readFile(source);
    // The fixture as the reader sees it is the measure for the round trip; the texts are not
    // compared, because compiling may change line ends and trailing comments.
    const zonfile::ZoneFile before = zonfile::readZoneFile(original, name);
    // One directory for each fixture, since both rounds write again.zon and first.zon.
    const fs::path dir = here() / (std::string("import-") + name);
    fs::create_directories(dir);
    const auto imported = run({"--import", source, dir.string()});
    ASSERT_EQ(imported.status, 0) << imported.out << imported.err;
    // The work file's name comes from the zone's number and not from the name of the file
    // imported.
    const fs::path work = dir / zoneWorkFileName(before.zone.number);
    EXPECT_NE(imported.out.find(work.string() + ": work file of zone "), std::string::npos)
        << imported.out;
    const fs::path compiled = dir / "again.zon";
    const auto made = run({"--compile", work.string(), "-o", compiled.string()});
    ASSERT_EQ(made.status, 0) << made.out << made.err;
    // -o typed before the work file writes the same file.
    const fs::path first = dir / "first.zon";
    const auto oFirst = run({"--compile", "-o", first.string(), work.string()});
    ASSERT_EQ(oFirst.status, 0) << oFirst.out << oFirst.err;
    EXPECT_EQ(test::TestDrive::readFile(first), test::TestDrive::readFile(compiled));
    const zonfile::ZoneFile after =
        zonfile::readZoneFile(test::TestDrive::readFile(compiled), "again.zon");
    EXPECT_TRUE(after.diagnostics.empty());
    // This has to stop the test when it fails: the loop below indexes the new commands by the old
    // count and would read past the end of a shorter list.
    ASSERT_EQ(after.zone.commands.size(), before.zone.commands.size());
    for (std::size_t i = 0; i < before.zone.commands.size(); ++i) {
      EXPECT_TRUE(after.zone.commands[i].sameAs(before.zone.commands[i])) << "command " << i + 1;
      // Comment lines are compared apart, so the test does not depend on whether sameAs looks at
      // them.
      EXPECT_EQ(after.zone.commands[i].commentLines, before.zone.commands[i].commentLines);
    }
    EXPECT_EQ(after.zone.headerComments, before.zone.headerComments);
    EXPECT_EQ(after.zone.endComments, before.zone.endComments);
    EXPECT_EQ(after.zone.name, before.zone.name);
    EXPECT_EQ(after.zone.bottom, before.zone.bottom);
    EXPECT_EQ(after.zone.top, before.zone.top);
    const auto checked = run({"--check", compiled.string()});
    EXPECT_EQ(checked.status, 0) << checked.out;
    // The text searched for ends before the count of notes, so notes are allowed here while errors
    // and warnings are not.
    EXPECT_NE(checked.out.find("checked 1 file: 0 errors, 0 warnings"), std::string::npos)
        << checked.out;
  }
}

TEST_F(ZoneCommandLine, TheCompiledFileNamesWhatEachCommandLoadsFromTheWorldBesideIt) {
  const fs::path dir = here() / "work";
  fs::create_directories(dir);
  // The world files have to lie beside the work file before it is compiled: no --world is given,
  // and the names in the expected lines can come only from these copies.
  for (const char* f : {"30.wld", "30.mob", "30.obj"}) {
    fs::copy_file(kFixtures / "world" / f, dir / f);
  }
  ASSERT_EQ(run({"--import", (kFixtures / "grounds.zon").string(), dir.string()}).status, 0);
  const auto made = run({"--compile", (dir / "zon30").string(), "-o", (dir / "30.zon").string()});
  ASSERT_EQ(made.status, 0) << made.out << made.err;
  // The file is compared whole, with CR LF ends because --lf was not given. A tab parts each
  // command from its comment, and the t after a backslash belongs to the tab: the sword's line
  // reads "his long sword" after it. For a door the comment is worked out from the numbers: D 0
  // 3002 2 2 gives the south door of room 3002, closed and locked.
  EXPECT_EQ(test::TestDrive::readFile(dir / "30.zon"),
            test::crlfLines({
                "* The Test Grounds: a keeper by the gate, his store and the yard door.",
                "#30",
                "The Test Grounds~",
                "3000 3099 30 2",
                "* the keeper, his bread and his sword",
                "M 0 3000 1 3001\tthe keeper at the gate",
                "G 1 3010 10\ta loaf",
                "E 1 3020 10 16\this long sword",
                "* the chest in the store, with a coin in it",
                "O 0 3030 1 3005\ta chest",
                "P 1 3031 5 3030\ta coin into a chest",
                "* the old bone goes, a fresh one comes",
                "R 0 3005 3032\ta bone from The Store",
                "O 0 3032 1 3005\ta bone",
                "D 0 3001 0 2\tnorth door of The Gate: closed and locked",
                "D 0 3002 2 2\tsouth door of The Yard: closed and locked",
                "* an if-flag on an M: the second keeper only with the first",
                "M 1 3000 2 3002\tthe keeper",
                "* nothing more",
                "S",
                "$",
            }));
}

// The fixture's world files as a world directory: each kind's directory with its index.
fs::path worldDirectoryIn(const fs::path& at) {
  for (const char* kind : {"wld", "mob", "obj"}) {
    const std::string file = std::string("30.") + kind;
    test::TestDrive::writeFile(at / kind / "index", file + "\n$\n");
    test::TestDrive::writeFile(at / kind / file,
                               test::TestDrive::readFile(kFixtures / "world" / file));
  }
  return at;
}

TEST_F(ZoneCommandLine, CheckAgainstAWorldSaysWhatIsNotThere) {
  const fs::path zone = here() / "30.zon";
  std::string text = test::TestDrive::readFile(kFixtures / "grounds.zon");
  text.replace(text.find("G 1 3010 10"), 11, "G 1 3011 10");
  test::TestDrive::writeFile(zone, text);
  // With no world to look in, the missing object does not fail the check; this is the baseline for
  // the runs below.
  const auto alone = run({"--check", zone.string()});
  EXPECT_EQ(alone.status, 0) << alone.out;
  const std::string world = worldDirectoryIn(here() / "lib" / "world").string();
  const auto checked = run({"--check", zone.string(), "--world", world});
  EXPECT_EQ(checked.status, 0);
  EXPECT_EQ(checked.out, zone.string() +
                             ":7: warning: #30: command 2 (G): the world holds no object 3011: "
                             "the server disables the command at boot (\"Invalid vnum 3011, cmd "
                             "disabled\")\nchecked 1 file: 0 errors, 1 warning, 0 notes\n");
  // The same single warning now decides the status: 0 without --werror, 1 with it.
  const auto strict = run({"--check", zone.string(), "--world", world, "--werror"});
  EXPECT_EQ(strict.status, 1);
  // A directory of some world files is no world: what they lack could not be checked.
  const auto some =
      run({"--check", zone.string(), "--world", (kFixtures / "world").string(), "--werror"});
  // The fixture directory holds the files flat, without the index directories. The missing object
  // is then a note, and --werror does not count notes, so the status stays 0.
  EXPECT_EQ(some.status, 0);
  EXPECT_NE(some.out.find(":7: note: #30: command 2 (G): object 3011 is in none of the files "
                          "given and no world is set to look it up in"),
            std::string::npos)
      << some.out;
  // The order the usage shows, and the one-word form: the same check, the same report.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--check", "--world", world, zone.string()},
        {"--world", world, "--check", zone.string()},
        {"--check", "--world=" + world, "--werror", zone.string()},
        {"--check", "--world", world, "--", zone.string()}}) {
    SCOPED_TRACE(args[1] + " " + args[2]);
    const auto ordered = run(args);
    EXPECT_EQ(ordered.err, "");
    // Only the findings before the summary line are compared.
    EXPECT_EQ(ordered.out.substr(0, ordered.out.find("\nchecked")),
              checked.out.substr(0, checked.out.find("\nchecked")));
  }
  const auto nowhere = run({"--check", zone.string(), "--world", (here() / "none").string()});
  EXPECT_EQ(nowhere.status, 2);
  EXPECT_NE(nowhere.err.find("no such directory"), std::string::npos);
  // A world file given where its directory belongs is said to be no directory.
  const auto aFile =
      run({"--check", zone.string(), "--world", (kFixtures / "world" / "30.wld").string()});
  EXPECT_EQ(aFile.status, 2);
  EXPECT_NE(aFile.err.find("30.wld: not a directory"), std::string::npos) << aFile.err;
  // The zone file is given as its own target directory, which must be refused before anything is
  // written to it.
  const auto intoAFile = run({"--import", zone.string(), zone.string()});
  EXPECT_EQ(intoAFile.status, 2);
  EXPECT_NE(intoAFile.err.find("30.zon: not a directory"), std::string::npos) << intoAFile.err;
}

// A zon directory stands for the files its index names, checked in that order: here the
// second zone's range comes below the first's.
TEST_F(ZoneCommandLine, AnIndexIsCheckedInItsOrder) {
  const fs::path zon = here() / "zon";
  fs::create_directories(zon);
  // Zone 31 is put first on purpose: in the order of names, 30 before 31, there would be nothing
  // to warn about, so the warning proves that the index sets the order.
  test::TestDrive::writeFile(zon / "index", "31.zon\n30.zon\n$\n");
  test::TestDrive::writeFile(zon / "30.zon", "#30\nA~\n3000 3099 30 2\nS\n$\n");
  test::TestDrive::writeFile(zon / "31.zon", "#31\nB~\n3100 3199 30 2\nS\n$\n");
  const auto checked = run({"--check", zon.string()});
  EXPECT_EQ(checked.status, 0);
  EXPECT_NE(checked.out.find((zon / "30.zon").string() +
                             ":3: warning: #30: bottom room: rooms 3000 to 3099 do not come "
                             "after zone 31's"),
            std::string::npos)
      << checked.out;
  EXPECT_NE(checked.out.find("checked 2 files: 0 errors, 1 warning"), std::string::npos)
      << checked.out;
  // The same two files with the index turned round give no warning, so the ranges themselves are
  // sound and only their order was at issue.
  test::TestDrive::writeFile(zon / "index", "30.zon\n31.zon\n$\n");
  EXPECT_NE(run({"--check", zon.string()}).out.find("checked 2 files: 0 errors, 0 warnings"),
            std::string::npos);
}

// Each zone file of a world that boots, checked alone within that world, is judged with the
// rest of it: the rooms of the other zones are theirs, not above this zone's top.
TEST_F(ZoneCommandLine, EachZoneOfABootingWorldIsCleanWithinIt) {
  const fs::path world = here() / "world";
  bench::writeGeneratedWorld(world, 1);
  int zones = 0;
  for (const std::string& name :
       worldfile::indexNames(test::TestDrive::readFile(world / "zon/index"))) {
    SCOPED_TRACE(name);
    ++zones;
    const auto r = run({"--check", (world / "zon" / name).string(), "--world", world.string()});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // Warnings are let through here; an error anywhere in the report is not.
    EXPECT_EQ(r.out.find(": error: "), std::string::npos) << r.out;
  }
  // An empty index would pass the loop without a single check, and a world of one zone would have
  // no neighbours whose rooms could be mistaken for its own.
  EXPECT_GT(zones, 1);
  // A copy outside the world stands for the index's file of its name.
  const fs::path copy = here() / "30.zon";
  test::TestDrive::writeFile(copy, test::TestDrive::readFile(world / "zon/30.zon"));
  EXPECT_EQ(run({"--check", copy.string(), "--world", world.string()}).status, 0);
}

TEST_F(ZoneCommandLine, ImportRefusesWhatTheServerWouldNotLoadAndReplacesOnlyWithForce) {
  const fs::path bad = here() / "bad.zon";
  // The bottom room 3100 lies above the top room 3099, a range that holds no room.
  test::TestDrive::writeFile(bad, "#30\nBad~\n3100 3099 30 2\nS\n$\n");
  const auto refused = run({"--import", bad.string(), here().string()});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.out.find("not imported"), std::string::npos);
  // A refusal must leave no work file behind, and the first import below relies on that: it goes
  // into the same directory without --force.
  EXPECT_FALSE(fs::exists(here() / "zon30"));

  const std::string good = (kFixtures / "grounds.zon").string();
  ASSERT_EQ(run({"--import", good, here().string()}).status, 0);
  // The second import differs from the first only in that zon30 now exists. This refusal is told
  // on the error output, while the one for a bad zone is part of the report on the standard
  // output.
  const auto again = run({"--import", good, here().string()});
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("already there"), std::string::npos);
  EXPECT_EQ(run({"--import", good, here().string(), "--force"}).status, 0);
}

TEST_F(ZoneCommandLine, HelpNamesTheWorldOptionAndAWorkFileThatIsNoneIsRefused) {
  const auto help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--world DIR"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("zqmw"), std::string::npos);
  const auto version = run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.starts_with("zqmw")) << version.out;
  // The name says zone and the first line says mobile: the kind is taken from the content, and the
  // message names the program that does compile it.
  test::TestDrive::writeFile(here() / "zon30", "Quillmere mobile work file\r\n");
  const auto compiled = run({"--compile", (here() / "zon30").string()});
  EXPECT_EQ(compiled.status, 2);
  EXPECT_NE(compiled.err.find("it is a mobile work file: mqmw --compile compiles it"),
            std::string::npos)
      << compiled.err;
  // For this argument the command line hands back no exit status, so the optional stays empty,
  // unlike in the runs above.
  EXPECT_FALSE(run({"/SLOW"}).status.has_value());
}

// What an import takes and what it refuses at the limits of a work file: the most commands it
// holds, one more, and a command letter it has no line for; the whole of what is said.
struct ZoneImportCase {
  // Becomes the last part of the test's name, where googletest takes only letters, digits and
  // underscores.
  const char* name;
  std::string commands;  // the lines between the zone's third line and its S
  int status;
  // The whole standard output, compared exactly.
  std::string out;
  // Whether zon42 is there after the run.
  bool workFile;
  // Lets googletest print a case by its name; without it a failure would show the struct as raw
  // bytes.
  friend void PrintTo(const ZoneImportCase& c, std::ostream* os) { *os << c.name; }
};

std::string resets(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "D 0 4200 5 1 the trapdoor\n";
  return out;
}

// The fixture already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class ZoneImportLimits : public ZoneCommandLine,
                         public ::testing::WithParamInterface<ZoneImportCase> {};

TEST_P(ZoneImportLimits, TakesWhatAWorkFileHoldsAndRefusesTheRest) {
  const ZoneImportCase& c = GetParam();
  test::TestDrive::writeFile(here() / "42.zon",
                             "#42\nThe Mossy Caverns~\n4200 4299 30 2\n" + c.commands + "S\n$\n");
  // The paths are relative and find the file just written only because the command runs with
  // here() as its current directory. The report repeats them as typed, which keeps the drive's own
  // path out of the expected texts.
  const auto r = run({"--import", "42.zon", "."});
  EXPECT_EQ(r.status, c.status) << r.err;
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(fs::exists(here() / "zon42"), c.workFile);
  // The refused cases end here, as they have no work file to load.
  if (!c.workFile) return;
  // What was imported loads back, command for command.
  zonfile::Zone zone;
  ZoneWorkFileProblem problem;
  ASSERT_TRUE(parseZoneWorkFile(cli::textLines(test::TestDrive::readFile(here() / "zon42"), false),
                                zone, problem));
  // The count is measured against the source file read afresh, not against a number written into
  // the case.
  EXPECT_EQ(zone.commands.size(),
            zonfile::readZoneFile(test::TestDrive::readFile(here() / "42.zon"), "42.zon")
                .zone.commands.size());
}

INSTANTIATE_TEST_SUITE_P(
    Files, ZoneImportLimits,
    ::testing::Values(
        ZoneImportCase{"TheMostCommands", resets(kMaxCommands), 0,
                       "checked 1 file: 0 errors, 0 warnings, 0 notes\n"
                       "./zon42: work file of zone 42, 1000 commands\n",
                       true},
        ZoneImportCase{"OneCommandMore", resets(kMaxCommands + 1), 1,
                       "42.zon:1004: error: #42: 1001 commands: a work file holds at most 1000\n"
                       "checked 1 file: 1 error, 0 warnings, 0 notes\n"
                       "42.zon: not imported: the server would not load it, or a work file "
                       "cannot hold it\n",
                       false},
        ZoneImportCase{"AnUnknownCommandLetter", "M 0 4201 1 4210 the hermit\nX 0 4201 1 4210\n", 1,
                       "42.zon:5: error: \"X 0 4201 1 4210\": 'X' is no command letter, so the "
                       "server's count of command lines does not agree with what it reads; it "
                       "stops its boot (\"Zone command count mismatch for 42.zon. Estimated: 2, "
                       "Actual: 3\")\n"
                       "42.zon:5: error: #42: a work file holds only the seven commands M, O, G, "
                       "E, P, D and R\n"
                       "checked 1 file: 2 errors, 0 warnings, 0 notes\n"
                       "42.zon: not imported: the server would not load it, or a work file "
                       "cannot hold it\n",
                       false}),
    [](const auto& info) { return std::string(info.param.name); });

// A zone file holding another zone is not written over without --force; its own zone's is.
TEST_F(ZoneCommandLine, CompileOverAnotherZonesFileRefusesUnlessForced) {
  ASSERT_EQ(run({"--import", (kFixtures / "grounds.zon").string(), here().string()}).status, 0);
  const std::string work = (here() / zoneWorkFileName(30)).string();
  const fs::path other = here() / "40.zon";
  const std::string road = "#40\nThe Road~\n4000 4099 20 2\nS\n$\n";
  test::TestDrive::writeFile(other, road);
  const auto refused = run({"--compile", work, "-o", other.string()});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err, "zqmw: " + other.string() +
                             " holds zone 40: writing zone 30 over it would lose it\n"
                             "zqmw: nothing written; --force writes it\n");
  // Refusing is not enough: the other zone's file must still hold the same bytes.
  EXPECT_EQ(test::TestDrive::readFile(other), road);
  EXPECT_EQ(run({"--compile", work, "-o", other.string(), "--force"}).status, 0);
  // The forced write has replaced zone 40 with zone 30, in CR LF.
  EXPECT_NE(test::TestDrive::readFile(other).find("#30\r\n"), std::string::npos);
  // Its own zone's file again: no question.
  EXPECT_EQ(run({"--compile", work, "-o", other.string()}).status, 0);
}

}  // namespace
}  // namespace qm
