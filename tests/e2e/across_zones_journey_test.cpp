// The room module on a real terminal with a world of three zones set: zone 30 brought in, an
// exit from it into zone 31 whose other side is made in zone 31's work file, then zone 31
// loaded and an exit from it back into zone 30 the same way, and zone 31 compiled into the
// world's own file.
#include <gtest/gtest.h>

#include <fstream>

#include "kit_drive.h"

namespace e2e {
namespace {

const std::filesystem::path kThreeZones = std::filesystem::path(QMW_SOURCE_DIR) / "tests" /
                                          "fixtures" / "world" / "three_zones" / "lib" / "world";

bool mainMenuShown(VtermSession& s) {
  return s.waitFor(
      [&] {
        return s.rowText(3).find("World Module v1.0: Main Menu") != std::string::npos &&
               s.rowText(14) == "World= C:\\MUD\\LIB\\WORLD";
      },
      10s);
}

bool exitsShown(VtermSession& s) {
  return s.waitFor([&] { return s.rowText(15).starts_with("Direction to edit"); });
}

// Rows 5 to 24 as one text, a line the report broke into indented rows joined again.
std::string reportText(VtermSession& s) {
  std::string text;
  for (int row = 5; row <= 24; ++row) {
    std::string r = s.rowText(row);
    while (!r.empty() && r.back() == ' ') r.pop_back();
    if (r.starts_with("  ") && !text.empty()) {
      text.back() = ' ';
      r = r.substr(2);
    }
    text += r + "\n";
  }
  return text;
}

// L of a name: the room file or work file taken, past the import's report when there is one.
void load(VtermSession& s, const std::string& name) {
  s.send("l");
  ASSERT_TRUE(s.waitForText(6, "Filename (or blank to cancel):")) << s.screenDump();
  s.send(name + "\r");
  const auto reported = [&] {
    return (reportText(s) + s.rowText(25)).find("Press <ENTER> to continue.") != std::string::npos;
  };
  ASSERT_TRUE(s.waitFor([&] {
    return reported() || s.rowText(3).find("Main Menu") != std::string::npos;
  })) << s.screenDump();
  if (reported()) s.send("\r");
  ASSERT_TRUE(mainMenuShown(s)) << s.screenDump();
}

// From the main menu, room `steps` places on from the first: a new passage that way into
// `room`, its other side made on the usual yes; what the screen said of it.
std::string joinAcross(VtermSession& s, int steps, const std::string& way,
                       const std::string& room) {
  s.send("e");
  EXPECT_TRUE(s.waitForText(6, "Room#")) << s.screenDump();
  for (int i = 0; i < steps; ++i) s.send("+");
  s.send("w");
  EXPECT_TRUE(exitsShown(s)) << s.screenDump();
  s.send(way);
  EXPECT_TRUE(s.waitForText(6, "leads to room:")) << s.screenDump();
  s.send(room + "\r");
  EXPECT_TRUE(s.waitForText(6, "Exit description")) << s.screenDump();
  s.send("@\r");
  EXPECT_TRUE(s.waitForText(6, "Door kind")) << s.screenDump();
  s.send("p");
  EXPECT_TRUE(s.waitForText(6, "lead back here too? (Y/n)")) << s.screenDump();
  s.send("\r");
  EXPECT_TRUE(s.waitFor([&] {
    return reportText(s).find("Press <ENTER> to continue.") != std::string::npos;
  })) << s.screenDump();
  const std::string said = reportText(s);
  s.send("\r");
  EXPECT_TRUE(exitsShown(s)) << s.screenDump();
  s.send("\r");
  s.send("q");
  EXPECT_TRUE(mainMenuShown(s)) << s.screenDump();
  return said;
}

TEST(AcrossZonesJourney, AnExitEachWayBetweenTwoZonesOfTheWorldAndACompileIntoIt) {
  if (!std::filesystem::exists(kBinDir / "wqmw")) GTEST_SKIP() << "wqmw is not built";
  KitDrive drive("across");
  const std::filesystem::path world = drive.root() / "C" / "MUD" / "lib" / "world";
  std::filesystem::create_directories(world);
  std::filesystem::copy(kThreeZones, world, std::filesystem::copy_options::recursive);
  // The world the kit builds for, on line 8 of the configuration file.
  std::string cfg = readBytes(drive.programDir() / "QMW.CFG");
  std::size_t line8 = 0;
  for (int n = 1; n < 8; ++n) line8 = cfg.find("\r\n", line8) + 2;
  cfg.insert(line8, "C:\\MUD\\LIB\\WORLD");
  writeBytes(drive.programDir() / "QMW.CFG", cfg);
  const std::filesystem::path work = drive.programDir() / "WORK";

  VtermSession s(drive.launch(drive.aloneCopyOf("wqmw")));
  ASSERT_TRUE(mainMenuShown(s)) << s.screenDump();
  ASSERT_NO_FATAL_FAILURE(load(s, "..\\..\\MUD\\LIB\\WORLD\\wld\\30.wld"));

  // Up from #3001 into zone 31, which has no work file yet: its rooms come in from the world.
  std::string said = joinAcross(s, 1, "u", "3101");
  EXPECT_NE(said.find("The rooms of zone 31 came in from C:\\MUD\\LIB\\WORLD\\wld\\31.wld."),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("Reverse exit made in zone 31's work file C:\\QMW\\WORK\\wld31: #3101 down "
                      "leads to #3001."),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("Saved C:\\QMW\\WORK\\wld30: 18 rooms."), std::string::npos) << said;
  // The way down from #3101 (direction 5, no texts, a passage, no key, to #3001).
  const std::string down = " 5 \r\n 0 \r\n 0 \r\n 0 \r\n-1 \r\n 3001 \r\n";
  EXPECT_NE(readBytes(work / "wld31").find(down), std::string::npos);

  // The other way: zone 31 in hand, up from #3100 into zone 30, whose work file is there now.
  ASSERT_NO_FATAL_FAILURE(load(s, "wld31"));
  said = joinAcross(s, 0, "u", "3006");
  EXPECT_EQ(said.find("came in from"), std::string::npos) << said;
  EXPECT_NE(said.find("Reverse exit made in zone 30's work file C:\\QMW\\WORK\\wld30: #3006 down "
                      "leads to #3100."),
            std::string::npos)
      << said;
  EXPECT_NE(readBytes(work / "wld30").find(" 5 \r\n 0 \r\n 0 \r\n 0 \r\n-1 \r\n 3100 \r\n"),
            std::string::npos);
  EXPECT_NE(readBytes(work / "wld30").find(" 4 \r\n 0 \r\n 0 \r\n 0 \r\n-1 \r\n 3101 \r\n"),
            std::string::npos);
  EXPECT_NE(readBytes(work / "wld31").find(down), std::string::npos);

  // C offers the world's own file of zone 31; ENTER writes it there.
  s.send("c");
  ASSERT_TRUE(
      s.waitForText(6, "Compile into (or blank to cancel): C:\\MUD\\LIB\\WORLD\\wld\\31.wld"))
      << s.screenDump();
  s.send("\r");
  ASSERT_TRUE(s.waitFor([&] {
    return s.rowText(5).starts_with("Checked 31.wld") ||
           s.rowText(3).find("Main Menu") != std::string::npos;
  })) << s.screenDump();
  if (s.rowText(5).starts_with("Checked 31.wld")) s.send("\r");
  ASSERT_TRUE(s.waitForText(15, "Compiled C:\\MUD\\LIB\\WORLD\\wld\\31.wld: 2 rooms"))
      << s.screenDump();
  const std::string compiled = readBytes(world / "wld" / "31.wld");
  EXPECT_NE(compiled.find("D4\r\n~\r\n~\r\n0 -1 3006\r\n"), std::string::npos) << compiled;
  EXPECT_NE(compiled.find("D5\r\n~\r\n~\r\n0 -1 3001\r\n"), std::string::npos) << compiled;

  s.send("q");
  ASSERT_TRUE(s.waitForExit(5s)) << s.screenDump();
  EXPECT_EQ(s.restorationProblems(), "");
}

}  // namespace
}  // namespace e2e
