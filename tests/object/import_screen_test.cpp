/*
 * Plays queued keys into loadWorkFile and checks what the load does when the file named is an
 * object file and not a work file. A test puts files in the work directory, queues the answers on
 * con, runs the load, and then reads the table and settings in m, the files on disk and the rows
 * of the screen. The answers must be queued before the call, since the load takes them while it
 * runs. A load that is refused, declined or fails has to leave the table as it was, so those tests
 * compare it with a copy made before.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "object/store/store.h"
#include "support/test_drive.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::crlfLines;
using test::ModuleFixture;
using test::TestDrive;

const fs::path kFixtures = fs::path(QMW_FIXTURE_DIR) / "import";
// The 1 counts affects files whose contents the import would change. Files that already hold the
// same bytes, or are not there yet, do not add to it.
const char* kQuestion = "Replace 1 affects files in the work directory? (y/n)";

// two_zones.obj holds #3000, #3002, #3017, #3099 and #3105, so no entry falls on item 7 (vnum
// 3006). The mark set there tells the outcomes apart: gone after an import, still there when
// nothing was changed.
struct LoadObjectFile : ::testing::Test, ModuleFixture {
  LoadObjectFile() {
    fs::copy_file(kFixtures / "two_zones.obj", drive.workDir() / "two_zones.obj");
    m.table[7].aliasList = "in memory before";
  }
  std::string file(const std::string& name) { return TestDrive::readFile(drive.workDir() / name); }
  // The last kept frame that shows `text` on `row`.
  const Screen* frameShowing(int row, const std::string& text) {
    // Searches from the newest frame back, then tries the screen as it stands, which need not be
    // among the kept frames. Null means the text was on that row in none of them.
    for (auto f = con.frames.rbegin(); f != con.frames.rend(); ++f) {
      if (f->rowText(row) == text) return &*f;
    }
    return con.screen().rowText(row) == text ? &con.screen() : nullptr;
  }
};

TEST_F(LoadObjectFile, ImportsTheZoneOfItsFirstEntryAndNamesTheRest) {
  con.answer("two_zones.obj").answer("");
  loadWorkFile(m);
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_EQ(m.settings.vnumBase, 30);
  EXPECT_EQ(m.table[1].aliasList, "lantern brass");
  EXPECT_EQ(m.table[1].affectsFile, "3000.obe");
  EXPECT_EQ(m.table[7], ObjectRecord{});  // the whole table is replaced
  EXPECT_EQ(m.table[100].cost, " 1E+07");
  // It would be item 6 of its own zone (3105 - 3100 + 1), so a load that mixed the zones would
  // show here.
  EXPECT_EQ(m.table[6].aliasList, "");  // #3105 is of zone 31
  EXPECT_EQ(file("3000.obe"), crlfLines({"E", "lantern brass~", "Soot blackens the glass.",
                                         "The handle is worn smooth.", "~", "E", "hook~",
                                         "An iron hook holds it.~", "A", "17 -1", "A", "18 2"}));
  EXPECT_TRUE(fs::exists(drive.workDir() / "3099.obe"));
  EXPECT_FALSE(fs::exists(drive.workDir() / "3105.obe"));
  EXPECT_FALSE(fs::exists(drive.workDir() / "zone30"));  // the table is in memory only

  const Screen& s = con.screen();
  EXPECT_NE(s.rowText(3).find(": Load File"), std::string::npos);
  EXPECT_EQ(s.rowText(5),
            "#3000, action description: 2 lines joined: a work file holds one line a text");
  EXPECT_EQ(s.rowText(6), "Left out: 1 object of zone 31 (#3105); a work file holds one zone.");
  EXPECT_EQ(s.rowText(7), "");
  EXPECT_EQ(s.rowText(8), "Press <ENTER> to continue.");
}

TEST_F(LoadObjectFile, SaysWhatTheServerMakesOfTheEntriesTakenInAndOfNoOthers) {
  const std::string heavy = "~\na rock~\nA rock.~\n~\n13 0 1\n0 0 0 0\n-3 0 0\n";
  TestDrive::writeFile(drive.workDir() / "rocks.obj", "#3000\nrock" + heavy + "#3100\nstone" +
                                                          heavy + "#99999\nend" + heavy +
                                                          "#3001\npebble" + heavy + "$\n");
  con.answer("rocks.obj").answer("");
  loadWorkFile(m);
  EXPECT_EQ(m.table[1].aliasList, "rock");
  EXPECT_EQ(m.table[2], ObjectRecord{});  // #3001 comes after the end the server sees
  const Screen& s = con.screen();
  EXPECT_EQ(s.rowText(5).rfind("#3000, weight: -3 is negative", 0), 0u) << s.rowText(5);
  // Too long for a row: broken at a blank.
  EXPECT_EQ(s.rowText(6),
            "#99999, vnum: 99999 is 99999 or more: the server ends the file here and reads");
  EXPECT_EQ(s.rowText(7), "  neither this entry nor any after it");
  EXPECT_EQ(s.rowText(8),
            "#3001, the server never reads this entry: it stopped reading the file at line 17");
  EXPECT_EQ(s.rowText(9), "Left out: 1 object of zone 31 (#3100); a work file holds one zone.");
  EXPECT_EQ(s.rowText(11), "Press <ENTER> to continue.");
}

TEST_F(LoadObjectFile, AFileWithNothingToSayLoadsLikeAWorkFile) {
  TestDrive::writeFile(
      drive.workDir() / "one.obj",
      "#4000\nthing~\na thing~\nA thing is here.~\n~\n12 0 0\n0 0 0 0\n1 1 0\n$\n");
  // No second answer is queued: with no problem and no zone left out there is no report to wait
  // at.
  con.answer("one.obj");
  loadWorkFile(m);  // nothing more is asked
  EXPECT_EQ(m.settings.vnumBase, 40);
  EXPECT_EQ(m.table[1].inUse, 1);
  EXPECT_EQ(m.table[1].affectsFile, "");
}

TEST_F(LoadObjectFile, AsksBeforeReplacingAffectsFilesThatHoldSomethingElse) {
  for (const char* answer : {"n", "N", "x", "y", "Y"}) {
    SCOPED_TRACE(answer);
    // A fresh fixture for each answer: after one yes, 3000.obe would already hold the import's
    // bytes and the next turn would have nothing to ask.
    ModuleFixture f;
    fs::copy_file(kFixtures / "two_zones.obj", f.drive.workDir() / "two_zones.obj");
    // The one file the question counts: its bytes differ from the import's, while 3002.obe is not
    // there yet.
    TestDrive::writeFile(f.drive.workDir() / "3000.obe", crlfLines({"A", "1 1"}));
    // Already what the import writes: not counted, not asked about.
    TestDrive::writeFile(f.drive.workDir() / "3099.obe",
                         crlfLines({"E", "cup tin~", "Someone scratched a name into it.~", "E",
                                    "name~", "It reads \"Tarn\".~"}));
    f.m.table[7].aliasList = "in memory before";
    const ObjectTable before = f.m.table;
    const bool yes = answer[0] == 'y' || answer[0] == 'Y';
    f.con.answer("two_zones.obj").type(answer);
    // A yes leads on to the report and its ENTER; n, N and x end the load with no further key.
    if (yes) f.con.answer("");
    loadWorkFile(f.m);
    EXPECT_EQ(f.con.keysLeft(), 0u);
    EXPECT_TRUE(f.con.everShowed(9, kQuestion));
    const std::string affects = TestDrive::readFile(f.drive.workDir() / "3000.obe");
    if (yes) {
      EXPECT_EQ(f.m.settings.vnumBase, 30);
      EXPECT_EQ(f.m.table[1].aliasList, "lantern brass");
      EXPECT_EQ(affects.rfind("E\r\nlantern brass~\r\n", 0), 0u);
      EXPECT_TRUE(fs::exists(f.drive.workDir() / "3002.obe"));
    } else {
      EXPECT_EQ(f.m.settings.vnumBase, 100);
      EXPECT_EQ(f.m.table, before);
      EXPECT_EQ(affects, crlfLines({"A", "1 1"}));
      // A no also holds for the files that would have been new, not just for the one asked about.
      EXPECT_FALSE(fs::exists(f.drive.workDir() / "3002.obe"));
    }
  }
}

TEST_F(LoadObjectFile, AFileTheServerWouldNotLoadChangesNothing) {
  TestDrive::writeFile(
      drive.workDir() / "bad.obj",
      "* a weight with a fraction\r\n#3000\r\nthing~\r\na thing~\r\nHere.~\r\n~\r\n"
      "12 0 0\r\n0 0 0 0\r\n2.5 1 0\r\n$\r\n");
  const ObjectTable before = m.table;
  con.answer("bad.obj").answer("");
  loadWorkFile(m);
  EXPECT_EQ(m.table, before);
  EXPECT_EQ(m.settings.vnumBase, 100);
  EXPECT_FALSE(fs::exists(drive.workDir() / "3000.obe"));
  const Screen& s = con.screen();
  EXPECT_EQ(s.rowText(5).rfind("#3000, weight", 0), 0u) << s.rowText(5);
  EXPECT_EQ(s.rowText(6), "The server would not load this file: nothing was imported.");
  EXPECT_EQ(s.rowText(8), "Press <ENTER> to continue.");
}

// After the first error the server reads no further: the rest of that kind is one line.
TEST_F(LoadObjectFile, ManyErrorsOfOneKindTakeOneLine) {
  std::string bytes;
  // Forty entries, 3000 to 3039, share one error: two are spelled out and the other 40 - 2 = 38
  // are counted in one line.
  for (int vnum = 3000; vnum < 3040; ++vnum) {
    bytes += "#" + std::to_string(vnum) + "\r\nthing~\r\na thing~\r\nHere.~\r\n~\r\n" +
             "12 0 0\r\n0 0 0 0\r\n2.5 1 0\r\n";
  }
  TestDrive::writeFile(drive.workDir() / "bad.obj", bytes + "$\r\n");
  con.answer("bad.obj").answer("");
  loadWorkFile(m);
  const Screen& s = con.screen();
  EXPECT_EQ(s.rowText(5),
            "#3000, weight: 2.5 is not a whole number; the server stops at this line");
  EXPECT_EQ(s.rowText(6), "#3001, weight: 2.5 is not a whole number");
  EXPECT_EQ(s.rowText(7), "  ... and 38 more of this kind.");
  EXPECT_EQ(s.rowText(8), "The server would not load this file: nothing was imported.");
  EXPECT_EQ(con.keysLeft(), 0u);
}

TEST_F(LoadObjectFile, AFileWithoutObjectsChangesNothing) {
  // A comment and the end mark are enough to make this an object file, but without an entry there
  // is no zone to take.
  TestDrive::writeFile(drive.workDir() / "none.obj", "* nothing yet\n$\n");
  const ObjectTable before = m.table;
  con.answer("none.obj").answer("");
  loadWorkFile(m);
  EXPECT_EQ(m.table, before);
  EXPECT_EQ(con.screen().rowText(5), "The file holds no objects: nothing was imported.");
}

TEST_F(LoadObjectFile, ALongReportComesAPageAtATime) {
  std::string bytes;
  for (int v = 3000; v < 3030; ++v) {
    bytes += "#" + std::to_string(v) + "\nthing~\na thing~\nA thing\nover two lines.~\n~\n" +
             "12 0 0\n0 0 0 0\n1 1 0\n";
  }
  TestDrive::writeFile(drive.workDir() / "many.obj", bytes + "$\n");
  con.answer("many.obj").type(" ").answer("");
  loadWorkFile(m);
  EXPECT_EQ(con.keysLeft(), 0u);
  // The first page has left the screen by now, so it is looked up among the kept frames. Rows 5 to
  // 23 hold 19 lines, #3000 to #3018; the other 11, #3019 to #3029, take rows 5 to 15 of the
  // second page.
  const Screen* first = frameShowing(24, "Press any key to continue . . .   ENTER goes on; ESC or Q ends the list.");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->rowText(5).rfind("#3000, long description", 0), 0u);
  EXPECT_EQ(first->rowText(23).rfind("#3018, long description", 0), 0u);
  const Screen& last = con.screen();
  EXPECT_EQ(last.rowText(5).rfind("#3019, long description", 0), 0u);
  EXPECT_EQ(last.rowText(15).rfind("#3029, long description", 0), 0u);
  EXPECT_EQ(last.rowText(17), "Press <ENTER> to continue.");
}

TEST_F(LoadObjectFile, AWorkFileStillLoadsAsItDid) {
  // A work file is the zone number and then 100 records of 16 lines: the in-use number and 15
  // texts, one for each text field of ObjectRecord. Fields go by position, so an empty text still
  // needs its line.
  std::string work = " 31 \r\n";
  for (int i = 0; i < 100; ++i) {
    work += " 0 \r\n";
    for (int text = 0; text < 15; ++text) work += "\r\n";
  }
  TestDrive::writeFile(drive.workDir() / "zone31", work);
  con.answer("zone31");
  loadWorkFile(m);
  EXPECT_EQ(m.settings.vnumBase, 31);
  EXPECT_EQ(m.table[7], ObjectRecord{});
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// Reads that fail, or would wait: a device's I/O error (the kernel's own file of this process's
// memory gives one at its start) is reported as every failure is and L goes on; an affects file
// that is a FIFO is refused at once instead of holding L in its open.
TEST_F(LoadObjectFile, AReadThatFailsOrWouldWaitIsReportedAndNothingChanges) {
  const ObjectTable before = m.table;
  fs::create_symlink("/proc/self/mem", drive.workDir() / "mem");
  con.answer("mem");
  EXPECT_NO_THROW(loadWorkFile(m));
  EXPECT_TRUE(con.everShowed(5, "Device I/O error"));
  EXPECT_EQ(m.table, before);

  // two_zones.obj's first item keeps its affects in 3000.obe.
  ASSERT_EQ(::mkfifo((drive.workDir() / "3000.obe").c_str(), 0644), 0);
  // The FIFO counts as a file to be replaced, so the question is put as usual, and the error comes
  // even though the answer is yes.
  con.answer("two_zones.obj").key("Y");
  EXPECT_NO_THROW(loadWorkFile(m));
  EXPECT_TRUE(con.everShowed(9, kQuestion));
  EXPECT_TRUE(con.everShowed(5, "Path/File access error"));
  EXPECT_EQ(m.table, before);
  // Still a FIFO: it was neither removed nor replaced by a plain file.
  EXPECT_TRUE(fs::is_fifo(drive.workDir() / "3000.obe"));
}

}  // namespace
}  // namespace qm
