/*
 * Tests the mobile file reader and checker by feeding them file texts built from kBaker, one
 * simple mobile that brings no diagnostics. Small helpers swap, cut or append its lines, so that a
 * case differs from the baker by the fault under test and its line number can be counted from the
 * baker's. The texts go through readMobileFile and checkMobileFile, and two tables drive the bulk
 * of the work: cases() names the diagnostic a broken file must bring, limits() pairs a value at a
 * rule's edge with the next one past it. Further tests build a Mobile in memory for checkMobile,
 * or check several files in index order. The last test holds checkMobileBytes, which carries a
 * VnumOrder from one file to the next, to the same result as reading the files whole.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mobfile/mobfile.h"
#include "support/fuzz_corpus.h"

namespace qm::mobfile {
namespace {

// Lines 1 to 13: one simple mobile and the end.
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
    "$",
};

// Puts a line feed after every line, the last one too, so joined(kBaker) ends in "$\n". An empty
// list gives an empty string. Lines are passed without their line ends; one that already holds a
// carriage return becomes a CR LF line.
std::string joined(const std::vector<std::string>& ls) {
  std::string s;
  for (const auto& l : ls) s += l + "\n";
  return s;
}

// The baker with `count` file lines from `line` on replaced by `by`.
std::string bakerWith(int line, std::vector<std::string> by, int count = 1) {
  std::vector<std::string> ls = kBaker;
  ls.erase(ls.begin() + line - 1, ls.begin() + line - 1 + count);
  ls.insert(ls.begin() + line - 1, by.begin(), by.end());
  return joined(ls);
}

// The baker up to and with file line `last`, and nothing after.
std::string bakerTo(int last) {
  // `last` may run from 0 to 13. bakerTo(12) is the whole mobile without its $, which makes it the
  // piece to put in front of a second entry.
  return joined(std::vector<std::string>(kBaker.begin(), kBaker.begin() + last));
}

// No diagnostics give an empty string, so comparing with "" asserts that nothing at all was found,
// and a failure prints the unexpected lines instead of a bare count.
std::string text(const std::vector<Diagnostic>& ds) {
  std::string s;
  for (const auto& d : ds) s += compilerLine(d) + "\n";
  return s;
}

// Every table below rests on this: were the baker himself to bring a diagnostic, a case could find
// it and pass for the wrong reason, or fail over a problem it did not put there.
TEST(MobileChecker, TheBakerIsClean) {
  EXPECT_EQ(text(checkMobileFile(readMobileFile(joined(kBaker), "30.mob"))), "");
}

// A broken file and the diagnostic that must be among those it brings. Grade, line and field have
// to match together; the wording is left open here, apart from not being empty.
struct Case {
  const char* name;
  std::string file;
  Grade grade;
  // Counted from 1 in the finished file, after the helpers have added or removed lines, not in
  // kBaker.
  int line;
  // Empty where the diagnostic belongs to no single field, as with a stray line after an entry.
  // The comparison is exact, so "" does not stand for any field.
  const char* field;
  // Nothing graver is found; false where the rule leads the server into a graver one.
  bool alone = true;
};

// Turns the first simple mobile of the text into an enhanced one. The text must still hold "900
// S": without it find gives npos and replace throws std::out_of_range. Only the first match
// changes, so a second baker appended afterwards stays simple.
std::string typeE(std::string file) {
  const auto at = file.find("900 S");
  return file.replace(at, 5, "900 E");
}

// An enhanced baker: his E section from line 13 on, closed by an E line when `closed`.
std::string section(std::vector<std::string> lines, bool closed = true) {
  std::vector<std::string> by = {"8 8 1"};
  by.insert(by.end(), lines.begin(), lines.end());
  if (closed) by.push_back("E");
  return typeE(bakerWith(12, by));
}

std::string twoEntries(const std::string& first, const std::string& second) {
  std::string one = bakerTo(12);
  std::string two = bakerWith(1, {second});
  return one.replace(0, 5, first) + two;
}

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      // What stops the server's boot.
      {"EmptyFile", "", Grade::error, 1, ""},
      {"OnlyCommentsAndBlankLines", "* nothing yet\n\n\r\n", Grade::error, 3, ""},
      {"NoDollarAtTheEnd", bakerTo(12), Grade::error, 12, ""},
      {"FirstLineIsNoEntry", bakerWith(1, {"3001"}), Grade::error, 1, ""},
      {"HashWithoutVnum", bakerWith(1, {"#abc"}), Grade::error, 1, "vnum"},
      {"EmptyAliasList", bakerWith(2, {"~"}), Grade::error, 2, "alias list"},
      {"FileEndsInsideTheAliasList", "#3001\nbaker", Grade::error, 2, "alias list"},
      {"FileEndsBeforeTheAliasList", "#3001\n", Grade::error, 2, "alias list"},
      {"FileEndsInsideTheDetailedDescription", bakerTo(7), Grade::error, 6, "detailed description"},
      {"FileEndsBeforeTheFlagsLine", bakerTo(8), Grade::error, 8, "action flags"},
      {"FlagsLineWithoutType", bakerWith(9, {"ablno d 900"}), Grade::error, 9, "type"},
      {"FlagsLineWithoutAffects", bakerWith(9, {"ablno"}), Grade::error, 9, "affect flags"},
      {"AlignmentNotANumber", bakerWith(9, {"ablno d good S"}), Grade::error, 9, "alignment"},
      {"TypeLetterNeitherSNorE", bakerWith(9, {"ablno d 900 X"}), Grade::error, 9, "type"},
      {"FractionalAlignmentLeavesNoTypeLetter", bakerWith(9, {"ablno d 9.5 S"}), Grade::error, 9,
       "type"},
      {"FileEndsBeforeTheFirstNumericLine", bakerTo(9), Grade::error, 9, "level"},
      {"DamageWithoutBonus", bakerWith(10, {"33 0 -10 1d1+30000 2d8"}), Grade::error, 10,
       "bare-hand damage"},
      {"CapitalDInTheDice", bakerWith(10, {"33 0 -10 1D1+30000 2d8+18"}), Grade::error, 10,
       "hit points"},
      {"MinusInsteadOfPlus", bakerWith(10, {"33 0 -10 1d1-5 2d8+18"}), Grade::error, 10,
       "hit points"},
      {"FractionalArmourClass", bakerWith(10, {"33 0 -1.5 1d1+30000 2d8+18"}), Grade::error, 10,
       "hit points"},
      {"LineOfBlanksIsNotSkipped", bakerWith(10, {"   ", "33 0 -10 1d1+30000 2d8+18"}),
       Grade::error, 10, "level"},
      {"GoldWithoutExperience", bakerWith(11, {"100"}), Grade::error, 11, "experience"},
      {"FileEndsBeforeTheGoldLine", bakerTo(10), Grade::error, 10, "gold"},
      {"PositionsWithoutSex", bakerWith(12, {"8 8"}), Grade::error, 12, "sex"},
      {"FileEndsBeforeThePositionLine", bakerTo(11), Grade::error, 11, "load position"},
      {"ALineAfterTheEntry", bakerWith(12, {"8 8 1", "0"}), Grade::error, 13, ""},
      {"ALineAfterTheESection", section({"Str: 18", "E"}), Grade::error, 15, ""},
      {"NextEntryBeforeTheEClosingTheSection",
       typeE(bakerTo(12)) + "Str: 18\n" + bakerWith(1, {"#3002"}), Grade::error, 14, "E section"},
      {"FileEndsInsideTheESection", section({"Str: 18"}, false), Grade::error, 14, "E section"},
      {"ESectionClosedByELowerCase", section({"Str: 18", "e", "$"}, false), Grade::error, 16,
       "E section"},
      {"TextOverTheServersWholeTextLimit",
       bakerWith(7, std::vector<std::string>(20, std::string(450, 'x'))), Grade::error, 25,
       "detailed description"},

      // What the server logs, and goes on.
      {"NotDeadYetSet", bakerWith(9, {"ablnos d 900 S"}), Grade::warning, 9, "action flags"},
      {"ActionBitWithoutName", bakerWith(9, {"524288 d 900 S"}), Grade::warning, 9, "action flags"},
      {"ActionBitWithoutNameInCapitals", bakerWith(9, {"abA d 900 S"}), Grade::warning, 9,
       "action flags"},
      {"AffectBitWithoutName", bakerWith(9, {"ablno dw 900 S"}), Grade::warning, 9, "affect flags"},
      {"AggressiveAndAggressiveToEvil", bakerWith(9, {"fi d 900 S"}), Grade::warning, 9,
       "action flags"},
      {"AggressiveAndAggressiveToNeutralInDigits", bakerWith(9, {"1056 d 900 S"}), Grade::warning,
       9, "action flags"},
      {"UnknownESectionKeyword", section({"Strength: 18"}), Grade::warning, 13, "E section"},
      {"ESectionLineWithoutColon", section({"Str 18"}), Grade::warning, 13, "E section"},
      {"KeywordWithABlankBeforeTheColon", section({"Str : 18"}), Grade::warning, 13, "E section"},

      // What the server loads other than written.
      {"VnumAbove32767", bakerWith(1, {"#32768"}), Grade::warning, 1, "vnum"},
      {"NegativeVnum", bakerWith(1, {"#-3"}), Grade::warning, 1, "vnum"},
      {"VnumsOutOfOrder", twoEntries("#3002", "#3001"), Grade::warning, 13, "vnum"},
      {"VnumTwice", twoEntries("#3001", "#3001"), Grade::warning, 13, "vnum"},
      {"EntryAfterThe99999End", bakerTo(12) + "#99999\n" + bakerWith(1, {"#3005"}), Grade::warning,
       14, ""},
      {"EntryWhoseOwnVnumEndsTheFile", bakerWith(1, {"#100000"}), Grade::warning, 1, ""},
      {"SecondEntryWhoseOwnVnumEndsTheFile", bakerTo(12) + bakerWith(1, {"#99999"}), Grade::warning,
       13, ""},
      {"TildeCutsATextShort", bakerWith(3, {"the baker~ who bakes"}), Grade::warning, 3,
       "short description"},
      {"TextLineOverTheServersLimit", bakerWith(7, {std::string(520, 'x')}), Grade::warning, 7,
       "detailed description"},
      {"NumericLineOverTheServersLimit",
       bakerWith(10, {"33 0 -10 1d1+30000 2d8+18" + std::string(240, ' ') + "7"}), Grade::warning,
       10, "", false},
      {"CommentLineOverTheServersLimit",
       bakerWith(10, {"*" + std::string(300, '-'), "33 0 -10 1d1+30000 2d8+18"}), Grade::warning,
       10, "", false},
      {"TextLineStartingWithAZeroByte", bakerWith(7, {std::string("\0scars.", 7)}), Grade::warning,
       7, "detailed description"},
      {"ZeroByteInANumericLine", bakerWith(11, {std::string("100 160000\0 junk", 16)}),
       Grade::warning, 11, ""},
      {"NumberTooLarge", bakerWith(10, {"33 0 -10 1d1+99999999999 2d8+18"}), Grade::warning, 10,
       "hit points"},
      {"FlagDigitsBesideLetters", bakerWith(9, {"2ablno d 900 S"}), Grade::warning, 9,
       "action flags"},
      {"CapitalPastFSetsALowBit", bakerWith(9, {"bL d 900 S"}), Grade::warning, 9, "action flags"},
      {"CapitalPastFWithAggressiveToEvil", bakerWith(9, {"Li d 900 S"}), Grade::warning, 9,
       "action flags"},
      {"LevelPast8Bits", bakerWith(10, {"300 0 -10 1d1+30000 2d8+18"}), Grade::warning, 10,
       "level"},
      {"LevelBelowTheByte", bakerWith(10, {"-129 0 -10 1d1+30000 2d8+18"}), Grade::warning, 10,
       "level"},
      {"HitrollPast8Bits", bakerWith(10, {"33 -200 -10 1d1+30000 2d8+18"}), Grade::warning, 10,
       "THAC0"},
      {"ArmourPast16Bits", bakerWith(10, {"33 0 5000 1d1+30000 2d8+18"}), Grade::warning, 10,
       "armour class"},
      {"HitDicePast16Bits", bakerWith(10, {"33 0 -10 40000d1+0 2d8+18"}), Grade::warning, 10,
       "hit points"},
      {"HitPointRollPast16Bits", bakerWith(10, {"33 0 -10 10d1000+30000 2d8+18"}), Grade::warning,
       10, "hit points"},
      {"DamageDicePast8Bits", bakerWith(10, {"33 0 -10 1d1+30000 2d300+18"}), Grade::warning, 10,
       "bare-hand damage"},
      {"DamrollPast8Bits", bakerWith(10, {"33 0 -10 1d1+30000 2d8+200"}), Grade::warning, 10,
       "bare-hand damage"},
      {"PositionPast8Bits", bakerWith(12, {"264 8 1"}), Grade::warning, 12, "load position"},
      {"DefaultPositionBelow0", bakerWith(12, {"8 -1 1"}), Grade::note, 12, "default position"},
      {"SexPast8Bits", bakerWith(12, {"8 8 257"}), Grade::warning, 12, "sex"},
      {"LastNumberWithAFraction", bakerWith(11, {"100 160000.5"}), Grade::warning, 11,
       "experience"},
      {"LastNumberWithAnExponent", bakerWith(11, {"100 1.6e5"}), Grade::warning, 11, "experience"},
      {"DamageBonusWithAFraction", bakerWith(10, {"33 0 -10 1d1+30000 2d8+18.5"}), Grade::warning,
       10, "bare-hand damage"},
      {"EntryAfterTheDollar", joined(kBaker) + bakerWith(1, {"#3002"}), Grade::warning, 13, ""},
      {"NegativeFlagSum", bakerWith(9, {"ablno -8 900 S"}), Grade::warning, 9, "affect flags"},
      {"FlagLetterBeyondF", bakerWith(9, {"ablno dG 900 S"}), Grade::warning, 9, "affect flags"},
      {"AbilityAboveWhatTheServerTakes", section({"Str: 30"}), Grade::warning, 13, "strength"},
      {"AbilityBelowWhatTheServerTakes", section({"Cha: 2"}), Grade::warning, 13, "charisma"},
      {"StrAddAbove100", section({"StrAdd: 101"}), Grade::warning, 13, "strength add"},
      {"AttackAbove99", section({"BareHandAttack: 100"}), Grade::warning, 13, "bare-hand attack"},
      {"AbilityNotANumber", section({"Dex: high"}), Grade::warning, 13, "dexterity"},
      {"AbilityWithAFraction", section({"Dex: 12.5"}), Grade::warning, 13, "dexterity"},
      {"AbilityWithWordsRightAfterIt", section({"Dex: 12points"}), Grade::warning, 13, "dexterity"},
      {"AbilityEmpty", section({"Con:"}), Grade::warning, 13, "constitution"},
      {"AbilityBeyondTheServersNumbers", section({"Wis: 99999999999"}), Grade::warning, 13,
       "wisdom"},
      {"EscapeSequenceInTheLongDescription",
       bakerWith(4, {"The baker \x1B[5mlooks\x1B[0m at you calmly."}), Grade::warning, 4,
       "long description"},
      {"BellOnTheDetailedDescriptionsSecondLine", bakerWith(7, {"But you can see scars.\a"}),
       Grade::warning, 7, "detailed description"},
      {"C1ControlInTheShortDescription", bakerWith(3, {"the \xC2\x9B" "1mbaker~"}),
       Grade::warning, 3, "short description"},
      {"DelInTheAliasList", bakerWith(2, {"bak\x7F" "er~"}), Grade::warning, 2, "alias list"},

      // What loads, but is probably not meant.
      {"LevelAboveTheStockGame", bakerWith(10, {"35 0 -10 1d1+30000 2d8+18"}), Grade::note, 10,
       "level"},
      {"FlagFieldWithABar", bakerWith(9, {"a|b d 900 S"}), Grade::note, 9, "action flags"},
      {"WordsAfterTheLastNumber", bakerWith(11, {"100 160000 coins"}), Grade::note, 11, ""},
      {"WordsAfterTheTypeLetter", bakerWith(9, {"ablno d 900 Simple"}), Grade::note, 9, ""},
      {"LoadPositionIsNotTheDefault", bakerWith(12, {"5 8 1"}), Grade::note, 12,
       "default position"},
      {"AlignmentAbove1000", bakerWith(9, {"ablno d 1200 S"}), Grade::note, 9, "alignment"},
      {"AlignmentBelowMinus1000", bakerWith(9, {"ablno d -1001 S"}), Grade::note, 9, "alignment"},
      {"NegativeHitDice", bakerWith(10, {"33 0 -10 1d-1+30000 2d8+18"}), Grade::note, 10,
       "hit points"},
      {"NegativeDamageBonus", bakerWith(10, {"33 0 -10 1d1+30000 2d8+-1"}), Grade::note, 10,
       "bare-hand damage"},
      {"NegativeGold", bakerWith(11, {"-100 160000"}), Grade::note, 11, "gold"},
      {"NegativeExperience", bakerWith(11, {"100 -1"}), Grade::note, 11, "experience"},
      {"LoadPositionAbove8", bakerWith(12, {"9 8 1"}), Grade::note, 12, "load position"},
      {"SexAbove2", bakerWith(12, {"8 8 3"}), Grade::note, 12, "sex"},
      {"AttackWithoutAName", section({"BareHandAttack: 15"}), Grade::note, 13, "bare-hand attack"},
      {"AbilityGivenTwice", section({"Str: 12", "Str: 13"}), Grade::note, 14, "strength"},
      {"AbilityWithWordsAfterIt", section({"Dex: 12 (quick)"}), Grade::note, 13, "dexterity"},
      {"ReservedGroupAffect", bakerWith(9, {"ablno di 900 S"}), Grade::note, 9, "affect flags"},
      {"UnusedAffectLetter", bakerWith(9, {"ablno du 900 S"}), Grade::note, 9, "affect flags"},
      {"LongDescriptionWithoutItsLineBreak", bakerWith(4, {"The baker looks at you calmly.~"}, 2),
       Grade::note, 4, "long description"},
      {"AliasListOfBlanks", bakerWith(2, {"  ~"}), Grade::note, 2, "alias list"},
      {"EmptyShortDescription", bakerWith(3, {"~"}), Grade::note, 3, "short description"},
      {"TextAfterTheEnd", joined(kBaker) + "\nthe end\n", Grade::note, 15, ""},
  };
  return all;
}

// Sixteen lines of 500 bytes as the kit writes them (503 to the server each) and a last line
// of `last` bytes before the ~.
std::string text16(int last) {
  // The sixteen full lines come to 16 * 503 = 8048 bytes for the server, so a last line of 143
  // makes 8191 and one of 144 makes 8192.
  std::string t;
  for (int i = 0; i < 16; ++i) t += std::string(500, 'x') + "\n";
  // The last line gets no line feed, so that its length alone decides on which side of the limit
  // the text falls. `last` must not be negative: the cast would turn it into a huge size.
  return t + std::string(static_cast<std::size_t>(last), 'y');
}

// A rule's limit: the value at it is not graded so gravely, the next one is, on that field.
struct Limit {
  // Shown by SCOPED_TRACE when an expectation fails, since all limits run inside one test and
  // would otherwise not be told apart.
  const char* name;
  std::string at;
  std::string past;
  Grade grade;
  const char* field;
  // Looked for as a substring, so it should hold the part that proves the rule, such as the stored
  // number in "128: the server stores -128", and not words that another rule on the same field
  // also uses.
  const char* words;  // a part of the text past the limit
  // Where another rule grades the value at the limit as gravely: the words of this rule's
  // texts, which the value at the limit must not bring.
  const char* ruleWords = nullptr;
};

std::string stats(const std::string& line) { return bakerWith(10, {line}); }

// The file with CR LF line ends.
std::string crlf(const std::string& file) {
  // Meant for text with bare line feeds: a CR already before a line feed would be doubled. The
  // single character is wrapped in a string so that both branches of the conditional have the same
  // type.
  std::string out;
  for (char c : file) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// A text of `lines` lines of 500 bytes and a last line of `last` bytes before its ~: the
// server counts each full line with CR LF over its LF, the last up to the ~.
std::vector<std::string> longText(int lines, int last) {
  // The lines carry no line ends because bakerWith adds them through joined. For the limit, 16
  // lines count 16 * 502 = 8032 bytes, so a last line of 159 gives 8191 and one of 160 gives 8192.
  // It is 502 here and not 503, as these files have LF line ends without a CR.
  std::vector<std::string> t(static_cast<std::size_t>(lines), std::string(500, 'x'));
  t.push_back(std::string(static_cast<std::size_t>(last), 'y') + "~");
  return t;
}

// Both files of a pair must keep clear of the neighbouring rules on the same field. So 32767d1+0
// has a bonus of 0, or the highest roll would pass 32767 before the dice count does, and the
// positions change in pairs, as in "9 9 1", since a load position unlike the default is a note of
// its own. In -2d-20000+32767 the product of the dice would be 40000, yet it must not be counted
// as a roll.
const std::vector<Limit>& limits() {
  // The stored values come from wrapping to the field's width. A hitroll is 20 less the THAC0:
  // -107 gives 127, which fits a signed byte, while -108 gives 128, stored as -128. An armour
  // class is ten times the number: -3276 gives -32760, while -3277 gives -32770, and adding 65536
  // makes it 32766. The highest hit point roll of 2d8+32751 is 16 + 32751 = 32767, so a bonus of
  // 32752 reaches 32768.
  static const std::vector<Limit> all = {
      {"VnumAt32767", bakerWith(1, {"#32767"}), bakerWith(1, {"#32768"}), Grade::warning, "vnum",
       "above 32767"},
      {"VnumAt0", bakerWith(1, {"#0"}), bakerWith(1, {"#-1"}), Grade::warning, "vnum", "below 0"},
      {"VnumBelowTheEnd", bakerWith(1, {"#99998"}), bakerWith(1, {"#99999"}), Grade::warning, "",
       "99999 or more"},
      {"StockLevels", stats("34 0 -10 1d1+30000 2d8+18"), stats("35 0 -10 1d1+30000 2d8+18"),
       Grade::note, "level", "above the stock game's 34 levels"},
      // The server's byte is a signed char.
      {"LevelIn8Bits", stats("127 0 -10 1d1+30000 2d8+18"), stats("128 0 -10 1d1+30000 2d8+18"),
       Grade::warning, "level", "128: the server stores -128"},
      {"LowestLevelIn8Bits", stats("-128 0 -10 1d1+30000 2d8+18"),
       stats("-129 0 -10 1d1+30000 2d8+18"), Grade::warning, "level",
       "-129: the server stores 127"},
      {"LowestTHAC0", stats("33 -107 -10 1d1+30000 2d8+18"), stats("33 -108 -10 1d1+30000 2d8+18"),
       Grade::warning, "THAC0", "-108: the server stores a hitroll of -128"},
      {"HighestTHAC0", stats("33 148 -10 1d1+30000 2d8+18"), stats("33 149 -10 1d1+30000 2d8+18"),
       Grade::warning, "THAC0", "149: the server stores a hitroll of 127"},
      {"BestArmour", stats("33 0 -3276 1d1+30000 2d8+18"), stats("33 0 -3277 1d1+30000 2d8+18"),
       Grade::warning, "armour class", "-3277: the server stores an armour class of 32766"},
      {"WorstArmour", stats("33 0 3276 1d1+30000 2d8+18"), stats("33 0 3277 1d1+30000 2d8+18"),
       Grade::warning, "armour class", "3277: the server stores an armour class of -32766"},
      {"HitDiceIn16Bits", stats("33 0 -10 32767d1+0 2d8+18"), stats("33 0 -10 32768d1+0 2d8+18"),
       Grade::warning, "hit points", "32768: the server stores -32768"},
      {"HitBonusIn16Bits", stats("33 0 -10 0d0+32767 2d8+18"), stats("33 0 -10 0d0+32768 2d8+18"),
       Grade::warning, "hit points", "32768: the server stores -32768"},
      {"LowestHitBonus", stats("33 0 -10 1d1+-32768 2d8+18"), stats("33 0 -10 1d1+-32769 2d8+18"),
       Grade::warning, "hit points", "-32769: the server stores 32767"},
      {"HighestHitPointRoll", stats("33 0 -10 2d8+32751 2d8+18"),
       stats("33 0 -10 2d8+32752 2d8+18"), Grade::warning, "hit points", "can roll 32768"},
      {"NegativeDiceRollNothing", stats("33 0 -10 -2d-20000+32767 2d8+18"),
       stats("33 0 -10 1d1+32767 2d8+18"), Grade::warning, "hit points", "can roll 32768"},
      {"DamageDiceIn8Bits", stats("33 0 -10 1d1+30000 127d127+18"),
       stats("33 0 -10 1d1+30000 128d127+18"), Grade::warning, "bare-hand damage",
       "128: the server stores -128"},
      {"DamageDiceSizeIn8Bits", stats("33 0 -10 1d1+30000 2d127+18"),
       stats("33 0 -10 1d1+30000 2d128+18"), Grade::warning, "bare-hand damage",
       "128: the server stores -128"},
      {"HighestDamroll", stats("33 0 -10 1d1+30000 2d8+127"), stats("33 0 -10 1d1+30000 2d8+128"),
       Grade::warning, "bare-hand damage", "128: the server stores -128"},
      {"LowestDamroll", stats("33 0 -10 1d1+30000 2d8+-128"), stats("33 0 -10 1d1+30000 2d8+-129"),
       Grade::warning, "bare-hand damage", "-129: the server stores 127"},
      {"DamageDiceAt0", stats("33 0 -10 1d1+30000 0d8+18"), stats("33 0 -10 1d1+30000 -1d8+18"),
       Grade::note, "bare-hand damage", "-1d8+18 holds a negative number"},
      {"Alignment", bakerWith(9, {"ablno d 1000 S"}), bakerWith(9, {"ablno d 1001 S"}), Grade::note,
       "alignment", "outside -1000 to 1000"},
      {"LowestAlignment", bakerWith(9, {"ablno d -1000 S"}), bakerWith(9, {"ablno d -1001 S"}),
       Grade::note, "alignment", "outside -1000 to 1000"},
      {"AlignmentIn32Bits", bakerWith(9, {"ablno d 2147483647 S"}),
       bakerWith(9, {"ablno d 2147483648 S"}), Grade::warning, "alignment", "it reads -2147483648"},
      {"GoldIn32Bits", bakerWith(11, {"2147483647 160000"}), bakerWith(11, {"2147483648 160000"}),
       Grade::warning, "gold", "it reads -2147483648"},
      {"LowestExperience", bakerWith(11, {"100 -2147483648"}), bakerWith(11, {"100 -2147483649"}),
       Grade::warning, "experience", "it reads 2147483647"},
      {"StandingIsTheLastPosition", bakerWith(12, {"8 8 1"}), bakerWith(12, {"9 9 1"}), Grade::note,
       "load position", "outside 0 to 8"},
      {"DeadIsTheFirstPosition", bakerWith(12, {"0 0 1"}), bakerWith(12, {"-1 -1 1"}),
       Grade::note, "load position", "-1 is outside 0 to 8"},
      {"PositionIn8Bits", bakerWith(12, {"127 127 1"}), bakerWith(12, {"128 128 1"}),
       Grade::warning, "default position", "128: the server stores -128"},
      {"Sex", bakerWith(12, {"8 8 2"}), bakerWith(12, {"8 8 3"}), Grade::note, "sex",
       "outside 0 to 2"},
      {"SexIn8Bits", bakerWith(12, {"8 8 127"}), bakerWith(12, {"8 8 128"}), Grade::warning, "sex",
       "128: the server stores -128"},
      {"LoadPositionTheSameAsTheDefault", bakerWith(12, {"6 6 1"}), bakerWith(12, {"6 5 1"}),
       Grade::note, "default position", "the room shows \"... is resting here.\""},
      {"LastNamedActionBit", bakerWith(9, {"s d 900 S"}), bakerWith(9, {"t d 900 S"}),
       Grade::warning, "action flags", "bit 19 (t) has no name", "no name"},
      {"LastNamedAffectBit", bakerWith(9, {"ablno v 900 S"}), bakerWith(9, {"ablno w 900 S"}),
       Grade::warning, "affect flags", "bit 22 (w) has no name"},
      {"CapitalsUpToF", bakerWith(9, {"ablno F 900 S"}), bakerWith(9, {"ablno G 900 S"}),
       Grade::warning, "affect flags", "G sets bit 0 (a)", "capitals past F"},
      {"CapitalLMakesTheMobileAggressive", bakerWith(9, {"bf d 900 S"}),
       bakerWith(9, {"bLi d 900 S"}), Grade::warning, "action flags", "AGGRESSIVE (f) together"},
      {"FlagSumIn64Bits", bakerWith(9, {"ablno 9223372036854775807 900 S"}),
       bakerWith(9, {"ablno 9223372036854775808 900 S"}), Grade::warning, "affect flags",
       "sum too large for the server's 64 bits", "sum too large"},
      {"StrengthRange", section({"Str: 25", "Int: 3"}), section({"Str: 26"}), Grade::warning,
       "strength", "Str: 26 is outside 3 to 25; the server loads 25"},
      {"LowestIntelligence", section({"Int: 3"}), section({"Int: 2"}), Grade::warning,
       "intelligence", "Int: 2 is outside 3 to 25; the server loads 3"},
      {"StrAddRange", section({"StrAdd: 100"}), section({"StrAdd: 101"}), Grade::warning,
       "strength add", "outside 0 to 100"},
      {"LowestStrAdd", section({"StrAdd: 0"}), section({"StrAdd: -1"}), Grade::warning,
       "strength add", "outside 0 to 100"},
      {"LastAttackType", section({"BareHandAttack: 14"}), section({"BareHandAttack: 15"}),
       Grade::note, "bare-hand attack", "no attack type"},
      {"AttackRange", section({"BareHandAttack: 99"}), section({"BareHandAttack: 100"}),
       Grade::warning, "bare-hand attack", "outside 0 to 99"},
      {"FirstAttackType", section({"BareHandAttack: 0"}), section({"BareHandAttack: -1"}),
       Grade::warning, "bare-hand attack", "outside 0 to 99"},
      {"WholeTextLimit", bakerWith(6, longText(16, 159), 3), bakerWith(6, longText(16, 160), 3),
       Grade::error, "detailed description", "8,192 bytes"},
      {"TextLinePiece", bakerWith(7, {std::string(510, 'x')}),
       bakerWith(7, {std::string(511, 'x')}), Grade::warning, "detailed description",
       "longer than the server reads in one piece"},
      {"TextLinePieceWithCRLF", bakerWith(7, {std::string(509, 'x') + "\r"}),
       bakerWith(7, {std::string(510, 'x') + "\r"}), Grade::warning, "detailed description",
       "longer than the server reads in one piece"},
      {"NumericLinePiece", stats("33 0 -10 1d1+30000 2d8+18" + std::string(230, ' ')),
       stats("33 0 -10 1d1+30000 2d8+18" + std::string(230, ' ') + "7"), Grade::warning, "",
       "longer than the 255 bytes"},
      {"LongDescriptionEndsWithItsLine", joined(kBaker),
       bakerWith(5, {"", "~"}), Grade::warning, "long description",
       "an empty line before the ~ that ends the text"},
      {"NothingAfterTheDollar", joined(kBaker) + "\n\n", joined(kBaker) + "#3002\n", Grade::warning,
       "", "loses the entry after it"},
      {"PrintableBytesAndTabsInCRLFLines",
       crlf(bakerWith(6, {"A fat,\tnice looking\xC2\xA0" "baker~", "But you can see scars."})),
       bakerWith(6, {"A fat, nice looking baker.\x7F"}), Grade::warning, "detailed description",
       "DEL (0x7F), a control byte: the server keeps it and sends it to players' terminals"},
  };
  return all;
}

// Runs both sides of each pair, as either alone would prove little: a rule that never speaks
// passes the first half, and one that always speaks passes the second.
TEST(MobileChecker, EachLimitIsCleanAtItAndGradedJustPastIt) {
  for (const Limit& c : limits()) {
    SCOPED_TRACE(c.name);
    const auto at = checkMobileFile(readMobileFile(c.at, "30.mob"));
    for (const auto& d : at) {
      // The letter s shows the need for this: it is the last action bit with a name, but setting
      // it brings a warning of its own on the same field. With "no name" as the rule's words, that
      // warning does not count against the value at the limit. Without such words, a diagnostic of
      // the field counts whatever it says.
      const bool thisRule = !c.ruleWords || d.text.find(c.ruleWords) != std::string::npos;
      // Graver grades have the smaller values, so <= means as grave or graver. Milder diagnostics
      // on the field are let through: level 127 still brings the note about the stock game's 34
      // levels while the warning about 8 bits is tested.
      EXPECT_FALSE(d.field == c.field && d.grade <= c.grade && thisRule) << compilerLine(d);
    }
    const auto past = checkMobileFile(readMobileFile(c.past, "30.mob"));
    // Here the grade must match exactly and the words must be there, so a different rule that
    // happens to speak about the same field does not satisfy the limit.
    const bool found = std::any_of(past.begin(), past.end(), [&](const Diagnostic& d) {
      return d.grade == c.grade && d.field == c.field && d.text.find(c.words) != std::string::npos;
    });
    EXPECT_TRUE(found) << "want " << gradeName(c.grade) << " (" << c.field << ") with \"" << c.words
                       << "\", got:\n"
                       << text(past);
  }
}

// What the reader takes from a line as the server does, where the checker's words depend on it.
TEST(MobileReader, TakesWhatTheServerTakes) {
  // Capitals past F wrap round: L is AGGRESSIVE (f), G the special-procedure flag (a).
  EXPECT_EQ(readMobileFile(bakerWith(9, {"bL G 900 S"}), "30.mob").entries[0].mobile.actionFlags,
            2u + 32u);
  // Small letters are bits 0 to 25 and capitals go on from 26, taken modulo 32. G is 26 + 6 = 32
  // and comes round to bit 0, value 1. In the action flags, L is 26 + 11 = 37, so bit 5, value 32,
  // and the b adds 2.
  EXPECT_EQ(readMobileFile(bakerWith(9, {"bL G 900 S"}), "30.mob").entries[0].mobile.affectFlags,
            1u);
  // Z is the furthest a letter goes: 26 + 25 = 51, and 51 - 32 = 19, the bit that t sets.
  EXPECT_EQ(readMobileFile(bakerWith(9, {"Z d 900 S"}), "30.mob").entries[0].mobile.actionFlags,
            1u << 19);
  // A text line starting with a zero byte is a bare line break to the server.
  const auto zero = readMobileFile(bakerWith(7, {std::string("\0scars.", 7)}), "30.mob");
  EXPECT_EQ(zero.entries[0].mobile.detailedDescription, "A fat, nice looking baker.\n\n");
  // The odd line must not end the text or the entry: the ~ and the numeric lines after it are
  // still read.
  EXPECT_TRUE(zero.entries[0].complete);
  // The number as far as it is read.
  EXPECT_EQ(readMobileFile(bakerWith(11, {"100 1.6e5"}), "30.mob").entries[0].mobile.experience, 1);
}

// The server's boot ends at a file's first error; the rest it never reaches.
TEST(MobileChecker, OnlyTheFirstErrorSaysTheServerStopsThere) {
  // The baker's type letter is wrong, and so is the alignment of the cook after him.
  const std::string file =
      bakerWith(9, {"ablno d 900 X"}, 5) +
      joined({"#3002", "cook~", "the cook~", "A cook.", "~", "~", "ablno d good S", "$"});
  // Only errors are gathered, so a warning or note added to the checker for these two mobiles
  // would not upset the count.
  std::vector<std::string> errors;
  for (const auto& d : checkMobileFile(readMobileFile(file, "30.mob"))) {
    if (d.grade == Grade::error) errors.push_back(d.text);
  }
  // An ASSERT and not an EXPECT, because the lines below index errors[0] and errors[1] and must
  // not run on a shorter list.
  ASSERT_EQ(errors.size(), 2u) << text(checkMobileFile(readMobileFile(file, "30.mob")));
  EXPECT_EQ(errors[0], "'X' is neither S (simple) nor E (enhanced); the server stops at this line");
  // The second error is still reported, so that a builder sees both at once, but without the claim
  // about the server, which has stopped at the first.
  EXPECT_EQ(errors[1].find("the server stops"), std::string::npos) << errors[1];
  // A mobile without aliases loads; the server stops at the next error.
  std::vector<std::string> lines = kBaker;
  // An alias list of just the ~ is an error in grade, yet one the mobile loads with. It must
  // therefore not use up the words about where the server stops.
  lines[1] = "~";
  // Goes in before the $, where the reader expects a new entry or the end, and so makes the error
  // that does stop the server.
  lines.insert(lines.end() - 1, "0");
  const auto noAlias = checkMobileFile(readMobileFile(joined(lines), "30.mob"));
  ASSERT_EQ(noAlias.size(), 2u) << text(noAlias);
  EXPECT_EQ(noAlias[0].text, "empty: it loads, but a look at it crashes the server");
  // Holds the other half of the rule: the second error in the list is the first one that stops the
  // boot, so it carries the words.
  EXPECT_NE(noAlias[1].text.find("; the server stops at this line"), std::string::npos);
}

// Looks for each case's diagnostic anywhere in the result, and then, unless the case says
// otherwise, makes sure that nothing graver came with it.
TEST(MobileChecker, EveryRuleIsFoundWithItsGradeLineAndField) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const auto ds = checkMobileFile(readMobileFile(c.file, "30.mob"));
    // The file name is part of the match, so a diagnostic that lost the name given to
    // readMobileFile would not count.
    const bool found = std::any_of(ds.begin(), ds.end(), [&](const Diagnostic& d) {
      return d.grade == c.grade && d.line == c.line && d.field == c.field && d.file == "30.mob" &&
             !d.text.empty();
    });
    EXPECT_TRUE(found) << "want " << gradeName(c.grade) << " on line " << c.line << " (" << c.field
                       << "), got:\n"
                       << text(ds);
    for (const auto& d : ds) {
      // Cases with `alone` false, such as a numeric line too long for the server, cause a graver
      // error further on as a consequence, so other diagnostics are not looked at for them.
      if (!c.alone) break;
      // A smaller value is a graver grade, so this lets through diagnostics as grave as the case's
      // or milder. A case that expects a note thus fails if its file also brings a warning.
      EXPECT_GE(static_cast<int>(d.grade), static_cast<int>(c.grade)) << compilerLine(d);
    }
  }
}

// One cause, one problem: a file that ends inside a text is not also said to have it empty.
TEST(MobileChecker, AFileEndingInsideATextIsOneProblem) {
  EXPECT_EQ(text(checkMobileFile(readMobileFile("#3001\n", "30.mob"))),
            "30.mob:2: error: #3001: alias list: the file ends inside this text: no ~ closes it; "
            "the server stops: \"fread_string: format error\"\n");
  // The short description here is closed by its ~ and really is empty, so it gets its note. The
  // long description is never closed and gets only the error, not a second diagnostic for being
  // empty.
  EXPECT_EQ(text(checkMobileFile(readMobileFile("#3001\nbaker~\n~\n", "30.mob"))),
            "30.mob:3: note: #3001: short description: empty; the server has no name to show for "
            "the mobile\n"
            "30.mob:4: error: #3001: long description: the file ends inside this text: no ~ "
            "closes it; the server stops: \"fread_string: format error\"\n");
}

TEST(MobileChecker, ProblemsSayFileLineVnumAndFieldInTheBuildersWords) {
  const auto ds = checkMobileFile(readMobileFile(bakerWith(9, {"ablno d 1200 S"}), "30.mob"));
  // Pins the whole line: file, line, grade, vnum, field and text, in that order.
  EXPECT_EQ(text(ds),
            "30.mob:9: note: #3001: alignment: 1200 is outside -1000 to 1000; the server loads "
            "it as it is\n");
  const auto empty = checkMobileFile(readMobileFile("", "31.mob"));
  ASSERT_EQ(empty.size(), 1u);
  // With no entry there is no vnum and no field, and both parts drop out of the line together with
  // their colons.
  EXPECT_EQ(compilerLine(empty[0]),
            "31.mob:1: error: the file holds no entry and no $ end; the server stops at an empty "
            "mobile file");
}

TEST(MobileChecker, VnumsMustRiseAcrossTheFilesOfTheIndex) {
  const std::vector<MobileFile> files = {
      readMobileFile(twoEntries("#3000", "#3050"), "30.mob"),
      readMobileFile(bakerWith(1, {"#3050"}), "31.mob"),
      readMobileFile(bakerWith(1, {"#3020"}), "32.mob"),
      readMobileFile(bakerWith(1, {"#3100"}), "33.mob"),
  };
  // Each vnum is held against the highest one so far, not just the one before it. #3050 in 31.mob
  // equals it and counts as taken; #3020 in 32.mob is below it and is out of order; #3100 in
  // 33.mob is above it and passes. Both messages point to 30.mob, where the highest was first
  // seen, and not to its repeat in 31.mob.
  EXPECT_EQ(text(checkMobileFiles(files)),
            "31.mob:1: warning: #3050: vnum: the vnum is taken already (on line 13 of 30.mob); "
            "the server finds only one of them\n"
            "32.mob:1: warning: #3020: vnum: comes after #3050 (on line 13 of 30.mob); the "
            "server wants vnums in rising order and may not find the mobile\n");
  // Each file alone is in order.
  for (const auto& f : files) EXPECT_EQ(text(checkMobileFile(f)), "");
}

// A mobile being edited is counted as the kit will write it, each line with CR LF, which the
// server counts three bytes long: a whole text of 8,191 bytes it holds, one more it does not;
// a line of 509 characters it reads whole, one more it breaks.
TEST(MobileChecker, AnEditedTextIsJudgedAtTheServersLimits) {
  // The rows come in pairs, the last accepted value and the first refused one. The local name
  // `cases` hides the function cases() in this test.
  const struct {
    const char* what;
    std::string detailed;
    Grade grade;
    const char* words;
    // False means that the diagnostic must be absent, so a rule that starts one byte too early
    // fails here as well.
    bool found;
  } cases[] = {
      {"a text of 8,191 bytes", text16(143), Grade::error, "8,192 bytes", false},
      {"a text of 8,192 bytes", text16(144), Grade::error, "8,192 bytes", true},
      {"a line of 509", std::string(509, 'x') + "\n", Grade::warning, "longer than the 509", false},
      {"a line of 510", std::string(510, 'x') + "\n", Grade::warning, "longer than the 509", true},
      {"a tab", "Scars\tshow.\n", Grade::warning, "control byte", false},
      {"an escape", "Scars\x1B[1m show.\n", Grade::warning, "ESC (0x1B), a control byte", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Made afresh for each row, so nothing carries over. The other texts are filled in to give an
    // ordinary mobile, with the detailed description as the only part that varies.
    Mobile m;
    m.vnum = 3001;
    m.aliasList = "cook";
    m.shortDescription = "the cook";
    m.longDescription = "A cook stirs a pot.";
    m.detailedDescription = c.detailed;
    const auto ds = checkMobile(m, "30.mob");
    // Only the detailed description is looked at, and by grade and words; diagnostics on other
    // fields would not change the outcome.
    const bool found = std::any_of(ds.begin(), ds.end(), [&](const Diagnostic& d) {
      return d.grade == c.grade && d.field == "detailed description" &&
             d.text.find(c.words) != std::string::npos;
    });
    EXPECT_EQ(found, c.found) << text(ds);
  }
}

// Every part of the dice the server stores otherwise is said, not only the first.
TEST(MobileChecker, EachPartOfTheDiceIsJudged) {
  Mobile m;
  m.vnum = 3001;
  m.aliasList = "cook";
  m.shortDescription = "the cook";
  m.longDescription = "A cook stirs a pot.";
  m.level = 1;
  // All three parts miss 16 bits, each in its own way: 32768 wraps to -32768, 65536 is one full
  // turn and gives 0, and -32769 + 65536 gives 32767.
  m.hitPoints = {32768, 65536, -32769};
  // The same for 8 bits: 256 gives 0, 255 gives -1, and -129 + 256 gives 127.
  m.bareHandDamage = {256, 255, -129};
  std::string said;
  for (const auto& d : checkMobile(m, "30.mob")) {
    const bool dice = d.field == "hit points" || d.field == "bare-hand damage";
    // Narrows the result to the messages about a stored value, since dice like these can break
    // other rules too, for instance the one on the highest roll.
    if (dice && d.text.find(": the server stores") != std::string::npos) {
      // Keeps the message up to its first " (", so that what follows in brackets can be reworded
      // without touching this test. If there is no bracket, find gives npos and substr keeps the
      // whole text.
      said += d.field + ": " + d.text.substr(0, d.text.find(" (")) + "\n";
    }
  }
  EXPECT_EQ(said,
            "hit points: 32768: the server stores -32768\n"
            "hit points: 65536: the server stores 0\n"
            "hit points: -32769: the server stores 32767\n"
            "bare-hand damage: 256: the server stores 0\n"
            "bare-hand damage: 255: the server stores -1\n"
            "bare-hand damage: -129: the server stores 127\n");
}

TEST(MobileChecker, AMobileBeingEditedIsJudgedAsItWouldBeWritten) {
  // A vnum and three texts are enough: the values a new Mobile starts with, and its empty detailed
  // description, must bring no diagnostic.
  Mobile m;
  m.vnum = 3001;
  m.aliasList = "cook";
  m.shortDescription = "the cook";
  m.longDescription = "A cook stirs a pot.";
  EXPECT_EQ(text(checkMobile(m, "30.mob")), "");

  // Copied from the mobile just found to be in order, so each line of the report comes from one of
  // the assignments below.
  Mobile bad = m;
  bad.shortDescription = "the cook~ of the inn";
  bad.detailedDescription = std::string(600, 'x');
  bad.strength = 2;
  // The highest attack number that has a name, so it must add nothing to the report. One more, 15,
  // would bring a note.
  bad.bareHandAttack = 14;
  const auto ds = checkMobile(bad, "30.mob");
  std::string report;
  for (const auto& d : ds) report += std::string(gradeName(d.grade)) + " " + reportLine(d) + "\n";
  // reportLine gives vnum and field without file or line, as a mobile being edited has no place in
  // a file yet. The expected text also fixes the order: the problems follow the order of the
  // fields and not that of their grades.
  EXPECT_EQ(report,
            "error #3001, short description: holds a ~, where the server would end the text\n"
            "warning #3001, detailed description: a line of it is longer than the 509 "
            "characters the server reads of a text line at once; it would break the line and "
            "lose a character\n"
            "warning #3001, strength: Str: 2 is outside 3 to 25; the server loads 3\n");
  EXPECT_TRUE(hasErrors(ds));

  Mobile huge = m;
  // Forty lines of 255 characters count 258 each with CR LF over the line end, 10320 bytes in all
  // and well past 8191. No single line reaches 509, so the limit of the whole text is the only
  // rule broken.
  for (int i = 0; i < 40; ++i) huge.detailedDescription += std::string(255, 'y') + "\n";
  const auto big = checkMobile(huge, "30.mob");
  ASSERT_EQ(big.size(), 1u) << text(big);
  EXPECT_EQ(big[0].grade, Grade::error);
}

}  // namespace
}  // namespace qm::mobfile

namespace qm::mobfile {
namespace {

// Compares two ways to the same diagnostics: reading whole files and then checking them, and
// checkMobileBytes, which takes the bytes directly. Whatever differs between them, in content or
// in order, fails the test, so a rule changed in one path has to show in the other.
TEST(MobileChecker, ReadingAnEntryAtATimeSaysWhatTheWholeFilesSay) {
  // The corpus files come first and the ones made below are added to them, each aimed at state
  // that could leak from one entry to the next or at a place where reading ends early.
  std::vector<std::string> files = test::fuzzCorpus("mobfile_reader");
  // Entries of both kinds one after the other: nothing of one stays with the next.
  const std::vector<std::string> enhanced = {"ablno d 900 E",
                                             "33 0 -10 1d1+30000 2d8+18",
                                             "100 160000",
                                             "8 8 1",
                                             "Str: 30",
                                             "Bogus: 1",
                                             "E"};
  std::vector<std::string> three = kBaker;
  three.pop_back();
  // The first eight lines, vnum and texts, stay; the numeric lines and the flags line give way to
  // those of an enhanced mobile with its own E section, one ability out of range and one unknown
  // keyword.
  three.erase(three.begin() + 8, three.end());
  three.insert(three.end(), enhanced.begin(), enhanced.end());
  // After #3001 the vnums run 3005, 3004, 3005: one that rises, one out of order and one already
  // taken, so the order is tested within a file as well. These mobiles are simple ones and must
  // show nothing of the E section before them.
  for (const char* vnum : {"#3005", "#3004", "#3005"}) {
    three.push_back(vnum);
    three.insert(three.end(), kBaker.begin() + 1, kBaker.end() - 1);
  }
  files.push_back(joined(three) + "$\n");
  // Puts faults into all four numeric lines of one entry, among them a number of 300 digits that
  // makes its line longer than the 255 bytes read at once.
  files.push_back(bakerWith(
      9, {"aGb1 d- 900 S x", std::string(300, '3') + " 0 -10 1d1+3 2d8", "100 1.5", "8 8 1 9"}, 4));
  // The length of 6 keeps the zero byte and the "ker" after it. The 700 letters that follow make
  // the same line too long, so both oddities meet in one text.
  files.push_back(bakerWith(2, {std::string("ba\0ker", 6) + std::string(700, 'k') + "~"}));
  // Puts an unfinished entry and a second kind of file end after the $, where the two paths must
  // agree on what is still reported.
  files.push_back(bakerWith(13, {"$", "#3002", "x~"}) + "#99999\n");
  // An entry whose own vnum ends the file, with a complete second file after it.
  files.push_back(bakerWith(1, {"#99999"}) + joined(kBaker));
  // A file before each, so that the vnum order runs from one file into the next.
  const std::string before = bakerWith(1, {"#3002"});
  for (const std::string& whole : files) {
    // Cuts at every byte, from the empty file at 0 to the whole file at size(), hence the <=. That
    // ends the input inside each number, text, line end and section in turn. The time taken grows
    // with the square of the file's length, so long files added here are costly.
    for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
      const std::string bytes = whole.substr(0, cut);
      const std::vector<Diagnostic> expected =
          checkMobileFiles({readMobileFile(before, "29.mob"), readMobileFile(bytes, "30.mob")});
      // Must be new for each cut, or vnums from the round before would count as taken. Within a
      // round the same object goes to both calls, the earlier file first, because that is the only
      // link between the two files.
      worldfile::VnumOrder order;
      std::vector<Diagnostic> got = checkMobileBytes(before, "29.mob", order);
      const std::vector<Diagnostic> second = checkMobileBytes(bytes, "30.mob", order);
      got.insert(got.end(), second.begin(), second.end());
      // Stops at the first difference: the next cuts would probably fail in the same way, and each
      // failure prints the whole file.
      ASSERT_EQ(got, expected) << "cut at " << cut << " of:\n"
                               << whole << "\nexpected:\n"
                               << text(expected) << "got:\n"
                               << text(got);
    }
  }
}

}  // namespace
}  // namespace qm::mobfile
