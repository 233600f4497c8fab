/*
 * Builds small object files in memory, most of them one sound sword entry with a line changed, and
 * checks what the reader, the checker and the writer of this format make of them. The helpers
 * return file bytes, check() reads and grades them, and the tests compare the diagnostics by
 * grade, line, field and wording. Two tables drive the bulk of it: one has a broken file for each
 * rule, the other a pair of files on either side of a limit. Further tests look at the parsed
 * entries themselves, at the spelling of numbers on writing, and at the vnum order, whose state a
 * caller hands from one file's check to the next. The last test holds the two ways of checking,
 * parsed file and raw bytes, to the same answer at every cut of its inputs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objfile/checker.h"
#include "objfile/reader.h"
#include "objfile/writer.h"
#include "support/fuzz_corpus.h"

namespace qm::objfile {
namespace {

// A sound entry, one field a line: 1 #3000, 2 to 5 the texts, 6 to 8 the numbers, 9 $.
const std::vector<std::string> kSword = {
    "#3000", "sword long~", "a long sword~", "A long sword lies here.~",
    "~",     "5 0 8193",    "0 3 6 11",      "15 5000 100",
    "$"};

std::string lines(const std::vector<std::string>& ls, const std::string& end = "\n") {
  std::string out;
  for (const auto& l : ls) out += l + end;
  return out;
}

// The sword with line n (from 1) replaced by `text`.
std::string swordWith(int n, const std::string& text) {
  // Works on a copy, so that one case cannot spoil the sword for the next. Valid n are 1 to 9, and
  // n - 1 is the index.
  std::vector<std::string> ls = kSword;
  ls[static_cast<std::size_t>(n - 1)] = text;
  return lines(ls);
}

// The sword with `more` put in before line n.
std::string swordWithBefore(int n, const std::vector<std::string>& more) {
  std::vector<std::string> ls = kSword;
  // The first added line takes the number n and the rest follow it. With n at 9 the lines go in
  // just before the $: seven affects of two lines each put the seventh A at 9 + 6 * 2 = 21, the
  // line its row expects.
  ls.insert(ls.begin() + (n - 1), more.begin(), more.end());
  return lines(ls);
}

// A sword of another type and values.
std::string item(const std::string& alias, const std::string& typeLine, const std::string& values,
                 const std::string& weightLine = "15 5000 100") {
  std::vector<std::string> ls = kSword;
  ls[1] = alias + "~";
  ls[5] = typeLine;
  ls[6] = values;
  // The default weight of 15 covers the contents of most rows. A drink container lighter than what
  // it holds brings a warning of its own on the weight, so rows about another field of a fuller
  // container pass a heavier line, such as 30 for contents of 20.
  ls[7] = weightLine;
  return lines(ls);
}

// The name given here is the one the tests expect back in each diagnostic's file. No vnum order is
// passed in, so one call knows nothing of the vnums of another.
std::vector<Diagnostic> check(const std::string& bytes) {
  return checkObjectFile(readObjectFile(bytes, "30.obj"));
}

// Used as the message of failed expectations, so that a failure shows the whole list and not just
// the value that differed.
std::string listed(const std::vector<Diagnostic>& ds) {
  std::string out;
  for (const auto& d : ds) out += compilerLine(d) + "\n";
  return out;
}

// One row of the rule table. The file may bring lighter diagnostics as well; the row describes the
// first one of the gravest grade.
struct Case {
  const char* rule;
  std::string bytes;
  Grade grade;
  // Counted from 1 in the bytes as given, with comment and blank lines included. Where the file
  // ends too early it is the last line there is: the sword without its $ has 8 lines and is graded
  // at 8.
  int line;
  // Compared as a whole, not in part. It is empty where the problem belongs to a line or to the
  // file and not to one field, as with a stray line or a missing $.
  std::string field;
  std::string words;  // a part of the text
};

// One file per rule of the loader: the gravest problem found must be this one.
const Case kRules[] = {
    // What stops the server's boot.
    {"empty file", "", Grade::error, 1, "", "the file is empty"},
    {"only comments", "* nothing here\n\n", Grade::error, 1, "", "no entry"},
    {"one comment line", "* nothing here", Grade::error, 1, "", "no entry"},
    {"stray line before the entries", "junk\n" + lines(kSword), Grade::error, 1, "",
     "neither an entry's #vnum nor the closing $"},
    {"# without a number", swordWith(1, "#abc"), Grade::error, 1, "vnum", "no number after the #"},
    {"no closing $", lines({kSword.begin(), kSword.end() - 1}), Grade::error, 8, "",
     "without the closing $"},
    {"alias list never ended", "#3000\nsword long\n", Grade::error, 2, "alias list",
     "the file ends inside this text"},
    {"short description never ended", lines({"#3000", "a~", "b"}), Grade::error, 3,
     "short description", "ends inside this text"},
    {"long description never ended", lines({"#3000", "a~", "b~", "c", "d"}), Grade::error, 4,
     "long description", "ends inside this text"},
    {"extra description keywords never ended", swordWithBefore(9, {"E", "glint", "$"}),
     Grade::error, 10, "extra description keywords", "ends inside this text"},
    {"action description never ended", lines({"#3000", "a~", "b~", "c~", "d", "5 0 0"}),
     Grade::error, 5, "action description", "ends inside this text"},
    {"extra description never ended", swordWithBefore(9, {"E", "glint~", "It glints.", "$"}),
     Grade::error, 11, "extra description", "ends inside this text"},
    {"empty alias list", swordWith(2, "~"), Grade::error, 2, "alias list", "Null obj name"},
    {"file ends before the numbers", lines({"#3000", "a~", "b~", "c~", "~"}), Grade::error, 5,
     "type, extra flags and wear flags", "ends before this line"},
    {"file ends before the weight", lines({"#3000", "a~", "b~", "c~", "~", "5 0 0", "0 0 0 0"}),
     Grade::error, 7, "weight, cost and rent", "ends before this line"},
    {"type line short", swordWith(6, "5 0"), Grade::error, 6, "wear flags", "missing"},
    {"type not a number", swordWith(6, "sword 0 0"), Grade::error, 6, "type",
     "\"sword\" is not a number"},
    {"value line short", swordWith(7, "0 3 6"), Grade::error, 7, "value 3", "missing"},
    {"value with a fraction", swordWith(7, "0 2.5 6 11"), Grade::error, 7, "value 1",
     "2.5 is not a whole number; the server stops at this line"},
    {"value typed as text", swordWith(7, "0 3 six 11"), Grade::error, 7, "value 2",
     "\"six\" is not a number"},
    {"weight with a fraction", swordWith(8, "2.5  5000  100"), Grade::error, 8, "weight",
     "2.5 is not a whole number; the server stops at this line"},
    {"cost in exponent form", swordWith(8, "15  1E+08  100"), Grade::error, 8, "cost",
     "1E+08 is written with an exponent"},
    {"empty weight", swordWith(8, "  5000  100"), Grade::error, 8, "rent", "missing"},
    {"0 after the weight line", swordWithBefore(9, {"0"}), Grade::error, 9, "",
     "a line holding 0 after the weight line"},
    {"other line after the numbers", swordWithBefore(9, {"Xtra"}), Grade::error, 9, "",
     "none of E, A, # or $"},
    {"seventh affect",
     swordWithBefore(
         9, {"A", "1 1", "A", "2 1", "A", "3 1", "A", "4 1", "A", "5 1", "A", "6 1", "A", "12 1"}),
     Grade::error, 21, "affects", "at most 6"},
    {"affect answers left empty", swordWithBefore(9, {"A", " "}), Grade::error, 10, "affect",
     "nothing but blanks"},
    {"affect modifier left empty", swordWithBefore(9, {"A", "17 "}), Grade::error, 10,
     "affect modifier", "missing"},
    {"affect modifier as text", swordWithBefore(9, {"A", "17 minus"}), Grade::error, 10,
     "affect modifier", "\"minus\" is not a number"},
    {"affect line missing",
     swordWithBefore(9, {"A"}).substr(0, swordWithBefore(9, {"A"}).size() - 2), Grade::error, 9,
     "affect", "before its location and modifier"},
    {"text past 8192 bytes",
     swordWith(4, std::string(8000, 'x') + "\n" + std::string(300, 'y') + "~"), Grade::error, 5,
     "long description", "8,192 bytes"},
    {"negative vnum", swordWith(1, "#-5"), Grade::error, 1, "vnum", "below 0"},
    // What the server logs, and goes on.
    {"negative weight", swordWith(8, "-3 5000 100"), Grade::warning, 8, "weight", "negative"},
    {"negative rent", swordWith(8, "15 5000 -1"), Grade::warning, 8, "rent", "negative"},
    {"extra bits above NOSELL", swordWith(6, "5 131072 8193"), Grade::warning, 6, "extra flags",
     "above NOSELL"},
    {"extra bit above NOSELL in letters", swordWith(6, "5 r 8193"), Grade::warning, 6,
     "extra flags", "above NOSELL"},
    {"wear bits above HOLD", swordWith(6, "5 0 32768"), Grade::warning, 6, "wear flags",
     "above HOLD"},
    {"drink container not named for its liquid", item("bottle", "17 0 1", "10 5 0 0"),
     Grade::warning, 2, "alias list", "must name its liquid"},
    {"drink container fuller than it holds", item("bottle water", "17 0 1", "10 20 0 0", "30 1 1"),
     Grade::warning, 7, "value 1 (contents)", "more than the capacity"},
    {"fountain fuller than it holds", item("fountain", "23 0 0", "10 20 0 0", "30 1 1"),
     Grade::warning, 7, "value 1 (contents)", "more than the capacity"},
    {"scroll level above 34", item("scroll", "2 0 1", "35 1 -1 -1"), Grade::warning, 7,
     "value 0 (level)", "outside 0 to 34"},
    {"potion spell among the skills", item("potion", "10 0 1", "10 1 150 -1"), Grade::warning, 7,
     "value 2 (spell)", "skill number"},
    {"scroll spell negative", item("scroll", "2 0 1", "10 -2 -1 -1"), Grade::warning, 7,
     "value 1 (spell)", "negative"},
    {"potion spell above 299", item("potion", "10 0 1", "10 1 -1 300"), Grade::warning, 7,
     "value 3 (spell)", "above 299"},
    {"wand level negative", item("wand", "3 0 1", "-1 3 3 32"), Grade::warning, 7,
     "value 0 (level)", "outside 0 to 34"},
    {"staff spell among the skills", item("staff", "4 0 1", "10 3 3 131"), Grade::warning, 7,
     "value 3 (spell)", "skill number"},
    {"potion level negative", item("potion", "10 0 1", "-1 1 -1 -1"), Grade::warning, 7,
     "value 0 (level)", "outside 0 to 34"},
    {"staff with more charges than it holds", item("staff", "4 0 1", "10 3 4 32"), Grade::warning,
     7, "value 2 (charges)", "more than the capacity"},
    {"wand with more charges than it holds", item("wand", "3 0 1", "10 3 5 32"), Grade::warning, 7,
     "value 2 (charges)", "more than the capacity"},
    // What the server gets quietly wrong.
    {"vnum above 32767", swordWith(1, "#32768"), Grade::warning, 1, "vnum", "above 32767"},
    {"vnum 2^32 + 3000, which the server's int holds as 3000", swordWith(1, "#4294970296"),
     Grade::warning, 1, "vnum", "it reads 3000"},
    {"vnums out of order",
     swordWithBefore(9, {"#2999", "dagger~", "a dagger~", "~", "~", "5 0 1", "0 1 4 11", "1 10 1"}),
     Grade::warning, 9, "vnum", "does not come after #3000"},
    {"~ inside a text", swordWith(3, "a long~ sword~"), Grade::warning, 3, "short description",
     "the server loses \" sword~\""},
    {"text line over 510 bytes", swordWith(4, std::string(520, 'x') + "~"), Grade::warning, 4,
     "long description", "splits the line"},
    {"entries after 99999",
     swordWithBefore(9, {"#99999", "end~", "~", "~", "~", "1 0 0", "0 0 0 0", "1 1 1", "#3001"}),
     Grade::warning, 9, "vnum", "99999 or more"},
    {"last number with a fraction", swordWith(8, "15 5000 2.5"), Grade::warning, 8, "rent",
     "2.5 is not a whole number; the server reads 2"},
    {"type with a fraction", swordWith(6, "5.5 0 8193"), Grade::warning, 6, "type",
     "5.5 is not a whole number; the server reads 5 and the rest of the line out of place"},
    {"number past 32 bits", swordWith(8, "15 5000000000 100"), Grade::warning, 8, "cost",
     "does not fit the server's 32-bit numbers"},
    {"flags of digits and letters", swordWith(6, "5 1a 8193"), Grade::warning, 6, "extra flags",
     "counts only the letters"},
    {"flag capitals past F", swordWith(6, "5 G 8193"), Grade::warning, 6, "extra flags",
     "capitals past F: the server counts them round from a again, so G sets bit 0 (a)"},
    {"affect location the server does not apply", swordWithBefore(9, {"A", "25 1"}), Grade::warning,
     10, "affect location", "25 is a location the server does not apply"},
    {"affect location past 8 bits", swordWithBefore(9, {"A", "274 1"}), Grade::warning, 10,
     "affect location", "274: the server stores 18 (it keeps the location in 8 bits"},
    {"negative affect location", swordWithBefore(9, {"A", "-1 1"}), Grade::warning, 10,
     "affect location", "-1 is a location the server does not apply"},
    {"affect modifier past 8 bits", swordWithBefore(9, {"A", "13 200"}), Grade::warning, 10,
     "affect modifier", "200: the server stores -56"},
    {"type past 8 bits", swordWith(6, "261 0 8193"), Grade::warning, 6, "type",
     "261: the server stores 5"},
    {"type past 8 bits names a drink container", item("sword", "273 0 1", "10 5 0 0"),
     Grade::warning, 2, "alias list", "must name its liquid"},
    {"scroll spell the server has no name for", item("scroll", "2 0 1", "10 52 -1 -1"),
     Grade::warning, 7, "value 1 (spell)", "52 is a number the server has no spell for"},
    // What reaches the players' terminals as it stands.
    {"escape sequence in a text", swordWith(3, "a \x1B[1mlong\x1B[0m sword~"), Grade::warning, 3,
     "short description", "ESC (0x1B) and 1 more control byte: the server keeps them"},
    {"DEL in the alias list", swordWith(2, "sword\x7F long~"), Grade::warning, 2, "alias list",
     "DEL (0x7F)"},
    {"C1 control in the action description",
     swordWith(5,
               "\xC2\x9B"
               "1m~"),
     Grade::warning, 5, "action description", "U+009B (0xC2 0x9B)"},
    {"bell on an extra description's second line",
     swordWithBefore(9, {"E", "glint~", "It glints.", "It rings\a.~"}), Grade::warning, 12,
     "extra description", "BEL (0x07)"},
    {"control byte in extra description keywords",
     swordWithBefore(9, {"E", "gl\x1Bint~", "It glints.~"}), Grade::warning, 10,
     "extra description keywords", "ESC (0x1B)"},
    {"control byte in a file of CR LF lines",
     lines(kSword, "\r\n").replace(lines(kSword, "\r\n").find("A long"), 6, "A lo\x1Bng"),
     Grade::warning, 4, "long description", "ESC (0x1B)"},
    {"potion spell 0", item("potion", "10 0 1", "10 -1 0 -1"), Grade::warning, 7, "value 2 (spell)",
     "0 is a number the server has no spell for"},
    {"wand spell among the unused", item("wand", "3 0 1", "10 3 3 100"), Grade::warning, 7,
     "value 3 (spell)", "100 is a number the server has no spell for"},
    {"staff spell past identify", item("staff", "4 0 1", "10 3 3 202"), Grade::warning, 7,
     "value 3 (spell)", "202 is a number the server has no spell for"},
    {"drink container negative even when raised",
     item("cask water", "17 0 1", "10 -10 0 0", "-20 1 1"), Grade::warning, 8, "weight",
     "-20 is negative even raised to -5; the server logs it"},
    {"drink container as heavy as its negative contents is not raised",
     item("cask water", "17 0 1", "10 -7 0 0", "-7 1 1"), Grade::warning, 8, "weight",
     "-7 is negative; the server logs it"},
    {"drink container negative and not raised",
     item("cask water", "17 0 1", "10 -10 0 0", "-3 1 1"), Grade::warning, 8, "weight",
     "-3 is negative; the server logs it"},
    {"entries after the $", lines(kSword) + lines({kSword.begin(), kSword.end() - 1}) + "$\n",
     Grade::warning, 9, "", "the server stops reading at this $ and loses the entry after it"},
    {"two entries after the $", lines(kSword) + "#3001\n#3002\n", Grade::warning, 9, "",
     "loses the 2 entries after it"},
    {"NUL byte starting a text line", swordWith(4, std::string("\0lost\nA sword lies here.~", 25)),
     Grade::warning, 4, "long description", "a NUL byte"},
    {"flags not letters", swordWith(6, "5 -1 8193"), Grade::warning, 6, "extra flags",
     "not flag letters"},
    {"numeric line over 255 bytes", swordWith(7, "0 3 6 11" + std::string(250, ' ') + "9"),
     Grade::error, 7, "cost", "missing"},
    // Legal, but probably not meant.
    {"type not implemented", swordWith(6, "14 0 1"), Grade::note, 6, "type", "does not implement"},
    {"type unknown", swordWith(6, "24 0 1"), Grade::note, 6, "type", "not an item type"},
    {"affect location 0", swordWithBefore(9, {"A", "0 1"}), Grade::note, 10, "affect location",
     "1 to 24"},
    {"flags with a mark between the letters", swordWith(6, "5 a-b 8193"), Grade::note, 6,
     "extra flags", "the server ignores them"},
    {"weapon type outside 0 to 14", swordWith(7, "0 3 6 15"), Grade::note, 7,
     "value 3 (weapon type)", "0 to 14"},
    {"liquid outside 0 to 15", item("cask water", "17 0 1", "10 5 16 0"), Grade::note, 7,
     "value 2 (liquid)", "0 to 15"},
    {"drink container lighter than its contents", item("cask water", "17 0 1", "10 5 0 0", "1 1 1"),
     Grade::warning, 8, "weight", "raises it to 10"},
    {"drink container raised from a negative weight",
     item("cask water", "17 0 1", "10 0 0 0", "-3 1 1"), Grade::warning, 8, "weight",
     "raises it to 5"},
    {"text after the last number", swordWith(7, "0 3 6 11 12"), Grade::note, 7, "",
     "ignores \" 12\""},
};

// A rule's limit: the value at it is not graded so gravely, the next one is, on that field.
struct Limit {
  // Shown in the trace of a failure, to tell which row it came from; nothing is compared with it.
  const char* rule;
  // A whole file with the value still allowed. It need not be free of diagnostics: those on
  // another field, or lighter than the row's grade, do not fail it.
  std::string at;
  // The same kind of file with the value beyond the limit. It has to bring the row's grade, field
  // and words together in one diagnostic.
  std::string past;
  // Serves both files: the past file must reach exactly this grade, while the file at the limit
  // must bring nothing on the field that is this grave or graver.
  Grade grade;
  std::string field;
  std::string words;  // a part of the text past the limit
  // Where another rule grades the value at the limit as gravely: the words of this rule's
  // texts, which the value at the limit must not bring.
  const char* ruleWords = nullptr;
};

// A text of `count` lines of 500 bytes and a last line of `last` bytes before its ~: the
// server counts each full line with CR LF over its LF, the last up to the ~.
std::string longText(int count, int last) {
  // The sum behind the whole text row: a full line counts 500 + 2 = 502, so 16 of them make 8032.
  // With a last line of 159 the text comes to 8191 and passes; with 160 it comes to 8192 and is an
  // error. A change to the length of a line here moves both values of that row.
  std::string t;
  for (int i = 0; i < count; ++i) t += std::string(500, 'x') + "\n";
  return t + std::string(static_cast<std::size_t>(last), 'y') + "~";
}

std::string affect(const std::string& line) { return swordWithBefore(9, {"A", line}); }

// Some rows need ruleWords because their allowed value already breaks a milder limit. Vnum 99998
// is above 32767 and warned of for that, so only texts with 99999 count against it. A cask of
// weight -6 with contents -5 is warned of as raised to -5 + 5 = 0, so only texts with "negative"
// count; one step on, -7 with contents -6 gives -1, which is negative even when raised.
const Limit kLimits[] = {
    {"vnum", swordWith(1, "#32767"), swordWith(1, "#32768"), Grade::warning, "vnum", "above 32767"},
    {"vnum 0", swordWith(1, "#0"), swordWith(1, "#-1"), Grade::error, "vnum", "below 0"},
    {"the server's int", swordWith(1, "#2147483647"), swordWith(1, "#2147483648"), Grade::error,
     "vnum", "-2147483648 is below 0"},
    {"the server's int, all 32 bits", swordWith(1, "#2147483647"), swordWith(1, "#4294967295"),
     Grade::error, "vnum", "-1 is below 0"},
    {"the end vnum", swordWith(1, "#99998"), swordWith(1, "#99999"), Grade::warning, "vnum",
     "99999 or more", "99999"},
    {"level", item("scroll", "2 0 1", "34 1 -1 -1"), item("scroll", "2 0 1", "35 1 -1 -1"),
     Grade::warning, "value 0 (level)", "outside 0 to 34"},
    {"level 0", item("wand", "3 0 1", "0 3 3 32"), item("wand", "3 0 1", "-1 3 3 32"),
     Grade::warning, "value 0 (level)", "outside 0 to 34"},
    {"last spell", item("potion", "10 0 1", "10 51 -1 -1"), item("potion", "10 0 1", "10 52 -1 -1"),
     Grade::warning, "value 1 (spell)", "no spell for"},
    {"first spell", item("potion", "10 0 1", "10 1 -1 -1"), item("potion", "10 0 1", "10 0 -1 -1"),
     Grade::warning, "value 1 (spell)", "no spell for"},
    {"no spell", item("scroll", "2 0 1", "10 -1 -1 -1"), item("scroll", "2 0 1", "10 -2 -1 -1"),
     Grade::warning, "value 1 (spell)", "negative and not -1"},
    {"identify", item("staff", "4 0 1", "10 3 3 201"), item("staff", "4 0 1", "10 3 3 200"),
     Grade::warning, "value 3 (spell)", "skill number"},
    {"the last skill number", item("staff", "4 0 1", "10 3 3 201"),
     item("staff", "4 0 1", "10 3 3 300"), Grade::warning, "value 3 (spell)", "above 299"},
    {"full wand", item("wand", "3 0 1", "10 3 3 32"), item("wand", "3 0 1", "10 3 4 32"),
     Grade::warning, "value 2 (charges)", "more than the capacity"},
    {"full staff", item("staff", "4 0 1", "10 3 3 32"), item("staff", "4 0 1", "10 3 4 32"),
     Grade::warning, "value 2 (charges)", "more than the capacity"},
    {"full drink container", item("cask water", "17 0 1", "10 10 0 0", "20 1 1"),
     item("cask water", "17 0 1", "10 11 0 0", "20 1 1"), Grade::warning, "value 1 (contents)",
     "more than the capacity"},
    {"full fountain", item("fountain", "23 0 0", "10 10 0 0", "20 1 1"),
     item("fountain", "23 0 0", "10 11 0 0", "20 1 1"), Grade::warning, "value 1 (contents)",
     "more than the capacity"},
    {"weight as heavy as the contents", item("cask water", "17 0 1", "10 5 0 0", "5 1 1"),
     item("cask water", "17 0 1", "10 5 0 0", "4 1 1"), Grade::warning, "weight",
     "raises it to 10"},
    {"weight raised to 0", item("cask water", "17 0 1", "10 -5 0 0", "-6 1 1"),
     item("cask water", "17 0 1", "10 -6 0 0", "-7 1 1"), Grade::warning, "weight",
     "-7 is negative even raised to -1", "negative"},
    {"weight 0", swordWith(8, "0 5000 100"), swordWith(8, "-1 5000 100"), Grade::warning, "weight",
     "negative"},
    {"rent 0", swordWith(8, "15 5000 0"), swordWith(8, "15 5000 -1"), Grade::warning, "rent",
     "negative"},
    {"cost in 32 bits", swordWith(8, "15 2147483647 100"), swordWith(8, "15 2147483648 100"),
     Grade::warning, "cost", "does not fit the server's 32-bit numbers"},
    {"lowest value in 32 bits", swordWith(7, "-2147483648 3 6 11"),
     swordWith(7, "-2147483649 3 6 11"), Grade::warning, "value 0",
     "does not fit the server's 32-bit numbers"},
    {"flags in 32 bits", swordWith(6, "5 0 4294967295"), swordWith(6, "5 0 4294967296"),
     Grade::warning, "wear flags", "too large for the server's 32 bits", "32 bits"},
    {"NOSELL", swordWith(6, "5 131071 8193"), swordWith(6, "5 131072 8193"), Grade::warning,
     "extra flags", "above NOSELL"},
    {"HOLD", swordWith(6, "5 0 32767"), swordWith(6, "5 0 32768"), Grade::warning, "wear flags",
     "above HOLD"},
    {"capitals up to F", swordWith(6, "5 F 8193"), swordWith(6, "5 G 8193"), Grade::warning,
     "extra flags", "G sets bit 0 (a)", "capitals past F"},
    {"type", swordWith(6, "23 0 1"), swordWith(6, "24 0 1"), Grade::note, "type",
     "not an item type"},
    // The type is a signed char.
    {"type in 8 bits", swordWith(6, "127 0 1"), swordWith(6, "128 0 1"), Grade::warning, "type",
     "128: the server stores -128"},
    {"lowest type in 8 bits", swordWith(6, "-128 0 1"), swordWith(6, "-129 0 1"),
     Grade::warning, "type", "-129: the server stores 127"},
    {"weapon type", swordWith(7, "0 3 6 14"), swordWith(7, "0 3 6 15"), Grade::note,
     "value 3 (weapon type)", "0 to 14"},
    {"first weapon type", swordWith(7, "0 3 6 0"), swordWith(7, "0 3 6 -1"), Grade::note,
     "value 3 (weapon type)", "0 to 14"},
    {"liquid", item("cask water", "17 0 1", "10 5 15 0"), item("cask water", "17 0 1", "10 5 16 0"),
     Grade::note, "value 2 (liquid)", "0 to 15"},
    {"first liquid", item("cask water", "17 0 1", "10 5 0 0"),
     item("cask water", "17 0 1", "10 5 -1 0"), Grade::note, "value 2 (liquid)", "0 to 15"},
    {"last affect location", affect("24 1"), affect("25 1"), Grade::warning, "affect location",
     "does not apply"},
    {"affect location in 8 bits", affect("127 1"), affect("128 1"), Grade::warning,
     "affect location", "128: the server stores -128", "the server stores"},
    {"first affect location", affect("1 1"), affect("0 1"), Grade::note, "affect location",
     "changes nothing"},
    {"highest modifier", affect("18 127"), affect("18 128"), Grade::warning, "affect modifier",
     "128: the server stores -128"},
    {"lowest modifier", affect("18 -128"), affect("18 -129"), Grade::warning, "affect modifier",
     "-129: the server stores 127"},
    {"sixth affect",
     swordWithBefore(9, {"A", "1 1", "A", "2 1", "A", "3 1", "A", "4 1", "A", "5 1", "A", "6 1"}),
     swordWithBefore(
         9, {"A", "1 1", "A", "2 1", "A", "3 1", "A", "4 1", "A", "5 1", "A", "6 1", "A", "12 1"}),
     Grade::error, "affects", "at most 6"},
    {"whole text", swordWith(4, longText(16, 159)), swordWith(4, longText(16, 160)), Grade::error,
     "long description", "8,192 bytes"},
    {"nothing after the $", lines(kSword) + "\n* the end\n", lines(kSword) + "#3001\n",
     Grade::warning, "", "loses the entry after it"},
    {"printable bytes and tabs in CR LF lines",
     lines({"#3000", "sword\tlong~", "a long sword~", "A long sword lies here,", "ca\xC3\xA9 ~",
            "~", "5 0 8193", "0 3 6 11", "15 5000 100", "$"},
           "\r\n"),
     swordWith(4, "A long sword lies \x1F here.~"), Grade::warning, "long description",
     "US (0x1F)"},
};

// Tests each row from both sides. The file at the limit alone would pass with a rule that never
// fires, and the file past it alone would pass with a rule that fires too early.
TEST(ObjectFileChecker, EachLimitIsCleanAtItAndGradedJustPastIt) {
  for (const Limit& c : kLimits) {
    SCOPED_TRACE(c.rule);
    for (const auto& d : check(c.at)) {
      // Without ruleWords any diagnostic counts as this rule's. With them, one that lacks the
      // words is taken to be another rule's and let through.
      const bool thisRule = !c.ruleWords || d.text.find(c.ruleWords) != std::string::npos;
      // Graver grades compare as smaller, so <= means as grave as the row's or graver. A note on
      // the same field is thus let through where the row is about a warning.
      EXPECT_FALSE(d.field == c.field && d.grade <= c.grade && thisRule) << compilerLine(d);
    }
    const std::vector<Diagnostic> past = check(c.past);
    bool found = false;
    for (const auto& d : past) {
      // All three must match in the same diagnostic. Others may stand before or after it, since a
      // value past one limit can break further rules too.
      found |=
          d.grade == c.grade && d.field == c.field && d.text.find(c.words) != std::string::npos;
    }
    // The message gives what was wanted beside the full list, because a plain false would not tell
    // whether the grade, the field or the words were off.
    EXPECT_TRUE(found) << "want " << gradeName(c.grade) << " (" << c.field << ") with \"" << c.words
                       << "\", got:\n"
                       << listed(past);
  }
}

// The server's boot ends at the file's first error: the others it never reaches.
TEST(ObjectFileChecker, OnlyTheFirstErrorSaysTheServerStopsThere) {
  std::vector<std::string> ls = kSword;
  ls[6] = "0 2.5 6 11";
  ls[7] = "15 1E+08 100";
  std::vector<std::string> errors;
  for (const auto& d : check(lines(ls))) {
    if (d.grade == Grade::error) errors.push_back(d.text);
  }
  // Compares whole texts, not parts: the clause about the server stopping has to be on the first
  // error and absent from the second.
  EXPECT_EQ(errors,
            (std::vector<std::string>{"2.5 is not a whole number; the server stops at this line",
                                      "1E+08 is written with an exponent, not in digits"}));
}

// The letters count on from a to z as bits 0 to 25 and from A to F as bits 26 to 31. G would be 32
// and comes round to bit 0, value 1; L would be 37 and comes round to bit 5, value 32.
TEST(ObjectFileReader, CapitalsPastFWrapRoundToTheLowBits) {
  const ObjectFile f = readObjectFile(swordWith(6, "5 G L"), "30.obj");
  ASSERT_EQ(f.entries.size(), 1u);
  EXPECT_EQ(f.entries[0].extraFlags.bits, 1u);
  EXPECT_EQ(f.entries[0].wearFlags.bits, 32u);
  // Z is the last letter there is: 26 + 25 = 51, and 51 - 32 leaves bit 19.
  EXPECT_EQ(readObjectFile(swordWith(6, "5 Z 1"), "30.obj").entries[0].extraFlags.bits, 1u << 19);
}

// Takes the smallest grade, as graver ones compare as smaller. An empty list gives note, the same
// as a list of notes, so a caller who cares has to test for empty first.
Grade gravest(const std::vector<Diagnostic>& ds) {
  Grade g = Grade::note;
  for (const auto& d : ds) g = std::min(g, d.grade);
  return g;
}

// Lighter diagnostics beside the wanted one do not fail a row, but a graver one does, and so does
// an equally grave one that comes before it.
TEST(ObjectFileChecker, GradesEachRuleOfTheLoaderAtItsLine) {
  for (const Case& c : kRules) {
    SCOPED_TRACE(c.rule);
    const std::vector<Diagnostic> ds = check(c.bytes);
    // Has to stop the test here: with an empty list the search below would find nothing and first
    // would stay null when it is used.
    ASSERT_FALSE(ds.empty());
    EXPECT_EQ(gravest(ds), c.grade) << listed(ds);
    // Points into ds, which must stay unchanged while it is used. The order of the list decides
    // which of several equally grave diagnostics is compared.
    const Diagnostic* first = nullptr;
    for (const auto& d : ds) {
      if (d.grade == gravest(ds)) {
        first = &d;
        break;
      }
    }
    EXPECT_EQ(first->line, c.line) << listed(ds);
    EXPECT_EQ(first->field, c.field) << listed(ds);
    EXPECT_NE(first->text.find(c.words), std::string::npos) << listed(ds);
    EXPECT_EQ(first->file, "30.obj");
  }
}

TEST(ObjectFileChecker, NamesFileLineVnumAndFieldInTheBuildersWords) {
  const std::string bytes = swordWith(1, "#3004");
  std::vector<std::string> ls = kSword;
  ls[0] = "#3004";
  // Two blanks between the numbers, so that the reader is also seen to take more than one as a
  // separator.
  ls[7] = "2.5  5000  100";
  // Exactly one diagnostic is wanted: the fraction in the weight must not bring a second one about
  // the cost or the rent after it.
  const std::vector<Diagnostic> ds = check(lines(ls));
  ASSERT_EQ(ds.size(), 1u) << listed(ds);
  // This form carries neither the file, the line nor the grade. The compiler form below puts file,
  // line and grade in front of the same vnum, field and text.
  EXPECT_EQ(reportLine(ds[0]),
            "#3004, weight: 2.5 is not a whole number; the server stops at this line");
  EXPECT_EQ(compilerLine(ds[0]),
            "30.obj:8: error: #3004: weight: 2.5 is not a whole number; the server stops at this "
            "line");
}

// The checker must list what is wrong in the whole file in one go, even though the server would
// stop at the first error.
TEST(ObjectFileChecker, GoesOnPastTheFirstProblem) {
  std::vector<std::string> ls = kSword;
  ls[1] = "~";
  ls[7] = "2.5  1E+08  100";
  ls.insert(ls.end() - 1, {"A", " ", "#3001", "~", "~", "~", "~", "5 0 1", "0 1 2 3", "1 1 1"});
  const std::vector<Diagnostic> ds = check(lines(ls));
  std::vector<int> errorLines;
  for (const auto& d : ds) {
    if (d.grade == Grade::error) errorLines.push_back(d.line);
  }
  EXPECT_EQ(errorLines, (std::vector<int>{2, 8, 10, 12})) << listed(ds);
  // The last diagnostic belongs to the second entry, which shows that the errors in #3000 did not
  // keep the checker from reaching #3001 and naming it.
  ASSERT_EQ(ds.back().vnum, 3001);
}

TEST(ObjectFileChecker, KeepsTheVnumOrderAcrossFiles) {
  // Holds what the check of one file leaves for the next. The same object has to go into both
  // calls, and in the order the files are read; a fresh one for the second file would find nothing
  // wrong with #3000.
  VnumOrder order;
  const std::vector<Diagnostic> first =
      checkObjectFile(readObjectFile(swordWith(1, "#3100"), "31.obj"), order);
  EXPECT_TRUE(first.empty()) << listed(first);
  const std::vector<Diagnostic> second =
      checkObjectFile(readObjectFile(lines(kSword), "30.obj"), order);
  ASSERT_EQ(second.size(), 1u) << listed(second);
  EXPECT_EQ(second[0].grade, Grade::warning);
  // The text has to name the file and line of the earlier vnum, since a builder looking at 30.obj
  // cannot see #3100 in it.
  EXPECT_NE(second[0].text.find("#3000 does not come after #3100 (31.obj:1)"), std::string::npos);
}

// Covers in one file what a sound one may hold: comments and blank lines between the numbers and
// among the sections, flags in letters, a text of several lines, uneven blanks, an extra
// description and affects. Any diagnostic at all fails it, a note included.
TEST(ObjectFileReader, ReadsTheStockGrammarClean) {
  struct Clean {
    const char* what;
    std::string bytes;
  };
  // The line numbers tested further down count the lines of this text, comments and blanks among
  // them, so a line added or taken out here changes them. The barrel's alias list has to name its
  // liquid, and its weight of 300 has to be no less than its contents of 20, or the file would not
  // be clean.
  const std::string stock =
      "#3000\n"
      "barrel beer~\n"
      "a barrel~\n"
      "A beer barrel has been left here.\n"
      "It smells of hops.~\n"
      "~\n"
      "* the numbers, with comment and blank lines between them\n"
      "17 ag bno\n"
      "\n"
      "50 20 1 0\n"
      "* weight cost rent\n"
      "300    30   10\n"
      "E\n"
      "barrel~\n"
      "A big barrel.\n"
      "~\n"
      "* comments among the sections too\n"
      "A\n"
      "17 -2\n"
      "A\n"
      "  18   1  \n"
      "#3001\n"
      "key~\n"
      "a key~\n"
      "A key.~\n"
      "~\n"
      "18 0 a\n"
      "0 0 0 0\n"
      "1 1 1\n"
      "$\n";
  std::string crlf;
  // Turns each LF into CR LF and leaves the other bytes alone, so both forms have the same lines
  // and must read alike.
  for (char c : stock) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const Clean cases[] = {
      {"LF", stock},
      {"CR LF", crlf},
      {"no line end before the end of the file", stock.substr(0, stock.size() - 1)},
      {"CR LF, none at the end", crlf.substr(0, crlf.size() - 2)},
      {"the kit's own affect-less entry", lines(kSword, "\r\n")},
  };
  for (const Clean& c : cases) {
    SCOPED_TRACE(c.what);
    const ObjectFile f = readObjectFile(c.bytes, "30.obj");
    const std::vector<Diagnostic> ds = checkObjectFile(f);
    EXPECT_TRUE(ds.empty()) << listed(ds);
    ASSERT_FALSE(f.entries.empty());
    EXPECT_TRUE(f.entries[0].numbersRead);
    // The line of the closing $ was found, also in the two cases where no line end follows it.
    EXPECT_NE(f.endLine, 0);
  }
  const ObjectFile f = readObjectFile(stock, "30.obj");
  ASSERT_EQ(f.entries.size(), 2u);
  const ObjectEntry& barrel = f.entries[0];
  EXPECT_EQ(barrel.vnum, 3000);
  // The line break inside the text comes out as CR LF although the file has a bare LF. Nothing
  // follows the last line, because its ~ stands at the end of the words.
  EXPECT_EQ(barrel.longDescription.value,
            "A beer barrel has been left here.\r\nIt smells of hops.");
  EXPECT_EQ(barrel.longDescription.line, 4);
  EXPECT_EQ(barrel.extraFlags.bits, 1u + 64u);            // a and g
  EXPECT_EQ(barrel.wearFlags.bits, 2u + 8192u + 16384u);  // b, n and o
  // The numbers keep the line they were found on, not their place in the grammar: type on 8,
  // values on 10 and weight on 12, with a comment on 7, a blank line on 9 and a comment on 11
  // passed over.
  EXPECT_EQ(barrel.type.line, 8);
  EXPECT_EQ(barrel.values[0].line, 10);
  EXPECT_EQ(barrel.weight.value, 300);
  EXPECT_EQ(barrel.weight.line, 12);
  ASSERT_EQ(barrel.extras.size(), 1u);
  // Here the ~ has a line to itself, so the line end before it belongs to the text and the value
  // closes with CR LF.
  EXPECT_EQ(barrel.extras[0].description.value, "A big barrel.\r\n");
  ASSERT_EQ(barrel.affects.size(), 2u);
  EXPECT_EQ(barrel.affects[0].modifier.value, -2);
  // An affect keeps the line of its A, 20, while its numbers keep the line after it, 21.
  // Diagnostics about a location or modifier can so point at the line to be edited.
  EXPECT_EQ(barrel.affects[1].line, 20);
  EXPECT_EQ(barrel.affects[1].location.line, 21);
  EXPECT_EQ(f.entries[1].line, 22);
  EXPECT_EQ(f.endLine, 30);
  EXPECT_EQ(readObjectFile("$", "x").endLine, 1);
}

// The limit is 255 bytes for a line of numbers and 510 for a line of text, and a CR counts as one
// of them. The last row shows it: 509 x, the ~ and the CR make 511, and the line is split.
TEST(ObjectFileReader, SaysWhereALongLineIsSplit) {
  // These are 8 bytes, so 247 blanks fill the line up to 255. For 256 the blanks stay at 247 and a
  // 9 is put after them: it falls outside the first 255 bytes and is read as the start of the next
  // line.
  const std::string numbers = "0 3 6 11";
  const struct {
    const char* what;
    std::string bytes;
    bool split;
  } cases[] = {
      {"255 bytes: the line end alone is left, and skipped",
       swordWith(7, numbers + std::string(255 - numbers.size(), ' ')), false},
      {"the same with CR LF", swordWith(7, numbers + std::string(254 - numbers.size(), ' ') + "\r"),
       false},
      {"256 bytes: the rest is read as the weight line",
       swordWith(7, numbers + std::string(256 - numbers.size() - 1, ' ') + "9"), true},
      {"a text line of 510 bytes", swordWith(3, std::string(509, 'x') + "~"), false},
      {"a text line of 511 bytes", swordWith(3, std::string(510, 'x') + "~"), true},
      {"a text line of 511 bytes with its CR", swordWith(3, std::string(509, 'x') + "~\r"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Diagnostic> ds = check(c.bytes);
    bool split = false;
    // A split is known by this wording alone. The other diagnostics that the leftover bytes may
    // cause are not looked at.
    for (const auto& d : ds) split |= d.text.find("longer than") != std::string::npos;
    EXPECT_EQ(split, c.split) << listed(ds);
  }
}

// F is the last capital with a bit of its own: 26 for the small letters and 5 for A to E before it
// give bit 31, the highest of 32.
TEST(ObjectFileReader, UpperCaseFlagLettersAreTheHighBits) {
  const ObjectFile f = readObjectFile(swordWith(6, "5 F a"), "30.obj");
  ASSERT_EQ(f.entries.size(), 1u);
  EXPECT_EQ(f.entries[0].extraFlags.bits, 1ull << 31);
}

TEST(ObjectFileReader, ShowsFileBytesSafely) {
  // A control byte is shown as \x and two hex digits, so that a text taken from a file cannot
  // drive the terminal it is printed on.
  EXPECT_EQ(quoteBytes("a\x1b[2Jb"), "\"a\\x1B[2Jb\"");
  // Well-formed UTF-8 that is no control character stays as it is, so names with accents can still
  // be read.
  EXPECT_EQ(quoteBytes("caf\xC3\xA9"), "\"caf\xC3\xA9\"");
  // The literal is in two pieces because a hex escape takes in every hex digit after it: written
  // as one, the 1 would be read as part of \x9B.
  EXPECT_EQ(quoteBytes("\xC2\x9B"
                       "1m"),
            "\"\\xC2\\x9B1m\"");  // a control character in UTF-8
  // A lone 0xFF can never occur in UTF-8, so it is escaped like a control byte.
  EXPECT_EQ(quoteBytes("\xFF"), "\"\\xFF\"");
  // Only the first 40 of the 50 bytes are shown; the dots stand inside the quotes, for the rest.
  EXPECT_EQ(quoteBytes(std::string(50, 'z')), "\"" + std::string(40, 'z') + "...\"");
  const std::vector<Diagnostic> ds = check(swordWith(6, "5 0 \x1b]0;x\x07"));
  // The same has to hold for the checker's own texts, which quote what they found in the file: the
  // raw ESC must not turn up in one of them.
  for (const auto& d : ds) EXPECT_EQ(d.text.find('\x1b'), std::string::npos) << d.text;
}

TEST(ObjectFileReader, TakesAnyBytesWithoutFailing) {
  // Strings with a NUL inside are built with their length, 9 and 24 bytes, since a plain literal
  // would end at the NUL. The others try a lone #, a file with nothing after the vnum, section
  // letters without their lines, and numbers too long for a machine integer.
  const std::string odd[] = {
      std::string("#3000\n\0~\n", 9),
      std::string("#3000\na~\nb~\nc~\nd~\n\0 0 0\n", 24),
      "#3000\n" + std::string(600, '~'),
      "#",
      "#99999",
      "~~~~\r\r\r\n\n",
      std::string(1000, '\n'),
      "#3000\na~\nb~\nc~\nd~\n5 0 0\n0 0 0 0\n0 0 0\nA\nA\nA\nE\n",
      "#-99999999999999999999999\n",
      "#3000\na~\nb~\nc~\nd~\n5 0 0\n0 0 0 0\n"
      "99999999999999999999999999 -99999999999999999999999999 1\n$\n",
  };
  for (const std::string& bytes : odd) {
    const std::vector<Diagnostic> ds = check(bytes);
    // Each of these files is broken somewhere, so silence would mean that the checker passed over
    // the damage.
    EXPECT_FALSE(ds.empty());
  }
}

// The rewrite must not change the value: it takes place only if the number is whole and fits a
// signed 32-bit int. So 1.234568E+07 becomes 12345680, while -2.147484E+09, which is -2147484000
// and below -2147483648, stays as stored.
TEST(ObjectFileWriter, SpellsExponentNumbersInDigitsWhenWholeAndInRange) {
  const struct {
    const char* stored;
    const char* written;
  } cases[] = {
      {" 1E+08", " 100000000"},
      {"1E+08", "100000000"},
      {" 1.5E+07", " 15000000"},
      {"-1E+08", "-100000000"},
      {" 2.147483E+09", " 2147483000"},
      {"-2.147483E+09", "-2147483000"},
      {" 1.234568E+07", " 12345680"},
      {" 3E+09", " 3E+09"},  // past the server's 32 bits
      {"-2.147484E+09", "-2.147484E+09"},
      {" 1.5E-01", " 1.5E-01"},  // a fraction stays as stored
      {" 2.5", " 2.5"},
      {" 15", " 15"},
      {"", ""},
      {"abc", "abc"},
      {" 1E+", " 1E+"},
      {"1E+08x", "1E+08x"},
  };
  // A blank in front is kept, as the rows show, and a malformed text such as 1E+08x comes back
  // unchanged instead of being read halfway.
  for (const auto& c : cases) EXPECT_EQ(digitsForExponent(c.stored), c.written) << c.stored;
}

// The action description is left unset and has to come out as a lone ~. The line must not be
// dropped, because the reader goes by the order of the lines and would take the numbers for that
// text.
TEST(ObjectFileWriter, WritesWhatTheReaderReadsBack) {
  EntryFields e;
  e.vnum = "3000";
  e.aliasList = "sword long";
  e.shortDescription = "a long sword";
  e.longDescription = "A long sword lies here.";
  e.type = "5";
  e.extraFlags = "0";
  e.wearFlags = "8193";
  e.values = {"0", "3", "6", "11"};
  e.weight = "15";
  // Stored with a blank in front and in exponent form. The writer puts one blank between the
  // fields, so two stand before the cost in the line written, and the cost is in digits, as an
  // exponent would be an error on reading.
  e.cost = " 1E+08";
  e.rent = " 100";
  // Whole lines, which go out as they are after the weight line.
  e.sections = {"A", "17 -2"};
  const std::vector<std::string> written = entryLines(e);
  EXPECT_EQ(written, (std::vector<std::string>{"#3000", "sword long~", "a long sword~",
                                               "A long sword lies here.~", "~", "5 0 8193",
                                               "0 3 6 11", "15  100000000  100", "A", "17 -2"}));
  std::vector<std::string> file = written;
  // entryLines gives the lines of one entry and no more. Whoever puts a file together adds the
  // closing line after the last entry, or the checker reports it missing.
  file.emplace_back(kEndLine);
  const ObjectFile f = readObjectFile(lines(file, "\r\n"), "30.obj");
  EXPECT_TRUE(checkObjectFile(f).empty());
  ASSERT_EQ(f.entries.size(), 1u);
  EXPECT_EQ(f.entries[0].cost.value, 100000000);
}

}  // namespace
}  // namespace qm::objfile

namespace qm::objfile {
namespace {

// Two paths lead to the diagnostics: reading the whole file and checking the result, or checking
// straight from the bytes. Whatever is changed in one has to hold for the other, down to the order
// of the list.
TEST(ObjectFileChecker, ReadingAnEntryAtATimeSaysWhatTheWholeFileSays) {
  std::vector<std::string> files = test::fuzzCorpus("objfile_reader");
  // Adds two extra descriptions, a good affect and one with a modifier that is no number, words
  // after a ~ and a line that is no section, all in one entry.
  files.push_back(swordWithBefore(9, {"E", "sword~", "A sharp one.", "~", "A", "18 2", "A", "19 x",
                                      "E", "blade~", "Runes~ gone", "Q"}));
  // Has entries after a first $, a vnum lower than those before it, and a line of 300 digits,
  // which is over the 255 bytes read at a time.
  files.push_back(lines(kSword) + lines(kSword) + "#2999\nx~\n~\n~\n~\n1 aG b\n1 2 3\n" +
                  std::string(300, '4') + "\n$\n#3001\n");
  // The vnum 99999, with another entry after the $.
  files.push_back(swordWith(1, "#99999") + lines(kSword));
  // A NUL inside the alias list, on a line over the 510 bytes read at a time. The length of 3 is
  // given so that the NUL and the b after it get into the string.
  files.push_back(swordWith(2, std::string("a\0b", 3) + std::string(600, 'c') + "~"));
  // A file before each, so that the vnum order runs from one file into the next.
  const std::string before = swordWith(1, "#3002");
  for (const std::string& whole : files) {
    // Runs to the full size inclusive, so both the empty file and the whole one are tried. The
    // cuts in between end the file inside each line, text and number. The time grows with the
    // square of a file's length, so long files are costly here.
    for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
      const std::string bytes = whole.substr(0, cut);
      // One for each path, and new for each cut. If both paths shared one, the second check would
      // meet the vnums left by the first and grade them as out of order.
      VnumOrder kept, streamed;
      // Not only a comparison: it also leaves #3002 in both orders. A file that then starts at
      // #3000 must bring the same warning about the earlier file on both paths.
      EXPECT_EQ(checkObjectFile(readObjectFile(before, "29.obj"), kept),
                checkObjectBytes(before, "29.obj", streamed));
      const std::vector<Diagnostic> expected =
          checkObjectFile(readObjectFile(bytes, "30.obj"), kept);
      const std::vector<Diagnostic> got = checkObjectBytes(bytes, "30.obj", streamed);
      // Ends the test at the first difference, as the cuts after it would most likely fail the
      // same way and bury the one that tells the most.
      ASSERT_EQ(got, expected) << "cut at " << cut << " of:\n"
                               << whole << "\nexpected:\n"
                               << listed(expected) << "got:\n"
                               << listed(got);
    }
  }
}

}  // namespace
}  // namespace qm::objfile
