#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "wldfile/wldfile.h"
#include "worldfile/code_names.h"

namespace qm::wldfile {
namespace {

// Lines 1 to 27: a landing and the cellar under it, joined by a locked trapdoor both ways.
const std::vector<std::string> kLanding = {
    "#4210",
    "The Mossy Landing~",
    "You stand on a landing of worn",
    "stone.  Steps lead down.",
    "~",
    "42 ad 0",
    "D5",
    "The steps vanish into darkness.",
    "~",
    "trapdoor hatch~",
    "1 4299 4211",
    "E",
    "steps stair~",
    "The steps are slick with moss.",
    "~",
    "S",
    "#4211",
    "The Cellar~",
    "A damp cellar.",
    "~",
    "42 d 0",
    "D4",
    "~",
    "trapdoor hatch~",
    "1 4299 4210",
    "S",
    "$",
};

// Every line gets a newline, the last one too, so the element at index i is line i + 1 of the
// file.
std::string joined(const std::vector<std::string>& ls) {
  std::string s;
  for (const auto& l : ls) s += l + "\n";
  return s;
}

// The landing with `count` file lines from `line` on replaced by `by`.
std::string with(int line, std::vector<std::string> by, int count = 1) {
  std::vector<std::string> ls = kLanding;
  ls.erase(ls.begin() + line - 1, ls.begin() + line - 1 + count);
  ls.insert(ls.begin() + line - 1, by.begin(), by.end());
  return joined(ls);
}

// The landing with single lines replaced.
std::string lines(const std::vector<std::pair<int, std::string>>& by) {
  // A line is overwritten where it stands, so several numbers in one call all mean lines of the
  // unchanged landing. They must be 1 to 27, as the index is not checked.
  std::vector<std::string> ls = kLanding;
  for (const auto& [line, t] : by) ls[line - 1] = t;
  return joined(ls);
}

// The landing up to and with file line `last`, and nothing after.
std::string upTo(int last) {
  // upTo(26) loses just the $, while upTo(15) ends before the landing's S and takes the whole
  // cellar away with it.
  return joined(std::vector<std::string>(kLanding.begin(), kLanding.begin() + last));
}

// The file with CR LF line ends.
std::string crlf(const std::string& file) {
  std::string out;
  for (char c : file) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// A room of its own, without exits.
std::string lone(const std::string& vnum) { return "#" + vnum + "\nA room~\nBare.\n~\n42 0 0\nS\n$\n"; }

// The landing's description as lines of 450 bytes and a shorter last one, which the server
// holds as `length` bytes (each line with its line break as two).
std::string descriptionOf(std::size_t length) {
  std::vector<std::string> lines;
  // A full line costs 452 bytes: 450 and its line break. For 8191 the loop runs 18 times and
  // leaves 55, so the last line is 53 long; for 8192 it is 54. Going on only above 454 leaves at
  // least 3, so the length - 2 below cannot wrap round.
  while (length > 452 + 2) {
    lines.push_back(std::string(450, 'x'));
    length -= 452;
  }
  lines.push_back(std::string(length - 2, 'x'));
  // The two text lines, 3 and 4, make way for the new ones; the tilde that ends the description
  // stays.
  return with(3, lines, 2);
}

// No findings give an empty string, which is how the tests ask for a clean file. When the
// comparison fails, the whole list is in the output.
std::string text(const std::vector<Diagnostic>& ds) {
  std::string s;
  for (const auto& d : ds) s += compilerLine(d) + "\n";
  return s;
}

// The name 42.wld is fixed here because the table test and the expected messages look for it.
std::vector<Diagnostic> check(const std::string& file, const CheckContext& c = {}) {
  return checkRoomFile(readRoomFile(file, "42.wld"), c);
}

// Judged twice: first with nothing known about zones or objects, where the key 4299 must draw no
// complaint, then with a zone that holds both rooms and an object table that makes 4299 a key. The
// faulty rows rest on this, since a fault in the landing itself would show up in them too.
TEST(RoomChecker, TheLandingAndTheCellarAreClean) {
  EXPECT_EQ(text(check(joined(kLanding))), "");
  CheckContext c;
  c.zones = std::vector<ZoneRange>{{42, 4200, 4299}};
  c.objectTypes = std::map<int, int>{{4299, kKeyType}};
  EXPECT_EQ(text(check(joined(kLanding), c)), "");
}

// One faulty file and the finding it must give. Rows fill the members in order, so a row that
// needs a context has to spell out `alone` as well.
struct Case {
  const char* name;
  std::string file;
  Grade grade;
  int line;
  // Compared as a whole, so an empty string matches only a finding that names no field.
  const char* field;
  // Nothing graver is found; false where the rule leads the server into a graver one.
  bool alone = true;
  CheckContext context = {};
};

// Sets the zones alone and leaves the objects at their default, so that a row about zones brings
// in no rule about keys.
CheckContext zones(std::vector<ZoneRange> z) {
  CheckContext c;
  c.zones = std::move(z);
  return c;
}

// A world is set: it holds these rooms besides the files checked.
CheckContext world(std::set<int> rooms) {
  CheckContext c;
  c.worldRooms = std::move(rooms);
  return c;
}

// The counterpart for keys: object vnum to object type, with the zones left at their default.
CheckContext keys(std::map<int, int> objects) {
  CheckContext c;
  c.objectTypes = std::move(objects);
  return c;
}

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      // What stops the server's boot, or crashes it.
      {"EmptyFile", "", Grade::error, 1, ""},
      {"OnlyCommentsAndBlankLines", "* nothing\n\n", Grade::error, 1, ""},
      {"NoDollarAtTheEnd", upTo(26), Grade::error, 26, ""},
      {"FirstLineIsNoRoom", with(1, {"4210"}), Grade::error, 1, "", false},
      {"HashWithoutVnum", with(1, {"#abc"}), Grade::error, 1, "vnum"},
      {"NameWithoutTildeSwallowsTheRoomLine", with(2, {"The Mossy Landing"}), Grade::error, 10,
       "room line", false},
      {"FileEndsInsideTheName", "#4210\nThe Mossy", Grade::error, 2, "name"},
      {"FileEndsBeforeTheRoomLine", upTo(5), Grade::error, 5, "room line"},
      {"RoomLineWithoutSector", with(6, {"42 ad"}), Grade::error, 6, "room line"},
      {"RoomLineZoneNotANumber", with(6, {"x ad 0"}), Grade::error, 6, "room line"},
      {"RoomLineSectorNotANumber", with(6, {"42 ad x"}), Grade::error, 6, "room line"},
      {"SectionLineNeitherDNorENorS", with(12, {"X"}), Grade::error, 12, ""},
      {"NoSBeforeTheNextRoom", with(16, {}), Grade::error, 16, ""},
      {"FileEndsBeforeS", upTo(15), Grade::error, 15, ""},
      {"DoorLineOfTwoNumbers", with(11, {"1 4299"}), Grade::error, 11, "door line"},
      {"DoorLineNotNumbers", with(11, {"door 4299 4211"}), Grade::error, 11, "door line"},
      {"FileEndsBeforeTheDoorLine", upTo(10), Grade::error, 10, "door line"},
      {"FileEndsInsideTheExitDescription", upTo(8), Grade::error, 8, "exit description"},
      {"FileEndsInsideAnExtraDescription", upTo(14), Grade::error, 14, "extra description"},
      // The keywords were never read: they are not said to be empty.
      {"FileEndsRightAfterAnE", upTo(12), Grade::error, 13, "extra description keywords"},
      // Said on the line where the text grows past the limit, as the server reads it.
      {"TextJustOverTheServersLimit", descriptionOf(8192), Grade::error, 21, "description"},
      {"LineOfBlanksAmongTheSections", with(12, {"   ", "E"}), Grade::error, 12, "", false},
      // The server reads such a line as a bare line break and goes on.
      {"TextLineStartingWithANul", with(3, {std::string("\0worn", 5)}), Grade::warning, 3,
       "description", false},
      {"DirectionSix", with(7, {"D6"}), Grade::error, 7, "exit D6"},
      {"DirectionMinusOne", with(7, {"D-1"}), Grade::error, 7, "exit D-1"},
      {"EmptyExtraDescriptionKeywords", with(13, {"~"}), Grade::error, 13,
       "extra description keywords"},
      {"NegativeVnum", lone("-1"), Grade::error, 1, "vnum"},
      {"VnumAbove32767", lone("32768"), Grade::error, 1, "vnum"},
      {"RoomBelowItsZone", joined(kLanding), Grade::error, 1, "vnum", true,
       zones({{42, 4211, 4299}})},
      {"RoomAboveTheLastZone", joined(kLanding), Grade::error, 17, "vnum", false,
       zones({{42, 4200, 4210}})},
      {"SecondRoomInAGap", joined(kLanding), Grade::error, 17, "vnum", false,
       zones({{41, 4100, 4199}, {43, 4300, 4399}})},

      // What the server logs, or loads other than written.
      {"FlagBitSixteen", with(6, {"42 adq 0"}), Grade::warning, 6, "room flags"},
      {"FlagBitSixteenInDigits", with(6, {"42 65545 0"}), Grade::warning, 6, "room flags"},
      {"ReservedHouseFlag", with(6, {"42 adl 0"}), Grade::warning, 6, "room flags"},
      {"ReservedBfsMarkFlag", with(6, {"42 32768 0"}), Grade::warning, 6, "room flags"},
      {"FlagLettersAndDigitsMixed", with(6, {"42 9ad 0"}), Grade::warning, 6, "room flags"},
      // The bar counts for nothing; the letters stand as written.
      {"FlagWordWithABar", with(6, {"42 a|d 0"}), Grade::note, 6, "room flags"},
      {"SectorTen", with(6, {"42 ad 10"}), Grade::warning, 6, "sector"},
      {"SectorWithAFraction", with(6, {"42 ad 1.5"}), Grade::warning, 6, "sector"},
      {"ToRoomInHexadecimal", with(11, {"1 4299 0xBEE"}), Grade::warning, 11, "door line", false},
      {"ToRoomWithAFraction", with(11, {"1 4299 4211.5"}), Grade::warning, 11, "door line"},
      {"KeyPastTheSixteenBits", with(11, {"1 40000 4211"}), Grade::warning, 11, "door line"},
      {"DWithoutADigit", with(12, {"D", "~", "~", "0 -1 -1", "E"}), Grade::warning, 12,
       "exit north"},
      {"DFollowedByAWord", with(12, {"Dnorth", "~", "~", "0 -1 -1", "E"}), Grade::warning, 12,
       "exit north"},
      {"SectorBelowZero", with(6, {"42 ad -1"}), Grade::warning, 6, "sector"},
      {"DoorFlagThree", with(11, {"3 4299 4211"}), Grade::warning, 7, "exit down", false},
      {"DoorFlagMinusOne", with(11, {"-1 4299 4211"}), Grade::warning, 7, "exit down", false},
      {"DoorWithoutKeywords", with(10, {"~"}), Grade::warning, 7, "exit down"},
      {"DoorWithKeywordsOfBlanks", with(10, {"  ~"}), Grade::warning, 7, "exit down"},
      {"TwoExitsDown", with(16, {"D5", "~", "~", "0 -1 -1", "S"}), Grade::warning, 16,
       "exit down", false},
      {"ExitOutOfTheFilesWithoutAWorld", with(11, {"1 4299 4212"}), Grade::note, 7,
       "exit down", false},
      {"ExitToARoomTheWorldLacks", with(11, {"1 4299 4212"}), Grade::warning, 7, "exit down",
       false, world({4213})},
      {"DoorWhoseReverseIsAPassage", with(25, {"0 -1 4210"}), Grade::warning, 7, "exit down",
       false},
      {"EmptyName", with(2, {"~"}), Grade::warning, 2, "name"},
      {"EmptyLineBeforeTheName", with(2, {"", "The Mossy Landing~"}), Grade::warning, 2, "name"},
      {"EmptyLineBeforeTheExitDescription", with(8, {"", "The steps vanish into darkness."}),
       Grade::warning, 8, "exit description"},
      {"EmptyLineBeforeTheDescriptionsTilde", with(5, {"", "~"}), Grade::warning, 5,
       "description"},
      {"EmptyDescription", with(3, {"~"}, 3), Grade::warning, 3, "description"},
      {"TildeInMidLine", with(2, {"The Mossy~ Landing"}), Grade::warning, 2, "name"},
      {"SectionLineStartingWithS", with(16, {"Secret door"}), Grade::warning, 16, ""},
      {"TextLineOverTheServersPiece", with(3, {std::string(511, 'x')}), Grade::warning, 3,
       "description"},
      {"NumericLineOverTheServersPiece", with(6, {"42 ad 0" + std::string(248, ' ') + "*"}),
       Grade::warning, 6, "", false},
      {"NulInANumericLine", with(6, {std::string("42 ad 0\0 x", 10)}), Grade::warning, 6, ""},
      {"RoomsOutOfOrder", with(17, {"#4209"}), Grade::warning, 17, "vnum", false},
      {"RoomTwice", with(17, {"#4210"}), Grade::warning, 17, "vnum", false},
      {"RoomAfterThe99999End", with(17, {"#99999", "#4211"}), Grade::warning, 18, "", false},
      // Its own name, description and sections are not rooms of their own.
      {"RoomNumbered99999", with(17, {"#99999"}), Grade::warning, 17, "vnum", false},
      {"FirstRoomInAGap", joined(kLanding), Grade::warning, 1, "vnum", true,
       zones({{41, 4100, 4199}, {43, 4211, 4299}})},
      {"KeyThatIsNoObject", joined(kLanding), Grade::warning, 7, "exit down", true,
       keys({{4298, kKeyType}})},
      {"KeyThatIsNoKey", joined(kLanding), Grade::warning, 7, "exit down", true,
       keys({{4299, 9}})},

      // What reaches the players' terminals as it stands.
      {"EscapeSequenceInTheName", with(2, {"The \x1B[32mMossy\x1B[0m Landing~"}), Grade::warning,
       2, "name"},
      {"BellOnTheDescriptionsSecondLine", with(4, {"stone.\a  Steps lead down."}),
       Grade::warning, 4, "description"},
      {"C1ControlInAnExitDescription", with(8, {"The steps \xC2\x85vanish into darkness."}),
       Grade::warning, 8, "exit down description"},
      {"DelInTheExitKeywords", with(10, {"trap\x7F" "door hatch~"}), Grade::warning, 10,
       "exit down keywords"},
      {"ControlInTheExtraKeywords", with(13, {"steps\x1Bstair~"}), Grade::warning, 13,
       "extra description keywords"},
      {"ControlInTheExtraDescription", with(14, {"The steps are slick\x08 with moss."}),
       Grade::warning, 14, "extra description"},
      {"ControlInTheSecondRoomsName", with(18, {"The\x1B Cellar~"}), Grade::warning, 18, "name"},

      // What loads, but is probably not meant.
      {"KeywordsOnAPassage", with(11, {"0 -1 4211"}), Grade::note, 7, "exit down", false},
      {"DoorOnOneSideOnly", with(22, {}, 4), Grade::note, 7, "exit down"},
      {"ReverseThatLeadsElsewhere", with(25, {"1 4299 -1"}), Grade::note, 7, "exit down"},
      {"TwoSidesOfTheDoorDiffer", lines({{25, "2 4299 4210"}}), Grade::note, 7, "exit down"},
      {"KeysOfTheTwoSidesDiffer", with(25, {"1 4298 4210"}), Grade::note, 7, "exit down"},
      {"ExtraKeywordsOfBlanks", with(13, {"  ~"}), Grade::note, 13,
       "extra description keywords"},
      {"TextAfterTheEnd", joined(kLanding) + "#4212\n", Grade::note, 28, ""},
  };
  return all;
}

TEST(RoomChecker, EveryRuleIsFoundWithItsGradeLineAndField) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const auto ds = check(c.file, c.context);
    const bool found = std::any_of(ds.begin(), ds.end(), [&](const Diagnostic& d) {
      return d.grade == c.grade && d.line == c.line && d.field == c.field && d.file == "42.wld" &&
             !d.text.empty();
    });
    EXPECT_TRUE(found) << "want " << gradeName(c.grade) << " on line " << c.line << " ("
                       << c.field << "), got:\n"
                       << text(ds);
    for (const auto& d : ds) {
      if (!c.alone) break;
      EXPECT_GE(static_cast<int>(d.grade), static_cast<int>(c.grade)) << compilerLine(d);
    }
    // The rule alone is said of its line: a follow-on report there is a fault.
    int ofTheLine = 0;
    for (const auto& d : ds) ofTheLine += d.line == c.line ? 1 : 0;
    EXPECT_EQ(ofTheLine, 1) << text(ds);
  }
}

// The values at each limit of the rules above, which must stay clean.
TEST(RoomChecker, EveryLimitItselfIsClean) {
  struct Clean {
    const char* name;
    std::string file;
    CheckContext context = {};
  };
  const std::vector<Clean> clean = {
      {"FlagsUpToGodroom", with(6, {"42 abcdefghijk 0"})},
      {"FlagsUpToGodroomInDigits", with(6, {"42 2047 0"})},
      {"SectorNine", with(6, {"42 ad 9"})},
      {"EmptyLineInsideTheDescription", with(4, {"", "stone.  Steps lead down."})},
      {"SectorZero", with(6, {"42 ad 0"})},
      {"PickproofBothWays", lines({{11, "2 4299 4211"}, {25, "2 4299 4210"}})},
      {"DirectionZeroToFive", with(7, {"D5"})},
      {"Vnum32767", lone("32767")},
      {"KeyAtTheSixteenBits", lines({{11, "1 32767 4211"}, {25, "1 32767 4210"}})},
      {"KeyAtTheLowestSixteenBits", lines({{11, "1 -32768 4211"}, {25, "1 -32768 4210"}})},
      {"DirectionDigitAfterBlanks", with(7, {"D 5"})},
      {"VnumZero", lone("0")},
      {"TextLineOfTheServersPieceLessItsLineEnd", with(3, {std::string(510, 'x')})},
      {"NumericLineOfTheServersPiece", with(6, {"42 ad 0" + std::string(248, ' ')})},
      {"TextAtTheServersLimit", descriptionOf(8191)},
      {"WordsAfterTheSectorAreIgnored", with(6, {"42 ad 0 and more"})},
      {"TheZoneNumberIsIgnored", with(6, {"-7 ad 0"})},
      {"RoomsAtTheBottomAndTopOfTheirZone", joined(kLanding), zones({{42, 4210, 4211}})},
      {"RoomsInTwoZonesOneAfterTheOther", joined(kLanding),
       zones({{41, 4100, 4210}, {42, 4211, 4299}})},
      {"KeyOfTypeKey", joined(kLanding), keys({{4299, kKeyType}})},
      {"PassagesBothWaysWithKeywordsOfBlanks",
       lines({{10, "  ~"}, {11, "0 -1 4211"}, {24, "~"}, {25, "0 -1 4210"}})},
      {"ExitsToRoomsOfTheWorld", lines({{11, "1 4299 4212"}, {25, "1 4299 4213"}}),
       world({4212, 4213})},
      {"PrintableTextsAndTabsInCRLFLines",
       crlf(with(3, {"You stand\ton a landing of\xC2\xA0worn", "stone.\t Steps lead down."}, 2))},
  };
  for (const Clean& c : clean) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(text(check(c.file, c.context)), "");
  }
}

// A problem that runs over several lines is said once, where it starts: every line of the
// report is listed.
TEST(RoomChecker, AProblemOverSeveralLinesIsSaidOnce) {
  const struct {
    const char* what;
    std::string file;
    std::vector<int> said;  // the line of each report, in order
  } rows[] = {
      {"two stray lines before the first room", with(1, {"stray", "more", "#4210"}), {1}},
      {"two stray lines between the rooms", with(17, {"junk", "more junk", "#4211"}), {17}},
      // (The trapdoor leads to a room the server never reads.)
      {"the lines of a room numbered 99999", with(17, {"#99999"}), {7, 17}},
      // A room whose east and west doors lead to itself is one door, judged from its east.
      {"a door from a room into itself whose two sides differ",
       "#4210\nA room~\nBare.\n~\n42 0 0\nD1\n~\ndoor~\n1 4299 4210\nD3\n~\ndoor~\n1 4298 "
       "4210\nS\n$\n",
       {6}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    std::vector<int> said;
    const auto ds = check(r.file);
    for (const auto& d : ds) said.push_back(d.line);
    EXPECT_EQ(said, r.said) << text(ds);
  }
}

TEST(RoomChecker, ProblemsSayFileLineVnumAndWhatTheServerDoes) {
  // These compare the complete output, so a second finding would fail them as surely as a changed
  // word.
  EXPECT_EQ(text(check(with(6, {"42 ad"}))),
            "42.wld:6: error: #4210: room line: '42 ad' is not the room line 'zone flags sector', "
            "as '42 ad 0'; the server stops: \"Format error in roomflags/sector type of room "
            "#4210\"\n");
  // The prefix names the room the line belongs to, #4210, while the quoted server message says
  // room #-1; both are part of the expected text.
  EXPECT_EQ(text(check(with(11, {"1 4299"}))),
            "42.wld:11: error: #4210: door line: '1 4299' is not the door line 'door-flag key "
            "to-room', as '1 4299 4211'; the server stops: \"Format error, room #-1, direction "
            "D5\"\n");
  EXPECT_EQ(text(check(with(12, {"X"}))),
            "42.wld:12: error: #4210: 'X' is neither an exit (D), an extra description (E) nor "
            "the room's end (S); the server stops: \"Format error in room #4210 (expecting "
            "D/E/S)\"\n");
}

TEST(RoomChecker, TheDirectionIsTheNumberAfterTheDAsTheServerReadsIt) {
  // D alone and Dx are north; blanks before the digit are skipped.
  for (const auto& [d, direction] :
       std::vector<std::pair<std::string, int>>{{"D", 0}, {"Dx", 0}, {"D 3", 3}, {"D12", 12}}) {
    SCOPED_TRACE(d);
    // Only the reader is asked here. It hands on 12 as it stands; whether a direction is in range
    // is for the checker, as the DirectionSix row shows.
    const RoomFile f = readRoomFile(with(7, {d}), "42.wld");
    // Stops the test before entries[0] and exits[0] are used if the reader found fewer than
    // expected.
    ASSERT_EQ(f.entries.size(), 2u);
    ASSERT_EQ(f.entries[0].room.exits.size(), 1u);
    EXPECT_EQ(f.entries[0].room.exits[0].direction, direction);
  }
}

TEST(RoomChecker, RoomsMustRiseAcrossTheFilesOfTheIndex) {
  // The order of this list is the order the rooms are judged in. #4100 follows #4211 here although
  // its file has the lower number, and the finding falls on the later room.
  const std::vector<RoomFile> files = {readRoomFile(joined(kLanding), "42.wld"),
                                       readRoomFile("#4100\nA~\nB\n~\n41 0 0\nS\n$\n", "41.wld")};
  const auto ds = checkRoomFiles(files);
  ASSERT_EQ(ds.size(), 1u) << text(ds);
  EXPECT_EQ(compilerLine(ds[0]),
            "41.wld:1: warning: #4100: vnum: comes after #4211 (on line 17 of 42.wld); the "
            "server wants rooms in rising order and may not find this one");
}

TEST(RoomChecker, ExitsAreJudgedAcrossTheFiles) {
  // The cellar in a file of its own: the trapdoor leads to it, and the whole is clean.
  const std::string landing = upTo(16) + "$\n";
  const std::string cellar = joined(std::vector<std::string>(kLanding.begin() + 16, kLanding.end()));
  EXPECT_EQ(text(checkRoomFiles({readRoomFile(landing, "42.wld"), readRoomFile(cellar, "43.wld")})),
            "");
  // Alone, each leads out of the files checked: without a world that cannot be judged, and
  // a world that holds the room is no problem while one that lacks it is.
  const wldfile::RoomFile alone = readRoomFile(landing, "42.wld");
  EXPECT_EQ(text(checkRoomFile(alone)),
            "42.wld:7: note: #4210: exit down: leads to #4211: room 4211 is in none of the files "
            "given and no world is set to look it up in, so it could not be checked\n");
  EXPECT_EQ(text(checkRoomFile(alone, world({4211}))), "");
  EXPECT_EQ(text(checkRoomFile(alone, world({4212}))),
            "42.wld:7: warning: #4210: exit down: leads to #4211, but the world holds no room "
            "4211; the server turns it into an exit to nowhere\n");
}

// Bare rooms in the order given, six lines each: room k's # line is 1 + 6k.
std::string bareRooms(const std::vector<int>& vnums) {
  std::string f;
  for (int v : vnums) f += "#" + std::to_string(v) + "\nA~\nB\n~\n0 0 0\nS\n";
  return f + "$\n";
}

// The server looks its start rooms and the rooms its code names up by bisection of the rooms
// in the order it loaded them: one out of that order may not be found, one given twice is.
TEST(RoomChecker, AWholeWorldNeedsTheRoomsTheServerLooksUp) {
  const std::string kStops = "the server stops: \"Mortal start room does not exist. Change in "
                             "config.c.\"";
  const std::string kOthers =
      "w.wld:1: warning: no room #1204, the immortal start room; the server logs \"Warning: "
      "Immort start room does not exist\" and uses the mortal start room\n"
      "w.wld:1: warning: no room #1202, the frozen start room; the server logs \"Warning: Frozen "
      "start room does not exist\" and uses the mortal start room\n";
  const std::string kCode = " the server's own code names; it logs that it cannot give that "
                            "room's special procedure to a room that does not exist\n";
  const struct {
    const char* what;
    std::vector<int> rooms;
    std::string said;
  } rows[] = {
      {"every one there", {1202, 1204, 3001, 3030, 3031, 3063}, ""},
      {"the mortal start room missing",
       {1202, 1204, 3030, 3031, 3063},
       "w.wld:13: error: no room #3001, the mortal start room (it would come before this room); " +
           kStops + "\n"},
      {"the mortal start room after the rooms above it",
       {1202, 1204, 3030, 3031, 3063, 3001},
       "w.wld:31: error: #3001: vnum: room #3001, the mortal start room, is out of the rising "
       "order of the rooms: the server's search does not find it; " +
           kStops + "\n"},
      {"the mortal start room given twice",
       {1202, 1204, 3001, 3001, 3030, 3031, 3063},
       "w.wld:19: warning: #3001: vnum: the vnum is taken already (on line 13); the server finds "
       "only one of them\n"},
      {"the frozen start room missing",
       {1204, 3001, 3030, 3031, 3063},
       "w.wld:1: warning: no room #1202, the frozen start room (it would come before this room); "
       "the server logs \"Warning: Frozen start room does not exist\" and uses the mortal start "
       "room\n"},
      {"a file of only $",
       {},
       "w.wld:1: error: no room #3001, the mortal start room; " + kStops + "\n" + kOthers +
           "w.wld:1: note: no room #3063, a donation room of the server's configuration; the "
           "boot does not look for it, so nothing is logged, but what is donated has no room to "
           "go to\n" +
           "w.wld:1: warning: no room #3030, the dump" + kCode +
           "w.wld:1: warning: no room #3031, the pet shops" + kCode},
  };
  CheckContext c;
  c.wholeWorld = true;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(text(checkRoomFile(readRoomFile(bareRooms(r.rooms), "w.wld"), c)), r.said);
  }
}

// A builder's server source in force: its configuration's rooms and its own code's rooms are
// the ones looked up, not the stock server's.
TEST(RoomChecker, AWholeWorldNeedsTheRoomsOfTheServerSourceInForce) {
  worldfile::CodeNames names;
  names.configRooms.mortalStart = 3100;
  names.configRooms.immortalStart = 1204;
  names.configRooms.frozenStart = 1202;
  names.configRooms.donation = {};
  names.rooms = {{3040, "bank"}};
  const worldfile::CodeNamesScope scope(names);
  CheckContext c;
  c.wholeWorld = true;
  EXPECT_EQ(text(checkRoomFile(
                readRoomFile(bareRooms({1202, 1204, 3001, 3030, 3031, 3063}), "w.wld"), c)),
            "w.wld:31: warning: no room #3040, the bank the server's own code names (it would "
            "come before this room); it logs that it cannot give that room's special procedure "
            "to a room that does not exist\n"
            "w.wld:37: error: no room #3100, the mortal start room; the server stops: \"Mortal "
            "start room does not exist. Change in config.c.\"\n");
}

TEST(RoomChecker, ARoomBeingEditedIsJudgedAsTheWriterWouldPutIt) {
  Room r;
  r.vnum = 4210;
  r.name = "The ~ Landing";
  // A line of exactly kTextLineLimit passes: the tilde in the name is all that is reported. The
  // step with one character more, further down, shows the other side of the limit.
  r.description = std::string(kTextLineLimit, 'x') + "\n";
  EXPECT_EQ(text(checkRoom(r, "42.wld")),
            "42.wld:0: error: #4210: name: holds a ~, where the server would end the text\n");
  r.name = "Land\x1Bing";
  r.description = "A landing.\n";
  EXPECT_EQ(text(checkRoom(r, "42.wld")),
            "42.wld:0: warning: #4210: name: holds ESC (0x1B), a control byte: the server keeps "
            "it and sends it to players' terminals as it is\n");
  // A plain name again, so that the long line is the only fault left.
  r.name = "Landing";
  r.description = std::string(kTextLineLimit + 1, 'x') + "\n";
  EXPECT_EQ(text(checkRoom(r, "42.wld")),
            "42.wld:0: warning: #4210: description: a line of it is longer than the 509 "
            "characters the server reads of a text line at once; it would break the line and "
            "lose a character\n");
  // 8,191 bytes as the server holds them pass (twenty lines of 400 with CR CR LF, and 131);
  // one more is too many.
  r.description.clear();
  // Each of these lines counts 403 bytes, 400 and three for its line end, which makes 8,060; the
  // 131 without a line end bring it to 8,191.
  for (int i = 0; i < 20; ++i) r.description += std::string(400, 'x') + "\n";
  r.description += std::string(131, 'x');
  EXPECT_EQ(serverTextLength(r.description), 8191u);
  EXPECT_EQ(text(checkRoom(r)), "");
  // The 8,192nd byte. The test asks just for an error here and leaves its wording open.
  r.description += "x";
  EXPECT_TRUE(hasErrors(checkRoom(r)));
}

}  // namespace
}  // namespace qm::wldfile
