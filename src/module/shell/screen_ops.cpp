/*
 * Draws the title frame and marks, sets colours, and handles pauses and keys for the screens, all
 * through the shell's console and settings. The highlight colour is put on just around a title or
 * mark, and the default colour follows it.
 */
#include <cmath>

#include "console/letter_case.h"
#include "console/number_form.h"
#include "module/shell/shell.h"

namespace qm {

void setColor(Shell& m, float color) { m.con.setColor(static_cast<int>(std::lround(color))); }

void useHighlightColor(Shell& m) { setColor(m, m.settings.highlightColor); }
void useDefaultColor(Shell& m) { setColor(m, m.settings.defaultColor); }

void drawTitleBar(Shell& m) {
  m.con.cls();
  std::string title = m.programTitle + " " + m.programVersion + m.screenTitle;
  // A title of odd length leaves half a column over: it goes to the right side.
  int length = static_cast<int>(glyphCount(title));
  // On 80 columns a title of 51 starts at column 15, with 14 blanks before it and 15 after; one
  // too wide starts at column 1.
  int column = std::max(1, (kCols - length + 1) / 2);
  m.con.locate(3, column);
  useHighlightColor(m);
  m.con.printLine(title);
  useDefaultColor(m);
  m.con.locate(5, 1);
}

void pause(Shell& m) {
  if (m.settings.beepOption == 1) m.con.beep();
  m.con.delay(m.chainShared.slowFlag == 1 ? 1 : 1000);
}

std::string waitKey(Shell& m) {
  std::string key = upperCased(m.con.nextKey());
  // This replaces any failure sentinel in scratchText, so test openFailed before waiting for a
  // key.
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

}  // namespace qm
