// The peer of the object module's start-up: the least a curses program does before its
// first screen (the locale, curses mode, colours, one line) and then waits for a key.
#include <curses.h>

#include <clocale>

int main() {
  std::setlocale(LC_ALL, "");
  initscr();
  cbreak();
  noecho();
  keypad(stdscr, TRUE);
  if (has_colors()) start_color();
  mvaddstr(0, 0, "ready");
  refresh();
  getch();
  endwin();
  return 0;
}
