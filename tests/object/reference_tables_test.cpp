/*
 * Checks how showReferenceTable puts a text table from the program directory on the screen, and
 * whether the tables shipped with the sources suit it. Most tests write a small table or leave it
 * out, draw the title, place the cursor as a caller would, and then read back the rows, the cursor
 * and the open files. The last two tests take the real tables from the source tree, to check their
 * size and numbers and to show them.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "object/editor/editor.h"
#include "shell/shell.h"
#include "support/test_drive.h"

namespace qm {
namespace {

using test::crlfLines;
using test::ModuleFixture;
using test::TestDrive;

struct ReferenceTable : ::testing::Test, ModuleFixture {
  const Screen& screen() { return con.screen(); }
  // The blank-row checks need the rows of the previous pass gone: Affects ends on row 12, where
  // the next table, starting at row 9, expects a blank.
  void startScreen() {
    m.screenTitle = ": Edit Object";
    drawTitleBar(m);
  }
};

// The file is opened under one spelling and reported under another, so both are kept; row is where
// the first line, or the failure line, must appear.
struct TableCase {
  const char* opened;
  const char* failureName;
  int row;
};

const TableCase kTables[] = {
    {"Affects.txt", "Affects.TXT", 10},
    {"spells.txt", "Spells.TXT", 9},
    {"weapons.txt", "Weapons.TXT", 9},
    {"Drinks.txt", "Drinks.TXT", 9},
};

TEST_F(ReferenceTable, ListsTheLinesUnchangedFromTheirRow) {
  for (const TableCase& t : kTables) {
    SCOPED_TRACE(t.opened);
    // The leading blanks, commas and quotes show that a line is taken whole and not split into
    // fields.
    TestDrive::writeFile(drive.programDir() / t.opened,
                         crlfLines({"first line", "   2, with commas, \"and quotes\"", "last"}));
    startScreen();
    // The value screens place the cursor at row 9; the affects table goes to row 10 itself.
    m.con.locate(9, 1);
    showReferenceTable(m, t.opened);
    EXPECT_EQ(screen().rowText(t.row - 1), "");
    EXPECT_EQ(screen().rowText(t.row), "first line");
    EXPECT_EQ(screen().rowText(t.row + 1), "   2, with commas, \"and quotes\"");
    EXPECT_EQ(screen().rowText(t.row + 2), "last");
    EXPECT_EQ(screen().rowText(t.row + 3), "");
    EXPECT_EQ(screen().row(), t.row + 3);
    EXPECT_EQ(screen().col(), 1);
    EXPECT_FALSE(m.files.isOpen(1));
    EXPECT_FALSE(m.files.isOpen(2));
  }
  EXPECT_TRUE(con.delays.empty());  // no pause: the caller's prompt follows at once
}

TEST_F(ReferenceTable, AnEmptyTablePrintsNothing) {
  TestDrive::writeFile(drive.programDir() / "weapons.txt", "");
  startScreen();
  m.con.locate(9, 1);
  showReferenceTable(m, "weapons.txt");
  // Starting at row 5 also covers the place of the "File Not Found!" report, so an empty table
  // must not pass for a missing one.
  for (int row = 5; row <= 25; ++row) EXPECT_EQ(screen().rowText(row), "") << row;
  EXPECT_EQ(screen().row(), 9);
}

TEST_F(ReferenceTable, MissingTableShowsTheReportAndTheFailureLineInItsPlace) {
  for (const TableCase& t : kTables) {
    SCOPED_TRACE(t.opened);
    startScreen();
    m.con.locate(9, 1);
    // The list of pauses grows over the passes, so each pass compares with its own starting count.
    std::size_t delays = con.delays.size();
    showReferenceTable(m, t.opened);
    EXPECT_EQ(con.delays.size(), delays + 1);  // the trap's pause
    EXPECT_NE(screen().rowText(3).find(": Edit Object"), std::string::npos);
    EXPECT_EQ(screen().rowText(5), "File Not Found!");
    EXPECT_EQ(screen().rowText(t.row), std::string("Cannot find file: C:\\QMW\\") + t.failureName);
    EXPECT_EQ(screen().row(), t.row + 1);
    EXPECT_FALSE(m.files.isOpen(1));
    EXPECT_FALSE(m.files.isOpen(2));
  }
}

TEST_F(ReferenceTable, LooksInTheProgramDirectoryOnly) {
  // The same name in the work directory must not be picked up, so the first call has to fail.
  TestDrive::writeFile(drive.workDir() / "spells.txt", crlfLines({"in the work directory"}));
  std::filesystem::create_directories(drive.drive('C') / "TABLES");
  m.settings.programPath = "\\TABLES\\";
  startScreen();
  m.con.locate(9, 1);
  showReferenceTable(m, "spells.txt");
  EXPECT_EQ(screen().rowText(9), "Cannot find file: C:\\TABLES\\Spells.TXT");

  TestDrive::writeFile(drive.drive('C') / "TABLES" / "spells.txt", crlfLines({"1 armor"}));
  startScreen();
  m.con.locate(9, 1);
  showReferenceTable(m, "spells.txt");
  EXPECT_EQ(screen().rowText(9), "1 armor");
}

TEST_F(ReferenceTable, AFailureWithoutMessageReadsNothing) {
  m.settings.programDrive = "9:";  // no such drive: the trap asks before it goes on
  // Serves the trap's prompt. That no key is left afterwards shows the prompt did come.
  con.answer("");
  startScreen();
  m.con.locate(9, 1);
  showReferenceTable(m, "Drinks.txt");
  EXPECT_EQ(screen().rowText(5), "UnDefined Error. Contact " + m.maintainerContact);
  EXPECT_EQ(screen().rowText(9), "Cannot find file: 9:\\QMW\\Drinks.TXT");
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_FALSE(m.files.isOpen(1));
  EXPECT_FALSE(m.files.isOpen(2));
}

TEST_F(ReferenceTable, LeavesTheCallersHeldFileOpen) {
  TestDrive::writeFile(drive.programDir() / "Affects.txt", crlfLines({"table"}));
  const std::string name = "C:\\QMW\\WORK\\held.obe";
  // The table has to be there first, because the second pass removes it. Both lines in the held
  // file show that neither showing a table nor reporting a missing one closes file 1.
  for (bool tableThere : {true, false}) {
    SCOPED_TRACE(tableThere);
    if (!tableThere) std::filesystem::remove(drive.programDir() / "Affects.txt");
    ASSERT_TRUE(m.files.openWrite(1, name));
    m.files.hold(1);
    m.files.writeLine(1, "before");
    startScreen();
    showReferenceTable(m, "Affects.txt");
    EXPECT_EQ(screen().rowText(10),
              tableThere ? "table" : "Cannot find file: C:\\QMW\\Affects.TXT");
    EXPECT_TRUE(m.files.writeLine(1, "after"));
    EXPECT_TRUE(m.files.close(1));
    EXPECT_EQ(TestDrive::readFile(drive.workDir() / "held.obe"), crlfLines({"before", "after"}));
  }
}

// The tables the kit installs into the program directory.
std::filesystem::path shippedTable(const char* name) {
  return std::filesystem::path(QMW_SOURCE_DIR) / "data" / name;
}

// Splits at CR LF, so "a\r\nb\r\n" gives two lines and no empty third. A last line without CR LF
// fails the test and ends the loop, as there is no next start.
std::vector<std::string> shippedLines(const char* name) {
  std::string bytes = TestDrive::readFile(shippedTable(name));
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << name << ": a line without CR LF at byte " << start;
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// The numbers a table offers: each starts a line or a column (after two blanks) and stands
// before a blank and a word; numbers in the prose between single blanks do not count.
std::set<int> numbersListed(const std::vector<std::string>& lines) {
  std::set<int> numbers;
  // In "1 armor  2 bless" both numbers match; in "roll 3 dice" the 3 has a single blank before it
  // and does not.
  const std::regex entry(R"((^\s*|\s\s)(-?\d+) [A-Za-z])");
  for (const std::string& line : lines) {
    for (std::sregex_iterator it(line.begin(), line.end(), entry), end; it != end; ++it) {
      numbers.insert(std::stoi((*it)[2]));
    }
  }
  return numbers;
}

std::set<int> range(int from, int to) {
  std::set<int> numbers;
  for (int n = from; n <= to; ++n) numbers.insert(n);
  return numbers;
}

TEST_F(ReferenceTable, ShippedTablesFitBelowTheirRowAndListTheServersNumbers) {
  std::set<int> spells = range(1, 51);
  spells.insert({201, -1});
  const struct {
    const char* name;
    // Sixteen lines from row 9 and fifteen from row 10 both end on row 24.
    std::size_t maxLines;
    std::set<int> numbers;
  } tables[] = {
      {"Affects.txt", 15, range(1, 24)},
      {"spells.txt", 16, spells},
      {"weapons.txt", 16, range(0, 14)},
      {"Drinks.txt", 16, range(0, 15)},
  };
  for (const auto& t : tables) {
    SCOPED_TRACE(t.name);
    const std::vector<std::string> lines = shippedLines(t.name);
    EXPECT_LE(lines.size(), t.maxLines);
    for (const std::string& line : lines) EXPECT_LE(line.size(), 79u) << line;
    // Comparing whole sets catches a number missing from the table as well as one too many.
    EXPECT_EQ(numbersListed(lines), t.numbers);
  }
}

TEST_F(ReferenceTable, ShippedTableLeavesThePromptRowsInPlace) {
  for (const TableCase& t : kTables) {
    SCOPED_TRACE(t.opened);
    // copy_file refuses an existing target by default, so each table may be copied only once into
    // this drive.
    std::filesystem::copy_file(shippedTable(t.opened), drive.programDir() / t.opened);
    startScreen();
    // Stands in for a caller's prompt; a table that scrolled the screen would move it off row 6.
    m.con.locate(6, 1);
    m.con.print("prompt row");
    m.con.locate(9, 1);
    showReferenceTable(m, t.opened);
    EXPECT_EQ(screen().rowText(6), "prompt row");
    EXPECT_EQ(screen().rowText(t.row), shippedLines(t.opened).front());
  }
}

}  // namespace
}  // namespace qm
