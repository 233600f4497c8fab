// The row of every screen that says what ENTER and ESC do there, written once for the
// launcher and every module: row 24, the last row a screen draws on, or row 25 below a screen
// whose row 24 holds a row of its own (a browser's keys). A prompted input on a screen that
// says nothing there says what the console's line editor does with the two keys.
#pragma once

#include <string_view>

#include "console/console.h"

namespace qm {

inline constexpr int kKeysRow = 24;

// Shows `text` on the keys row, or on `row` for a screen whose row 24 is its own (blanked
// first, cut to the screen's width); the cursor and the colour stay as they were.
void showKeysRow(Console& con, std::string_view text, int row = kKeysRow);

// A menu of one-key choices (the launcher's, a module's main menu).
inline constexpr std::string_view kMenuKeys = "A letter chooses; ENTER and ESC choose nothing here.";

// What ENTER and ESC do in a prompted input, where the screen does not say it itself.
inline constexpr std::string_view kTypedLineKeys = "ENTER takes the line typed; ESC erases it.";
inline constexpr std::string_view kOfferedLineKeys =
    "ENTER alone keeps the value shown; ESC erases it; typing replaces it.";

// The words of the input's keys, shown while it waits when rows 24 and 25 are both blank and
// the input stands above them; taken away again when it ends (the screen's next rows may be
// printed there). Returns whether they were shown.
bool showInputKeys(Console& con, std::string_view text);
void takeInputKeysAway(Console& con, std::string_view text);

}  // namespace qm
