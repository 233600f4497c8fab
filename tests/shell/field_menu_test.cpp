#include "shell/field_menu.h"

#include <gtest/gtest.h>

#include "console/keys.h"
#include "console/scripted_console.h"
#include "support/screen_text.h"

namespace qm {
namespace {

using test::screenRows;

struct Menu : ::testing::Test {
  Menu() {
    m.programTitle = "Test";
    m.programVersion = "v1";
    m.settings.defaultColor = 3;
    m.settings.highlightColor = 4;
  }
  // Has to stay above m: members are built in the order they are declared, and m is constructed
  // from con.
  ScriptedConsole con;
  Shell m{con};
  std::string name = "a long sword";
  std::string weight = "15";
  std::string cost = "5000";
  std::string type = "Weapon";
  // Goes up by one for each field action run, so a test can tell one run from none or two.
  int edits = 0;

  // The lambdas capture this and read the members when called, so a menu shows the values of that
  // moment and must not outlive the fixture. The flag after the action makes a field half a row
  // wide; Type spells out false only to reach the note behind it.
  FieldMenu menu() {
    return {": Edit Thing",
            [] { return "Thing#  3021"; },
            {{'1', "Name", [this] { return name; },
              [this] {
                ++edits;
                name = askKeepingLine(m, "Name: ", name);
              }},
             {'2', "Type", [this] { return type; }, [this] { ++edits; }, false,
              [] { return "what it is"; }},
             {'C', "Weight", [this] { return weight; }, [this] { ++edits; }, true},
             {'D', "Cost", [this] { return cost; }, [this] { ++edits; }, true},
             {'E', "Rent", [] { return std::string(60, 'r'); }, [this] { ++edits; }, true}}};
  }
};

TEST_F(Menu, EveryFieldUnderItsKeyWithItsValueHalfFieldsTwoARow) {
  con.type("Q");
  runFieldMenu(m, menu());
  const Screen& s = con.screen();
  EXPECT_NE(s.rowText(3).find(": Edit Thing"), std::string::npos);
  // Weight and Cost share a row. Rent is alone on its row, yet its 60 characters are still cut to
  // the width of a half field.
  EXPECT_EQ(screenRows(s, 5, 10), R"(Thing#  3021
1) Name: a long sword
2) Type: Weapon   what it is
C) Weight: 15                           D) Cost: 5000
E) Rent: rrrrrrrrrrrrrrrrrrrrrrrrrrrrrr

)");
  EXPECT_EQ(s.rowText(23), std::string(kFieldMenuKeys));
  EXPECT_EQ(s.rowText(24),
            "ESC leaves as Q does; in a field, ENTER alone keeps the value it offers.");
  // Labels plain, values bright, the note plain again.
  EXPECT_EQ(s.colorAt(6, 1), 3);
  EXPECT_EQ(s.colorAt(6, 10), 4);
  EXPECT_EQ(s.colorAt(7, 19), 3);
  // The rows as the module may ask for them are the rows drawn.
  const std::vector<std::string> rows = fieldMenuRows(menu());
  ASSERT_EQ(rows.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(rows[static_cast<std::size_t>(i)], s.rowText(6 + i));
}

TEST_F(Menu, AKeyRunsItsFieldOnceAndQOrEscLeaves) {
  con.type("9c").key(keys::kEnter).type("q");
  runFieldMenu(m, menu());
  EXPECT_EQ(edits, 1);  // 9 and ENTER name no field; c is Weight's key
  // The empty answer goes to the Name prompt that key 1 opens, and ESC comes back to the menu and
  // leaves it.
  con.type("1").answer("").key(keys::kEscape);
  runFieldMenu(m, menu());
  EXPECT_EQ(edits, 2);
  EXPECT_EQ(con.keysLeft(), 0u);
}

// The offered value: ENTER alone keeps it, a typed character replaces it, BACKSPACE takes it
// up for editing, ESC empties the line.
TEST_F(Menu, TheOfferedValueIsKeptReplacedOrEdited) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    std::string result;
  } cases[] = {
      {"ENTER alone", {}, "a long sword"},
      {"typed", {"a", " ", "b"}, "a b"},
      {"BACKSPACE then typed", {keys::kBackspace, "D"}, "a long sworD"},
      {"Left erases too", {keys::kLeft, keys::kLeft}, "a long swo"},
      {"Right then typed", {keys::kRight, "s"}, "a long swords"},
      {"End then typed", {keys::kEnd, "!"}, "a long sword!"},
      {"ESC empties", {keys::kEscape}, ""},
      {"ESC then typed", {keys::kEscape, "x"}, "x"},
  };
  // Each case has its own console, so its prompt is on row 1. The offered name is the same
  // throughout, because askKeepingLine returns its result and the member is not assigned.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedConsole sc;
    Shell s{sc};
    for (const std::string& k : c.keys) sc.key(k);
    sc.key(keys::kEnter);
    EXPECT_EQ(askKeepingLine(s, "Name: ", name), c.result);
    // Trailing blanks are taken off before comparing, which matters when the result is empty:
    // "Name: " is then expected as "Name:".
    std::string shown = "Name: " + c.result;
    while (shown.back() == ' ') shown.pop_back();
    EXPECT_EQ(sc.screen().rowText(1), shown);
  }
}

// A value beyond the 255 characters a line holds is kept whole by ENTER alone; the one
// answer is read as one text item only when it was changed.
TEST_F(Menu, AKeptValueComesBackWholeAndUnparsed) {
  const std::string longText(300, 'w');
  con.key(keys::kEnter);
  EXPECT_EQ(askKeepingLine(m, "Text: ", longText), longText);
  con.key(keys::kEnter);
  EXPECT_EQ(askKeepingText(m, "Aliases: ", "sword, long"), "sword, long");
  // The same text typed in is cut at the comma, where the kept value above came back whole.
  con.type("sword, long").key(keys::kEnter);
  EXPECT_EQ(askKeepingText(m, "Aliases: ", "x"), "sword");
  EXPECT_EQ(con.screen().rowText(con.screen().row() - 1), "Aliases: ? sword, long");
}

TEST_F(Menu, ARefusedAnswerIsAskedAgainWithItsReason) {
  m.settings.beepOption = 1;
  int drawn = 0;
  con.answer("2.5").answer("3");
  // The check returns the reason for a refusal, or an empty string to accept. For 2.5 it gives a
  // reason, so the screen is drawn a second time and 3 is asked for there: two drawings, one beep.
  const std::string accepted = askUntilAccepted(
      m,
      [&] {
        ++drawn;
        drawScreenHeader(m, ": Edit Thing");
        m.con.locate(6, 1);
      },
      [&] { return askKeepingText(m, "Weight: ", weight); },
      [](const std::string& a) -> std::string {
        return a == "2.5" ? "weight: 2.5 is not a whole number; the server stops at this line" : "";
      });
  EXPECT_EQ(accepted, "3");
  EXPECT_EQ(drawn, 2);
  EXPECT_EQ(con.beeps, 1);
  ASSERT_GE(con.frames.size(), 2u);
  // The final screen is that second drawing, so the reason for refusing 2.5 still stands on row 8
  // below the accepted 3.
  const Screen& refused = con.screen();
  EXPECT_EQ(refused.rowText(8), "weight: 2.5 is not a whole number; the server stops at this line");
  EXPECT_EQ(refused.colorAt(8, 1), 4);
  EXPECT_EQ(refused.rowText(24), std::string(kKeptValueHelp));
  EXPECT_EQ(refused.rowText(6), "Weight: ? 3");
}

// Width is counted in glyphs and not in bytes: cutting the five-byte UTF-8 text to 2 columns keeps
// 3 bytes and splits no character. The bytes 0x82 alone are not valid UTF-8, so each counts as one
// column.
TEST(FittedText, CutsByGlyphsAndKeepsTheBytesOfWhatItKeeps) {
  struct Case {
    std::string text;
    std::size_t columns;
    std::string fitted;
  } cases[] = {
      {"abcdef", 6, "abcdef"},
      {"abcdef", 5, "abcde"},
      {"", 3, ""},
      {"\xc3\xa9t\xc3\xa9", 2, "\xc3\xa9t"},  // UTF-8: two glyphs of three bytes
      {"\xc3\xa9t\xc3\xa9", 3, "\xc3\xa9t\xc3\xa9"},
      {"\x82\x82\x82", 2, "\x82\x82"},  // code-page bytes: a glyph each
  };
  for (const Case& c : cases) EXPECT_EQ(fittedText(c.text, c.columns), c.fitted) << c.text;
}

// A question or message is broken at blanks into rows of 80 columns: a row of exactly 80
// stays one, a character more goes on the row below from its word, and a word longer than a
// row is broken where the row ends.
TEST(WrappedRows, BreaksAtBlanksIntoRowsOfEightyColumns) {
  const std::string w79(79, 'a'), w80(80, 'b');
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> rows;
  } cases[] = {
      {"empty", "", {""}},
      {"80 in words",
       std::string(39, 'x') + " " + std::string(40, 'y'),
       {std::string(39, 'x') + " " + std::string(40, 'y')}},
      {"81 in words",
       std::string(40, 'x') + " " + std::string(40, 'y'),
       {std::string(40, 'x'), std::string(40, 'y')}},
      {"a word of 80", w80, {w80}},
      {"a word of 81", w80 + "c", {w80, "c"}},
      {"a word after one of 79", w79 + " d", {w79, "d"}},
      {"glyphs, not bytes",
       std::string(39, 'x') + " " + std::string(20, 'y') + "\xc3\xa9" + std::string(19, 'y'),
       {std::string(39, 'x') + " " + std::string(20, 'y') + "\xc3\xa9" + std::string(19, 'y')}},
  };
  for (const Case& c : cases) EXPECT_EQ(wrappedRows(c.text, 80), c.rows) << c.what;
}

// The main menu's line of what the last save or compile wrote takes a second row when a long
// file name makes it pass 80 columns, instead of being cut.
TEST(WrappedRows, TheMainMenusMessageTakesTheRowBelow) {
  ScriptedConsole con;
  Shell m{con};
  const std::string name = "C:\\QMW\\WORK\\" + std::string(56, 'z') + ".wrk";
  m.menuMessage = "Saved " + name + ": 3 objects, 0 errors, 0 warnings.";
  drawModuleMenu(m);
  EXPECT_EQ(con.screen().rowText(15), "Saved " + name + ":");
  EXPECT_EQ(con.screen().rowText(16), "3 objects, 0 errors, 0 warnings.");
}

}  // namespace
}  // namespace qm
