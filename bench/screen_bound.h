// The least a screen change can cost an ANSI terminal (xterm and its kind), as a bound the
// bytes a program sends are set against: what the user sees before and after, the cursor's
// places and the terminal's pen, and the fewest bytes that turn the one into the other when
// the cells are written in reading order (rows top to bottom, each left to right).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

constexpr uint32_t kDefaultColour = 0xFFFFFFFF;  // the terminal's own foreground or background
constexpr uint32_t kIndexed = 0x1000000;         // kIndexed | n: palette colour n; else RGB

// Attribute bits of a cell's look.
constexpr unsigned kBold = 1, kUnderline = 2 | 4, kItalic = 8, kBlink = 16, kReverse = 32;
// What a blank shows of its look: the rest does not show without a glyph.
constexpr unsigned kBlankShows = kUnderline | kReverse;

// One cell as the user sees it. A blank carries no foreground and only the attributes it
// shows, so two cells that look the same compare equal.
struct Shown {
  std::string text = " ";  // UTF-8
  uint32_t fg = 0, bg = kDefaultColour;
  unsigned attrs = 0;
  bool operator==(const Shown&) const = default;
};

constexpr int kScreenRows = 25, kScreenCols = 80;
using Snapshot = std::vector<Shown>;  // row-major, kScreenRows x kScreenCols

// The look the next character written takes.
struct Pen {
  uint32_t fg = kDefaultColour, bg = kDefaultColour;
  unsigned attrs = 0;
  bool operator==(const Pen&) const = default;
};

struct Place {
  int row = 1, col = 1;  // from 1; col kScreenCols + 1: just past the last column (wrap pending)
  bool operator==(const Place&) const = default;
};

// The shortest SGR sequence that takes the pen from one look to the other (0 when equal):
// the attributes that differ, or a reset followed by those the new look has.
std::size_t sgrBytes(const Pen& from, const Pen& to);

// The fewest bytes that take the cursor from one place to another: absolute, row and column
// addresses, relative moves, CR, LF, BS, reverse index, tabs (stops every 8 columns).
std::size_t moveBytes(Place from, Place to);

// The bound of one screen change: every cell that looks different written once, in reading
// order, each in its look (an SGR where the pen differs), with the moves between; unchanged
// cells rewritten where that is shorter than moving over them; erase to the end of the row
// (ESC [ K) and erase below (ESC [ J) where they serve, in the pen's background; the cursor
// taken to its place at the end. The least over all such ways of writing, not one guess.
std::size_t boundBytes(const Snapshot& before, Place cursorBefore, const Pen& penBefore,
                       const Snapshot& after, Place cursorAfter);

}  // namespace bench
