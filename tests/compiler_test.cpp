/*
 * Runs compileObjectFile over a table of 100 items and checks the object file byte for byte, along
 * with the console's rows and the file numbers that must be closed again. A test usually fills
 * slots through sword(), may put affects files in the work directory, compiles, and reads the
 * result from the program directory. An item's vnum is the base times 100 plus its slot less one,
 * so base 30 puts slot 1 at 3000 and slot 100 at 3099. The failures tried here leave a message on
 * the screen and one recorded delay.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "module/store/store.h"
#include "support/file_size_limit.h"
#include "support/test_drive.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::crlfLines;
using test::TestDrive;

class Compiler : public ::testing::Test, public test::ModuleFixture {
 protected:
  Compiler() { m.settings.vnumBase = 30; }

  // The object file in the current directory.
  std::string objectFile(const std::string& name = "30.obj") const {
    return TestDrive::readFile(drive.programDir() / name);
  }
  void writeAffects(const std::string& name, const std::string& bytes) const {
    TestDrive::writeFile(drive.workDir() / name, bytes);
  }

  // Fills the slot and returns it by reference, so a test can change single fields afterwards.
  // affectsFile and actionDescription are not touched, so values set earlier stay.
  ObjectRecord& sword(int item) {
    ObjectRecord& r = m.table[item];
    r.inUse = 1;
    r.aliasList = "sword long shiny";
    r.shortDescription = "a long, green stick";
    r.longDescription = "A furled umbrella is lying here.";
    r.typeFlag = "5";
    r.extraFlags = "64";
    r.wearFlags = "8193";
    r.value0 = "0";
    r.value1 = "3";
    r.value2 = "6";
    r.value3 = "11";
    r.weight = " 15";
    r.cost = " 5000";
    r.rentPerDay = " 100";
    return r;
  }
};

// The weight loses its leading blank while cost and rent keep theirs: " 15", " 5000" and " 100"
// joined by single blanks give "15  5000  100".
const std::string kSwordEntryAfterVnum =
    crlfLines({"sword long shiny~", "a long, green stick~", "A furled umbrella is lying here.~",
               "~", "5 64 8193", "0 3 6 11", "15  5000  100"});

TEST_F(Compiler, EmptyTableGivesOnlyTheClosingLine) {
  compileObjectFile(m);
  EXPECT_EQ(objectFile(), "$\r\n");
  EXPECT_NE(con.screen().rowText(3).find(": CompileFile"), std::string::npos);
  // The progress runs through all 100 slots even when none is in use.
  EXPECT_EQ(con.screen().rowText(6), "Compiling Object  100  of 100.");
  EXPECT_TRUE(con.delays.empty());
  EXPECT_FALSE(m.files.isOpen(1));
}

TEST_F(Compiler, WritesPresentItemsInItemOrderAsStored) {
  sword(1);
  sword(50).inUse = 0;  // deleted: no trace, and no vnum moves
  ObjectRecord& blank = m.table[99];
  blank.inUse = 1;
  ObjectRecord& odd = sword(100);
  // A flag of -1 counts as in use just as 1 does; slot 50 with 0 is left out.
  odd.inUse = -1;
  odd.weight = "-3";
  odd.cost = "";
  odd.actionDescription = " acts, \"oddly\" ";
  compileObjectFile(m);

  // Empty fields keep their separators: three empty flags leave two blanks, four empty values
  // leave three. In the last item the empty cost stands between two separators and the rent brings
  // its own blank, hence the three blanks in "-3   100".
  const std::string expected = "#3000\r\n" + kSwordEntryAfterVnum +
                               crlfLines({"#3098", "~", "~", "~", "~", "  ", "   ", "  "}) +
                               crlfLines({"#3099", "sword long shiny~", "a long, green stick~",
                                          "A furled umbrella is lying here.~", " acts, \"oddly\" ~",
                                          "5 64 8193", "0 3 6 11", "-3   100", "$"});
  EXPECT_EQ(objectFile(), expected);

  // A second compile must give the same bytes and leave the table as it was, so the weight's blank
  // is dropped in the output and not in the record.
  const ObjectTable before = m.table;
  compileObjectFile(m);
  EXPECT_EQ(objectFile(), expected);
  EXPECT_EQ(m.table, before);
  EXPECT_EQ(m.table[1].weight, " 15");
}

TEST_F(Compiler, CopiesEachItemsAffectsFileLineByLine) {
  sword(1).affectsFile = "3000.obe";
  writeAffects("3000.obe", crlfLines({"A", "1 2", "A", "18 -1"}));
  sword(2);  // no affects file named
  sword(3).affectsFile = "3002.obe";
  // An empty affects file adds no line, so this entry looks like that of item 2, which names no
  // file.
  writeAffects("3002.obe", "");
  sword(4).affectsFile = "3003.obe";
  writeAffects("3003.obe", "A\n13 10");  // LF ends, and the last line without one
  compileObjectFile(m);

  EXPECT_EQ(objectFile(), "#3000\r\n" + kSwordEntryAfterVnum +
                              crlfLines({"A", "1 2", "A", "18 -1"}) + "#3001\r\n" +
                              kSwordEntryAfterVnum + "#3002\r\n" + kSwordEntryAfterVnum +
                              "#3003\r\n" + kSwordEntryAfterVnum + crlfLines({"A", "13 10", "$"}));
  EXPECT_TRUE(con.delays.empty());
  EXPECT_FALSE(m.files.isOpen(2));
}

TEST_F(Compiler, MissingAffectsFileIsReportedAndTheCompileGoesOn) {
  sword(1).affectsFile = "3000.obe";
  sword(2);
  compileObjectFile(m);

  // The first item keeps its whole entry and lacks just the affects lines.
  EXPECT_EQ(objectFile(),
            "#3000\r\n" + kSwordEntryAfterVnum + "#3001\r\n" + kSwordEntryAfterVnum + "$\r\n");
  // The screen the trap cleared showed the progress of the first item.
  EXPECT_TRUE(con.everShowed(6, "Compiling Object  1  of 100."));
  EXPECT_EQ(con.screen().rowText(5), "File Not Found!");
  EXPECT_EQ(con.screen().rowText(6), "Compiling Object  100  of 100.");
  EXPECT_EQ(con.delays.size(), 1u);
  EXPECT_FALSE(m.files.isOpen(1));
  EXPECT_FALSE(m.files.isOpen(2));
}

TEST_F(Compiler, AffectsOnADriveThatDoesNotExistAreReportedOnce) {
  m.settings.workDrive = "1:";
  sword(1).affectsFile = "3000.obe";
  sword(2);
  con.answer("");  // ENTER at the trap's prompt
  compileObjectFile(m);
  EXPECT_EQ(objectFile(),
            "#3000\r\n" + kSwordEntryAfterVnum + "#3001\r\n" + kSwordEntryAfterVnum + "$\r\n");
  EXPECT_TRUE(con.everShowed(6, "ErrorLevel=  68"));
  EXPECT_EQ(con.delays.size(), 1u);
}

TEST_F(Compiler, NewBaseWritesANewFileAndLeavesTheOld) {
  sword(1);
  compileObjectFile(m);
  const std::string old = objectFile();
  // Item 1 is still in the table, so the new file holds it as 3100 beside slot 100 at 3199.
  m.settings.vnumBase = 31;
  sword(100);
  compileObjectFile(m);
  EXPECT_EQ(objectFile(), old);
  EXPECT_EQ(objectFile("31.obj"),
            "#3100\r\n" + kSwordEntryAfterVnum + "#3199\r\n" + kSwordEntryAfterVnum + "$\r\n");
}

TEST_F(Compiler, ObjectFileThatCannotBeCreatedAbortsTheCompile) {
  sword(1);
  // A directory under the output's name makes creating the file fail; the compile must stop before
  // it shows any progress.
  fs::create_directory(drive.programDir() / "30.obj");
  compileObjectFile(m);
  EXPECT_EQ(con.screen().rowText(5), "Path/File access error");
  EXPECT_EQ(con.screen().rowText(6), "Error! Aborting Compile");
  EXPECT_FALSE(con.everShowed(6, "Compiling Object"));
  EXPECT_EQ(con.delays.size(), 1u);
  EXPECT_TRUE(fs::is_directory(drive.programDir() / "30.obj"));
}

TEST_F(Compiler, WriteThatFailsStopsTheCompileAndKeepsTheEarlierFile) {
  sword(1);
  compileObjectFile(m);
  const std::string earlier = objectFile();
  // The disk fills while an affects file is being copied, with an item still to come.
  std::string big;
  // Each round adds 405 bytes, 101250 in all, so the limit of 16384 is passed while the affects
  // are being copied, some 40 rounds in.
  for (int line = 0; line < 250; ++line) big += "A\r\n" + std::string(400, '1') + "\r\n";
  writeAffects("3000.obe", big);
  sword(1).affectsFile = "3000.obe";
  sword(2);
  {
    // The affects file is larger than this limit itself, so it has to be written before the limit
    // is set.
    test::FileSizeLimit limit(16 * 1024);
    compileObjectFile(m);
  }
  EXPECT_EQ(con.screen().rowText(5), "Disk Full");
  EXPECT_EQ(con.screen().rowText(6), "Error! Aborting Compile");
  EXPECT_EQ(con.delays.size(), 1u);
  EXPECT_EQ(objectFile(), earlier);
  EXPECT_EQ(std::distance(fs::directory_iterator(drive.programDir()), fs::directory_iterator()),
            2);  // WORK and 30.obj: nothing of the failed file is left
  EXPECT_FALSE(m.files.isOpen(1));
  EXPECT_FALSE(m.files.isOpen(2));
}

TEST_F(Compiler, VnumsOfALargeZoneAreWrittenAsWholeNumbers) {
  // 100000 times 100 gives 10000000, far beyond 16 bits; the digits must come out in full, with no
  // exponent.
  m.settings.vnumBase = 100000;
  sword(1);
  sword(2);
  sword(100);
  compileObjectFile(m);
  EXPECT_EQ(objectFile("100000.obj"), "#10000000\r\n" + kSwordEntryAfterVnum + "#10000001\r\n" +
                                          kSwordEntryAfterVnum + "#10000099\r\n" +
                                          kSwordEntryAfterVnum + "$\r\n");
}

}  // namespace
}  // namespace qm
