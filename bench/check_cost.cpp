/*
 * Finds what one more entry costs a program's --check by running it under valgrind on a short and
 * a long generated file and dividing the difference by the extra entries. checkCost writes each
 * file and hands it to measure, which starts one child process for callgrind and one for DHAT and
 * picks the figures out of the text they leave. A missing figure is -1 from numberAfter up to
 * CheckCost, and the two figures fail independently of each other.
 */
#include "check_cost.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <vector>

extern char** environ;

namespace bench {

namespace fs = std::filesystem;

namespace {

// The program's exit status, its output thrown away; -1 when it could not be run.
int run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  // The pointers borrow from the strings in args, which therefore have to live until the spawn
  // returns.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  // posix_spawn does not search PATH, so the first argument must be a path to the program.
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

std::string contentsOf(const fs::path& file) {
  std::ifstream in(file);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The number after `key` in `text`, its thousands commas skipped; -1 when there is none.
long long numberAfter(const std::string& text, const std::string& key) {
  const std::size_t at = text.find(key);
  if (at == std::string::npos) return -1;
  long long n = -1;
  for (std::size_t i = at + key.size(); i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      // For " 1,234 bytes" the leading space is skipped while n is still -1, the comma is passed
      // over, and the space after the 4 ends the number at 1234.
      n = (n < 0 ? 0 : n * 10) + (c - '0');
    } else if (!(c == ',' || (c == ' ' && n < 0))) {
      break;
    }
  }
  return n;
}

struct Run {
  long long instructions = -1;
  long long peakHeap = -1;
};

Run measure(const fs::path& valgrind, const fs::path& program, const fs::path& file) {
  const fs::path dir = file.parent_path();
  const std::string check = "--check";
  Run r;
  const fs::path out = dir / "check.callgrind";
  // Valgrind passes on the exit status of the program it runs, so a --check that ends with
  // anything but 0 also leaves the figure at -1.
  if (run({valgrind, "--tool=callgrind", "--callgrind-out-file=" + out.string(),
           "--log-file=" + (dir / "check.callgrind.log").string(), program, check, file}) == 0) {
    const std::string counts = contentsOf(out);
    // The newline in the key ties the match to the start of a line.
    r.instructions = numberAfter(counts, "\nsummary:");
    if (r.instructions < 0) r.instructions = numberAfter(counts, "\ntotals:");
  }
  const fs::path log = dir / "check.dhat.log";
  if (run({valgrind, "--tool=dhat", "--dhat-out-file=/dev/null", "--log-file=" + log.string(),
           program, check, file}) == 0) {
    r.peakHeap = numberAfter(contentsOf(log), "At t-gmax:");
  }
  return r;
}

}  // namespace

std::string objectFileOf(int entries) {
  std::string s;
  for (int i = 0; i < entries; ++i) {
    s += "#" + std::to_string(1000 + i) +
         "\nsword long steel~\na long steel sword~\nA long steel sword lies here, gleaming.~\n~\n"
         "5 ab a\n0 3 6 11\n15 5000 100\n"
         "E\nsword steel~\nThe blade is etched with runes of the old kingdom.\n~\n"
         "A\n18 2\n";
  }
  return s + "$\n";
}

std::string mobileFileOf(int entries) {
  std::string s;
  for (int i = 0; i < entries; ++i) {
    s += "#" + std::to_string(1000 + i) +
         "\nbaker fat~\nthe fat baker~\nThe fat baker looks at you calmly.\n~\n"
         "A fat, nice looking baker.\nBut you can see scars.\n~\n"
         "ablno d 900 S\n33 0 -10 1d1+30000 2d8+18\n100 160000\n8 8 1\n";
  }
  return s + "$\n";
}

CheckCost checkCost(const fs::path& valgrind, const fs::path& program, const fs::path& dir,
                    const std::string& ext, std::string (*fileOf)(int)) {
  constexpr int kFew = 100, kMany = 10000;
  Run runs[2];
  const int counts[2] = {kFew, kMany};
  for (int i = 0; i < 2; ++i) {
    const fs::path file = dir / (std::to_string(counts[i]) + "." + ext);
    // The temporary stream is closed at the end of this statement, so the whole file is on disk
    // before measure starts a child on it.
    std::ofstream(file, std::ios::binary) << fileOf(counts[i]);
    runs[i] = measure(valgrind, program, file);
  }
  CheckCost c;
  const double entries = kMany - kFew;
  if (runs[0].instructions > 0 && runs[1].instructions > 0) {
    // With 3,000,000 instructions for 100 entries and 102,000,000 for 10,000, this gives
    // 99,000,000 / 9,900 = 10,000 per entry.
    c.instructions = static_cast<double>(runs[1].instructions - runs[0].instructions) / entries;
  }
  if (runs[0].peakHeap > 0 && runs[1].peakHeap > 0) {
    c.peakHeapBytes = static_cast<double>(runs[1].peakHeap - runs[0].peakHeap) / entries;
  }
  return c;
}

}  // namespace bench
