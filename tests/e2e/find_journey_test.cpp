// Finding an object by a word on a real terminal: with a world set in QMW.CFG, G then "wand"
// lists the wands of the zone in hand and of the world's zones with their vnums and
// zones; the one of another zone picked is said where it stands and copied into the zone.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "kit_drive.h"

namespace e2e {
namespace {

const std::filesystem::path kWands = std::filesystem::path(QMW_SOURCE_DIR) / "tests" / "fixtures" /
                                     "world" / "wands" / "lib" / "world";

// The kit's QMW.CFG with the world set (line 8) and zone 12 in hand (line 13).
void setZoneAndWorld(const KitDrive& drive) {
  const std::filesystem::path cfg = drive.programDir() / "QMW.CFG";
  std::string bytes = readBytes(cfg);
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", at);
    lines.push_back(bytes.substr(at, end - at));
    at = end == std::string::npos ? bytes.size() : end + 2;
  }
  ASSERT_GE(lines.size(), 13u);
  lines[7] = kWands.string();
  lines[12] = " 12 ";
  std::ofstream out(cfg, std::ios::binary);
  for (const std::string& line : lines) out << line << "\r\n";
}

TEST(FindJourney, GThenWandListsTheWorldsWandsAndOneIsCopiedIn) {
  if (!std::filesystem::exists(kBinDir / "oqmw")) GTEST_SKIP() << "oqmw is not built";
  KitDrive drive("find");
  ASSERT_NO_FATAL_FAILURE(setZoneAndWorld(drive));
  VtermSession s(drive.launch(drive.aloneCopyOf("oqmw")));
  ASSERT_TRUE(s.waitFor([&] { return s.rowText(3).find(": Main Menu") != std::string::npos; }, 10s))
      << s.screenDump();
  s.send("e");
  ASSERT_TRUE(s.waitForText(6, "Item#  1200")) << s.screenDump();
  s.send("g");
  ASSERT_TRUE(s.waitFor([&] { return s.rowText(6).starts_with("Go to?"); })) << s.screenDump();
  s.send("wand\r");
  ASSERT_TRUE(s.waitFor([&] { return s.rowText(3).find(": Find") != std::string::npos; }))
      << s.screenDump();
  // Zone 12 holds no item yet: both wands are the world's, with their zones and files.
  ASSERT_TRUE(s.waitForText(22, "2 entries hold wand.  Page 1 of 1")) << s.screenDump();
  EXPECT_EQ(s.rowText(5), "    Vnum  Zone       Where         Short Description");
  EXPECT_EQ(s.rowText(6), ">   3000  zone 30    30.obj        an oak wand");
  EXPECT_EQ(s.rowText(7), "    3105  zone 31    31.obj        a gnarled wand");
  EXPECT_EQ(s.rowText(8), "");
  s.send("\x1b[B\r");
  ASSERT_TRUE(s.waitForText(6, "Item 3105, a gnarled wand, of zone 31 (31.obj of the world)."))
      << s.screenDump();
  s.send("c");
  ASSERT_TRUE(s.waitFor([&] {
    return s.rowText(6).starts_with("Copy Item 3105 of zone 31 onto?");
  })) << s.screenDump();
  s.send("1210\r");
  ASSERT_TRUE(s.waitForText(24, "PgUp PgDn Home End")) << s.screenDump();
  EXPECT_EQ(s.rowText(6), "Item#  1210");
  EXPECT_EQ(s.rowText(8), "Short Description: a gnarled wand");
  // G then the same word now finds the copy in the zone in hand, and ESC leaves the list.
  s.send("g");
  ASSERT_TRUE(s.waitFor([&] { return s.rowText(6).starts_with("Go to?"); })) << s.screenDump();
  s.send("gnarled\r");
  ASSERT_TRUE(s.waitForText(22, "2 entries hold gnarled.")) << s.screenDump();
  EXPECT_EQ(s.rowText(6), ">   1210  zone 12    in hand       a gnarled wand");
  EXPECT_EQ(s.rowText(7), "    3105  zone 31    31.obj        a gnarled wand");
  s.send("\x1b");
  ASSERT_TRUE(s.waitForText(6, "Item#  1210")) << s.screenDump();
}

}  // namespace
}  // namespace e2e
