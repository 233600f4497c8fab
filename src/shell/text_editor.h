// The line editor of every text of more than one line (a room's or an exit's description, an
// extra description, a mobile's detailed description): the text with its lines numbered, and
// keys to append lines, insert, change and delete a line, type the text anew, replace a word
// throughout and format the text to the server's line width. ENTER leaves with the text as it stands; ESC leaves it
// as it was.
//
// Layer: part of the shell (shell/); it uses the console model only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/shell.h"

namespace qm {

// The width the format key fills lines to: a line of the text never runs past the 79 columns
// a player's 80-column terminal shows on one row.
inline constexpr std::size_t kServerLineWidth = 79;

struct TextEditor {
  std::function<void()> header;  // draws rows 1 to 5 (the title, the entry)
  std::string label;             // row 6: "Description of room 3007:"
  // Why the server could not hold the text as it would stand ("" when it can): a change that
  // would make it so is not made, and the reason is said.
  std::function<std::string(const std::string& text)> refusal;
};

// Edits `text` (lines each ended by a line break, as a record holds it) and returns it.
std::string editText(Shell& m, const TextEditor& editor, const std::string& text);

// The pieces of the editor, for its tests and for screens that show a text.
std::vector<std::string> textLines(const std::string& text);
std::string joinedLines(const std::vector<std::string>& lines);
// Every whole word `word` of the lines replaced by `with`; the count of words replaced.
int replaceWord(std::vector<std::string>& lines, std::string_view word, std::string_view with);
// The paragraphs of the lines (runs of lines between empty lines) filled word by word into
// lines of at most `width` characters; empty lines between paragraphs stay, and a word longer
// than the width stands alone on its line.
std::vector<std::string> formattedLines(const std::vector<std::string>& lines, std::size_t width);

}  // namespace qm
