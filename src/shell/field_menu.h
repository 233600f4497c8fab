// The field menu, for any module's entries: one screen with every field of the entry in view,
// each under its key with its current value; one key runs that field's own screens, which
// store what they accept at once, and the menu shows the entry again. Q or ESC leaves.
//
// Also the pieces those field screens share: a prompt that offers the field's current value
// (ENTER alone keeps it), asked again with the reason while the answer is refused.
//
// A module builds its menu as a table of `MenuField`s over its own record, each value and
// edit a closure over the module's state, and hands it to `runFieldMenu`.
//
// Layer: part of the shell (shell/); it uses the console model only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys_row.h"
#include "shell/shell.h"

namespace qm {

struct MenuField {
  char key;           // '1' to '9', then 'A' onwards; never Q, which leaves the menu
  std::string label;  // "Short Description"
  std::function<std::string()> value;  // the current value as the menu shows it
  std::function<void()> edit;          // the field's screens
  // A half field takes half a row (40 columns); two half fields in a row share one.
  bool half = false;
  // What the value means, shown after it in the default colour (a type value's label).
  std::function<std::string()> note = {};
};

struct FieldMenu {
  std::string_view title;             // the screen title, ": Edit Object"
  std::function<std::string()> head;  // row 5: what the entry is ("Item#  3021")
  std::vector<MenuField> fields;
};

// Rows 6 to 22 hold the fields in table order, a full field a row and half fields two a
// row; row 23 says which keys act. Each key shows the entry anew after its field's screens.
void runFieldMenu(Shell& m, const FieldMenu& menu);
// The menu's rows as they stand, one text a row from row 6: for the tests and the module
// that wants to know where a field lands. A value is cut to the columns it has.
std::vector<std::string> fieldMenuRows(const FieldMenu& menu);

// The key line of row 23 of the menu.
inline constexpr std::string_view kFieldMenuKeys =
    "Press a field's key to change it, or Q to return.";
// What row 24 of the menu says ENTER and ESC do there.
inline constexpr std::string_view kFieldMenuHelp =
    "ESC leaves as Q does; in a field, ENTER alone keeps the value it offers.";
// What every field screen of the menu says on row 24 about its prompt.
inline constexpr std::string_view kKeptValueHelp = kOfferedLineKeys;

// A field screen's rows under its header for a prompt that offers the value held: `example`
// on row 7, what the prompt does with ENTER and typing on row 24, and the cursor on row 6
// where the prompt goes.
void drawKeptValuePrompt(Shell& m, std::string_view example);

// At most `columns` characters of the text as the screen shows them.
std::string fittedText(std::string_view text, std::size_t columns);
// The text broken at blanks into rows of at most `columns` characters as the screen shows
// them, so that no word of a question or message is cut at the screen's edge; a word longer
// than a row is broken where the row ends.
std::vector<std::string> wrappedRows(std::string_view text, std::size_t columns);
// The text printed so from column 1 of `row` on at most `rows` rows (the last one cut when it
// needs more); the cursor then stands on the row after the last one printed.
void printWrapped(Shell& m, int row, std::string_view text, int rows = 2);

// The line editor after `prompt` at the cursor, offering `current`: ENTER alone gives
// `current` back whole (even beyond the 255 characters a typed line holds).
std::string askKeepingLine(Shell& m, std::string_view prompt, const std::string& current);
// The same as the input of one answer: the prompt and "? ", the answer read as one text
// item (up to a comma unless in double quotes) when it was changed.
std::string askKeepingText(Shell& m, std::string_view prompt, const std::string& current);

// A field screen's refusal: on `row` in the highlight colour (the row blanked first; a long
// one goes on over the rows below, at most `rows` in all, broken at blanks), with a beep when
// the settings ask for one. Nothing for an empty text. The cursor stays where it was.
void showRefusal(Shell& m, int row, std::string_view refusal, int rows = 3);

// One field's screen asked until its answer is accepted: `draw` draws the screen and leaves
// the cursor where the prompt goes, `ask` reads the answer (offering what it likes), and
// `judge` says why an answer is refused ("" accepts it); the refusal stands on row 8 the
// next time round. Row 24 says `help`: how the prompt takes its answer. Returns the accepted
// answer.
std::string askUntilAccepted(Shell& m, const std::function<void()>& draw,
                             const std::function<std::string()>& ask,
                             const std::function<std::string(const std::string&)>& judge,
                             std::string_view help = kKeptValueHelp);

}  // namespace qm
