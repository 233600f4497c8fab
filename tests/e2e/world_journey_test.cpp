// The world module on a real terminal, reached from the launcher: three rooms built and joined
// both ways, one way by a locked trapdoor, the map looked at, the zone compiled, and the way
// back to the launcher.
#include <gtest/gtest.h>

#include <fstream>

#include "kit_drive.h"

namespace e2e {
namespace {

constexpr int kDefault = 6;    // cyan, the default colour of the kit's configuration
constexpr int kHighlight = 1;  // red, its highlight colour

bool launcherShown(VtermSession& s) {
  return s.waitFor([&] { return s.rowText(12) == "Q)uit" && s.cursor() == std::pair{22, 1}; },
                   10s);
}

bool mainMenuShown(VtermSession& s) {
  return s.waitFor(
      [&] {
        return s.rowText(3).find("World Module v1.0: Main Menu") != std::string::npos &&
               s.rowText(13).starts_with("VNum Base=");
      },
      10s);
}

bool exitsShown(VtermSession& s) {
  return s.waitFor([&] { return s.rowText(15).starts_with("Direction to edit"); });
}

// The room in view: name, one line of description, flags by letter, sector 0; the exit editor
// is left open.
void typeRoom(VtermSession& s, const std::string& name, const std::string& line,
              const std::string& flags) {
  s.send("E");
  ASSERT_TRUE(s.waitForText(7, "Example: The Mossy Landing")) << s.screenDump();
  s.send(name + "\r");
  ASSERT_TRUE(s.waitForText(6, "Description:")) << s.screenDump();
  s.send(line + "\r@\r");
  ASSERT_TRUE(s.waitForText(8, "Room Flags:")) << s.screenDump();
  s.send(flags + " ");
  ASSERT_TRUE(s.waitForText(6, "Sector:")) << s.screenDump();
  s.send("0\r");
  ASSERT_TRUE(exitsShown(s)) << s.screenDump();
}

// One exit through its screens; `reverse` answers the offer of the other side, when it comes.
void typeExit(VtermSession& s, const std::string& direction, const std::string& room,
              const std::string& kind, const std::string& keywords = "",
              const std::string& key = "", const std::string& reverse = "") {
  s.send(direction);
  ASSERT_TRUE(s.waitForText(6, "leads to room:")) << s.screenDump();
  s.send(room + "\r");
  ASSERT_TRUE(s.waitForText(6, "Exit description")) << s.screenDump();
  s.send("@\r");
  ASSERT_TRUE(s.waitForText(6, "Door kind (P, D or K):")) << s.screenDump();
  s.send(kind);
  if (kind == "D") {
    ASSERT_TRUE(s.waitForText(6, "Door keywords:")) << s.screenDump();
    s.send(keywords + "\r");
    ASSERT_TRUE(s.waitForText(6, "Key object vnum:")) << s.screenDump();
    s.send(key + "\r");
  }
  if (!reverse.empty()) {
    ASSERT_TRUE(s.waitForText(6, "lead back here too? (Y/n)")) << s.screenDump();
    s.send(reverse);
  }
  ASSERT_TRUE(exitsShown(s)) << s.screenDump();
}

TEST(WorldJourney, ThreeRoomsJoinedBothWaysMappedCompiledAndBack) {
  if (!std::filesystem::exists(kBinDir / "qmw") || !std::filesystem::exists(kBinDir / "wqmw")) {
    GTEST_SKIP() << "qmw or wqmw is not built";
  }
  KitDrive drive("world");
  VtermSession s(drive.launch(kBinDir / "qmw"));
  ASSERT_TRUE(launcherShown(s)) << s.screenDump();

  s.send("W");
  ASSERT_TRUE(mainMenuShown(s)) << s.screenDump();
  EXPECT_EQ(s.rowText(3), std::string(15, ' ') + "Quillmere Workshop: World Module v1.0: Main Menu");

  s.send("e");
  ASSERT_TRUE(s.waitForText(6, "Room#  10000")) << s.screenDump();
  ASSERT_NO_FATAL_FAILURE(typeRoom(s, "The Mossy Landing", "You stand on a landing of worn stone.", "ad"));
  // The cellar is not made yet: no other side is offered.
  ASSERT_NO_FATAL_FAILURE(typeExit(s, "D", "10001", "D", "trapdoor", "10099"));
  s.send("\r");
  ASSERT_TRUE(s.waitForText(20, "  down   #10001  door 'trapdoor' key 10099  no such room"))
      << s.screenDump();

  s.send("+");
  ASSERT_TRUE(s.waitForText(6, "Room#  10001")) << s.screenDump();
  ASSERT_NO_FATAL_FAILURE(typeRoom(s, "The Cellar", "A damp cellar.", "d"));
  // The landing's exit down already leads back here as this one does: nothing is asked.
  ASSERT_NO_FATAL_FAILURE(typeExit(s, "U", "10000", "D", "trapdoor", "10099"));
  ASSERT_NO_FATAL_FAILURE(typeExit(s, "E", "10002", "P"));
  s.send("\r");

  s.send("+");
  ASSERT_TRUE(s.waitForText(6, "Room#  10002")) << s.screenDump();
  ASSERT_NO_FATAL_FAILURE(typeRoom(s, "The Tunnel", "A low tunnel.", ""));
  // The cellar's east already leads here: nothing is asked either.
  ASSERT_NO_FATAL_FAILURE(typeExit(s, "W", "10001", "P"));
  s.send("\r");
  ASSERT_TRUE(s.waitForText(18, "  west   #10001 The Cellar  passage")) << s.screenDump();

  // The cellar now leads both ways, the trapdoor locked on both sides alike.
  s.send("-");
  ASSERT_TRUE(s.waitForText(6, "Room#  10001")) << s.screenDump();
  ASSERT_TRUE(s.waitFor([&] {
    return s.rowText(16) == "  east   #10002 The Tunnel  passage" &&
           s.rowText(19) == "  up     #10000 The Mossy Landing  door 'trapdoor' key 10099";
  })) << s.screenDump();
  EXPECT_EQ(s.fgColorIndex(16, 3), kDefault);
  EXPECT_EQ(s.fgColorIndex(16, 10), kHighlight);

  s.send("m");
  ASSERT_TRUE(s.waitForText(11, "|10001^ |---|10002  |")) << s.screenDump();
  EXPECT_EQ(s.rowText(5).substr(0, 22), "Room# 10001 The Cellar");
  // The landing, joined by up and down alone, stands in a part of its own beside the cellar's.
  EXPECT_EQ(s.rowText(11).substr(0, 9), "|10000v |") << s.screenDump();
  EXPECT_NE(s.rowText(5).find("part 2 of 2"), std::string::npos) << s.screenDump();
  EXPECT_EQ(s.fgColorIndex(11, 26), kHighlight);  // the room in view
  EXPECT_EQ(s.fgColorIndex(11, 38), kDefault);
  s.send("q");
  ASSERT_TRUE(s.waitForText(6, "Room#  10001")) << s.screenDump();

  s.send("q");
  ASSERT_TRUE(mainMenuShown(s)) << s.screenDump();
  s.send("c");
  // A clean zone goes back to the main menu without a report.
  ASSERT_TRUE(s.waitFor([&] { return std::filesystem::exists(drive.programDir() / "100.wld"); }))
      << s.screenDump();
  ASSERT_TRUE(mainMenuShown(s)) << s.screenDump();
  EXPECT_EQ(readBytes(drive.programDir() / "100.wld"),
            "#10000\r\nThe Mossy Landing~\r\nYou stand on a landing of worn stone.\r\n~\r\n"
            "100 ad 0\r\nD5\r\n~\r\ntrapdoor~\r\n1 10099 10001\r\nS\r\n"
            "#10001\r\nThe Cellar~\r\nA damp cellar.\r\n~\r\n100 d 0\r\n"
            "D1\r\n~\r\n~\r\n0 -1 10002\r\nD4\r\n~\r\ntrapdoor~\r\n1 10099 10000\r\nS\r\n"
            "#10002\r\nThe Tunnel~\r\nA low tunnel.\r\n~\r\n100 0 0\r\n"
            "D3\r\n~\r\n~\r\n0 -1 10001\r\nS\r\n$\r\n");

  s.send("q");
  ASSERT_TRUE(launcherShown(s)) << "back in the launcher\n" << s.screenDump();
  s.send("q");
  auto ending = s.waitForExit(5s);
  ASSERT_TRUE(ending) << s.screenDump();
  EXPECT_EQ(s.restorationProblems(), "");
}

}  // namespace
}  // namespace e2e
