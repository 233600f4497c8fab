// The bench of the whole-world check: `qmw --check` over a generated world at 1 and 10 times
// the size of a stock world, its instructions counted by callgrind over the whole process
// (start-up, reading, checking, printing), so the figures are the same on every run.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "world_generator.h"

namespace fs = std::filesystem;

namespace {

const fs::path kBinDir = QMW_BENCH_BIN_DIR;
const fs::path kValgrind = "/usr/bin/valgrind";
// In instructions. The table's text "< 60 k" states the same figure and must change with it.
constexpr double kPerEntryGoal = 60e3;

// Runs the program with its output in `log`; the exit status, or -1.
int runTo(const std::vector<std::string>& args, const fs::path& log) {
  // What the bench has printed so far must not go out twice, once from the child.
  std::fflush(stdout);
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::vector<char*> argv;
    // execv takes pointers to non-const char but leaves the strings alone; it searches no PATH, so
    // the first argument must be a path to the program.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::FILE* out = std::freopen(log.c_str(), "w", stdout);
    (void)out;
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  // A child ended by a signal gives -1, as a failed fork does; a program that could not be started
  // gives 127.
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The "Collected : N" that callgrind leaves in its log.
long long collected(const fs::path& log) {
  std::ifstream in(log);
  long long n = -1;
  for (std::string line; std::getline(in, line);) {
    const std::size_t at = line.find("Collected : ");
    // 12 is the length of "Collected : ". A later match replaces an earlier one, and -1 remains
    // when there is none.
    if (at != std::string::npos) n = std::stoll(line.substr(at + 12));
  }
  return n;
}

std::string lastLine(const fs::path& file) {
  std::ifstream in(file);
  std::string last;
  for (std::string line; std::getline(in, line);) last = line;
  return last;
}

// An instruction count of -1 means not measured; main tells it by testing for more than 0.
struct Figures {
  int scale = 0;
  int entries = 0;
  long long instructions = -1;
  double milliseconds = -1;
  std::string summary;
};

Figures measure(const fs::path& root, int scale) {
  Figures f;
  f.scale = scale;
  f.entries = bench::worldCountsAt(scale).entries();
  const fs::path world = root / ("world-" + std::to_string(scale));
  // Files left in that directory would otherwise mix with the new world.
  fs::remove_all(world);
  bench::writeGeneratedWorld(world, scale);
  const std::string qmw = (kBinDir / "qmw").string();
  const fs::path report = root / ("report-" + std::to_string(scale) + ".txt");
  const auto t0 = std::chrono::steady_clock::now();
  // The time is taken from this plain run, since callgrind slows a program many times over.
  runTo({qmw, "--check", world.string()}, report);
  f.milliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  // Read now, as the callgrind run below writes to the same report.
  f.summary = lastLine(report);
  if (fs::exists(kValgrind)) {
    const fs::path log = root / ("callgrind-" + std::to_string(scale) + ".log");
    runTo({kValgrind.string(), "--tool=callgrind", "--log-file=" + log.string(),
           "--callgrind-out-file=" + (root / "callgrind.out").string(), qmw, "--check",
           world.string()},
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

// Adding a half before the cut rounds to the nearest: 41,500 gives 42 k, 41,499 gives 41 k.
std::string thousands(double v) { return std::to_string(static_cast<long long>(v / 1e3 + 0.5)) + " k"; }

}  // namespace

int main() {
  // The process id keeps benches running side by side in separate directories.
  const fs::path root = fs::temp_directory_path() / ("qm_world_bench." + std::to_string(::getpid()));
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
  for (int scale : {1, 10}) all.push_back(measure(root, scale));
  for (const Figures& f : all) {
    // At 1 x there are 3,380 entries, so the goal is met below 202.8 million instructions. Without
    // a count the value is -1, and the row says MISSED.
    const double perEntry = f.instructions > 0 ? double(f.instructions) / f.entries : -1;
    std::printf("| %d x | %d | %s | %s | < 60 k: %s | %.0f ms | %s |\n", f.scale, f.entries,
                f.instructions > 0 ? millions(f.instructions).c_str() : "no valgrind",
                perEntry > 0 ? thousands(perEntry).c_str() : "-",
                perEntry > 0 && perEntry < kPerEntryGoal ? "met" : "MISSED", f.milliseconds,
                f.summary.c_str());
  }
  if (all[0].instructions > 0 && all[1].instructions > 0) {
    // all holds 1 x first, then 10 x, by the loop's order. With 30,000 an entry at 1 x and 33,000
    // at 10 x this gives 1.10.
    const double ratio = (double(all[1].instructions) / all[1].entries) /
                         (double(all[0].instructions) / all[0].entries);
    std::printf("\nPer entry at 10 x over per entry at 1 x: %.2f (linear: near 1).\n", ratio);
  }
  fs::remove_all(root);
  return 0;
}
