// The peer of the zone module's command list: the least a curses program does to show the
// same screen and move its mark. It draws the rows of a file (list.rows in its directory, or
// the first argument; one a line: the colour index of the row's first letter, a tab, bold 0
// or 1, a tab, the row's text) and, at each Down, puts the mark (">" in the marked row's
// look) on the next row of the list, whose first command is on screen row 5 from 0 (or the
// second argument); q ends it.
#include <curses.h>

#include <clocale>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Row {
  int colour = -1;
  bool bold = false;
  std::string text;
};

std::vector<Row> rowsOf(const char* file) {
  std::vector<Row> rows;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    Row r;
    const std::size_t a = line.find('\t');
    const std::size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
    if (b == std::string::npos) continue;
    r.colour = std::stoi(line.substr(0, a));
    r.bold = line.substr(a + 1, b - a - 1) == "1";
    r.text = line.substr(b + 1);
    rows.push_back(r);
  }
  return rows;
}

// A colour pair for each palette index met, the terminal's default background behind it.
short pairOf(int colour) {
  if (colour < 0 || colour >= COLORS) return 0;
  const short pair = static_cast<short>(colour + 1);
  init_pair(pair, static_cast<short>(colour), -1);
  return pair;
}

void draw(int y, const Row& r, short pair, const std::string& text) {
  attrset(COLOR_PAIR(pair) | (r.bold ? A_BOLD : A_NORMAL));
  mvaddstr(y, 0, text.c_str());
  clrtoeol();
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<Row> rows = rowsOf(argc > 1 ? argv[1] : "list.rows");
  const int first = argc > 2 ? std::stoi(argv[2]) : 5;
  if (first < 0 || first + 1 >= static_cast<int>(rows.size())) return 2;
  std::setlocale(LC_ALL, "");
  initscr();
  cbreak();
  noecho();
  keypad(stdscr, TRUE);
  start_color();
  use_default_colors();
  std::vector<short> pairs;
  for (const Row& r : rows) pairs.push_back(pairOf(r.colour));
  for (std::size_t y = 0; y < rows.size(); ++y) draw(static_cast<int>(y), rows[y], pairs[y], rows[y].text);
  refresh();
  // The marked row's look goes with the mark; the others keep the look of an unmarked row.
  const std::size_t marked = static_cast<std::size_t>(first);
  const std::size_t plain = marked + 1;
  int at = first;
  for (int key = getch(); key != 'q' && key != ERR; key = getch()) {
    if (key != KEY_DOWN || at + 1 >= static_cast<int>(rows.size())) continue;
    const std::size_t was = static_cast<std::size_t>(at), now = was + 1;
    std::string off = rows[was].text, on = rows[now].text;
    if (!off.empty()) off[0] = ' ';
    if (!on.empty()) on[0] = '>';
    draw(at, rows[plain], pairs[plain], off);
    draw(at + 1, rows[marked], pairs[marked], on);
    ++at;
    refresh();
  }
  endwin();
  return 0;
}
