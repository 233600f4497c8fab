/*
 * Draws the frame and rows that screens share and reads their keys, working on the console and
 * settings held in Shell. The usual path is drawScreenHeader, which clears the screen and leaves
 * the cursor on row 5, then calls that each place their own row, then waitKey. Colour is a lasting
 * state of the console, so the routines that print a value in the highlight colour go back to the
 * default colour before they return.
 */
#include <cmath>

#include "cli/count_words.h"
#include "console/letter_case.h"
#include "console/keys_row.h"
#include "console/number_form.h"
#include "shell/field_menu.h"
#include "shell/shell.h"

namespace qm {

void setColor(Shell& m, float color) { m.con.setColor(static_cast<int>(std::lround(color))); }

void useHighlightColor(Shell& m) { setColor(m, m.settings.highlightColor); }
void useDefaultColor(Shell& m) { setColor(m, m.settings.defaultColor); }

void drawTitleBar(Shell& m) {
  m.con.cls();
  std::string title = m.programTitle + " " + m.programVersion + m.screenTitle;
  // A title of odd length leaves half a column over: it goes to the right side.
  int length = static_cast<int>(glyphCount(title));
  // With 80 columns a title of 21 glyphs starts at column 30. A title as wide as the screen or
  // wider would give 0 or less, so the start is held at column 1.
  int column = std::max(1, (kCols - length + 1) / 2);
  m.con.locate(3, column);
  useHighlightColor(m);
  m.con.printLine(title);
  useDefaultColor(m);
  m.con.locate(5, 1);
}

namespace {

// A slowFlag of 1 picks the short delay, 1 instead of 1000.
int pauseLength(const Shell& m) { return m.chainShared.slowFlag == 1 ? 1 : 1000; }

}  // namespace

void beepIfChosen(Shell& m) {
  if (m.settings.beeps()) m.con.beep();
}

void pause(Shell& m) {
  beepIfChosen(m);
  m.con.delay(pauseLength(m));
}

void pauseUntilKey(Shell& m) {
  beepIfChosen(m);
  m.con.delayUntilKey(pauseLength(m));
}

// Callers compare with capital letters only. The key also replaces what scratchText held, so the
// outcome of an open, which openFailed() reads there, has to be tested before a key is awaited.
std::string waitKey(Shell& m) {
  std::string key = upperCased(m.con.nextKey());
  m.scratchText = key;
  return key;
}

void printMark(Shell& m, int row, int column, bool on) {
  const int cursorRow = m.con.screen().row();
  const int cursorCol = m.con.screen().col();
  m.con.locate(row, column);
  if (on) {
    useHighlightColor(m);
    m.con.print("*");
    useDefaultColor(m);
  } else {
    m.con.print(" ");
  }
  m.con.locate(cursorRow, cursorCol);
}

void printNumber(Shell& m, float value) { m.con.print(printedNumber(value)); }

// The row is blanked first: a value too long for the row above wraps onto this one, and its
// tail must not read as part of this field.
void showField(Shell& m, int row, std::string_view label, std::string_view value) {
  m.con.screen().blankRow(row);
  m.con.locate(row, 1);
  m.con.print(label);
  useHighlightColor(m);
  m.con.printLine(value);
  useDefaultColor(m);
}

// Unlike showField, this does not blank its row first.
void showVnumRow(Shell& m, std::string_view label, double vnum) {
  m.con.locate(6, 1);
  m.con.print(label);
  useHighlightColor(m);
  // A vnum is a whole number, shown with all its digits.
  m.con.print(printedWholeNumber(vnum));
  m.con.printLine();
  useDefaultColor(m);
}

void showCompileProgress(Shell& m, std::string_view what, int n) {
  m.con.locate(6, 1);
  m.con.print("Compiling " + std::string(what) + " ");
  printNumber(m, static_cast<float>(n));
  m.con.printLine(" of 100.");
}

// Draws over the caller's screen and leaves screenTitle changed, so the caller has to set its own
// title again and redraw.
bool confirmed(Shell& m, std::string_view title, std::string_view question) {
  drawScreenHeader(m, title);
  printWrapped(m, 6, question);
  showKeysRow(m.con, kNoByDefaultKeys);
  return waitKey(m) == "Y";
}

void showTextStart(Shell& m, int row, std::string_view label, const std::string& text,
                   int rows, bool present) {
  std::vector<std::string> lines;
  // A final LF opens no further line: "a\nb\n" counts 2 lines, and "a\n\nb" counts 3.
  for (std::size_t start = 0; start < text.size();) {
    std::size_t lf = text.find('\n', start);
    if (lf == std::string::npos) lf = text.size();
    lines.push_back(text.substr(start, lf - start));
    start = lf + 1;
  }
  const std::string count = countOf(static_cast<long long>(lines.size()), "line", "lines");
  showField(m, row, label, present ? count : "");
  for (int i = 0; i < rows; ++i) {
    const auto at = static_cast<std::size_t>(i);
    std::string shown;
    // The last row is given up for the count only when the lines do not fit. With 3 rows and 5
    // lines, two lines are shown and the third row says 3 more.
    if (i == rows - 1 && lines.size() > static_cast<std::size_t>(rows)) {
      shown = "... and " + std::to_string(lines.size() - at) + " more lines";
    } else if (at < lines.size()) {
      shown = lines[at].substr(0, kCols - 2);
    }
    // Rows past the end of the text are written too, as empty fields, which blanks whatever stood
    // there.
    showField(m, row + 1 + i, "  ", shown);
  }
}

void drawScreenHeader(Shell& m, std::string_view title) {
  m.screenTitle = title;
  drawTitleBar(m);
}

}  // namespace qm
