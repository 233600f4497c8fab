// Golden screens: parts of the screen model as plain text, so that a test can hold a whole
// screen (or a block of it) as one raw string literal and a row's colours as one string.
#pragma once

#include <string>

#include "console/screen.h"

namespace qm::test {

// Rows `from` to `to`, each as Screen::rowText gives it and each followed by a newline.
// Written as a raw literal that starts with a newline after R"( when row `from` is blank.
std::string screenRows(const Screen& s, int from, int to);

// The colours of columns `from` to `to` of a row, one character each: '0'-'9' for 0 to 9,
// 'A'-'V' for 10 to 31.
std::string rowColors(const Screen& s, int row, int from = 1, int to = kCols);

}  // namespace qm::test
