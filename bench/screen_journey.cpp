#include "screen_journey.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "console/screen.h"

namespace bench {

namespace {

// ---- Steps -----------------------------------------------------------------------------

bool rowHas(const e2e::VtermSession& s, int row, const std::string& text) {
  return s.rowText(row).find(text) != std::string::npos;
}

bool rowEndsWith(const e2e::VtermSession& s, int row, const std::string& text) {
  const std::string shown = s.rowText(row);
  return shown.size() >= text.size() &&
         shown.compare(shown.size() - text.size(), text.size(), text) == 0;
}

bool atMainMenu(const e2e::VtermSession& s) {
  return s.rowText(6) == "(L)oad a file" && rowHas(s, 13, "VNum Base=");
}

// The main menu showing the zone the journey has loaded.
bool atMainMenuOfZone(const e2e::VtermSession& s, int vnumBase) {
  return atMainMenu(s) && rowEndsWith(s, 13, " " + std::to_string(vnumBase));
}

constexpr int kDefaultVnumBase = 100;  // the default configuration's
constexpr int kBenchVnumBase = 30;     // the bench's work files'

// The browser showing the item of that vnum, drawn whole.
Step browse(std::string name, std::string keys, int vnum) {
  return {std::move(name), std::move(keys), [vnum](const e2e::VtermSession& s) {
            return rowEndsWith(s, 6, " " + std::to_string(vnum)) && rowHas(s, 23, "Press +/-");
          }};
}

Step toMainMenu(std::string name, std::string keys, int vnumBase) {
  return {std::move(name), std::move(keys),
          [vnumBase](const e2e::VtermSession& s) { return atMainMenuOfZone(s, vnumBase); }};
}

Step fileNamePrompt(std::string name, std::string keys) {
  return {std::move(name), std::move(keys), [](const e2e::VtermSession& s) {
            return rowHas(s, 6, "Filename (or blank to cancel):");
          }};
}

// The trap's report of the missing launcher; with the slow flag it is gone at once, and the
// terminal given back.
Step leaving() {
  return {"Q: leaving (no launcher)", "Q", [](const e2e::VtermSession& s) {
            return rowHas(s, 5, "File Not Found!") ||
                   (!s.altScreen() && s.output().find("File Not Found!") != std::string::npos);
          }};
}

}  // namespace

std::vector<Step> screenJourney() {
  const int empty = kDefaultVnumBase * 100;
  const int zone = kBenchVnumBase * 100;
  std::vector<Step> steps;
  steps.push_back(toMainMenu("start-up to the main menu", "", kDefaultVnumBase));
  steps.push_back(browse("E: browser, empty item", "E", empty));
  steps.push_back(browse("+ empty to empty", "+", empty + 1));
  steps.push_back(browse("+ empty to empty", "+", empty + 2));
  steps.push_back(browse("- empty to empty", "-", empty + 1));
  steps.push_back(toMainMenu("Q: main menu", "Q", kDefaultVnumBase));
  steps.push_back(fileNamePrompt("L: file name prompt", "L"));
  std::string typed;
  for (char c : std::string("mixed")) {
    typed += c;
    steps.push_back(
        {std::string("typing '") + c + "'", std::string(1, c),
         [typed](const e2e::VtermSession& s) { return rowEndsWith(s, 6, ": " + typed); }});
  }
  steps.push_back(toMainMenu("ENTER: loaded, main menu", "\r", kBenchVnumBase));
  steps.push_back(browse("E: browser, filled item", "E", zone));
  steps.push_back(browse("+ filled to empty", "+", zone + 1));
  steps.push_back(browse("+ empty to filled", "+", zone + 2));
  steps.push_back(browse("+ filled to empty", "+", zone + 3));
  steps.push_back(browse("- empty to filled", "-", zone + 2));
  steps.push_back(browse("- filled to empty", "-", zone + 1));
  steps.push_back(toMainMenu("Q: main menu", "Q", kBenchVnumBase));
  steps.push_back(leaving());
  return steps;
}

std::vector<Step> workJourney(bool stepThroughItems, const std::filesystem::path& objectFile) {
  const int zone = kBenchVnumBase * 100;
  std::vector<Step> steps;
  steps.push_back(toMainMenu("start-up", "", kDefaultVnumBase));
  steps.push_back(fileNamePrompt("L", "L"));
  steps.push_back(toMainMenu("load", "bench\r", kBenchVnumBase));
  steps.push_back(browse("E", "E", zone));
  if (stepThroughItems) {
    for (int item = 2; item <= 100; ++item) steps.push_back(browse("+", "+", zone + item - 1));
  }
  steps.push_back(toMainMenu("Q", "Q", kBenchVnumBase));
  steps.push_back(fileNamePrompt("S", "S"));
  steps.push_back(toMainMenu("save", "bench\r", kBenchVnumBase));
  steps.push_back({"compile", "C", [objectFile](const e2e::VtermSession& s) {
                     return atMainMenuOfZone(s, kBenchVnumBase) &&
                            std::filesystem::exists(objectFile);
                   }});
  steps.push_back(leaving());
  return steps;
}

// ---- What a step changed ---------------------------------------------------------------

namespace {

struct Shown {
  std::string text;  // UTF-8
  uint32_t fg = 0, bg = 0;
  unsigned attrs = 0;
  bool operator==(const Shown&) const = default;
};

uint32_t colourKey(const VTermColor& c) {
  if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return 0xFFFFFFFF;
  if (VTERM_COLOR_IS_INDEXED(&c)) return 0x1000000u | c.indexed.idx;
  return (uint32_t{c.rgb.red} << 16) | (uint32_t{c.rgb.green} << 8) | c.rgb.blue;
}

using Snapshot = std::vector<Shown>;  // row-major, rows and columns from 0

Snapshot snapshot(const e2e::VtermSession& s) {
  Snapshot shot;
  shot.reserve(25 * 80);
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const VTermScreenCell cell = s.cell(row, col);
      Shown shown;
      for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
        if (cell.chars[i] != static_cast<uint32_t>(-1)) shown.text += qm::utf8(cell.chars[i]);
      }
      if (shown.text.empty()) shown.text = " ";
      shown.bg = colourKey(cell.bg);
      shown.attrs = cell.attrs.underline << 1 | cell.attrs.reverse << 5;
      // A blank shows no foreground: its colour and weight are not what the user sees.
      if (shown.text != " ") {
        shown.fg = colourKey(cell.fg);
        shown.attrs |= cell.attrs.bold | cell.attrs.italic << 3 | cell.attrs.blink << 4;
      }
      shot.push_back(std::move(shown));
    }
  }
  return shot;
}

std::size_t digits(int n) { return std::to_string(n).size(); }

struct Place {
  int row = 1, col = 1;  // col 81: just past the last column
};

// Bytes of a move within a row: none, CR, backspaces, ESC [ n C or D, ESC [ c G. From just
// past the last column (col 81) only the absolute ones serve.
std::size_t acrossCost(int from, int to) {
  if (from == to) return 0;
  if (to == 1) return 1;
  std::size_t best = 3 + digits(to);
  if (from <= 80) {
    const int n = std::abs(to - from);
    best = std::min(best, n == 1 ? 3 : 3 + digits(n));
    if (to < from && n <= 4) best = std::min<std::size_t>(best, static_cast<std::size_t>(n));
  }
  return best;
}

// Bytes of a move between rows: none, LF one row down, ESC [ r d.
std::size_t downCost(int from, int to) {
  if (from == to) return 0;
  return to == from + 1 ? 1 : 3 + digits(to);
}

// The fewest bytes that take the cursor from one place to another on an ANSI terminal.
std::size_t moveCost(Place from, Place to) {
  if (from.row == to.row && from.col == to.col) return 0;
  // ESC [ r ; c H, the column left out when it is 1, both when they are.
  std::size_t best = 4 + digits(to.row) + digits(to.col);
  if (to.col == 1) best = to.row == 1 ? 3 : 3 + digits(to.row);
  // A move down then across, or across (to column 1) then down.
  const int downFrom = std::min(from.col, 80);
  best = std::min(
      best, downCost(from.row, to.row) + (to.col == downFrom ? 0 : acrossCost(downFrom, to.col)));
  best = std::min(best, acrossCost(from.col, to.col) + downCost(from.row, to.row));
  return best;
}

constexpr std::size_t kColourChangeBytes = 5;  // ESC [ 3 n m

bool blank(const Shown& s) { return s.text == " "; }

// The first column from which the row is blank to its end after the step (81: none).
int blankTailOf(const Snapshot& after, int row) {
  int col = 80;
  while (col >= 1 && blank(after[static_cast<std::size_t>((row - 1) * 80 + col - 1)])) --col;
  return col + 1;
}

constexpr std::size_t kEraseLineBytes = 3;  // ESC [ K

// The changed cells of one row written in runs from `at`; the blank tail of the row may be
// erased to its end instead.
std::size_t rowCost(const Snapshot& before, const Snapshot& after, int row, Place& at,
                    int& changed) {
  const int tail = blankTailOf(after, row);
  std::size_t cost = 0;
  int runEnd = 0;  // last column written on this row, 0 when none yet
  int firstChangedInTail = 0;
  for (int col = 1; col <= 80; ++col) {
    const std::size_t i = static_cast<std::size_t>((row - 1) * 80 + col - 1);
    if (before[i] == after[i]) continue;
    ++changed;
    if (col >= tail) {
      if (firstChangedInTail == 0) firstChangedInTail = col;
      continue;
    }
    if (runEnd > 0) {
      // Writing the unchanged cells between is cheaper than moving over them?
      std::size_t rewrite = 0;
      for (int c = runEnd + 1; c < col; ++c) rewrite += after[i - (col - c)].text.size();
      cost += std::min(rewrite, moveCost({row, runEnd + 1}, {row, col}));
    } else {
      cost += moveCost(at, {row, col});
    }
    cost += after[i].text.size();
    runEnd = col;
    at = {row, col + 1};
  }
  if (firstChangedInTail > 0) {
    cost += moveCost(at, {row, firstChangedInTail}) + kEraseLineBytes;
    at = {row, firstChangedInTail};
  }
  return cost;
}

StepCost costOf(const Snapshot& before, Place cursorBefore, const Snapshot& after,
                Place cursorAfter) {
  StepCost cost;
  Place at = cursorBefore;
  for (int row = 1; row <= 25; ++row)
    cost.bound += rowCost(before, after, row, at, cost.changedCells);
  cost.bound += moveCost(at, cursorAfter);

  for (int row = 1; row <= 25; ++row) {
    cost.fullRepaint += 4 + digits(row) + 1;
    uint32_t colour = 0xFFFFFFFF;
    for (int col = 1; col <= 80; ++col) {
      const Shown& shown = after[static_cast<std::size_t>((row - 1) * 80 + col - 1)];
      if (!blank(shown) && shown.fg != colour) {
        cost.fullRepaint += kColourChangeBytes;
        colour = shown.fg;
      }
      cost.fullRepaint += shown.text.size();
    }
  }
  return cost;
}

Place cursorOf(const e2e::VtermSession& s) {
  const auto [row, col] = s.cursor();
  return {row, col};
}

long statusField(pid_t pid, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field + ":", 0) == 0) {
      std::istringstream value(line.substr(field.size() + 1));
      long n = -1;
      value >> n;
      return n;
    }
  }
  return -1;
}

}  // namespace

void settle(e2e::VtermSession& s, std::chrono::milliseconds quiet) {
  std::size_t seen;
  do {
    seen = s.output().size();
    s.waitFor([] { return false; }, quiet);
  } while (s.output().size() != seen);
}

long voluntarySwitches(pid_t pid) { return statusField(pid, "voluntary_ctxt_switches"); }
long peakRssKb(pid_t pid) { return statusField(pid, "VmHWM"); }

e2e::Launch launchOf(const Start& start) {
  e2e::Launch l;
  if (start.wrapper.empty()) {
    l.program = start.program;
  } else {
    l.program = start.wrapper.front();
    l.args.assign(start.wrapper.begin() + 1, start.wrapper.end());
    l.args.push_back(start.program.string());
  }
  l.cwd = start.programDir;
  l.env = {{"QMW_DRIVES", start.driveRoot.string()}, {"TERM", start.term}};
  l.unset = {"QMW_DEBUG_FLAG", "QMW_DRIVE_C"};
  // The slow flag makes each of the module's pauses a millisecond.
  if (start.slowFlag) {
    l.env.emplace_back("QMW_SLOW_FLAG", "1");
  } else {
    l.unset.push_back("QMW_SLOW_FLAG");
  }
  return l;
}

JourneyResult runJourney(const Start& start, const std::vector<Step>& steps, const Pace& pace) {
  JourneyResult result;
  e2e::VtermSession s(launchOf(start));
  for (const Step& step : steps) {
    const Snapshot before = snapshot(s);
    const Place cursorBefore = cursorOf(s);
    const std::size_t written = s.output().size();
    if (!step.keys.empty()) s.send(step.keys);
    if (!s.waitFor([&] { return step.done(s); }, pace.timeout)) {
      result.failure = "no screen for \"" + step.name + "\":\n" + s.screenDump();
      return result;
    }
    settle(s, pace.quiet);
    StepCost cost = costOf(before, cursorBefore, snapshot(s), cursorOf(s));
    cost.name = step.name;
    cost.bytes = s.output().size() - written;
    if (std::getenv("QMW_BENCH_DUMP")) cost.written = s.output().substr(written);
    result.steps.push_back(std::move(cost));
    result.peakRssKb = std::max(result.peakRssKb, peakRssKb(s.pid()));
    if (pace.extraWait.count() > 0) s.waitFor([] { return false; }, pace.extraWait);
  }
  if (!s.waitForExit(pace.timeout)) result.failure = "the module did not end";
  return result;
}

long wakeUpsWhileIdle(const Start& start, std::chrono::milliseconds idle) {
  e2e::VtermSession s(launchOf(start));
  if (!s.waitFor([&] { return atMainMenu(s); }, 10s)) return -1;
  settle(s, 100ms);
  const long before = voluntarySwitches(s.pid());
  std::this_thread::sleep_for(idle);
  const long after = voluntarySwitches(s.pid());
  return before < 0 || after < 0 ? -1 : after - before;
}

Totals totalsOf(const std::vector<StepCost>& steps) {
  Totals t;
  for (const auto& s : steps) {
    t.bytes += s.bytes;
    t.bound += s.bound;
    t.fullRepaint += s.fullRepaint;
    t.cells += s.changedCells;
  }
  return t;
}

}  // namespace bench
