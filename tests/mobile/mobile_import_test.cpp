/*
 * Feeds server mobile files to the same load command that reads work files and checks what reaches
 * the table and what the report says. The fixture writes the bytes into the work directory,
 * scripts the file name and the ENTER that closes the report, then runs the load. Notes, warnings
 * and left-out mobiles let the rest come in, while an error stops the import and leaves table and
 * zone as they were. Most inputs are a stored file with a few bytes replaced, so each differs from
 * a good one in a single point.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mobfile/reader.h"
#include "mobile/store/mobile_files.h"
#include "mobile/store/store.h"
#include "shell/work_files.h"
#include "support/mobile_store_fixture.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

std::string fixtureBytes(const std::string& name) {
  return test::TestDrive::readFile(fs::path(QMW_SOURCE_DIR) / "tests" / "fixtures" / "mobiles" /
                                   name);
}

class MobileImportScreen : public ::testing::Test, public test::MobileStoreFixture {
 protected:
  // Pass reported as true when the load ends in a report that waits for ENTER. The check on
  // leftover keys makes this binding: if no report came, the extra ENTER would still be queued.
  void load(const std::string& name, const std::string& bytes, bool reported) {
    test::TestDrive::writeFile(drive.workDir() / name, bytes);
    con.answer(name);
    if (reported) con.answer("");
    loadMobileWorkFile(m);
    EXPECT_EQ(con.keysLeft(), 0u);
  }
  // The zone number is compared with the fixture's starting 30, so this suits only tests that have
  // not loaded another zone before.
  void expectUnchanged(const MobileTable& before) {
    EXPECT_EQ(m.table, before);
    EXPECT_EQ(m.settings.vnumBase, 30);
  }
};

TEST_F(MobileImportScreen, AMobileFileFillsTheTableInItsPlaces) {
  // A base other than the file's 30 shows that the zone number is taken from the file.
  m.settings.vnumBase = 12;
  m.table[3] = test::guard();  // nothing of the zone before remains
  load("zone30.mob", fixtureBytes("zone30_crlf.mob"), true);
  // Its last mobile is loaded dead but stands by default: a note, and the file comes in.
  EXPECT_EQ(
      con.screen().rowText(5).rfind("note: #3099, default position: the load position (0)", 0), 0u);
  EXPECT_EQ(m.settings.vnumBase, 30);
  const auto file = mobfile::readMobileFile(fixtureBytes("zone30_crlf.mob"), "zone30.mob");
  std::vector<int> places;
  for (int n = 1; n <= kMobiles; ++n) {
    if (m.table[n].inUse) places.push_back(n);
  }
  EXPECT_EQ(places, (std::vector<int>{1, 2, 6, 43, 100}));
  // ASSERT rather than EXPECT, because the loop indexes the entries by position and would run past
  // the end of a shorter list. The pairing also relies on the file listing its mobiles in rising
  // vnum order: places 1, 2, 6, 43 and 100 are 3000, 3001, 3005, 3042 and 3099.
  ASSERT_EQ(file.entries.size(), 5u);
  for (std::size_t i = 0; i < places.size(); ++i) {
    const MobileRecord& r = m.table[places[i]];
    SCOPED_TRACE(places[i]);
    // The record is turned back into the file's form under its own vnum before comparing, since
    // the editor holds some texts differently. An empty list means that no field differs.
    EXPECT_EQ(
        mobfile::differences(fileMobile(r, mobileVnum(30, places[i])), file.entries[i].mobile),
        std::vector<std::string_view>{});
  }
  // As the editor holds it: the room line without its line break.
  EXPECT_EQ(m.table[1].longDescription, "The baker looks at you calmly.");
  EXPECT_EQ(m.table[3], MobileRecord{});
}

TEST_F(MobileImportScreen, TheFirstZoneComesInTheOthersAreNamedAsLeftOut) {
  load("zones.mob", fixtureBytes("two_zones_lf.mob"), true);
  // The zone is that of the file's first mobile. Vnum 3150 then falls on place 3150 - 3100 + 1 =
  // 51.
  EXPECT_EQ(m.settings.vnumBase, 31);
  EXPECT_TRUE(m.table[1].inUse);
  EXPECT_TRUE(m.table[51].inUse);
  EXPECT_EQ(m.table[51].bareHandAttack, 4);
  EXPECT_EQ(con.screen().rowText(5),
            "Left out: 1 mobile of zone 32 (#3201); a work file holds one zone.");
  EXPECT_EQ(con.screen().rowText(6), "Press <ENTER> to continue.");
  EXPECT_NE(con.screen().rowText(3).find(": Load File"), std::string::npos);
}

TEST_F(MobileImportScreen, WhatTheServerWouldLogIsShownAndTheFileComesIn) {
  std::string bytes = fixtureBytes("two_zones_lf.mob");
  // The changed vnum now belongs to zone 30, yet zone 31 is still the one loaded: the first entry
  // decides, not the lowest number.
  bytes.replace(bytes.find("#3150"), 5, "#3090");  // after #3100: out of order
  load("zones.mob", bytes, true);
  EXPECT_EQ(m.settings.vnumBase, 31);
  EXPECT_EQ(con.screen().rowText(5).rfind("Left out: 1 mobile of zone 30 (#3090)", 0), 0u);
  EXPECT_TRUE(
      con.everShowed(6, "Left out: 1 mobile of zone 32 (#3201); a work file holds one zone."));

  bytes = fixtureBytes("two_zones_lf.mob");
  // A negative vnum has no zone to be counted under, so the report gives it a line of its own.
  bytes.replace(bytes.find("#3201"), 5, "#-3");
  load("zones.mob", bytes, true);
  EXPECT_TRUE(con.everShowed(5, "Left out: #-3, a vnum below 0, which no zone holds."));

  bytes = fixtureBytes("zone30_crlf.mob");
  // One flag letter, i, is added to mobile 3005. The pair only earns a warning, so place 6 is
  // still filled.
  bytes.replace(bytes.find("fhl ks"), 6, "fhil ks");  // AGGRESSIVE with AGGR_EVIL
  load("zone30.mob", bytes, true);
  EXPECT_EQ(con.screen().rowText(5).rfind("warning: #3005, action flags: AGGRESSIVE", 0), 0u);
  EXPECT_TRUE(m.table[6].inUse);
}

TEST_F(MobileImportScreen, AFileTheServerWouldNotLoadChangesNothing) {
  m.table[1] = test::guard();
  const MobileTable before = m.table;
  std::string bytes = fixtureBytes("zone30_crlf.mob");
  // Only the closing ~ of the alias list is left, so the text is well formed but empty. This one
  // error holds back the file's other mobiles too.
  bytes.replace(bytes.find("rat sewer~"), 10, "~");
  load("broken.mob", bytes, true);
  EXPECT_EQ(con.screen().rowText(5).rfind("error: #3005, alias list: empty", 0), 0u);
  EXPECT_EQ(con.screen().rowText(6), "The server would not load this file: nothing was imported.");
  expectUnchanged(before);

  // Two entries for one place: one of them would be lost.
  const std::string once = fixtureBytes("zone30_crlf.mob");
  const std::size_t first = once.find("#3000");
  const std::string entry = once.substr(first, once.find("\r\n#", first) + 2 - first);
  load("twice.mob", entry + once, true);
  EXPECT_EQ(con.screen().rowText(5).rfind("error: #3000, the same vnum as the entry on line 1", 0),
            0u)
      << con.screen().rowText(5);
  expectUnchanged(before);

  // A comment, a blank line and the end mark make a readable file with no entries, which is told
  // apart from a faulty one.
  load("empty.mob", "* nothing here\r\n\r\n$\r\n", true);
  EXPECT_EQ(con.screen().rowText(5), "The file holds no mobiles: nothing was imported.");
  expectUnchanged(before);
}

// What L takes for a server's file rather than a work file.
TEST(WorldFile, IsKnownByItsFirstLineThatIsNeitherBlankNorAComment) {
  // One line decides. In the third row two blank lines and two comments are passed over and #3000
  // settles it. When nothing remains after skipping, as with an empty text or comments alone, the
  // answer is false.
  const struct {
    const char* bytes;
    bool world;
  } cases[] = {
      {"#3000\r\n", true},
      {"$\n", true},
      {"\r\n  \t\n* a comment\n*\n#3000\n", true},
      {"   #3000\n", false},  // a # that does not start its line
      {"Quillmere mobile work file\r\n", false},
      {" 30 \r\n 0 \r\n", false},
      {"", false},
      {"\n\n* only comments\n", false},
      {"x#3000\n", false},
      {"CircleMUD v3.0 Shop File~\r\n#3000~\r\n", true},  // a shop file's marker text
      {"Quillmere shop work file\r\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(looksLikeWorldFile(c.bytes), c.world);
  }
}

}  // namespace
}  // namespace qm
