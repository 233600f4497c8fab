// The terminal backend on a real terminal emulator, through the probe program.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <random>

#include "vterm_session.h"

namespace e2e {
namespace {

const std::filesystem::path kProbe = std::filesystem::path(QMW_BIN_DIR) / "term_probe";
constexpr const char* kNotice = "Please make the window at least 80 x 24.";

Launch probe(std::vector<std::string> args = {}) {
  Launch launch;
  launch.program = kProbe;
  launch.args = std::move(args);
  return launch;
}

// The probe has drawn everything and waits for keys.
bool ready(VtermSession& s, int lastRow = 25) {
  return s.waitForText(lastRow, "model row 25") &&
         s.waitFor([&] { return s.cursor().second == 3; });
}

class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("qm-e2e-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }
  void writeProgram(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
    ::chmod((path_ / name).c_str(), 0755);
  }

 private:
  std::filesystem::path path_;
};

// ---- Colours --------------------------------------------------------------------------

struct ColourCase {
  int col;       // where the probe printed the colour
  int pcColour;  // what it asked for
  int index;     // the palette index the emulator shows (-1: its default colour)
  bool bold;
  bool blink;
};

struct ColourTerminal {
  std::string term;
  std::vector<ColourCase> cases;
};

void PrintTo(const ColourTerminal& t, std::ostream* os) { *os << t.term; }

class ColourTest : public ::testing::TestWithParam<ColourTerminal> {};

TEST_P(ColourTest, PcColoursShowAsTheTerminalsPalette) {
  Launch launch = probe();
  launch.env = {{"TERM", GetParam().term}};
  VtermSession s(launch);
  ASSERT_TRUE(ready(s)) << s.screenDump();
  for (const ColourCase& c : GetParam().cases) {
    SCOPED_TRACE("PC colour " + std::to_string(c.pcColour));
    EXPECT_EQ(s.fgColorIndex(2, c.col), c.index);
    EXPECT_EQ(s.bold(2, c.col), c.bold);
    EXPECT_EQ(s.blink(2, c.col), c.blink);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, ColourTest,
    ::testing::Values(
        // 256 colours: the first sixteen palette entries, bright ones included.
        ColourTerminal{"xterm-256color",
                       {{1, 3, 6, false, false},
                        {11, 4, 1, false, false},
                        {21, 15, 15, false, false},
                        {31, 20, 1, false, true},
                        {41, 9, 12, false, false},
                        {61, -28, 1, false, false},
                        {71, 35, 6, false, false}}},
        // 8 colours: a bright colour is its base colour in bold.
        ColourTerminal{"xterm",
                       {{1, 3, 6, false, false},
                        {21, 15, 7, true, false},
                        {31, 20, 1, false, true},
                        {41, 9, 4, true, false}}},
        // No colours at all: brightness and blinking still show.
        ColourTerminal{"xterm-mono",
                       {{1, 3, -1, false, false},
                        {21, 15, -1, true, false},
                        {31, 20, -1, false, false}}}),  // it has no blinking
    [](const auto& info) {
      std::string name = info.param.term;
      std::erase(name, '-');
      return name;
    });

// ---- Glyphs ---------------------------------------------------------------------------

class GlyphTest : public ::testing::TestWithParam<const char*> {};

TEST_P(GlyphTest, BytesShowAsDecodedGlyphsAndNeverReachTheTerminalRaw) {
  Launch launch = probe();
  launch.env = {{"LANG", GetParam()}};
  VtermSession s(launch);
  ASSERT_TRUE(ready(s)) << s.screenDump();
  // Control character, bell, ESC, a code-page-437 byte, then valid UTF-8 of 2 and 3 bytes.
  EXPECT_EQ(s.rowText(3), "\u263A \u2022 \u2190 \u2591 \u00E9 \u2500 end");
  EXPECT_EQ(s.bells(), 0) << "the bell byte rang instead of being shown";
  // The bottom-right cell of an 80 x 25 window holds its glyph too.
  EXPECT_EQ(s.rowText(25), "model row 25" + std::string(67, ' ') + "Z");
}

// A byte-per-character locale still shows the glyphs: output goes out as UTF-8.
INSTANTIATE_TEST_SUITE_P(Locales, GlyphTest, ::testing::Values("C.UTF-8", "C"),
                         [](const auto& info) {
                           return std::string(info.param) == "C" ? "C" : "Utf8";
                         });

// ---- Keys -----------------------------------------------------------------------------

struct KeyCase {
  const char* name;
  std::optional<VTermKey> key;  // typed through the emulator's own key encoding
  std::string bytes;            // or sent as these bytes
  const char* shown;            // the key text's bytes as the probe echoes them
};

VTermKey functionKey(int n) { return static_cast<VTermKey>(VTERM_KEY_FUNCTION(n)); }

TEST(TerminalKeys, DecodeToTheirKeyTexts) {
  const KeyCase cases[] = {
      {"F1", functionKey(1), "", "00 3b"},
      {"F10", functionKey(10), "", "00 44"},
      {"F11", functionKey(11), "", "00 85"},
      {"F12", functionKey(12), "", "00 86"},
      {"Up", VTERM_KEY_UP, "", "00 48"},
      {"Down", VTERM_KEY_DOWN, "", "00 50"},
      {"Left", VTERM_KEY_LEFT, "", "00 4b"},
      {"Right", VTERM_KEY_RIGHT, "", "00 4d"},
      {"Home", VTERM_KEY_HOME, "", "00 47"},
      {"End", VTERM_KEY_END, "", "00 4f"},
      {"PgUp", VTERM_KEY_PAGEUP, "", "00 49"},
      {"PgDn", VTERM_KEY_PAGEDOWN, "", "00 51"},
      {"Ins", VTERM_KEY_INS, "", "00 52"},
      {"Del", VTERM_KEY_DEL, "", "00 53"},
      {"BACKSPACE", VTERM_KEY_BACKSPACE, "", "08"},
      {"ENTER", VTERM_KEY_ENTER, "", "0d"},
      {"Ctrl-H", std::nullopt, "\x08", "08"},
      {"line feed", std::nullopt, "\n", "0d"},
      {"letter", std::nullopt, "A", "41"},
      {"UTF-8 letter", std::nullopt, "\xc3\xa9", "c3 a9"},
      {"ESC", VTERM_KEY_ESCAPE, "", "1b"},
  };
  VtermSession s(probe());
  ASSERT_TRUE(ready(s)) << s.screenDump();
  int count = 0;
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto sent = std::chrono::steady_clock::now();
    if (c.key) {
      s.sendKey(*c.key);
    } else {
      s.send(c.bytes);
    }
    std::string expected = "key " + std::to_string(++count) + ": " + c.shown;
    ASSERT_TRUE(s.waitFor([&] { return s.rowText(5) == expected; })) << s.screenDump();
    // ESC has no following bytes to wait for: it must not sit in a long escape delay.
    if (std::string(c.name) == "ESC") {
      EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(400));
    }
  }
}

TEST(TerminalKeys, CursorStandsAtTheModelsCursor) {
  VtermSession s(probe());
  ASSERT_TRUE(ready(s)) << s.screenDump();
  EXPECT_EQ(s.cursor(), std::make_pair(7, 3));
  EXPECT_TRUE(s.cursorVisible());
}

TEST(TerminalKeys, BeepRingsTheTerminalsBell) {
  VtermSession s(probe());
  ASSERT_TRUE(ready(s)) << s.screenDump();
  s.send("b");
  EXPECT_TRUE(s.waitFor([&] { return s.bells() == 1; }));
}

// ---- Window sizes ---------------------------------------------------------------------

TEST(TerminalWindow, TwentyFourRowsShowModelRowsTwoToTwentyFive) {
  Launch launch = probe();
  launch.rows = 24;
  VtermSession s(launch);
  ASSERT_TRUE(ready(s, 24)) << s.screenDump();
  EXPECT_EQ(s.rowText(1).substr(0, 4), "cyan");
  EXPECT_EQ(s.fgColorIndex(1, 1), 6);
  EXPECT_EQ(s.rowText(2), "\u263A \u2022 \u2190 \u2591 \u00E9 \u2500 end");
  EXPECT_EQ(s.cursor(), std::make_pair(6, 3));
}

TEST(TerminalWindow, TooSmallShowsTheNoticeUntilLargeEnough) {
  Launch launch = probe();
  launch.rows = 20;
  launch.cols = 60;
  VtermSession s(launch);
  auto noticeAlone = [&] { return s.rowText(1) == kNotice && s.rowText(2) == ""; };
  ASSERT_TRUE(s.waitFor(noticeAlone)) << s.screenDump();

  s.resize(24, 80);
  ASSERT_TRUE(s.waitFor([&] {
    return s.rowText(1).starts_with("cyan") && s.rowText(24).starts_with("model row 25");
  })) << s.screenDump();

  s.resize(25, 100);
  ASSERT_TRUE(s.waitFor([&] {
    return s.rowText(1) == "model row 1" && s.rowText(25).starts_with("model row 25");
  })) << s.screenDump();
  EXPECT_EQ(s.fgColorIndex(2, 11), 1);

  s.resize(30, 79);  // tall enough, one column short
  ASSERT_TRUE(s.waitFor(noticeAlone)) << s.screenDump();
}

// ---- Every way out gives the terminal back --------------------------------------------

struct EndCase {
  const char* name;
  std::string keys;  // typed first
  int signal;        // then sent, when not 0
  Ending expected;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class EndingTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndingTest, RestoresTheTerminal) {
  const EndCase& c = GetParam();
  VtermSession s(probe());
  ASSERT_TRUE(ready(s)) << s.screenDump();
  ASSERT_NE(s.restorationProblems(), "") << "a running probe must hold the terminal";
  if (!c.keys.empty()) s.send(c.keys);
  // A signal is meant to find the probe inside what the key started.
  if (c.signal != 0 && !c.keys.empty()) {
    ASSERT_TRUE(s.waitForText(5, "key 1:")) << s.screenDump();
  }
  if (c.signal != 0) s.kill(c.signal);
  auto ending = s.waitForExit(3s);
  ASSERT_TRUE(ending) << "the probe did not end";
  EXPECT_EQ(ending->exited, c.expected.exited) << describe(ending);
  EXPECT_EQ(ending->code, c.expected.code) << describe(ending);
  EXPECT_EQ(ending->signal, c.expected.signal) << describe(ending);
  EXPECT_EQ(s.restorationProblems(), "");
}

INSTANTIATE_TEST_SUITE_P(
    WaysOut, EndingTest,
    ::testing::Values(EndCase{"NormalEnd", "q", 0, {true, 0, 0}},
                      EndCase{"ExitFromInside", "x", 0, {true, 3, 0}},
                      EndCase{"UncaughtException", "t", 0, {false, 0, SIGABRT}},
                      EndCase{"CtrlC", "\x03", 0, {false, 0, SIGINT}},
                      EndCase{"TermWhileWaitingForAKey", "", SIGTERM, {false, 0, SIGTERM}},
                      EndCase{"HangUpWhileWaitingForAKey", "", SIGHUP, {false, 0, SIGHUP}},
                      EndCase{"TermDuringADelay", "d", SIGTERM, {false, 0, SIGTERM}},
                      EndCase{"HangUpDuringADelay", "d", SIGHUP, {false, 0, SIGHUP}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Chaining -------------------------------------------------------------------------

TEST(TerminalChain, GivesTheTerminalToTheTargetWithTheSharedValues) {
  TempDir dir;
  dir.writeProgram("TARGET",
                   "#!/bin/sh\n"
                   "printf 'slow=[%s] debug=[%s] arg=[%s] args=%s\\n' \"$QMW_SLOW_FLAG\" "
                   "\"$QMW_DEBUG_FLAG\" \"$1\" \"$#\"\n"
                   "exit 7\n");
  Launch launch = probe({"target.exe", "/SLOW"});
  launch.cwd = dir.path();
  launch.env = {{"QMW_SLOW_FLAG", " 1"}};
  launch.unset = {"QMW_DEBUG_FLAG"};
  VtermSession s(launch);
  ASSERT_TRUE(ready(s)) << s.screenDump();
  s.send("c");
  auto ending = s.waitForExit(3s);
  ASSERT_TRUE(ending);
  EXPECT_EQ(describe(ending), "exit 7");  // the target ran in the probe's place
  EXPECT_NE(s.screenDump().find("slow=[ 1] debug=[ 0] arg=[/SLOW] args=1"), std::string::npos)
      << s.screenDump();
  EXPECT_EQ(s.restorationProblems(), "");
}

TEST(TerminalChain, FailedReplacementTakesTheTerminalBackAndRedraws) {
  TempDir dir;
  dir.writeProgram("broken", std::string("not a program\0\0\0", 16));
  Launch launch = probe({"broken"});
  launch.cwd = dir.path();
  VtermSession s(launch);
  ASSERT_TRUE(ready(s)) << s.screenDump();
  s.send("c");
  ASSERT_TRUE(s.waitForText(9, "chain failed 75: Exec format error")) << s.screenDump();
  EXPECT_TRUE(s.altScreen());
  EXPECT_EQ(s.rowText(1), "model row 1");
  EXPECT_EQ(s.fgColorIndex(2, 11), 1);
  EXPECT_EQ(s.rowText(3), "\u263A \u2022 \u2190 \u2591 \u00E9 \u2500 end");
  s.send("q");
  auto ending = s.waitForExit(3s);
  EXPECT_EQ(describe(ending), "exit 0");
  EXPECT_EQ(s.restorationProblems(), "");
}

TEST(TerminalChain, MissingTargetLeavesTheTerminalAsItWas) {
  Launch launch = probe({"nosuchmodule.pbc"});
  launch.cwd = std::filesystem::temp_directory_path();
  VtermSession s(launch);
  ASSERT_TRUE(ready(s)) << s.screenDump();
  s.send("c");
  ASSERT_TRUE(s.waitForText(9, "chain failed 53: no such module program")) << s.screenDump();
  EXPECT_TRUE(s.altScreen());
  EXPECT_EQ(s.rowText(1), "model row 1");
}

}  // namespace
}  // namespace e2e
