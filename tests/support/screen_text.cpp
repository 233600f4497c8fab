/*
 * Cuts blocks of the screen model out as strings, both ends of a range included; the % 32 keeps a
 * colour inside the digit table.
 */
#include "support/screen_text.h"

namespace qm::test {

std::string screenRows(const Screen& s, int from, int to) {
  std::string text;
  for (int row = from; row <= to; ++row) text += s.rowText(row) + "\n";
  return text;
}

std::string rowColors(const Screen& s, int row, int from, int to) {
  static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
  std::string colors;
  for (int col = from; col <= to; ++col) colors += kDigits[s.colorAt(row, col) % 32];
  return colors;
}

}  // namespace qm::test
