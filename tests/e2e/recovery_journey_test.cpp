// The recovery file on the real terminal: a zone taken in and never saved, then the terminal
// goes away (or SIGTERM, Ctrl-C, Q). The module writes the zone into the recovery file before
// it ends, ends as it would have, and its next start says where the file is; L loads it.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

#include "kit_drive.h"

namespace e2e {
namespace {

const char* kObjectFile =
    "#4000\n"
    "lantern brass~\n"
    "a brass lantern~\n"
    "A brass lantern hangs here.~\n"
    "~\n"
    "1 0 1\n"
    "0 0 -1 0\n"
    "5 120 10\n"
    "$\n";

void toMainMenu(VtermSession& s) {
  ASSERT_TRUE(s.waitForText(11, "(Q)uit", 10s)) << s.screenDump();
}

// The menu drawn whole with no message below the vnum base: curses leaves the cursor on the
// row after it only once the frame is out, so the rows below are read as drawn, not as they
// were before.
bool menuWithoutMessage(VtermSession& s, const char* vnumBase) {
  return s.waitFor([&] {
    return s.rowText(13) == vnumBase && s.cursor() == std::pair{14, 1};
  });
}

void load(VtermSession& s, const char* name) {
  s.send("l");
  ASSERT_TRUE(s.waitForText(6, "Filename (or blank to cancel):")) << s.screenDump();
  s.send(name);
  s.send("\r");
}

enum class Way { hangUp, term, ctrlC, quit };
struct EndCase {
  Way way;
  const char* name;
  Ending ending;
};

class Recovery : public ::testing::TestWithParam<EndCase> {};

TEST_P(Recovery, AZoneNotSavedIsKeptWhenTheModuleIsToldToEnd) {
  if (!std::filesystem::exists(kBinDir / "oqmw")) GTEST_SKIP() << "oqmw is not built";
  {
    const EndCase& c = GetParam();
    KitDrive drive("recovery");
    const auto work = drive.programDir() / "WORK";
    std::ofstream(work / "40.obj", std::ios::binary) << kObjectFile;
    {
      VtermSession s(drive.launch(drive.aloneCopyOf("oqmw")));
      toMainMenu(s);
      ASSERT_TRUE(menuWithoutMessage(s, "VNum Base=  100")) << s.screenDump();
      EXPECT_EQ(s.rowText(15), "");  // no recovery file yet
      load(s, "40.obj");
      ASSERT_TRUE(s.waitForText(13, "VNum Base=  40")) << s.screenDump();
      switch (c.way) {
        case Way::hangUp:
          s.closeTerminal();
          break;
        case Way::term:
          s.kill(SIGTERM);
          break;
        case Way::ctrlC:
          s.send("\x03");
          break;
        case Way::quit:
          s.send("q");  // the chain fails: "File Not Found!", and the module ends
          break;
      }
      const auto ending = s.waitForExit(5s);
      ASSERT_TRUE(ending) << "the module did not end";
      EXPECT_EQ(ending->exited, c.ending.exited);
      EXPECT_EQ(ending->code, c.ending.code);
      EXPECT_EQ(ending->signal, c.ending.signal);
      if (c.way != Way::hangUp) {
        EXPECT_EQ(s.restorationProblems(), "");
      }
    }
    ASSERT_TRUE(std::filesystem::exists(work / "zone.recovered"));
    const std::string recovered = readBytes(work / "zone.recovered");
    EXPECT_EQ(recovered.substr(0, 26), " 40 \r\n 1 \r\nlantern brass\r\n") << recovered.substr(0, 40);

    // The next start says where it is, for one key; L loads it as any work file.
    VtermSession again(drive.launch(drive.aloneCopyOf("oqmw")));
    toMainMenu(again);
    const char* where =
        "Changes a run did not save are in C:\\QMW\\WORK\\zone.recovered: L loads it.";
    ASSERT_TRUE(again.waitForText(15, where)) << again.screenDump();
    EXPECT_EQ(again.rowText(15), where);
    load(again, "zone.recovered");
    ASSERT_TRUE(menuWithoutMessage(again, "VNum Base=  40")) << again.screenDump();
    EXPECT_EQ(again.rowText(15), "");
    // Loaded, nothing is left unsaved: Ctrl-C ends it and the file is as it was.
    again.send("\x03");
    ASSERT_TRUE(again.waitForExit(5s));
    EXPECT_EQ(readBytes(work / "zone.recovered"), recovered);
  }
}

INSTANTIATE_TEST_SUITE_P(
    WaysToEnd, Recovery,
    ::testing::Values(EndCase{Way::hangUp, "HangUp", {false, 0, SIGHUP}},
                      EndCase{Way::term, "Term", {false, 0, SIGTERM}},
                      EndCase{Way::ctrlC, "CtrlC", {false, 0, SIGINT}},
                      EndCase{Way::quit, "QuitWithoutALauncher", {true, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// A zone that was saved, or never touched, leaves no recovery file behind.
TEST(RecoveryFile, NothingIsWrittenWhenEveryChangeIsSaved) {
  if (!std::filesystem::exists(kBinDir / "oqmw")) GTEST_SKIP() << "oqmw is not built";
  KitDrive drive("recovery-saved");
  const auto work = drive.programDir() / "WORK";
  std::ofstream(work / "40.obj", std::ios::binary) << kObjectFile;
  {
    VtermSession s(drive.launch(drive.aloneCopyOf("oqmw")));
    toMainMenu(s);
    s.closeTerminal();
    ASSERT_TRUE(s.waitForExit(5s));
  }
  EXPECT_FALSE(std::filesystem::exists(work / "zone.recovered"));
  VtermSession s(drive.launch(drive.aloneCopyOf("oqmw")));
  toMainMenu(s);
  load(s, "40.obj");
  ASSERT_TRUE(s.waitForText(13, "VNum Base=  40")) << s.screenDump();
  s.send("s");
  ASSERT_TRUE(s.waitForText(6, "Filename (or blank to cancel):")) << s.screenDump();
  s.send("zone40\r");
  ASSERT_TRUE(s.waitForText(15, "Saved C:\\QMW\\WORK\\zone40: 1 object.")) << s.screenDump();
  s.closeTerminal();
  ASSERT_TRUE(s.waitForExit(5s));
  EXPECT_FALSE(std::filesystem::exists(work / "zone.recovered"));
}

}  // namespace
}  // namespace e2e
