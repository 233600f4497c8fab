// What the object module costs the terminal, on one terminal type (xterm-256color) where
// the figures are exact: the bytes of a fixed journey against the least those screen
// changes need, and a wait for a key that sleeps until the key comes.
#include <gtest/gtest.h>

#include <sstream>

#include "bench_drive.h"
#include "screen_journey.h"

namespace e2e {
namespace {

const std::filesystem::path kBinDir = QMW_BIN_DIR;
const std::filesystem::path kDataDir = std::filesystem::path(QMW_SOURCE_DIR) / "data";

std::string table(const std::vector<bench::StepCost>& steps) {
  std::ostringstream out;
  for (const auto& s : steps)
    out << s.name << ": " << s.bytes << " bytes, bound " << s.bound << "\n";
  return out.str();
}

struct ScreenCost : ::testing::Test {
  void SetUp() override {
    if (!std::filesystem::exists(kBinDir / "oqmw")) GTEST_SKIP() << "oqmw is not built";
  }
  bench::BenchDrive drive{kDataDir};
  bench::Start start() const {
    return {drive.aloneCopyOf(kBinDir / "oqmw"), drive.root(), drive.programDir(), {}};
  }
};

// Each screen change sends little more than the least any writer would need for it (the
// cells that look different, the moves to them, the colour changes and erases they need,
// in reading order): not whole rows again, nor a colour per cell. The aim is at most a fifth
// over that bound. What stands above it today is ncurses': it never moves down a row with a
// line feed (CR and a row address instead, 3 bytes more each time), and it ends every update
// in the plain look (11 bytes), about 1.32 times the bound in all. The guard holds it there,
// so that anything sending more (whole rows, a colour per cell, a repaint at 17 times the
// bound) fails. No step may cost less than its bound, or the bound is not one.
TEST_F(ScreenCost, BytesOverTheJourneyStayNearTheBound) {
  bench::Start s = start();
  s.slowFlag = false;  // the trap's report stays on the screen long enough to be read
  const auto r = bench::runJourney(s, bench::screenJourney(), {});
  ASSERT_EQ(r.failure, "");
  const bench::Totals t = bench::totalsOf(r.steps);
  EXPECT_LE(static_cast<double>(t.bytes), 1.40 * static_cast<double>(t.bound))
      << t.bytes << " bytes against a bound of " << t.bound << ":\n"
      << table(r.steps);
  for (const auto& step : r.steps)
    EXPECT_GE(step.bytes, step.bound) << step.name << ": the bound is above what was sent";
}

// Waiting at the main menu, the module sleeps until a key comes: nothing wakes it in a second.
TEST_F(ScreenCost, WaitingForAKeyWakesTheModuleNever) {
  const long wakeUps = bench::wakeUpsWhileIdle(start(), std::chrono::seconds(1));
  ASSERT_GE(wakeUps, 0) << "the main menu did not appear";
  EXPECT_EQ(wakeUps, 0) << "voluntary context switches in a second of waiting";
}

}  // namespace
}  // namespace e2e
