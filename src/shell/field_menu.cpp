/*
 * Shows a record's fields as a screen of keyed rows and runs the closure behind the key pressed.
 * The layout is worked out anew from the menu's table at each drawing and shared with the
 * plain-text rows, so both place a field on the same row. Values are cut by glyphs, not bytes,
 * since one character on the screen may take several bytes. The prompts below serve the fields'
 * own screens: draw, show the last refusal, ask, judge, and round again until the judge has no
 * objection.
 */
#include "shell/field_menu.h"

#include "console/input.h"
#include "console/keys.h"
#include "console/screen.h"

namespace qm {

namespace {

constexpr int kFirstFieldRow = 6;
constexpr int kLastFieldRow = 22;
constexpr std::size_t kHalf = kCols / 2;

std::string keyLabel(const MenuField& f) { return std::string(1, f.key) + ") " + f.label + ": "; }

// The menu's rows: each a list of the fields on it, one or two.
std::vector<std::vector<const MenuField*>> layOut(const FieldMenu& menu) {
  // The rows point into menu.fields, so they hold only while that vector lives and does not grow.
  std::vector<std::vector<const MenuField*>> rows;
  for (const MenuField& f : menu.fields) {
    // A half field joins only a row that holds exactly one other half field. Three half fields and
    // then a full one give three rows: a pair, a lone half, and the full field.
    const bool joins =
        f.half && !rows.empty() && rows.back().size() == 1 && rows.back().front()->half;
    if (joins) {
      rows.back().push_back(&f);
    } else {
      rows.push_back({&f});
    }
  }
  return rows;
}

// One field in its columns: its key and label, then as much of its value as fits.
void drawField(Shell& m, int row, int column, std::size_t width, const MenuField& f) {
  const std::string label = fittedText(keyLabel(f), width);
  // Room is counted in decoded characters, not bytes. A label of 9 characters in a full row of 80
  // leaves 71 for the value.
  const std::size_t room = width - decodeForScreen(label).size();
  m.con.locate(row, column);
  m.con.print(label);
  useHighlightColor(m);
  // A half field leaves the column between it and its neighbour blank.
  const std::size_t valueRoom = column == 1 && width == kHalf ? room - 1 : room;
  const std::string value = fittedText(f.value(), valueRoom);
  m.con.print(value);
  useDefaultColor(m);
  if (!f.note) return;
  const std::size_t left = valueRoom - decodeForScreen(value).size();
  // The note's own three leading blanks need room first, so with 3 columns or fewer nothing of it
  // would show; with 10 left, 7 go to the note.
  if (left > 3) m.con.print(fittedText("   " + f.note(), left));
}

std::string fieldText(const MenuField& f) {
  return keyLabel(f) + f.value() + (f.note ? "   " + f.note() : "");
}

void drawMenu(Shell& m, const FieldMenu& menu) {
  drawScreenHeader(m, menu.title);
  m.con.locate(5, 1);
  useHighlightColor(m);
  m.con.print(fittedText(menu.head(), kCols));
  useDefaultColor(m);
  int row = kFirstFieldRow;
  for (const auto& fields : layOut(menu)) {
    // Seventeen rows fit, 6 to 22; drawing more would run over the key line on row 23.
    if (row > kLastFieldRow) break;
    // A lone half field takes the other branch, so it keeps to the left 40 columns instead of
    // spreading over the row.
    if (fields.size() == 1 && !fields.front()->half) {
      drawField(m, row, 1, kCols, *fields.front());
    } else {
      for (std::size_t i = 0; i < fields.size(); ++i) {
        drawField(m, row, 1 + static_cast<int>(i * kHalf), kHalf, *fields[i]);
      }
    }
    ++row;
  }
  m.con.locate(23, 1);
  m.con.print(kFieldMenuKeys);
  showKeysRow(m.con, kFieldMenuHelp);
}

}  // namespace

std::string fittedText(std::string_view text, std::size_t columns) {
  if (glyphCount(text) <= columns) return std::string(text);
  // Cut by the bytes that make up the glyphs kept, so that what is kept stays the bytes
  // it was (a byte shown by the code page is one glyph of one byte).
  std::string out;
  std::size_t glyphs = 0;
  for (std::size_t i = 0; i < text.size() && glyphs < columns; ++glyphs) {
    std::size_t n = 1;
    const auto lead = static_cast<unsigned char>(text[i]);
    // The length a UTF-8 lead byte announces. The bytes are taken together only if glyphCount sees
    // one glyph in them; otherwise the lead byte counts alone. C3 A9 is kept or dropped as a pair,
    // but C3 before a blank is one glyph of its own.
    const std::size_t want = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 1;
    if (want > 1 && glyphCount(text.substr(i, want)) == 1) n = want;
    out.append(text.substr(i, n));
    i += n;
  }
  return out;
}

std::vector<std::string> wrappedRows(std::string_view text, std::size_t columns) {
  std::vector<std::string> rows;
  std::string row;
  std::size_t shown = 0;  // the glyphs of `row`
  auto endRow = [&] {
    rows.push_back(row);
    row.clear();
    shown = 0;
  };
  // The test is <= so that an empty text still makes one pass, and the rows then hold one empty
  // row. Blanks at the start of a row are dropped, while a second blank between words stays.
  for (std::size_t i = 0; i <= text.size();) {
    std::size_t end = text.find(' ', i);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(i, end - i);
    i = end + 1;
    std::size_t length = glyphCount(word);
    // The 1 is the blank before the word. In 11 columns "hello brave world" gives "hello brave"
    // and "world", as 5 + 1 + 5 just fits; in 10 columns each word has its own row.
    if (shown > 0 && shown + 1 + length > columns) endRow();
    if (shown > 0) {
      row += ' ';
      ++shown;
    }
    // Only a word longer than a whole row gets here, and it starts on an empty one: 25 glyphs in
    // 10 columns become 10, 10 and 5. The columns must be at least 1, or nothing would come off
    // the word and the loop would not end.
    while (length > columns - shown) {
      const std::string part = fittedText(word, columns - shown);
      row += part;
      endRow();
      word.remove_prefix(part.size());
      length = glyphCount(word);
    }
    row += word;
    shown += length;
  }
  if (shown > 0 || rows.empty()) endRow();
  return rows;
}

void printWrapped(Shell& m, int row, std::string_view text, int rows) {
  const std::vector<std::string> wrapped = wrappedRows(text, kCols);
  for (int i = 0; i < rows && i < static_cast<int>(wrapped.size()); ++i) {
    std::string shown = wrapped[static_cast<std::size_t>(i)];
    // What does not fit the rows given is cut, the last row ending at the screen's edge.
    if (i == rows - 1 && wrapped.size() > static_cast<std::size_t>(rows)) {
      // Joining the leftover rows again fills the last row up to the edge, where stopping at the
      // word break would hide text that still has room.
      for (std::size_t j = static_cast<std::size_t>(rows); j < wrapped.size(); ++j) {
        shown += " " + wrapped[j];
      }
      shown = fittedText(shown, kCols);
    }
    m.con.screen().blankRow(row + i);
    m.con.locate(row + i, 1);
    m.con.print(shown);
  }
  m.con.locate(row + std::min(rows, static_cast<int>(wrapped.size())), 1);
}

std::vector<std::string> fieldMenuRows(const FieldMenu& menu) {
  std::vector<std::string> rows;
  for (const auto& fields : layOut(menu)) {
    std::string row;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const bool half = fields.size() > 1 || fields.front()->half;
      const std::size_t width = half ? kHalf : kCols;
      std::string text = fieldText(*fields[i]);
      // The left half is cut to 39 of its 40 columns, so a blank stays before its neighbour, as on
      // the screen.
      text = fittedText(text, half && i == 0 ? width - 1 : width);
      if (i > 0) row.resize(kHalf, ' ');
      row += text;
    }
    rows.push_back(row);
  }
  return rows;
}

void runFieldMenu(Shell& m, const FieldMenu& menu) {
  for (;;) {
    drawMenu(m, menu);
    const std::string key = waitKey(m);
    // Leaving is tested before the fields, so a field keyed Q could not be reached. Of two fields
    // with the same key the first in the table runs.
    if (key == "Q" || key == keys::kEscape) return;
    for (const MenuField& f : menu.fields) {
      if (key.size() == 1 && key[0] == f.key) {
        f.edit();
        break;
      }
    }
  }
}

std::string askKeepingLine(Shell& m, std::string_view prompt, const std::string& current) {
  m.con.print(prompt);
  const std::string offered = current.substr(0, kMaxLine);
  std::string line = readLine(m.con, offered);
  // The line is compared with what was offered, not with the whole value: a value of 300
  // characters comes back whole after ENTER alone, but once changed only the typed line is left of
  // it.
  return line == offered ? current : line;
}

std::string askKeepingText(Shell& m, std::string_view prompt, const std::string& current) {
  m.con.print(std::string(prompt) + "? ");
  const std::string offered = current.substr(0, kMaxLine);
  std::string line = readLine(m.con, offered);
  // Only a changed answer goes through textItem. A stored "red, blue" that is kept is not cut at
  // its comma, while the same kind of text typed anew is.
  return line == offered ? current : textItem(line);
}

void drawKeptValuePrompt(Shell& m, std::string_view example) {
  m.con.locate(7, 1);
  m.con.printLine(example);
  showKeysRow(m.con, kKeptValueHelp);
  // The cursor is set last because the lines above moved it, and the caller prints its prompt
  // where it stands.
  m.con.locate(6, 1);
}

void showRefusal(Shell& m, int row, std::string_view refusal, int rows) {
  if (refusal.empty()) return;
  // A reason longer than its row goes on over the rows below, broken at a blank: it is said
  // whole (the longest, a shop keeper's, takes three).
  const int cursorRow = m.con.screen().row(), cursorCol = m.con.screen().col();
  useHighlightColor(m);
  // The cap keeps the text on the screen: starting on row kRows leaves one row, whatever the
  // caller allowed.
  printWrapped(m, row, refusal, std::min(rows, kRows - row + 1));
  useDefaultColor(m);
  m.con.locate(cursorRow, cursorCol);
  beepIfChosen(m);
}

std::string askUntilAccepted(Shell& m, const std::function<void()>& draw,
                             const std::function<std::string()>& ask,
                             const std::function<std::string(const std::string&)>& judge,
                             std::string_view help) {
  std::string refusal;
  for (;;) {
    draw();
    showKeysRow(m.con, help);
    // The refusal comes after the drawing, which could wipe it, and before the question, which
    // relies on the cursor being put back.
    showRefusal(m, 8, refusal);
    std::string answer = ask();
    refusal = judge(answer);
    if (refusal.empty()) return answer;
  }
}

}  // namespace qm
