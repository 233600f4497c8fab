// make bench: the kit's costs as deterministic figures, each beside its bound or its peer.
#include <sys/utsname.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "bench_drive.h"
#include "check_cost.h"
#include "console/scripted_console.h"
#include "object/store/object_module.h"
#include "object/store/store.h"
#include "screen_journey.h"
#include "shell/shell.h"
#include "world_generator.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const fs::path kBinDir = QMW_BENCH_BIN_DIR;
const fs::path kDataDir = QMW_BENCH_DATA_DIR;
const fs::path kValgrind = "/usr/bin/valgrind";

// The limits are inclusive and in plain units: instructions for the step, journey and check
// counts, bytes for the heap, and ratios to the bound or peer for the other two. The goal texts in
// the table spell the same numbers out by hand, so a change here needs one there.
constexpr double kStepGoal = 250e3;
constexpr double kJourneyGoal = 40e6;
constexpr double kBytesGoal = 1.2;
constexpr double kStartGoal = 1.25;
constexpr double kCheckInstructionsGoal = 14e3;
constexpr double kCheckHeapGoal = 600;

// Sorts its own copy, so the caller's samples keep their order. The vector must not be empty. With
// 11 samples it returns the sixth smallest; an even count would give the upper of the two middle
// values.
template <typename T>
T median(std::vector<T> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The precision is passed through the star: fixed(1.256, 2) gives "1.26".
std::string fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

std::string thousands(double v) { return fixed(v / 1e3, 0) + " k"; }
std::string millions(double v) { return fixed(v / 1e6, 1) + " M"; }
// Two decimals instead of one, for counts that are compared closely: 12345678 becomes "12.35 M".
std::string preciseMillions(long long v) { return fixed(static_cast<double>(v) / 1e6, 2) + " M"; }

std::string verdict(bool met) { return met ? "met" : "MISSED"; }

// Prints one Markdown table row. An empty cell must still be passed as an empty string, or the
// later cells would slide into the wrong columns.
void row(const std::vector<std::string>& cells) {
  std::string line = "|";
  for (const auto& c : cells) line += " " + c + " |";
  std::puts(line.c_str());
}

// ---- The bytes journey -------------------------------------------------------------------

bench::Totals printBytesTable(const bench::JourneyResult& r) {
  std::puts("| screen change | bytes written | cells changed | bound | full repaint |");
  std::puts("|---|---:|---:|---:|---:|");
  for (const auto& s : r.steps) {
    // The raw output goes to stderr, which leaves the table on stdout unbroken.
    if (!s.written.empty()) std::fprintf(stderr, "%s: %s\n", s.name.c_str(), s.written.c_str());
    row({s.name, std::to_string(s.bytes), std::to_string(s.changedCells), std::to_string(s.bound),
         std::to_string(s.fullRepaint)});
  }
  // The totals are returned as well as printed, because main needs them again for the ratio in the
  // summary table.
  const bench::Totals t = bench::totalsOf(r.steps);
  row({"**journey**", std::to_string(t.bytes), std::to_string(t.cells), std::to_string(t.bound),
       std::to_string(t.fullRepaint)});
  return t;
}

// ---- Instructions ------------------------------------------------------------------------

long long callgrindTotal(const fs::path& out) {
  // Scans the whole output file for a line starting with either key and keeps the last match.
  // stoll skips the blanks after the colon, so "totals: 12345" gives 12345. A file that cannot be
  // opened or has no such line gives -1, which callers treat as a failed run.
  std::ifstream in(out);
  std::string line;
  long long total = -1;
  while (std::getline(in, line)) {
    for (const char* key : {"totals:", "summary:"}) {
      if (line.rfind(key, 0) == 0) total = std::stoll(line.substr(std::string(key).size()));
    }
  }
  return total;
}

// Instructions of the work journey under callgrind; -1 when it did not run through.
long long instructions(const bench::BenchDrive& drive, bool stepThroughItems,
                       std::chrono::milliseconds extraWait, const std::string& tag) {
  const fs::path objectFile = drive.programDir() / "30.obj";
  // The journey is handed this path, so an object file left by an earlier run must be gone before
  // it starts.
  fs::remove(objectFile);
  const fs::path out = drive.root() / ("callgrind." + tag + ".out");
  // Starts the copy in the drive's bin directory by its path, so main must have called aloneCopyOf
  // for oqmw before this.
  bench::Start start{
      drive.root() / "bin" / "oqmw",
      drive.root(),
      drive.programDir(),
      {kValgrind.string(), "--tool=callgrind", "--callgrind-out-file=" + out.string(),
       "--log-file=" + (drive.root() / ("valgrind." + tag + ".log")).string()}};
  // Runs that are later subtracted from one another differ just in stepThroughItems or in
  // extraWait. Any other difference in pace or set-up would end up in the result.
  bench::Pace pace{60s, 30ms, extraWait};
  const auto r = bench::runJourney(start, bench::workJourney(stepThroughItems, objectFile), pace);
  if (!r.failure.empty()) {
    std::fprintf(stderr, "callgrind journey (%s): %s\n", tag.c_str(), r.failure.c_str());
    return -1;
  }
  return callgrindTotal(out);
}

// ---- Start-up ----------------------------------------------------------------------------

double startMicroseconds(const bench::Start& start,
                         const std::function<bool(const e2e::VtermSession&)>& ready) {
  // The clock starts before the session is built, so launching the program is part of the time.
  // The second reading is taken before the session is destroyed, which keeps the shutdown out. A
  // screen that is not ready within 10 s gives -1.
  const auto t0 = std::chrono::steady_clock::now();
  e2e::VtermSession s(bench::launchOf(start));
  if (!s.waitFor([&] { return ready(s); }, 10s)) return -1;
  const auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::micro>(t1 - t0).count();
}

// ---- The zone list's step ----------------------------------------------------------------

constexpr int kListDowns = 10;  // all on the list's first page

// The -1 defaults stand for a failed measurement; zoneListStep returns them untouched when its
// preparation fails.
struct ListStep {
  double kit = -1, peer = -1;  // instructions per Down
};

// The screen's rows as the stand-in draws them: each row's text in the look of its first
// letter.
void writeRows(const e2e::VtermSession& s, const fs::path& file) {
  std::ofstream out(file);
  // Rows and columns count from 1 here, while find_first_not_of counts from 0: a row with two
  // leading blanks has its first letter at offset 2, so column 3 is sampled. A blank row is
  // sampled at column 1. The tab-separated order of colour, bold and text is what qm_min_list
  // parses.
  for (int row = 1; row <= 25; ++row) {
    const std::string text = s.rowText(row);
    const std::size_t at = text.find_first_not_of(' ');
    const int col = at == std::string::npos ? 1 : static_cast<int>(at) + 1;
    out << s.fgColorIndex(row, col) << '\t' << (s.bold(row, col) ? 1 : 0) << '\t' << text << '\n';
  }
}

// The kit's list as it shows it, without valgrind, for the stand-in to draw.
bool captureList(const bench::Start& start, const fs::path& rows) {
  e2e::VtermSession s(bench::launchOf(start));
  // Plays the list journey with no Downs. The screen is saved after the step named "E", once it
  // has settled, so that half-drawn rows are not captured. The remaining steps still run, since
  // success also needs the program to exit by itself.
  for (const bench::Step& step : bench::zoneListJourney(0)) {
    if (!step.keys.empty()) s.send(step.keys);
    if (!s.waitFor([&] { return step.done(s); }, 10s)) return false;
    if (step.name == "E") {
      bench::settle(s, 100ms);
      writeRows(s, rows);
    }
  }
  return s.waitForExit(10s).has_value();
}

// With `dumpBefore`, the count up to the first call of that function (callgrind's first dump,
// made as the program comes to it), not the whole journey's.
long long journeyInstructions(bench::Start start, const std::vector<bench::Step>& steps,
                              const fs::path& dir, const std::string& tag,
                              const std::string& dumpBefore = "") {
  // The tag names both the callgrind file and the valgrind log, so runs sharing a directory need
  // different tags or they overwrite each other's output.
  const fs::path out = dir / ("callgrind." + tag + ".out");
  // start was taken by value, so setting the wrapper here leaves the caller's launch settings
  // without valgrind.
  start.wrapper = {kValgrind.string(), "--tool=callgrind", "--callgrind-out-file=" + out.string(),
                   "--log-file=" + (dir / ("valgrind." + tag + ".log")).string()};
  if (!dumpBefore.empty()) start.wrapper.push_back("--dump-before=" + dumpBefore);
  const auto r = bench::runJourney(start, steps, {60s, 30ms, 0ms});
  if (!r.failure.empty()) {
    std::fprintf(stderr, "callgrind journey (%s): %s\n", tag.c_str(), r.failure.c_str());
    return -1;
  }
  // callgrind adds a number to the file name for a dump made during the run, so the count up to
  // the function is in "callgrind.<tag>.out.1". If the function was not reached that file is
  // missing and the result is -1.
  const fs::path counted = dumpBefore.empty() ? out : fs::path(out.string() + ".1");
  return callgrindTotal(counted);
}

// The zone module's list of zone 1 of the bench's generated world (45 commands), and the
// stand-in drawing the same rows: instructions per Down, the journeys with and without the
// steps apart.
ListStep zoneListStep(const bench::BenchDrive& drive) {
  // Order matters here: the world is generated, its zone imported into the drive's work directory,
  // the kit's list captured from that, and only then can the peer run, because it draws the
  // captured rows.
  ListStep step;
  const fs::path world = drive.root() / "list-world";
  bench::writeGeneratedWorld(world, 1);
  const std::string import = (kBinDir / "zqmw").string() + " --import " +
                             (world / "zon" / "1.zon").string() + " " + drive.workDir().string() +
                             " >/dev/null 2>&1";
  // A failed import leaves no list to measure, so both figures stay at -1.
  if (std::system(import.c_str()) != 0) return step;
  const bench::Start kit{drive.aloneCopyOf(kBinDir / "zqmw"), drive.root(), drive.programDir(), {}};
  const bench::Start peer{kBinDir / "qm_min_list", drive.root(), drive.programDir(), {}};
  // The peer is started with no arguments and therefore looks for list.rows in its current
  // directory.
  if (!captureList(kit, drive.programDir() / "list.rows")) return step;
  // Subtracting the journey with no Downs removes start-up, loading and leaving. If the two runs
  // count 12,000,000 and 10,000,000 instructions, a Down costs 2,000,000 / 10 = 200,000. The
  // journey is a function taking the number of Downs, so the same code serves kit and peer.
  const auto perDown = [&](const bench::Start& start, auto journey, const std::string& tag) {
    const long long many = journeyInstructions(start, journey(kListDowns), drive.root(), tag);
    const long long none = journeyInstructions(start, journey(0), drive.root(), tag + "-0");
    return many > 0 && none > 0 ? double(many - none) / kListDowns : -1.0;
  };
  step.kit = perDown(kit, bench::zoneListJourney, "list");
  step.peer = perDown(peer, bench::peerListJourney, "peer-list");
  return step;
}

// ---- The file layer's work, in the process -----------------------------------------------

struct FileTimes {
  // Medians in microseconds.
  double load = 0, save = 0, compile = 0;
};

FileTimes fileTimes(const bench::BenchDrive& drive) {
  // Must stay in scope for the whole function: the module's routines run inside this process and
  // depend on its current directory and environment.
  bench::OnDrive here(drive);
  qm::ScriptedConsole con;
  qm::ObjectModule m(con);
  m.chainShared.slowFlag = 1;
  qm::loadSettings(m);
  std::vector<double> load, save, compile;
  // Takes the work as a callable and returns its wall time in microseconds, so queuing the
  // console's answers stays outside the measured span.
  auto time = [](auto&& work) {
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
  };
  for (int i = 0; i < 11; ++i) {
    // Load and save each use up one queued file name, so the answer is given anew before both; the
    // compile is given none. The save writes back the items just loaded, so later rounds read the
    // same contents.
    con.answer(bench::kFullWorkFile);
    load.push_back(time([&] { qm::loadWorkFile(m); }));
    con.answer(bench::kFullWorkFile);
    save.push_back(time([&] { qm::saveWorkFile(m); }));
    compile.push_back(time([&] { qm::compileObjectFile(m); }));
  }
  return {median(load), median(save), median(compile)};
}

// ---- The check's cost per entry ----------------------------------------------------------

void checkRows(const fs::path& dir) {
  // Pairs each program with the file extension and the generator that suit it, so both go through
  // the same measurement.
  for (const auto& [program, ext, fileOf] : {std::tuple{"oqmw", "obj", &bench::objectFileOf},
                                             std::tuple{"mqmw", "mob", &bench::mobileFileOf}}) {
    const bench::CheckCost c = bench::checkCost(kValgrind, kBinDir / program, dir, ext, fileOf);
    const std::string name = std::string(program) + " --check";
    // The verdict uses the unrounded value, so 14,020 instructions print as "14.0 k" and still
    // miss the goal. The test for more than 0 keeps a failed run's -1 from passing as a very low
    // cost.
    row({name + ", instructions per entry", fixed(c.instructions / 1e3, 1) + " k", "",
         "<= 14 k: " + verdict(c.instructions > 0 && c.instructions <= kCheckInstructionsGoal)});
    row({name + ", peak heap per entry", fixed(c.peakHeapBytes, 0) + " B", "",
         "<= 600 B: " + verdict(c.peakHeapBytes > 0 && c.peakHeapBytes <= kCheckHeapGoal)});
  }
}

// gmtime gives UTC, which matches the label in the format whatever the machine's time zone.
std::string today() {
  const std::time_t now = std::time(nullptr);
  char buf[64];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  // --bytes: the bytes journey alone; --start: the start-up alone; --check: the check's cost
  // alone; for a quick look.
  const std::string only = argc > 1 ? argv[1] : "";
  // Built before the options are looked at, since each mode works on it. It lives until main
  // returns, and its destructor then clears the directory.
  bench::BenchDrive drive(kDataDir);
  if (only == "--list") {
    const ListStep list = zoneListStep(drive);
    std::printf("zone list: %.1f k per Down, minimal ncurses program %.1f k\n", list.kit / 1e3,
                list.peer / 1e3);
    return 0;
  }
  if (only == "--check") {
    std::puts("| figure | measured | bound or peer | goal |");
    std::puts("|---|---:|---:|---|");
    checkRows(drive.root());
    return 0;
  }
  // This copy is also the program that instructions() starts, so it has to be made before those
  // runs.
  const fs::path oqmw = drive.aloneCopyOf(kBinDir / "oqmw");
  const bench::Start module{oqmw, drive.root(), drive.programDir(), {}};

  std::printf("Quillmere bench, %s, TERM=%s, 80 x 25 pseudo-terminal\n\n", today().c_str(),
              module.term.c_str());
  std::puts(
      "Bytes: what the object module wrote to the pty for each screen change, read back through\n"
      "libvterm. Bound: the least bytes any writer needs for the change in reading order, from\n"
      "the terminal's pen and cursor before it: each cell that looks different written once (its\n"
      "UTF-8 bytes) in its look, the shortest SGR where the pen differs, the shortest ANSI moves\n"
      "(LF, CR, BS, tabs, relative and absolute), unchanged cells rewritten where that is\n"
      "shorter, erase to the end of the row and erase below where they serve, the cursor taken\n"
      "to its place. Full repaint: every cell written, a move to each row, 5 bytes for each\n"
      "change of colour along the rows.\n");
  // A separate copy, so that clearing the slow flag affects the bytes journey alone; module keeps
  // its own setting for the runs below.
  bench::Start shownWhole = module;
  shownWhole.slowFlag = false;
  // With --start the journey is replaced by an empty result, which has no failure and prints a
  // table without steps. That mode returns before the ratio to the bound is formed.
  const auto bytes = only == "--start" ? bench::JourneyResult{}
                                       : bench::runJourney(shownWhole, bench::screenJourney(), {});
  if (!bytes.failure.empty()) {
    std::fprintf(stderr, "bytes journey: %s\n", bytes.failure.c_str());
    return 1;
  }
  const bench::Totals t = printBytesTable(bytes);
  if (only == "--bytes") return 0;

  std::puts(
      "\nInstructions: callgrind's count of the object module's instructions (its whole process)\n"
      "over the work journey: start, load 100 filled items, + through all 100, save, compile,\n"
      "quit; each key sent once the screen for the one before is shown. Per + step: the journey\n"
      "less the same journey without the 99 steps, over 99. Waiting: the journey with 50 ms more\n"
      "between keys, less the journey, per second of the added waiting. Wake-ups: the module's\n"
      "voluntary context switches (/proc/<pid>/status) over 1 s at its main menu. Start-up: fork\n"
      "to the main menu shown, the slow flag set, of the object module and of each other module\n"
      "with its table empty, against a minimal ncurses program (locale, curses mode, colours,\n"
      "one line) to its line shown; medians of 15 alternating runs, wall times, which move with\n"
      "the machine's load. Start-up instructions: callgrind's count of the same starts from the\n"
      "program's loading (the dynamic linker's work included) to its first wait for a key (the\n"
      "minimal program's first wgetch): the start-up goal is judged on these counts, and the wall\n"
      "times are shown beside them without a verdict. Peak RSS: VmHWM over the work\n"
      "journey, without valgrind. Load, save, compile: the module's own routines on the 100\n"
      "filled items of the bench's work file, in one process, median of 11, with fsync.\n"
      "Check per entry: oqmw --check and mqmw --check of generated clean files of 100 and of\n"
      "10,000 entries (objects with an extra description and an affect, simple mobiles), the\n"
      "cost of 10,000 less that of 100 over 9,900: callgrind's instructions, and the heap at its\n"
      "peak as valgrind's DHAT finds it (t-gmax).\n");

  const bool haveValgrind = fs::exists(kValgrind);
  long long journey = -1, without = -1, waiting = -1;
  // Three runs that differ in one thing each: the second leaves out the item steps, the third adds
  // 50 ms between keys. The figures below are differences from the first.
  if (haveValgrind && only.empty()) {
    journey = instructions(drive, true, 0ms, "journey");
    without = instructions(drive, false, 0ms, "without-steps");
    waiting = instructions(drive, true, 50ms, "waiting");
  }
  // The empty path is enough because the journey is built just to count its steps and is not run.
  const int keys = static_cast<int>(bench::workJourney(true, {}).size());
  // Going through 100 items takes 99 steps. With 30,000,000 instructions for the full journey and
  // 10,200,000 without the steps, one step costs 19,800,000 / 99 = 200,000.
  const double perStep = journey > 0 && without > 0 ? (journey - without) / 99.0 : -1;
  // Each step adds 0.050 s of waiting, so a journey of 110 steps would divide the extra
  // instructions by 5.5 s.
  const double perSecondWaited =
      journey > 0 && waiting > 0 ? (waiting - journey) / (keys * 0.050) : -1;

  const long wakeUps = only.empty() ? bench::wakeUpsWhileIdle(module, 1s) : -1;

  const bench::Start peer{kBinDir / "qm_min_curses", drive.root(), drive.programDir(), {}};
  // The other modules start the same way, on the same drive, each with its empty table (the
  // zone module with no zone), to the same main menu.
  struct OtherStart {
    // Points at one of the string literals in the list below, which outlive the vector.
    const char* program;
    bench::Start start;
    std::vector<double> times;
  };
  std::vector<OtherStart> others;
  for (const char* program : {"mqmw", "wqmw", "zqmw", "sqmw"}) {
    others.push_back({program,
                      {drive.aloneCopyOf(kBinDir / program), drive.root(), drive.programDir(), {}},
                      {}});
  }
  // Both rows must be on screen before the clock stops, so a menu drawn just as far as its first
  // entry does not count as shown.
  const auto atMenu = [](const e2e::VtermSession& s) {
    return s.rowText(6) == "(L)oad a file" && s.rowText(13).find("VNum Base=") != std::string::npos;
  };
  std::vector<double> kit, minimal;
  // The programs take turns within each round, so a slow spell of the machine falls on the minimal
  // program and the modules alike instead of on one of them.
  for (int i = 0; i < 15; ++i) {
    minimal.push_back(startMicroseconds(
        peer, [](const e2e::VtermSession& s) { return s.rowText(1) == "ready"; }));
    kit.push_back(startMicroseconds(module, atMenu));
    for (OtherStart& o : others) o.times.push_back(startMicroseconds(o.start, atMenu));
  }
  const double startRatio = median(kit) / median(minimal);
  // The same starts counted by callgrind up to the wait for the first key (the menu shown,
  // nothing of leaving): a figure the machine's load does not move.
  const std::string kFirstKeyWait = "qm::Terminal::nextKey*";
  long long minimalCount = -1, kitCount = -1;
  // Filled in the same order as others, and matched to it by index when printed. Without valgrind
  // it stays empty and the loops over it print nothing.
  std::vector<long long> otherCounts;
  if (haveValgrind) {
    // The peer calls wgetch directly, so its count stops there. The modules stop at their own key
    // routine, whose pattern ends in a star to cover the parameter list that is part of a C++
    // function's name.
    minimalCount =
        journeyInstructions(peer, bench::peerStartJourney(), drive.root(), "start-peer", "wgetch");
    kitCount = journeyInstructions(module, bench::startJourney(), drive.root(), "start-oqmw",
                                   kFirstKeyWait);
    for (const OtherStart& o : others) {
      otherCounts.push_back(journeyInstructions(o.start, bench::startJourney(), drive.root(),
                                                std::string("start-") + o.program, kFirstKeyWait));
    }
  }
  // Returns -1 when either count is absent, which also avoids dividing by a missing peer figure.
  const auto countRatio = [&](long long n) {
    return n > 0 && minimalCount > 0 ? double(n) / double(minimalCount) : -1.0;
  };
  if (only == "--start") {
    std::printf("instructions: minimal %s, oqmw %s (%.2f x)\n",
                preciseMillions(minimalCount).c_str(), preciseMillions(kitCount).c_str(),
                countRatio(kitCount));
    for (std::size_t i = 0; i < otherCounts.size(); ++i) {
      std::printf("%s %s (%.2f x)\n", others[i].program, preciseMillions(otherCounts[i]).c_str(),
                  countRatio(otherCounts[i]));
    }
    std::printf("start-up %.2f ms, minimal %.2f ms, %.2f x\n", median(kit) / 1e3,
                median(minimal) / 1e3, startRatio);
    for (const OtherStart& o : others) {
      std::printf("%s start-up %.2f ms, %.2f x\n", o.program, median(o.times) / 1e3,
                  median(o.times) / median(minimal));
    }
    return 0;
  }

  const fs::path objectFile = drive.programDir() / "30.obj";
  // The callgrind journeys above use the same path, so their output is cleared again before this
  // run.
  fs::remove(objectFile);
  // Run without valgrind, because the peak RSS reported below would otherwise include valgrind's
  // own memory.
  const auto work = bench::runJourney(module, bench::workJourney(true, objectFile), {10s, 20ms});
  const FileTimes files = fileTimes(drive);

  std::puts("| figure | measured | bound or peer | goal |");
  std::puts("|---|---:|---:|---|");
  // Cast before dividing to keep the fraction: 1,150 bytes against a bound of 1,000 is 1.15 and
  // meets the goal of 1.2.
  const double bytesRatio = static_cast<double>(t.bytes) / static_cast<double>(t.bound);
  row({"bytes over the bytes journey",
       std::to_string(t.bytes) + " (" + fixed(bytesRatio, 2) + " x)",
       "bound " + std::to_string(t.bound) + ", full repaint " + std::to_string(t.fullRepaint),
       "<= 1.2 x bound: " + verdict(bytesRatio <= kBytesGoal)});
  if (haveValgrind) {
    // A perStep of -1 means one of the two journeys failed; the lower limit turns that into a
    // miss.
    row({"instructions per + step", thousands(perStep), "goal 250 k",
         verdict(perStep > 0 && perStep <= kStepGoal)});
    row({"instructions, work journey", millions(static_cast<double>(journey)),
         "without the steps " + millions(static_cast<double>(without)),
         "<= 40 M: " + verdict(journey > 0 && journey <= kJourneyGoal)});
    row({"instructions per second of waiting for a key", thousands(perSecondWaited),
         "journey with waits " + millions(static_cast<double>(waiting)), "none"});
  } else {
    row({"instructions", "valgrind is not installed", "", ""});
  }
  // Compared for equality, so the -1 of a measurement that did not take place is not counted as
  // idle.
  row({"wake-ups over 1 s idle at the main menu", std::to_string(wakeUps), "0",
       verdict(wakeUps == 0)});
  row({"start-up to the main menu",
       fixed(median(kit) / 1e3, 2) + " ms (" + fixed(startRatio, 2) + " x)",
       "minimal ncurses program " + fixed(median(minimal) / 1e3, 2) + " ms",
       "wall time, no verdict"});
  for (const OtherStart& o : others) {
    // Uses the same minimal median as the object module's row, so the ratios of the different
    // modules can be compared with each other.
    const double ratio = median(o.times) / median(minimal);
    row({std::string(o.program) + " start-up to the main menu",
         fixed(median(o.times) / 1e3, 2) + " ms (" + fixed(ratio, 2) + " x)",
         "minimal ncurses program " + fixed(median(minimal) / 1e3, 2) + " ms",
         "wall time, no verdict"});
  }
  if (haveValgrind) {
    // Shared by the object module and the others. A count that is not positive prints "failed" and
    // misses the goal. The limit is inclusive: 12,500,000 against 10,000,000 is 1.25 and is met.
    const auto countRow = [&](const std::string& program, long long n) {
      row({program + " start-up to its first wait for a key, instructions",
           n > 0 ? preciseMillions(n) + " (" + fixed(countRatio(n), 2) + " x)" : "failed",
           "minimal ncurses program " + preciseMillions(minimalCount),
           "<= 1.25 x: " + verdict(countRatio(n) > 0 && countRatio(n) <= kStartGoal)});
    };
    countRow("oqmw", kitCount);
    for (std::size_t i = 0; i < otherCounts.size(); ++i)
      countRow(others[i].program, otherCounts[i]);
    // Left until the start-up measurements are over, because it imports a zone into the work
    // directory that those starts share.
    const ListStep list = zoneListStep(drive);
    // Stays at -1 unless both sides were measured, so the verdict cannot be met on half a
    // comparison.
    const double listRatio = list.kit > 0 && list.peer > 0 ? list.kit / list.peer : -1;
    row({"zqmw command list, instructions per Down step",
         list.kit > 0 ? thousands(list.kit) + " (" + fixed(listRatio, 2) + " x)" : "failed",
         "minimal ncurses program " + (list.peer > 0 ? thousands(list.peer) : "failed"),
         "<= 1.0 x: " + verdict(listRatio > 0 && listRatio <= 1.0)});
  }
  // This row and the three after it report figures without a goal, hence the empty last cells.
  row({"peak RSS, work journey",
       work.failure.empty() ? std::to_string(work.peakRssKb) + " kB" : "failed", "", ""});
  row({"load 100 filled items", fixed(files.load, 0) + " us", "", ""});
  row({"save 100 filled items", fixed(files.save, 0) + " us", "", ""});
  row({"compile 100 filled items", fixed(files.compile, 0) + " us", "", ""});
  if (haveValgrind) checkRows(drive.root());
  // A failed work journey is reported on stderr and shows as "failed" in the RSS row, but it does
  // not change the exit status; a failed bytes journey ends the program with 1.
  if (!work.failure.empty()) std::fprintf(stderr, "work journey: %s\n", work.failure.c_str());
  return 0;
}
