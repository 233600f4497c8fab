// A small program on the real terminal for the tests: it shows known colours and glyphs,
// echoes every key it decodes, and ends in the ways a program can end.
//
// Keys: q ends normally, x ends by exit() from deep inside, t by an uncaught exception,
// b beeps, d sleeps in a long delay, c chains to the target named by the arguments
// (target, then tail) and shows the failure when the chain comes back, i reads a line at
// a prompt and shows its bytes, s prints two lines from row 25 (the screen scrolls), r draws
// the same screen again after a clear in another colour.
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "console/chain.h"
#include "console/input.h"
#include "console/terminal.h"

namespace {

std::string hexBytes(const std::string& key) {
  std::string out;
  for (unsigned char c : key) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02x ", c);
    out += buf;
  }
  if (!out.empty()) out.pop_back();
  return out;
}

void at(qm::Console& con, int row, int col, int color, std::string_view text) {
  con.locate(row, col);
  con.setColor(color);
  con.print(text);
}

// The screen is cleared in `clearColour`: blanks look the same in any colour.
void drawProbe(qm::Console& con, int clearColour = 7) {
  con.setColor(clearColour);
  con.cls();
  at(con, 1, 1, 7, "model row 1");
  // Colours: in range, bright, blinking, and outside 0-31 both ways.
  at(con, 2, 1, 3, "cyan");
  at(con, 2, 11, 4, "red");
  at(con, 2, 21, 15, "white");
  at(con, 2, 31, 20, "blink");
  at(con, 2, 41, 9, "brightblue");
  at(con, 2, 61, -28, "neg");
  at(con, 2, 71, 35, "big");
  // Bytes: a control character, the bell, ESC, a CP437 byte, valid UTF-8 (2 and 3 bytes).
  at(con, 3, 1, 7, "\x01 \x07 \x1b \xb0 \xc3\xa9 \xe2\x94\x80 end");
  // Wide glyphs: each stands in one cell of the grid.
  at(con, 4, 1, 7, "\xe4\xb8\xad|\xf0\x9f\x98\x80|end");
  // Every PC colour, 0 to 31, one cell each.
  for (int colour = 0; colour < 32; ++colour) at(con, 11, colour + 1, colour, "o");
  at(con, 25, 1, 7, "model row 25");
  at(con, 25, 80, 7, "Z");
  at(con, 7, 1, 7, "> ");
}

}  // namespace

int main(int argc, char** argv) {
  auto terminal = qm::Terminal::openOrExit("term_probe");
  qm::Terminal& con = *terminal;
  drawProbe(con);
  int count = 0;
  for (;;) {
    std::string key = con.nextKey();
    ++count;
    at(con, 5, 1, 7, "key " + std::to_string(count) + ": " + hexBytes(key) + "          ");
    at(con, 7, 1, 7, "> ");
    if (key == "q") return 0;
    if (key == "x") std::exit(3);
    if (key == "t") throw std::runtime_error("probe gave up");
    if (key == "b") con.beep();
    if (key == "d") con.delay(10000);
    if (key == "i") {
      con.locate(13, 1);
      std::string line = qm::inputLine(con, "line: ");
      at(con, 14, 1, 7, "answer: " + hexBytes(line));
      at(con, 7, 1, 7, "> ");
    }
    if (key == "r") drawProbe(con, 4);
    if (key == "s") {
      con.locate(25, 1);
      con.printLine("scrolled A");
      con.printLine("scrolled B");
    }
    if (key == "c" && argc >= 2) {
      bool suspended = false;
      qm::ChainFailure failed =
          qm::chainTo(argv[1], argc >= 3 ? argv[2] : "", qm::chainSharedFromEnvironment(),
                      qm::runningProgramDir(), [&] {
                        con.suspend();
                        suspended = true;
                      });
      if (suspended) con.resume();
      at(con, 9, 1, 7, "chain failed " + std::to_string(failed.number) + ": " + failed.reason);
      at(con, 7, 1, 7, "> ");
    }
  }
}
