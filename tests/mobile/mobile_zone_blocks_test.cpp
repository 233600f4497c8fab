// The mobiles of a zone of two blocks: a work file a block on import, one file again from
// both, on the command line and with the main menu's B; and what S and C wrote, said once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mobile/command_line.h"
#include "mobile/mobile.h"
#include "support/command_run.h"
#include "support/test_drive.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::TestDrive;
using ::test::Ran;

const fs::path kFixture = fs::path(QMW_FIXTURE_DIR) / "mobiles" / "zone40_two_blocks.mob";

Ran run(const std::vector<std::string>& args) {
  return ::test::runCommand(runMobileCommandLine, args);
}

// Imports the two-block file before each test, which leaves WORK/mob40 and WORK/mob41. The
// server's file is removed again, so a 40.mob that a test finds later was made by a compile. The
// result of the import is kept for the test that checks it.
class MobileZoneBlocks : public ::testing::Test, public test::MobileFixture {
 protected:
  MobileZoneBlocks() {
    original = TestDrive::readFile(kFixture);
    TestDrive::writeFile(drive.programDir() / "40.mob", original);
    imported = run({"--import", "40.mob", "WORK"});
    fs::remove(drive.programDir() / "40.mob");
  }
  std::string read(const std::string& name) const {
    return TestDrive::readFile(drive.programDir() / name);
  }
  std::string original;
  Ran imported;
};

TEST_F(MobileZoneBlocks, ImportAndCompileOfBothBlocksGiveBackTheFile) {
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.out,
            "checked 1 file: 0 errors, 0 warnings, 0 notes\n"
            "WORK/mob40: work file of zone 40, 2 mobiles\n"
            "WORK/mob41: work file of zone 41, 2 mobiles\n"
            "40.mob holds the vnums of 2 blocks, a work file each; the server's index names one "
            "file, made again by:\n"
            "  mqmw --compile WORK/mob40 WORK/mob41 -o 40.mob\n"
            "  (or on the screens: load one of them, then B on the main menu)\n");
  // The order of the arguments must not matter: the output is named after block 40 and has the
  // same bytes both ways. Each pass removes the file, so the next cannot pass on the one before.
  for (const auto& args : {std::vector<std::string>{"--compile", "WORK/mob40", "WORK/mob41"},
                           std::vector<std::string>{"--compile", "WORK/mob41", "WORK/mob40"}}) {
    const Ran r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read("40.mob"), original);
    fs::remove(drive.programDir() / "40.mob");
  }
  // A copy under another name: the clash is found by the block a file holds, not by its name.
  fs::copy_file(drive.workDir() / "mob41", drive.workDir() / "again41");
  const Ran twice = run({"--compile", "WORK/mob41", "WORK/again41"});
  EXPECT_EQ(twice.status, 2);
  EXPECT_EQ(twice.err,
            "mqmw: WORK/mob41 and WORK/again41 both hold block 41: a file has one entry a vnum\n");
  // The output names one of the inputs, so the compile has to refuse before it writes anything.
  const Ran over = run({"--compile", "WORK/mob40", "WORK/mob41", "-o", "WORK/mob41"});
  EXPECT_EQ(over.status, 2);
  EXPECT_EQ(over.err,
            "mqmw: -o WORK/mob41 names the work file WORK/mob41: the compile would put the "
            "server's file in its place\n");
  EXPECT_FALSE(fs::exists(drive.programDir() / "40.mob"));
  EXPECT_TRUE(fs::exists(drive.workDir() / "mob41"));
}

TEST_F(MobileZoneBlocks, BOnTheMainMenuCompilesTheBlocksAndTheMenuSaysWhatWasWritten) {
  // The script holds no key that leaves the menu. When the keys run out the console throws, which
  // ends the call with the menu still on the screen to be checked. The loaded zone stays in m, so
  // the next call goes on from there.
  con.key("L").answer("mob41");
  EXPECT_THROW(mobileMainMenu(m), ScriptExhausted);
  EXPECT_EQ(con.screen().rowText(17), "(B)locks: compile mob40 with this zone into 40.mob");
  con.key("B");
  EXPECT_THROW(mobileMainMenu(m), ScriptExhausted);
  EXPECT_EQ(read("40.mob"), original);
  EXPECT_EQ(con.screen().rowText(15), "Compiled C:\\QMW\\40.mob: 4 mobiles, no problems.");
  // B compiled 2 + 2 = 4 mobiles, but the table must still hold block 41 alone: this save counts 2
  // and gives the bytes of mob41.
  con.key("S").answer("copy41");
  EXPECT_THROW(mobileMainMenu(m), ScriptExhausted);
  EXPECT_EQ(con.screen().rowText(15), "Saved C:\\QMW\\WORK\\copy41: 2 mobiles.");
  EXPECT_EQ(TestDrive::readFile(drive.workDir() / "copy41"),
            TestDrive::readFile(drive.workDir() / "mob41"));
  // A save that fails says nothing of the kind.
  fs::create_directory(drive.workDir() / "dir");
  // A directory has this name, so no file can be written there. The message of the save before
  // must be gone as well.
  con.key("S").answer("dir");
  EXPECT_THROW(mobileMainMenu(m), ScriptExhausted);
  EXPECT_EQ(con.screen().rowText(15), "");
}

}  // namespace
}  // namespace qm
