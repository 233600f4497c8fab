// Finding entries by a word of their names, as the in-game `vnum obj wand` does: the entries
// whose alias list (keywords) or short description holds the word, with their vnums and
// where they stand. Every browser's G and the zone list's find match the same way.
//
// Layer: the world-file base; over the standard library only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qm::worldfile {

// An entry a find lists.
struct FoundEntry {
  long long vnum = 0;
  std::optional<int> zone;  // the zone whose range of vnums holds it, when one does
  std::string file;         // the world's file that holds it ("31.obj"); empty for the zone in hand
  std::string names;        // its alias list (keywords); a room has none
  std::string text;         // its short description (a room: its name)
};

// Whether `word` is a whole word of `text`, letters alike in either case: words stand apart
// at anything that is no letter or digit ("wand" is in "a gnarled wand." but not in
// "wands"). An empty word is in nothing.
// A text of several lines as one, its line breaks turned into blanks, for a list's row.
std::string oneLineOf(std::string_view text);

bool holdsWord(std::string_view text, std::string_view word);
// Whether each word of `words` is a word of the entry's names or of its text ("gnarled wand"
// finds "a gnarled wand"); nothing is found by no word at all.
bool foundBy(const FoundEntry& e, std::string_view words);

}  // namespace qm::worldfile
