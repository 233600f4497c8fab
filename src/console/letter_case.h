// Letter case as the kit compares it: only the letters a to z and A to Z have a case;
// every other byte is itself (names and keys are bytes, not a locale's text).
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace qm {

inline char upperLetter(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string upperCased(std::string_view text) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(), upperLetter);
  return upper;
}

inline bool sameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return upperLetter(x) == upperLetter(y);
         });
}

}  // namespace qm
