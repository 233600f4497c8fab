#include "shell/flag_editor.h"

#include <gtest/gtest.h>

#include "console/keys.h"
#include "console/scripted_console.h"
#include "support/screen_text.h"

namespace qm {
namespace {

using test::rowColors;
using test::screenRows;

// A flag set of another module's kind: letters that skip some of the alphabet and reach
// past Q, bits far above the object editors' ones, two to a row.
constexpr Flag kMobileLike[] = {
    {'A', "SPECIAL", 1, 9, 4},
    {'B', "SENTINEL", 2, 10, 4},
    {'S', "SNEAK", 262144, 9, 29},
    {'V', "CHARM", 2097152, 10, 29},
};
const Bitvector kMobileFlags = {"Mobile Flags:", kMobileLike};

// The shell alone, with no module's state on it.
struct ShellOnly {
  ShellOnly() {
    m.programTitle = "Test";
    m.programVersion = "v1";
    m.screenTitle = ": Edit Mobile";
    m.settings.defaultColor = 3;
    m.settings.highlightColor = 4;
  }
  ScriptedConsole con;
  Shell m{con};
  std::string text = "12";
};

TEST(FlagEditor, AnyFlagSetIsDrawnAndSwitchedByItsOwnLetters) {
  ShellOnly f;
  f.m.letterState.fill(true);  // left from an earlier editor: cleared at the start
  for (const char* key : {"a", "S", "V", "V", "C", "R", "Q"}) f.con.key(key);
  EXPECT_THROW(editBitvector(f.m, kMobileFlags, f.text), ScriptExhausted);
  const Screen& s = f.con.screen();
  EXPECT_NE(s.rowText(3).find("Test v1: Edit Mobile"), std::string::npos);
  EXPECT_EQ(screenRows(s, 6, 12), R"(
Press the letters to activate/deactivate bitvector then <SPACE> when done.
Mobile Flags:
A) *  SPECIAL            S) *  SNEAK
B)    SENTINEL           V)    CHARM


)");
  EXPECT_EQ(rowColors(s, 9, 1, 30), "333433333333333333333333333343");
  // The running total, in the number-to-text form, while the letters are switched.
  EXPECT_EQ(f.text, " 262145");
  EXPECT_TRUE(f.m.letterState[19]);
  EXPECT_FALSE(f.m.letterState[22]);
  EXPECT_FALSE(f.m.letterState[3]);  // C is no letter of this set
}

TEST(FlagEditor, SpaceLeavesThePlainDigitsOfTheTotal) {
  struct Case {
    std::vector<std::string> keys;
    std::string stored;
  } cases[] = {
      {{}, "0"},
      {{"B", "v"}, "2097154"},
      {{"A", "B", "S", "V"}, "2359299"},
      {{"S", "S", "Z", keys::kEnter}, "0"},
  };
  for (const auto& c : cases) {
    ShellOnly f;
    for (const auto& k : c.keys) f.con.key(k);
    f.con.key(keys::kSpace);
    editBitvector(f.m, kMobileFlags, f.text);
    EXPECT_EQ(f.text, c.stored);
    EXPECT_EQ(f.con.keysLeft(), 0u);
  }
}

TEST(FlagEditor, TotalsAndClearingCountOnlyTheSetsOwnLetters) {
  ShellOnly f;
  f.m.letterState.fill(true);
  EXPECT_EQ(flagTotal(f.m, kMobileLike), 2359299);
  clearFlags(f.m, FlagSet(kMobileLike).subspan(2));
  EXPECT_EQ(flagTotal(f.m, kMobileLike), 3);
  EXPECT_TRUE(f.m.letterState[20]);  // T is no letter of the set: left as it was
  EXPECT_EQ(flagOfKey(kMobileLike, "S"), &kMobileLike[2]);
  EXPECT_EQ(flagOfKey(kMobileLike, "s"), nullptr);  // keys arrive upper-cased
  EXPECT_EQ(flagOfKey(kMobileLike, "SV"), nullptr);
}

// Started from a value, the editor marks the flags it holds, SPACE alone gives it back, and
// bits the set does not name stay whatever is switched.
TEST(FlagEditor, StartsFromAValueAndKeepsTheBitsItDoesNotName) {
  struct Case {
    const char* name;
    std::uint64_t bits;
    std::string keys;
    std::uint64_t after;
  } cases[] = {
      {"space alone", 262145, "", 262145},
      {"one switched off", 262145, "A", 262144},
      {"one switched on", 0, "v", 2097152},
      {"an unnamed bit kept", 4 + 1, "AB", 4 + 2},
      {"a bit above 32 kept", (1ull << 40) | 2, "B", 1ull << 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShellOnly f;
    f.con.type(c.keys).key(keys::kSpace);
    EXPECT_EQ(editBitvectorFrom(f.m, kMobileFlags, c.bits), c.after);
  }
  ShellOnly f;
  f.con.key(keys::kSpace);
  editBitvectorFrom(f.m, kMobileFlags, 262145);
  EXPECT_EQ(f.con.screen().at(9, 4).glyph, U'*');   // A
  EXPECT_EQ(f.con.screen().at(10, 4).glyph, U' ');  // B
  EXPECT_EQ(f.con.screen().at(9, 29).glyph, U'*');  // S
}

TEST(FlagEditor, NamesOfTheFlagsThatAreOn) {
  EXPECT_EQ(flagNames(kMobileLike, 262145), "SPECIAL SNEAK");
  EXPECT_EQ(flagNames(kMobileLike, 4), "");
  EXPECT_EQ(flagNames(kMobileLike, 2, "SENT"), "INEL");
  EXPECT_EQ(flagSetBits(kMobileLike), 1u + 2u + 262144u + 2097152u);
}

}  // namespace
}  // namespace qm
