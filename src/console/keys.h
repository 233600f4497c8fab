// Keys as texts: one character, or a zero character followed by the PC scan code for a
// key that has no character (function and cursor keys).
#pragma once

#include <string>

namespace qm::keys {

inline const std::string kEnter = "\r";
inline const std::string kBackspace = "\b";
inline const std::string kEscape = "\x1b";
inline const std::string kSpace = " ";

inline std::string scan(int code) { return std::string{'\0', static_cast<char>(code)}; }

inline std::string f(int n) {  // F1 to F12
  if (n <= 10) return scan(58 + n);
  return scan(n == 11 ? 133 : 134);
}
inline const std::string kHome = scan(71);
inline const std::string kUp = scan(72);
inline const std::string kPgUp = scan(73);
inline const std::string kLeft = scan(75);
inline const std::string kRight = scan(77);
inline const std::string kEnd = scan(79);
inline const std::string kDown = scan(80);
inline const std::string kPgDn = scan(81);
inline const std::string kInsert = scan(82);
inline const std::string kDelete = scan(83);

inline bool isScanKey(const std::string& key) { return key.size() == 2 && key[0] == '\0'; }

}  // namespace qm::keys
