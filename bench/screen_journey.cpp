/*
 * Drives a terminal program through scripted key presses and prices each screen change that
 * follows. The journey builders return lists of steps, each pairing the keys to send with a test
 * that tells from the emulated screen when the step has arrived. runJourney starts the program
 * and, for each step, records screen, cursor and pen, sends the keys, waits for the test and then
 * for silence, and hands both states to costOf. The order matters: the state before must be taken
 * ahead of the keys, and the state after only once output has stopped.
 */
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
  // The length test comes first because the subtraction after it is unsigned and would wrap on a
  // row shorter than the text.
  return shown.size() >= text.size() &&
         shown.compare(shown.size() - text.size(), text.size(), text) == 0;
}

bool atMainMenu(const e2e::VtermSession& s) {
  return s.rowText(6) == "(L)oad a file" && rowHas(s, 13, "VNum Base=");
}

// The main menu showing the zone the journey has loaded.
bool atMainMenuOfZone(const e2e::VtermSession& s, int vnumBase) {
  // The leading space keeps a longer number from passing: a row ending in " 130" does not end in "
  // 30".
  return atMainMenu(s) && rowEndsWith(s, 13, " " + std::to_string(vnumBase));
}

constexpr int kDefaultVnumBase = 100;  // the default configuration's
constexpr int kBenchVnumBase = 30;     // the bench's work files'

// The browser showing the item of that vnum, drawn whole.
Step browse(std::string name, std::string keys, int vnum) {
  return {std::move(name), std::move(keys), [vnum](const e2e::VtermSession& s) {
            // The vnum alone could match while the rest is still being drawn, so the prompt on row
            // 23 must be there as well.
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
            // The screen test serves a run where the report stays up. The second looks in the
            // collected output, since the report can no longer be read from the screen once the
            // alternate screen is left.
            return rowHas(s, 5, "File Not Found!") ||
                   (!s.altScreen() && s.output().find("File Not Found!") != std::string::npos);
          }};
}

}  // namespace

std::vector<Step> screenJourney() {
  // A zone's first item has vnum base times 100, so the empty items start at 10000 and those of
  // the loaded zone at 3000.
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
    // Each test captures its own copy of the prefix typed so far. After the second key it expects
    // row 6 to end in ": mi", so a lost or late echo stops the journey at that letter.
    typed += c;
    steps.push_back(
        {std::string("typing '") + c + "'", std::string(1, c),
         [typed](const e2e::VtermSession& s) { return rowEndsWith(s, 6, ": " + typed); }});
  }
  // The base on the menu changes from 100 to 30 here, which tells a finished load from a mere
  // return to the menu.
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
    // The browser already shows item 1, so 99 presses follow, for vnums 3001 to 3099. Each waits
    // for its own vnum, so no key is sent ahead of the screen it belongs to.
    for (int item = 2; item <= 100; ++item) steps.push_back(browse("+", "+", zone + item - 1));
  }
  steps.push_back(toMainMenu("Q", "Q", kBenchVnumBase));
  steps.push_back(fileNamePrompt("S", "S"));
  steps.push_back(toMainMenu("save", "bench\r", kBenchVnumBase));
  // The menu is already up from the save, so the object file is what marks the compile as done. It
  // must not exist when this step begins, or the step would count as done at once.
  steps.push_back({"compile", "C", [objectFile](const e2e::VtermSession& s) {
                     return atMainMenuOfZone(s, kBenchVnumBase) &&
                            std::filesystem::exists(objectFile);
                   }});
  steps.push_back(leaving());
  return steps;
}

namespace {

// After `downs` steps the mark is on the command `downs` + 1, row 6 + `downs`.
Step down(int downs) {
  // With the help line on row 23, the mark can be followed down to row 22, which is 16 steps. The
  // test expects the mark to move and not the list to scroll under it.
  return {"Down", kDownKey,
          [downs](const e2e::VtermSession& s) { return s.rowText(6 + downs).starts_with(">"); }};
}

}  // namespace

std::vector<Step> zoneListJourney(int downs) {
  std::vector<Step> steps;
  steps.push_back(toMainMenu("start-up", "", kDefaultVnumBase));
  steps.push_back(fileNamePrompt("L", "L"));
  steps.push_back(toMainMenu("load", "zon1\r", 1));
  steps.push_back({"E", "E", [](const e2e::VtermSession& s) {
                     // The title, the mark and the help line lie at the top, middle and bottom of
                     // the screen, so together they show that the list has been drawn throughout.
                     return rowHas(s, 3, ": Zone Commands") && s.rowText(6).starts_with(">") &&
                            s.rowText(23).starts_with("I Insert");
                   }});
  for (int k = 1; k <= downs; ++k) steps.push_back(down(k));
  steps.push_back(toMainMenu("Q", "Q", 1));
  steps.push_back(leaving());
  return steps;
}

std::vector<Step> peerListJourney(int downs) {
  std::vector<Step> steps;
  steps.push_back({"start-up", "", [](const e2e::VtermSession& s) {
                     return s.rowText(6).starts_with(">") && s.rowText(23).starts_with("I Insert");
                   }});
  for (int k = 1; k <= downs; ++k) steps.push_back(down(k));
  // The peer prints no farewell to look for, so giving back the alternate screen stands for its
  // end.
  steps.push_back({"q", "q", [](const e2e::VtermSession& s) { return !s.altScreen(); }});
  return steps;
}

std::vector<Step> startJourney() {
  return {{"start-up", "", [](const e2e::VtermSession& s) { return atMainMenu(s); }}, leaving()};
}

std::vector<Step> peerStartJourney() {
  return {{"start-up", "", [](const e2e::VtermSession& s) { return s.rowText(1) == "ready"; }},
          {"q", "q", [](const e2e::VtermSession& s) { return !s.altScreen(); }}};
}

// ---- What a step changed ---------------------------------------------------------------

namespace {

uint32_t colourKey(const VTermColor& c) {
  // The defaults are tested first because libvterm keeps a concrete colour value beside the
  // default flag, and the later tests would take that value for a chosen colour.
  if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return kDefaultColour;
  if (VTERM_COLOR_IS_INDEXED(&c)) return kIndexed | c.indexed.idx;
  // Red, green and blue fill the low 24 bits, so 255, 128, 0 becomes 0xFF8000. Palette colour 1 is
  // 0x1000001, above that range, so the two kinds cannot collide.
  return (uint32_t{c.rgb.red} << 16) | (uint32_t{c.rgb.green} << 8) | c.rgb.blue;
}

unsigned attrsOf(bool bold, int underline, bool italic, bool blink, bool reverse) {
  // The underline style, 0 to 3, moves up one bit to fill the two bits of kUnderline: style 1
  // gives 2, style 2 gives 4. Different styles therefore compare as different looks.
  return (bold ? kBold : 0) | (static_cast<unsigned>(underline & 3) << 1) | (italic ? kItalic : 0) |
         (blink ? kBlink : 0) | (reverse ? kReverse : 0);
}

// Cells are pushed row by row, and costOf relies on that order when it computes an index from row
// and column.
Snapshot snapshot(const e2e::VtermSession& s) {
  Snapshot shot;
  shot.reserve(kScreenRows * kScreenCols);
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      const VTermScreenCell cell = s.cell(row, col);
      Shown shown;
      shown.text.clear();
      for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
        // libvterm marks the right half of a wide character with -1. Skipping it leaves the text
        // empty, and the cell then counts as a blank.
        if (cell.chars[i] != static_cast<uint32_t>(-1)) shown.text += qm::utf8(cell.chars[i]);
      }
      if (shown.text.empty()) shown.text = " ";
      shown.bg = colourKey(cell.bg);
      shown.attrs = attrsOf(cell.attrs.bold, cell.attrs.underline, cell.attrs.italic,
                            cell.attrs.blink, cell.attrs.reverse);
      // A blank shows no foreground: its colour and weight are not what the user sees.
      if (shown.text == " ") {
        // The foreground keeps its initial 0 here, so blanks written in different colours still
        // compare equal.
        shown.attrs &= kBlankShows;
      } else {
        shown.fg = colourKey(cell.fg);
      }
      shot.push_back(std::move(shown));
    }
  }
  return shot;
}

Pen penOf(const e2e::VtermSession& s) {
  const e2e::VtermSession::Pen p = s.pen();
  return {colourKey(p.fg), colourKey(p.bg),
          attrsOf(p.bold, p.underline, p.italic, p.blink, p.reverse)};
}

std::size_t digits(int n) { return std::to_string(n).size(); }

constexpr std::size_t kColourChangeBytes = 5;  // ESC [ 3 n m

// Prices one step from the states on either side of it. Both snapshots must hold the full screen,
// since they are compared index by index.
StepCost costOf(const Snapshot& before, Place cursorBefore, const Pen& penBefore,
                const Snapshot& after, Place cursorAfter) {
  StepCost cost;
  for (std::size_t i = 0; i < after.size(); ++i) cost.changedCells += before[i] == after[i] ? 0 : 1;
  cost.bound = boundBytes(before, cursorBefore, penBefore, after, cursorAfter);

  for (int row = 1; row <= kScreenRows; ++row) {
    // This is the length of ESC [ row ; 1 H: 6 bytes for rows 1 to 9 and 7 for rows 10 to 25, or
    // 166 for the screen. A blank screen thus costs 166 + 2000 = 2166 bytes.
    cost.fullRepaint += 4 + digits(row) + 1;
    uint32_t colour = kDefaultColour;
    for (int col = 1; col <= kScreenCols; ++col) {
      const Shown& shown = after[static_cast<std::size_t>((row - 1) * kScreenCols + col - 1)];
      // Blanks show no foreground, so they neither cost a colour change nor alter the colour
      // carried along the row.
      if (shown.text != " " && shown.fg != colour) {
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
    // The name must open the line and be followed by its colon. A search anywhere in the line
    // would let "voluntary_ctxt_switches" match the nonvoluntary count too.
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
    // The condition never holds, so this only lets time pass while output is read. The loop ends
    // after a wait that brought nothing, and a program that keeps writing within each wait keeps
    // it going.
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
    // The wrapper's own options go first and the program last, so that the wrapper takes the
    // program as the command to run.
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
    // Leaving the flag out of env is not enough, since the bench's own environment may have it
    // set.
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
    const Pen penBefore = penOf(s);
    const std::size_t written = s.output().size();
    if (!step.keys.empty()) s.send(step.keys);
    if (!s.waitFor([&] { return step.done(s); }, pace.timeout)) {
      // The dump shows where the journey stopped. The costs of the steps already finished stay in
      // the result.
      result.failure = "no screen for \"" + step.name + "\":\n" + s.screenDump();
      return result;
    }
    settle(s, pace.quiet);
    StepCost cost = costOf(before, cursorBefore, penBefore, snapshot(s), cursorOf(s));
    cost.name = step.name;
    // Taken after settling, so that output still arriving once the test has passed is counted with
    // this step.
    cost.bytes = s.output().size() - written;
    if (std::getenv("QMW_BENCH_DUMP")) cost.written = s.output().substr(written);
    result.steps.push_back(std::move(cost));
    // A process that has already ended reads as -1, and the maximum then keeps the earlier peak.
    result.peakRssKb = std::max(result.peakRssKb, peakRssKb(s.pid()));
    // The extra wait comes after the measuring, and the next step takes its starting point after
    // it, so output during the wait is charged to neither.
    if (pace.extraWait.count() > 0) s.waitFor([] { return false; }, pace.extraWait);
  }
  if (!s.waitForExit(pace.timeout)) result.failure = "the module did not end";
  return result;
}

long wakeUpsWhileIdle(const Start& start, std::chrono::milliseconds idle) {
  e2e::VtermSession s(launchOf(start));
  if (!s.waitFor([&] { return atMainMenu(s); }, 10s)) return -1;
  // Start-up must have gone quiet before the first reading, or its own waits would be counted as
  // idle wake-ups.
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
