// The bench's bound of a screen change: the shortest SGR and move sequences it counts, and
// the least bytes of small changes worked out by hand.
#include <gtest/gtest.h>

#include "screen_bound.h"

namespace bench {
namespace {

constexpr uint32_t colour(int n) { return kIndexed | static_cast<uint32_t>(n); }

struct SgrCase {
  const char* what;
  Pen from, to;
  std::size_t bytes;
};

TEST(ScreenBound, ShortestSgrBetweenTwoLooks) {
  const Pen plain;
  const Pen red{colour(1), kDefaultColour, 0};
  const SgrCase cases[] = {
      {"no change", red, red, 0},
      {"ESC[31m", plain, red, 5},
      {"back to plain: ESC[m, not ESC[39m", red, plain, 3},
      {"colour 7: ESC[37m", plain, {colour(7), kDefaultColour, 0}, 5},
      {"colour 8: ESC[90m", plain, {colour(8), kDefaultColour, 0}, 5},
      {"colour 15: ESC[97m", plain, {colour(15), kDefaultColour, 0}, 5},
      {"colour 16: ESC[38;5;16m", plain, {colour(16), kDefaultColour, 0}, 10},
      {"background 7: ESC[47m", plain, {kDefaultColour, colour(7), 0}, 5},
      {"background 8: ESC[100m", plain, {kDefaultColour, colour(8), 0}, 6},
      {"bold added: ESC[1m", red, {colour(1), kDefaultColour, kBold}, 4},
      {"bold dropped with a new colour: ESC[;36m beats ESC[36;22m", {colour(1), kDefaultColour, kBold},
       {colour(6), kDefaultColour, 0}, 6},
      {"three changes: ESC[31;1;5m beats ESC[;31;1;5m", plain,
       {colour(1), kDefaultColour, kBold | kBlink}, 9},
      {"a true colour: ESC[38;2;1;22;255m", plain, {0x0116FF, kDefaultColour, 0}, 16},
  };
  for (const SgrCase& c : cases) EXPECT_EQ(sgrBytes(c.from, c.to), c.bytes) << c.what;
}

struct MoveCase {
  const char* what;
  Place from, to;
  std::size_t bytes;
};

TEST(ScreenBound, ShortestMoveBetweenTwoPlaces) {
  const MoveCase cases[] = {
      {"none", {5, 10}, {5, 10}, 0},
      {"CR", {5, 10}, {5, 1}, 1},
      {"LF", {5, 10}, {6, 10}, 1},
      {"CR LF", {5, 10}, {6, 1}, 2},
      {"LF x 3", {5, 10}, {8, 10}, 3},
      {"LF x 4 or ESC[4B", {5, 10}, {9, 10}, 4},
      {"ESC[5B, not five LF", {5, 10}, {10, 10}, 4},
      {"ESC M", {6, 10}, {5, 10}, 2},
      {"ESC M x 2 or ESC[2A", {7, 10}, {5, 10}, 4},
      {"ESC[3A", {8, 10}, {5, 10}, 4},
      {"BS x 3", {5, 10}, {5, 7}, 3},
      {"BS x 4 or ESC[4D", {5, 10}, {5, 6}, 4},
      {"ESC[5D, not five BS", {5, 10}, {5, 5}, 4},
      {"a tab to the stop at 9", {5, 8}, {5, 9}, 1},
      {"a tab from a stop to the next", {5, 9}, {5, 17}, 1},
      {"past a stop: ESC[C", {5, 9}, {5, 10}, 3},
      {"two tabs and ESC[C", {5, 2}, {5, 18}, 5},
      {"home: ESC[H", {20, 40}, {1, 1}, 3},
      {"ESC[3;11H", {20, 40}, {3, 11}, 7},
      {"row 1: ESC[;11H", {20, 40}, {1, 11}, 6},
      {"from the wrap pending at the end of a row: CR LF", {5, 81}, {6, 1}, 2},
      {"the wrap pending is the last column already", {5, 81}, {5, 80}, 0},
  };
  for (const MoveCase& c : cases) EXPECT_EQ(moveBytes(c.from, c.to), c.bytes) << c.what;
}

Snapshot blankScreen() { return Snapshot(kScreenRows * kScreenCols); }

Shown& at(Snapshot& s, int row, int col) {
  return s[static_cast<std::size_t>((row - 1) * kScreenCols + col - 1)];
}

Shown text(const char* t, uint32_t fg = kDefaultColour) { return Shown{t, fg, kDefaultColour, 0}; }

TEST(ScreenBound, NothingChangedCostsTheCursorMoveAlone) {
  const Snapshot s = blankScreen();
  EXPECT_EQ(boundBytes(s, {4, 4}, {}, s, {4, 4}), 0u);
  EXPECT_EQ(boundBytes(s, {4, 4}, {}, s, {5, 4}), 1u);
}

TEST(ScreenBound, OneCellCostsTheMovesTheColourAndItsByte) {
  const Snapshot before = blankScreen();
  Snapshot after = before;
  at(after, 6, 12) = text("1", colour(1));
  // ESC[6;12H ESC[31m 1 ESC[24H
  EXPECT_EQ(boundBytes(before, {24, 1}, {}, after, {24, 1}), 7u + 5 + 1 + 5);
  // In the pen's colour already: no SGR.
  EXPECT_EQ(boundBytes(before, {24, 1}, {colour(1), kDefaultColour, 0}, after, {24, 1}), 13u);
  // A character of three bytes.
  at(after, 6, 12) = text("\xe2\x94\x80", colour(1));
  EXPECT_EQ(boundBytes(before, {24, 1}, {colour(1), kDefaultColour, 0}, after, {24, 1}), 15u);
}

TEST(ScreenBound, LabelsAndValuesPayForEachChangeOfColour) {
  const Snapshot before = blankScreen();
  Snapshot after = before;
  for (int row = 6; row <= 7; ++row) {
    at(after, row, 1) = text("L", colour(6));
    at(after, row, 2) = text("v", colour(1));
  }
  // From (6,1): ESC[36m L ESC[31m v CR LF ESC[36m L ESC[31m v, ending at (7,3).
  EXPECT_EQ(boundBytes(before, {6, 1}, {}, after, {7, 3}), 5u + 1 + 5 + 1 + 2 + 5 + 1 + 5 + 1);
}

TEST(ScreenBound, EraseBelowClearsTheRowsUnderATextAtOnce) {
  Snapshot before = blankScreen();
  for (int row = 5; row <= kScreenRows; ++row)
    for (int col = 1; col <= kScreenCols; ++col) at(before, row, col) = text("a");
  Snapshot after = blankScreen();
  for (int row = 1; row <= 4; ++row) at(before, row, 1) = at(after, row, 1) = text("z");
  // ESC[5H (or four LF) ESC[J ESC[H
  EXPECT_EQ(boundBytes(before, {1, 1}, {}, after, {1, 1}), 4u + 3 + 3);
  // The erase takes the pen's background: a blue pen is reset first (ESC[m).
  EXPECT_EQ(boundBytes(before, {1, 1}, {kDefaultColour, colour(4), 0}, after, {1, 1}), 13u);
}

TEST(ScreenBound, EraseToTheEndOfARowKeepsTheRowsBelow) {
  Snapshot before = blankScreen();
  for (int col = 1; col <= kScreenCols; ++col) {
    at(before, 5, col) = text("a");
    at(before, 6, col) = text("b");
  }
  Snapshot after = before;
  for (int col = 41; col <= kScreenCols; ++col) at(after, 5, col) = Shown{};
  // ESC[5;41H ESC[K, the cursor left there.
  EXPECT_EQ(boundBytes(before, {1, 1}, {}, after, {5, 41}), 7u + 3);
  // Forty blanks written would cost more than the erase; one is cheaper: ESC[5;80H and a blank.
  after = before;
  at(after, 5, 80) = Shown{};
  EXPECT_EQ(boundBytes(before, {1, 1}, {}, after, {5, 80}), 7u + 1 + 0);
}

TEST(ScreenBound, WritingOnPastTheLastColumnNeedsNoMove) {
  const Snapshot before = blankScreen();
  Snapshot after = before;
  at(after, 5, 80) = text("a");
  at(after, 6, 1) = text("b");
  EXPECT_EQ(boundBytes(before, {5, 80}, {}, after, {6, 2}), 2u);
}

TEST(ScreenBound, AnUnchangedCellBetweenTwoChangesIsRewrittenWhenThatIsShorter) {
  Snapshot before = blankScreen();
  at(before, 5, 11) = text("m");
  Snapshot after = before;
  at(after, 5, 10) = text("l");
  at(after, 5, 12) = text("n");
  // l m n from (5,10) rather than l ESC[C n.
  EXPECT_EQ(boundBytes(before, {5, 10}, {}, after, {5, 13}), 3u);
  // Unless the unchanged cell needs a colour of its own.
  at(before, 5, 11) = at(after, 5, 11) = text("m", colour(2));
  EXPECT_EQ(boundBytes(before, {5, 10}, {}, after, {5, 13}), 5u);
}

TEST(ScreenBound, ABlankShowsNoForegroundSoItNeedsNoColour) {
  Snapshot before = blankScreen();
  at(before, 5, 2) = text("x");
  Snapshot after = blankScreen();
  at(after, 5, 1) = text("a", colour(1));
  at(after, 5, 3) = text("b", colour(1));
  // ESC[31m a, the blank in red, b: nothing for the blank's colour.
  EXPECT_EQ(boundBytes(before, {5, 1}, {}, after, {5, 4}), 5u + 3);
}

}  // namespace
}  // namespace bench
