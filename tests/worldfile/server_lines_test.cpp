// The server reads every `~` text of every kind with one routine, and every flag word with
// another: the same bytes get the same verdict, in the same words, from each kind's reader,
// and a flag word fills the width of the field the server keeps it in.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "mobfile/mobfile.h"
#include "objfile/reader.h"
#include "shpfile/reader.h"
#include "wldfile/wldfile.h"
#include "worldfile/diagnostic.h"

namespace qm::worldfile {
namespace {

// What one kind's reader made of a file: the problems of the text's field, and the text it
// keeps (its line breaks as "\n"), when it read one.
struct Reading {
  std::vector<Diagnostic> problems;
  std::optional<std::string> kept;
};

std::string plain(std::string s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
    out += s[i];
  }
  return out;
}

std::vector<Diagnostic> ofField(const std::vector<Diagnostic>& all, const std::string& field) {
  std::vector<Diagnostic> out;
  for (const Diagnostic& d : all) {
    if (d.field == field) out.push_back(d);
  }
  return out;
}

// Each kind puts the text under test where one of its entries has a text, and reads the
// file. `text` runs to its `~` line; `suffix` is false when the file ends inside the text.
struct Kind {
  const char* name;
  int textLine;  // the file line the text begins on
  std::function<Reading(const std::string& text, bool suffix)> read;
};

const std::vector<Kind>& kinds() {
  static const std::vector<Kind> all = {
      {"objects", 4,
       [](const std::string& text, bool suffix) {
         const std::string bytes = "#3000\nsword~\na sword~\n" + text +
                                   (suffix ? "~\n5 0 8193\n0 0 0 0\n1 1 0\n$\n" : "");
         const objfile::ObjectFile f = objfile::readObjectFile(bytes, "30.obj");
         Reading r{ofField(f.problems, "long description"), std::nullopt};
         if (suffix && !f.entries.empty()) r.kept = plain(f.entries[0].longDescription.value);
         return r;
       }},
      {"mobiles", 4,
       [](const std::string& text, bool suffix) {
         const std::string bytes =
             "#3001\nbaker~\nthe baker~\n" + text +
             (suffix ? "A baker.\n~\nablno d 900 S\n33 0 -10 1d1+30000 2d8+18\n100 160000\n8 8 1\n$\n"
                     : "");
         const mobfile::MobileFile f = mobfile::readMobileFile(bytes, "30.mob");
         Reading r{ofField(f.diagnostics, "long description"), std::nullopt};
         if (suffix && !f.entries.empty()) r.kept = plain(f.entries[0].mobile.longDescription);
         return r;
       }},
      {"rooms", 3,
       [](const std::string& text, bool suffix) {
         const std::string bytes = "#4200\nThe Gate~\n" + text + (suffix ? "42 ad 1\nS\n$\n" : "");
         const wldfile::RoomFile f = wldfile::readRoomFile(bytes, "42.wld");
         Reading r{ofField(f.problems, "description"), std::nullopt};
         if (suffix && !f.entries.empty()) r.kept = plain(f.entries[0].room.description);
         return r;
       }},
      {"shops", 9,
       [](const std::string& text, bool suffix) {
         const std::string bytes =
             "CircleMUD v3.0 Shop File~\n#4201~\n4205\n-1\n1.3\n0.4\nWEAPON\n-1\n" + text +
             (suffix ? "%s b~\n%s c~\n%s d~\n%s e~\n%s f %d~\n%s g %d~\n0\n2\n4201\n0\n4210\n-1\n"
                       "0\n28\n0\n0\n$~\n"
                     : "");
         const shpfile::ShopFile f = shpfile::readShopFile(bytes, "42.shp");
         Reading r{ofField(f.problems, "message 0"), std::nullopt};
         if (suffix && !f.shops.empty()) r.kept = plain(f.shops[0].messages[0].text);
         return r;
       }},
  };
  return all;
}

// `lines` lines of `width` bytes: each costs the server its bytes and its CR LF.
std::string block(int lines, std::size_t width) {
  std::string s;
  for (int i = 0; i < lines; ++i) s += std::string(width, 'x') + "\n";
  return s;
}

// The same in CR LF lines: the server keeps each line's CR, so a line costs it a byte more.
std::string crLfBlock(int lines, std::size_t width) {
  std::string s;
  for (int i = 0; i < lines; ++i) s += std::string(width, 'x') + "\r\n";
  return s;
}

TEST(ServerText, EveryKindGivesTheSameVerdictOnTheSameText) {
  struct Case {
    const char* what;
    std::string text;  // up to and with its ~ line
    bool suffix;       // false: the file ends inside the text
    std::optional<Grade> grade;  // none: nothing is said of the text
    int offset;                  // the line said, from the text's first
    const char* words;           // how the words begin
    std::optional<std::string> kept;
  };
  const std::string nul(1, '\0');
  const Case cases[] = {
      {"a sound text", "A line.\nAnother.\n~\n", true, std::nullopt, 0, "", "A line.\nAnother.\n"},
      {"a line that starts with a NUL", "A line.\n" + nul + "lost\n~\n", true, Grade::warning, 1,
       "a text line that starts with a NUL byte: the server reads the line as empty",
       "A line.\n\n"},
      {"a NUL inside a line", "ab" + nul + "cd\n~\n", true, Grade::warning, 0,
       "a NUL byte: the server loses what follows it on this line", "a\n"},
      {"a ~ inside a line", "kept~ lost words\n", true, Grade::warning, 0,
       "a ~ inside the text ends it here; the server loses \" lost words\" after it", "kept"},
      {"a line of 510 bytes, as much as one piece holds", block(1, 510) + "~\n", true, std::nullopt,
       0, "", block(1, 510)},
      {"a line of 511 bytes", block(1, 511) + "~\n", true, Grade::warning, 0,
       "this line of 511 bytes is longer than the server reads in one piece",
       std::string(510, 'x') + "\n\n"},
      {"a text of 8,191 bytes, as much as the server holds", block(80, 100) + block(1, 29) + "~\n",
       true, std::nullopt, 0, "", block(80, 100) + block(1, 29)},
      {"a text of 8,192 bytes", block(80, 100) + block(1, 30) + "~\n", true, Grade::error, 80,
       "the text grows past the 8,192 bytes the server holds; the server stops: "
       "\"fread_string: string too large\"",
       block(80, 100) + block(1, 30)},
      // What a CR LF file's texts cost the server; the CR it keeps is said nowhere else, since
      // players do not see it (and the kit writes CR LF unless told otherwise).
      {"a CR LF text of 8,191 bytes", crLfBlock(80, 99) + crLfBlock(1, 28) + "~\r\n", true,
       std::nullopt, 0, "", std::nullopt},
      {"a CR LF text of 8,192 bytes", crLfBlock(80, 99) + crLfBlock(1, 29) + "~\r\n", true,
       Grade::error, 80,
       "the text grows past the 8,192 bytes the server holds; the server stops: "
       "\"fread_string: string too large\"",
       std::nullopt},
      {"the file ends inside the text", "No end.\n", false, Grade::error, 0,
       "the file ends inside this text: no ~ closes it; the server stops: "
       "\"fread_string: format error\"",
       std::nullopt},
  };
  for (const Case& c : cases) {
    for (const Kind& k : kinds()) {
      SCOPED_TRACE(std::string(c.what) + ", " + k.name);
      const Reading r = k.read(c.text, c.suffix);
      if (!c.grade) {
        EXPECT_TRUE(r.problems.empty()) << reportLine(r.problems.front());
      } else {
        ASSERT_EQ(r.problems.size(), 1u);
        const Diagnostic& d = r.problems[0];
        EXPECT_EQ(d.grade, *c.grade);
        EXPECT_EQ(d.line, k.textLine + c.offset);
        EXPECT_TRUE(d.text.starts_with(c.words)) << d.text;
      }
      if (c.kept) {
        EXPECT_EQ(r.kept, c.kept);
      }
    }
  }
}

// fread_string puts its CR LF over the LF of each line and keeps the CR before it: the text
// of a CR LF file holds CR CR LF at each line break, as the server stores it.
TEST(ServerText, ACrLfFileKeepsEachLinesCrBeforeTheServersLineBreak) {
  const objfile::ObjectFile f = objfile::readObjectFile(
      "#3000\r\nsword~\r\na sword~\r\nA sword\r\nlies here.\r\n~\r\n~\r\n5 0 8193\r\n"
      "0 0 0 0\r\n1 1 0\r\n$\r\n",
      "30.obj");
  ASSERT_EQ(f.entries.size(), 1u);
  EXPECT_EQ(f.entries[0].longDescription.value, "A sword\r\r\nlies here.\r\r\n");
  EXPECT_TRUE(f.problems.empty()) << reportLine(f.problems.front());
}

// The flag words the server turns into bits, and what a field of each width keeps: a room's
// flags and an object's are ints, a mobile's longs.
TEST(FlagWord, FillsTheWidthOfTheFieldItGoesTo) {
  struct Field {
    const char* name;
    bool wide;
    std::function<std::pair<std::uint64_t, std::vector<Diagnostic>>(const std::string&)> read;
  };
  const Field fields[] = {
      {"room flags", false,
       [](const std::string& w) {
         const auto f = wldfile::readRoomFile("#4200\nA~\n~\n42 " + w + " 1\nS\n$\n", "42.wld");
         return std::pair{f.entries.at(0).room.flags, ofField(f.problems, "room flags")};
       }},
      {"extra flags", false,
       [](const std::string& w) {
         const auto f = objfile::readObjectFile(
             "#3000\nsword~\na sword~\nA sword.~\n~\n5 " + w + " 8193\n0 0 0 0\n1 1 0\n$\n", "30.obj");
         return std::pair{f.entries.at(0).extraFlags.bits, ofField(f.problems, "extra flags")};
       }},
      {"action flags", true,
       [](const std::string& w) {
         const auto f = mobfile::readMobileFile(
             "#3001\nbaker~\nthe baker~\nA baker.\n~\nA baker.\n~\n" + w +
                 " d 900 S\n33 0 -10 1d1+30000 2d8+18\n100 160000\n8 8 1\n$\n",
             "30.mob");
         return std::pair{f.entries.at(0).mobile.actionFlags, ofField(f.diagnostics, "action flags")};
       }},
  };
  struct Case {
    const char* word;
    std::uint64_t intHolds, longHolds;
    std::optional<Grade> intSays, longSays;
    const char* words;
  };
  const std::optional<Grade> none;
  const Case cases[] = {
      {"ad", 9, 9, none, none, ""},
      {"F", 1u << 31, 1u << 31, none, none, ""},
      {"G", 1, 1, Grade::warning, Grade::warning, "\"G\" holds capitals past F"},
      {"a|d", 9, 9, Grade::note, Grade::note, "\"a|d\" holds characters that are not flag"},
      {"a1", 1, 1, Grade::warning, Grade::warning, "\"a1\" mixes digits and letters"},
      {"4294967295", 0xFFFFFFFFu, 0xFFFFFFFFu, none, none, ""},
      {"4294967296", 0, 4294967296u, Grade::warning, none, "\"4294967296\" is a sum too large"},
      {"99999999999", 1215752191u, 99999999999u, Grade::warning, none,
       "\"99999999999\" is a sum too large"},
      {"9223372036854775807", 0xFFFFFFFFu, 9223372036854775807u, Grade::warning, none,
       "\"9223372036854775807\" is a sum too large"},
      {"9223372036854775808", 0xFFFFFFFFu, 9223372036854775807u, Grade::warning, Grade::warning,
       "\"9223372036854775808\" is a sum too large"},
  };
  for (const Case& c : cases) {
    for (const Field& f : fields) {
      SCOPED_TRACE(std::string(c.word) + " in " + f.name);
      const auto [held, said] = f.read(c.word);
      EXPECT_EQ(held, f.wide ? c.longHolds : c.intHolds);
      const std::optional<Grade> grade = f.wide ? c.longSays : c.intSays;
      if (!grade) {
        EXPECT_TRUE(said.empty()) << reportLine(said.front());
        continue;
      }
      ASSERT_EQ(said.size(), 1u);
      EXPECT_EQ(said[0].grade, *grade);
      EXPECT_TRUE(said[0].text.starts_with(c.words)) << said[0].text;
    }
  }
}

}  // namespace
}  // namespace qm::worldfile
