// The 80 x 25 text screen as the programs see it: a grid of cells, a cursor and the
// current foreground colour. Everything a screen routine draws lands here first; the
// terminal backend only shows this model afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qm {

constexpr int kRows = 25;
constexpr int kCols = 80;

struct Cell {
  char32_t glyph = U' ';  // what is shown: a Unicode code point
  int color = 7;          // foreground colour 0-31 (16-31 blink)
  bool operator==(const Cell&) const = default;
};

class Screen {
 public:
  Screen();

  // Blanks every cell and puts the cursor at row 1, column 1.
  void clear();
  // Blanks a whole row in the current colour; the cursor stays where it is.
  void blankRow(int row);
  // Rows and columns count from 1. Values outside the screen are brought inside it.
  void locate(int row, int col);
  void setColor(int color);
  int color() const { return color_; }
  // Prints bytes at the cursor. Past column 80 the text wraps to the next row; ending
  // the line (or wrapping) on row 25 scrolls the whole grid up one row.
  void print(std::string_view bytes, bool endLine = false);
  void endLine();

  int row() const { return row_; }
  // The column the next character goes to (81 when the last one filled column 80).
  int col() const { return col_; }
  const Cell& at(int row, int col) const { return cells_[row - 1][col - 1]; }
  // The text of a row as UTF-8, trailing blanks removed.
  std::string rowText(int row) const;
  // The colour of the cell at (row, col).
  int colorAt(int row, int col) const { return at(row, col).color; }
  // Counts the scrolls since construction; lets an editor follow text that moved up.
  long scrollCount() const { return scrolls_; }

  // Rows changed since the last markClean(), for the terminal's incremental update.
  bool rowDirty(int row) const { return dirty_[row - 1]; }
  void markClean();
  void markAllDirty();

  // Called after every change of the grid, and just before each clear (tests watch
  // transient lines with them).
  std::function<void()> onChange;
  std::function<void()> beforeClear;

 private:
  void put(char32_t glyph);
  void newLine();
  void scroll();
  void changed();
  // A row of blanks in the current colour, made again only when the colour has changed.
  const std::array<Cell, kCols>& blanks();

  std::array<std::array<Cell, kCols>, kRows> cells_;
  std::array<Cell, kCols> blanks_;
  std::array<bool, kRows> dirty_{};
  int row_ = 1;
  int col_ = 1;
  int color_ = 7;
  long scrolls_ = 0;
};

// Decodes bytes into the code points the screen shows: a valid UTF-8 sequence is one
// character, a control character or any other byte is shown by its code-page-437 glyph.
std::u32string decodeForScreen(std::string_view bytes);
// The number of glyphs, and so of cells, the bytes take on the screen.
std::size_t glyphCount(std::string_view bytes);
// The glyph of code page 437 for one byte (control characters as their symbols).
char32_t cp437Glyph(unsigned char byte);
// UTF-8 text of one code point.
std::string utf8(char32_t cp);

}  // namespace qm
