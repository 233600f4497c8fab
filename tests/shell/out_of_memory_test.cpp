// A file that does not fit in memory: the command line says so and ends with status 2, the
// screens refuse the load and keep the zone in memory; and a report that cannot be written is a
// failure of the run.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <new>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "console/option_run.h"
#include "object/object.h"
#include "support/test_drive.h"

namespace qm {
namespace {

// A stream whose every write fails, as standard output on a full disk does.
struct FullDevice : std::streambuf {
  int overflow(int) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(OptionRun, ARunThatCannotFinishSaysWhyAndFails) {
  struct Case {
    const char* what;
    bool outFails;
    std::function<std::optional<int>()> run;
    std::optional<int> status;
    const char* said;
  };
  const Case cases[] = {
      {"a clean run", false, [] { return std::optional<int>(0); }, 0, ""},
      {"a run with errors", false, [] { return std::optional<int>(1); }, 1, ""},
      {"no run of the options", false, [] { return std::optional<int>(); }, std::nullopt, ""},
      {"out of memory", false, []() -> std::optional<int> { throw std::bad_alloc(); }, 2,
       "oqmw: not enough memory\n"},
      {"a report that cannot be written", true, [] { return std::optional<int>(0); }, 2,
       "oqmw: the report could not be written\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FullDevice full;
    std::ostringstream good;
    std::ostream failing(&full);
    std::ostream& out = c.outFails ? failing : good;
    std::ostringstream err;
    const std::optional<int> status = finishOptionRun("oqmw", out, err, [&] {
      out << "a line of the report\n";
      return c.run();
    });
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(err.str(), c.said);
  }
}

// What a run prints reaches the terminal with no control in it: a file's name or a work file's
// bytes with C0 or C1 controls (raw or in UTF-8) are written \xNN, letters stay as they are.
TEST(OptionRun, NothingItPrintsReachesTheTerminalAsAControl) {
  const struct {
    const char* what;
    std::vector<std::string> writes;
    std::string shown;
  } cases[] = {
      {"plain words, a tab and a line break", {"30.obj:\tchecked\n"}, "30.obj:\tchecked\n"},
      {"ESC and BEL", {"a\x1B[2Jb\a\n"}, "a\\x1B[2Jb\\x07\n"},
      {"a CR, which would write over the line", {"safe\rforged\n"}, "safe\\x0Dforged\n"},
      {"CSI of its own", {"r\x9Bw\n"}, "r\\x9Bw\n"},
      {"CSI in UTF-8", {"w\xC2\x9Bz\n"}, "w\\xC2\\x9Bz\n"},
      {"DEL", {"x\x7F\n"}, "x\\x7F\n"},
      {"UTF-8 letters and U+00A0, the first past the C1",
       {"caf\xC3\xA9\xC2\xA0\n"},
       "caf\xC3\xA9\xC2\xA0\n"},
      {"a letter cut between two writes", {"caf\xC3", "\xA9\n"}, "caf\xC3\xA9\n"},
      {"a letter cut where a full chunk is passed on",
       {std::string(4095, 'a') + "\xC3", "\xA9\n"},
       std::string(4095, 'a') + "\xC3\xA9\n"},
      {"a byte of no letter at the end", {"end\xC3"}, "end\\xC3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ostringstream out, err;
    const std::optional<int> status = finishOptionRun("oqmw", out, err, [&] {
      for (const std::string& w : c.writes) {
        out << w;
        err << w;
      }
      return std::optional<int>(0);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out.str(), c.shown);
    EXPECT_EQ(err.str(), c.shown);
  }
}

#if defined(__SANITIZE_ADDRESS__)
#define QMW_ADDRESS_SPACE_IS_THE_SANITIZERS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QMW_ADDRESS_SPACE_IS_THE_SANITIZERS 1
#endif
#endif

// L of a file larger than the memory left (a limit on the address space, as ulimit -v sets):
// the load is refused with its reason, and the zone in memory is the one that was there.
TEST(OutOfMemory, TheScreensRefuseTheLoadAndKeepTheZone) {
#ifdef QMW_ADDRESS_SPACE_IS_THE_SANITIZERS
  GTEST_SKIP() << "the address sanitizer keeps the address space for itself";
#endif
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The drive goes with the fixture before the child ends (_exit runs no destructor).
    _exit([] {
      test::ModuleFixture f;
      f.m.table[3].inUse = 1;
      f.m.table[3].aliasList = "lamp";
      { std::ofstream big(f.drive.workDir() / "big", std::ios::binary); }
      std::filesystem::resize_file(f.drive.workDir() / "big", 1ull << 30);
      long pages = 0;
      std::ifstream("/proc/self/statm") >> pages;
      const rlim_t room = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + (64u << 20);
      const rlimit limit{room, room};
      if (setrlimit(RLIMIT_AS, &limit) != 0) return 20;
      f.con.type("L").answer("big");
      try {
        mainMenu(f.m);
      } catch (const ScriptExhausted&) {
      }
      int failed = 0;
      if (!f.con.everShowed(5, "Not enough memory: what that key began was given up.")) failed |= 1;
      if (!f.con.everShowed(6, "The zone in memory is kept.")) failed |= 2;
      if (f.m.table[3].aliasList != "lamp" || f.m.table[3].inUse != 1) failed |= 4;
      if (f.m.files.isOpen(1)) failed |= 8;
      return failed;
    }());
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the program ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no refusal, 2: no word of the zone, 4: zone lost, "
                                       "8: the file left open, 20: no limit";
}

}  // namespace
}  // namespace qm
