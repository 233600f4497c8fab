#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "object/store/store.h"
#include "support/file_size_limit.h"
#include "support/screen_text.h"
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
  std::string screenText() const { return test::screenRows(con.screen(), 1, kRows); }
  void writeAffects(const std::string& name, const std::string& bytes) const {
    TestDrive::writeFile(drive.workDir() / name, bytes);
  }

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

const std::string kSwordEntryAfterVnum =
    crlfLines({"sword long shiny~", "a long, green stick~", "A furled umbrella is lying here.~",
               "~", "5 64 8193", "0 3 6 11", "15  5000  100"});

TEST_F(Compiler, EmptyTableGivesOnlyTheClosingLine) {
  compileObjectFile(m);
  EXPECT_EQ(objectFile(), "$\r\n");
  EXPECT_NE(con.screen().rowText(3).find(": CompileFile"), std::string::npos);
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
  odd.inUse = -1;
  odd.weight = "-3";
  odd.cost = "";
  odd.actionDescription = " acts, \"oddly\" ";
  con.answer("");  // the report of the blank item's and the odd one's faults
  compileObjectFile(m);

  const std::string expected = "#3000\r\n" + kSwordEntryAfterVnum +
                               crlfLines({"#3098", "~", "~", "~", "~", "  ", "   ", "  "}) +
                               crlfLines({"#3099", "sword long shiny~", "a long, green stick~",
                                          "A furled umbrella is lying here.~", " acts, \"oddly\" ~",
                                          "5 64 8193", "0 3 6 11", "-3   100", "$"});
  EXPECT_EQ(objectFile(), expected);

  const ObjectTable before = m.table;
  con.answer("");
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

// With LF chosen for the server's files, every line of the object file ends in LF alone, the
// affects copied into it too, whatever line ends the affects file has.
TEST_F(Compiler, LfChosenInTheSettingsEndsEveryLineOfTheObjectFileInLf) {
  m.settings.spareNumber1 = 1;
  sword(1).affectsFile = "3000.obe";
  writeAffects("3000.obe", crlfLines({"A", "1 2"}));
  sword(2);
  compileObjectFile(m);
  std::string expected = "#3000\r\n" + kSwordEntryAfterVnum + crlfLines({"A", "1 2", "#3001"}) +
                         kSwordEntryAfterVnum + "$\r\n";
  std::erase(expected, '\r');
  EXPECT_EQ(objectFile(), expected);
  EXPECT_TRUE(con.delays.empty());  // and the check of it found nothing to report
}

TEST_F(Compiler, MissingAffectsFileIsReportedAndTheCompileGoesOn) {
  sword(1).affectsFile = "3000.obe";
  sword(2);
  compileObjectFile(m);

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

// A work directory that cannot be reached, or an affects file that is there and cannot be
// read, would cost its entries their affects and extra descriptions: the object file is not
// written, the earlier one stays, and the report names every affects file not read. The trap
// speaks once.
TEST_F(Compiler, AffectsThatCannotBeReadKeepTheEarlierFile) {
  sword(1);
  compileObjectFile(m);
  const std::string earlier = objectFile();
  sword(1).affectsFile = "3000.obe";
  sword(2);
  sword(3).affectsFile = "3002.obe";
  writeAffects("3002.obe", crlfLines({"A", "18 2"}));
  const struct {
    const char* name;
    std::function<void()> spoil;
    std::string trapRow;
    std::string first;
  } cases[] = {
      {"a drive that does not exist", [&] { m.settings.workDrive = "1:"; }, "ErrorLevel=  68",
       "error: #3000: the affects file 3000.obe cannot be read (ErrorLevel 68)"},
      {"the work directory gone", [&] { m.settings.workPath = "\\QMW\\GONE\\"; }, "Path NOT found",
       "error: #3000: the affects file 3000.obe cannot be read (Path NOT found)"},
      {"an affects file that is a directory",
       [&] { fs::create_directory(drive.workDir() / "3000.obe"); }, "Path/File access error",
       "error: #3000: the affects file 3000.obe cannot be read (Path/File access error)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Settings settings = m.settings;
    c.spoil();
    con.delays.clear();
    m.menuMessage.clear();  // as the main menu leaves it
    if (std::string(c.trapRow).starts_with("ErrorLevel")) con.answer("");  // the trap's prompt
    con.key("\r");                                                         // the report
    compileObjectFile(m);
    EXPECT_EQ(con.keysLeft(), 0u);
    EXPECT_TRUE(con.everShowed(6, c.trapRow) || con.everShowed(5, c.trapRow));
    EXPECT_EQ(con.delays.size(), 1u);
    EXPECT_EQ(con.screen().rowText(5), c.first);
    EXPECT_EQ(con.screen().rowText(6),
              "error: #3002: the affects file 3002.obe cannot be read (not read)");
    EXPECT_NE(screenText().find("30.obj was not written"), std::string::npos) << screenText();
    EXPECT_EQ(objectFile(), earlier);
    EXPECT_EQ(std::distance(fs::directory_iterator(drive.programDir()), fs::directory_iterator()),
              2);  // WORK and 30.obj: no temporary left
    EXPECT_FALSE(m.files.isOpen(1));
    EXPECT_FALSE(m.files.isOpen(2));
    EXPECT_EQ(m.menuMessage, "");
    m.settings = settings;
    fs::remove_all(drive.workDir() / "3000.obe");
  }
}

TEST_F(Compiler, NewBaseWritesANewFileAndLeavesTheOld) {
  sword(1);
  compileObjectFile(m);
  const std::string old = objectFile();
  m.settings.vnumBase = 31;
  sword(100);
  compileObjectFile(m);
  EXPECT_EQ(objectFile(), old);
  EXPECT_EQ(objectFile("31.obj"),
            "#3100\r\n" + kSwordEntryAfterVnum + "#3199\r\n" + kSwordEntryAfterVnum + "$\r\n");
}

TEST_F(Compiler, ObjectFileThatCannotBeCreatedAbortsTheCompile) {
  sword(1);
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
  for (int line = 0; line < 250; ++line) big += "A\r\n" + std::string(400, '1') + "\r\n";
  writeAffects("3000.obe", big);
  sword(1).affectsFile = "3000.obe";
  sword(2);
  {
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
  m.settings.vnumBase = 100000;
  sword(1);
  sword(2);
  sword(100);
  con.answer("");  // the check reports vnums past the server's
  compileObjectFile(m);
  EXPECT_EQ(objectFile("100000.obj"), "#10000000\r\n" + kSwordEntryAfterVnum + "#10000001\r\n" +
                                          kSwordEntryAfterVnum + "#10000099\r\n" +
                                          kSwordEntryAfterVnum + "$\r\n");
}

// The faults a builder can type on the screens, each in an item of its own.
class CompileReport : public Compiler {
 protected:
  void typedFaults() {
    sword(1).aliasList = "";
    sword(2).weight = " 2.5";
    sword(3).cost = " 1E+08";
    sword(4).affectsFile = "3003.obe";
    writeAffects("3003.obe", crlfLines({"A", " "}));  // both answers left empty
    sword(5).affectsFile = "3004.obe";
    writeAffects("3004.obe", crlfLines({"A", "17 minus"}));
  }
};

TEST_F(CompileReport, ListsEachFaultWithItsVnumAndSaysTheServerWillNotLoadTheFile) {
  typedFaults();
  con.answer("");
  compileObjectFile(m);
  const std::string expected[] = {
      "",
      "",
      "",
      "",
      "Checked 30.obj: 4 errors, 0 warnings, 0 notes.",
      "",
      "error: #3000, alias list: empty (the server's \"Null obj name\"); the server stops",
      "  at this line",
      // The server stops at the first: the others it would meet only once that is mended.
      "error: #3001, weight: 2.5 is not a whole number",
      "error: #3003, affect: the line holds nothing but blanks",
      "error: #3004, affect modifier: \"minus\" is not a number",
      "",
      "The server will not load this file: it stops its boot at the first error.",
      "Press <ENTER> to continue.",
      "",
  };
  EXPECT_NE(con.screen().rowText(3).find(": CompileFile"), std::string::npos);
  for (int row = 4; row <= 15; ++row) {
    EXPECT_EQ(con.screen().rowText(row), expected[row - 1]) << "row " << row;
  }
  EXPECT_EQ(con.keysLeft(), 0u);
  // The grade stands out; the rest is in the default colour.
  EXPECT_EQ(con.screen().colorAt(7, 1), static_cast<int>(m.settings.highlightColor));
  EXPECT_EQ(con.screen().colorAt(7, 6), static_cast<int>(m.settings.defaultColor));
}

TEST_F(CompileReport, ExponentCostIsWrittenInDigitsAndStaysAsStored) {
  sword(1).cost = " 1E+08";
  sword(2).rentPerDay = " 1.5E+07";
  sword(3).cost = " 3E+09";  // past the server's numbers: written as stored, and reported
  con.answer("");
  compileObjectFile(m);
  const std::string file = objectFile();
  EXPECT_NE(
      file.find("#3000\r\n" + kSwordEntryAfterVnum.substr(0, kSwordEntryAfterVnum.size() - 15) +
                "15  100000000  100\r\n"),
      std::string::npos)
      << file;
  EXPECT_NE(file.find("15  5000  15000000\r\n"), std::string::npos) << file;
  EXPECT_NE(file.find("15  3E+09  100\r\n"), std::string::npos) << file;
  EXPECT_EQ(m.table[1].cost, " 1E+08");
  EXPECT_EQ(m.table[2].rentPerDay, " 1.5E+07");
  EXPECT_EQ(con.screen().rowText(5), "Checked 30.obj: 1 error, 0 warnings, 0 notes.");
  EXPECT_EQ(con.screen().rowText(7),
            "error: #3002, cost: 3E+09 is written with an exponent, not in digits; the server");
}

TEST_F(CompileReport, WarningsAloneAreReportedWithoutTheRefusal) {
  m.settings.vnumBase = 328;  // vnums past what the server holds
  sword(1).weight = "-3";
  con.answer("");
  compileObjectFile(m);
  EXPECT_EQ(con.screen().rowText(5), "Checked 328.obj: 0 errors, 2 warnings, 0 notes.");
  EXPECT_EQ(con.screen().rowText(7).substr(0, 46),
            "warning: #32800, vnum: 32800 is above 32767, t");
  EXPECT_EQ(con.screen().rowText(9),
            "warning: #32800, weight: -3 is negative; the server logs it and goes on");
  EXPECT_EQ(con.screen().rowText(11), "The server loads this file, but not all of it as written.");
  EXPECT_EQ(con.screen().rowText(12), "Press <ENTER> to continue.");
}

TEST_F(CompileReport, NotesAloneAndACleanFileReturnAtOnce) {
  sword(1).affectsFile = "3000.obe";
  writeAffects("3000.obe", crlfLines({"A", "0 1"}));  // a location that changes nothing
  sword(2);
  compileObjectFile(m);  // no key given: waiting for one would fail the test
  EXPECT_EQ(con.screen().rowText(6), "Compiling Object  100  of 100.");
}

TEST_F(CompileReport, ManyProblemsComeAPageAtATime) {
  // Warnings, which the server reads on after, so that every one is listed.
  for (int item = 1; item <= 30; ++item) sword(item).rentPerDay = " -5";
  con.key("x");  // any key for the next page
  con.answer("");
  compileObjectFile(m);
  // The first page: the summary, a blank row and the first 18 problems on rows 5 to 24.
  const Screen* first = nullptr;
  for (const Screen& s : con.frames) {
    if (s.rowText(25).starts_with("Press any key to continue . . .")) first = &s;
  }
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->rowText(5), "Checked 30.obj: 0 errors, 30 warnings, 0 notes.");
  EXPECT_EQ(first->rowText(7).substr(0, 15), "warning: #3000,");
  EXPECT_EQ(first->rowText(24).substr(0, 15), "warning: #3017,");
  // The second page goes on under the title bar with the next problem.
  EXPECT_NE(con.screen().rowText(3).find(": CompileFile"), std::string::npos);
  EXPECT_EQ(con.screen().rowText(5).substr(0, 15), "warning: #3018,");
  EXPECT_EQ(con.screen().rowText(16).substr(0, 15), "warning: #3029,");
  EXPECT_EQ(con.screen().rowText(17), "");
  EXPECT_EQ(con.screen().rowText(18).substr(0, 35), "The server loads this file, but not");
  EXPECT_EQ(con.screen().rowText(19), "Press <ENTER> to continue.");
  EXPECT_EQ(con.keysLeft(), 0u);
}

}  // namespace
}  // namespace qm
