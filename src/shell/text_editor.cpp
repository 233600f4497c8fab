/*
 * Lets the builder edit a text of several lines by typed commands. editText splits the text into
 * lines, then draws, reads an answer and acts on it until an answer ends the session, and gives
 * the lines back joined by LF. One Session carries the lines, the scroll position and the message
 * between the steps. Commands build a changed list of lines and hand it to tryLines, which puts it
 * in the session only when the editor's refusal check has no objection. Lines are numbered from 1
 * on the screen and from 0 in the code.
 */
#include "shell/text_editor.h"

#include <algorithm>
#include <optional>

#include "cli/count_words.h"
#include "console/input.h"
#include "console/keys.h"
#include "console/keys_row.h"
#include "console/screen.h"
#include "shell/field_menu.h"

namespace qm {

namespace {

constexpr int kFirstTextRow = 7;
constexpr int kTextRows = 14;  // rows 7 to 20
constexpr int kMessageRow = 21;
constexpr int kPromptRow = 22;
constexpr int kKeysRow = 23;
constexpr std::string_view kKeys =
    "A append  I n insert  C n change  D n delete  R replace a word  F format  + -";
constexpr std::string_view kHelp =
    "ENTER alone keeps the text and leaves; ESC erases; a line typed starts it anew.";
// Away from the command prompt the commands are not read, and ENTER alone does what these say.
constexpr std::string_view kTypingHelp =
    "ENTER alone puts in an empty line; ESC erases the line typed; @ alone ends.";
constexpr std::string_view kChangeHelp = "ENTER alone keeps the line; ESC erases it; typing replaces it.";
constexpr std::string_view kAskHelp = "ENTER alone changes nothing; ESC erases what is typed.";
constexpr std::string_view kReplaceHelp =
    "ENTER alone takes the word out wherever it stands; ESC erases what is typed.";

struct Session {
  Shell& m;
  const TextEditor& editor;
  std::vector<std::string> lines;
  int first = 0;  // the line shown on the first text row
  std::string message;
  bool refused = false;
  std::string_view asking;  // what ENTER alone does at a prompt other than the commands
};

// Ends with the cursor at the start of the prompt row, so callers draw first and then print their
// question. Text rows without a line are not blanked here; editor.header() is relied on to clear
// them.
void draw(Session& s) {
  Shell& m = s.m;
  s.editor.header();
  m.con.locate(6, 1);
  m.con.print(fittedText(
      s.editor.label + " (" + countOf(static_cast<long long>(s.lines.size()), "line", "lines") + ")",
      kCols));
  const int count = static_cast<int>(s.lines.size());
  // Callers set `first` without checking it, and it is brought into range here. With 20 lines the
  // range is 0 to 6, so + from the top asks for 14 and gets 6; a deletion that shortens the text
  // is caught the same way.
  s.first = std::clamp(s.first, 0, std::max(0, count - kTextRows));
  for (int i = 0; i < kTextRows && s.first + i < count; ++i) {
    std::string number = std::to_string(s.first + i + 1);
    // Numbers up to 999 take three columns, which with the blank after them make the 4 columns
    // taken off the text's width. The test keeps the unsigned subtraction from wrapping round for
    // a longer number.
    number.insert(0, number.size() < 3 ? 3 - number.size() : 0, ' ');
    m.con.locate(kFirstTextRow + i, 1);
    m.con.print(number + " ");
    useHighlightColor(m);
    m.con.print(fittedText(s.lines[static_cast<std::size_t>(s.first + i)], kCols - 4));
    useDefaultColor(m);
  }
  if (count == 0) {
    m.con.locate(kFirstTextRow, 1);
    m.con.print("(no lines: A appends some)");
  }
  if (!s.message.empty()) {
    if (s.refused) {
      // A long one takes the last text row too, above the prompt.
      const int rows = wrappedRows(s.message, kCols).size() > 1 ? 2 : 1;
      showRefusal(m, kMessageRow - rows + 1, s.message, rows);
    } else {
      m.con.locate(kMessageRow, 1);
      m.con.print(fittedText(s.message, kCols));
    }
  }
  if (s.asking.empty()) {
    m.con.locate(kKeysRow, 1);
    m.con.print(kKeys);
  }
  showKeysRow(m.con, s.asking.empty() ? kHelp : s.asking);
  m.con.locate(kPromptRow, 1);
}

// The change is kept when the server can hold the text it makes; else it is said why.
bool tryLines(Session& s, std::vector<std::string> lines, std::string done) {
  // The check sees the text just as editText would return it, with an LF after each line. An
  // editor without a refusal function accepts any lines.
  const std::string why = s.editor.refusal ? s.editor.refusal(joinedLines(lines)) : "";
  if (!why.empty()) {
    s.message = "Not changed: " + why;
    s.refused = true;
    return false;
  }
  s.lines = std::move(lines);
  s.message = std::move(done);
  s.refused = false;
  return true;
}

// A line number typed after the prompt; nothing for a blank or one out of range.
std::optional<std::size_t> askLineNumber(Session& s, std::string_view what, std::size_t last) {
  if (last == 0) return std::nullopt;
  // The only line is taken without asking, so D on a text of one line deletes it at once.
  if (last == 1) return 0;
  s.m.con.print(std::string(what) + " line (1 to " + std::to_string(last) + "): ");
  const std::string answer = readLine(s.m.con);
  std::size_t n = 0;
  for (char c : answer) {
    if (c == ' ') continue;
    // The bound is tested before a digit is added, so n never passes 1000009 and cannot overflow.
    // Blanks are skipped, so "1 2" reads as 12.
    if (c < '0' || c > '9' || n > 100000) return std::nullopt;
    n = n * 10 + static_cast<std::size_t>(c - '0');
  }
  if (n < 1 || n > last) return std::nullopt;
  return n - 1;
}

// Lines typed at the prompt row, each put in at `at` and shown, until one holding only @.
void typeLines(Session& s, std::size_t at) {
  s.asking = kTypingHelp;
  for (;;) {
    s.message = "Type the lines; a line holding only @ ends them.";
    s.refused = false;
    s.first = static_cast<int>(at) - kTextRows + 1;
    draw(s);
    s.m.con.print("Line " + std::to_string(at + 1) + ": ");
    const std::string line = readLine(s.m.con);
    if (line == "@") {
      s.message.clear();
      s.asking = {};
      return;
    }
    std::vector<std::string> lines = s.lines;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), line);
    // A refused line does not move the place on, so the same line number is asked for again.
    if (tryLines(s, std::move(lines), "")) ++at;
    // The next pass replaces the message with the typing hint, so the refusal is drawn here and
    // held until a key is pressed.
    if (s.refused) {
      draw(s);
      s.m.con.print("Press a key to go on typing.");
      waitKey(s.m);
    }
  }
}

// Whatever is not listed belongs to a word, digits and hyphens included. So "cat" is found as a
// word in "cat's" but not in "cat-like".
bool isWordCharacter(char c) {
  return c != ' ' && c != '\t' && c != '.' && c != ',' && c != ';' && c != ':' && c != '!' &&
         c != '?' && c != '"' && c != '\'' && c != '(' && c != ')';
}

}  // namespace

// An empty text gives no lines, and an LF at the very end does not add an empty one.
std::vector<std::string> textLines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t lf = text.find('\n', start);
    if (lf == std::string::npos) lf = text.size();
    lines.push_back(text.substr(start, lf - start));
    start = lf + 1;
  }
  return lines;
}

// The last line gets its LF too, so a text that came without one leaves the editor with it, even
// when nothing was changed.
std::string joinedLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

int replaceWord(std::vector<std::string>& lines, std::string_view word, std::string_view with) {
  // An empty word matches at any position, and the loop below could run without end.
  if (word.empty()) return 0;
  int count = 0;
  for (std::string& line : lines) {
    for (std::size_t at = line.find(word); at != std::string::npos; at = line.find(word, at)) {
      const bool starts = at == 0 || !isWordCharacter(line[at - 1]);
      const std::size_t end = at + word.size();
      const bool ends = end == line.size() || !isWordCharacter(line[end]);
      if (starts && ends) {
        line.replace(at, word.size(), with);
        // The search goes on after the replacement, or putting "big cat" for "cat" would find its
        // own result for ever.
        at += with.size();
        ++count;
      } else {
        // Only one character is skipped, because a match may begin inside the one passed over: "a
        // a" in "xa a a" fails at the first place and fits two characters later.
        at += 1;
      }
    }
  }
  return count;
}

// Words flow from one line into the next until a line of blanks ends the paragraph, and runs of
// blanks become one. At width 10, "the old  oak" and "door" become "the old" and "oak door", since
// adding "oak" to the first would make 11.
std::vector<std::string> formattedLines(const std::vector<std::string>& lines, std::size_t width) {
  std::vector<std::string> out;
  std::string line;
  auto endLine = [&] {
    if (!line.empty()) out.push_back(line);
    line.clear();
  };
  for (const std::string& in : lines) {
    if (in.find_first_not_of(' ') == std::string::npos) {
      endLine();
      // Empty lines at the start are dropped and several in a row become one; one left at the end
      // is removed after the loop.
      if (!out.empty() && !out.back().empty()) out.push_back("");
      continue;
    }
    for (std::size_t i = 0; i < in.size();) {
      while (i < in.size() && in[i] == ' ') ++i;
      if (i >= in.size()) break;
      std::size_t end = in.find(' ', i);
      if (end == std::string::npos) end = in.size();
      const std::string word = in.substr(i, end - i);
      i = end;
      // A word longer than the width is not cut: it gets a line of its own that runs over.
      if (!line.empty() && line.size() + 1 + word.size() > width) endLine();
      line += (line.empty() ? "" : " ") + word;
    }
  }
  endLine();
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

namespace {

// A command line: its letter (upper-cased) and the line number after it, when the line is a
// letter of the editor alone or with a number.
struct Command {
  char letter = 0;
  std::optional<std::size_t> line;  // 0 for the first line
};

// Nothing means the answer is text, which editText takes as the first line of a new text. "D 3"
// and "d3" are commands, while "Dark woods" is text because a letter follows the D.
std::optional<Command> commandOf(const std::string& answer) {
  std::size_t i = answer.find_first_not_of(' ');
  if (i == std::string::npos) return std::nullopt;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(answer[i])));
  if (std::string_view("AICDRF+-").find(letter) == std::string_view::npos) return std::nullopt;
  Command c{letter, std::nullopt};
  std::size_t n = 0;
  bool digits = false;
  for (++i; i < answer.size(); ++i) {
    const char ch = answer[i];
    if (ch == ' ') continue;
    if (ch < '0' || ch > '9' || n > 100000) return std::nullopt;
    n = n * 10 + static_cast<std::size_t>(ch - '0');
    digits = true;
  }
  if (digits) {
    if (n == 0) return std::nullopt;
    c.line = n - 1;
  }
  return c;
}

// The line a command names, or the one asked for; nothing when there is none such.
std::optional<std::size_t> lineOf(Session& s, const Command& c, std::string_view what,
                                  std::size_t count) {
  if (c.line) {
    if (*c.line < count) return c.line;
    s.message = "There is no line " + std::to_string(*c.line + 1) + ".";
    s.refused = true;
    return std::nullopt;
  }
  // Set for this one drawing only, since an empty `asking` is what makes draw show the command
  // keys at the next prompt.
  s.asking = kAskHelp;
  draw(s);
  s.asking = {};
  return askLineNumber(s, what, count);
}

}  // namespace

std::string editText(Shell& m, const TextEditor& editor, const std::string& text) {
  Session s{m, editor, textLines(text), 0, "", false, {}};
  for (;;) {
    draw(s);
    m.con.print("Command, or the text's new first line: ");
    const std::string answer = readLine(m.con);
    // Cleared once the answer is in, so a message stays for one prompt.
    s.message.clear();
    s.refused = false;
    if (answer.empty()) return joinedLines(s.lines);
    const std::size_t count = s.lines.size();
    const std::optional<Command> c = commandOf(answer);
    if (!c) {
      // The text typed anew from this line, as before: @ alone ends it (at once, an empty text).
      if (answer == "@") return "";
      // A refused first line must not cost the builder the old text, so it is put back and the
      // editor stays open with the reason shown. Once the line is accepted, typing goes on from
      // the second line and @ ends the whole edit.
      std::vector<std::string> kept = s.lines;
      s.lines.clear();
      if (!tryLines(s, {answer}, "")) {
        s.lines = std::move(kept);
        continue;
      }
      typeLines(s, 1);
      return joinedLines(s.lines);
    }
    if (c->letter == '-') {
      s.first -= kTextRows;
    } else if (c->letter == '+') {
      s.first += kTextRows;
    } else if (c->letter == 'A') {
      typeLines(s, count);
    } else if (c->letter == 'I') {
      if (count == 0) {
        typeLines(s, 0);
      } else if (const auto n = lineOf(s, *c, "Insert before", count)) {
        typeLines(s, *n);
      }
    } else if (c->letter == 'C') {
      if (const auto n = lineOf(s, *c, "Change", count)) {
        s.asking = kChangeHelp;
        draw(s);
        s.asking = {};
        const std::string line =
            askKeepingLine(m, "Line " + std::to_string(*n + 1) + ": ", s.lines[*n]);
        std::vector<std::string> lines = s.lines;
        lines[*n] = line;
        tryLines(s, std::move(lines), "");
      }
    } else if (c->letter == 'D') {
      if (const auto n = lineOf(s, *c, "Delete", count)) {
        std::vector<std::string> lines = s.lines;
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*n));
        tryLines(s, std::move(lines), "Line " + std::to_string(*n + 1) + " deleted.");
      }
    } else if (c->letter == 'R') {
      s.asking = kAskHelp;
      draw(s);
      s.asking = {};
      m.con.print("Replace the word: ");
      const std::string word = readLine(m.con);
      if (word.empty()) continue;
      showKeysRow(m.con, kReplaceHelp);
      // Only the prompt row and the keys row change for the second question, so the text stays in
      // view without a redraw. The word is shortened to 30 columns for display alone; the search
      // uses all of it.
      m.con.screen().blankRow(kPromptRow);
      m.con.locate(kPromptRow, 1);
      m.con.print("Replace \"" + fittedText(word, 30) + "\" with: ");
      const std::string with = readLine(m.con);
      std::vector<std::string> lines = s.lines;
      // Works on a copy, so a refusal undoes all the replacements together. An empty `with` takes
      // out the word but leaves the blanks on both sides, which F later makes one.
      const int n = replaceWord(lines, word, with);
      tryLines(s, std::move(lines), countOf(n, "word", "words") + " replaced.");
    } else if (c->letter == 'F') {
      tryLines(s, formattedLines(s.lines, kServerLineWidth),
               "Formatted to lines of at most " + std::to_string(kServerLineWidth) + " characters.");
    }
  }
}

}  // namespace qm
