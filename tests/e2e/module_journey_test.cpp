// The object module on a real terminal: start-up, the main menu, and Q without a launcher.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <random>

#include "kit_drive.h"

namespace e2e {
namespace {

// The first column of a row that is not blank.
int firstColumn(const std::string& text) {
  return static_cast<int>(text.find_first_not_of(' ')) + 1;
}

TEST(ModuleJourney, MainMenuThenQuitWithoutALauncher) {
  if (!std::filesystem::exists(kBinDir / "oqmw")) GTEST_SKIP() << "oqmw is not built";
  KitDrive drive("journey");
  VtermSession s(drive.launch(drive.aloneCopyOf("oqmw")));

  ASSERT_TRUE(s.waitForText(11, "(Q)uit", 10s)) << s.screenDump();
  const std::string title = "Quillmere Workshop: Object Module v3.1 (BETA): Main Menu";
  ASSERT_TRUE(s.waitFor([&] { return s.rowText(13) != ""; })) << s.screenDump();
  EXPECT_NE(s.rowText(3).find(title), std::string::npos) << s.screenDump();
  EXPECT_EQ(s.fgColorIndex(3, firstColumn(s.rowText(3))), 1) << "title in the highlight colour";
  EXPECT_EQ(s.rowText(6), "(L)oad a file");
  EXPECT_EQ(s.fgColorIndex(6, 1), 6) << "menu entries in the default colour";
  EXPECT_EQ(s.fgColorIndex(11, 1), 1) << "(Q)uit in the highlight colour";
  EXPECT_EQ(s.rowText(13), "VNum Base=  100");

  s.send("x");
  ASSERT_TRUE(s.waitForText(20, "Invalid Option! Please choose another!")) << s.screenDump();
  ASSERT_TRUE(s.waitFor([&] { return s.rowText(20) == ""; })) << "the menu is drawn anew";
  EXPECT_EQ(s.rowText(11), "(Q)uit");

  s.send("q");
  ASSERT_TRUE(s.waitForText(5, "File Not Found!")) << s.screenDump();
  EXPECT_NE(s.rowText(3).find(title), std::string::npos);
  auto ending = s.waitForExit(5s);
  ASSERT_TRUE(ending) << "the module did not end after the failed chain";
  EXPECT_TRUE(ending->exited) << describe(ending);
  EXPECT_NE(ending->code, 0) << "a failed chain is a failed end: " << describe(ending);
  EXPECT_EQ(s.restorationProblems(), "");
}

// A key typed while "Loading your configuration file." stands ends the start-up's pause and is
// the main menu's first key; without one, the pause is its whole second.
TEST(ModuleJourney, AKeyTypedAheadEndsTheStartUpPauseAndIsKept) {
  if (!std::filesystem::exists(kBinDir / "oqmw")) GTEST_SKIP() << "oqmw is not built";
  for (bool typedAhead : {true, false}) {
    SCOPED_TRACE(typedAhead ? "a key typed ahead" : "no key");
    KitDrive drive("typeahead");
    VtermSession s(drive.launch(drive.aloneCopyOf("oqmw")));
    ASSERT_TRUE(s.waitForText(6, "Loading your configuration file.", 10s)) << s.screenDump();
    const auto shown = std::chrono::steady_clock::now();
    if (typedAhead) s.send("o");  // Options, straight from the pause
    ASSERT_TRUE(s.waitFor([&] {
      return s.rowText(3).find(typedAhead ? ": Options" : ": Main Menu") != std::string::npos;
    }, 5s)) << s.screenDump();
    const auto waited = std::chrono::steady_clock::now() - shown;
    if (typedAhead) {
      EXPECT_LT(waited, 500ms);
    } else {
      EXPECT_GE(waited, 800ms);
    }
  }
}

// Every regular file of a directory, by name, with its bytes.
std::map<std::string, std::string> filesIn(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

// A builder may start a module on its own on a machine where the kit never ran: it prepares
// drive C: as the launcher does, with the reference tables, QMW.CFG and the work directory.
TEST(ModuleJourney, EachProgramStartedAloneOnANewMachinePreparesTheDrive) {
  std::map<std::string, std::string> prepared;
  for (const char* program : {"qmw", "oqmw", "mqmw"}) {
    SCOPED_TRACE(program);
    if (!std::filesystem::exists(kBinDir / program)) GTEST_SKIP() << program << " is not built";
    const qm::test::TempDir temp("qm-new");
    const auto& root = temp.path();
    const auto home = root / "home";
    std::filesystem::create_directories(home);
    Launch launch;
    launch.program = kBinDir / program;
    launch.cwd = home;
    launch.env = {{"QMW_DRIVES", (root / "drives").string()}, {"HOME", home.string()}};
    launch.unset = {"QMW_SLOW_FLAG", "QMW_DEBUG_FLAG", "QMW_DRIVE_C"};
    {
      VtermSession s(launch);
      ASSERT_TRUE(s.waitFor([&] { return s.rowText(3) != ""; }, 10s)) << s.screenDump();
    }
    const auto drive = root / "drives" / "C" / "QMW";
    ASSERT_TRUE(std::filesystem::is_directory(drive)) << "no drive C: made";
    EXPECT_TRUE(std::filesystem::is_directory(drive / "WORK"));
    const auto files = filesIn(drive);
    EXPECT_TRUE(files.contains("QMW.CFG"));
    EXPECT_EQ(files, filesIn(kBinDir / ".." / "share" / "quillmere"));
    if (prepared.empty()) prepared = files;
    EXPECT_EQ(files, prepared) << "as qmw prepares it";
  }
}

// Started without a terminal (from a script, say), both programs say why and end at once
// instead of waiting for keys that can never come.
TEST(ModuleJourney, WithoutATerminalTheProgramsSayWhyAndEnd) {
  for (const char* program : {"oqmw", "qmw"}) {
    if (!std::filesystem::exists(kBinDir / program)) continue;
    KitDrive drive("noterm");
    const auto err = drive.root() / "stderr.txt";
    const std::string command = "cd '" + drive.programDir().string() + "' && timeout 10 '" +
                                (kBinDir / program).string() + "' </dev/null >/dev/null 2>'" +
                                err.string() + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << program;
    EXPECT_EQ(WEXITSTATUS(status), 2) << program << " (124 means it kept waiting)";
    std::ifstream in(err);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line,
              std::string(program) + ": needs a terminal: its input and output must be a terminal");
  }
}

}  // namespace
}  // namespace e2e
