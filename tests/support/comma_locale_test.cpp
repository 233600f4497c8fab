#include "support/comma_locale.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

namespace qm::test {
namespace {

namespace fs = std::filesystem;

// ctest starts the tests that want the comma locale as separate processes at the same time.
// Some arrive together, before any of them has made it; others arrive while localedef is still
// writing its files. Each of them must end up in the whole locale.
TEST(CommaDecimalLocale, EveryTestStartedWhileItIsMadeGetsTheWholeLocale) {
  const TempDir temp("qmw-locale-race");
  const std::string dir = temp.path().string();
  std::vector<pid_t> children;
  // Three at once, then one every 40 ms for about as long as localedef takes.
  for (int i = 0; i < 30; ++i) {
    if (i >= 3) std::this_thread::sleep_for(std::chrono::milliseconds(40));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      CommaDecimalLocale locale(dir);
      _exit(locale.active() ? 0 : 1);
    }
    children.push_back(child);
  }
  int without = 0;
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++without;
  }
  EXPECT_EQ(without, 0) << "tests left without the comma locale";
  // Nothing half made stays beside it.
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "de_DE.UTF-8" || name == ".lock") << name;
  }
}

}  // namespace
}  // namespace qm::test
