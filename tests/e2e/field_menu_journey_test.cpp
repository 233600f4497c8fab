// Editing an imported zone at a builder's pace, on a real terminal, with the keys counted:
// from the main menu with a zone loaded, go to an entry, change one field through the field
// menu, copy the entry, compile. The compiled file differs from the zone's own compile in the
// field changed and the copy, and nothing else.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "kit_drive.h"

namespace e2e {
namespace {

// The keys pressed, counted as a builder presses them: one a key; the text of an answer is
// typed without being counted when `counted` is false (the goals leave it out).
class Keys {
 public:
  explicit Keys(VtermSession& s) : s_(s) {}
  void press(std::string_view keys) {
    for (char c : keys) {
      s_.send(std::string(1, c));
      ++count_;
    }
  }
  void type(std::string_view text) { s_.send(text); }
  int count() const { return count_; }
  void reset() { count_ = 0; }

 private:
  VtermSession& s_;
  int count_ = 0;
};

// An object entry as the compiler writes it, in its parts.
struct ObjectEntry {
  int vnum;
  std::string shortDescription;
  std::string sections;  // E and A sections, as they stand
  int named = vnum;      // the number its other texts give it
};

std::string objectText(const ObjectEntry& e) {
  const std::string n = std::to_string(e.named);
  return "#" + std::to_string(e.vnum) + "\r\n" + "thing t" + n + "~\r\n" + e.shortDescription + "~\r\n" +
         "A thing numbered " + n + " lies here.~\r\n" + "~\r\n" + "5 3 8193\r\n" +
         "0 2 4 3\r\n" + "15  5000  100\r\n" + e.sections;
}

std::string objectFile(const std::vector<ObjectEntry>& entries) {
  std::string bytes;
  for (const ObjectEntry& e : entries) bytes += objectText(e);
  return bytes + "$\r\n";
}

// Zone 30 with 30 objects; some carry an extra description and an affect.
std::vector<ObjectEntry> objectZone() {
  std::vector<ObjectEntry> entries;
  for (int n = 0; n < 30; ++n) {
    ObjectEntry e{3000 + n, "thing number " + std::to_string(n), "", 3000 + n};
    if (n % 7 == 0) e.sections = "E\r\nmark~\r\nA maker's mark.\r\n~\r\nA\r\n18 2\r\n";
    entries.push_back(e);
  }
  return entries;
}

void toMainMenu(VtermSession& s) { ASSERT_TRUE(s.waitForText(11, "(Q)uit")) << s.screenDump(); }

TEST(FieldMenuJourney, AnObjectGoneToChangedAndCopiedInFewKeys) {
  if (!std::filesystem::exists(kBinDir / "oqmw")) GTEST_SKIP() << "oqmw is not built";
  KitDrive drive("fieldmenu");
  const auto work = drive.programDir() / "WORK";
  const std::vector<ObjectEntry> zone = objectZone();
  writeBytes(work / "old.obj", objectFile(zone));
  VtermSession s(drive.launch(drive.aloneCopyOf("oqmw")));
  toMainMenu(s);
  s.send("l");
  ASSERT_TRUE(s.waitForText(6, "Filename (or blank to cancel):")) << s.screenDump();
  s.send("old.obj\r");
  ASSERT_TRUE(s.waitForText(13, "VNum Base=  30")) << s.screenDump();

  // The zone as it was, compiled: the imported file comes back as it stood.
  s.send("c");
  toMainMenu(s);
  ASSERT_TRUE(s.waitFor([&] { return readBytes(drive.programDir() / "30.obj") == objectFile(zone); }))
      << readBytes(drive.programDir() / "30.obj");

  Keys k(s);
  // Reach a vnum: E, G, its digits, ENTER.
  k.press("eg3099\r");
  ASSERT_TRUE(s.waitForText(6, "Item#  3099")) << s.screenDump();
  const int reach = k.count();
  EXPECT_LE(reach, 8);
  k.press("q");
  toMainMenu(s);

  // The short description of the 22nd object: E, G 22, F, its key, the text, ENTER, and back.
  k.reset();
  k.press("eg22\r");
  ASSERT_TRUE(s.waitForText(6, "Item#  3021")) << s.screenDump();
  ASSERT_TRUE(s.waitForText(24, "F Fields")) << s.screenDump();
  k.press("f");
  ASSERT_TRUE(s.waitForText(7, "2) Short Description: thing number 21")) << s.screenDump();
  k.press("2");
  ASSERT_TRUE(s.waitForText(6, "Short Description: thing number 21")) << s.screenDump();
  k.type("a thing renamed");
  k.press("\r");
  ASSERT_TRUE(s.waitForText(7, "2) Short Description: a thing renamed")) << s.screenDump();
  k.press("qq");
  toMainMenu(s);
  const int change = k.count();
  EXPECT_LE(change, 15);

  // Copy the 22nd onto an empty one: from the browser showing it, C, the number, ENTER.
  k.reset();
  k.press("eg22\r");
  ASSERT_TRUE(s.waitForText(6, "Item#  3021")) << s.screenDump();
  const int toEntry = k.count();
  k.reset();
  k.press("c51\r");
  ASSERT_TRUE(s.waitForText(6, "Item#  3050")) << s.screenDump();
  ASSERT_TRUE(s.waitForText(8, "Short Description: a thing renamed")) << s.screenDump();
  const int copy = k.count();
  EXPECT_LE(copy, 8);
  EXPECT_LE(toEntry + copy, 8 + 1) << "from the main menu, going to the entry first";
  k.press("q");
  toMainMenu(s);

  // Compiled: the renamed entry and its copy, vnum 3050 in its place; nothing else differs.
  s.send("c");
  toMainMenu(s);
  std::vector<ObjectEntry> expected = zone;
  expected[21].shortDescription = "a thing renamed";
  ObjectEntry copied = expected[21];
  copied.vnum = 3050;
  expected.push_back(copied);
  const std::string bytes = objectFile(expected);
  ASSERT_TRUE(s.waitFor([&] { return readBytes(drive.programDir() / "30.obj") == bytes; }, 3s))
      << readBytes(drive.programDir() / "30.obj");

  RecordProperty("keys_reach_vnum", reach);
  RecordProperty("keys_change_short_description", change);
  RecordProperty("keys_copy_to_empty", copy);
  std::printf("object keys: reach %d, change short description %d (besides the text), "
              "go to 22 then copy %d + %d\n",
              reach, change, toEntry, copy);
}

// A mobile as the compiler writes it: its vnum, the number its texts give it, its level.
struct MobileEntry {
  int vnum;
  int named;
  int level;
};

std::string mobileText(const MobileEntry& e) {
  const std::string n = std::to_string(e.named);
  return "#" + std::to_string(e.vnum) + "\r\n" + "guard g" + n + "~\r\n" + "guard " + n +
         "~\r\n" + "Guard " + n + " stands here.\r\n~\r\n" + "A guard, number " + n +
         ".\r\n~\r\n" + "2 0 0 S\r\n" + std::to_string(e.level) + " 20 10 1d10+50 1d4+0\r\n" +
         "10 500\r\n" + "8 8 1\r\n";
}

std::string mobileFile(const std::vector<MobileEntry>& entries) {
  std::string bytes;
  for (const MobileEntry& e : entries) bytes += mobileText(e);
  return bytes + "$\r\n";
}

TEST(FieldMenuJourney, AMobilesLevelChangedAndTheMobileCopiedInFewKeys) {
  if (!std::filesystem::exists(kBinDir / "mqmw")) GTEST_SKIP() << "mqmw is not built";
  KitDrive drive("mobmenu");
  const auto work = drive.programDir() / "WORK";
  std::vector<MobileEntry> zone;
  for (int n = 0; n < 50; ++n) zone.push_back({3000 + n, 3000 + n, 1 + n % 30});
  writeBytes(work / "old.mob", mobileFile(zone));
  VtermSession s(drive.launch(drive.aloneCopyOf("mqmw")));
  toMainMenu(s);
  s.send("l");
  ASSERT_TRUE(s.waitForText(6, "Filename (or blank to cancel):")) << s.screenDump();
  s.send("old.mob\r");
  ASSERT_TRUE(s.waitForText(13, "VNum Base=  30")) << s.screenDump();
  s.send("c");
  toMainMenu(s);
  ASSERT_TRUE(s.waitFor([&] { return readBytes(drive.programDir() / "30.mob") == mobileFile(zone); }))
      << readBytes(drive.programDir() / "30.mob");

  Keys k(s);
  k.press("eg3099\r");
  ASSERT_TRUE(s.waitForText(6, "Mobile#  3099")) << s.screenDump();
  const int reach = k.count();
  EXPECT_LE(reach, 8);
  k.press("q");
  toMainMenu(s);

  // The level of mobile 43 (vnum 3042), from 13 to 35: the digits count as keys here.
  k.reset();
  k.press("eg43\r");
  ASSERT_TRUE(s.waitForText(6, "Mobile#  3042")) << s.screenDump();
  ASSERT_TRUE(s.waitForText(24, "F Fields")) << s.screenDump();
  k.press("f");
  ASSERT_TRUE(s.waitForText(12, "8) Level: 13")) << s.screenDump();
  k.press("8");
  ASSERT_TRUE(s.waitForText(6, "Level: ? 13")) << s.screenDump();
  k.press("35\r");
  ASSERT_TRUE(s.waitForText(12, "8) Level: 35")) << s.screenDump();
  k.press("qq");
  toMainMenu(s);
  const int level = k.count();
  EXPECT_LE(level, 12);

  k.reset();
  k.press("eg43\r");
  ASSERT_TRUE(s.waitForText(6, "Mobile#  3042")) << s.screenDump();
  const int toEntry = k.count();
  k.reset();
  k.press("c61\r");
  ASSERT_TRUE(s.waitForText(6, "Mobile#  3060")) << s.screenDump();
  const int copy = k.count();
  EXPECT_LE(copy, 8);
  k.press("q");
  toMainMenu(s);

  s.send("c");
  toMainMenu(s);
  std::vector<MobileEntry> expected = zone;
  expected[42].level = 35;
  expected.push_back({3060, 3042, 35});
  const std::string bytes = mobileFile(expected);
  ASSERT_TRUE(s.waitFor([&] { return readBytes(drive.programDir() / "30.mob") == bytes; }, 3s))
      << readBytes(drive.programDir() / "30.mob");
  std::printf("mobile keys: reach %d, change level %d, go to 43 then copy %d + %d\n", reach,
              level, toEntry, copy);
}

}  // namespace
}  // namespace e2e
