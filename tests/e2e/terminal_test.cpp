// The terminal backend on a real terminal emulator, through the probe program.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>

#include "support/temp_dir.h"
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
  TempDir() : temp_("qm-e2e"), path_(temp_.path()) {}
  const std::filesystem::path& path() const { return path_; }
  void writeProgram(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
    ::chmod((path_ / name).c_str(), 0755);
  }

 private:
  qm::test::TempDir temp_;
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

// Every PC colour on a terminal of 256 colours: the base eight in the PC's order, 8-15 the
// bright ones, 16-31 the same sixteen blinking.
TEST(TerminalColours, EveryPcColourHasItsPaletteEntryAndTheUpperSixteenBlink) {
  const int palette[32] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15,
                           0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  VtermSession s(probe());
  ASSERT_TRUE(ready(s)) << s.screenDump();
  ASSERT_EQ(s.rowText(11), std::string(32, 'o'));
  for (int colour = 0; colour < 32; ++colour) {
    SCOPED_TRACE("PC colour " + std::to_string(colour));
    EXPECT_EQ(s.fgColorIndex(11, colour + 1), palette[colour]);
    EXPECT_EQ(s.blink(11, colour + 1), colour >= 16);
    EXPECT_FALSE(s.bold(11, colour + 1));
  }
}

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

// A glyph the terminal would draw two columns wide stands in its one cell as the
// replacement character, so the rest of its row stays in its columns.
TEST(TerminalGlyphs, AWideGlyphKeepsTheRestOfItsRowInPlace) {
  VtermSession s(probe());
  ASSERT_TRUE(ready(s)) << s.screenDump();
  EXPECT_EQ(s.rowText(4), "\uFFFD|\uFFFD|end");
  EXPECT_EQ(s.rowText(2).substr(0, 4), "cyan");
}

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

// DEL is BACKSPACE also where terminfo names ^H as the backspace key.
TEST(TerminalKeys, DelAndCtrlHAreBackspaceOnEveryTerminal) {
  for (const char* term : {"vt100", "xterm-256color"}) {
    SCOPED_TRACE(term);
    Launch launch = probe();
    launch.env = {{"TERM", term}};
    VtermSession s(launch);
    ASSERT_TRUE(ready(s)) << s.screenDump();
    s.send("\x7f");
    ASSERT_TRUE(s.waitFor([&] { return s.rowText(5) == "key 1: 08"; })) << s.screenDump();
    s.send("\x08");
    ASSERT_TRUE(s.waitFor([&] { return s.rowText(5) == "key 2: 08"; })) << s.screenDump();
  }
}

// Output flow control is off: Ctrl-S does not freeze the screen; it and Ctrl-Q are keys.
TEST(TerminalKeys, CtrlSAndCtrlQAreKeysAndTheScreenGoesOn) {
  VtermSession s(probe());
  ASSERT_TRUE(ready(s)) << s.screenDump();
  s.send("\x13");
  ASSERT_TRUE(s.waitFor([&] { return s.rowText(5) == "key 1: 13"; }, 2s))
      << "Ctrl-S stopped the screen\n"
      << s.screenDump();
  s.send("\x11");
  ASSERT_TRUE(s.waitFor([&] { return s.rowText(5) == "key 2: 11"; }, 2s)) << s.screenDump();
  s.send("a");
  ASSERT_TRUE(s.waitFor([&] { return s.rowText(5) == "key 3: 61"; }, 2s)) << s.screenDump();
}

// A pasted byte that starts no UTF-8 sequence is one character, and the rest follows it.
TEST(TerminalKeys, AByteOutsideUtf8IsOneCharacterOfTheAnswer) {
  VtermSession s(probe());
  ASSERT_TRUE(ready(s)) << s.screenDump();
  s.send("i");
  ASSERT_TRUE(s.waitForText(13, "line:")) << s.screenDump();
  s.send("caf\xe9 au lait\r");
  ASSERT_TRUE(s.waitForText(14, "answer: ")) << s.screenDump();
  EXPECT_EQ(s.rowText(14), "answer: 63 61 66 e9 20 61 75 20 6c 61 69 74");
  EXPECT_EQ(s.rowText(13), "line: caf\u0398 au lait");  // 0xE9 by the code page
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

// Keys typed while the notice shows wait, unseen and not lost, until the window is large
// enough to show what they do.
TEST(TerminalWindow, KeysWaitWhileTheNoticeShows) {
  Launch launch = probe();
  launch.rows = 20;
  launch.cols = 60;
  VtermSession s(launch);
  ASSERT_TRUE(s.waitFor([&] { return s.rowText(1) == kNotice; })) << s.screenDump();
  s.send("ab");
  s.resize(25, 80);
  ASSERT_TRUE(s.waitFor([&] { return s.rowText(5) == "key 2: 62"; })) << s.screenDump();

  s.resize(20, 60);
  ASSERT_TRUE(s.waitFor([&] { return s.rowText(1) == kNotice; })) << s.screenDump();
  s.send("q");
  auto early = s.waitForExit(500ms);
  ASSERT_FALSE(early) << "q was acted on behind the notice: " << describe(early);
  EXPECT_EQ(s.rowText(1), kNotice);
  s.resize(25, 80);
  auto ending = s.waitForExit(3s);
  EXPECT_EQ(describe(ending), "exit 0");
  EXPECT_EQ(s.restorationProblems(), "");
}

// ---- Waiting -----------------------------------------------------------------------------

long voluntarySwitches(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.starts_with("voluntary_ctxt_switches:")) return std::stol(line.substr(24));
  }
  return -1;
}

// Waiting for a key and the delay sleep until something happens: nothing wakes the
// program in a second of idling.
TEST(TerminalWaiting, NoWakeUpWhileWaitingForAKeyOrInADelay) {
  VtermSession s(probe());
  ASSERT_TRUE(ready(s)) << s.screenDump();
  auto wakeUpsInASecond = [&] {
    s.waitFor([] { return false; }, 200ms);  // settled
    long before = voluntarySwitches(s.pid());
    std::this_thread::sleep_for(1s);
    long after = voluntarySwitches(s.pid());
    return before < 0 || after < 0 ? -1 : after - before;
  };
  EXPECT_EQ(wakeUpsInASecond(), 0) << "waiting for a key";
  s.send("d");  // the probe's ten-second delay
  ASSERT_TRUE(s.waitForText(5, "key 1: 64")) << s.screenDump();
  EXPECT_EQ(wakeUpsInASecond(), 0) << "in a delay";
}

// ---- The screen follows the model -----------------------------------------------------

// The terminal is told only what changed as it is seen: the same screen drawn again, even
// on blanks of another colour, sends nothing.
TEST(TerminalScreen, TheSameScreenDrawnAgainSendsNothing) {
  VtermSession s(probe());
  ASSERT_TRUE(ready(s)) << s.screenDump();
  // The first screen's last bytes may still be on their way: count from when nothing more
  // has come for a tenth of a second.
  std::size_t before = 0;
  do {
    before = s.output().size();
    s.waitFor([] { return false; }, std::chrono::milliseconds(100));
  } while (s.output().size() != before);
  s.send("rb");  // the redraw, then a beep to tell when it is over
  ASSERT_TRUE(s.waitFor([&] { return s.bells() == 1; })) << s.screenDump();
  const std::string sent = s.output().substr(before);
  EXPECT_EQ(sent.substr(0, sent.find('\a')), "");
  EXPECT_EQ(s.rowText(1), "model row 1");
}

TEST(TerminalScreen, FollowsTheModelsScroll) {
  VtermSession s(probe());
  ASSERT_TRUE(ready(s)) << s.screenDump();
  s.send("s");  // echoed on row 5, then two lines printed from row 25: two scrolls
  ASSERT_TRUE(s.waitFor([&] { return s.rowText(24) == "scrolled B"; })) << s.screenDump();
  EXPECT_EQ(s.rowText(1), "\u263A \u2022 \u2190 \u2591 \u00E9 \u2500 end");
  EXPECT_EQ(s.rowText(3), "key 1: 73");
  EXPECT_EQ(s.rowText(5), ">");
  EXPECT_EQ(s.rowText(9), std::string(32, 'o'));
  EXPECT_EQ(s.rowText(11), "");
  EXPECT_EQ(s.rowText(23), "scrolled A25" + std::string(67, ' ') + "Z");
  EXPECT_EQ(s.rowText(25), "");
  EXPECT_EQ(s.cursor(), std::make_pair(25, 1));
}

// ---- Terminals the kit cannot use -----------------------------------------------------

struct RefusedCase {
  const char* term;
  std::string line;  // what standard error says
};

TEST(TerminalRefused, UnknownOrWithoutCursorAddressingOneLineAndAFailure) {
  TempDir dir;
  // A glass terminal that can clear and ring but not place the cursor.
  std::ofstream(dir.path() / "glass.ti") << "qm-glass|glass terminal without cursor addressing,\n"
                                            "\tam, cols#80, lines#25,\n"
                                            "\tbel=^G, clear=^L, cr=^M, cud1=^J, ind=^J,\n";
  std::string compile = "tic -o '" + dir.path().string() + "' '" +
                        (dir.path() / "glass.ti").string() + "' 2>/dev/null";
  ASSERT_EQ(std::system(compile.c_str()), 0);
  const std::string needs = ": the kit needs a full-screen terminal such as xterm or linux";
  const RefusedCase cases[] = {
      {"dumb", "term_probe: TERM=dumb cannot place the cursor" + needs},
      {"qm-glass", "term_probe: TERM=qm-glass cannot place the cursor" + needs},
      {"qm-nosuch", "term_probe: TERM=qm-nosuch is not a terminal described here" + needs},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.term);
    Launch launch = probe();
    launch.env = {{"TERM", c.term}, {"TERMINFO", dir.path().string()}};
    VtermSession s(launch);
    auto ending = s.waitForExit(3s);
    EXPECT_EQ(describe(ending), "exit 2");
    EXPECT_EQ(s.output(), c.line + "\r\n");
    EXPECT_TRUE(s.ttyInShellModes());
  }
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

// The terminal gone without a hang-up reaching the program (its parent ignores SIGHUP and
// is the one the hang-up goes to): the program ends as a hang-up ends it.
TEST(TerminalGone, EndsTheProgramAsAHangUpDoes) {
  TempDir dir;
  const auto status = dir.path() / "status";
  Launch launch;
  launch.program = "/bin/sh";
  launch.args = {"-c", "trap '' HUP; \"$0\"; echo $? > \"$1\"", kProbe.string(), status.string()};
  VtermSession s(launch);
  ASSERT_TRUE(ready(s)) << s.screenDump();
  s.closeTerminal();
  auto ending = s.waitForExit(5s);
  ASSERT_TRUE(ending) << "the probe went on without its terminal";
  std::ifstream in(status);
  std::string code;
  std::getline(in, code);
  EXPECT_EQ(code, "129") << "ended by SIGHUP, as a hang-up ends it";
}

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
