/*
 * Compares a Screen's characters and colours as strings built by screenRows and rowColors.
 */
#include "support/screen_text.h"

#include <gtest/gtest.h>

namespace qm::test {
namespace {

TEST(ScreenText, RowsAsOneTextAndColoursAsDigits) {
  Screen s;
  s.locate(2, 3);
  s.setColor(12);
  s.print("ab  ");
  s.setColor(31);
  s.print("c");
  s.locate(4, 1);
  s.setColor(0);
  s.print("d");
  EXPECT_EQ(screenRows(s, 1, 4), "\n  ab  c\n\nd\n");
  EXPECT_EQ(screenRows(s, 4, 4), "d\n");
  // Digits run on into letters, so 12 is C and 31 is V; unprinted cells show 7.
  EXPECT_EQ(rowColors(s, 2, 1, 8), "77CCCCV7");
  EXPECT_EQ(rowColors(s, 4).substr(0, 2), "07");
  EXPECT_EQ(rowColors(s, 4).size(), 80u);
}

}  // namespace
}  // namespace qm::test
