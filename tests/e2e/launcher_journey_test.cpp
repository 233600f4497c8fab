// The kit as one whole on a real terminal: the launcher, the chain to the object module and
// back, and the chains to module programs from outside the kit, played by small scripts.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "kit_drive.h"

namespace e2e {
namespace {

const std::string kSiteTitle = "Welcome to the Quillmere Workshop!";
const std::string kBetaTitle = "Welcome to the Quillmere Workshop! (BETA)";

// What a stand-in module program received: its arguments and the shared values.
constexpr const char* kStandIn =
    "#!/bin/sh\n"
    "{ echo \"args=$#\"; echo \"tail=[$*]\"; echo \"slow=[${QMW_SLOW_FLAG-unset}]\";\n"
    "  echo \"debug=[${QMW_DEBUG_FLAG-unset}]\"; } > received.txt\n";

// The kit's drive, where the stand-ins of the modules from outside the kit are placed. The
// programs stay in the build's bin directory, where the launcher and the object module find
// each other.
class LauncherDrive : public KitDrive {
 public:
  LauncherDrive() : KitDrive("launcher") {}

  void placeModule(const std::string& name) const {
    std::ofstream(programDir() / name, std::ios::binary) << kStandIn;
    ::chmod((programDir() / name).c_str(), 0755);
  }
  // What the stand-in wrote; empty when it never ran.
  std::string received() const {
    std::ifstream in(programDir() / "received.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  Launch launch(const std::string& program, std::vector<std::string> args) const {
    return KitDrive::launch(kBinDir / program, std::move(args));
  }
};

// The whole menu has arrived when the cursor stands below the credit line, where drawing
// it left the cursor.
bool launcherMenuShown(VtermSession& s, const std::string& title) {
  return s.waitFor([&] {
    return s.rowText(3).find(title) != std::string::npos && s.rowText(12) == "Q)uit" &&
           s.cursor() == std::pair{22, 1};
  });
}

void expectLauncherColours(const VtermSession& s) {
  EXPECT_EQ(s.fgColorIndex(3, 23), 7) << "title";
  EXPECT_EQ(s.fgColorIndex(7, 1), 6) << "W)orld in cyan";
  EXPECT_EQ(s.fgColorIndex(9, 1), 6) << "Z)one in cyan";
  EXPECT_EQ(s.fgColorIndex(12, 1), 6) << "Q)uit in cyan";
  EXPECT_EQ(s.fgColorIndex(21, 1), 6) << "credit line in cyan";
}

TEST(LauncherJourney, SlowSwitchSurvivesTheRoundTripThroughTheObjectModule) {
  if (!std::filesystem::exists(kBinDir / "qmw")) GTEST_SKIP() << "qmw is not built";
  LauncherDrive drive;
  drive.placeModule("wqmw.pbc");
  // The launcher with the object module beside it and no world module, so that W finds the
  // stand-in in the current directory.
  drive.aloneCopyOf("oqmw");
  Launch launch = drive.KitDrive::launch(drive.aloneCopyOf("qmw"), {"/SLOW"});
  VtermSession s(launch);
  ASSERT_TRUE(launcherMenuShown(s, kSiteTitle)) << s.screenDump();
  if (s.rowText(3).find(kBetaTitle) != std::string::npos) GTEST_SKIP() << "qmw is the beta build";
  EXPECT_EQ(s.rowText(3), std::string(22, ' ') + kSiteTitle);
  expectLauncherColours(s);

  s.send("O");
  ASSERT_TRUE(s.waitForText(11, "(Q)uit", 10s)) << "the object module's main menu\n"
                                                << s.screenDump();
  EXPECT_NE(s.rowText(3).find("Object Module"), std::string::npos) << s.screenDump();

  s.send("q");
  ASSERT_TRUE(launcherMenuShown(s, kSiteTitle)) << "back in the launcher\n" << s.screenDump();
  expectLauncherColours(s);

  int bells = s.bells();
  s.send("x");
  EXPECT_TRUE(s.waitFor([&] { return s.bells() == bells + 1; }, 2s)) << s.bells() - bells;
  s.send("1");
  EXPECT_TRUE(s.waitFor([&] { return s.bells() == bells + 2; }, 2s)) << s.bells() - bells;

  s.send("W");
  auto ending = s.waitForExit(5s);
  ASSERT_TRUE(ending) << s.screenDump();
  EXPECT_EQ(describe(ending), "exit 0");
  EXPECT_EQ(drive.received(), "args=0\ntail=[]\nslow=[ 1]\ndebug=[ 0]\n");
  EXPECT_EQ(s.restorationProblems(), "");
}

TEST(LauncherJourney, BetaWithTheSlowSwitchPassesItInTheTailAndNoSharedValues) {
  if (!std::filesystem::exists(kBinDir / "qmw_beta")) GTEST_SKIP() << "qmw_beta is not built";
  struct Case {
    std::string key;
    std::string module;
    std::string received;
  } cases[] = {
      {"w", "wqmw.pbc", "args=1\ntail=[/SLOW]\nslow=[unset]\ndebug=[unset]\n"},
      {"Q", "bqmw.pbc", "args=0\ntail=[]\nslow=[unset]\ndebug=[unset]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("key " + c.key);
    LauncherDrive drive;
    drive.placeModule(c.module);
    // Alone in its directory, so the stand-in in the current directory is the quit module.
    Launch launch = drive.KitDrive::launch(drive.aloneCopyOf("qmw_beta"), {"/SLOW"});
    launch.env.push_back({"QMW_SLOW_FLAG", " 1"});  // what came in does not travel on
    VtermSession s(launch);
    ASSERT_TRUE(launcherMenuShown(s, kBetaTitle)) << s.screenDump();
    EXPECT_EQ(s.rowText(3), std::string(19, ' ') + kBetaTitle);
    s.send(c.key);
    auto ending = s.waitForExit(5s);
    ASSERT_TRUE(ending) << s.screenDump();
    EXPECT_EQ(describe(ending), "exit 0");
    EXPECT_EQ(drive.received(), c.received);
  }
}

TEST(LauncherJourney, MissingModuleEndsWithOneLineAfterTheTerminalIsGivenBack) {
  if (!std::filesystem::exists(kBinDir / "qmw")) GTEST_SKIP() << "qmw is not built";
  // The world and mobile modules are part of the kit, but a launcher alone in its directory
  // does not find them.
  for (const std::string module : {"w", "M"}) {
    SCOPED_TRACE("key " + module);
    LauncherDrive drive;
    VtermSession s(drive.KitDrive::launch(drive.aloneCopyOf("qmw"), {}));
    ASSERT_TRUE(s.waitForText(12, "Q)uit")) << s.screenDump();
    s.send(module);
    auto ending = s.waitForExit(5s);
    ASSERT_TRUE(ending) << s.screenDump();
    EXPECT_TRUE(ending->exited) << describe(ending);
    EXPECT_NE(ending->code, 0) << describe(ending);
    EXPECT_EQ(s.restorationProblems(), "");

    // The report stands alone on the shell's screen and the next prompt starts a clean line.
    const std::string report = (module == "w" ? "wqmw.pbc" : "mqmw.pbc") +
                               std::string(": no such module program (53, file not found)");
    s.pump();
    auto [row, col] = s.cursor();
    ASSERT_GT(row, 1) << s.screenDump();
    EXPECT_EQ(s.rowText(row - 1), report) << s.screenDump();
    EXPECT_EQ(col, 1) << s.screenDump();
    EXPECT_EQ(s.screenDump().find("Quillmere"), std::string::npos) << "the menu was left behind";
  }
}

// Q chains to the quit module beside the launcher, which ends the kit: the shell gets its
// terminal back as it was, with nothing written on it.
TEST(LauncherJourney, QuitLeavesTheKitQuietly) {
  for (const char* program : {"qmw", "qmw_beta"}) {
    if (!std::filesystem::exists(kBinDir / program)) continue;
    SCOPED_TRACE(program);
    LauncherDrive drive;
    VtermSession s(drive.launch(program, {"/SLOW"}));
    ASSERT_TRUE(s.waitForText(12, "Q)uit")) << s.screenDump();
    s.send("q");
    auto ending = s.waitForExit(5s);
    ASSERT_TRUE(ending) << s.screenDump();
    EXPECT_EQ(describe(ending), "exit 0");
    EXPECT_EQ(s.restorationProblems(), "");
    s.pump();
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(s.rowText(row), "") << s.screenDump();
    EXPECT_EQ(s.cursor().second, 1) << s.screenDump();
  }
}

// The zone in hand below the modules' rows: after qmw --import-zone the zone's work files,
// compiled into the world until one of them is saved again; the keys and rows above stay.
TEST(LauncherJourney, ShowsTheZoneInHandAndItsFilesNotCompiled) {
  if (!std::filesystem::exists(kBinDir / "qmw")) GTEST_SKIP() << "qmw is not built";
  LauncherDrive drive;
  const std::filesystem::path world = drive.root() / "world";
  std::filesystem::copy(
      std::filesystem::path(QMW_SOURCE_DIR) / "tests/fixtures/world/across_zones/lib/world", world,
      std::filesystem::copy_options::recursive);
  const std::filesystem::path work = drive.programDir() / "WORK";
  const std::string import = "'" + (kBinDir / "qmw").string() + "' --import-zone 30 --world '" +
                             world.string() + "' '" + work.string() + "' >/dev/null";
  ASSERT_EQ(std::system(import.c_str()), 0);
  // The world of Other Options, on line 8 of the configuration.
  std::ifstream in(drive.programDir() / "QMW.CFG", std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  in.close();
  ASSERT_GT(lines.size(), 7u);
  lines[7] = world.string() + "\r";
  std::ofstream cfg(drive.programDir() / "QMW.CFG", std::ios::binary);
  for (const std::string& line : lines) cfg << line << "\n";
  cfg.close();

  const std::vector<std::string> expected[] = {
      {"Zone 30 in hand: wld30 mob30 zone30 zon30", "Every one of them is compiled into the world"},
      {"Zone 30 in hand: wld30 mob30 zone30 zon30", "Not compiled into the world: wld30"},
  };
  for (const auto& rows : expected) {
    SCOPED_TRACE(rows.back());
    if (&rows != &expected[0]) {
      std::filesystem::last_write_time(
          work / "wld30",
          std::filesystem::last_write_time(work / "wld30") + std::chrono::minutes(1));
    }
    VtermSession s(drive.launch("qmw", {}));
    ASSERT_TRUE(launcherMenuShown(s, kSiteTitle)) << s.screenDump();
    EXPECT_EQ(s.rowText(14), rows[0]) << s.screenDump();
    EXPECT_EQ(s.rowText(15), rows[1]) << s.screenDump();
    EXPECT_EQ(s.rowText(16), "") << s.screenDump();
    EXPECT_EQ(s.rowText(13), "") << s.screenDump();
    EXPECT_EQ(s.fgColorIndex(14, 1), 7) << "the zone's rows in the title's colour";
    expectLauncherColours(s);
    s.send("q");
    ASSERT_TRUE(s.waitForExit(5s)) << s.screenDump();
  }
}

}  // namespace
}  // namespace e2e
