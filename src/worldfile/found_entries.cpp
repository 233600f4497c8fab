/*
 * Matches a find's words against entries, whole words only. foundBy cuts the query into runs of
 * letters and digits and asks holdsWord for each one, which cuts the entry's names and text the
 * same way, so "wand," finds "a wand."
 */
#include "worldfile/found_entries.h"

#include <cctype>

namespace qm::worldfile {

namespace {

// The cast keeps bytes above 0x7F from reaching isalnum as negative ints, for which it is
// undefined.
bool wordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

std::string oneLineOf(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The CR of a CR LF pair is passed over, so the pair gives one blank, not two.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i] == '\r' || text[i] == '\n' ? ' ' : text[i];
  }
  return out;
}

bool holdsWord(std::string_view text, std::string_view word) {
  if (word.empty()) return false;
  for (std::size_t at = 0; at < text.size();) {
    while (at < text.size() && !wordChar(text[at])) ++at;
    std::size_t end = at;
    while (end < text.size() && wordChar(text[end])) ++end;
    if (end - at == word.size()) {
      bool same = true;
      for (std::size_t i = 0; i < word.size() && same; ++i)
        same = lower(text[at + i]) == lower(word[i]);
      if (same) return true;
    }
    at = end;
  }
  return false;
}

bool foundBy(const FoundEntry& e, std::string_view words) {
  bool any = false;
  for (std::size_t at = 0; at < words.size();) {
    while (at < words.size() && !wordChar(words[at])) ++at;
    std::size_t end = at;
    while (end < words.size() && wordChar(words[end])) ++end;
    // Only separators were left. Going on would give holdsWord an empty word, which it refuses,
    // and "wand " would find nothing.
    if (end == at) break;
    const std::string_view word = words.substr(at, end - at);
    if (!holdsWord(e.names, word) && !holdsWord(e.text, word)) return false;
    any = true;
    at = end;
  }
  return any;
}

}  // namespace qm::worldfile
