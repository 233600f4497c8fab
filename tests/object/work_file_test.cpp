/*
 * Saves and loads the object table as a text work file, driven by answers queued on a scripted
 * console, and checks the bytes on disk, the table, the number base and the screen rows. Each test
 * queues the file name before calling the operation, because the operation takes its answers from
 * that queue as it runs. Round trips compare whole tables or whole files. The failure tests also
 * check that the table, the base or the earlier file is left as it was.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>

#include "cli/work_file_lines.h"
#include "object/store/store.h"
#include "shell/shell.h"
#include "support/comma_locale.h"
#include "support/file_size_limit.h"
#include "support/test_drive.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

class WorkFile : public ::testing::Test, public test::ModuleFixture {
 protected:
  fs::path workPath(const std::string& name) const { return drive.workDir() / name; }

  // Items with texts a careless reader or writer would damage.
  void fillTable() {
    ObjectRecord& sword = m.table[1];
    sword.inUse = 1;
    sword.aliasList = "sword long shiny";
    sword.shortDescription = "a long, green stick";
    sword.longDescription = "  He said \"hello, there\" ";
    sword.actionDescription = "\"quoted\"";
    sword.typeFlag = "5";
    sword.extraFlags = "65";
    sword.wearFlags = "8193";
    sword.value0 = " 0";
    sword.value1 = "2";
    sword.value2 = "-3";
    sword.value3 = "11";
    sword.weight = " 15";
    sword.cost = " 5000";
    sword.rentPerDay = " 100";
    sword.affectsFile = "3000.obe";
    // A negative fraction shows that the in-use number is kept as a number, not reduced to a yes
    // or no.
    m.table[2].inUse = -2.5;
    // Bytes above 127, a tab and a closing comma must come back byte for byte.
    m.table[2].longDescription = "caf\xc3\xa9 \x82\t,";
    m.table[100].inUse = 0;  // not present, yet its texts are kept
    m.table[100].aliasList = "a deleted, but named, thing";
    // A single blank differs from an empty text, so a reader that trims lines would fail the table
    // comparison.
    m.table[100].affectsFile = " ";
  }

  void save(const std::string& name) {
    con.answer(name);
    saveWorkFile(m);
  }
  void load(const std::string& name) {
    con.answer(name);
    loadWorkFile(m);
  }
};

// A number line: a blank or the minus, the digits, a blank, whatever the width of the number.
TEST(WorkFileNumberLine, ABlankOrAMinusTheDigitsABlank) {
  EXPECT_EQ(wholeNumberLine(0), " 0 ");
  EXPECT_EQ(wholeNumberLine(1), " 1 ");
  EXPECT_EQ(wholeNumberLine(-1), "-1 ");
  EXPECT_EQ(wholeNumberLine(INT_MAX), " 2147483647 ");
  EXPECT_EQ(wholeNumberLine(INT_MIN), "-2147483648 ");
  // LLONG_MIN has no positive counterpart in its own type and ULLONG_MAX fits no signed one, so
  // digits got by plain negation or through a signed cast would come out wrong here.
  EXPECT_EQ(wholeNumberLine(LLONG_MIN), "-9223372036854775808 ");
  EXPECT_EQ(wholeNumberLine(ULLONG_MAX), " 18446744073709551615 ");
}

TEST_F(WorkFile, SaveAfterStartUpWritesOneHundredEmptyRecords) {
  save("zone30");
  // The layout is one base line, then 16 lines for each of 100 items: the in-use number and
  // fifteen texts. That makes 1 + 100 * 16 = 1601 lines, each ended by CR LF.
  std::string expected = " 100 \r\n";
  for (int i = 0; i < 100; ++i) {
    expected += " 0 \r\n";
    for (int line = 0; line < 15; ++line) expected += "\r\n";
  }
  EXPECT_EQ(test::TestDrive::readFile(workPath("zone30")), expected);

  const Screen& s = con.screen();
  EXPECT_NE(s.rowText(3).find(": Save File"), std::string::npos);
  EXPECT_EQ(s.rowText(6), "Filename (or blank to cancel): zone30");
  EXPECT_EQ(s.rowText(7), "Current Path: C:\\QMW\\WORK\\");
  EXPECT_EQ(s.colorAt(7, 1), 3);
  // The label "Current Path: " fills columns 1 to 14, so columns 15 and 26 are the first and last
  // characters of the 12-character path, which has its own colour.
  EXPECT_EQ(s.colorAt(7, 15), 4);
  EXPECT_EQ(s.colorAt(7, 26), 4);
  EXPECT_TRUE(con.delays.empty());
  EXPECT_FALSE(m.files.isOpen(1));
}

TEST_F(WorkFile, SaveThenLoadGivesBackEveryField) {
  fillTable();
  m.settings.vnumBase = 31;
  save("zone31");
  const ObjectTable saved = m.table;

  std::string bytes = test::TestDrive::readFile(workPath("zone31"));
  std::string item1 = test::crlfLines(
      {" 1 ", "sword long shiny", "a long, green stick", "  He said \"hello, there\" ",
       "\"quoted\"", "5", "65", "8193", " 0", "2", "-3", "11", " 15", " 5000", " 100", "3000.obe"});
  // The 6 is the length of the base line " 31 " with its CR LF, so the comparison covers that line
  // and the whole first record.
  EXPECT_EQ(bytes.substr(0, 6 + item1.size()), " 31 \r\n" + item1);
  EXPECT_NE(bytes.find("\r\n-2.5 \r\n"), std::string::npos);

  m.table = ObjectTable{};
  // Item 7 is empty in the saved table, so this leftover must be overwritten by the load, not
  // merged with it.
  m.table[7].inUse = 1;
  m.table[7].aliasList = "left over";
  m.settings.vnumBase = 30;
  con.key("L").answer("zone31");
  // The menu keeps asking for keys, so the script running out is what ends it. The exception
  // therefore also shows that the load came back to the menu.
  EXPECT_THROW(mainMenu(m), ScriptExhausted);
  EXPECT_EQ(m.table, saved);
  EXPECT_EQ(m.settings.vnumBase, 31);
  EXPECT_EQ(con.screen().rowText(13), "VNum Base=  31");
  EXPECT_NE(con.screen().rowText(3).find(": Main Menu"), std::string::npos);
  EXPECT_FALSE(m.files.isOpen(1));
}

TEST_F(WorkFile, LoadReadsLfLinesNumberLinesAndStopsAtLine1601) {
  std::string file = "  42 and more\n";
  // "1e0" reads as 1, so an exponent is accepted; the fifteen bare line ends are item 1's empty
  // texts.
  file += "1e0\n" + std::string(15, '\n');
  // Fourteen empty texts put "last" on the record's fifteenth text line, which is affectsFile. A
  // reader one line out of step would put it elsewhere.
  file += "junk\n" + std::string(14, '\n') + "last\n";
  for (int i = 3; i <= kItems; ++i) file += " 0 \n" + std::string(15, '\n');
  file += "line 1602\n";
  test::TestDrive::writeFile(workPath("plain"), file);
  load("plain");
  EXPECT_TRUE(con.delays.empty());
  EXPECT_EQ(m.settings.vnumBase, 42);
  EXPECT_EQ(m.table[1].inUse, 1);
  EXPECT_EQ(m.table[2].inUse, 0);  // a line that does not begin with a number
  EXPECT_EQ(m.table[2].affectsFile, "last");
  EXPECT_EQ(m.table[100], ObjectRecord{});
}

TEST_F(WorkFile, LoadTakesAZeroBaseAsItIs) {
  save("zone");
  std::string bytes = test::TestDrive::readFile(workPath("zone"));
  // Only the first line is swapped: the substring starts at its CR LF, so the hundred records stay
  // as saved.
  test::TestDrive::writeFile(workPath("zone"), " 0 " + bytes.substr(bytes.find("\r\n")));
  load("zone");
  EXPECT_EQ(m.settings.vnumBase, 0);
}

TEST_F(WorkFile, EmptyAnswerCancelsAndBlanksAreAName) {
  fillTable();
  const ObjectTable before = m.table;
  save("");
  load("");
  EXPECT_TRUE(fs::is_empty(drive.workDir()));
  EXPECT_EQ(m.table, before);
  EXPECT_EQ(m.settings.vnumBase, 100);
  EXPECT_EQ(con.screen().rowText(6), "Filename (or blank to cancel):");
  EXPECT_NE(con.screen().rowText(3).find(": Load File"), std::string::npos);
  EXPECT_TRUE(con.delays.empty());

  save("  ");
  EXPECT_TRUE(fs::exists(workPath("  ")));
}

TEST_F(WorkFile, MissingFileIsReportedAndChangesNothing) {
  fillTable();
  const ObjectTable before = m.table;
  load("nosuch");
  EXPECT_EQ(con.screen().rowText(5), "File Not Found!");
  EXPECT_NE(con.screen().rowText(3).find(": Load File"), std::string::npos);
  EXPECT_EQ(con.delays.size(), 1u);
  EXPECT_EQ(m.table, before);
  EXPECT_EQ(m.settings.vnumBase, 100);
  EXPECT_FALSE(m.files.isOpen(1));
}

TEST_F(WorkFile, ShortFileIsReportedOnceAndChangesNothing) {
  m.settings.vnumBase = 31;
  fillTable();
  save("full");
  std::string full = test::TestDrive::readFile(workPath("full"));
  fillTable();
  // The text and base in memory now differ from those in the file, so even a load that got only
  // partway would show.
  m.table[1].shortDescription = "in memory";
  m.settings.vnumBase = 30;
  const ObjectTable before = m.table;

  // Where it ends is said, with the record it ends in; nothing is asked.
  const struct {
    // The item named is the one whose record holds the first absent line: (lines - 1) / 16 + 1 in
    // whole numbers. For 17 that is 2, since item 1 ends exactly there; for 800 it is 50.
    std::size_t lines;
    const char* where;
  } cases[] = {{0, "it is empty"},
               {1, "it ends after line 1, in the record of item 1"},
               {2, "it ends after line 2, in the record of item 1"},
               {17, "it ends after line 17, in the record of item 2"},
               {800, "it ends after line 800, in the record of item 50"},
               {1600, "it ends after line 1600, in the record of item 100"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    std::size_t end = 0;
    // Each pass moves end just beyond the next CR LF, so the cut falls between lines; with 0 lines
    // it stays 0 and the file is empty.
    for (std::size_t i = 0; i < c.lines; ++i) end = full.find("\r\n", end) + 2;
    test::TestDrive::writeFile(workPath("short"), full.substr(0, end));
    con.delays.clear();
    con.answer("short").answer("");  // the name, then ENTER under the report
    loadWorkFile(m);
    std::string shown;
    // The report may wrap over several rows, so they are stripped of leading blanks and joined by
    // single ones. The check then doesn't depend on where the wrap falls.
    for (int row = 5; row <= 8; ++row) {
      std::string text = con.screen().rowText(row);
      text.erase(0, text.find_first_not_of(' ') == std::string::npos ? text.size()
                                                                     : text.find_first_not_of(' '));
      shown += (shown.empty() || text.empty() ? "" : " ") + text;
    }
    EXPECT_NE(shown.find("C:\\QMW\\WORK\\short is not a whole work file: " + std::string(c.where) +
                         "; a work file has 1,601 lines."),
              std::string::npos)
        << shown;
    EXPECT_FALSE(con.everShowed(6, "ErrorLevel=  62"));
    EXPECT_EQ(con.keysLeft(), 0u);
    EXPECT_EQ(m.table, before);
    EXPECT_EQ(m.settings.vnumBase, 30);
    EXPECT_FALSE(m.files.isOpen(1));
  }
  // The whole file, one line more than the last row, loads.
  test::TestDrive::writeFile(workPath("short"), full);
  con.answer("short");
  loadWorkFile(m);
  EXPECT_EQ(m.settings.vnumBase, 31);
}

TEST_F(WorkFile, SaveThatFailsHalfWayKeepsTheEarlierFile) {
  save("zone30");
  const std::string earlier = test::TestDrive::readFile(workPath("zone30"));
  // One 200-character text in each of 100 items already makes 20,000 bytes, more than the 16,384
  // allowed below, so the save must fail partway.
  for (int item = 1; item <= kItems; ++item) {
    m.table[item].inUse = 1;
    for (auto text : kRecordTexts) m.table[item].*text = std::string(200, 'x');
  }
  {
    test::FileSizeLimit limit(16 * 1024);
    save("zone30");
  }
  EXPECT_TRUE(con.everShowed(5, "Disk Full"));
  EXPECT_EQ(con.delays.size(), 1u);  // reported once: the save stopped there
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_EQ(test::TestDrive::readFile(workPath("zone30")), earlier);
  // One entry in the directory means that the failed save left no partial file beside the earlier
  // one.
  EXPECT_EQ(std::distance(fs::directory_iterator(drive.workDir()), fs::directory_iterator()), 1);
  EXPECT_FALSE(m.files.isOpen(1));
}

TEST_F(WorkFile, NameThatCannotBeOpenedIsReportedOnce) {
  save("NODIR\\zone30");
  EXPECT_EQ(con.screen().rowText(5), "Path NOT found");
  EXPECT_NE(con.screen().rowText(3).find(": Save File"), std::string::npos);
  EXPECT_EQ(con.delays.size(), 1u);

  // A drive that does not exist leaves no sentinel; still nothing is written or read.
  m.settings.workDrive = "1:";
  for (auto operation : {saveWorkFile, loadWorkFile}) {
    // The delays add up across calls, so they are cleared to count one report for each operation.
    con.delays.clear();
    con.answer("zone30").answer("");  // the name, then ENTER at the trap's prompt
    operation(m);
    EXPECT_EQ(con.screen().rowText(6), "ErrorLevel=  68");
    EXPECT_EQ(con.delays.size(), 1u);
  }
  EXPECT_EQ(m.settings.vnumBase, 100);
  EXPECT_TRUE(fs::is_empty(drive.workDir()));
}

TEST_F(WorkFile, NumbersKeepTheirDecimalPointInACommaLocale) {
  test::CommaDecimalLocale locale;
  // Without a comma locale in force the checks below would pass without proving anything, so the
  // test stops here.
  ASSERT_TRUE(locale.active()) << "no locale with a decimal comma could be made";
  // The base, then each of the hundred records: its in-use number and fifteen empty texts.
  std::string file = " 2.5 \r\n";
  for (int i = 1; i <= 100; ++i) {
    file += (i == 1 ? " 1.5 " : " 0 ") + std::string("\r\n");
    for (int t = 0; t < 15; ++t) file += "\r\n";
  }
  test::TestDrive::writeFile(workPath("decimal"), file);
  load("decimal");
  // 2.5 and 1.5 are exact in binary, so plain equality is enough. A conversion that followed the
  // locale would stop at the point and give 2 and 1.
  EXPECT_EQ(m.settings.vnumBase, 2.5f);
  EXPECT_EQ(m.table[1].inUse, 1.5f);
  save("again");
  // Saving again must reproduce the file byte for byte, which also catches a comma written in
  // place of the point.
  EXPECT_EQ(test::TestDrive::readFile(workPath("again")), file);
}

}  // namespace
}  // namespace qm
