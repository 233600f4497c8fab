// The two prompted inputs, written once for every screen: the line editor, the input of
// one answer (the prompt followed by "? ") and the line input (the prompt alone).
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"

namespace qm {

constexpr std::size_t kMaxLine = 255;

// Edits one line at the cursor: BACKSPACE and Left erase the last character, ESC erases
// the line, ENTER ends it and moves the cursor to column 1 of the next row.
std::string readLine(Console& con);
// The same, with a text offered as the line (at most its first 255 characters): ENTER alone
// gives it back; a typed character replaces it whole; BACKSPACE and Left erase from its end,
// Right and End take it up as typed, so that typing goes on after it.
std::string readLine(Console& con, std::string_view offered);
// The same with `typed` standing as the start of the answer, as if typed: a key goes on after
// it and BACKSPACE erases it (a menu's first key that begins a longer answer).
std::string readLineAfter(Console& con, std::string_view typed);

// Prompt alone, then the whole typed line.
std::string inputLine(Console& con, std::string_view prompt);
// Prompt and "? ", then the answer as one text item.
std::string inputText(Console& con, std::string_view prompt);
// Prompt and "? ", then the answer read as a number.
float inputNumber(Console& con, std::string_view prompt);

// One text item of a line: leading blanks dropped, up to the first comma or the end;
// an item typed in double quotes runs to the closing quote and keeps its commas.
std::string textItem(std::string_view line);

}  // namespace qm
