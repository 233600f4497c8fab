/*
 * Turns bytes into glyphs and keeps them, each with its colour, in a grid of cells that can be
 * read back as UTF-8. Printing decodes high bytes as UTF-8 where they are valid and as code page
 * 437 otherwise, writes at the cursor, and wraps or scrolls at the edges. Rows and columns count
 * from 1, the arrays from 0. The drawing routines share the cursor, the current colour and a dirty
 * flag per row, which stays set until markClean. The inner steps put, newLine and scroll call no
 * onChange; their callers do so once at the end.
 */
#include "console/screen.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace qm {

namespace {

// Code page 437 as the PC shows it, control characters included.
// clang-format off
constexpr char32_t kCp437[256] = {
    U' ',    U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~',
    U'\u2302',
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};
// clang-format on

// Length of the valid UTF-8 sequence starting at i, or 0 when the bytes there are not one.
std::size_t utf8Length(std::string_view s, std::size_t i, char32_t& cp) {
  auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  std::size_t n;
  char32_t min;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    cp = c & 0x1F;
    min = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    cp = c & 0x0F;
    min = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    cp = c & 0x07;
    min = 0x10000;
  } else
    return 0;
  // A sequence cut off by the end of the bytes counts as none, so a character split over two print
  // calls shows as code page glyphs.
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    // Each following byte adds six bits: C3 A9 starts with 3, then (3 << 6) | 0x29 gives U+00E9.
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  // `min` refuses a value written in more bytes than it needs: E0 80 80 decodes to 0, below 0x800.
  // F4 90 80 80 gives 0x110000 and is refused as too large.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

// Calls `show` with each glyph the bytes decode to, in order.
template <typename Show>
void forEachGlyph(std::string_view bytes, Show&& show) {
  for (std::size_t i = 0; i < bytes.size();) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    char32_t cp = 0;
    std::size_t n = c >= 0x80 ? utf8Length(bytes, i, cp) : 0;
    if (n > 0) {
      show(cp);
      i += n;
    } else {
      show(kCp437[c]);
      // Only one byte is passed over, so a valid sequence right behind a stray byte is still
      // found: C3 C3 A9 shows U+251C, then U+00E9.
      ++i;
    }
  }
}

}  // namespace

char32_t cp437Glyph(unsigned char byte) { return kCp437[byte]; }

// Counts screen columns rather than bytes: a valid two-byte sequence is 1, and so is a control
// character, since it has a glyph too.
std::size_t glyphCount(std::string_view bytes) {
  std::size_t n = 0;
  forEachGlyph(bytes, [&](char32_t) { ++n; });
  return n;
}

std::u32string decodeForScreen(std::string_view bytes) {
  std::u32string out;
  // A glyph takes at least one byte, so this is always room enough.
  out.reserve(bytes.size());
  forEachGlyph(bytes, [&](char32_t glyph) { out.push_back(glyph); });
  return out;
}

// U+2500 takes the three-byte branch and becomes E2 94 80.
std::string utf8(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

Screen::Screen() { markAllDirty(); }

void Screen::changed() {
  if (onChange) onChange();
}

void Screen::clear() {
  // Runs while the cells still hold the old picture.
  if (beforeClear) beforeClear();
  // One blank row, copied into each: cheaper than filling every cell on its own.
  const auto& blank = blanks();
  for (auto& row : cells_) std::memcpy(row.data(), blank.data(), sizeof row);
  row_ = col_ = 1;
  markAllDirty();
  changed();
}

// Rows are copied as bytes.
static_assert(std::is_trivially_copyable_v<Cell>);

const std::array<Cell, kCols>& Screen::blanks() {
  // The row is always filled as a whole, so its first cell tells whether the colour has changed
  // since.
  if (blanks_[0] != Cell{U' ', color_}) blanks_.fill(Cell{U' ', color_});
  return blanks_;
}

// A row out of range is clamped, so 0 blanks row 1. The cursor stays where it is.
void Screen::blankRow(int row) {
  const int r = std::clamp(row, 1, kRows);
  std::memcpy(cells_[r - 1].data(), blanks().data(), sizeof cells_[r - 1]);
  dirty_[r - 1] = true;
  changed();
}

void Screen::locate(int row, int col) {
  row_ = std::clamp(row, 1, kRows);
  col_ = std::clamp(col, 1, kCols);
}

void Screen::setColor(int color) { color_ = color; }

// Every row's content moves, so all become dirty. The cursor is left alone, and the new bottom row
// takes the current colour.
void Screen::scroll() {
  std::move(cells_.begin() + 1, cells_.end(), cells_.begin());
  cells_[kRows - 1].fill(Cell{U' ', color_});
  ++scrolls_;
  markAllDirty();
}

void Screen::newLine() {
  col_ = 1;
  if (row_ == kRows) {
    scroll();
  } else {
    ++row_;
  }
}

void Screen::put(char32_t glyph) {
  // After the last column col_ rests at kCols + 1, and the wrap waits for the next glyph. Text
  // that exactly fills the bottom row therefore does not scroll by itself.
  if (col_ > kCols) newLine();
  cells_[row_ - 1][col_ - 1] = Cell{glyph, color_};
  dirty_[row_ - 1] = true;
  ++col_;
}

void Screen::print(std::string_view bytes, bool endLine) {
  // Straight onto the grid, plain characters a stretch at a time: printing is what every
  // screen does most.
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  while (p < end) {
    // Bytes of a UTF-8 sequence are all 0x80 or above, so taking the whole run of them never cuts
    // a sequence in two.
    if (static_cast<unsigned char>(*p) >= 0x80) {
      const char* other = p;
      while (other < end && static_cast<unsigned char>(*other) >= 0x80) ++other;
      forEachGlyph(std::string_view(p, static_cast<std::size_t>(other - p)),
                   [this](char32_t glyph) { put(glyph); });
      p = other;
      continue;
    }
    if (col_ > kCols) newLine();
    Cell* out = &cells_[row_ - 1][col_ - 1];
    // At least 1, because the wrap above leaves col_ at most kCols: in the last column it is
    // exactly 1. The byte at p is plain here, so each pass moves on.
    const std::ptrdiff_t room = std::min<std::ptrdiff_t>(kCols - col_ + 1, end - p);
    std::ptrdiff_t n = 0;
    while (n < room && static_cast<unsigned char>(p[n]) < 0x80) {
      out[n] = Cell{kCp437[static_cast<unsigned char>(p[n])], color_};
      ++n;
    }
    dirty_[row_ - 1] = true;
    col_ += static_cast<int>(n);
    p += n;
  }
  // After a full row this is the only line change, so no empty row follows it.
  if (endLine) newLine();
  changed();
}

void Screen::endLine() {
  newLine();
  changed();
}

// `row` must lie within 1 to kRows, as it is not clamped here. Blanks at the end are dropped
// whatever their colour, so an empty row gives an empty string, but a no-break space (byte 0xFF)
// is kept.
std::string Screen::rowText(int row) const {
  const auto& cells = cells_[row - 1];
  int last = kCols;
  while (last > 0 && cells[last - 1].glyph == U' ') --last;
  std::string s;
  for (int c = 0; c < last; ++c) s += utf8(cells[c].glyph);
  return s;
}

void Screen::markClean() { dirty_.fill(false); }
void Screen::markAllDirty() { dirty_.fill(true); }

}  // namespace qm
