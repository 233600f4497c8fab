/*
 * Plays scripted keys into the line editor and checks the text it returns and the rows it leaves
 * on the screen, then calls the paragraph formatter and the word replacer directly. Keys are
 * queued on the console before editText runs, and editText takes them until the user leaves. A
 * script that stops short of leaving ends in ScriptExhausted, which the screen tests expect, so
 * that they can read the rows as they stood while the editor waited for its next key.
 */
#include "shell/text_editor.h"

#include <gtest/gtest.h>

#include "console/keys.h"
#include "console/scripted_console.h"

namespace qm {
namespace {

struct Editor : ::testing::Test {
  Editor() {
    m.programTitle = "Test";
    m.programVersion = "v1";
  }
  // The console must be declared before the shell, which is constructed from it.
  ScriptedConsole con;
  Shell m{con};
  TextEditor editor{[this] { drawScreenHeader(m, ": Edit Thing"); }, "Description",
                    [](const std::string& text) -> std::string {
                      // An empty result accepts the text; any other is the reason, which the
                      // editor shows after "Not changed: ".
                      return text.find('~') == std::string::npos ? "" : "a ~ would end the text there.";
                    }};
};

// Three lines, with "cat" once as a whole word; "category" and "Cats" are there to show what a
// replacement must leave alone.
const std::string kHeld = "A dusty hall.\nThe cat sleeps by the category shelf.\nCats purr.\n";

// Each command of the editor on the same text, then ENTER alone: the text it leaves with.
TEST_F(Editor, EachCommandChangesTheTextAsItSays) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    std::string text;
  };
  // After an append or insert, @ only returns to the commands, so those cases need one more ENTER
  // to leave. In a text started anew, @ itself leaves, so nothing follows it.
  const std::vector<Case> cases = {
      {"ENTER keeps it", {"\r"}, kHeld},
      {"append", {"a\r", "One.\r", "\r", "Two.\r", "@\r", "\r"}, kHeld + "One.\n\nTwo.\n"},
      {"insert before line 2", {"I2\r", "New.\r", "@\r", "\r"},
       "A dusty hall.\nNew.\nThe cat sleeps by the category shelf.\nCats purr.\n"},
      {"change line 3, offered", {"c 3\r", keys::kEnd, " Loudly.\r", "\r"},
       "A dusty hall.\nThe cat sleeps by the category shelf.\nCats purr. Loudly.\n"},
      {"the line asked for", {"D\r", "1\r", "\r"},
       "The cat sleeps by the category shelf.\nCats purr.\n"},
      {"no such line", {"D4\r", "D\r", "0\r", "\r"}, kHeld},
      {"a whole word throughout", {"R\r", "cat\r", "dog\r", "\r"},
       "A dusty hall.\nThe dog sleeps by the category shelf.\nCats purr.\n"},
      {"a refused change is not made", {"C1\r", "a ~ b\r", "\r"}, kHeld},
      {"another line starts it anew", {"Dusty.\r", "\r", "Quiet.\r", "@\r"}, "Dusty.\n\nQuiet.\n"},
      {"@ alone empties it", {"@\r"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& k : c.keys) {
      // A command or line with its ENTER is typed character by character; a lone ENTER or a named
      // key such as keys::kEnd goes in as one keypress.
      if (k.size() > 1 && k.back() == '\r') {
        con.type(k);
      } else {
        con.key(k);
      }
    }
    EXPECT_EQ(editText(m, editor, kHeld), c.text);
    // The cases share one console, so a key left over here would also run into the next case.
    EXPECT_EQ(con.keysLeft(), 0u);
  }
}

TEST_F(Editor, ARefusalIsSaidAndTheKeysAreShown) {
  con.type("C1\ra ~ b\r");
  // No ENTER follows the refused change, so the editor is still waiting when the keys run out and
  // the refusal is still on the screen.
  EXPECT_THROW(editText(m, editor, kHeld), ScriptExhausted);
  EXPECT_EQ(con.screen().rowText(21), "Not changed: a ~ would end the text there.");
  EXPECT_EQ(con.screen().rowText(7), "  1 A dusty hall.");
  EXPECT_EQ(con.screen().rowText(6), "Description (3 lines)");
  EXPECT_EQ(con.screen().rowText(24),
            "ENTER alone keeps the text and leaves; ESC erases; a line typed starts it anew.");
}

// The two rows under the prompt say what ENTER alone and ESC do where the editor is: among the
// commands it leaves, while lines are typed it puts in an empty line, and so on.
TEST(TextEditorHints, TheRowsUnderThePromptSayWhatEnterDoes) {
  const std::string commands =
      "A append  I n insert  C n change  D n delete  R replace a word  F format  + -";
  const std::string leaves =
      "ENTER alone keeps the text and leaves; ESC erases; a line typed starts it anew.";
  struct Case {
    const char* what;
    std::string typed;
    std::string keysRow;
    std::string helpRow;
  };
  const std::vector<Case> cases = {
      {"at the commands", "", commands, leaves},
      {"appending", "a\r", "", "ENTER alone puts in an empty line; ESC erases the line typed; @ alone ends."},
      {"an empty line typed", "a\r\r", "", "ENTER alone puts in an empty line; ESC erases the line typed; @ alone ends."},
      {"a text begun anew", "Dusty.\r", "", "ENTER alone puts in an empty line; ESC erases the line typed; @ alone ends."},
      {"back at the commands after @", "a\rOne.\r@\r", commands, leaves},
      {"changing a line", "C 3\r", "",
       "ENTER alone keeps the line; ESC erases it; typing replaces it."},
      {"asked which line", "D\r", "", "ENTER alone changes nothing; ESC erases what is typed."},
      {"asked which word", "R\r", "", "ENTER alone changes nothing; ESC erases what is typed."},
      {"asked the word's replacement", "R\rcat\r", "",
       "ENTER alone takes the word out wherever it stands; ESC erases what is typed."},
      {"back at the commands after a change", "C 3\r\r", commands, leaves},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each run is abandoned by the exception in the middle of its input, so every case gets its
    // own console, shell and editor.
    ScriptedConsole con;
    Shell m{con};
    m.programTitle = "Test";
    m.programVersion = "v1";
    TextEditor editor{[&m] { drawScreenHeader(m, ": Edit Thing"); }, "Description",
                      [](const std::string&) { return std::string(); }};
    con.type(c.typed);
    EXPECT_THROW(editText(m, editor, kHeld), ScriptExhausted);
    EXPECT_EQ(con.screen().rowText(23), c.keysRow);
    EXPECT_EQ(con.screen().rowText(24), c.helpRow);
  }
}

// The format fills paragraphs to 79 characters: a line of 79 stays, one of 80 is broken.
TEST(FormattedLines, FillParagraphsToTheWidthAndKeepTheirBreaks) {
  const std::string w78(78, 'x');
  struct Case {
    std::vector<std::string> in;
    std::vector<std::string> out;
  };
  // Empty lines part paragraphs: a run of them becomes one, and those at the start or end are
  // dropped. The 78 letters, a space and "y" make 80, so "y" moves down; with 77 letters the line
  // is 79 and stays.
  const std::vector<Case> cases = {
      {{"a b", "c"}, {"a b c"}},
      {{w78 + " y"}, {w78, "y"}},                 // 80: broken
      {{std::string(77, 'x') + " y"}, {std::string(77, 'x') + " y"}},  // 79: stays
      {{"one", "", "", "two"}, {"one", "", "two"}},
      {{std::string(90, 'z')}, {std::string(90, 'z')}},  // a word longer than the width
      {{"", "a", ""}, {"a"}},
  };
  for (const Case& c : cases) EXPECT_EQ(formattedLines(c.in, kServerLineWidth), c.out);
}

TEST(ReplaceWord, OnlyWholeWords) {
  std::vector<std::string> lines = {"cat, cat.", "category cats", "(cat)"};
  // The count is of words replaced, not lines: two in the first line and one in the third, where
  // commas, full stops and brackets end a word. The lines are changed in place.
  EXPECT_EQ(replaceWord(lines, "cat", "dog"), 3);
  EXPECT_EQ(lines, (std::vector<std::string>{"dog, dog.", "category cats", "(dog)"}));
}

}  // namespace
}  // namespace qm
