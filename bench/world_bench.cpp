// The bench of the whole-world check: `qmw --check` over a generated world at 1 and 10 times
// the size of a stock world, its instructions counted by callgrind over the whole process
// (start-up, reading, checking, printing), so the figures are the same on every run.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "world_generator.h"

namespace fs = std::filesystem;

namespace {

// The programs under test are taken from this directory, which the build passes in as a macro.
const fs::path kBinDir = QMW_BENCH_BIN_DIR;
const fs::path kValgrind = "/usr/bin/valgrind";
// Instructions per entry. The table row in main spells out the same 60 k as text, so the two must
// be changed together.
constexpr double kPerEntryGoal = 60e3;

// Starts the program with its output (and its errors too, when asked) in `log`; the child's
// pid, or -1.
pid_t startTo(const std::vector<std::string>& args, const fs::path& log, bool errorsToo) {
  // What the bench has printed so far must not go out twice, once from the child.
  std::fflush(stdout);
  // The child never returns from this function: it either becomes the program or leaves with 127.
  // It uses _exit so that the parent's exit handlers and stdio buffers are not run a second time.
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::vector<char*> argv;
    // The pointers borrow from args, which lives until execv replaces the process. execv does not
    // search PATH, so the first argument must be the program's path, and the list must end in a
    // null.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::FILE* out = std::freopen(log.c_str(), "w", stdout);
    (void)out;
    if (errorsToo) {
      // Append mode keeps this second opening from emptying the log that stdout has just opened.
      std::FILE* err = std::freopen(log.c_str(), "a", stderr);
      (void)err;
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

// Runs the program with its output in `log`; the exit status, or -1.
int runTo(const std::vector<std::string>& args, const fs::path& log) {
  const pid_t pid = startTo(args, log, false);
  int status = 0;
  // A program ended by a signal has no exit status and gives -1, as a failed fork does. One that
  // could not be started gives 127.
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The "Collected : N" that callgrind leaves in its log.
long long collected(const fs::path& log) {
  std::ifstream in(log);
  long long n = -1;
  for (std::string line; std::getline(in, line);) {
    // The number begins 12 characters on, the length of the text searched for. If several lines
    // match, the last one counts; a missing log leaves -1.
    const std::size_t at = line.find("Collected : ");
    if (at != std::string::npos) n = std::stoll(line.substr(at + 12));
  }
  return n;
}

// Gives an empty string when the file is missing or empty.
std::string lastLine(const fs::path& file) {
  std::ifstream in(file);
  std::string last;
  for (std::string line; std::getline(in, line);) last = line;
  return last;
}

// A figure left at -1 was not measured, and the printing code tests for that before using it.
struct Figures {
  int scale = 0;
  int entries = 0;
  long long instructions = -1;
  double milliseconds = -1;
  std::string summary;
};

// Builds the world for one scale, times a plain run and then counts a second run under callgrind.
// The world and the callgrind output stay in root, because printKinds and printHeap use them
// later.
Figures measure(const fs::path& root, int scale) {
  Figures f;
  f.scale = scale;
  f.entries = bench::worldCountsAt(scale).entries();
  const fs::path world = root / ("world-" + std::to_string(scale));
  // The world is written into a fresh directory, so no file from elsewhere can add to the entries
  // counted.
  fs::remove_all(world);
  bench::writeGeneratedWorld(world, scale);
  const std::string qmw = (kBinDir / "qmw").string();
  const fs::path report = root / ("report-" + std::to_string(scale) + ".txt");
  const auto t0 = std::chrono::steady_clock::now();
  runTo({qmw, "--check", world.string()}, report);
  f.milliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  // The summary is read before the callgrind run, which writes its output over the same report.
  f.summary = lastLine(report);
  if (fs::exists(kValgrind)) {
    const fs::path log = root / ("callgrind-" + std::to_string(scale) + ".log");
    runTo({kValgrind.string(), "--tool=callgrind", "--log-file=" + log.string(),
           "--callgrind-out-file=" +
               (root / ("callgrind-" + std::to_string(scale) + ".out")).string(),
           qmw, "--check", world.string()},
          report);
    f.instructions = collected(log);
  }
  return f;
}

std::string millions(long long v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f M", static_cast<double>(v) / 1e6);
  return buf;
}

std::string thousands(double v) {
  // Adding 0.5 before the cut rounds to the nearest thousand for values from 0 up: 45,678 gives
  // 46.178, hence "46 k".
  return std::to_string(static_cast<long long>(v / 1e3 + 0.5)) + " k";
}

// Keeps two decimals, so 15,900 prints as "15.90 k"; whole thousands would be too coarse for
// comparing costs of this size.
std::string kilo(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f k", v / 1e3);
  return buf;
}

// callgrind's count of the whole process; -1 without valgrind or when it failed.
long long instructionsOf(const std::vector<std::string>& args, const fs::path& dir,
                         const std::string& name) {
  if (!fs::exists(kValgrind)) return -1;
  const fs::path log = dir / (name + ".log");
  std::vector<std::string> all = {kValgrind.string(), "--tool=callgrind",
                                  "--log-file=" + log.string(),
                                  "--callgrind-out-file=" + (dir / (name + ".out")).string()};
  // valgrind takes the first argument that is not an option as the program, so the command has to
  // follow its options.
  all.insert(all.end(), args.begin(), args.end());
  // The exit status is not used: whether there is a count is decided by what callgrind left in the
  // log.
  runTo(all, dir / (name + ".txt"));
  return collected(log);
}

// dhat's heap at its peak (t-gmax), in bytes; -1 without valgrind.
long long peakHeapOf(const std::vector<std::string>& args, const fs::path& dir,
                     const std::string& name) {
  if (!fs::exists(kValgrind)) return -1;
  const fs::path log = dir / (name + ".dhat.log");
  // Only the summary in the log is needed, so dhat's detailed profile is thrown away.
  std::vector<std::string> all = {kValgrind.string(), "--tool=dhat", "--dhat-out-file=/dev/null",
                                  "--log-file=" + log.string()};
  all.insert(all.end(), args.begin(), args.end());
  runTo(all, dir / (name + ".txt"));
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) {
    const std::size_t at = line.find("At t-gmax:");
    if (at == std::string::npos) continue;
    long long n = 0;
    // Commas and spaces are skipped and the first other character ends the number: " 1,234,567
    // bytes in 89 blocks" gives 1234567, and the block count is never reached.
    for (char c : line.substr(at + 10)) {
      if (c >= '0' && c <= '9')
        n = n * 10 + (c - '0');
      else if (c != ',' && c != ' ')
        break;
    }
    return n;
  }
  return -1;
}

// The inclusive instructions of the functions whose names begin with one of `prefixes`, as
// callgrind_annotate gives them for a run's file.
long long inclusiveOf(const fs::path& out, const std::vector<std::string>& prefixes,
                      const fs::path& dir) {
  const fs::path listing = dir / (out.filename().string() + ".inclusive");
  // The threshold of 100 asks for the functions up to the full total; the tool's default would cut
  // off the cheapest ones.
  runTo({"/usr/bin/callgrind_annotate", "--inclusive=yes", "--threshold=100", out.string()},
        listing);
  std::ifstream in(listing);
  long long sum = 0;
  for (std::string line; std::getline(in, line);) {
    const std::size_t colon = line.find("???:");
    if (colon == std::string::npos) continue;
    const std::string name = line.substr(colon + 4);
    bool wanted = false;
    // The prefixes end in an opening parenthesis, so a function whose name merely begins the same
    // way does not match.
    for (const std::string& p : prefixes) wanted = wanted || name.starts_with(p);
    if (!wanted) continue;
    long long n = 0;
    // Reads the first number on the line: in "1,234,567 (12.3%)" the leading blanks are passed
    // over while n is 0, and the space after the digits ends it.
    for (char c : line) {
      if (c >= '0' && c <= '9')
        n = n * 10 + (c - '0');
      else if (c == ',')
        continue;
      else if (n > 0)
        break;
    }
    // An inclusive count already holds the cost of the functions called, so listing both a caller
    // and its callee would count the callee twice.
    sum += n;
  }
  return sum;
}

// The zone commands of a world: the lines of its zone files that start with a command letter.
int zoneCommandsOf(const fs::path& world) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(world / "zon")) {
    if (e.path().extension() != ".zon") continue;
    std::ifstream in(e.path());
    for (std::string line; std::getline(in, line);) {
      // A line such as "M 0 3000 1 3001" counts, while a lone "S" does not. The size test also
      // guards the look at the second character.
      if (line.size() > 1 && std::string("MOGEPDR").find(line[0]) != std::string::npos &&
          line[1] == ' ') {
        ++n;
      }
    }
  }
  return n;
}

std::uintmax_t largestFileOf(const fs::path& world) {
  std::uintmax_t most = 0;
  for (const auto& e : fs::recursive_directory_iterator(world)) {
    if (e.is_regular_file()) most = std::max(most, e.file_size());
  }
  return most;
}

// One kind of entry: the module that checks its files alone, the outermost functions of the
// whole-world check that read and judge it (none calling another of the list), and the server's
// parse of one such entry as measured apart (callgrind over the CircleMUD 3.1 server's loader of
// each kind; the server is not built here).
struct KindBench {
  const char* kind;
  const char* program;  // empty: no module of its own yet
  const char* dir;
  std::vector<std::string> functions;
  double server;
  // Zone commands have no total in WorldCounts and are counted from the world's files; the other
  // kinds ignore the path. The lambdas must stay without captures to convert to this plain
  // function pointer.
  int (*count)(const bench::WorldCounts&, const fs::path& world);
};

const std::vector<KindBench>& kindBenches() {
  // Built at the first call and kept until the program ends, so the reference handed out stays
  // valid.
  static const std::vector<KindBench> all = {
      {"object",
       "oqmw",
       "obj",
       {"qm::objfile::checkObjectBytes("},
       15.9e3,
       [](const bench::WorldCounts& c, const fs::path&) { return c.objects; }},
      {"mobile",
       "mqmw",
       "mob",
       {"qm::mobfile::checkMobileBytes("},
       19.1e3,
       [](const bench::WorldCounts& c, const fs::path&) { return c.mobiles; }},
      {"room",
       "wqmw",
       "wld",
       {"qm::wldfile::readRoomFile(", "qm::wldfile::checkRoomFiles(",
        "qm::wldfile::checkRoomsAlone(", "qm::wldfile::linksOf(", "qm::wldfile::checkRoomLinks(",
        "qm::zonfile::addRooms(", "qm::zonfile::addRoomLinks("},
       24.4e3,
       [](const bench::WorldCounts& c, const fs::path&) { return c.rooms; }},
      {"zone command",
       "zqmw",
       "zon",
       {"qm::zonfile::readZoneFile(", "qm::zonfile::checkZoneFiles("},
       3.10e3,
       [](const bench::WorldCounts&, const fs::path& w) { return zoneCommandsOf(w); }},
      {"shop",
       "sqmw",
       "shp",
       {"qm::shpfile::readShopFile(", "qm::shpfile::checkShopFiles(",
        "qm::worldcheck::checkShopReferences("},
       38.5e3,
       [](const bench::WorldCounts& c, const fs::path&) { return c.shops; }},
  };
  return all;
}

std::string ratio(double kit, double peer) {
  // Unmeasured figures arrive as -1 and show as a dash, which also keeps a zero out of the
  // divisor.
  if (kit <= 0 || peer <= 0) return "-";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", kit / peer);
  return buf;
}

// Expects measure to have run at scales 1 and 10, since it reads the worlds and callgrind files
// left in root.
void printKinds(const fs::path& root) {
  std::puts(
      "\nEach kind apart: instructions per entry (per command for zones), the difference between\n"
      "the worlds at 10 x and 1 x over the difference of their entries, so that start-up and\n"
      "the fixed costs fall out. One kind's files: the module's --check of that kind's\n"
      "directory. Whole world: what qmw --check spends in that kind's reader and checker\n"
      "(callgrind's inclusive counts of their functions), with what it keeps of each entry for\n"
      "the references (a room's exits for the zones). Server: its parse of one such entry,\n"
      "measured apart with callgrind on the CircleMUD 3.1 server built the same way (not built\n"
      "here). Goal: at most 1.0 x the server.\n");
  std::puts("| kind | one kind's files | ratio | whole world | ratio | server |");
  std::puts("|---|---:|---:|---:|---:|---:|");
  const fs::path w1 = root / "world-1", w10 = root / "world-10";
  const bench::WorldCounts c1 = bench::worldCountsAt(1), c10 = bench::worldCountsAt(10);
  for (const KindBench& k : kindBenches()) {
    // With a fixed cost F and e per object, the two runs cost F + 700e and F + 7000e. Their
    // difference over these 6300 entries is e alone.
    const double entries = k.count(c10, w10) - k.count(c1, w1);
    double alone = -1;
    if (*k.program) {
      const std::string program = (kBinDir / k.program).string();
      const long long few = instructionsOf({program, "--check", (w1 / k.dir).string()}, root,
                                           std::string(k.dir) + "-1");
      const long long many = instructionsOf({program, "--check", (w10 / k.dir).string()}, root,
                                            std::string(k.dir) + "-10");
      // Both runs must have given a count; a -1 on either side would still yield a
      // plausible-looking difference.
      if (few > 0 && many > 0) alone = double(many - few) / entries;
    }
    double whole = -1;
    // These files exist only when measure found valgrind. No new run is needed, as one profile of
    // the whole check serves all kinds.
    if (fs::exists(root / "callgrind-1.out") && fs::exists(root / "callgrind-10.out")) {
      whole = double(inclusiveOf(root / "callgrind-10.out", k.functions, root) -
                     inclusiveOf(root / "callgrind-1.out", k.functions, root)) /
              entries;
    }
    std::printf("| %s | %s | %s | %s | %s | %s |\n", k.kind, alone > 0 ? kilo(alone).c_str() : "-",
                ratio(alone, k.server).c_str(), whole > 0 ? kilo(whole).c_str() : "-",
                ratio(whole, k.server).c_str(), kilo(k.server).c_str());
  }
}

// At 1 x, 10 x and 100 x: whether the peak follows the largest file or the world.
void printHeap(const fs::path& root) {
  const std::string qmw = (kBinDir / "qmw").string();
  struct Peak {
    int scale;
    long long heap = -1;
    std::uintmax_t largest = 0;
  };
  std::vector<Peak> peaks = {{1}, {10}, {100}};
  for (Peak& p : peaks) {
    const fs::path world = root / ("world-" + std::to_string(p.scale));
    // The worlds at 1 x and 10 x are normally still there from measure and are used again; the one
    // at 100 x is written here.
    if (!fs::exists(world)) bench::writeGeneratedWorld(world, p.scale);
    p.heap = peakHeapOf({qmw, "--check", world.string()}, root, "heap-" + std::to_string(p.scale));
    p.largest = largestFileOf(world);
    // The largest world goes as soon as it has been measured, and ahead of the early return below,
    // so neither way out leaves it on disk.
    if (p.scale > 10) fs::remove_all(world);
    if (p.heap < 0) {
      std::puts("\nPeak heap: no valgrind.");
      return;
    }
  }
  std::puts(
      "\nPeak heap of qmw --check (dhat's t-gmax), beside the largest file the check reads.\n"
      "Goal: at most 2 x the largest file. Per entry: the growth of the peak from 1 x over the\n"
      "entries added. At 100 x the world runs past the vnums the server holds (zones above\n"
      "327): the check's report, kept whole to be put in the boot's order, is most of its peak.\n");
  std::puts("| world | peak heap | largest file | peak over largest file | per entry, over 1 x |");
  std::puts("|---|---:|---:|---:|---:|");
  const Peak& first = peaks.front();
  for (const Peak& p : peaks) {
    // At 1 x nothing is added, so the last column stays blank instead of dividing by zero. At 10 x
    // it is 33,800 - 3,380 = 30,420 entries.
    const double added =
        bench::worldCountsAt(p.scale).entries() - bench::worldCountsAt(1).entries();
    std::printf(
        "| %d x | %lld B | %ju B | %.1f | %s |\n", p.scale, p.heap, p.largest,
        double(p.heap) / double(p.largest),
        added > 0
            ? (std::to_string(std::llround(double(p.heap - first.heap) / added)) + " B").c_str()
            : "");
  }
}

// The processor time (user and system) of a run, in seconds; -1 when it failed. Waiting for
// the disk (the writer's fsync) is no cost of the kit's and counts for nothing.
double secondsOf(const std::vector<std::string>& args, const fs::path& log) {
  // Errors go into the log as well, so that printImport can show the last line of a failed run.
  const pid_t pid = startTo(args, log, true);
  int status = 0;
  struct rusage usage {};
  // wait4 reports the usage of this one child, where getrusage for children would add up those of
  // earlier runs too.
  if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    return -1;
  }
  const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void printImport(const fs::path& root) {
  std::puts(
      "\nObject import: oqmw --import of one object file into an empty directory (a work file\n"
      "for each zone of 100 objects, an affects file for each object with affects), the\n"
      "processor time of the process (user and system: the disk's waits for fsync left out),\n"
      "median of 3 runs. Per entry: less the import of one object (start-up), over the\n"
      "entries. Goal: per entry at 10,000 within 1.2 x of that at 100.\n");
  std::puts("| objects | time | per entry | over 100's |");
  std::puts("|---:|---:|---:|---:|");
  const std::string oqmw = (kBinDir / "oqmw").string();
  const auto timed = [&](int n) {
    const fs::path file = root / ("import-" + std::to_string(n) + ".obj");
    bench::writeObjectFile(file, n);
    std::vector<double> t;
    for (int run = 0; run < 3; ++run) {
      // Each run imports into a new, empty directory, so none of them meets the files of the run
      // before.
      const fs::path into = root / ("import-" + std::to_string(n) + "-" + std::to_string(run));
      fs::create_directories(into);
      t.push_back(secondsOf({oqmw, "--import", file.string(), into.string()}, root / "import.log"));
      fs::remove_all(into);
    }
    std::sort(t.begin(), t.end());
    // The middle of three sorted times. Failed runs sort first as -1, so the result is negative
    // once two of the three have failed.
    return t[1];
  };
  // The import of one object stands for start-up and is subtracted from each later time. If it
  // took 0.010 s and 100 objects 0.110 s, each entry would cost 1000 us.
  const double one = timed(1);
  double at100 = -1;
  // 100 must come first, because its cost per entry is what the larger sizes are divided by.
  for (int n : {100, 1000, 3000, 10000}) {
    const double t = timed(n);
    // A failed size gets its own row with the program's last message, and the remaining sizes
    // still run.
    if (t < 0) {
      std::printf("| %d | failed: %s | | |\n", n, lastLine(root / "import.log").c_str());
      continue;
    }
    const double perEntry = (t - one) / n;
    if (n == 100) at100 = perEntry;
    std::printf("| %d | %.3f s | %.1f us | %s |\n", n, t, perEntry * 1e6,
                n == 100 ? "1.00" : ratio(perEntry, at100).c_str());
  }
}

}  // namespace

int main() {
  // The process id in the name keeps benches running at the same time out of each other's files.
  const fs::path root =
      fs::temp_directory_path() / ("qm_world_bench." + std::to_string(::getpid()));
  fs::create_directories(root);
  std::puts(
      "\nThe whole-world check: qmw --check over a generated world (at 1 x: 2,000 rooms, 700\n"
      "objects, 600 mobiles, 30 zones, 50 shops; at 10 x ten times each), every zone's rooms in\n"
      "a row with a locked door, mobiles loaded with gear, shops' keepers given their products;\n"
      "the server would boot it without a complaint. Instructions: callgrind's count over the\n"
      "whole process. Per entry: over the rooms, objects, mobiles, zones and shops together.\n");
  std::puts("| world | entries | instructions | per entry | goal | time | the check's summary |");
  std::puts("|---|---:|---:|---:|---|---:|---|");
  std::vector<Figures> all;
  // Runs before the other sections, which build on the worlds and callgrind files it leaves in
  // root.
  for (int scale : {1, 10}) all.push_back(measure(root, scale));
  for (const Figures& f : all) {
    const double perEntry = f.instructions > 0 ? double(f.instructions) / f.entries : -1;
    std::printf("| %d x | %d | %s | %s | < 60 k: %s | %.0f ms | %s |\n", f.scale, f.entries,
                f.instructions > 0 ? millions(f.instructions).c_str() : "no valgrind",
                perEntry > 0 ? thousands(perEntry).c_str() : "-",
                perEntry > 0 && perEntry < kPerEntryGoal ? "met" : "MISSED", f.milliseconds,
                f.summary.c_str());
  }
  if (all[0].instructions > 0 && all[1].instructions > 0) {
    // Equal costs per entry give 1, whatever the size. Start-up weighs less on the larger world,
    // which pulls the figure down a little.
    const double ratio = (double(all[1].instructions) / all[1].entries) /
                         (double(all[0].instructions) / all[0].entries);
    std::printf("\nPer entry at 10 x over per entry at 1 x: %.2f (linear: near 1).\n", ratio);
    std::printf(
        "The server's boot of the stock world to its game loop, measured apart: 92.4 M "
        "instructions; the world at 1 x here: %s (goal: fewer).\n",
        millions(all[0].instructions).c_str());
  }
  printKinds(root);
  printHeap(root);
  printImport(root);
  // QMW_BENCH_KEEP=1 keeps the worlds and callgrind's files for callgrind_annotate.
  if (const char* keep = std::getenv("QMW_BENCH_KEEP"); keep && std::string(keep) == "1") {
    std::printf("\nKept: %s\n", root.c_str());
  } else {
    fs::remove_all(root);
  }
  return 0;
}
