/*
 * Checks the import of an object file at three levels: the plan made from a parsed file, the
 * command that writes it out, and the option on the full command line. The path under test is
 * read, plan, write work files and affects files, then load, compile and read again, and the
 * objects at its end must match those at its start. planImport gives tables, affects file lines
 * and problems in memory; runImportCommand turns them into files, messages and a status. The
 * status is 0 when imported, 1 when the input or files already there stop it, and 2 when a path
 * cannot be used or the options are wrong.
 */
#include "object/store/import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "object/command_line.h"
#include "object/import_command.h"
#include "object/store/store.h"
#include "objfile/checker.h"
#include "objfile/reader.h"
#include "support/command_run.h"
#include "support/file_size_limit.h"
#include "support/test_drive.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using objfile::ObjectEntry;
using objfile::ObjectFile;
using test::crlfLines;
using test::ModuleFixture;
using test::TestDrive;

const fs::path kFixtures = fs::path(QMW_FIXTURE_DIR) / "import";

std::string withCrLf(const std::string& lf) {
  std::string out;
  // Expects text whose lines end in LF alone: a CR already there would be doubled into CR CR LF.
  for (char c : lf) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// A text as the server keeps it, whatever the line ends of its file: the kit writes CR LF,
// and a CR LF line keeps its CR before the loader's own CR LF.
std::string oneLineEnd(std::string text) {
  // Each pass takes out one CR and searches again from the start, so a longer run shrinks to one:
  // CR CR CR LF becomes CR CR LF and then CR LF.
  for (std::size_t at; (at = text.find("\r\r\n")) != std::string::npos;) text.erase(at, 1);
  return text;
}

// status starts at -1, which is none of the results the tests expect (0, 1 or 2), so a value that
// was never set cannot pass for one.
struct Import {
  int status = -1;
  std::string out, err;
};

Import runImport(const fs::path& file, const fs::path& dir, bool force = false) {
  std::ostringstream out, err;
  Import r;
  r.status = runImportCommand({file.string(), dir, force}, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

void expectSameText(const objfile::TextField& compiled, const objfile::TextField& source) {
  EXPECT_EQ(oneLineEnd(compiled.value), oneLineEnd(source.value)) << "line " << source.line;
}

// Every field as the server reads it, flags as numbers, sections in their order.
void expectSameEntry(const ObjectEntry& compiled, const ObjectEntry& source) {
  SCOPED_TRACE("#" + std::to_string(source.vnum.value_or(-1)));
  EXPECT_EQ(compiled.vnum, source.vnum);
  expectSameText(compiled.aliasList, source.aliasList);
  expectSameText(compiled.shortDescription, source.shortDescription);
  expectSameText(compiled.longDescription, source.longDescription);
  // The action text of #3000 runs over two lines. A work file has one line for it, so it comes
  // back joined and cannot equal the source; the round trip test checks the joined form by itself.
  if (source.vnum != 3000) expectSameText(compiled.actionDescription, source.actionDescription);
  EXPECT_EQ(compiled.type.value, source.type.value);
  EXPECT_EQ(compiled.extraFlags.bits, source.extraFlags.bits);
  EXPECT_EQ(compiled.wearFlags.bits, source.wearFlags.bits);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(compiled.values[i].value, source.values[i].value);
  EXPECT_EQ(compiled.weight.value, source.weight.value);
  EXPECT_EQ(compiled.cost.value, source.cost.value);
  EXPECT_EQ(compiled.rent.value, source.rent.value);
  // ASSERT leaves this function on a wrong size. The loop below indexes both lists by the source's
  // size and would otherwise run past the end of a shorter one.
  ASSERT_EQ(compiled.extras.size(), source.extras.size());
  for (std::size_t i = 0; i < source.extras.size(); ++i) {
    expectSameText(compiled.extras[i].keywords, source.extras[i].keywords);
    expectSameText(compiled.extras[i].description, source.extras[i].description);
  }
  ASSERT_EQ(compiled.affects.size(), source.affects.size());
  for (std::size_t i = 0; i < source.affects.size(); ++i) {
    EXPECT_EQ(compiled.affects[i].location.value, source.affects[i].location.value);
    EXPECT_EQ(compiled.affects[i].modifier.value, source.affects[i].modifier.value);
  }
}

// Import, then load each zone's work file and compile it as the builder would, then read
// both the file imported and the files compiled as the server does.
TEST(ImportRoundTrip, ImportedAndCompiledTheServerReadsTheSameObjects) {
  const std::string lf = TestDrive::readFile(kFixtures / "two_zones.obj");
  ASSERT_NE(lf.find("#3105"), std::string::npos);
  for (const auto& [name, bytes] : {std::pair{"LF", lf}, std::pair{"CR LF", withCrLf(lf)}}) {
    SCOPED_TRACE(name);
    ModuleFixture f;
    const fs::path source = f.drive.root() / "two_zones.obj";
    TestDrive::writeFile(source, bytes);
    const ObjectFile read = objfile::readObjectFile(bytes, "two_zones.obj");
    const objfile::Tally sourceTally = tally(objfile::checkObjectFile(read));
    // A fault in the source would come back in the compiled files and be blamed on the import.
    // Notes are not counted here, so they may stand.
    ASSERT_EQ(sourceTally.errors + sourceTally.warnings, 0) << "the fixture itself is clean";

    const Import imported = runImport(source, f.drive.workDir());
    ASSERT_EQ(imported.status, 0) << imported.out << imported.err;

    std::vector<ObjectEntry> compiled;
    // The zones go in the order of the source file, because the compiled entries are appended one
    // after the other and then compared with the source index by index.
    for (const char* zone : {"30", "31"}) {
      f.con.answer(std::string("zone") + zone);
      // The load fills f.m and the compile reads it, so the load has to come first. The compile
      // leaves its result as 30.obj or 31.obj in the program directory.
      loadWorkFile(f.m);
      compileObjectFile(f.m);
      const std::string obj =
          TestDrive::readFile(f.drive.programDir() / (std::string(zone) + ".obj"));
      const ObjectFile back = objfile::readObjectFile(obj, zone);
      const std::vector<objfile::Diagnostic> problems = objfile::checkObjectFile(back);
      EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : objfile::compilerLine(problems[0]));
      compiled.insert(compiled.end(), back.entries.begin(), back.entries.end());
    }
    ASSERT_EQ(compiled.size(), read.entries.size());
    for (std::size_t i = 0; i < compiled.size(); ++i) expectSameEntry(compiled[i], read.entries[i]);
    // The one text over two lines, joined.
    EXPECT_EQ(compiled[0].actionDescription.value, "You light the lantern. It glows warmly.");
  }
}

// What the browser shows of an imported item is what the kit's editors would have stored.
TEST(Import, StoresEveryFieldAsTheEditorsDo) {
  const ObjectFile file =
      objfile::readObjectFile(TestDrive::readFile(kFixtures / "two_zones.obj"), "two_zones.obj");
  const ImportPlan plan = planImport(file);
  ASSERT_EQ(plan.zones.size(), 2u);
  EXPECT_EQ(plan.zones[0].zone, 30);
  EXPECT_EQ(plan.zones[1].zone, 31);
  const ObjectTable& t = *plan.zones[0].table;

  // The expected record is compared as a whole, so a wrong value in any field shows. Weight, cost
  // and rent keep a blank in the place of the sign (" 5"), while type, flags and the four values
  // are stored without it.
  ObjectRecord lantern;
  lantern.inUse = 1;
  lantern.aliasList = "lantern brass";
  lantern.shortDescription = "a brass lantern";
  lantern.longDescription = "A brass lantern hangs from a hook here.";
  lantern.actionDescription = "You light the lantern. It glows warmly.";
  lantern.typeFlag = "1";
  lantern.extraFlags = "3";  // a and b
  lantern.wearFlags = "1";
  lantern.value0 = "0";
  lantern.value1 = "0";
  lantern.value2 = "-1";
  lantern.value3 = "0";
  lantern.weight = " 5";
  lantern.cost = " 120";
  lantern.rentPerDay = " 10";
  lantern.affectsFile = "3000.obe";
  EXPECT_EQ(t[1], lantern);

  EXPECT_EQ(t[2], ObjectRecord{});  // the gap stays empty
  // Flags are stored as the sum of their bits, not as letters: 64 is 2^6, and the 8193 below is
  // 2^13 + 2^0.
  EXPECT_EQ(t[3].extraFlags, "64");
  EXPECT_EQ(t[3].wearFlags, "8193");
  EXPECT_EQ(t[3].affectsFile, "3002.obe");
  EXPECT_EQ(t[18].value0, "12345678");  // more digits than the form holds: all kept
  EXPECT_EQ(t[18].cost, " 12345678");
  EXPECT_EQ(t[18].affectsFile, "");  // nothing after its numbers
  EXPECT_EQ(t[100].cost, " 1E+07");  // as the cost screen stores 10000000
  // #3105 is item 6 of zone 31: 3105 - 3100 + 1.
  EXPECT_EQ((*plan.zones[1].table)[6].aliasList, "key iron");

  const auto& affects = plan.zones[0].affectsFiles;
  // Zone 30 has four objects but three affects files, since #3017 has nothing after its numbers
  // and gets none.
  ASSERT_EQ(affects.size(), 3u);
  EXPECT_EQ(affects[0].name, "3000.obe");
  EXPECT_EQ(affects[0].lines,
            (std::vector<std::string>{"E", "lantern brass~", "Soot blackens the glass.",
                                      "The handle is worn smooth.", "~", "E", "hook~",
                                      "An iron hook holds it.~", "A", "17 -1", "A", "18 2"}));
  EXPECT_EQ(affects[2].name, "3099.obe");
  EXPECT_EQ(affects[2].lines,
            (std::vector<std::string>{"E", "cup tin~", "Someone scratched a name into it.~", "E",
                                      "name~", "It reads \"Tarn\".~"}));

  // The one text over lines is named; nothing else was changed on the way.
  ASSERT_EQ(plan.problems.size(), 1u);
  EXPECT_EQ(objfile::compilerLine(plan.problems[0]),
            "two_zones.obj:7: note: #3000: action description: 2 lines joined: a work file holds "
            "one line a text");
}

TEST(Import, NumbersInTheFormOfTheirField) {
  // The blank of the first form stands where a minus would, so negative numbers are the same in
  // both forms. The exponent form is taken where it loses nothing: 10000000 becomes 1E+07, while
  // 12345678 keeps its eight digits. 16777217 is 2^24 + 1, which a float cannot hold: passed
  // through one, it would come out as 16777216.
  const struct {
    long long value;
    const char* withBlank;
    const char* bare;
  } cases[] = {
      {0, " 0", "0"},
      {15, " 15", "15"},
      {-5, "-5", "-5"},
      {9999999, " 9999999", "9999999"},
      {10000000, " 1E+07", "1E+07"},
      {-20000000, "-2E+07", "-2E+07"},
      {12345678, " 12345678", "12345678"},
      {16777217, " 16777217", "16777217"},
      {2147483647, " 2147483647", "2147483647"},
      // Beyond the server's integers the compiler keeps an exponent form as it is: digits.
      {10000000000, " 10000000000", "10000000000"},
      {-4000000000, "-4000000000", "-4000000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(importedNumber(c.value, true), c.withBlank);
    EXPECT_EQ(importedNumber(c.value, false), c.bare);
  }
}

// An entry is eight lines long, and tests that expect a line number in a message count on that.
// rest goes after the numbers, where extra descriptions and affects belong.
std::string entry(long long vnum, const std::string& rest = "") {
  return "#" + std::to_string(vnum) +
         "\nthing~\na thing~\nA thing is here.~\n~\n12 0 0\n0 0 0 0\n1 1 0\n" + rest;
}

TEST(Import, KeepsWhatTheKitsEditorsWouldNotGive) {
  const std::string longText(300, 'x');
  // The keywords and the description after the E both run over lines, one of them blank. They go
  // to the affects file line for line and nothing is joined, unlike the texts kept in the work
  // file.
  const std::string bytes =
      "#3000\nthing~\na thing~\n" + longText +
      "~\n~\n6 rF q\n0 0 0 0\n1 1 0\nE\nkw\nmore~\nline one\n\nline three~\n$\n";
  const ObjectFile file = objfile::readObjectFile(bytes, "odd.obj");
  const ImportPlan plan = planImport(file);
  ASSERT_EQ(plan.zones.size(), 1u);
  const ObjectRecord& r = (*plan.zones[0].table)[1];
  EXPECT_EQ(r.longDescription, longText);  // over the 255 characters a screen takes
  EXPECT_EQ(r.typeFlag, "6");              // a type the type screen does not offer
  // 2^17 + 2^31 = 131072 + 2147483648. The sum is over the largest signed 32-bit integer, so it
  // must not be worked out in one. The wear flag q below is 2^16.
  EXPECT_EQ(r.extraFlags, "2147614720");   // r (2^17) and F (2^31), above the kit's letters
  EXPECT_EQ(r.wearFlags, "65536");
  EXPECT_EQ(plan.zones[0].affectsFiles[0].lines,
            (std::vector<std::string>{"E", "kw", "more~", "line one", "", "line three~"}));
}

TEST(Import, ALineTheServerReadsAsEmptyIsALineOfItsOwn) {
  // The server reads a text line that starts with a NUL byte as empty; the text it keeps then
  // holds an LF without its CR.
  const std::string bytes = std::string("#3000\nthing~\na thing~\nA thing\n") + '\0' +
                            "lost\nis here.~\n~\n12 0 0\n0 0 0 0\n1 1 0\n$\n";
  const ImportPlan plan = planImport(objfile::readObjectFile(bytes, "nul.obj"));
  ASSERT_EQ(plan.zones.size(), 1u);
  // Three lines are joined with a blank between them: "A thing", the empty one and "is here.",
  // hence the two blanks in a row. "lost" stands behind the NUL and is dropped.
  EXPECT_EQ((*plan.zones[0].table)[1].longDescription, "A thing  is here.");
  // A work file is read by position, one text a line, so an LF left inside a text would push the
  // later fields down by one.
  for (const std::string& line : workFileLines(30, *plan.zones[0].table)) {
    EXPECT_EQ(line.find('\n'), std::string::npos);
  }
}

TEST(Import, MoreThanOneHundredEntriesOverTwoZones) {
  std::string bytes;
  // The 150 vnums run from 3000 to 3149. The first hundred fill zone 30 up to its last item, 100,
  // and #3149 is item 50 of zone 31 (3149 - 3100 + 1), so item 51 stays empty.
  for (long long v = 3000; v < 3150; ++v) bytes += entry(v);
  bytes += "$\n";
  const ImportPlan plan = planImport(objfile::readObjectFile(bytes, "big.obj"));
  ASSERT_EQ(plan.zones.size(), 2u);
  EXPECT_EQ(plan.zones[0].objects, 100);
  EXPECT_EQ(plan.zones[1].objects, 50);
  EXPECT_EQ((*plan.zones[0].table)[100].inUse, 1);
  EXPECT_EQ((*plan.zones[1].table)[50].inUse, 1);
  EXPECT_EQ((*plan.zones[1].table)[51].inUse, 0);
}

TEST(Import, TwoEntriesOfOneVnumAreRefused) {
  const std::string bytes = entry(3001) + entry(3002) + entry(3001) + "$\n";
  const ImportPlan plan = planImport(objfile::readObjectFile(bytes, "twice.obj"));
  // A vnum fixes the place of its item in the table, so two entries of one vnum cannot both be
  // kept. The plan reports this as a problem of grade error, which is looked for among any others.
  bool refused = false;
  for (const auto& d : plan.problems) {
    if (d.grade == objfile::Grade::error) {
      refused = true;
      EXPECT_EQ(objfile::compilerLine(d),
                "twice.obj:17: error: #3001: the same vnum as the entry on line 1; a work file "
                "holds one item a vnum");
    }
  }
  EXPECT_TRUE(refused);
}

TEST(Import, ZonesAndItemsOfVnums) {
  // The zone is the vnum divided by 100 and rounded down, below zero too: -5 lies in zone -1,
  // which starts at -100, and is item -5 + 100 + 1 = 96. Plain integer division rounds toward zero
  // and would put it in zone 0. vnumOf goes the other way, zone x 100 + item - 1, in float, which
  // holds all these values exactly.
  const struct {
    long long vnum, zone;
    int item;
  } cases[] = {{3000, 30, 1}, {3099, 30, 100}, {3100, 31, 1},   {5, 0, 6},
               {-5, -1, 96},  {-100, -1, 1},   {99998, 999, 99}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vnum);
    EXPECT_EQ(zoneOf(c.vnum), c.zone);
    EXPECT_EQ(itemOf(c.vnum), c.item);
    EXPECT_EQ(vnumOf(static_cast<float>(c.zone), c.item), static_cast<float>(c.vnum));
  }
}

TEST(Import, TellsAnObjectFileFromAWorkFile) {
  // Blank lines and lines that start with * are passed over; the first other line decides and must
  // start with # or $. Where no line is left to decide, as in an empty file, the answer is no.
  const struct {
    const char* bytes;
    bool object;
  } cases[] = {
      {"#3000\n", true},
      {"$\n", true},
      {"* made by hand\n\n   \r\n#3000\n", true},
      {"\r\n* comment\r\n$\r\n", true},
      {" 30 \r\n 1 \r\n", false},
      {"-5 \r\n", false},
      {"", false},
      {"\n\n", false},
      {" #3000\n", false},  // a # that does not start its line
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(looksLikeObjectFile(c.bytes), c.object);
  }
}

// A compile over the file it replaces says each text that file broke into lines and the work
// file holds joined: the server would show the one line where it showed several.
TEST(Import, ACompileSaysTheTextsItJoinedOfTheFileItReplaces) {
  // Its long description, "A lamp.", is not the compiled one, so in the last case a lookup that
  // took the later entry of #3000 would find nothing to report.
  const std::string entry = "#3000\nlamp~\na lamp~\nA lamp.~\n~\n1 0 0\n0 0 0 0\n1 0 0\n";
  const std::string compiled =
      "#3000\nlamp~\na lamp~\nA lamp is here. It glows.~\n~\n"
      "1 0 0\n0 0 0 0\n1 0 0\n$\n";
  const std::string longAt4 =
      "30.obj:4: warning: #3000: long description: the work file holds it on one line: the "
      "compiled text joins its ";
  const std::string joinedTail = " lines with blanks, where the file it replaces broke them";
  struct Case {
    const char* why;
    std::string earlier;
    std::vector<std::string> said;
  };
  const auto earlierWithLong = [](const std::string& text, const char* vnum = "#3000") {
    return std::string(vnum) + "\nlamp~\na lamp~\n" + text + "~\n~\n1 0 0\n0 0 0 0\n1 0 0\n$\n";
  };
  // A text is reported when the earlier lines, joined with blanks, equal the compiled line. "It
  // shines." makes them differ, so that change is the builder's own and goes unmentioned, and an
  // earlier text of one line had nothing to join.
  const Case cases[] = {
      {"two lines joined",
       earlierWithLong("A lamp is here.\nIt glows."),
       {longAt4 + "2" + joinedTail}},
      {"as CR LF",
       withCrLf(earlierWithLong("A lamp is here.\nIt glows.")),
       {longAt4 + "2" + joinedTail}},
      {"three lines", earlierWithLong("A lamp\nis here.\nIt glows."), {longAt4 + "3" + joinedTail}},
      {"one line: nothing changed", earlierWithLong("A lamp is here. It glows."), {}},
      {"changed by the builder since", earlierWithLong("A lamp is here.\nIt shines."), {}},
      {"another vnum", earlierWithLong("A lamp is here.\nIt glows.", "#3001"), {}},
      {"no file replaced", "", {}},
      {"the first of two entries of the vnum is the server's",
       earlierWithLong("A lamp is here.\nIt glows.") + entry,
       {longAt4 + "2" + joinedTail}},
  };
  const ObjectFile file = objfile::readObjectFile(compiled, "30.obj");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<std::string> said;
    for (const auto& d : textsJoinedSince(c.earlier, file))
      said.push_back(objfile::compilerLine(d));
    EXPECT_EQ(said, c.said);
  }
}

// From a shell.
struct ImportCommandTest : ::testing::Test {
  // drive has to stay first: dir and source are built from its root, and members are initialised
  // in the order they are declared. dir is apart from the source file, so filesIn lists only what
  // an import wrote or a test put there.
  TestDrive drive;
  fs::path dir = drive.root() / "out";
  fs::path source = drive.root() / "two_zones.obj";
  ImportCommandTest() {
    fs::create_directories(dir);
    fs::copy_file(kFixtures / "two_zones.obj", source);
  }
  std::vector<std::string> filesIn(const fs::path& d) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(d)) names.push_back(e.path().filename().string());
    // directory_iterator promises no order, so the names are sorted before they are compared with
    // a fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(ImportCommandTest, WritesOneWorkFileAZoneAndTheAffectsFiles) {
  const Import r = runImport(source, dir);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const std::string d = dir.string() + "/";
  // The files are named zone by zone, the work file before its affects files. The compile command
  // lists both work files, because the imported file covers two zones and a compile of one alone
  // would leave out the other's objects.
  EXPECT_EQ(r.out,
            source.string() +
                ":7: note: #3000: action description: 2 lines joined: a work file holds one line "
                "a text\n"
                "checked 1 file: 0 errors, 0 warnings, 1 note\n" +
                d + "zone30: work file of zone 30, 4 objects\n" + d + "3000.obe: affects file\n" +
                d + "3002.obe: affects file\n" + d + "3099.obe: affects file\n" + d +
                "zone31: work file of zone 31, 1 object\n"
                "two_zones.obj holds the vnums of 2 blocks, a work file each; the server's index "
                "names one file, made again by:\n"
                "  oqmw --compile " +
                d + "zone30 " + d +
                "zone31 -o two_zones.obj\n"
                "  (or on the screens: load one of them, then B on the main menu)\n");
  EXPECT_EQ(filesIn(dir),
            (std::vector<std::string>{"3000.obe", "3002.obe", "3099.obe", "zone30", "zone31"}));
  const std::string work = TestDrive::readFile(dir / "zone31");
  // The start of a work file is the zone number, then the record of item 1: a 0 for not in use and
  // an empty first text. The next check finds the record of #3105 by its 1 and its first two
  // texts.
  EXPECT_EQ(work.rfind(" 31 \r\n 0 \r\n\r\n", 0), 0u);  // zone 31, item 1 empty
  EXPECT_NE(work.find("\r\n 1 \r\nkey iron\r\nan iron key\r\n"), std::string::npos);
  EXPECT_EQ(TestDrive::readFile(dir / "3002.obe"), crlfLines({"A", "19 1"}));
}

TEST_F(ImportCommandTest, NeverReplacesAFileUnlessForced) {
  TestDrive::writeFile(dir / "zone31", "mine");
  TestDrive::writeFile(dir / "3002.obe", "mine too");
  const Import r = runImport(source, dir);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "oqmw: " + (dir / "3002.obe").string() +
                       ": already there\noqmw: " + (dir / "zone31").string() +
                       ": already there\noqmw: nothing imported; --force replaces them\n");
  // Existing files are looked for before anything is written, and both are named in one run.
  // zone30 had nothing in its way and still was not written.
  EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"3002.obe", "zone31"}));
  EXPECT_EQ(TestDrive::readFile(dir / "zone31"), "mine");

  const Import forced = runImport(source, dir, true);
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(TestDrive::readFile(dir / "3002.obe"), crlfLines({"A", "19 1"}));
  // The two files replaced and the three that were new: 3000.obe, 3099.obe and zone30.
  EXPECT_EQ(filesIn(dir).size(), 5u);
}

TEST_F(ImportCommandTest, AFileTheServerWouldNotLoadIsNotImported) {
  TestDrive::writeFile(source,
                       entry(3000) + "#3001\n~\nnothing~\n~\n~\n12 0 0\n0 0 0 0\n1 1 0\n$\n");
  const Import r = runImport(source, dir);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find(source.string() + ":10: error: #3001: alias list: empty"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(": not imported: the server would not load it\n"), std::string::npos);
  EXPECT_TRUE(filesIn(dir).empty());
}

TEST_F(ImportCommandTest, AFileThatCannotBeRead) {
  // A name that is not there and a directory in place of a file both fail at the read. That comes
  // before the check, so out stays empty, without even the line that counts the files checked.
  for (const fs::path& p : {drive.root() / "missing.obj", dir}) {
    SCOPED_TRACE(p.string());
    const Import r = runImport(p, dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("oqmw: " + p.string() + ": cannot be read: ", 0), 0u) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

TEST_F(ImportCommandTest, ADirectoryThatIsNotThere) {
  // The target directory has to exist beforehand; its absence gives status 2, like a source that
  // cannot be read.
  const Import r = runImport(source, drive.root() / "nowhere");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("nowhere: no such directory"), std::string::npos);
}

// The option among oqmw's others.
struct ImportOption : ::testing::Test, ModuleFixture {
  using Ran = ::test::Ran;
  // Relative names resolve in the program directory, so old.obj is found there and WORK is the
  // drive's work directory.
  Ran run(const std::vector<std::string>& args) { return ::test::runCommand(runCommandLine, args); }
  ImportOption() { fs::copy_file(kFixtures / "two_zones.obj", drive.programDir() / "old.obj"); }
};

TEST_F(ImportOption, IntoTheDirectoryGivenOrTheCurrentOne) {
  const Ran here = run({"--import", "old.obj"});
  EXPECT_EQ(here.status, 0) << here.err;
  EXPECT_TRUE(fs::exists(drive.programDir() / "zone30"));
  EXPECT_NE(here.out.find("./zone31: work file of zone 31, 1 object\n"), std::string::npos)
      << here.out;

  const Ran there = run({"--import", "old.obj", "WORK"});
  EXPECT_EQ(there.status, 0) << there.err;
  EXPECT_TRUE(fs::exists(drive.workDir() / "zone31"));
  EXPECT_TRUE(fs::exists(drive.workDir() / "3099.obe"));

  // The run before left its files in WORK, so this one is refused. The forced runs after it depend
  // on those files too: without them there would be nothing to replace.
  const Ran again = run({"--import", "old.obj", "WORK"});
  EXPECT_EQ(again.status, 1);
  const Ran forced = run({"--force", "--import", "old.obj", "WORK"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  // The flag between the file and the directory, where a builder may well type it.
  const Ran forcedBetween = run({"--import", "old.obj", "--force", "WORK"});
  EXPECT_EQ(forcedBetween.status, 0) << forcedBetween.err;
  EXPECT_NE(forcedBetween.out.find("WORK/zone31: work file of zone 31"), std::string::npos)
      << forcedBetween.out;
}

TEST_F(ImportOption, WerrorRefusesAFileWithWarnings) {
  // A negative weight: the server logs it and loads the object.
  TestDrive::writeFile(drive.programDir() / "heavy.obj",
                       "#3000\nrock~\na rock~\nA rock.~\n~\n13 0 1\n0 0 0 0\n-3 0 0\n$\n");
  // The strict run has to come first. The lenient one writes zone30, and after it the check that
  // zone30 is absent could not hold.
  const Ran strict = run({"--import", "heavy.obj", "--werror"});
  EXPECT_EQ(strict.status, 1);
  EXPECT_NE(strict.out.find("heavy.obj:8: warning: #3000: weight"), std::string::npos)
      << strict.out;
  EXPECT_NE(strict.out.find("heavy.obj: not imported: --werror counts its warnings as errors\n"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(drive.programDir() / "zone30"));
  const Ran lenient = run({"--import", "heavy.obj"});
  EXPECT_EQ(lenient.status, 0);
  EXPECT_NE(lenient.out.find("heavy.obj:8: warning: #3000: weight"), std::string::npos);
  EXPECT_TRUE(fs::exists(drive.programDir() / "zone30"));
}

TEST_F(ImportOption, WrongUsesAreRefused) {
  // In turn: no file, one operand too many, --force with nothing to apply it to, and twice two
  // commands at once.
  const std::vector<std::string> wrong[] = {
      {"--import"},
      {"--import", "old.obj", "WORK", "more"},
      {"--force"},
      {"--import", "old.obj", "--check", "old.obj"},
      {"--import", "old.obj", "--compile", "zone30"},
  };
  for (const auto& args : wrong) {
    SCOPED_TRACE(args.back());
    const Ran r = run(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.ends_with("\nTry 'oqmw --help'.\n")) << r.err;
  }
  // The last two cases name a file that could be imported into this directory, so the options are
  // judged as a whole before any work begins.
  EXPECT_FALSE(fs::exists(drive.programDir() / "zone30"));
  EXPECT_NE(run({"--help"}).out.find("--import"), std::string::npos);
}

// From a shell alone: import, compile each zone's work file, check what was compiled.
TEST_F(ImportOption, ImportedCompiledAndCheckedWithoutATerminal) {
  ASSERT_EQ(run({"--import", "old.obj", "WORK"}).status, 0);
  for (const char* zone : {"30", "31"}) {
    SCOPED_TRACE(zone);
    const std::string obj = std::string(zone) + ".obj";
    const Ran compiled = run({"--compile", "WORK/zone" + std::string(zone), "-o", obj});
    EXPECT_EQ(compiled.status, 0) << compiled.out << compiled.err;
    const Ran checked = run({"--check", obj});
    EXPECT_EQ(checked.status, 0);
    EXPECT_EQ(checked.out, "checked 1 file: 0 errors, 0 warnings, 0 notes\n");
  }
  const ObjectFile source =
      objfile::readObjectFile(TestDrive::readFile(drive.programDir() / "old.obj"), "old.obj");
  const ObjectFile back =
      objfile::readObjectFile(TestDrive::readFile(drive.programDir() / "30.obj"), "30.obj");
  // The four objects of zone 30 come first in the source and #3105 last, so one index names the
  // same object in both files.
  ASSERT_EQ(back.entries.size(), 4u);
  for (std::size_t i = 1; i < 4; ++i) expectSameEntry(back.entries[i], source.entries[i]);
}

// Compiled over the file it was imported from, the compile says what the work file joined,
// by the key and from a shell alike; compiled elsewhere, there is nothing to compare.
TEST_F(ImportOption, ACompileOverTheImportedFileSaysTheTextItJoined) {
  ASSERT_EQ(run({"--import", "old.obj", "WORK"}).status, 0);
  const std::string said =
      "30.obj:5: warning: #3000: action description: the work file holds it on one line: the "
      "compiled text joins its 2 lines with blanks, where the file it replaces broke them\n";
  // A compile of zone30 writes 30.obj unless told otherwise, so the imported file is put there to
  // be compared and replaced. --force is needed because that file also holds #3105 of another
  // zone; the second compile finds zone 30 alone there and does without it.
  fs::copy_file(drive.programDir() / "old.obj", drive.programDir() / "30.obj");
  const Ran over = run({"--compile", "WORK/zone30", "--force"});
  EXPECT_EQ(over.status, 0) << over.err;
  EXPECT_EQ(over.out, said + "checked 1 file: 0 errors, 1 warning, 0 notes\n");
  // Again over what it wrote: the text is one line there already.
  EXPECT_EQ(run({"--compile", "WORK/zone30"}).out,
            "checked 1 file: 0 errors, 0 warnings, 0 notes\n");

  // Brings the text over two lines back, since the compiles above left it joined. Without the
  // option copy_file fails when the target exists.
  fs::copy_file(drive.programDir() / "old.obj", drive.programDir() / "30.obj",
                fs::copy_options::overwrite_existing);
  con.answer("zone30");
  loadWorkFile(m);
  con.type("Y");    // the file holds other zones: written over all the same
  con.answer("");  // past the check's report
  compileObjectFile(m);
  EXPECT_NE(m.menuMessage.find("1 warning"), std::string::npos) << m.menuMessage;
  fs::remove(drive.programDir() / "30.obj");
  // The table is still in m, so no second load is needed. With 30.obj gone there is no file to ask
  // about or compare with, and so no keys are queued.
  compileObjectFile(m);
  EXPECT_EQ(m.menuMessage.find("warning"), std::string::npos) << m.menuMessage;
}

// With --lf, the files for the server come out as a Unix world has them: the object file and
// the affects files that go into it end every line in LF; the work files stay the kit's own.
TEST_F(ImportOption, LfImportAndCompileWriteTheServersFilesWithLfAndReadBackTheSame) {
  ASSERT_EQ(run({"--import", "old.obj", "WORK", "--lf"}).status, 0);
  // Without this flag the loop would also pass on a directory that has no affects file in it.
  bool sawAffects = false;
  for (const auto& f : fs::directory_iterator(drive.programDir() / "WORK")) {
    const std::string bytes = TestDrive::readFile(f.path());
    if (f.path().extension() == ".obe") {
      sawAffects = true;
      EXPECT_EQ(bytes.find('\r'), std::string::npos) << f.path();
    } else {
      EXPECT_NE(bytes.find("\r\n"), std::string::npos) << f.path();
    }
  }
  EXPECT_TRUE(sawAffects);
  const Ran compiled = run({"--compile", "WORK/zone30", "-o", "30.obj", "--lf"});
  ASSERT_EQ(compiled.status, 0) << compiled.out << compiled.err;
  const std::string bytes = TestDrive::readFile(drive.programDir() / "30.obj");
  EXPECT_EQ(bytes.find('\r'), std::string::npos);
  EXPECT_EQ(run({"--check", "30.obj"}).status, 0);
  const ObjectFile source =
      objfile::readObjectFile(TestDrive::readFile(drive.programDir() / "old.obj"), "old.obj");
  const ObjectFile back = objfile::readObjectFile(bytes, "30.obj");
  ASSERT_EQ(back.entries.size(), 4u);
  for (std::size_t i = 1; i < 4; ++i) expectSameEntry(back.entries[i], source.entries[i]);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// A disk that fills part-way through an import: every file of it is written, or none, so no
// work file names an affects file that is not there.
TEST_F(ImportCommandTest, AnImportThatCannotWriteEveryFileWritesNone) {
  // Item 3001's affects file is larger than the work file written before it.
  const std::string text(6000, 'x');
  TestDrive::writeFile(source,
                       "#3000\nlamp~\na lamp~\nA lamp.~\n~\n1 0 1\n0 0 -1 0\n1 1 1\n"
                       "#3001\nsign~\na sign~\nA sign.~\n~\n12 0 0\n0 0 0 0\n1 1 1\n"
                       "E\nsign~\n" +
                           text + "\n~\n$\n");
  {
    // An empty record is 35 bytes, so zone30 comes to little more than 3500 and fits under the
    // limit, while 3001.obe has over 6000 and does not. The block ends before the second import,
    // which has to run without the limit.
    test::FileSizeLimit limit(5000);
    const Import r = runImport(source, dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "oqmw: " + (dir / "3001.obe").string() +
                         ": cannot be written: File too large; nothing imported\n");
  }
  // Neither the work file that did fit nor a part of 3001.obe may be left behind.
  EXPECT_EQ(filesIn(dir), std::vector<std::string>{});
  // The same import goes through without force, which it could not if the failed one had left a
  // file in its way.
  const Import again = runImport(source, dir);
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"3001.obe", "zone30"}));
}

// Names from the command line and from the disk reach the terminal with their control bytes
// shown, never as they are.
TEST_F(ImportCommandTest, NamesAreShownWithoutTheirControlBytes) {
  // ESC [2J clears the screen of a terminal and \a rings its bell. In a message such a byte
  // becomes \x and two capital hex digits, so the single byte ESC is shown as the four characters
  // \x1B.
  const fs::path odd = drive.root() / "odd\x1b[2J\a.obj";
  fs::copy_file(source, odd);
  const Import r = runImport(odd, dir);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find('\a'), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("odd\\x1B[2J\\x07.obj"), std::string::npos) << r.out;
  // Names reach the error stream as well, here through a source that is missing and then through a
  // directory that is not there.
  const Import missing = runImport(drive.root() / "gone\x1b.obj", dir);
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("gone\\x1B.obj: cannot be read"), std::string::npos) << missing.err;
  const Import nowhere = runImport(source, drive.root() / "no\adir");
  EXPECT_EQ(nowhere.err.find('\a'), std::string::npos) << nowhere.err;
}

}  // namespace
}  // namespace qm
