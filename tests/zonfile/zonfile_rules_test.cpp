// Every rule of the zone loader and of the reset, one row each, with the value at each limit
// (no such problem) beside the one just past it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "zonfile/checker.h"
#include "zonfile/reader.h"
#include "zonfile/zone_fixture.h"

namespace qm::zonfile {
namespace {

using testing::kZone;
using testing::zoneText;
using testing::zoneWith;
using testing::zoneWithBefore;
using testing::zoneWithout;

// One row of a table: the bytes of a whole zone file and what must, or must not, be said of it.
// With a grade, a diagnostic of that grade on that line has to hold `words`. Without one, no
// diagnostic may hold them, whatever its line; `line` is then not read, and those rows give 0.
struct Rule {
  const char* rule;
  std::string bytes;
  std::optional<Grade> grade;  // none: nothing is said with these words
  int line;
  std::string words;  // a part of the text
  bool againstWorld = false;
};

// A file's text with its line n (from 1) replaced.
std::string withLine(const std::string& text, int n, const std::string& line) {
  // Finds where line n starts by stepping past n - 1 newlines, then swaps the text up to the next
  // newline, which stays. For "a\nb\nc\n" and n = 2, start is 2 and the newline found is at 3,
  // giving "a\n" + line + "\nc\n". The text must have a line n that ends in a newline: past the
  // last one, find returns npos. Here n counts in the text as passed, after earlier insertions
  // have moved its lines.
  std::size_t start = 0;
  for (int k = 1; k < n; ++k) start = text.find('\n', start) + 1;
  return text.substr(0, start) + line + text.substr(text.find('\n', start));
}

// Puts the diagnostics one to a line for failure messages, so a failing row shows what was said
// instead of what it expected.
std::string listed(const std::vector<Diagnostic>& ds) {
  std::string out;
  for (const auto& d : ds) out += compilerLine(d) + "\n";
  return out;
}

void expectRule(const Rule& r) {
  SCOPED_TRACE(r.rule);
  const ZoneFile file = readZoneFile(r.bytes, "30.zon");
  // Without a world the checker gets a default WorldFacts. In it the mobiles and objects are not
  // even set, which is why testing::world() has to emplace both before filling them; rules about
  // missing vnums are therefore left to the rows that ask for the world.
  const WorldFacts world = r.againstWorld ? testing::world() : WorldFacts{};
  const std::vector<Diagnostic> ds = checkZoneFile(file, world);
  bool found = false;
  for (const Diagnostic& d : ds) {
    // The search is for a part of the message, so a row need quote only the words that identify
    // its rule. An empty search text is found in every message, so a row with no words and no
    // grade would demand complete silence.
    if (message(d).find(r.words) == std::string::npos) continue;
    // For a row that expects silence one match is enough to fail, on whichever line and of
    // whichever grade, and the rest of the list adds nothing.
    if (!r.grade) {
      ADD_FAILURE() << "said: " << compilerLine(d);
      return;
    }
    // Words, grade and line must come together in one diagnostic: the right words as a note where
    // a warning is due, or one line off, do not count.
    if (d.grade == *r.grade && d.line == r.line) found = true;
  }
  if (r.grade) {
    EXPECT_TRUE(found) << "expected " << gradeName(*r.grade) << " on line " << r.line << " with \""
                       << r.words << "\"; got:\n"
                       << listed(ds);
    // The rule's words and nothing more of that line: a follow-on report is a fault.
    for (const Diagnostic& d : ds) {
      if (d.line == r.line && message(d).find(r.words) == std::string::npos) {
        ADD_FAILURE() << "also said of line " << r.line << ": " << compilerLine(d);
      }
    }
  }
}

// The zone with `line` before its first command, which is given a word for its room.
std::string badMAfter(const std::string& line) {
  std::vector<std::string> ls = kZone;
  ls[3] = "M 0 3000 1 gate";
  ls.insert(ls.begin() + 3, line);
  return testing::joined(ls);
}

const Rule kLoaderRules[] = {
    {"empty file", "", Grade::error, 1, "is empty!"},
    {"header only", testing::joined({kZone[0], kZone[1], kZone[2]}), Grade::error, 3, "is empty!"},
    {"one command line is not empty", testing::joined({kZone[0], kZone[1], kZone[2], "S"}),
     std::nullopt, 0, "is empty!"},
    {"first line no number", zoneWith(1, "#abc"), Grade::error, 1, "line 1\")"},
    {"first line indented", zoneWith(1, " #30"), Grade::error, 1, "line 1\")"},
    {"first line sound", zoneText(), std::nullopt, 0, "Format error"},
    {"old three-number line", zoneWith(3, "3099 30 2"), Grade::error, 3,
     "numeric constant line of 30.zon"},
    {"name over two lines", zoneWithBefore(3, {"Grounds~"}), Grade::error, 3,
     "numeric constant line"},
    {"bottom above top", zoneWith(3, "3100 3099 30 2"), Grade::error, 3,
     "Zone 30 bottom (3100) > top (3099)."},
    {"bottom at top", zoneWith(3, "3001 3001 30 2"), std::nullopt, 0, "> top"},
    {"zone number at 32767", zoneWith(1, "#32767"), std::nullopt, 0, "16 bits"},
    {"zone number 32768 wraps", zoneWith(1, "#32768"), Grade::warning, 1, "reads -32768"},
    {"zone number at -32768", zoneWith(1, "#-32768"), std::nullopt, 0, "16 bits"},
    {"zone number -32769 wraps", zoneWith(1, "#-32769"), Grade::warning, 1, "reads 32767"},
    {"top -40000 wraps", zoneWith(3, "3000 -40000 30 2"), Grade::warning, 3, "reads 25536"},
    {"top 40000 then below bottom", zoneWith(3, "3000 40000 30 2"), Grade::error, 3,
     "bottom (3000) > top (-25536)"},
    {"M with three numbers", zoneWith(4, "M 0 3000 1"), Grade::error, 4, "'M' needs 4 numbers"},
    {"M with a word", zoneWith(4, "M 0 3000 1 gate"), Grade::error, 4,
     "Format error in 30.zon, line 4: 'M 0 3000 1 gate'"},
    // The server stops at the format error: how it counted the lines after it does not matter.
    {"no count after a format error",
     withLine(zoneWith(5, "  G 1 3010 10"), 7, "O 0 3030 1 chest"), std::nullopt, 0,
     "count of command lines"},
    // The server counts every piece its 256-byte buffer reads as a line: after a line of 255
    // bytes and more, its line numbers run one ahead of the file's.
    {"a comment line the server reads in one piece before a format error",
     badMAfter("*" + std::string(253, 'x')), Grade::error, 5,
     "Format error in 30.zon, line 5: 'M 0 3000 1 gate'"},
    {"a comment line the server reads in two pieces before a format error",
     badMAfter("*" + std::string(254, 'x')), Grade::error, 5,
     "Format error in 30.zon, line 6: 'M 0 3000 1 gate'"},
    {"a first line after blank lines", "\n\n" + zoneWith(1, "#abc"), Grade::error, 3, "line 3\")"},
    {"G with two numbers", zoneWith(5, "G 1 3010"), Grade::error, 5, "'G' needs 3 numbers"},
    {"R with two numbers", zoneWith(11, "R 0 3005"), Grade::error, 11, "'R' needs 3 numbers"},
    {"a line of blanks", zoneWithBefore(5, {"   "}), Grade::error, 5, "a line of blanks only"},
    {"blank and comment lines", zoneWithBefore(5, {"", "* the keeper's things", "\r"}),
     std::nullopt, 0, ""},
    {"indented comment", zoneWithBefore(5, {"  * a note"}), std::nullopt, 0, "count"},
    {"command indented", zoneWith(5, "  G 1 3010 10"), Grade::error, 5, "it starts with a blank"},
    {"count mismatch quoted", zoneWith(5, "  G 1 3010 10"), Grade::error, 5,
     "Estimated: 8, Actual: 9"},
    {"tab after the letter", zoneWith(5, "G\t1 3010 10"), Grade::error, 5, "a tab follows"},
    {"lower-case letter", zoneWith(5, "g 1 3010 10"), Grade::error, 5, "lower case"},
    {"unknown letter", zoneWith(5, "X 1 3010 10"), Grade::error, 5, "'X' is no command letter"},
    {"no blank after the letter", zoneWith(5, "G1 3010 10"), Grade::error, 5, "no single blank"},
    {"S with a blank after it", zoneWith(12, "S "), Grade::error, 12, "the S has more after"},
    {"S with a word after it", zoneWith(12, "S end"), Grade::error, 12, "the S has more after"},
    {"$ instead of S", zoneWithout(12, 12), Grade::error, 12, "$ instead of S"},
    {"no S and no $", zoneWithout(12, 13), Grade::error, 11, "premature end of file"},
    {"a second zone after S", zoneWithBefore(13, {"M 0 3000 1 3001"}), Grade::error, 13,
     "after the S"},
    {"comment after S", zoneWithBefore(13, {"* the end"}), std::nullopt, 0, "count"},
    {"two differences that cancel",
     zoneWithBefore(13, {"M 0 3000 1 3001"}).replace(zoneText().find("G 1"), 0, "  "),
     Grade::warning, 5, "happen to come out equal"},
    {"name without ~", zoneWith(2, "The Test Grounds"), Grade::note, 2, "no ~ ends it"},
    {"text after the ~", zoneWith(2, "The Test Grounds~ old"), Grade::warning, 2,
     "\" old\" after the ~ is dropped"},
    {"CR LF file", testing::joined(kZone, "\r\n"), std::nullopt, 0, ""},
    {"escape sequence in the name", zoneWith(2, "The \x1B[5mTest\x1B[0m Grounds~"), Grade::warning,
     2, "holds ESC (0x1B) and 1 more control byte"},
    {"C1 control in the name", zoneWith(2, "The Test\xC2\x9B Grounds~"), Grade::warning, 2,
     "holds U+009B"},
    {"a lone 0x9B in the name", zoneWith(2, "The Test\x9B Grounds~"), Grade::warning, 2,
     "holds CSI (0x9B)"},
    // The last number's word is cut where %d stops; the rest goes to the comment.
    {"a room with a fraction", zoneWith(4, "M 0 3000 1 3001.5"), Grade::warning, 4,
     "argument 3: 3001.5 is not a whole number; the server reads 3001"},
    {"a room in hexadecimal", zoneWith(7, "O 0 3030 1 0xBBD"), Grade::warning, 7,
     "argument 3: \"0xBBD\" is not a number; the server reads 0"},
    {"a comment written close to the room", zoneWith(4, "M 0 3000 1 3001keeper"), std::nullopt, 0,
     "not a"},
    {"a room of 32 bits", zoneWith(4, "M 0 3000 1 2147483647"), std::nullopt, 0, "32-bit"},
    {"a room past 32 bits", zoneWith(4, "M 0 3000 1 2147483648"), Grade::warning, 4,
     "does not fit the server's 32-bit numbers"},
};

// A single test runs the whole table. The checks in expectRule do not stop it, so a failing row
// does not hide the later ones, and the trace set there names the row.
TEST(ZoneLoaderRules, EachRuleAtItsLimit) {
  // The row with "Estimated: 8, Actual: 9" shows how lines are counted. The sound zone has eight
  // commands and the S, nine in all; an indented G drops out of the estimate but is still read. In
  // the row where two differences cancel, an M after the S adds one to the estimate again, the
  // totals agree, and only a warning is left.
  for (const Rule& r : kLoaderRules) expectRule(r);
}

// The numbers and the comment a command line gives, as sscanf and strtol read them; `said` is
// whether the reading has words for the line (a number kept otherwise than written, or one
// missing). Nine digits, a sign and a blank after each number are read at once; any other
// line goes through the server's scan, which must read the same.
struct CommandLine {
  const char* line;
  int ifFlag;
  // A G has only two numbers after its if-flag, so the third stays 0 and a further number on the
  // line goes to the comment: "G 1 3010 10 5" gives {3010, 10, 0} and "5".
  std::array<int, 3> args;
  // What follows the last number, without the blanks and tabs before it.
  const char* comment;
  bool said;
  bool command = true;  // false: the line stops the server, no command is kept
};

// 999999999 has nine digits and 1000000000 ten, so these neighbours take the two different ways of
// reading. 00000003001 has eleven digits but a small value, and must still come out as 3001
// without a word. Past 32 bits the value wraps: 2147483648 becomes the lowest int and -2147483649
// the highest. That lowest int is written -2147483647 - 1, because 2147483648 does not fit an int
// before the minus is applied. In the last row the scan stops at the "a" of 30a00 with numbers
// still missing, so no command is kept.
const CommandLine kCommandLines[] = {
    {"M 0 3000 1 3001 the keeper", 0, {3000, 1, 3001}, "the keeper", false},
    {"M 0 3000 1 3001", 0, {3000, 1, 3001}, "", false},
    {"M 0 3000 1 3001 \t the keeper", 0, {3000, 1, 3001}, "the keeper", false},
    {"M 0\t3000  1\t3001", 0, {3000, 1, 3001}, "", false},
    {"M -1 3000 +1 -3001", -1, {3000, 1, -3001}, "", false},
    {"M 0 3000 1 3001 4 5", 0, {3000, 1, 3001}, "4 5", false},
    {"G 1 3010 10 5", 1, {3010, 10, 0}, "5", false},
    {"M 0 3000 1 999999999", 0, {3000, 1, 999999999}, "", false},
    {"M 0 3000 1 1000000000", 0, {3000, 1, 1000000000}, "", false},
    {"M 0 3000 1 00000003001", 0, {3000, 1, 3001}, "", false},
    {"M 0 3000 1 2147483647", 0, {3000, 1, 2147483647}, "", false},
    {"M 0 3000 1 2147483648", 0, {3000, 1, -2147483647 - 1}, "", true},
    {"M 0 3000 1 -2147483648", 0, {3000, 1, -2147483647 - 1}, "", false},
    {"M 0 3000 1 -2147483649", 0, {3000, 1, 2147483647}, "", true},
    {"M 0 3000 1 3001.5", 0, {3000, 1, 3001}, ".5", true},
    {"M 0 3000 1 0xBB9", 0, {3000, 1, 0}, "xBB9", true},
    {"M 0 3000 1 3001keeper", 0, {3000, 1, 3001}, "keeper", false},
    {"M 0 3000 1 3001, the keeper", 0, {3000, 1, 3001}, ", the keeper", true},
    {"M 0 30a00 1 3001", 0, {}, "", true, false},
};

TEST(ZoneLoaderRules, EachCommandLineGivesTheNumbersTheServerReads) {
  for (const CommandLine& c : kCommandLines) {
    SCOPED_TRACE(c.line);
    const ZoneFile file = readZoneFile(zoneWith(4, c.line), "30.zon");
    // Only the reader's own diagnostics are looked at, since checkZoneFile is not called. Rules of
    // the reset, such as one about a room outside the zone, thus cannot turn `said` true for a
    // line whose numbers were read as written.
    const bool said = std::any_of(file.diagnostics.begin(), file.diagnostics.end(),
                                  [](const Diagnostic& d) { return d.line == 4; });
    EXPECT_EQ(said, c.said) << listed(file.diagnostics);
    // Looked up by its line in the file and not by its place in the list: when the command is
    // dropped, the first entry, if there is one, belongs to another line.
    const auto it = std::find_if(file.zone.commands.begin(), file.zone.commands.end(),
                                 [](const Command& k) { return k.line == 4; });
    // Presence has to match before `it` is dereferenced below, so this check ends the test at the
    // first mismatch instead of going on.
    ASSERT_EQ(it != file.zone.commands.end(), c.command);
    // A dropped command has nothing further to compare; the number and comment columns of its row
    // are not read.
    if (!c.command) continue;
    const Command& cmd = *it;
    EXPECT_EQ(cmd.letter, c.line[0]);
    EXPECT_EQ(cmd.ifFlag, c.ifFlag);
    EXPECT_EQ(cmd.args, c.args);
    EXPECT_EQ(cmd.comment, c.comment);
  }
}

const Rule kResetRules[] = {
    {"the sound zone", zoneText(), std::nullopt, 0, ""},
    {"reset mode 2", zoneWith(3, "3000 3099 30 2"), std::nullopt, 0, "reset"},
    {"reset mode 3", zoneWith(3, "3000 3099 30 3"), Grade::warning, 3, "as for 1"},
    {"reset mode 0", zoneWith(3, "3000 3099 30 0"), std::nullopt, 0, "reset"},
    {"reset mode -1", zoneWith(3, "3000 3099 30 -1"), Grade::warning, 3, "as for 1"},
    {"lifespan 1", zoneWith(3, "3000 3099 1 2"), std::nullopt, 0, "minute"},
    {"lifespan 0", zoneWith(3, "3000 3099 0 2"), Grade::warning, 3, "every minute"},
    {"G with if-flag 0", zoneWith(5, "G 0 3010 10"), Grade::warning, 5,
     "gives the object to the mobile loaded before it"},
    {"E with if-flag 0", zoneWith(6, "E 0 3020 10 16"), Grade::warning, 6,
     "gives the object to the mobile loaded before it"},
    {"E with if-flag 2 runs as 1", zoneWith(6, "E 2 3020 10 16"), std::nullopt, 0, "if-flag"},
    {"P with if-flag 0", zoneWith(8, "P 0 3031 5 3030"), Grade::note, 8, "newest copy"},
    {"G waiting first, before any M", zoneWithBefore(4, {"G 1 3010 10"}), Grade::warning, 4,
     "on the zone's first command"},
    {"G before any M", zoneWithBefore(4, {"G 0 3010 10"}), Grade::warning, 4,
     "no M comes before it"},
    {"if-flag 1 on the first command", zoneWith(4, "M 1 3000 1 3001"), Grade::warning, 4,
     "the server never runs it"},
    {"if-flag 1 on the second command",
     zoneWithBefore(4, {"O 0 3030 1 3005"})
         .replace(zoneWithBefore(4, {"O 0 3030 1 3005"}).find("M 0 3000"), 3, "M 1"),
     std::nullopt, 0, "never runs"},
    {"E before any M", zoneWithBefore(4, {"E 0 3020 10 16"}), Grade::warning, 4,
     "trying to equip non-existant mob"},
    {"G after a failed M", zoneWithBefore(4, {"M 0 3000 0 3001", "G 0 3010 10"}), Grade::warning, 5,
     "attempt to give obj to non-existant mob"},
    {"G with if-flag 0 after a failed M, a mobile loaded before it",
     zoneWithBefore(7, {"M 0 3000 0 3001", "G 0 3010 10"}), Grade::warning, 8,
     "after an M that loaded nothing at the boot reset: the server gives the object to the "
     "mobile loaded before it"},
    {"E at position 17", zoneWith(6, "E 1 3020 10 17"), std::nullopt, 0, "position"},
    {"E at position 18", zoneWith(6, "E 1 3020 10 18"), Grade::warning, 6,
     "invalid equipment pos number"},
    {"E at position 0", zoneWith(6, "E 1 3020 10 0"), std::nullopt, 0, "position"},
    {"E at position -1", zoneWith(6, "E 1 3020 10 -1"), Grade::warning, 6,
     "invalid equipment pos number"},
    {"E at a position used", zoneWithBefore(7, {"E 1 3021 10 16"}), Grade::warning, 7,
     "already wears something at wielded"},
    {"E at another position", zoneWithBefore(7, {"E 1 3021 10 6"}), std::nullopt, 0, "already"},
    {"G at its max mid-chain",
     zoneWithBefore(7, {"M 0 3000 2 3001", "G 1 3010 1", "E 1 3020 10 16"}), Grade::warning, 8,
     "skips the commands after it"},
    {"G one below its max mid-chain",
     zoneWithBefore(7, {"M 0 3000 2 3001", "G 1 3010 2", "E 1 3020 10 16"}), std::nullopt, 0,
     "skips"},
    {"G at its max ending a chain", zoneWithBefore(7, {"M 0 3000 2 3001", "G 1 3010 1"}),
     std::nullopt, 0, "skips"},
    // The boot reset counts the copies of every M and O: one at its max loads none, and the
    // commands that wait on it never run.
    {"M at its max before its G and E", zoneWithBefore(4, {"M 0 3000 1 3005"}), Grade::warning, 5,
     "1 copy of mobile 3000 exists already (max 1): it loads none, and the server skips"},
    {"M one below its max before its G and E",
     withLine(zoneWithBefore(4, {"M 0 3000 1 3005"}), 5, "M 0 3000 2 3001"), std::nullopt, 0,
     "exists already"},
    {"M at its max with nothing after it waiting", zoneWithBefore(12, {"M 0 3000 1 3002"}),
     std::nullopt, 0, "exists already"},
    {"O at its max before its P", zoneWithBefore(7, {"O 0 3030 1 3002"}), Grade::warning, 8,
     "1 copy of object 3030 exists already (max 1): it loads none, and the server skips"},
    {"O one below its max before its P",
     withLine(zoneWithBefore(7, {"O 0 3030 1 3002"}), 8, "O 0 3030 2 3005"), std::nullopt, 0,
     "exists already"},
    // The if-flag is kept in one byte.
    {"if-flag 255 waits", zoneWith(5, "G 255 3010 10"), std::nullopt, 0, "if-flag"},
    {"if-flag 256 is 0 to the server", zoneWith(5, "G 256 3010 10"), Grade::warning, 5,
     "if-flag 256 is kept by the server in one byte, where it is 0"},
    {"if-flag 256 on the first command runs", zoneWith(4, "M 256 3000 1 3001"), Grade::warning, 4,
     "runs even when"},
    {"if-flag -256 is 0 to the server", zoneWith(5, "G -256 3010 10"), Grade::warning, 5,
     "if-flag -256 is kept by the server in one byte, where it is 0"},
    // A G that waits on a failed command is skipped, and logs nothing.
    {"the first M commented out", zoneWith(4, "* M 0 3000 1 3001"), Grade::warning, 5,
     "on the zone's first command"},
    // Every reset starts as after a failure, so what waits on only such commands never runs,
    // and never gets as far as the server's complaint of a missing mobile.
    {"an E after the first M commented out", zoneWith(4, "* M 0 3000 1 3001"), Grade::warning, 6,
     "if-flag 1 after only commands that never run: a reset starts as if the command before had "
     "failed, so the server never runs it"},
    {"an E that waits on a G that ran", zoneWithBefore(4, {"G 0 3010 10", "E 1 3020 10 16"}),
     Grade::warning, 5, "waits on a command that failed"},
    {"G with no M before it after a failed O", zoneWith(4, "O 0 3030 0 3005"), Grade::warning, 5,
     "waits on a command that failed"},
    {"G with no M before it after an O that loads", zoneWith(4, "O 0 3010 9 3005"), Grade::warning,
     5, "disables the command for good (\"attempt to give obj to non-existant mob\")"},
    {"M max 1", zoneText(), std::nullopt, 0, "max"},
    {"M max 0", zoneWith(4, "M 0 3000 0 3001"), Grade::note, 4, "max 0: the server never"},
    {"G max 0", zoneWith(5, "G 1 3010 0"), Grade::note, 5, "max 0"},
    {"O max 2 without R", zoneWith(7, "O 0 3030 2 3005"), Grade::note, 7, "added at every"},
    {"O max 2 after its R", zoneWithBefore(7, {"R 0 3005 3030", "O 0 3030 2 3005"}), std::nullopt,
     0, "added at every"},
    {"O in room -1", zoneWith(7, "O 0 3030 1 -1"), Grade::note, 7, "exists nowhere"},
    {"P before its container", zoneWithBefore(7, {"P 0 3031 5 3030"}), Grade::warning, 7,
     "target obj not found"},
    {"P into a container a G loaded", zoneWithBefore(6, {"P 1 3031 5 3010"}), std::nullopt, 0,
     "target obj"},
    {"D direction 5", zoneWith(9, "D 0 3001 5 1"), std::nullopt, 0, "direction"},
    {"D direction 6", zoneWith(9, "D 0 3001 6 1"), Grade::warning, 9, "door does not exist"},
    {"D direction -1", zoneWith(9, "D 0 3001 -1 1"), Grade::warning, 9, "door does not exist"},
    {"D state 2", zoneWith(9, "D 0 3001 0 2"), std::nullopt, 0, "state"},
    {"D state 3", zoneWith(9, "D 0 3001 0 3"), Grade::warning, 9, "does nothing"},
    {"D state -1", zoneWith(9, "D 0 3001 0 -1"), Grade::warning, 9, "does nothing"},
    {"M into the top room", zoneWith(4, "M 0 3000 1 3099"), std::nullopt, 0, "outside"},
    {"M into the room above", zoneWith(4, "M 0 3000 1 3100"), Grade::note, 4,
     "room 3100 is outside the zone's rooms"},
    {"M into the bottom room", zoneWith(4, "M 0 3000 1 3000"), std::nullopt, 0, "outside"},
    {"M into the room below", zoneWith(4, "M 0 3000 1 2999"), Grade::note, 4, "outside"},
    {"R in a room of another zone", zoneWith(11, "R 0 2999 3032"), Grade::note, 11, "outside"},
    {"D in a room of another zone", zoneWith(9, "D 0 3100 0 1"), Grade::note, 9, "outside"},
};

TEST(ZoneResetRules, EachRuleAtItsLimit) {
  for (const Rule& r : kResetRules) expectRule(r);
}

const Rule kWorldRules[] = {
    {"the sound zone in its world", zoneText(), std::nullopt, 0, "", true},
    {"a mobile that is not there", zoneWith(4, "M 0 3003 1 3001"), Grade::warning, 4,
     "the world holds no mobile 3003", true},
    {"a room that is not there", zoneWith(4, "M 0 3000 1 3003"), Grade::warning, 4,
     "Invalid vnum 3003, cmd disabled", true},
    {"an object that is not there", zoneWith(5, "G 1 3011 10"), Grade::warning, 5,
     "the world holds no object 3011", true},
    {"O room -1 is no vnum", zoneWith(7, "O 0 3030 1 -1"), std::nullopt, 0, "holds no room -1",
     true},
    {"a container that is not there", zoneWith(8, "P 1 3031 5 3033"), Grade::warning, 8,
     "the world holds no object 3033", true},
    {"R of an object that is not there", zoneWith(11, "R 0 3005 3033"), Grade::warning, 11,
     "the world holds no object 3033", true},
    {"a disabled M loads nothing for its G", zoneWith(4, "M 0 3003 1 3001"), std::nullopt, 0,
     "non-existant", true},
    {"D on a missing exit", zoneWith(9, "D 0 3001 3 1"), Grade::warning, 9,
     "room 3001 has no exit west", true},
    {"D on a passage", zoneWithBefore(11, {"D 0 3005 3 1"}), Grade::warning, 11, "is no door",
     true},
    {"D on one side of a door", zoneWithout(10, 10), Grade::warning, 9,
     "no D sets the other side (south of room 3002)", true},
    // The door's far side leads to another room: it is no other side to set.
    {"D on a door whose far side leads elsewhere", zoneWithBefore(11, {"D 0 3006 1 1"}),
     std::nullopt, 0, "no D sets the other side", true},
    {"P into what is no container", zoneWith(8, "P 1 3031 5 3020"), Grade::warning, 8,
     "(a long sword) is no container", true},
    {"E of a sword on the head", zoneWith(6, "E 1 3020 10 6"), Grade::note, 6,
     "cannot be worn at head", true},
    {"E of a helmet on the head", zoneWith(6, "E 1 3021 10 6"), std::nullopt, 0, "cannot", true},
    {"E of a wand held without the bit", zoneWith(6, "E 1 3022 10 17"), std::nullopt, 0, "cannot",
     true},
    {"E of a sword held without the bit", zoneWith(6, "E 1 3010 10 17"), Grade::note, 6,
     "cannot be held by a player", true},
    {"E of a helmet wielded", zoneWith(6, "E 1 3021 10 16"), Grade::note, 6,
     "cannot be wielded by a player", true},
    {"E at position 18 is no wear slot", zoneWith(6, "E 1 3020 10 18"), std::nullopt, 0, "cannot",
     true},
    {"E of a lantern as light", zoneWith(6, "E 1 3023 10 0"), std::nullopt, 0, "cannot", true},
    {"E of a sword as light", zoneWith(6, "E 1 3020 10 0"), Grade::note, 6, "it is no LIGHT", true},
};

// Every row of this table sets againstWorld. A row added without it would be checked against an
// empty WorldFacts, and one that expects silence could then pass without having tested its rule.
TEST(ZoneWorldRules, EachRuleAgainstTheWorld) {
  for (const Rule& r : kWorldRules) expectRule(r);
}

}  // namespace
}  // namespace qm::zonfile
