// Fixed journeys through the object module on an 80 x 25 pseudo-terminal, read back through
// libvterm, and what each screen change cost: the bytes the module wrote, the cells that
// changed, and the bound those cells set.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "screen_bound.h"
#include "vterm_session.h"

namespace bench {

using namespace std::chrono_literals;

struct Step {
  std::string name;
  std::string keys;  // sent at once; empty for the start-up
  std::function<bool(const e2e::VtermSession&)> done;
};

// The bytes journey: start-up, the browser over empty items, a typed answer, the browser
// over filled and empty items, leaving.
std::vector<Step> screenJourney();
// The work journey: start-up, load 100 filled items, + through all of them (or not, to
// tell a step's cost), save, compile, quit. objectFile is where the compile puts its file.
std::vector<Step> workJourney(bool stepThroughItems, const std::filesystem::path& objectFile);

// The zone module's command list: start-up, L of the work file zon1 (zone 1), E to its list
// with the first command marked, `downs` times Down, back to the main menu, quit. The list's
// first command is on row 6.
std::vector<Step> zoneListJourney(int downs);
// The same list in the minimal curses program that draws its rows (bench/min_list.cpp): its
// screen, `downs` times Down, q.
std::vector<Step> peerListJourney(int downs);

// The start-up alone: a module to its main menu, then leaving at once; and the minimal
// ncurses program to its line, then leaving on a key. The bench counts them to their first
// wait for a key.
std::vector<Step> startJourney();
std::vector<Step> peerStartJourney();
// Down as the terminal sends it with the keypad on (the cursor keys in application mode).
inline const std::string kDownKey = "\033OB";

struct StepCost {
  std::string name;
  std::size_t bytes = 0;
  int changedCells = 0;
  // The least bytes that make the change: boundBytes of screen_bound.h.
  std::size_t bound = 0;
  // Every cell of the screen after the step written, a move to each row and a colour
  // change wherever the colour changes.
  std::size_t fullRepaint = 0;
  std::string written;  // the bytes themselves, when QMW_BENCH_DUMP is set
};

struct Pace {
  std::chrono::milliseconds timeout = 10s;    // for each step's screen to appear
  std::chrono::milliseconds quiet = 40ms;     // without output before a step counts as done
  std::chrono::milliseconds extraWait = 0ms;  // idle time added after each step
};

struct JourneyResult {
  std::vector<StepCost> steps;
  long peakRssKb = 0;   // the most the module held at the end of any step
  std::string failure;  // empty when every step's screen appeared
};

// Starts the module alone in programDir (so its quit finds no launcher) and goes through
// the steps; `wrapper` runs before the program (valgrind and its options) when not empty.
struct Start {
  std::filesystem::path program;
  std::filesystem::path driveRoot;
  std::filesystem::path programDir;
  std::vector<std::string> wrapper;
  std::string term = "xterm-256color";
  // Without it the trap's report stays a second before the module ends, so that its screen
  // can be measured.
  bool slowFlag = true;
};
e2e::Launch launchOf(const Start& start);
JourneyResult runJourney(const Start& start, const std::vector<Step>& steps, const Pace& pace);

// Reads the screen until nothing more arrives for `quiet`.
void settle(e2e::VtermSession& s, std::chrono::milliseconds quiet);
// voluntary_ctxt_switches of a process, from /proc; -1 when it cannot be read.
long voluntarySwitches(pid_t pid);
// VmHWM of a process in kB, from /proc; -1 when it cannot be read.
long peakRssKb(pid_t pid);

// The times when the module (waiting at its main menu) was woken without a key, over
// `idle` of waiting. -1 when the main menu never appeared.
long wakeUpsWhileIdle(const Start& start, std::chrono::milliseconds idle);

struct Totals {
  std::size_t bytes = 0, bound = 0, fullRepaint = 0;
  long cells = 0;
};
Totals totalsOf(const std::vector<StepCost>& steps);

}  // namespace bench
