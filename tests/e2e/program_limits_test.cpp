// The programs' command lines where the machine says no: a file that does not fit in memory, a
// report whose output cannot be written, and another user's link where a file goes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "kit_drive.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const fs::path kWorld = fs::path(QMW_SOURCE_DIR) / "tests/fixtures/world/clean/lib/world";

struct Program {
  const char* name;
  const char* kind;      // the folder and extension of its server files
  const char* workFile;  // what its --import of zone 30 makes
};
const Program kPrograms[] = {
    {"oqmw", "obj", "zone30"},
    {"mqmw", "mob", "mob30"},
    {"wqmw", "wld", "wld30"},
    {"zqmw", "zon", "zon30"},
};

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A shell command's exit status (-1 when it did not end by itself).
int run(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

class ProgramLimits : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const Program& p : kPrograms) {
      if (!fs::exists(kBinDir / p.name)) GTEST_SKIP() << p.name << " is not built";
    }
    fs::permissions(drive_.root(), fs::perms(0755));
  }
  KitDrive drive_{"limits"};
};

#if defined(__SANITIZE_ADDRESS__)
#define QMW_ADDRESS_SPACE_IS_THE_SANITIZERS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QMW_ADDRESS_SPACE_IS_THE_SANITIZERS 1
#endif
#endif

// Under a limit on the address space (ulimit -v), a server file larger than the memory left is
// refused for that reason with status 2, where one that fits is checked as ever.
TEST_F(ProgramLimits, AFileThatDoesNotFitIsRefusedForMemory) {
#ifdef QMW_ADDRESS_SPACE_IS_THE_SANITIZERS
  GTEST_SKIP() << "the address sanitizer keeps the address space for itself";
#endif
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    const fs::path fits = kWorld / p.kind / (std::string("30.") + p.kind);
    const fs::path big = drive_.root() / (std::string("big.") + p.kind);
    { std::ofstream(big, std::ios::binary); }
    fs::resize_file(big, 1ull << 30);  // sparse: nothing of it is on the disk
    const fs::path err = drive_.root() / "err.txt";
    for (const fs::path& file : {fits, big}) {
      const int status = run("ulimit -v 262144; " + quoted(kBinDir / p.name) + " --check " +
                             quoted(file) + " >/dev/null 2>" + quoted(err));
      if (file == fits) {
        EXPECT_EQ(status, 0) << readAll(err);
      } else {
        EXPECT_EQ(status, 2);
        EXPECT_EQ(readAll(err),
                  std::string(p.name) + ": cannot read " + big.string() + ": not enough memory\n");
      }
    }
    fs::remove(big);
  }
}

// A report that cannot be written (its output a full device) ends with status 2 and says so,
// for the modules' checks and the whole world's.
TEST_F(ProgramLimits, AReportThatCannotBeWrittenIsAFailure) {
  struct Check {
    std::string program;
    fs::path file;
  };
  std::vector<Check> checks;
  for (const Program& p : kPrograms) {
    checks.push_back({p.name, kWorld / p.kind / (std::string("30.") + p.kind)});
  }
  checks.push_back({"qmw", kWorld});
  const fs::path err = drive_.root() / "err.txt";
  for (const Check& c : checks) {
    SCOPED_TRACE(c.program);
    EXPECT_EQ(run(quoted(kBinDir / c.program) + " --check " + quoted(c.file) + " >/dev/null"), 0);
    EXPECT_EQ(run(quoted(kBinDir / c.program) + " --check " + quoted(c.file) + " >/dev/full 2>" +
                  quoted(err)),
              2);
    EXPECT_EQ(readAll(err), c.program + ": the report could not be written\n");
  }
}

// Two users on one machine, through setpriv: another user's link in a sticky directory, where
// the builder's compile or import writes, picks no file of the builder's; every module refuses
// it with status 2 and says why.
TEST_F(ProgramLimits, AnotherUsersLinkWhereAFileGoesIsRefused) {
  if (geteuid() != 0 || run("command -v setpriv >/dev/null") != 0) {
    GTEST_SKIP() << "two users need root and setpriv";
  }
  const std::string builder = "setpriv --reuid=61001 --regid=61001 --clear-groups ";
  const std::string other = "setpriv --reuid=61002 --regid=61002 --clear-groups ";
  const fs::path home = drive_.root() / "builder";
  const fs::path shared = drive_.root() / "shared";
  fs::create_directories(home / "work");
  fs::create_directory(shared);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  std::ofstream(home / "precious.txt") << "the builder's own\n";
  ASSERT_EQ(run("chown -R 61001:61001 " + quoted(home) + " && chmod 0700 " + quoted(home)), 0);
  const fs::path err = drive_.root() / "err.txt";
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    const std::string server = std::string("30.") + p.kind;
    ASSERT_EQ(run(builder + quoted(kBinDir / p.name) + " --import " +
                  quoted(kWorld / p.kind / server) + " " + quoted(home / "work") + " >/dev/null"),
              0);
    const std::string why = std::string(p.name) + ": cannot write";
    // The compile's output, and the import's work file, each a link the other user planted.
    const struct {
      fs::path planted;
      std::string command;
    } writes[] = {
        {shared / server,
         " --compile " + quoted(home / "work" / p.workFile) + " -o " + quoted(shared / server)},
        {shared / p.workFile,
         " --import " + quoted(kWorld / p.kind / server) + " " + quoted(shared) + " --force"},
    };
    for (const auto& w : writes) {
      SCOPED_TRACE(w.command);
      ASSERT_EQ(run(other + "ln -s " + quoted(home / "precious.txt") + " " + quoted(w.planted)), 0);
      EXPECT_EQ(
          run(builder + quoted(kBinDir / p.name) + w.command + " >/dev/null 2>" + quoted(err)), 2);
      EXPECT_NE(readAll(err).find("belongs to another user"), std::string::npos) << readAll(err);
      EXPECT_EQ(readAll(home / "precious.txt"), "the builder's own\n");
      EXPECT_TRUE(fs::is_symlink(w.planted));
      fs::remove(w.planted);
    }
  }
}

// A Ctrl-S typed while one program hands over to the next (the terminal's flow control is the
// shell's then) stops the terminal's output: the next program turns flow control off before it
// writes anything, so its screen comes all the same.
TEST_F(ProgramLimits, ACtrlSAtTheHandOverFreezesNoProgram) {
  const struct {
    const char* program;
    const char* title;
  } programs[] = {
      {"qmw", "Welcome to the Quillmere Workshop!"},
      {"oqmw", "Object Module"},
      {"mqmw", "Mobile Module"},
      {"wqmw", "World Module"},
      {"zqmw", "Zone Module"},
  };
  for (const auto& p : programs) {
    SCOPED_TRACE(p.program);
    Launch l = drive_.launch(kBinDir / p.program);
    l.ctrlSBeforeStart = true;
    VtermSession s(l);
    EXPECT_TRUE(s.waitFor(
        [&] {
          for (int row = 1; row <= 25; ++row) {
            if (s.rowText(row).find(p.title) != std::string::npos) return true;
          }
          return false;
        },
        5s))
        << s.screenDump();
  }
}

// Few descriptors (ulimit -n): from four, one left beside the three standard ones, a module
// starts and saves a work file; it keeps no wake-up pipe that would take the last of them.
TEST_F(ProgramLimits, AModuleWithFewFilesToOpenStartsAndSaves) {
  for (const int files : {4, 5, 6}) {
    SCOPED_TRACE(files);
    const fs::path work = drive_.programDir() / "WORK";
    fs::remove(work / "zone30");
    // Only the three standard descriptors are the program's: what the test's runner left open
    // is closed first.
    Launch l = drive_.launch("/bin/bash",
                             {"-c",
                              "for fd in /proc/$$/fd/*; do fd=${fd##*/}; [ \"$fd\" -gt 2 ] && "
                              "eval \"exec $fd>&-\"; done; ulimit -n " +
                                  std::to_string(files) + " && exec " + quoted(kBinDir / "oqmw")});
    VtermSession s(l);
    ASSERT_TRUE(s.waitForText(11, "(Q)uit", 10s)) << s.screenDump();
    s.send("S");
    ASSERT_TRUE(s.waitForText(6, "Filename (or blank to cancel):")) << s.screenDump();
    s.send("zone30\r");
    EXPECT_TRUE(s.waitForText(15, "Saved C:\\QMW\\WORK\\zone30")) << s.screenDump();
    EXPECT_TRUE(fs::exists(work / "zone30"));
  }
}

}  // namespace
}  // namespace e2e
