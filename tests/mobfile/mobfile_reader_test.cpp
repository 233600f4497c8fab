/*
 * Feeds mobile files built in memory to readMobileFile and compares what comes back: the values,
 * the line each field stood on, and the diagnostics. Several tests copy kBaker, change a line or
 * two, join it with lines() and hold the result against baker(), the same mobile written out by
 * hand, so those two must be changed together. checkMobileFile then runs on the parsed file, and
 * text() joins its diagnostics into one string, empty when there is nothing to report. Line
 * numbers count from 1, so index i of a line list is line i + 1 of the file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "mobfile/mobfile.h"

namespace qm::mobfile {
namespace {

// The last line gets the line end too. Cases that need a file ending without one append the "$"
// afterwards, as in lines(kBaker) + "$".
std::string lines(const std::vector<std::string>& ls, const std::string& eol = "\n") {
  std::string s;
  for (const auto& l : ls) s += l + eol;
  return s;
}

// The baker as the server's own documentation of the format shows him.
const std::vector<std::string> kBaker = {
    "#3001",
    "baker~",
    "the baker~",
    "The baker looks at you calmly.",
    "~",
    "A fat, nice looking baker.",
    "But you can see scars.",
    "~",
    "ablno d 900 S",
    "33 0 -10 1d1+30000 2d8+18",
    "100 160000",
    "8 8 1",
};

// Cases that read differently start from this value through with(). Fields not set here keep the
// defaults of Mobile.
Mobile baker() {
  Mobile m;
  m.vnum = 3001;
  m.aliasList = "baker";
  m.shortDescription = "the baker";
  // The line break belongs to the text because the closing ~ stands on a line of its own.
  m.longDescription = "The baker looks at you calmly.\n";
  m.detailedDescription = "A fat, nice looking baker.\nBut you can see scars.\n";
  // Each letter is a bit counted from a = 1, so l, the twelfth, is 1 << 11 = 2048. The sum is
  // 26627, the number the DigitFlags case writes instead of letters.
  m.actionFlags = 1 + 2 + 2048 + 8192 + 16384;  // a b l n o
  m.affectFlags = 8;                            // d
  m.alignment = 900;
  m.level = 33;
  m.thac0 = 0;
  m.armourClass = -10;
  // 1d1+30000 split at the d and the +; 2d8+18 below splits the same way.
  m.hitPoints = {1, 1, 30000};
  m.bareHandDamage = {2, 8, 18};
  m.gold = 100;
  m.experience = 160000;
  m.loadPosition = 8;
  m.defaultPosition = 8;
  m.sex = 1;
  return m;
}

// Comparing this with "" instead of testing for an empty vector makes a failing test print the
// diagnostics themselves.
std::string text(const std::vector<Diagnostic>& ds) {
  std::string s;
  for (const auto& d : ds) s += compilerLine(d) + "\n";
  return s;
}

TEST(MobileReader, ReadsEveryFieldOfAnEntryWithTheLineItStandsOn) {
  std::vector<std::string> file = kBaker;
  file.push_back("$");
  const MobileFile f = readMobileFile(lines(file), "30.mob");
  EXPECT_EQ(text(checkMobileFile(f)), "");
  // An ASSERT, since entries[0] must not be touched when the list is empty; an EXPECT would carry
  // on into it.
  ASSERT_EQ(f.entries.size(), 1u);
  const MobileEntry& e = f.entries[0];
  EXPECT_EQ(differences(e.mobile, baker()), std::vector<std::string_view>{});
  EXPECT_TRUE(e.complete);
  EXPECT_EQ(e.type, 'S');
  EXPECT_EQ(e.actionFlagsText, "ablno");
  const std::pair<Field, int> expected[] = {
      {Field::vnum, 1},
      {Field::aliasList, 2},
      {Field::shortDescription, 3},
      {Field::longDescription, 4},
      {Field::detailedDescription, 6},
      {Field::actionFlags, 9},
      {Field::alignment, 9},
      {Field::level, 10},
      {Field::bareHandDamage, 10},
      {Field::gold, 11},
      {Field::experience, 11},
      {Field::sex, 12},
  };
  for (const auto& [field, line] : expected) EXPECT_EQ(e.lineOf(field), line) << fieldName(field);
  // The "$" stands here, after the baker's twelve lines.
  EXPECT_EQ(f.endLine, 13);
}

struct CleanCase {
  const char* name;
  std::string file;
  Mobile expected;
};

// The parameter is a plain function pointer, so a lambda passed here cannot capture anything; the
// values it sets must be written inside it.
Mobile with(void (*change)(Mobile&)) {
  Mobile m = baker();
  change(m);
  return m;
}

std::vector<CleanCase> cleanCases() {
  // The baker with `count` lines from index `at` on replaced by `by`.
  const auto base = [](std::vector<std::string> replaced, std::size_t at,
                       std::vector<std::string> by, std::size_t count = 1) {
    // The by-value parameter is a copy, so kBaker and enhanced keep their lines. at + count must
    // stay within the list, or erase runs past its end. With at = 6 and count = 2, the last text
    // line and its ~ go, and the new lines take their place at index 6.
    replaced.erase(replaced.begin() + at, replaced.begin() + at + count);
    replaced.insert(replaced.begin() + at, by.begin(), by.end());
    return lines(replaced) + "$\n";
  };
  std::vector<std::string> enhanced = kBaker;
  // Index 8 is the flags line. Type E instead of S calls for a section after the position line,
  // closed by a line "E", even when it is empty.
  enhanced[8] = "ablno d 900 E";
  return {
      {"DigitFlags", base(kBaker, 8, {"26627 8 900 S"}), baker()},
      {"DigitAndLetterFlags", base(kBaker, 8, {"26627 d 900 S"}), baker()},
      {"LowerCaseTypeLetter", base(kBaker, 8, {"ablno d 900 s"}), baker()},
      {"CrLf", lines(kBaker, "\r\n") + "$\r\n", baker()},
      {"NoLineEndBeforeTheEnd", lines(kBaker) + "$", baker()},
      {"CrLfAndNoLineEndBeforeTheEnd", lines(kBaker, "\r\n") + "$", baker()},
      {"CommentsAndBlankLinesBetweenNumericLines",
       base(kBaker, 9,
            {"", "* hit points are rolled on loading", "\r", "33 0 -10 1d1+30000 2d8+18"}),
       baker()},
      {"BlanksInsideTheNumericLines", base(kBaker, 9, {"  33\t0  -10 1d 1+ 30000   2d8+18  "}),
       baker()},
      {"TildeOnTheLastLineOfTheDetailedDescription",
       base(kBaker, 6, {"But you can see scars.~"}, 2), with([](Mobile& m) {
         // No line break at the end here, because the ~ closes the text before the line end is
         // reached.
         m.detailedDescription = "A fat, nice looking baker.\nBut you can see scars.";
       })},
      {"LongDetailedDescription",
       base(kBaker, 6,
            {"But you can see scars.", "", "  He hums while he works.", "* not a comment"}),
       with([](Mobile& m) {
         // Inside a text an empty line stays as a bare line break, leading blanks are kept and a
         // line starting with * is text, while between numeric lines it is skipped.
         m.detailedDescription += "\n  He hums while he works.\n* not a comment\n";
       })},
      {"OneLineDetailedDescription", base(kBaker, 5, {}),
       with([](Mobile& m) { m.detailedDescription = "But you can see scars.\n"; })},
      {"EmptyDetailedDescription",
       lines({"#3001", "baker~", "the baker~", "The baker looks at you calmly.", "~", "~",
              "ablno d 900 S", "33 0 -10 1d1+30000 2d8+18", "100 160000", "8 8 1", "$"}),
       with([](Mobile& m) { m.detailedDescription = ""; })},
      {"EnhancedMobile",
       base(enhanced, 11,
            {"8 8 1", "BareHandAttack: 13", "Str: 18", "StrAdd: 100", "Int: 3", "Wis: 25", "Dex:12",
             "Con:   9", "cha: 4", "E"}),
       with([](Mobile& m) {
         // Case and the blanks after the colon do not matter in the section: "Dex:12", "Con:   9"
         // and "cha: 4" must be read as well as "Str: 18".
         m.bareHandAttack = 13;
         m.strength = 18;
         m.strengthAdd = 100;
         m.intelligence = 3;
         m.wisdom = 25;
         m.dexterity = 12;
         m.constitution = 9;
         m.charisma = 4;
       })},
      {"EnhancedMobileCrLfWithComment",
       lines({"#3001", "baker~", "the baker~", "The baker looks at you calmly.", "~",
              "A fat, nice looking baker.", "But you can see scars.", "~", "ablno d 900 E",
              "33 0 -10 1d1+30000 2d8+18", "100 160000", "8 8 1", "* his one ability", "Str: 18",
              "E", "$"},
             "\r\n"),
       with([](Mobile& m) { m.strength = 18; })},
      {"EnhancedTypeWithAnEmptySection", base(enhanced, 11, {"8 8 1", "E"}), baker()},
      {"TheOldEndMarkerInsteadOfDollar", lines(kBaker) + "#99999\n", baker()},
      {"BlanksBeforeTheVnum", base(kBaker, 0, {"#  3001"}), baker()},
  };
}

TEST(MobileReader, CornerCasesReadCleanAndAsMeant) {
  for (const CleanCase& c : cleanCases()) {
    SCOPED_TRACE(c.name);
    const MobileFile f = readMobileFile(c.file, "30.mob");
    EXPECT_EQ(text(checkMobileFile(f)), "");
    // A failing ASSERT leaves the whole test, so the cases after this one are not run.
    ASSERT_EQ(f.entries.size(), 1u);
    EXPECT_TRUE(f.entries[0].complete);
    EXPECT_EQ(differences(f.entries[0].mobile, c.expected), std::vector<std::string_view>{});
  }
}

// The two entries are of type S and type E, so both forms and the step from one entry to the next
// are compared under both line ends.
TEST(MobileReader, CrLfAndLfFilesGiveTheSameMobiles) {
  const std::vector<std::string> two = {"#3001",
                                        "baker~",
                                        "the baker~",
                                        "The baker.",
                                        "~",
                                        "A line.",
                                        "",
                                        "Another.",
                                        "~",
                                        "ablno d 900 S",
                                        "33 0 -10 1d1+30000 2d8+18",
                                        "100 160000",
                                        "8 8 1",
                                        "#3002",
                                        "guard~",
                                        "the guard~",
                                        "A guard.",
                                        "~",
                                        "~",
                                        "b 0 -350 E",
                                        "* abilities",
                                        "10 10 5 2d6+20 1d4+1",
                                        "0 5000",
                                        "8 8 2",
                                        "Dex: 17",
                                        "E",
                                        "$"};
  const MobileFile lf = readMobileFile(lines(two), "a");
  const MobileFile crlf = readMobileFile(lines(two, "\r\n"), "a");
  ASSERT_EQ(lf.entries.size(), 2u);
  ASSERT_EQ(crlf.entries.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(differences(lf.entries[i].mobile, crlf.entries[i].mobile),
              std::vector<std::string_view>{});
    // The recorded lines must agree too, so a CR LF may count as one line end and not two.
    EXPECT_EQ(lf.entries[i].lines, crlf.entries[i].lines);
  }
  EXPECT_EQ(lf.entries[0].mobile.detailedDescription, "A line.\n\nAnother.\n");
  EXPECT_EQ(lf.entries[1].mobile.dexterity, 17);
  EXPECT_EQ(lf.entries[1].lineOf(Field::level), 22);  // past the comment line
  EXPECT_EQ(lf.entries[1].lineOf(Field::dexterity), 25);
  // This is the line of the closing "E", not of the first ability.
  EXPECT_EQ(lf.entries[1].lineOf(Field::eSection), 26);
  EXPECT_EQ(lf.entries[1].lineOf(Field::strength), 0);  // not in the file
  EXPECT_EQ(text(checkMobileFile(crlf)), "");
}

TEST(MobileReader, ATextEndsAtItsFirstTildeAndTheServerDropsTheRest) {
  std::vector<std::string> file = kBaker;
  file[2] = "the baker~ who bakes";
  file.push_back("$");
  const MobileFile f = readMobileFile(lines(file), "30.mob");
  ASSERT_EQ(f.entries.size(), 1u);
  EXPECT_EQ(f.entries[0].mobile.shortDescription, "the baker");
  EXPECT_EQ(text(checkMobileFile(f)),
            "30.mob:3: warning: #3001: short description: a ~ inside the text ends it here; the "
            "server loses \" who bakes\" after it\n");
}

// fgets reads a text line 511 bytes at a time and the server puts its line break over the
// last byte it got: a longer line is broken and loses a byte.
TEST(MobileReader, ATextLineOverTheServersBufferIsBrokenAndLosesAByte) {
  // The first piece is the 510 x and the y, 511 bytes, and the line break goes over the y. The
  // second piece is the z with its LF, which becomes a line of its own.
  const std::string longLine = std::string(510, 'x') + "yz";
  std::vector<std::string> file = kBaker;
  file[6] = longLine;
  file.push_back("$");
  const MobileFile f = readMobileFile(lines(file), "30.mob");
  ASSERT_EQ(f.entries.size(), 1u);
  EXPECT_EQ(f.entries[0].mobile.detailedDescription,
            "A fat, nice looking baker.\n" + std::string(510, 'x') + "\nz\n");
  const auto ds = checkMobileFile(f);
  ASSERT_EQ(ds.size(), 1u) << text(ds);
  EXPECT_EQ(ds[0].grade, Grade::warning);
  EXPECT_EQ(ds[0].line, 7);
  // The count leaves out the LF: 510 + 2.
  EXPECT_NE(ds[0].text.find("this line of 512 bytes"), std::string::npos) << ds[0].text;

  // Just within: 510 characters and an LF fill the buffer exactly.
  file[6] = std::string(510, 'x');
  const MobileFile within = readMobileFile(lines(file), "30.mob");
  EXPECT_EQ(text(checkMobileFile(within)), "");
  // The same line before a CR LF leaves the LF for a line of its own: an extra empty line.
  const MobileFile crlf = readMobileFile(lines(file, "\r\n"), "30.mob");
  ASSERT_EQ(crlf.entries.size(), 1u);
  EXPECT_EQ(crlf.entries[0].mobile.detailedDescription,
            "A fat, nice looking baker.\n" + std::string(510, 'x') + "\n\n");
  // The first piece ends in the CR, so the break replaces that and no x is lost, but the extra
  // empty line still earns one diagnostic.
  EXPECT_EQ(checkMobileFile(crlf).size(), 1u);
}

TEST(MobileReader, ALineOfMegabytesIsReadInTimeOfItsLength) {
  // The server reads such a line piece by piece; so does the reader, each piece looking no
  // further than its buffer (looking for the line's end from every piece took minutes).
  const std::string huge(16u << 20, 'a');
  struct Case {
    const char* what;
    std::size_t line;  // the kBaker line replaced
  };
  const Case cases[] = {{"in a text", 5}, {"on the flags line", 8}};
  for (const Case& c : cases) {
    std::vector<std::string> file = kBaker;
    file[c.line] = huge;
    // This entry has nothing but its vnum; it shows that reading goes on behind the huge line.
    file.push_back("#3002");
    file.push_back("$");
    // Joined before the clock starts, so that the time measured is that of the reading.
    const std::string bytes = lines(file);
    const auto start = std::chrono::steady_clock::now();
    const MobileFile f = readMobileFile(bytes, "30.mob");
    const auto spent = std::chrono::steady_clock::now() - start;
    // Linear, it takes a fraction of a second (a few under the sanitizers on a busy machine);
    // looking for the line's end from every piece takes minutes.
    EXPECT_LT(spent, std::chrono::seconds(20)) << c.what;
    // Everything after the line is still read.
    ASSERT_EQ(f.entries.size(), 2u) << c.what;
    EXPECT_EQ(f.entries[1].mobile.vnum, 3002) << c.what;
    // Twelve baker lines plus one: the pieces of the huge line must not be counted as lines.
    EXPECT_EQ(f.entries[1].lineOf(Field::vnum), 13) << c.what;
    // Other diagnostics may stand in the list, since the second entry is cut short, so one match
    // is enough. The warning must give the length of the whole line, 16u << 20 = 16777216, and not
    // that of a piece.
    const bool said = std::any_of(f.diagnostics.begin(), f.diagnostics.end(), [&](const auto& d) {
      return d.grade == Grade::warning && d.line == static_cast<int>(c.line + 1) &&
             d.text.starts_with("this line of 16777216 bytes");
    });
    EXPECT_TRUE(said) << c.what << "\n" << text(f.diagnostics);
  }
}

TEST(MobileReader, AfterAProblemItReadsOnFromTheNextEntry) {
  const std::string file = lines({"#3001",
                                  "baker~",
                                  "the baker~",
                                  "x",
                                  "~",
                                  "~",
                                  "ablno d 900",  // short flags line
                                  "33 0 -10 1d1+30000 2d8+18",
                                  "100 160000",
                                  "8 8 1",
                                  "#3002",
                                  "guard~",
                                  "the guard~",
                                  "x",
                                  "~",
                                  "~",
                                  "0 0 0 S",
                                  "1 1 1 1d1+1 1d1+1",
                                  "1 1",
                                  "8 8",  // short position line
                                  "#3003",
                                  "cook~",
                                  "the cook~",
                                  "x",
                                  "~",
                                  "~",
                                  "0 0 0 S",
                                  "1 1 1 1d1+1 1d1+1",
                                  "1 1",
                                  "8 8 0",
                                  "$"});
  const MobileFile f = readMobileFile(file, "30.mob");
  ASSERT_EQ(f.entries.size(), 3u);
  // A broken entry stays in the list, marked as incomplete, so the entries after it keep their
  // positions.
  EXPECT_FALSE(f.entries[0].complete);
  EXPECT_FALSE(f.entries[1].complete);
  EXPECT_TRUE(f.entries[2].complete);
  EXPECT_EQ(f.entries[2].mobile.aliasList, "cook");
  const auto ds = checkMobileFile(f);
  // Two problems, two diagnostics: the lines left over in a broken entry, such as 8 to 10, must
  // not add more.
  ASSERT_EQ(ds.size(), 2u) << text(ds);
  EXPECT_EQ(ds[0].line, 7);
  EXPECT_EQ(ds[0].field, "type");
  EXPECT_EQ(ds[1].line, 20);
  EXPECT_EQ(ds[1].field, "sex");
  EXPECT_EQ(ds[1].vnum, 3002);
}

// Whatever the bytes, the reader ends, and the checker with it.
TEST(MobileReader, OddBytesEndTheReadingWithoutHarm) {
  // The length 14 is given because a string made from a bare literal would stop at the NUL. Other
  // inputs outgrow the 511-byte piece, leave a text without its ~, or hold a vnum one below the
  // smallest 32-bit int.
  const std::string odd[] = {
      std::string("#3001\n\0baker~\n", 14),
      std::string(3000, '#'),
      std::string(600, '~') + "\n",
      "#1\n~\n~\n~\n~\n" + std::string(300, 'a') + " b 0 S\n",
      "#1\na~\nb~\nc~\nd~\n0 0 0 E\n1 1 1 1d1+1 1d1+1\n1 1\n1 1 1\n" + std::string(5000, ':'),
      "\r\r\r\n*\n$",
      "#-2147483649\n",
      "#1\n" + std::string(9000, 'x'),
  };
  for (const std::string& bytes : odd) {
    // No particular entries are demanded; a crash or an endless loop is what fails here.
    const MobileFile f = readMobileFile(bytes, "odd");
    const auto ds = checkMobileFile(f);
    for (const auto& d : ds) {
      // Where char is signed, bytes from 0x80 up are negative; without c >= 0 they would count as
      // control characters and UTF-8 text would fail.
      for (char c : compilerLine(d)) EXPECT_FALSE(c >= 0 && c < 0x20) << compilerLine(d);
    }
  }
}

TEST(MobileReader, BytesFromTheFileAreShownWithoutControlCharacters) {
  EXPECT_EQ(quoteBytes("a\x1b[2Jb"), "'a\\x1B[2Jb'");
  EXPECT_EQ(quoteBytes("caf\xc3\xa9"), "'caf\xc3\xa9'");
  // C2 9B is well-formed UTF-8 but encodes the control character U+009B, so both bytes are
  // escaped. The literal is split because the 1 would otherwise be read as another hex digit of
  // \x9b.
  EXPECT_EQ(quoteBytes("\xc2\x9b"
                       "1m"),
            "'\\xC2\\x9B1m'");
  // No UTF-8 sequence starts with a byte above F4, however many continuation bytes follow.
  EXPECT_EQ(quoteBytes("\xF5\x80\x80"), "'\\xF5\\x80\\x80'");
  EXPECT_EQ(quoteBytes("\xFF\xBF\xBF!"), "'\\xFF\\xBF\\xBF!'");
  // The cut comes after 40 bytes, and the dots stand inside the closing quote.
  EXPECT_EQ(quoteBytes(std::string(50, 'a')), "'" + std::string(40, 'a') + "...'");
}

}  // namespace
}  // namespace qm::mobfile
