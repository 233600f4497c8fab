#include "console/input.h"

#include <vector>

#include "console/keys.h"
#include "console/keys_row.h"
#include "console/number_form.h"

namespace qm {

namespace {

// Where one typed character was echoed, so that erasing it can blank that spot even
// after the line wrapped or the screen scrolled.
struct Echo {
  int row;
  int col;
  long scrolls;
  std::size_t bytes;
};

void eraseLast(Screen& screen, std::vector<Echo>& echoes, std::string& line) {
  Echo e = echoes.back();
  echoes.pop_back();
  line.erase(line.size() - e.bytes);
  int row = e.row - static_cast<int>(screen.scrollCount() - e.scrolls);
  if (row < 1) return;  // scrolled off the top: nothing left to blank
  int color = screen.color();
  screen.locate(row, e.col);
  screen.print(" ");
  screen.locate(row, e.col);
  screen.setColor(color);
}

// The bytes of a UTF-8 sequence that starts with `lead`; 1 for a byte that starts none.
std::size_t sequenceLength(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// C0 controls but the tab, DEL, and the C1 controls as UTF-8 spells them (U+0080 to U+009F).
// A byte of 0x80 to 0x9F alone is a letter of the PC's code page, not a control.
bool isControlCharacter(std::string_view ch) {
  const auto first = static_cast<unsigned char>(ch[0]);
  if (ch.size() == 1) return (first < 0x20 && first != '\t') || first == 0x7F;
  return ch.size() == 2 && first == 0xC2 && static_cast<unsigned char>(ch[1]) <= 0x9F;
}

// A terminal may hand a letter over byte by byte: a continuation byte that completes the
// last character joins it, and the character is echoed again whole in its place.
bool joinLast(Screen& screen, std::vector<Echo>& echoes, std::string& line, char byte) {
  if (echoes.empty() || line.size() + 1 > kMaxLine) return false;
  Echo& e = echoes.back();
  const std::size_t start = line.size() - e.bytes;
  const auto lead = static_cast<unsigned char>(line[start]);
  if (e.bytes >= sequenceLength(lead)) return false;
  line += byte;
  ++e.bytes;
  const int row = e.row - static_cast<int>(screen.scrollCount() - e.scrolls);
  // Printed over its first glyph, the character leaves the cursor where that glyph did.
  if (row >= 1) {
    screen.locate(row, e.col);
    screen.print(line.substr(start));
  }
  return true;
}

// Echoes the characters of a key at the cursor and adds them to the line, each recorded
// so that it can be erased again; what would pass the line's length is dropped.
void addKey(Screen& screen, std::vector<Echo>& echoes, std::string& line, const std::string& key) {
  // A key may carry several characters (UTF-8); each is one character of the line.
  for (std::size_t i = 0; i < key.size();) {
    std::size_t n = 1;
    unsigned char c = static_cast<unsigned char>(key[i]);
    if (isContinuation(c) && joinLast(screen, echoes, line, key[i])) {
      ++i;
      continue;
    }
    while (i + n < key.size() && n < sequenceLength(c) &&
           isContinuation(static_cast<unsigned char>(key[i + n]))) {
      ++n;
    }
    if (line.size() + n > kMaxLine) break;
    std::string ch = key.substr(i, n);
    // A control character (BEL, ESC, Ctrl-Z, a C1 control), typed or pasted among letters,
    // is no character of an answer: the terminal would act on it, and a Ctrl-Z ends a file.
    if (isControlCharacter(ch)) {
      i += n;
      continue;
    }
    // Record where the character lands: printing past column 80 wraps first.
    int row = screen.row(), col = screen.col();
    long scrolls = screen.scrollCount();
    if (col > kCols) {
      col = 1;
      if (row == kRows) {
        ++scrolls;  // the wrap itself scrolls; the echo stands on row 25 afterwards
      } else {
        ++row;
      }
    }
    screen.print(ch);
    echoes.push_back({row, col, scrolls, n});
    line += ch;
    i += n;
  }
}

}  // namespace

std::string readLine(Console& con) { return readLine(con, {}); }

namespace {

std::string readLineFrom(Console& con, std::string_view start, bool offered) {
  Screen& screen = con.screen();
  const std::string_view words = offered && !start.empty() ? kOfferedLineKeys : kTypedLineKeys;
  const bool said = showInputKeys(con, words);
  struct TakenAway {
    Console& con;
    std::string_view words;
    bool said;
    ~TakenAway() {
      if (said) takeInputKeysAway(con, words);
    }
  } takenAway{con, words, said};
  std::string line;
  std::vector<Echo> echoes;
  addKey(screen, echoes, line, std::string(start));
  // While the offered text is untouched, a typed character takes its place; a key that
  // edits (BACKSPACE, Left, Right, End) takes it up as typed.
  bool untouched = offered && !line.empty();
  for (;;) {
    std::string key = con.nextKey();
    if (key == keys::kEnter) {
      screen.endLine();
      return line;
    }
    if (key == keys::kBackspace || key == keys::kLeft) {
      untouched = false;
      if (!echoes.empty()) eraseLast(screen, echoes, line);
      continue;
    }
    if (key == keys::kEscape) {
      untouched = false;
      while (!echoes.empty()) eraseLast(screen, echoes, line);
      continue;
    }
    if (key == keys::kRight || key == keys::kEnd) untouched = false;
    if (keys::isScanKey(key)) continue;
    if (untouched) {
      while (!echoes.empty()) eraseLast(screen, echoes, line);
      untouched = false;
    }
    addKey(screen, echoes, line, key);
  }
}

}  // namespace

std::string readLine(Console& con, std::string_view offered) {
  return readLineFrom(con, offered, true);
}

std::string readLineAfter(Console& con, std::string_view typed) {
  return readLineFrom(con, typed, false);
}

std::string inputLine(Console& con, std::string_view prompt) {
  con.print(prompt);
  return readLine(con);
}

std::string inputText(Console& con, std::string_view prompt) {
  con.print(std::string(prompt) + "? ");
  return textItem(readLine(con));
}

float inputNumber(Console& con, std::string_view prompt) {
  con.print(std::string(prompt) + "? ");
  return parseNumber(readLine(con));
}

std::string textItem(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  if (i < line.size() && line[i] == '"') {
    std::size_t close = line.find('"', i + 1);
    if (close == std::string_view::npos) return std::string(line.substr(i + 1));
    return std::string(line.substr(i + 1, close - i - 1));
  }
  std::size_t comma = line.find(',', i);
  return std::string(line.substr(i, comma == std::string_view::npos ? comma : comma - i));
}

}  // namespace qm
