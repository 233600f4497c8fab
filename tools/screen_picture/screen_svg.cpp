#include "screen_svg.h"

#include <algorithm>
#include <array>
#include <sstream>

namespace qm {

namespace {

// The font metrics of a terminal with a 15-pixel monospaced font: a cell is 9 pixels wide
// and 18 high, and the baseline lies 14 pixels below the cell's top.
constexpr int kCellWidth = 9;
constexpr int kCellHeight = 18;
constexpr int kBaseline = 14;
constexpr int kMargin = 9;
constexpr int kFontSize = 15;
constexpr std::string_view kBackground = "#0c0c0c";

// The PC's 16 text colours, as the terminal shows them.
constexpr std::array<std::string_view, 16> kPalette = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff",
};

// Colours 16 to 31 are 0 to 15 blinking; any other number is brought into 0 to 31 as the
// terminal does.
int pcColor(int color) { return ((color % 32) + 32) % 32; }

std::string escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// One run of cells of one colour on one row, placed at its cell and stretched to exactly
// its cells, so the grid stays true whatever font the viewer has.
void writeRun(std::ostringstream& svg, int row, int firstCol, const std::u32string& glyphs,
              int color) {
  std::string text;
  for (char32_t g : glyphs) text += utf8(g);
  const int pc = pcColor(color);
  svg << "<text x=\"" << kMargin + (firstCol - 1) * kCellWidth << "\" y=\""
      << kMargin + (row - 1) * kCellHeight + kBaseline << "\" textLength=\""
      << glyphs.size() * kCellWidth << "\" lengthAdjust=\"spacingAndGlyphs\" fill=\""
      << kPalette[pc % 16] << "\">" << escaped(text);
  if (pc >= 16)
    svg << "<animate attributeName=\"opacity\" values=\"1;0\" dur=\"1s\" calcMode=\"discrete\""
           " repeatCount=\"indefinite\"/>";
  svg << "</text>\n";
}

// The runs of a row: cells of one colour next to each other, blanks at their ends left out
// (a blank shows no colour).
void writeRow(std::ostringstream& svg, const Screen& screen, int row) {
  int col = 1;
  while (col <= kCols) {
    if (screen.at(row, col).glyph == U' ') {
      ++col;
      continue;
    }
    const int color = pcColor(screen.at(row, col).color);
    const int first = col;
    std::u32string glyphs;
    int lastInk = col;
    while (col <= kCols) {
      const Cell& cell = screen.at(row, col);
      if (cell.glyph != U' ' && pcColor(cell.color) != color) break;
      glyphs += cell.glyph;
      if (cell.glyph != U' ') lastInk = col;
      ++col;
    }
    glyphs.resize(static_cast<std::size_t>(lastInk - first + 1));
    writeRun(svg, row, first, glyphs, color);
    col = lastInk + 1;
  }
}

// The terminal's cursor where the screen's cursor stands: a PC text cursor, a bar under
// the cell, in the grey of colour 7.
void writeCursor(std::ostringstream& svg, const Screen& screen) {
  const int col = std::min(screen.col(), kCols);
  svg << "<rect x=\"" << kMargin + (col - 1) * kCellWidth << "\" y=\""
      << kMargin + (screen.row() - 1) * kCellHeight + kCellHeight - 3 << "\" width=\"" << kCellWidth
      << "\" height=\"2\" fill=\"" << kPalette[7] << "\"/>\n";
}

}  // namespace

std::string screenSvg(const Screen& screen, std::string_view title) {
  const int width = 2 * kMargin + kCols * kCellWidth;
  const int height = 2 * kMargin + kRows * kCellHeight;
  std::ostringstream svg;
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
      << "\" viewBox=\"0 0 " << width << ' ' << height << "\" role=\"img\">\n"
      << "<title>" << escaped(title) << "</title>\n"
      << "<rect width=\"100%\" height=\"100%\" rx=\"6\" fill=\"" << kBackground << "\"/>\n"
      << "<g font-family=\"'DejaVu Sans Mono', Menlo, Consolas, 'Liberation Mono', monospace\" "
         "font-size=\""
      << kFontSize << "\" xml:space=\"preserve\">\n";
  for (int row = 1; row <= kRows; ++row) writeRow(svg, screen, row);
  svg << "</g>\n";
  writeCursor(svg, screen);
  svg << "</svg>\n";
  return svg.str();
}

}  // namespace qm
