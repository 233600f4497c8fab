// The shop module on a real terminal, reached from the launcher's S: a new shop for the keeper
// of our fixture world (mobile 3000), its products, the types it buys, a message, its hours
// and flags, compiled, and the way back to the launcher.
#include <gtest/gtest.h>

#include <fstream>

#include "kit_drive.h"

namespace e2e {
namespace {

bool launcherShown(VtermSession& s) {
  return s.waitFor(
      [&] { return s.rowText(11) == "S)hop Quillmere" && s.rowText(12) == "Q)uit" &&
                   s.cursor() == std::pair{22, 1}; },
      10s);
}

bool mainMenuShown(VtermSession& s) {
  return s.waitFor(
      [&] {
        return s.rowText(3).find("Shop Module v1.0: Main Menu") != std::string::npos &&
               s.rowText(13).starts_with("VNum Base=");
      },
      10s);
}

// One field screen: its prompt on row 6, then the answer typed and ENTER.
void answer(VtermSession& s, const std::string& prompt, const std::string& typed) {
  ASSERT_TRUE(s.waitFor([&] { return s.rowText(6).starts_with(prompt); })) << s.screenDump();
  s.send(typed + "\r");
}

TEST(ShopJourney, FromTheLauncherANewShopTypedCompiledAndBack) {
  if (!std::filesystem::exists(kBinDir / "qmw") || !std::filesystem::exists(kBinDir / "sqmw")) {
    GTEST_SKIP() << "qmw or sqmw is not built";
  }
  KitDrive drive("shop");
  VtermSession s(drive.launch(kBinDir / "qmw"));
  ASSERT_TRUE(launcherShown(s)) << s.screenDump();
  EXPECT_EQ(s.fgColorIndex(11, 1), 6) << "S)hop in the module lines' cyan";

  s.send("s");
  ASSERT_TRUE(mainMenuShown(s)) << s.screenDump();
  s.send("e");
  ASSERT_TRUE(s.waitForText(6, "Shop#  10000")) << s.screenDump();
  s.send("e");
  ASSERT_NO_FATAL_FAILURE(answer(s, "Keeper (mobile vnum):", "3000"));
  ASSERT_NO_FATAL_FAILURE(answer(s, "Rooms (vnums):", "3010"));
  // A first window across midnight: the checker's words, and the hours typed again.
  ASSERT_NO_FATAL_FAILURE(answer(s, "Hours (open close open close):", "20 2 0 0"));
  ASSERT_TRUE(s.waitForText(8, "The server: 20 2 0 0: the first window crosses midnight"))
      << s.screenDump();
  s.send(std::string(12, '\x7f'));
  ASSERT_NO_FATAL_FAILURE(answer(s, "Hours (open close open close):", "6 20 0 0"));
  ASSERT_NO_FATAL_FAILURE(answer(s, "Selling factor:", "1.3"));
  ASSERT_NO_FATAL_FAILURE(answer(s, "Buying factor:", "0.4"));
  ASSERT_NO_FATAL_FAILURE(answer(s, "Products (object vnums):", "3001 3002"));
  ASSERT_NO_FATAL_FAILURE(answer(s, "Type bought", "weapon"));
  ASSERT_NO_FATAL_FAILURE(answer(s, "Keyword expression", "sword | axe"));
  ASSERT_NO_FATAL_FAILURE(answer(s, "Type bought", "19"));
  ASSERT_NO_FATAL_FAILURE(answer(s, "Keyword expression", ""));
  ASSERT_NO_FATAL_FAILURE(answer(s, "Type bought", ""));
  for (const char* message : {"Message 0:", "Message 1:", "Message 2:", "Message 3:",
                              "Message 4:"}) {
    ASSERT_NO_FATAL_FAILURE(answer(s, message, ""));
  }
  // A %d before the %s is refused with what the server would log.
  ASSERT_NO_FATAL_FAILURE(answer(s, "Message 5:", "%d coins, %s"));
  ASSERT_TRUE(s.waitForText(8, "has %d before %s")) << s.screenDump();
  s.send(std::string(14, '\x7f'));
  ASSERT_NO_FATAL_FAILURE(answer(s, "Message 5:", "%s That will be %d coins, friend."));
  ASSERT_NO_FATAL_FAILURE(answer(s, "Message 6:", ""));
  ASSERT_NO_FATAL_FAILURE(answer(s, "Temper:", "2"));
  ASSERT_TRUE(s.waitForText(8, "Shop Flags:")) << s.screenDump();
  s.send("B ");
  ASSERT_TRUE(s.waitForText(8, "Will Not Trade With:")) << s.screenDump();
  s.send(" ");
  ASSERT_TRUE(s.waitForText(9, "Hours: open 06:00 to 20:59")) << s.screenDump();
  EXPECT_TRUE(s.waitForText(20, "The keeper tells you, 'That will be 1300 coins, friend.'"))
      << s.screenDump();

  s.send("q");
  ASSERT_TRUE(mainMenuShown(s)) << s.screenDump();
  s.send("c");
  ASSERT_TRUE(s.waitForText(15, "Compiled C:\\QMW\\100.shp: 1 shop, no problems."))
      << s.screenDump();
  EXPECT_EQ(readBytes(drive.programDir() / "100.shp"),
            "CircleMUD v3.0 Shop File~\r\n#10000~\r\n3001\r\n3002\r\n-1\r\n1.3\r\n0.4\r\n"
            "WEAPON sword | axe\r\n19\r\n-1\r\n%s Sorry, I have none of that.~\r\n"
            "%s You do not have that.~\r\n%s I do not buy those.~\r\n%s I cannot afford that.~\r\n"
            "%s You cannot afford that.~\r\n%s That will be %d coins, friend.~\r\n"
            "%s Here are %d coins.~\r\n2\r\n2\r\n3000\r\n0\r\n3010\r\n-1\r\n6\r\n20\r\n0\r\n"
            "0\r\n$~\r\n");

  s.send("q");
  ASSERT_TRUE(launcherShown(s)) << "back in the launcher\n" << s.screenDump();
  s.send("q");
  auto ending = s.waitForExit(5s);
  ASSERT_TRUE(ending) << s.screenDump();
  EXPECT_EQ(s.restorationProblems(), "");
}

}  // namespace
}  // namespace e2e
