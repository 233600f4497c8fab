// What the terminal backend's choice of looks for blanks saves, on xterm-256color: a blank
// looks the same in any foreground colour on the terminal's own background, so blanks are
// handed to curses in the colour it is drawing in, and curses neither changes colour nor
// goes back to the plain look in the middle of an update to draw them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

#include "bench_drive.h"
#include "screen_journey.h"

namespace e2e {
namespace {

const std::filesystem::path kBinDir = QMW_BIN_DIR;
const std::filesystem::path kDataDir = std::filesystem::path(QMW_SOURCE_DIR) / "data";

int occurrences(std::string_view text, std::string_view what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// SGR sequences that set the foreground: ESC [ 3 0-7 m, ESC [ 9 0-7 m and ESC [ 39 m.
int foregroundChanges(std::string_view bytes) {
  int n = 0;
  for (std::size_t i = 0; i + 4 < bytes.size(); ++i) {
    if (bytes[i] != '\x1b' || bytes[i + 1] != '[' || bytes[i + 4] != 'm') continue;
    if ((bytes[i + 2] == '3' || bytes[i + 2] == '9') && bytes[i + 3] >= '0' && bytes[i + 3] <= '9')
      ++n;
  }
  return n;
}

struct TerminalColourBytes : ::testing::Test {
  void SetUp() override {
    if (!std::filesystem::exists(kBinDir / "oqmw")) GTEST_SKIP() << "oqmw is not built";
    ::setenv("QMW_BENCH_DUMP", "1", 1);  // keep each step's bytes
    bench::Start s{drive.aloneCopyOf(kBinDir / "oqmw"), drive.root(), drive.programDir(), {}};
    s.slowFlag = false;
    result = bench::runJourney(s, bench::screenJourney(), {});
    ::unsetenv("QMW_BENCH_DUMP");
    ASSERT_EQ(result.failure, "");
  }
  const bench::StepCost* step(std::string_view name) const {
    for (const auto& s : result.steps)
      if (s.name == name) return &s;
    return nullptr;
  }
  bench::BenchDrive drive{kDataDir};
  bench::JourneyResult result;
};

// From a filled item to an empty one the values become blanks: the item number is drawn in
// the highlight colour and the blanks after it in the same colour, then curses returns to
// the plain look once, at the end.
TEST_F(TerminalColourBytes, BlanksAfterTextKeepTheColourBeingDrawn) {
  for (std::string_view name : {"+ filled to empty", "- filled to empty"}) {
    const bench::StepCost* s = step(name);
    ASSERT_NE(s, nullptr) << name;
    EXPECT_EQ(foregroundChanges(s->written), 2) << name << ": " << s->written;
  }
}

// Going back to the plain look (SGR 0) happens at the end of an update only: a blank row
// between two rows of text, or the blanks that end a row, are cleared in the colour being
// drawn, not after a reset of the attributes.
TEST_F(TerminalColourBytes, ThePlainLookComesBackOncePerUpdate) {
  for (const auto& s : result.steps) {
    if (s.name.rfind("start-up", 0) == 0) continue;  // curses' own start-up sequences
    EXPECT_LE(occurrences(s.written, "\x1b[m"), 1) << s.name << ": " << s.written;
  }
}

}  // namespace
}  // namespace e2e
