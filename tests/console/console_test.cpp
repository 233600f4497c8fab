#include <gtest/gtest.h>

#include "console/input.h"
#include "console/keys.h"
#include "console/scripted_console.h"

namespace qm {
namespace {

TEST(ScreenModel, PrintsWrapsAndScrolls) {
  Screen s;
  s.clear();
  s.locate(24, 75);
  s.setColor(4);
  s.print("abcdefghij");  // 6 on row 24, 4 wrap onto row 25
  EXPECT_EQ(s.rowText(24).substr(74), "abcdef");
  EXPECT_EQ(s.rowText(25), "ghij");
  EXPECT_EQ(s.colorAt(25, 1), 4);
  s.print("", true);  // ending the line on row 25 scrolls
  EXPECT_EQ(s.rowText(24), "ghij");
  EXPECT_EQ(s.rowText(25), "");
  EXPECT_EQ(s.row(), 25);
  EXPECT_EQ(s.col(), 1);
  EXPECT_EQ(s.scrollCount(), 1);
}

TEST(ScreenModel, FullRowThenLineEndMovesDownOnce) {
  Screen s;
  s.clear();
  s.print(std::string(80, 'x'), true);
  s.print("next");
  EXPECT_EQ(s.rowText(1), std::string(80, 'x'));
  EXPECT_EQ(s.rowText(2), "next");
}

TEST(ScreenModel, BytesAreShownAsGlyphsNeverRaw) {
  Screen s;
  s.clear();
  // A control character, a lone high byte, valid UTF-8 and ESC.
  s.print(std::string("a\x01") + "\x82" + "\xc3\xa9" + "\x1b" + "z");
  EXPECT_EQ(s.rowText(1), "a\u263A\u00E9\u00E9\u2190z");
  EXPECT_EQ(s.col(), 7);  // six cells: the UTF-8 pair is one character
}

TEST(ScreenModel, BlankRowBlanksOneRowInTheCurrentColourAndKeepsTheCursor) {
  Screen s;
  s.clear();
  for (int row = 1; row <= 3; ++row) {
    s.locate(row, 1);
    s.print(std::string(80, 'x'));
  }
  s.locate(1, 5);
  s.setColor(4);
  s.blankRow(2);
  EXPECT_EQ(s.rowText(1), std::string(80, 'x'));
  EXPECT_EQ(s.rowText(2), "");
  EXPECT_EQ(s.colorAt(2, 1), 4);
  EXPECT_EQ(s.colorAt(2, 80), 4);
  EXPECT_EQ(s.rowText(3), std::string(80, 'x'));
  EXPECT_EQ(s.row(), 1);
  EXPECT_EQ(s.col(), 5);
}

// Plain text and the characters that are not, mixed on a row and across its end.
TEST(ScreenModel, MixedTextWrapsCharacterByCharacter) {
  struct Case {
    std::string bytes;
    std::string row1Tail;  // the last columns of row 1
    std::string row2;
  };
  const Case cases[] = {
      {std::string(79, 'x') + "\xc3\xa9" + "ab", "x\u00E9", "ab"},
      {std::string(78, 'x') + "a\x7f" + "b", "a\u2302", "b"},
      {std::string(79, 'x') + "\xf0\x9f\x98\x80z", "x\U0001F600", "z"},
      {std::string(79, 'x') + "\xe2\x82" + "c", "x\u0393", "\u00E9c"},  // a cut sequence: two bytes
      {std::string(80, 'x') + "\x01", "xx", "\u263A"},
  };
  for (const auto& tc : cases) {
    Screen s;
    s.clear();
    s.print(tc.bytes);
    const std::string row1 = s.rowText(1);
    EXPECT_EQ(row1.substr(row1.size() - tc.row1Tail.size()), tc.row1Tail) << tc.bytes;
    EXPECT_EQ(s.rowText(2), tc.row2) << tc.bytes;
  }
}

TEST(LineEditor, EditingKeys) {
  struct Case {
    std::vector<std::string> keys;
    std::string line;
  } cases[] = {
      {{"a", "b", "c", keys::kEnter}, "abc"},
      {{"a", "b", keys::kBackspace, "c", keys::kEnter}, "ac"},
      {{"a", "b", keys::kLeft, keys::kLeft, keys::kLeft, "z", keys::kEnter}, "z"},
      {{"a", "b", keys::kEscape, "q", keys::kEnter}, "q"},
      {{keys::f(1), "x", keys::kUp, keys::kEnter}, "x"},
      {{"\xc3\xa9", "e", keys::kBackspace, keys::kEnter}, "\xc3\xa9"},
      {{keys::kEnter}, ""},
  };
  for (const auto& c : cases) {
    ScriptedConsole con;
    for (const auto& k : c.keys) con.key(k);
    EXPECT_EQ(readLine(con), c.line);
  }
}

// Control characters are no part of an answer, typed alone or pasted among letters: each
// edge of the C0 and C1 ranges, and the characters just beside them, which are kept.
TEST(LineEditor, ControlCharactersTypedOrPastedAreRefused) {
  struct Case {
    std::string key;
    std::string line;
  } cases[] = {
      {"\x07", ""},             {"\x01", ""},         {"\x1f", ""},
      {"\x1a", ""},             {"\x7f", ""},         {" ", " "},
      {"~", "~"},                {"\t", "\t"},         {"\xc2\x80", ""},
      {"\xc2\x9f", ""},         {"\xc2\xa0", "\xc2\xa0"}, {"\x80", "\x80"},
      {"ab\x07" "c\x1b[2Jd", "abc[2Jd"}, {"x\xc2\x85" "y", "xy"},
  };
  for (const auto& c : cases) {
    ScriptedConsole con;
    con.key(c.key).key(keys::kEnter);
    EXPECT_EQ(readLine(con), c.line) << testing::PrintToString(c.key);
    EXPECT_EQ(con.screen().rowText(1).find('\x07'), std::string::npos);
  }
}

TEST(LineEditor, EchoErasesOnScreenAndEnterMovesToNextRow) {
  ScriptedConsole con;
  con.cls();
  con.locate(6, 1);
  con.type("hello").key(keys::kBackspace).key(keys::kBackspace).key(keys::kEnter);
  EXPECT_EQ(inputLine(con, "Name: "), "hel");
  EXPECT_EQ(con.screen().rowText(6), "Name: hel");
  EXPECT_EQ(con.screen().row(), 7);
  EXPECT_EQ(con.screen().col(), 1);
}

TEST(LineEditor, EraseFollowsAWrappedEcho) {
  ScriptedConsole con;
  con.cls();
  con.locate(25, 78);
  con.type("abcd").key(keys::kBackspace).key(keys::kBackspace).key(keys::kEnter);
  EXPECT_EQ(readLine(con), "ab");
  // "d" wrapped onto a new row 25, scrolling "abc" up to row 24; "d" and "c" were erased.
  EXPECT_EQ(con.screen().rowText(24).substr(77), "ab");
  EXPECT_EQ(con.screen().rowText(25), "");
  EXPECT_EQ(con.screen().scrollCount(), 1);
}

// A letter of two bytes is one character of the line, whether the terminal hands it over
// as one key or byte by byte: it echoes as one glyph and one BACKSPACE takes it whole.
TEST(LineEditor, ATwoByteLetterIsOneCharacter) {
  const struct {
    const char* name;
    std::vector<std::string> keys;
  } cases[] = {{"one key", {"\xc3\xa9"}}, {"a key a byte", {"\xc3", "\xa9"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedConsole con;
    con.cls();
    con.locate(6, 1);
    con.print("Name? ");
    for (const auto& k : c.keys) con.key(k);
    con.key(keys::kBackspace).key(keys::kEnter);
    EXPECT_EQ(readLine(con), "");
    EXPECT_EQ(con.screen().rowText(6), "Name?");

    ScriptedConsole echo;
    echo.cls();
    for (const auto& k : c.keys) echo.key(k);
    echo.type("x").key(keys::kEnter);
    EXPECT_EQ(readLine(echo), "\xc3\xa9x");
    EXPECT_EQ(echo.screen().rowText(1), "\u00e9x");
  }
}

TEST(LineEditor, StopsAt255Characters) {
  ScriptedConsole con;
  con.cls();
  con.type(std::string(300, 'k')).key(keys::kEnter);
  EXPECT_EQ(readLine(con), std::string(255, 'k'));
}

TEST(PromptedInput, OneAnswerAsTextOrNumber) {
  struct Case {
    const char* typed;
    const char* text;
  } cases[] = {
      {"sword, long shiny", "sword"},
      {"\"sword, long shiny\"", "sword, long shiny"},
      {"   lead", "lead"},
      {"trail  ", "trail  "},
      {"\"open quote, here", "open quote, here"},
      {"", ""},
      {"end,more", "end"},
  };
  for (const auto& c : cases) {
    ScriptedConsole con;
    con.cls();
    con.answer(c.typed);
    EXPECT_EQ(inputText(con, "Alias List: "), c.text) << c.typed;
    EXPECT_EQ(con.screen().rowText(1).substr(0, 13), "Alias List: ?");
  }
  ScriptedConsole con;
  con.cls();
  con.answer("-12.5e1 gold");
  EXPECT_EQ(inputNumber(con, "Cost"), -125);
  EXPECT_EQ(con.screen().rowText(1), "Cost? -12.5e1 gold");
}

TEST(ScriptedConsole, RunningOutOfKeysFailsInsteadOfHanging) {
  ScriptedConsole con;
  EXPECT_THROW(con.nextKey(), ScriptExhausted);
}

}  // namespace
}  // namespace qm
