#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "wldfile/wldfile.h"

namespace qm::wldfile {
namespace {

std::string joined(const std::vector<std::string>& ls, const std::string& eol = "\n") {
  std::string s;
  for (const auto& l : ls) s += l + eol;
  return s;
}

// Every kind of field: letter and digit flags, doors of each kind, an exit to nowhere, two
// extra descriptions, texts of several lines and of none, comments and blank lines between.
const std::vector<std::string> kTower = {
    "* the tower",
    "#4200",
    "The Tower Gate~",
    "A gate of black iron.",
    "It stands open.",
    "~",
    "42 ad 1",
    "",
    "D0",
    "The road runs north.",
    "~",
    "~",
    "0 -1 4201",
    "D2",
    "~",
    "gate iron~",
    "2 4298 -1",
    "E",
    "gate~",
    "Black iron, cold.",
    "~",
    "E",
    "iron bars~",
    "Thick bars.",
    "Rusty.",
    "~",
    "S",
    "#4201",
    "A Hall~",
    "~",
    "99 1032 9",
    "D2",
    "~",
    "door~",
    "1 4299 4200",
    "S",
    "$",
};

Room gate() {
  Room r;
  r.vnum = 4200;
  r.name = "The Tower Gate";
  r.description = "A gate of black iron.\nIt stands open.\n";
  r.flags = 1 | 8;
  r.sector = 1;
  // Values run direction, description, keywords, door flag, key, target room. The last three keep
  // the order of the file, so "2 4298 -1" is door 2, key 4298, leading nowhere.
  r.exits = {{0, "The road runs north.\n", "", 0, -1, 4201}, {2, "", "gate iron", 2, 4298, -1}};
  r.extras = {{"gate", "Black iron, cold.\n"}, {"iron bars", "Thick bars.\nRusty.\n"}};
  return r;
}

// The description stays unset because a lone ~ reads as an empty text. The sample's leading 99 on
// the room line has no counterpart here: the comparison fails if it changes the room.
Room hall() {
  Room r;
  r.vnum = 4201;
  r.name = "A Hall";
  r.flags = 1032;  // INDOORS and GODROOM, in digits
  r.sector = 9;
  r.exits = {{2, "", "door", 1, 4299, 4200}};
  return r;
}

// What the round trips compare rooms by: each field that differs is named, and only it.
TEST(RoomDifferences, EachFieldThatDiffersIsNamed) {
  const struct {
    const char* field;
    void (*change)(Room&);
  } cases[] = {
      {"vnum", [](Room& r) { r.vnum += 1; }},
      {"name", [](Room& r) { r.name += "!"; }},
      {"description", [](Room& r) { r.description += "More.\n"; }},
      {"room flags", [](Room& r) { r.flags ^= std::uint64_t{1} << 31; }},
      {"sector", [](Room& r) { r.sector += 1; }},
      {"exit south", [](Room& r) { r.exits[0].key = -1; }},
      {"extra descriptions", [](Room& r) { r.extras.push_back({"word", "Text.\n"}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    Room changed = hall();
    c.change(changed);
    EXPECT_EQ(differences(hall(), changed), std::vector<std::string>{c.field});
  }
  EXPECT_EQ(differences(hall(), hall()), std::vector<std::string>{});
}

TEST(RoomReader, ReadsEveryFieldWithTheLineItStandsOn) {
  const RoomFile f = readRoomFile(joined(kTower), "42.wld");
  EXPECT_TRUE(f.problems.empty());
  ASSERT_EQ(f.entries.size(), 2u);
  EXPECT_EQ(f.entries[0].room, gate())
      << testing::PrintToString(differences(f.entries[0].room, gate()));
  EXPECT_EQ(f.entries[1].room, hall());
  const RoomEntry& e = f.entries[0];
  EXPECT_EQ(e.line, 2);
  EXPECT_EQ(e.nameLine, 3);
  EXPECT_EQ(e.descriptionLine, 4);
  EXPECT_EQ(e.roomLine, 7);
  EXPECT_EQ(e.flagsText, "ad");
  ASSERT_EQ(e.exitLines.size(), 2u);
  EXPECT_EQ(e.exitLines[1].line, 14);
  EXPECT_EQ(e.exitLines[1].keywords, 16);
  EXPECT_EQ(e.exitLines[1].door, 17);
  ASSERT_EQ(e.extraLines.size(), 2u);
  EXPECT_EQ(e.extraLines[1].description, 24);
  EXPECT_EQ(e.endLine, 27);
  EXPECT_EQ(f.endLine, 37);
}

TEST(RoomReader, CrLfAndLfFilesGiveTheSameRooms) {
  const RoomFile lf = readRoomFile(joined(kTower), "42.wld");
  const RoomFile crlf = readRoomFile(joined(kTower, "\r\n"), "42.wld");
  EXPECT_TRUE(crlf.problems.empty());
  ASSERT_EQ(crlf.entries.size(), lf.entries.size());
  for (std::size_t i = 0; i < lf.entries.size(); ++i)
    EXPECT_EQ(crlf.entries[i].room, lf.entries[i].room);
}

TEST(RoomReader, ATextEndsAtItsFirstTildeAndALongLineLosesAByte) {
  const RoomFile cut = readRoomFile("#1\nThe Gate~ and more\nx\n~\n0 0 0\nS\n$\n", "0.wld");
  ASSERT_EQ(cut.entries.size(), 1u);
  EXPECT_EQ(cut.entries[0].room.name, "The Gate");
  // 600 bytes: a piece of 511, whose last byte the line break replaces, and the rest.
  const RoomFile split =
      readRoomFile("#1\nA~\n" + std::string(600, 'y') + "\n~\n0 0 0\nS\n$\n", "0.wld");
  ASSERT_EQ(split.entries.size(), 1u);
  EXPECT_EQ(split.entries[0].room.description,
            std::string(510, 'y') + "\n" + std::string(89, 'y') + "\n");
}

TEST(RoomReader, AfterAProblemItReadsOnFromTheNextRoom) {
  std::vector<std::string> ls = kTower;
  ls[6] = "42 ad";  // the gate's room line without its sector
  const RoomFile f = readRoomFile(joined(ls), "42.wld");
  ASSERT_EQ(f.entries.size(), 2u);
  // The broken room keeps its place in entries, so code that uses them has to look at complete
  // first.
  EXPECT_FALSE(f.entries[0].complete);
  EXPECT_TRUE(f.entries[1].complete);
  EXPECT_EQ(f.entries[1].room, hall());
  // One problem only: the exits and texts passed over on the way to #4201 add none.
  ASSERT_EQ(f.problems.size(), 1u);
  EXPECT_EQ(f.problems[0].line, 7);
}

TEST(RoomReader, AVnumOf99999EndsTheFile) {
  const RoomFile f = readRoomFile("#4200\nA~\n~\n0 0 0\nS\n#99999\n$\n", "42.wld");
  EXPECT_TRUE(f.problems.empty());
  EXPECT_EQ(f.entries.size(), 1u);
  EXPECT_EQ(f.endLine, 6);
}

// A vnum past the server's int is the low 32 bits of it: the room has that vnum, and below 0
// it stops the boot as every room below its zone's bottom does; 2^31 - 1 still ends the file.
TEST(RoomReader, AVnumPastTheServersIntIsReadAsItsLow32Bits) {
  struct Case {
    const char* vnum;
    std::optional<int> read;  // none: the file ends there
    const char* said;
  };
  const Case cases[] = {
      {"#2147483647", std::nullopt, ""},
      {"#2147483648", -2147483647 - 1,
       "2147483648 is too large for the server's whole numbers; it reads -2147483648"},
      {"#4294967295", -1, "4294967295 is too large for the server's whole numbers; it reads -1"},
      {"#4294971496", 4200,
       "4294971496 is too large for the server's whole numbers; it reads 4200"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vnum);
    const RoomFile f = readRoomFile(std::string(c.vnum) + "\nA~\n~\n0 0 0\nS\n$\n", "42.wld");
    if (!c.read) {
      EXPECT_TRUE(f.entries.empty());
      continue;
    }
    ASSERT_EQ(f.entries.size(), 1u);
    EXPECT_EQ(f.entries[0].room.vnum, *c.read);
    ASSERT_FALSE(f.problems.empty());
    EXPECT_EQ(f.problems[0].grade, Grade::warning);
    EXPECT_EQ(f.problems[0].text, c.said);
  }
}

TEST(RoomReader, FlagWordsAsTheServerTurnsThemIntoBits) {
  struct Case {
    const char* word;
    std::uint64_t flags;
    bool warned;
  };
  const Case cases[] = {
      {"ad", 1 | 8, false},
      {"F", std::uint64_t{1} << 31, false},  // the last letter with a bit of its own
      {"G", 1, true},                        // its shift wraps round to a
      {"4294967295", 0xFFFFFFFFu, false},    // the most the server's int of flags holds
      {"4294967296", 0, true},               // one past: the int keeps the low 32 bits
      {"99999999999", 1215752191u, true},    // 23 times 2^32 lost
      {"a1", 1, true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> file = kTower;
    file[6] = std::string("42 ") + c.word + " 1";
    const RoomFile f = readRoomFile(joined(file), "42.wld");
    ASSERT_FALSE(f.entries.empty()) << c.word;
    EXPECT_EQ(f.entries[0].room.flags, c.flags) << c.word;
    bool warned = false;
    for (const auto& d : f.problems) warned |= d.line == 7 && d.field == "room flags";
    EXPECT_EQ(warned, c.warned) << c.word;
  }
}

TEST(RoomWriter, WritesTheServersFormat) {
  // gate() sets no zone number; the 42 on the room line is 4200 / 100.
  EXPECT_EQ(roomFileText({gate()}),
            "#4200\nThe Tower Gate~\nA gate of black iron.\nIt stands open.\n~\n42 ad 1\n"
            "D0\nThe road runs north.\n~\n~\n0 -1 4201\n"
            "D2\n~\ngate iron~\n2 4298 -1\n"
            "E\ngate~\nBlack iron, cold.\n~\nE\niron bars~\nThick bars.\nRusty.\n~\nS\n$\n");
}

TEST(RoomWriter, FlagsAsLettersOrDigits) {
  const std::vector<std::pair<std::uint64_t, std::string>> cases = {
      {0, "0"},          {1, "a"},          {(1u << 10) | 1, "ak"},           {1ull << 25, "z"},
      {1ull << 26, "A"}, {1ull << 31, "F"}, {(1ull << 32) | 1, "4294967297"},
  };
  for (const auto& [flags, word] : cases) {
    EXPECT_EQ(flagWordFor(flags), word);
    Room r = hall();
    r.flags = flags;
    const RoomFile f = readRoomFile(roomFileText({r}), "42.wld");
    ASSERT_EQ(f.entries.size(), 1u);
    // The server's int of room flags keeps the low 32 bits of what is written.
    EXPECT_EQ(f.entries[0].room.flags, flags & 0xFFFFFFFFu) << word;
  }
}

// What the writer puts down, the reader reads back field for field, in either line end,
// through every sector.
TEST(RoomWriter, RoundTripsEveryField) {
  std::vector<Room> rooms = {gate(), hall()};
  for (int sector = 0; sector < kSectors; ++sector) {
    Room r = hall();
    r.vnum = 4210 + sector;
    r.sector = sector;
    r.flags = std::uint64_t{1} << sector;
    // The blank line inside the text has to come back as content, although blank lines between
    // fields are skipped.
    r.exits = {{1, "East.\n\nFar east.\n", "", 0, -1, -1}, {4, "", "hatch", 1, -1, 4200}};
    rooms.push_back(r);
  }
  for (const char* eol : {"\n", "\r\n"}) {
    const RoomFile f = readRoomFile(roomFileText(rooms, eol), "42.wld");
    EXPECT_TRUE(f.problems.empty());
    ASSERT_EQ(f.entries.size(), rooms.size());
    for (std::size_t i = 0; i < rooms.size(); ++i) {
      EXPECT_EQ(f.entries[i].room, rooms[i])
          << testing::PrintToString(differences(f.entries[i].room, rooms[i]));
    }
  }
}

}  // namespace
}  // namespace qm::wldfile
