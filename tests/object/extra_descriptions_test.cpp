/*
 * Runs the extra description editor and the affects editor on item 1 against scripted console
 * input, then compares the bytes of the item's affects file, the screen rows and the file name
 * stored in the item. Keys and answers are queued before an editor is called, in the order of its
 * prompts, because the call runs through to its return. Both editors work on the same file, in
 * which E entries hold keywords and a text closed by ~ and A entries hold affects, so the tests
 * check that changing one kind keeps the other. Refused input, failed writes and unreadable files
 * must leave the earlier bytes in place.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "console/keys.h"
#include "object/editor/editor.h"
#include "support/file_size_limit.h"
#include "support/test_drive.h"

namespace qm {
namespace {

using test::crlfLines;
using test::ModuleFixture;
using test::TestDrive;

// Expected on row 23 for a single entry as well as for a list too long to show, so the list and
// its count of the remainder must end above that row.
const char* kKeyLine = "Press A to Add, D to Delete by number, or Q to Quit.";
const char* kTildeRefused =
    "A ~ would end the text there for the server: type the line without it.";

// The number base 30 gives item 1 the vnum 30 * 100 + 1 - 1 = 3000, which is where the default
// file name 3000.obe in the helpers comes from.
struct ExtraDescriptions : ::testing::Test, ModuleFixture {
  ExtraDescriptions() { m.settings.vnumBase = 30; }
  const Screen& screen() { return con.screen(); }
  // Only queues the lines. Nothing reads them until an editor is called, so a refused line must be
  // followed directly by the line that answers the repeated prompt.
  void answers(const std::vector<std::string>& typed) {
    for (const std::string& t : typed) con.answer(t);
  }
  std::string file(const char* name = "3000.obe") {
    return TestDrive::readFile(drive.workDir() / name);
  }
  // The bytes go in as given, so callers supply the line ends and the closing ~ themselves.
  void writeFile(const std::string& bytes, const char* name = "3000.obe") {
    TestDrive::writeFile(drive.workDir() / name, bytes);
  }
};

// The @ that ends the typing is not stored. In its place the file gets a ~ on a line of its own
// after the last text line.
TEST_F(ExtraDescriptions, AddedToAnItemWithoutAffectsFileGivesItOne) {
  con.type("a");
  answers({"sign wooden", "Faded letters.", "Keep out.", "@"});
  con.type("q");
  editExtraDescriptions(m, 1);
  EXPECT_EQ(m.table[1].affectsFile, "3000.obe");
  EXPECT_EQ(file(), crlfLines({"E", "sign wooden~", "Faded letters.", "Keep out.", "~"}));
  const Screen& s = screen();
  EXPECT_NE(s.rowText(3).find("v3.1 (BETA): Extra Descriptions"), std::string::npos);
  EXPECT_EQ(s.rowText(6), "Item#  3000");
  // Only the first text line follows the keywords in the list; "Keep out." does not show here.
  EXPECT_EQ(s.rowText(8), "  1) sign wooden: Faded letters.");
  // The number part "  1) " takes five columns, so the 11 characters of "sign wooden" stand in
  // columns 6 to 16 and column 17 is the colon, already back in the other colour.
  EXPECT_EQ(s.colorAt(8, 6), 4);  // the keywords in the highlight colour
  EXPECT_EQ(s.colorAt(8, 17), 3);
  EXPECT_EQ(s.rowText(9), "");
  EXPECT_EQ(s.rowText(23), kKeyLine);
  EXPECT_EQ(con.keysLeft(), 0u);
}

TEST_F(ExtraDescriptions, AnItemWithNoneSaysSo) {
  con.type("Q");
  editExtraDescriptions(m, 1);
  EXPECT_EQ(screen().rowText(8), "No extra descriptions.");
  EXPECT_EQ(m.table[1].affectsFile, "");  // looking writes nothing
  EXPECT_FALSE(std::filesystem::exists(drive.workDir() / "3000.obe"));
}

// The typed text starts on row 9, below the two help lines, and the closing @ is echoed on a row
// like a text line.
TEST_F(ExtraDescriptions, TheAddScreenAsksKeywordsThenTheText) {
  con.type("A");
  answers({"sign", "Keep out.", "@"});
  con.type("Q");
  editExtraDescriptions(m, 1);
  const Screen& asked = con.frames.back();  // the add screen, just before the list again
  EXPECT_NE(asked.rowText(3).find(": Extra Descriptions"), std::string::npos);
  EXPECT_EQ(asked.rowText(6), "Keywords (or blank to cancel): sign");
  EXPECT_EQ(asked.rowText(7), "Example: sign wooden");
  EXPECT_EQ(asked.rowText(8), "Type the text line by line; a line holding only @ ends it.");
  EXPECT_EQ(asked.rowText(9), "Keep out.");
  EXPECT_EQ(asked.rowText(10), "@");
}

TEST_F(ExtraDescriptions, AddingKeepsTheAffectsAndTheEarlierOnes) {
  m.table[1].affectsFile = "3000.obe";
  writeFile(crlfLines({"A", "17 -2", "E", "old~", "An old text.~", "A", "18 1"}));
  con.type("a");
  // Ending the text at once is allowed: the entry is stored with a lone ~ and is listed by its
  // keywords without a colon.
  answers({"new", "@"});
  con.type("q");
  editExtraDescriptions(m, 1);
  // Writing the file groups its entries: first the extra descriptions in their old order with the
  // new one last, then the affects in theirs, even though the affects stood on both sides of "old"
  // before. The untouched entry keeps its ~ at the end of its text line.
  EXPECT_EQ(file(),
            crlfLines({"E", "old~", "An old text.~", "E", "new~", "~", "A", "17 -2", "A", "18 1"}));
  EXPECT_EQ(screen().rowText(8), "  1) old: An old text.");
  EXPECT_EQ(screen().rowText(9), "  2) new");
}

// The name made from the vnum is only for an item that names no file yet. Using it here would
// leave the affects behind in 2999.obe.
TEST_F(ExtraDescriptions, TheFileItNamesIsKeptUnderItsName) {
  m.table[1].affectsFile = "2999.obe";  // edited under another zone number
  writeFile(crlfLines({"A", "1 1"}), "2999.obe");
  con.type("a");
  answers({"kw", "t", "@"});
  con.type("q");
  editExtraDescriptions(m, 1);
  EXPECT_EQ(m.table[1].affectsFile, "2999.obe");
  EXPECT_EQ(file("2999.obe"), crlfLines({"E", "kw~", "t", "~", "A", "1 1"}));
  EXPECT_FALSE(std::filesystem::exists(drive.workDir() / "3000.obe"));
}

// The entries after the deleted one move up a number, so "c" is 2 on the next list, and a number
// noted before a deletion may mean another entry after it.
TEST_F(ExtraDescriptions, DeletesByNumber) {
  m.table[1].affectsFile = "3000.obe";
  writeFile(crlfLines({"E", "a~", "one~", "E", "b~", "two~", "E", "c~", "three~", "A", "1 1"}));
  con.type("d");
  answers({"2"});
  con.type("Q");
  editExtraDescriptions(m, 1);
  EXPECT_EQ(file(), crlfLines({"E", "a~", "one~", "E", "c~", "three~", "A", "1 1"}));
  EXPECT_EQ(screen().rowText(8), "  1) a: one");
  EXPECT_EQ(screen().rowText(9), "  2) c: three");
  EXPECT_EQ(screen().rowText(10), "");
}

// Two entries exist, so 3 is the first number past the end, and "1.5" must not be cut down to 1.
// An empty answer cancels without a message or a delay.
TEST_F(ExtraDescriptions, ANumberThatNamesNoneChangesNothing) {
  const std::string before = crlfLines({"E", "a~", "one~", "E", "b~", "two~"});
  const struct {
    const char* answer;
    bool told;
  } cases[] = {{"0", true}, {"3", true}, {"-1", true}, {"1.5", true}, {"x", true}, {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    // A fresh fixture for each case keeps the frames and delays of the case before out of the
    // checks on what was shown and how often the editor paused.
    ModuleFixture f;
    f.m.settings.vnumBase = 30;
    f.m.table[1].affectsFile = "3000.obe";
    TestDrive::writeFile(f.drive.workDir() / "3000.obe", before);
    f.con.type("D").answer(c.answer).type("Q");
    editExtraDescriptions(f.m, 1);
    EXPECT_EQ(TestDrive::readFile(f.drive.workDir() / "3000.obe"), before);
    EXPECT_EQ(f.con.everShowed(22, std::string("There is no extra description ") + c.answer + "."),
              c.told);
    EXPECT_EQ(f.con.delays.size(), c.told ? 1u : 0u);
  }
}

// Each refused line is followed in the queue by its corrected form, and only the corrected ones
// reach the file.
TEST_F(ExtraDescriptions, ATildeIsRefusedAndTheLineAskedAgain) {
  con.type("A");
  answers({"sign~", "sign", "Keep ~out.", "Keep out.", "@"});
  con.type("Q");
  editExtraDescriptions(m, 1);
  EXPECT_EQ(file(), crlfLines({"E", "sign~", "Keep out.", "~"}));
  EXPECT_TRUE(con.everShowed(7, kTildeRefused));   // under the keyword prompt
  EXPECT_TRUE(con.everShowed(11, kTildeRefused));  // under the text line
}

// An empty keyword line skips the text prompts altogether, so the next key queued is already the Q
// for the list.
TEST_F(ExtraDescriptions, NoKeywordsCancelsTheAdd) {
  con.type("A").answer("").type("Q");
  editExtraDescriptions(m, 1);
  EXPECT_FALSE(std::filesystem::exists(drive.workDir() / "3000.obe"));
  EXPECT_EQ(m.table[1].affectsFile, "");
  EXPECT_EQ(screen().rowText(8), "No extra descriptions.");
}

TEST_F(ExtraDescriptions, ATextStopsAtWhatTheServerTakes) {
  // Written with CR LF, a line of 255 characters takes 258 bytes of the server's 8,192 (it
  // keeps the CR and puts CR LF for the LF); the last line too, as its "~" stands on the line
  // after it. After 31 such lines (7,998 bytes) a last line of 191 would reach 8,192; one of
  // 190 stays below.
  const std::string line(255, 'x');
  con.type("A").answer("kw");
  for (int i = 0; i < 31; ++i) con.answer(line);
  // The line of y is refused and asked again, so the line of z takes its place. The @ is still
  // needed to end the text.
  con.answer(std::string(191, 'y')).answer(std::string(190, 'z')).answer("@").type("Q");
  editExtraDescriptions(m, 1);
  std::string expected = "E\r\nkw~\r\n";
  for (int i = 0; i < 31; ++i) expected += line + "\r\n";
  expected += std::string(190, 'z') + "\r\n~\r\n";
  EXPECT_EQ(file(), expected);
  bool told = false;
  // After so many long lines the row of the message is not fixed, so every row is searched.
  for (int row = 1; row <= kRows; ++row) {
    told = told || con.everShowed(row, "The text is as long as the server takes: end it with @.");
  }
  EXPECT_TRUE(told);
}

TEST_F(ExtraDescriptions, LongEntriesStayOnTheirRowAndManyAreCounted) {
  std::vector<std::string> lines;
  for (int n = 1; n <= 15; ++n) {
    lines.push_back("E");
    lines.push_back(n == 1 ? std::string(100, 'k') + "~" : "kw" + std::to_string(n) + "~");
    lines.push_back(n == 2 ? std::string(100, 't') + "~" : "text~");
  }
  std::string bytes;
  for (const auto& l : lines) bytes += l + "\r\n";
  m.table[1].affectsFile = "3000.obe";
  writeFile(bytes);
  con.type("Q");
  editExtraDescriptions(m, 1);
  const Screen& s = screen();
  // Entries are cut at 80 columns, not wrapped: 5 for the number and 75 keywords here, and 10 for
  // "  2) kw2: " and 70 of the text on the next row. A wrapped entry would push the later ones off
  // their rows.
  EXPECT_EQ(s.rowText(8), "  1) " + std::string(75, 'k'));
  EXPECT_EQ(s.rowText(9), "  2) kw2: " + std::string(70, 't'));
  EXPECT_EQ(s.rowText(10), "  3) kw3: text");
  EXPECT_EQ(s.rowText(19), " 12) kw12: text");
  EXPECT_EQ(s.rowText(20), "... and 3 more, numbered 13 to 15.");
}

// Rows 8 to 19 hold twelve: a thirteenth is counted on row 20.
TEST_F(ExtraDescriptions, TwelveAreListedAndAThirteenthIsCounted) {
  // Entry n stands on row 7 + n, so 11 entries leave row 19 empty and 12 fill it. One left over is
  // named by its single number, two or more by a range.
  const struct {
    int count;
    std::string row19;
    std::string row20;
  } cases[] = {
      {11, "", ""},
      {12, " 12) kw12: t", ""},
      {13, " 12) kw12: t", "... and 1 more, numbered 13."},
      {14, " 12) kw12: t", "... and 2 more, numbered 13 to 14."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    test::ModuleFixture f;
    f.m.settings.vnumBase = 30;
    std::string bytes;
    for (int n = 1; n <= c.count; ++n)
      bytes += crlfLines({"E", "kw" + std::to_string(n) + "~", "t~"});
    f.m.table[1].affectsFile = "3000.obe";
    TestDrive::writeFile(f.drive.workDir() / "3000.obe", bytes);
    f.con.type("Q");
    editExtraDescriptions(f.m, 1);
    EXPECT_EQ(f.con.screen().rowText(18), c.count >= 11 ? " 11) kw11: t" : "");
    EXPECT_EQ(f.con.screen().rowText(19), c.row19);
    EXPECT_EQ(f.con.screen().rowText(20), c.row20);
    EXPECT_EQ(f.con.screen().rowText(23), kKeyLine);
  }
}

// A change the file could not take is none: the list goes on showing what the file holds.
TEST_F(ExtraDescriptions, AfterAFailedWriteTheListIsWhatTheFileHolds) {
  const std::string earlier = crlfLines({"E", "sign~", "Keep out.~", "A", "17 -2"});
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
    const auto path = f.drive.workDir() / "3000.obe";
    TestDrive::writeFile(path, earlier);
    f.m.table[1].affectsFile = "3000.obe";
    // An added one, then the one there deleted: neither reaches the file.
    f.con.type("A").answer("ring").answer("It glints.").answer("@");
    // If the failed add had stayed in memory, the list would show "ring" as 2. Number 1 is "sign"
    // either way, and its failed deletion must bring it back to the list.
    f.con.type("D").answer("1").type("Q");
    if (c.failure == Failure::kDiskFull) {
      // The limit has to be below both rewrites. Even with "sign" deleted the affect alone takes
      // 10 bytes, "A" and "17 -2" with their CR LF, so 8 stops that write too.
      test::FileSizeLimit limit(8);
      editExtraDescriptions(f.m, 1);
    } else {
      // Both are closed to writing because a file can be replaced by a rename when only the file
      // itself is read-only. The directory keeps read and execute permission so that the editor
      // can still reach and read the file.
      std::filesystem::permissions(path, std::filesystem::perms::owner_read);
      std::filesystem::permissions(f.drive.workDir(), std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::owner_exec);
      editExtraDescriptions(f.m, 1);
      // Entries of a directory without write permission cannot be removed, so it is given back
      // before the fixture goes away.
      std::filesystem::permissions(f.drive.workDir(), std::filesystem::perms::owner_all);
    }
    EXPECT_TRUE(f.con.everShowed(5, c.report));
    EXPECT_EQ(TestDrive::readFile(path), earlier);
    EXPECT_EQ(f.con.screen().rowText(8), "  1) sign: Keep out.");
    EXPECT_EQ(f.con.screen().rowText(9), "");
    EXPECT_EQ(f.m.table[1].affectsFile, "3000.obe");
    EXPECT_EQ(f.con.keysLeft(), 0u);
  }
}

TEST_F(ExtraDescriptions, TheLastOneCanBeDeletedByItsNumberWhenNotListed) {
  std::string bytes;
  for (int n = 1; n <= 15; ++n) bytes += crlfLines({"E", "kw" + std::to_string(n) + "~", "t~"});
  m.table[1].affectsFile = "3000.obe";
  writeFile(bytes);
  // 15 is past the twelve rows of the list but still a valid number: the range checked is that of
  // the entries held, not of those shown.
  con.type("D").answer("15").type("Q");
  editExtraDescriptions(m, 1);
  EXPECT_EQ(file().find("kw15"), std::string::npos);
  EXPECT_NE(file().find("kw14~"), std::string::npos);
  EXPECT_EQ(screen().rowText(20), "... and 2 more, numbered 13 to 14.");
}

TEST_F(ExtraDescriptions, AFileThatCannotBeReadIsLeftAlone) {
  m.table[1].affectsFile = "3000.obe";
  // A directory under the file's name makes opening it fail without any change of permissions.
  std::filesystem::create_directory(drive.workDir() / "3000.obe");
  editExtraDescriptions(m, 1);  // no key given: nothing may be asked
  EXPECT_EQ(screen().rowText(5), "Path/File access error");
  EXPECT_TRUE(std::filesystem::is_directory(drive.workDir() / "3000.obe"));
  EXPECT_FALSE(m.files.isOpen(1));
}

// The affects editor types the affects anew and keeps the extra descriptions.
TEST_F(ExtraDescriptions, TheAffectsEditorKeepsThem) {
  TestDrive::writeFile(drive.programDir() / "Affects.txt", crlfLines({"Affect locations"}));
  // The typed answers are a location, its modifier, and a 0 in place of a location to end. The old
  // affects are not offered again, so a 0 alone leaves none. A text without its closing ~ is
  // dropped, which leaves the last case with an empty file.
  const struct {
    const char* name;
    std::string before;
    std::vector<std::string> typed;
    std::string after;
  } cases[] = {
      {"new affects after them",
       crlfLines({"E", "a~", "one", "two~", "A", "1 1", "E", "b~", "~"}),
       {"17", "-2", "0"},
       crlfLines({"E", "a~", "one", "two~", "E", "b~", "~", "A", "17 -2"})},
      {"no affects at all",
       crlfLines({"E", "a~", "one~", "A", "1 1"}),
       {"0"},
       crlfLines({"E", "a~", "one~"})},
      {"an unfinished text is no extra description",
       crlfLines({"A", "1 1", "E", "a~", "one"}),
       {"0"},
       ""},
  };
  // The cases share one fixture, so each must use up its keys: a key left over would be read as
  // the first answer of the next case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m.table[1].affectsFile = "3000.obe";
    writeFile(c.before);
    answers(c.typed);
    editAffects(m, 1);
    EXPECT_EQ(file(), c.after);
    EXPECT_EQ(con.keysLeft(), 0u);
  }
}

TEST_F(ExtraDescriptions, TheAffectsEditorTakesThemFromTheFileTheItemNames) {
  TestDrive::writeFile(drive.programDir() / "Affects.txt", crlfLines({"Affect locations"}));
  const struct {
    const char* name;
    const char* affectsFile;
    std::string after;
  } cases[] = {
      // Edited under zone 29, the item moves to 3000.obe with its extra descriptions.
      {"another name", "2999.obe", crlfLines({"E", "a~", "one~"})},
      // A deleted item names no file: what lies under its name is not its own.
      {"none", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both files are written anew for each case, since the case before has overwritten 3000.obe.
    // The "stale" entry there must not turn up in either result.
    writeFile(crlfLines({"E", "a~", "one~"}), "2999.obe");
    writeFile(crlfLines({"E", "stale~", "x~"}));
    m.table[1].affectsFile = c.affectsFile;
    // A file under its name that the item does not name is offered first; n leaves it out.
    if (std::string(c.affectsFile).empty()) con.type("n");
    answers({"0"});
    editAffects(m, 1);
    // Unlike the extra description editor, which keeps the name 2999.obe, this one ends with the
    // item naming the file of its own vnum.
    EXPECT_EQ(m.table[1].affectsFile, "3000.obe");
    EXPECT_EQ(file(), c.after);
  }
}

// Taking the failed read for an empty file would let the newly typed affects replace extra
// descriptions that were never seen.
TEST_F(ExtraDescriptions, TheAffectsEditorLeavesAFileItCannotReadAlone) {
  m.table[1].affectsFile = "3000.obe";
  std::filesystem::create_directory(drive.workDir() / "3000.obe");
  editAffects(m, 1);  // no key given: nothing may be asked
  EXPECT_EQ(screen().rowText(5), "Path/File access error");
  EXPECT_TRUE(std::filesystem::is_directory(drive.workDir() / "3000.obe"));
  EXPECT_FALSE(m.files.isOpen(1));
  EXPECT_FALSE(m.files.isOpen(2));
}

// V shows one whole: its keywords and every line of its text, not only the first.
TEST_F(ExtraDescriptions, ViewShowsTheWholeText) {
  m.table[1].affectsFile = "3000.obe";
  writeFile(
      crlfLines({"E", "a~", "one~", "E", "sign wooden~", "Faded letters.", "", "Keep out.", "~"}));
  // The empty answer after 2 is for the prompt that ends the view; without it the second V would
  // not reach the list.
  con.type("V").answer("2").answer("").type("V").answer("3").type("Q");
  editExtraDescriptions(m, 1);
  // The list replaces the view before the call returns, so the kept frames are searched, and one
  // single frame must hold all the rows. The blank text line has to keep its row 8.
  bool whole = false;
  for (const Screen& f : con.frames) {
    whole = whole || (f.rowText(5) == "Keywords: sign wooden" && f.rowText(7) == "Faded letters." &&
                      f.rowText(8).empty() && f.rowText(9) == "Keep out." &&
                      f.rowText(10) == "Press <ENTER> to continue.");
  }
  EXPECT_TRUE(whole);
  EXPECT_TRUE(con.everShowed(21, "View number (or blank to cancel): 3"));
  EXPECT_TRUE(con.everShowed(22, "There is no extra description 3."));
}

// E offers the keywords (ENTER keeps them) and opens the text in the line editor: ENTER
// alone keeps it, its commands change a line in place, a change putting a ~ in a line or
// passing the server's 8,192 bytes is not made.
TEST_F(ExtraDescriptions, EditKeepsOrReplacesEachPartInPlace) {
  struct Case {
    const char* name;
    std::vector<std::string> answers;
    std::string after;
  } cases[] = {
      {"all kept", {"", ""}, crlfLines({"E", "sign~", "Faded.", "Keep out.", "~"})},
      {"keywords typed",
       {"sign wooden", ""},
       crlfLines({"E", "sign wooden~", "Faded.", "Keep out.", "~"})},
      {"a line changed",
       {"", "C 1", "Fresh paint.", ""},
       crlfLines({"E", "sign~", "Fresh paint.", "Keep out.", "~"})},
      {"a line deleted", {"", "D 2", ""}, crlfLines({"E", "sign~", "Faded.", "~"})},
      {"a line inserted",
       {"", "I 2", "Beware.", "@", ""},
       crlfLines({"E", "sign~", "Faded.", "Beware.", "Keep out.", "~"})},
      {"a line appended",
       {"", "A", "Beware.", "@", ""},
       crlfLines({"E", "sign~", "Faded.", "Keep out.", "Beware.", "~"})},
      {"typed anew", {"", "Fresh.", "@"}, crlfLines({"E", "sign~", "Fresh.", "~"})},
      {"a ~ refused",
       {"", "C 1", "Fa~ded", "C 1", "Faded!", ""},
       crlfLines({"E", "sign~", "Faded!", "Keep out.", "~"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModuleFixture f;
    f.m.settings.vnumBase = 30;
    f.m.table[1].affectsFile = "3000.obe";
    TestDrive::writeFile(f.drive.workDir() / "3000.obe",
                         crlfLines({"E", "sign~", "Faded.", "Keep out.~", "A", "17 -2"}));
    f.con.type("E").answer("1");
    for (const std::string& a : c.answers) f.con.answer(a);
    f.con.type("Q");
    editExtraDescriptions(f.m, 1);
    EXPECT_EQ(TestDrive::readFile(f.drive.workDir() / "3000.obe"),
              c.after + crlfLines({"A", "17 -2"}));
    EXPECT_EQ(f.con.keysLeft(), 0u);
  }
  // Keywords emptied change nothing.
  m.table[1].affectsFile = "3000.obe";
  const std::string before = crlfLines({"E", "sign~", "Faded.~"});
  writeFile(before);
  // Escape clears the offered keywords, so ENTER then gives an empty line, which cancels before
  // the text is opened. The ~ still at the end of "Faded." shows that the entry was not rewritten.
  con.type("E").answer("1").key(keys::kEscape).key(keys::kEnter).type("Q");
  editExtraDescriptions(m, 1);
  EXPECT_EQ(file(), before);
}

// The line editor holds the text to what the server takes: each line counts its bytes and
// 3 for its line end, and a text of 8,192 bytes or more is not made.
TEST(ExtraDescriptionLimit, ALineAppendedIsKeptUpToTheServersLength) {
  struct Case {
    std::size_t held;  // the length of the one line held
    bool kept;         // whether a line "z" appended is kept
  } cases[] = {{8184, true}, {8185, false}};
  // The appended "z" counts 1 + 3 = 4 bytes. With 8,184 held the text comes to 8,187 + 4 = 8,191
  // and is kept; with 8,185 it comes to 8,192 and is refused.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);
    ModuleFixture f;
    f.m.settings.vnumBase = 30;
    f.m.table[1].affectsFile = "3000.obe";
    const std::string line(c.held, 'y');
    // The ~ already stands on its own line, so writing the unchanged text again gives these same
    // bytes.
    const std::string before = crlfLines({"E", "sign~", line, "~"});
    TestDrive::writeFile(f.drive.workDir() / "3000.obe", before);
    f.con.type("E").answer("1").answer("").answer("A").answer("z");
    if (!c.kept) f.con.type(" ");  // the refusal waits for a key
    // The refusal does not end the appending, so @ is needed in both cases before the empty answer
    // that leaves the line editor.
    f.con.answer("@").answer("").type("Q");
    editExtraDescriptions(f.m, 1);
    // Compared whole but not printed: a line of 8,000 bytes says nothing in a failure.
    const std::string after = TestDrive::readFile(f.drive.workDir() / "3000.obe");
    EXPECT_TRUE(after == (c.kept ? crlfLines({"E", "sign~", line, "z", "~"}) : before))
        << after.size() << " bytes, ending " << after.substr(after.size() - 12);
    if (!c.kept) {
      EXPECT_TRUE(f.con.everShowed(21, "Not changed: the text would pass"));
    }
  }
}

}  // namespace
}  // namespace qm
