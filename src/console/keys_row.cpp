/*
 * Prints a key hint on one row and puts the cursor back; an input's hint goes up only over blank
 * rows and is removed only while its row still reads the same.
 */
#include "console/keys_row.h"

#include <string>

#include "console/screen.h"

namespace qm {

namespace {

// The glyphs of `text` that fit one row.
std::string cut(std::string_view text) {
  std::string out;
  std::size_t glyphs = 0;
  for (std::size_t i = 0; i < text.size() && glyphs < kCols; ++glyphs) {
    // Continuation bytes (10xxxxxx) stay with their lead byte, so a three-byte character counts as
    // one glyph and is not split.
    std::size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    out.append(text.substr(i, n));
    i += n;
  }
  return out;
}

void printAt(Console& con, int row, std::string_view text) {
  Screen& s = con.screen();
  const int r = s.row(), c = s.col();
  s.blankRow(row);
  s.locate(row, 1);
  s.print(cut(text));
  s.locate(r, c);
}

}  // namespace

void showKeysRow(Console& con, std::string_view text, int row) { printAt(con, row, text); }

bool showInputKeys(Console& con, std::string_view text) {
  Screen& s = con.screen();
  if (s.row() >= kKeysRow || !s.rowText(kKeysRow).empty() || !s.rowText(kKeysRow + 1).empty()) {
    return false;
  }
  printAt(con, kKeysRow, text);
  return true;
}

void takeInputKeysAway(Console& con, std::string_view text) {
  Screen& s = con.screen();
  // Compared in its cut form, as printed; a row that has changed since is left alone.
  if (s.rowText(kKeysRow) != cut(text)) return;
  const int r = s.row(), c = s.col();
  s.blankRow(kKeysRow);
  s.locate(r, c);
}

}  // namespace qm
