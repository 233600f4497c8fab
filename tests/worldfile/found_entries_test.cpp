/*
 * Checks that a search matches whole words in an entry's names or text, and that line breaks
 * flatten to blanks, using hand-built entries and expected answers.
 */
#include "worldfile/found_entries.h"

#include <gtest/gtest.h>

namespace qm::worldfile {
namespace {

// A word is found as a whole word of the names or the text, letters alike in either case.
TEST(FoundBy, WholeWordsOfTheNamesOrTheTextInEitherCase) {
  const FoundEntry wand{3105, 31, "31.obj", "wand gnarled", "a gnarled wand."};
  const FoundEntry staff{3106, 31, "31.obj", "staff", "a staff of wands"};
  // With no names, a hit must come from the text; "stair" matching shows that the hyphen separates
  // words.
  const FoundEntry tower{3000, 30, "30.wld", "", "The Tower-Stair"};
  struct Case {
    const FoundEntry* entry;
    const char* words;
    // Every searched word must be present, so "wand oak" fails; a search holding no words, such as
    // " , ", finds nothing.
    bool found;
  } cases[] = {
      {&wand, "wand", true},      {&wand, "WAND", true},         {&wand, "gnarled wand", true},
      {&wand, "wand oak", false}, {&wand, "wan", false},         {&wand, "and", false},
      {&staff, "wand", false},    {&staff, "wands", true},       {&staff, "staff", true},
      {&tower, "stair", true},    {&tower, "tower-stair", true}, {&tower, "", false},
      {&tower, " , ", false},     {&wand, "wand.", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(foundBy(*c.entry, c.words), c.found) << c.entry->text << " / \"" << c.words << "\"";
  }
}

TEST(OneLineOf, LineBreaksBecomeBlanks) {
  // A CR LF pair becomes one blank, not two.
  EXPECT_EQ(oneLineOf("a long\r\nsword"), "a long sword");
  EXPECT_EQ(oneLineOf("a\nb\rc"), "a b c");
  EXPECT_EQ(oneLineOf("plain"), "plain");
}

}  // namespace
}  // namespace qm::worldfile
