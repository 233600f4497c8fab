#include <gtest/gtest.h>

#include <vector>

#include "object/editor/editor.h"
#include "shell/shell.h"
#include "object/store/store.h"
#include "support/file_size_limit.h"
#include "support/test_drive.h"

namespace qm {
namespace {

using test::crlfLines;
using test::ModuleFixture;
using test::TestDrive;

const char* kNoAffectsKept = "Error! No Affects kept for this item";
const char* kAddAffect = "Add Affect: Choose 1-24 from table, or 0 to Quit adding affects. (6 Max)";

struct AffectsEditor : ::testing::Test, ModuleFixture {
  AffectsEditor() {
    m.settings.vnumBase = 30;
    TestDrive::writeFile(drive.programDir() / "Affects.txt",
                         crlfLines({"Affect locations", " 1 STR   2 DEX"}));
  }
  const Screen& screen() { return con.screen(); }
  void answers(const std::vector<std::string>& typed) {
    for (const std::string& t : typed) con.answer(t);
  }
  std::string affectsFile(const char* name = "3000.obe") {
    return TestDrive::readFile(drive.workDir() / name);
  }
};

TEST_F(AffectsEditor, WritesEachAffectAsTyped) {
  const struct {
    const char* name;
    std::vector<std::string> typed;
    std::string file;
  } cases[] = {
      {"0 first", {"0"}, ""},
      {"three then 0",
       {"1", "2", "17", "-2", "18", "1", "0"},
       crlfLines({"A", "1 2", "A", "17 -2", "A", "18 1"})},
      {"location 5 then modifier 0", {"12", "-25", "5", "0"}, crlfLines({"A", "12 -25"})},
      {"empty answers", {"", "", "0"}, crlfLines({"A", " "})},
      {"outside the table and not numbers", {"30", "lots", "0"}, crlfLines({"A", "30 lots"})},
      {"six",
       {"1", "1", "2", "2", "3", "3", "4", "4", "5", "5", "6", "6"},
       crlfLines({"A", "1 1", "A", "2 2", "A", "3 3", "A", "4 4", "A", "5 5", "A", "6 6"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m.table[1].affectsFile = "old";
    answers(c.typed);
    editAffects(m, 1);
    EXPECT_EQ(m.table[1].affectsFile, "3000.obe");
    EXPECT_EQ(affectsFile(), c.file);
    EXPECT_EQ(con.keysLeft(), 0u);
    EXPECT_FALSE(m.files.isOpen(1));
  }
}

// The affects file goes into the server's file line by line: it ends its lines as that file does.
TEST_F(AffectsEditor, WritesLfLinesWhenTheSettingsChooseLf) {
  m.settings.spareNumber1 = 1;
  answers({"1", "2", "18", "1", "0"});
  editAffects(m, 1);
  EXPECT_EQ(affectsFile(), "A\n1 2\nA\n18 1\n");
}

TEST_F(AffectsEditor, EndsAfterTheSixthAffectWithoutASeventhPrompt) {
  for (int i = 1; i <= 6; ++i) answers({std::to_string(i), "1"});
  editAffects(m, 1);
  EXPECT_EQ(screen().rowText(6), "");  // the seventh pass draws its screen and asks nothing
  EXPECT_EQ(screen().rowText(7), "");
  EXPECT_EQ(screen().rowText(8), kAddAffect);
  EXPECT_EQ(screen().rowText(10), "Affect locations");
}

TEST_F(AffectsEditor, EveryPassShowsTheTableBelowThePrompts) {
  answers({"12", "-25", "0"});
  editAffects(m, 1);
  std::vector<Screen> passes(con.frames.begin() + 1, con.frames.end());
  passes.push_back(screen());
  ASSERT_EQ(passes.size(), 2u);
  for (const Screen& s : passes) {
    EXPECT_NE(s.rowText(3).find("v3.1 (BETA): Edit Object"), std::string::npos);
    EXPECT_EQ(s.rowText(8), kAddAffect);
    EXPECT_EQ(s.rowText(9), "");
    EXPECT_EQ(s.rowText(10), "Affect locations");
    EXPECT_EQ(s.rowText(11), " 1 STR   2 DEX");
  }
  EXPECT_EQ(passes[0].rowText(6), "Location Value: ? 12");
  EXPECT_EQ(passes[0].rowText(7), "Modify by Value: ? -25");
  EXPECT_EQ(passes[1].rowText(6), "Location Value: ? 0");
  EXPECT_EQ(passes[1].rowText(7), "");
}

TEST_F(AffectsEditor, NamesTheFileByTheVnum) {
  const struct {
    float base;
    int item;
    const char* name;
  } cases[] = {
      {30, 1, "3000.obe"},           {30, 100, "3099.obe"},        {0, 1, "0.obe"},
      {-1, 1, "-100.obe"},           {100000, 1, "10000000.obe"},  {100000, 2, "10000001.obe"},
      {250000, 100, "25000099.obe"}, {-100000, 1, "-10000000.obe"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m.settings.vnumBase = c.base;
    answers({"0"});
    editAffects(m, c.item);
    EXPECT_EQ(m.table[c.item].affectsFile, c.name);
    EXPECT_TRUE(std::filesystem::exists(drive.workDir() / c.name));
  }
}

// A file of the item's name that no item names is offered first; n replaces it.
TEST_F(AffectsEditor, ReplacesTheAffectsOfAnEarlierRun) {
  TestDrive::writeFile(drive.workDir() / "3004.obe", crlfLines({"A", "1 1", "A", "2 2"}));
  con.type("n");
  answers({"0"});
  editAffects(m, 5);
  EXPECT_EQ(affectsFile("3004.obe"), "");
  EXPECT_TRUE(con.everShowed(
      6, "C:\\QMW\\WORK\\3004.obe is there, named by no item: take it in? (y/n)"));
}

// y takes it in: its extra descriptions stay, its affects are typed anew as for any item.
TEST_F(AffectsEditor, TakesInTheFileOfItsNameWhenToldSo) {
  TestDrive::writeFile(drive.workDir() / "3004.obe",
                       crlfLines({"E", "sign~", "Keep out.", "~", "A", "1 1"}));
  con.type("y");
  answers({"17", "-2", "0"});
  editAffects(m, 5);
  EXPECT_EQ(m.table[5].affectsFile, "3004.obe");
  EXPECT_EQ(affectsFile("3004.obe"), crlfLines({"E", "sign~", "Keep out.", "~", "A", "17 -2"}));
}

TEST_F(AffectsEditor, AMissingTableStillLetsTheAffectsBeWritten) {
  std::filesystem::remove(drive.programDir() / "Affects.txt");
  answers({"12", "-25", "17", "-2", "0"});
  editAffects(m, 1);
  EXPECT_EQ(affectsFile(), crlfLines({"A", "12 -25", "A", "17 -2"}));
  EXPECT_EQ(con.delays.size(), 3u);  // the trap's report on each pass
  EXPECT_EQ(screen().rowText(5), "File Not Found!");
  EXPECT_EQ(screen().rowText(6), "Location Value: ? 0");
  EXPECT_EQ(screen().rowText(8), kAddAffect);
  EXPECT_EQ(screen().rowText(10), "Cannot find file: C:\\QMW\\Affects.TXT");
  EXPECT_FALSE(m.files.isOpen(1));
}

TEST_F(AffectsEditor, AFileThatCannotBeCreatedEndsTheEditorAtOnce) {
  m.settings.workPath = "\\QMW\\NOWHERE\\";
  editAffects(m, 1);  // no key given: nothing may be asked
  EXPECT_EQ(m.table[1].affectsFile, "");
  EXPECT_EQ(screen().rowText(5), "Path NOT found");
  EXPECT_EQ(screen().rowText(6), kNoAffectsKept);
  EXPECT_EQ(con.delays.size(), 2u);  // the trap's report, then the line under it
  EXPECT_FALSE(m.files.isOpen(1));
}

// The affects of an earlier run are replaced by this run's or by none, never kept on when
// this run's file cannot be made whole: the next compile must not copy them.
TEST_F(AffectsEditor, AnAffectsFileThatCannotBeCompletedLeavesTheItemWithoutAffects) {
  const std::string earlier = crlfLines({"A", "1 1", "A", "2 2"});
  enum class Failure { kDiskFull, kWriteProtected };
  const struct {
    Failure failure;
    const char* report;
  } cases[] = {{Failure::kDiskFull, "Disk Full"},
               {Failure::kWriteProtected, "Path/File access error"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.report);
    test::ModuleFixture f;
    f.m.settings.vnumBase = 30;
    const auto file = f.drive.workDir() / "3000.obe";
    TestDrive::writeFile(file, earlier);
    ObjectRecord& r = f.m.table[1];
    r.inUse = 1;
    r.affectsFile = "3000.obe";
    f.con.answer("12").answer("-25").answer("0");
    if (c.failure == Failure::kDiskFull) {
      test::FileSizeLimit limit(4);
      editAffects(f.m, 1);
    } else {
      std::filesystem::permissions(file, std::filesystem::perms::owner_read);
      editAffects(f.m, 1);
    }
    EXPECT_EQ(r.affectsFile, "");
    EXPECT_TRUE(f.con.everShowed(5, c.report));
    EXPECT_TRUE(f.con.everShowed(6, kNoAffectsKept));
    EXPECT_EQ(TestDrive::readFile(file), earlier);  // the file itself is never deleted
    EXPECT_FALSE(f.m.files.isOpen(1));

    f.con.answer("");  // the check's report of the item left without texts
    compileObjectFile(f.m);
    const std::string object = TestDrive::readFile(f.drive.programDir() / "30.obj");
    EXPECT_EQ(object.find("\r\nA\r\n"), std::string::npos) << object;
  }
}

// Two items of a large zone never share a file, so the second edit cannot replace the
// first item's affects.
TEST_F(AffectsEditor, ItemsOfALargeZoneKeepFilesOfTheirOwn) {
  m.settings.vnumBase = 100000;
  answers({"12", "-25", "0"});
  editAffects(m, 1);
  answers({"17", "-2", "0"});
  editAffects(m, 2);
  EXPECT_NE(m.table[1].affectsFile, m.table[2].affectsFile);
  EXPECT_EQ(affectsFile("10000000.obe"), crlfLines({"A", "12 -25"}));
  EXPECT_EQ(affectsFile("10000001.obe"), crlfLines({"A", "17 -2"}));
}

}  // namespace
}  // namespace qm
