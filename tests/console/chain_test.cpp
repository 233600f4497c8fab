/*
 * Tests how the program to chain to is found, how two values reach it through the environment, and
 * which error number comes back when it cannot start. The fixture builds bin, libexec/quillmere
 * and cwd in a temporary directory and makes cwd the current directory. Environment and current
 * directory belong to the whole process, so the fixture saves both and puts them back. The chainTo
 * calls aim at targets that cannot start, so each returns a failure.
 */
#include "console/chain.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <random>

#include "support/temp_dir.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// A program directory and a current directory of the test's own; the environment's
// chain values and the current directory are put back afterwards.
class ChainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(programDir());
    fs::create_directories(currentDir());
    fs::create_directories(kitDir());
    // Taken before the move to cwd, or TearDown would return to the test's own directory.
    oldCwd_ = fs::current_path();
    fs::current_path(currentDir());
    for (const char* name : kVariables) {
      const char* value = std::getenv(name);
      // An unset variable is kept as nullopt, apart from an empty one, so that TearDown unsets it
      // again. The text is copied because later setenv calls may overwrite what getenv returned.
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    for (std::size_t i = 0; i < std::size(kVariables); ++i) {
      if (saved_[i])
        ::setenv(kVariables[i], saved_[i]->c_str(), 1);
      else
        ::unsetenv(kVariables[i]);
    }
    fs::current_path(oldCwd_);
  }

  fs::path programDir() const { return root_ / "bin"; }
  fs::path currentDir() const { return root_ / "cwd"; }
  fs::path kitDir() const { return root_ / "libexec" / "quillmere"; }

  static void make(const fs::path& path, bool executable = true,
                   const std::string& bytes = "#!/bin/sh\nexit 0\n") {
    // The stream is a temporary that closes at the end of the statement, so the bytes are written
    // before the mode is set and the file is not still open for writing when a test tries to run
    // it.
    std::ofstream(path, std::ios::binary) << bytes;
    ::chmod(path.c_str(), executable ? 0755 : 0644);
  }

  static constexpr const char* kVariables[] = {"QMW_SLOW_FLAG", "QMW_DEBUG_FLAG"};
  qm::test::TempDir temp_{"qm-chain"};
  // Initialised from temp_, so it must be declared after it.
  fs::path root_ = temp_.path();
  fs::path oldCwd_;
  std::vector<std::optional<std::string>> saved_;
};

TEST_F(ChainTest, FindsTheTargetByNameOrStem) {
  struct Case {
    const char* what;
    std::vector<std::string> inProgramDir, inCurrentDir, notExecutable, directories;
    std::string target;
    std::string found;  // "bin/NAME", "libexec/quillmere/NAME" or "cwd/NAME"; empty: not found
    std::vector<std::string> inKitDir = {};
  } cases[] = {
      {"exact name", {"oqmw.pbc"}, {}, {}, {}, "oqmw.pbc", "bin/oqmw.pbc"},
      {"any case", {"OQMW.PBC"}, {}, {}, {}, "oqmw.pbc", "bin/OQMW.PBC"},
      {"the stem", {"oqmw"}, {}, {}, {}, "oqmw.pbc", "bin/oqmw"},
      {"the stem in any case", {"bqmw"}, {}, {}, {}, "bqmw.PBC", "bin/bqmw"},
      {"exe stem", {"QMW"}, {}, {}, {}, "qmw.exe", "bin/QMW"},
      {"the full name before the stem", {"qmw", "qmw.exe"}, {}, {}, {}, "qmw.exe", "bin/qmw.exe"},
      {"the spelling as written first",
       {"QMW.EXE", "qmw.exe"},
       {},
       {},
       {},
       "qmw.exe",
       "bin/qmw.exe"},
      {"program directory first", {"oqmw"}, {"oqmw.pbc"}, {}, {}, "oqmw.pbc", "bin/oqmw"},
      {"then the current directory", {}, {"oqmw.pbc"}, {}, {}, "oqmw.pbc", "cwd/oqmw.pbc"},
      {"a file that cannot run is passed over",
       {},
       {"oqmw"},
       {"oqmw.pbc"},
       {},
       "oqmw.pbc",
       "cwd/oqmw"},
      {"so is a directory", {}, {"oqmw"}, {}, {"oqmw.pbc"}, "oqmw.pbc", "cwd/oqmw"},
      {"no stem beyond the name", {"qmw.exe.old"}, {}, {}, {}, "qmw.exe", ""},
      {"nothing there", {}, {}, {}, {}, "mqmw.pbc", ""},
      {"the kit's own programs beside bin",
       {},
       {},
       {},
       {},
       "bqmw.pbc",
       "libexec/quillmere/bqmw",
       {"bqmw"}},
      {"the program directory before them", {"bqmw"}, {}, {}, {}, "bqmw.pbc", "bin/bqmw",
       {"bqmw"}},
      {"they before the current directory", {}, {"bqmw"}, {}, {}, "bqmw.pbc",
       "libexec/quillmere/BQMW", {"BQMW"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& dir : {programDir(), currentDir(), kitDir()})
      for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry);
    for (const auto& name : c.inKitDir) make(kitDir() / name);
    for (const auto& name : c.inProgramDir) make(programDir() / name);
    for (const auto& name : c.inCurrentDir) make(currentDir() / name);
    for (const auto& name : c.notExecutable) make(programDir() / name, false);
    for (const auto& name : c.directories) fs::create_directories(programDir() / name);

    // Only the program directory is passed; the current directory comes from the process, and the
    // kit directory has to be worked out from bin.
    auto found = findChainTarget(c.target, programDir());
    if (c.found.empty()) {
      // The message is evaluated only when the expectation fails, which is when found holds a
      // path.
      EXPECT_FALSE(found) << *found;
    } else {
      ASSERT_TRUE(found);
      EXPECT_EQ(fs::relative(*found, root_).string(), c.found);
    }
  }
}

TEST_F(ChainTest, SharedValuesTravelInTheEnvironment) {
  exportChainShared({1, 2.5f});
  // The 1 goes out with a blank before it, which the reader has to accept.
  EXPECT_EQ(std::string(std::getenv("QMW_SLOW_FLAG")), " 1");
  ChainShared back = chainSharedFromEnvironment();
  EXPECT_EQ(back.slowFlag, 1);
  EXPECT_EQ(back.debugFlag, 2.5f);

  exportChainShared({-3, 0});
  back = chainSharedFromEnvironment();
  EXPECT_EQ(back.slowFlag, -3);
  EXPECT_EQ(back.debugFlag, 0);
}

TEST_F(ChainTest, MissingOrUnreadableValuesAreClear) {
  ::unsetenv("QMW_SLOW_FLAG");
  ::setenv("QMW_DEBUG_FLAG", "yes", 1);
  ChainShared shared = chainSharedFromEnvironment();
  EXPECT_EQ(shared.slowFlag, 0);
  EXPECT_EQ(shared.debugFlag, 0);
}

TEST_F(ChainTest, MissingTargetIsFileNotFoundAndKeepsTheTerminal) {
  bool suspended = false;
  ChainFailure failed =
      chainTo("oqmw.pbc", "", ChainShared{1, 0}, programDir(), [&] { suspended = true; });
  EXPECT_EQ(failed.number, 53);
  EXPECT_FALSE(failed.reason.empty());
  EXPECT_FALSE(suspended) << "nothing to start: the terminal need not be given up";
  EXPECT_EQ(chainSharedFromEnvironment().slowFlag, 1) << "the values were exported";
}

TEST_F(ChainTest, ATargetThatCannotStartReportsWhy) {
  // The execute bit lets the search accept this file, but it has neither a #! line nor a program
  // header, so the system answers ENOEXEC, number 75.
  make(currentDir() / "garbage", true, "not a program\n");
  bool suspended = false;
  ChainFailure failed =
      chainTo("garbage", "/SLOW", ChainShared{}, programDir(), [&] { suspended = true; });
  // The target was found, so the terminal was given up before the start was tried and refused.
  EXPECT_TRUE(suspended);
  EXPECT_EQ(failed.number, 75);
  EXPECT_EQ(failed.reason, "Exec format error");
}

TEST(ChainFailureNumbers, EachRefusalToStartHasItsNumber) {
  const struct {
    int err;
    const char* name;
    int number;
  } cases[] = {{ENOENT, "ENOENT", 53}, {ENOTDIR, "ENOTDIR", 76}, {EACCES, "EACCES", 70},
               {EPERM, "EPERM", 70},   {EIO, "EIO", 57},         {ENOEXEC, "ENOEXEC", 75},
               {ELOOP, "ELOOP", 75},   {E2BIG, "E2BIG", 75}};
  for (const auto& c : cases) EXPECT_EQ(failureOfExec(c.err), c.number) << c.name;
}

// The system refuses to run a module whose interpreter may not be executed (even for the
// super-user): that is a refused permission.
TEST_F(ChainTest, AModuleTheSystemRefusesToRunIsPermissionDenied) {
  make(currentDir() / "interpreter", false, "not to be run\n");
  // This script is itself executable, so the search takes it as the stem of oqmw.pbc; the refusal
  // comes only when the system turns to the interpreter, with EACCES.
  make(currentDir() / "oqmw", true, "#!" + (currentDir() / "interpreter").string() + "\n");
  ChainFailure failed = chainTo("oqmw.pbc", "", ChainShared{}, programDir(), [] {});
  EXPECT_EQ(failed.number, 70);
  EXPECT_EQ(failed.reason, "Permission denied");
}

TEST_F(ChainTest, PassingNoValuesClearsInheritedOnes) {
  ::setenv("QMW_SLOW_FLAG", " 1", 1);
  ::setenv("QMW_DEBUG_FLAG", " 1", 1);
  // With nullopt the variables are removed, not set to 0, and this happens even though the target
  // is missing and nothing starts.
  chainTo("nothing.pbc", "", std::nullopt, programDir(), [] {});
  EXPECT_EQ(std::getenv("QMW_SLOW_FLAG"), nullptr);
  EXPECT_EQ(std::getenv("QMW_DEBUG_FLAG"), nullptr);
}

// The build puts this test program in its directory of programs; the current directory
// is elsewhere, so it cannot stand in for the program's.
TEST(ChainProgramDir, IsTheDirectoryOfTheRunningProgram) {
  const fs::path before = fs::current_path();
  fs::current_path("/");
  const fs::path dir = runningProgramDir();
  // Put back before the assertions, as a failed ASSERT returns at once and no fixture restores the
  // directory here.
  fs::current_path(before);
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(fs::canonical(dir), fs::canonical(QMW_TEST_PROGRAM_DIR));
}

}  // namespace
}  // namespace qm
