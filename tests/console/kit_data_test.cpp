#include "console/kit_data.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <set>
#include <string>

#include "support/test_drive.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::TestDrive;

// Names in a directory, to see that nothing was added beside the expected files (a
// partial copy left behind, a second spelling of a builder's file).
std::set<std::string> namesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
  return names;
}

// The kit's files in share/quillmere and a drive C: of its own that does not exist yet.
struct KitData : ::testing::Test {
  KitData() {
    TestDrive::writeFile(data / "QMW.CFG", "C:\r\n\\QMW\\\r\n");
    TestDrive::writeFile(data / "Affects.txt", "1 STR\r\n2 DEX\r\n");
    TestDrive::writeFile(data / "Drinks.txt", "0 water\r\n");
    fs::create_directories(data / "not-a-file");
    setenv("QMW_DRIVE_C", driveC.c_str(), 1);
  }
  ~KitData() override { unsetenv("QMW_DRIVE_C"); }

  TestDrive drive;
  fs::path data = drive.root() / "share" / "quillmere";
  fs::path driveC = drive.root() / "fresh-c";
};

TEST_F(KitData, ANewDriveGetsEveryKitFileAndAnEmptyWorkDirectory) {
  prepareDriveC(data);
  const fs::path qmw = driveC / "QMW";
  EXPECT_EQ(namesIn(qmw), (std::set<std::string>{"Affects.txt", "Drinks.txt", "QMW.CFG", "WORK"}));
  EXPECT_EQ(TestDrive::readFile(qmw / "QMW.CFG"), "C:\r\n\\QMW\\\r\n");
  EXPECT_EQ(TestDrive::readFile(qmw / "Affects.txt"), "1 STR\r\n2 DEX\r\n");
  EXPECT_TRUE(fs::is_directory(qmw / "WORK"));
  EXPECT_TRUE(fs::is_empty(qmw / "WORK"));
}

TEST_F(KitData, TheBuildersFilesStayInAnySpellingAndOnlyMissingOnesAreAdded) {
  // The Other Options screen saves the settings as "qmw.cfg"; a second file "QMW.CFG" with
  // the defaults beside it would be the one read at the next start.
  const fs::path qmw = driveC / "qmw";
  TestDrive::writeFile(qmw / "qmw.cfg", "D:\r\n");
  TestDrive::writeFile(qmw / "affects.txt", "my own table\r\n");
  TestDrive::writeFile(qmw / "work" / "zone30", "30\r\n");

  prepareDriveC(data);
  EXPECT_EQ(namesIn(driveC), (std::set<std::string>{"qmw"}));
  EXPECT_EQ(namesIn(qmw), (std::set<std::string>{"Drinks.txt", "affects.txt", "qmw.cfg", "work"}));
  EXPECT_EQ(TestDrive::readFile(qmw / "qmw.cfg"), "D:\r\n");
  EXPECT_EQ(TestDrive::readFile(qmw / "affects.txt"), "my own table\r\n");
  EXPECT_EQ(TestDrive::readFile(qmw / "Drinks.txt"), "0 water\r\n");
  EXPECT_EQ(namesIn(qmw / "work"), (std::set<std::string>{"zone30"}));

  // Started again, nothing changes.
  prepareDriveC(data);
  EXPECT_EQ(namesIn(qmw), (std::set<std::string>{"Drinks.txt", "affects.txt", "qmw.cfg", "work"}));
}

TEST_F(KitData, NothingIsMadeWithoutTheKitsFilesOrWhereAFileHoldsTheName) {
  prepareDriveC(drive.root() / "no-such-share");
  EXPECT_FALSE(fs::exists(driveC));

  TestDrive::writeFile(driveC / "QMW", "a file, not a directory");
  prepareDriveC(data);
  EXPECT_EQ(namesIn(driveC), (std::set<std::string>{"QMW"}));
  EXPECT_EQ(TestDrive::readFile(driveC / "QMW"), "a file, not a directory");
}

TEST(KitDataDir, IsShareQuillmereBesideTheProgramsBinDirectory) {
  EXPECT_EQ(kitDataDir("/usr/bin"), fs::path("/usr/share/quillmere"));
  EXPECT_EQ(kitDataDir("/home/b/kit/build/bin"), fs::path("/home/b/kit/build/share/quillmere"));
}

}  // namespace
}  // namespace qm
