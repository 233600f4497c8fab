// The zone module on a real terminal, reached from the launcher's Z: a zone whose mobile is
// loaded into a room, given and equipped with objects, and a door closed and locked from both
// sides, typed on the screens, compiled, and checked against the rooms, mobiles and objects
// of the world set in the configuration, one of whose vnums a command names although the
// world lacks it.
#include <gtest/gtest.h>

#include <fstream>

#include "kit_drive.h"

namespace e2e {
namespace {

const std::filesystem::path kWorld =
    std::filesystem::path(QMW_SOURCE_DIR) / "tests" / "fixtures" / "zones" / "world";

bool launcherShown(VtermSession& s) {
  return s.waitFor([&] { return s.rowText(12) == "Q)uit" && s.cursor() == std::pair{22, 1}; }, 10s);
}

bool mainMenuShown(VtermSession& s) {
  return s.waitFor(
      [&] {
        return s.rowText(3).find("Zone Module v1.0: Main Menu") != std::string::npos &&
               s.rowText(13).starts_with("VNum Base=");
      },
      10s);
}

bool listShown(VtermSession& s, const std::string& head) {
  return s.waitFor([&] {
    return s.rowText(3).find(": Zone Commands") != std::string::npos &&
           s.rowText(5).starts_with(head) && s.rowText(23).starts_with("I Insert");
  }, 10s);
}

// One command added after the marked one: its kind, the if-flag (ENTER takes the one
// offered), then what its screens ask, each answer after its prompt has come.
void addCommand(VtermSession& s, const std::string& kind, const std::string& offered,
                const std::vector<std::pair<std::string, std::string>> answers) {
  s.send("a");
  ASSERT_TRUE(s.waitForText(6, "Which kind of command?")) << s.screenDump();
  s.send(kind);
  ASSERT_TRUE(s.waitForText(6, "Only if the command before it succeeded?")) << s.screenDump();
  ASSERT_TRUE(s.waitForText(7, "ENTER keeps " + offered)) << s.screenDump();
  s.send("\r");
  for (const auto& [prompt, answer] : answers) {
    ASSERT_TRUE(s.waitForText(6, prompt)) << s.screenDump();
    s.send(answer);
  }
}

TEST(ZoneJourney, FromTheLauncherAMobileItsGearAndADoorCompiledAndCheckedAgainstTheWorld) {
  for (const char* program : {"qmw", "zqmw"}) {
    if (!std::filesystem::exists(kBinDir / program)) GTEST_SKIP() << program << " is not built";
  }
  KitDrive drive("zone");
  // The world the kit builds for, set on line 8 of the configuration file.
  const std::filesystem::path world = drive.programDir() / "lib" / "world";
  for (const char* kind : {"wld", "mob", "obj"}) {
    const std::string f = std::string("30.") + kind;
    std::filesystem::create_directories(world / kind);
    writeBytes(world / kind / "index", f + "\n$\n");
    std::filesystem::copy_file(kWorld / f, world / kind / f);
  }
  std::string cfg = readBytes(drive.programDir() / "QMW.CFG");
  const std::size_t line8 = [&] {
    std::size_t at = 0;
    for (int n = 1; n < 8; ++n) at = cfg.find("\r\n", at) + 2;
    return at;
  }();
  cfg.insert(line8, "lib/world");
  writeBytes(drive.programDir() / "QMW.CFG", cfg);
  VtermSession s(drive.launch(kBinDir / "qmw"));
  ASSERT_TRUE(launcherShown(s)) << s.screenDump();
  EXPECT_EQ(s.fgColorIndex(9, 1), 6) << "Z)one in the colour of the others";

  s.send("z");
  ASSERT_TRUE(mainMenuShown(s)) << s.screenDump();
  EXPECT_EQ(s.rowText(3), std::string(16, ' ') + "Quillmere Workshop: Zone Module v1.0: Main Menu");

  s.send("e");
  ASSERT_TRUE(listShown(s, "Zone 100, (no name yet): rooms 10000 to 10099, 0 commands"))
      << s.screenDump();

  // The header: zone 30 takes its hundred rooms along; a name.
  s.send("h");
  ASSERT_TRUE(s.waitForText(6, "1) Zone Number: 100")) << s.screenDump();
  s.send("1");
  ASSERT_TRUE(s.waitForText(6, "Zone number? 100")) << s.screenDump();
  s.send("30\r");
  ASSERT_TRUE(s.waitForText(8, "3) Bottom Room: 3000")) << s.screenDump();
  s.send("2");
  ASSERT_TRUE(s.waitForText(6, "Name:")) << s.screenDump();
  s.send("The Test Grounds\r");
  ASSERT_TRUE(s.waitForText(7, "2) Name: The Test Grounds")) << s.screenDump();
  s.send("q");
  ASSERT_TRUE(listShown(s, "Zone 30, The Test Grounds: rooms 3000 to 3099, 0 commands"))
      << s.screenDump();

  ASSERT_NO_FATAL_FAILURE(addCommand(
      s, "m", "N", {{"Mobile vnum?", "3000\r"}, {"At most how many", "1\r"},
                    {"Into room vnum?", "3001\r"}}));
  ASSERT_TRUE(listShown(s, "Zone 30")) << s.screenDump();
  // A vnum no file holds is said as it is typed, and taken when typed again.
  ASSERT_NO_FATAL_FAILURE(addCommand(s, "g", "Y", {{"Object vnum?", "3011\r"}}));
  ASSERT_TRUE(s.waitForText(8, "The world holds no object 3011")) << s.screenDump();
  s.send("3011\r");
  ASSERT_TRUE(s.waitForText(6, "At most how many")) << s.screenDump();
  s.send("5\r");
  ASSERT_NO_FATAL_FAILURE(addCommand(
      s, "e", "Y", {{"Object vnum?", "3020\r"}, {"At most how many", "10\r"},
                    {"Where does the mobile wear it?", "g"}}));
  ASSERT_NO_FATAL_FAILURE(addCommand(
      s, "d", "N", {{"Room vnum?", "3001\r"}, {"Which way is the door?", "0"},
                    {"What state is the door set to?", "2"}}));
  ASSERT_NO_FATAL_FAILURE(addCommand(
      s, "d", "N", {{"Room vnum?", "3002\r"}, {"Which way is the door?", "2"},
                    {"What state is the door set to?", "2"}}));
  ASSERT_TRUE(listShown(s, "Zone 30, The Test Grounds: rooms 3000 to 3099, 5 commands"))
      << s.screenDump();
  EXPECT_EQ(s.rowText(6), "    1 Load mobile 3000 (the keeper), at most 1, in room 3001 (The Gate)");
  EXPECT_EQ(s.rowText(7), "    2   give it 3011, at most 5");
  EXPECT_EQ(s.rowText(8), "    3   equip it with 3020 (a long sword): wielded, at most 10");
  EXPECT_EQ(s.rowText(9), "    4 Door north of room 3001 (The Gate): closed and locked");
  EXPECT_EQ(s.rowText(10), ">   5 Door south of room 3002 (The Yard): closed and locked");

  s.send("q");
  ASSERT_TRUE(mainMenuShown(s)) << s.screenDump();
  s.send("c");
  // With a world set, C offers the world's own file of the zone; a name typed replaces it.
  ASSERT_TRUE(s.waitForText(6, "Compile into (or blank to cancel): C:\\QMW\\lib\\world\\zon\\30.zon"))
      << s.screenDump();
  s.send("30.zon\r");
  // The shared report: the command that names what is not there.
  ASSERT_TRUE(s.waitForText(5, "Checked 30.zon: 0 errors, 1 warning, 0 notes.", 10s))
      << s.screenDump();
  // The rows below the head may still be on their way: wait for the line looked for.
  const auto reportHolds = [&](const std::string& text) {
    std::string report;
    for (int row = 5; row <= 24; ++row) report += s.rowText(row) + "\n";
    return report.find(text) != std::string::npos;
  };
  EXPECT_TRUE(s.waitFor(
      [&] { return reportHolds("command 2 (G): the world holds no object 3011"); },
      10s))
      << s.screenDump();
  EXPECT_EQ(readBytes(drive.programDir() / "30.zon"),
            "#30\r\n"
            "The Test Grounds~\r\n"
            "3000 3099 30 2\r\n"
            "M 0 3000 1 3001\tthe keeper\r\n"
            "G 1 3011 5\tobject 3011\r\n"
            "E 1 3020 10 16\ta long sword: wielded\r\n"
            "D 0 3001 0 2\tnorth door of The Gate: closed and locked\r\n"
            "D 0 3002 2 2\tsouth door of The Yard: closed and locked\r\n"
            "S\r\n"
            "$\r\n");
  s.send("\r");
  ASSERT_TRUE(mainMenuShown(s)) << s.screenDump();

  s.send("q");
  ASSERT_TRUE(launcherShown(s)) << "back in the launcher\n" << s.screenDump();
  s.send("q");
  ASSERT_TRUE(s.waitForExit(5s)) << s.screenDump();
  EXPECT_EQ(s.restorationProblems(), "");
}

}  // namespace
}  // namespace e2e
