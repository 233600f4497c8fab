// A zone of two blocks: a stock-like file whose vnums run past the hundred of one table comes
// in as a work file a block, and goes back out as the one file the server's index names,
// equal to what came in, from the command line and from the screens.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "object/command_line.h"
#include "object/object.h"
#include "object/store/store.h"
#include "support/command_run.h"
#include "support/test_drive.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::crlfLines;
using test::TestDrive;
using ::test::Ran;

const fs::path kFixture = fs::path(QMW_FIXTURE_DIR) / "import" / "zone40_two_blocks.obj";

Ran run(const std::vector<std::string>& args) { return ::test::runCommand(runCommandLine, args); }

class ZoneBlocks : public ::testing::Test, public test::ModuleFixture {
 protected:
  ZoneBlocks() {
    original = TestDrive::readFile(kFixture);
    TestDrive::writeFile(drive.programDir() / "40.obj", original);
    imported = run({"--import", "40.obj", "WORK"});
    fs::remove(drive.programDir() / "40.obj");
  }
  std::string read(const std::string& name) const {
    return TestDrive::readFile(drive.programDir() / name);
  }
  void write(const std::string& name, const std::string& bytes) const {
    TestDrive::writeFile(drive.programDir() / name, bytes);
  }
  std::size_t entriesIn(const fs::path& dir) const {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
  }

  std::string original;
  Ran imported;
};

TEST_F(ZoneBlocks, ImportSaysHowTheBlocksBecomeOneFileAgain) {
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.out,
            "checked 1 file: 0 errors, 0 warnings, 0 notes\n"
            "WORK/zone40: work file of zone 40, 3 objects\n"
            "WORK/4000.obe: affects file\n"
            "WORK/4001.obe: affects file\n"
            "WORK/zone41: work file of zone 41, 2 objects\n"
            "WORK/4100.obe: affects file\n"
            "40.obj holds the vnums of 2 blocks, a work file each; the server's index names one "
            "file, made again by:\n"
            "  oqmw --compile WORK/zone40 WORK/zone41 -o 40.obj\n"
            "  (or on the screens: load one of them, then B on the main menu)\n");
}

TEST_F(ZoneBlocks, CompilingEveryBlockGivesBackTheFileInVnumOrder) {
  for (const auto& args : {std::vector<std::string>{"--compile", "WORK/zone40", "WORK/zone41"},
                           std::vector<std::string>{"--compile", "WORK/zone41", "WORK/zone40"}}) {
    SCOPED_TRACE(args[1]);
    const Ran r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "checked 1 file: 0 errors, 0 warnings, 0 notes\n");
    EXPECT_EQ(read("40.obj"), original);  // named after the lowest block
    fs::remove(drive.programDir() / "40.obj");
  }
  // One block alone is that block's file, as before.
  const Ran one = run({"--compile", "WORK/zone41"});
  EXPECT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(read("41.obj"), original.substr(original.find("#4100")));
}

// An affects file missing in the second block is named at its line in the joined file.
TEST_F(ZoneBlocks, AProblemOfALaterBlockIsNamedAtItsLineInTheJoinedFile) {
  fs::remove(drive.workDir() / "4100.obe");
  const Ran r = run({"--compile", "WORK/zone40", "WORK/zone41", "-o", "zone.obj"});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string joined = read("zone.obj");
  const auto lineOf = [&](const std::string& text) {
    return 1 + std::count(joined.begin(), joined.begin() + static_cast<long>(joined.find(text)),
                          '\n');
  };
  EXPECT_EQ(r.out, "zone.obj:" + std::to_string(lineOf("#4100")) +
                       ": warning: #4100: affects: the affects file 4100.obe cannot be read "
                       "beside the work file: the entry has none\n"
                       "checked 1 file: 0 errors, 1 warning, 0 notes\n");
}

// What is no work file of the zone is refused by what it is, before anything is written; the
// file that -o names is never one of the work files read.
TEST_F(ZoneBlocks, WhatIsNoBlockOfTheZoneIsRefusedAndNothingIsWritten) {
  fs::copy_file(drive.workDir() / "zone40", drive.workDir() / "again40");
  write("0.obj", original);
  // A server file long enough to pass for a work file by its length alone.
  std::string longServerFile = original;
  for (int i = 0; i < 400; ++i) longServerFile.insert(0, "* comment\r\n");
  write("long.obj", longServerFile);
  std::string prose;
  for (int i = 0; i < 2000; ++i) prose += "Once upon a time\r\n";
  write("story.txt", prose);
  // A work file whose second line is no number: the last line of the start that is looked at.
  std::string secondLine = TestDrive::readFile(drive.workDir() / "zone41");
  secondLine.replace(secondLine.find("\r\n") + 2, 3, "one");
  write("second", secondLine);
  const std::string zone40 = TestDrive::readFile(drive.workDir() / "zone40");
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"--compile", "WORK/zone40", "WORK/again40"},
       "oqmw: WORK/zone40 and WORK/again40 both hold block 40: a file has one entry a vnum\n"},
      {{"--compile", "0.obj"},
       "oqmw: cannot read 0.obj: it is an object file of the server, not a work file "
       "(--import makes work files of it)\n"},
      {{"--compile", "long.obj", "-o", "0.obj"},
       "oqmw: cannot read long.obj: it is an object file of the server, not a work file "
       "(--import makes work files of it)\n"},
      {{"--compile", "story.txt", "-o", "0.obj"},
       "oqmw: cannot read story.txt: it is not a work file: its first two lines are not "
       "numbers\n"},
      {{"--compile", "second", "-o", "0.obj"},
       "oqmw: cannot read second: it is not a work file: its first two lines are not numbers\n"},
      {{"--compile", "WORK/zone40", "-o", "WORK/zone40"},
       "oqmw: -o WORK/zone40 names the work file WORK/zone40: the compile would put the "
       "server's file in its place\n"},
      {{"--compile", "WORK/zone40", "WORK/zone41", "-o", "WORK/../WORK/ZONE41"},
       "oqmw: -o WORK/../WORK/ZONE41 names the work file WORK/zone41: the compile would put the "
       "server's file in its place\n"},
  };
  // The last row names a work file by another way to it: a link of another letter case.
  fs::create_symlink(drive.workDir() / "zone41", drive.workDir() / "ZONE41");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[1]);
    const Ran r = run(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "checked 0 files: 0 errors, 0 warnings, 0 notes\n");
    EXPECT_EQ(read("0.obj"), original);
    EXPECT_FALSE(fs::exists(drive.programDir() / "40.obj"));
    EXPECT_EQ(TestDrive::readFile(drive.workDir() / "zone40"), zone40);
  }
  // The start of a work file is all it takes: the row at the limit goes through.
  std::string firstTwo = secondLine;
  firstTwo.replace(firstTwo.find("\r\n") + 2, 3, " 0 ");
  write("second", firstTwo);
  // 0.obj holds zone 40 as well, which zone 41 alone would lose: --force writes it all the same.
  EXPECT_EQ(run({"--compile", "second", "-o", "0.obj"}).status, 2);
  EXPECT_EQ(run({"--compile", "second", "-o", "0.obj", "--force"}).status, 0);
}

// On the screens: a block loaded, the main menu offers the zone's other blocks found in the
// work directory, and B compiles them all into the one file, which it names.
TEST_F(ZoneBlocks, TheMainMenuOffersTheOtherBlocksAndBCompilesThem) {
  for (const char* loaded : {"zone40", "zone41"}) {
    SCOPED_TRACE(loaded);
    con.key("L").answer(loaded);
    EXPECT_THROW(mainMenu(m), ScriptExhausted);
    const std::string other = std::string(loaded) == "zone40" ? "zone41" : "zone40";
    EXPECT_EQ(con.screen().rowText(17),
              "(B)locks: compile " + other + " with this zone into 40.obj");
    EXPECT_EQ(con.screen().rowText(15), "");
    con.key("B");
    EXPECT_THROW(mainMenu(m), ScriptExhausted);
    EXPECT_EQ(read("40.obj"), original);
    EXPECT_EQ(con.screen().rowText(15), "Compiled C:\\QMW\\40.obj: 5 objects, no problems.");
    // One line until the next key.
    con.key("X").key("\r");
    EXPECT_THROW(mainMenu(m), ScriptExhausted);
    EXPECT_EQ(con.screen().rowText(15), "");
    fs::remove(drive.programDir() / "40.obj");
  }
  // C alone writes the block in memory, as before.
  con.key("C");
  EXPECT_THROW(mainMenu(m), ScriptExhausted);
  EXPECT_EQ(read("41.obj"), original.substr(original.find("#4100")));
  EXPECT_EQ(con.screen().rowText(15), "Compiled C:\\QMW\\41.obj: 2 objects, no problems.");
}

TEST_F(ZoneBlocks, TheMainMenuSaysWhatASaveWrote) {
  con.key("L").answer("zone40").key("S").answer("copy40");
  EXPECT_THROW(mainMenu(m), ScriptExhausted);
  EXPECT_EQ(con.screen().rowText(15), "Saved C:\\QMW\\WORK\\copy40: 3 objects.");
  m.table = ObjectTable{};
  m.table[2].inUse = 1;
  con.key("S").answer("one");
  EXPECT_THROW(mainMenu(m), ScriptExhausted);
  EXPECT_EQ(con.screen().rowText(15), "Saved C:\\QMW\\WORK\\one: 1 object.");
  fs::create_directory(drive.workDir() / "dir");
  con.key("S").answer("dir");
  EXPECT_THROW(mainMenu(m), ScriptExhausted);
  EXPECT_EQ(con.screen().rowText(15), "");
}

TEST_F(ZoneBlocks, WithoutAnotherBlockThereIsNoOfferAndBIsRefused) {
  fs::remove(drive.workDir() / "zone41");
  con.key("L").answer("zone40").key("B");
  EXPECT_THROW(mainMenu(m), ScriptExhausted);
  EXPECT_TRUE(con.everShowed(20, "Invalid Option! Please choose another!"));
  EXPECT_EQ(con.screen().rowText(17), "");
  EXPECT_EQ(entriesIn(drive.programDir()), 1u);  // WORK alone: nothing compiled
}

}  // namespace
}  // namespace qm
