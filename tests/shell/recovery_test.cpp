// The recovery file of each module: written when the zone holds changes no work file has,
// through the one safe writer, never asked about; said at the next start.
#include "shell/recovery.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "console/scripted_console.h"
#include "object/store/store.h"
#include "world/store/world_module.h"
#include "zone/store/store.h"
#include "zone/store/zone_module.h"
#include "support/test_drive.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::TestDrive;

TEST(RecoveryFile, QOfAModuleWithChangesKeepsThemAndNothingIsAsked) {
  test::ModuleFixture f;
  EXPECT_FALSE(zoneHasUnsavedChanges(f.m));
  f.m.table[3].inUse = 1;
  f.m.table[3].aliasList = "lamp";
  EXPECT_TRUE(zoneHasUnsavedChanges(f.m));
  EXPECT_THROW(quitToLauncher(f.m), ModuleEnded);  // no launcher here: the chain fails
  const std::string recovered = TestDrive::readFile(f.drive.workDir() / "zone.recovered");
  std::string expected;
  for (const std::string& line : f.m.workFileLines()) expected += line + "\r\n";
  EXPECT_EQ(recovered, expected);
  EXPECT_EQ(f.con.keysLeft(), 0u);
  // Saved under a name of its own, nothing is left to recover.
  f.con.answer("zone30");
  saveWorkFile(f.m);
  EXPECT_FALSE(zoneHasUnsavedChanges(f.m));
  fs::remove(f.drive.workDir() / "zone.recovered");
  EXPECT_FALSE(writeRecoveryFile(f.m));
  EXPECT_FALSE(fs::exists(f.drive.workDir() / "zone.recovered"));
  // Only the zone's number changed (the Options screen): no entry to lose.
  f.m.settings.vnumBase = 31;
  EXPECT_FALSE(zoneHasUnsavedChanges(f.m));
}

TEST(RecoveryFile, TheMobileModuleKeepsItsOwnAndAFailureIsOnlyNoted) {
  test::MobileFixture f;
  f.m.table[1].inUse = true;
  f.m.table[1].aliasList = "baker";
  ASSERT_TRUE(writeRecoveryFile(f.m));
  std::string expected;
  for (const std::string& line : f.m.workFileLines()) expected += line + "\r\n";
  EXPECT_EQ(TestDrive::readFile(f.drive.workDir() / "mob.recovered"), expected);
  // A work directory that is gone: nothing is drawn or asked, the module ends all the same.
  f.m.settings.workPath = "\\QMW\\GONE\\";
  f.con.cls();
  EXPECT_FALSE(writeRecoveryFile(f.m));
  EXPECT_EQ(f.con.screen().rowText(5), "");
  EXPECT_TRUE(f.con.delays.empty());
  // The trap is the module's again afterwards.
  f.m.scratchText = "C:\\QMW\\GONE\\x";
  EXPECT_FALSE(f.m.opened(f.m.files.openRead(1, f.m.scratchText)));
  EXPECT_EQ(f.con.screen().rowText(5), "Path NOT found");
}

// The room and zone modules keep theirs the same way, each under its own name.
TEST(RecoveryFile, TheRoomAndZoneModulesKeepTheirsToo) {
  TestDrive drive;
  ScriptedConsole con;
  WorldModule rooms(con);
  test::useTestSettings(rooms);
  EXPECT_FALSE(writeRecoveryFile(rooms));
  rooms.table[2].inUse = true;
  rooms.table[2].name = "The Temple";
  ASSERT_TRUE(writeRecoveryFile(rooms));
  std::string expected;
  for (const std::string& line : rooms.workFileLines()) expected += line + "\r\n";
  EXPECT_EQ(TestDrive::readFile(drive.workDir() / "wld.recovered"), expected);

  ZoneModule zone(con);
  test::useTestSettings(zone);
  beginZone(zone);
  EXPECT_FALSE(writeRecoveryFile(zone));
  zone.zone.name = "The Temple";
  ASSERT_TRUE(writeRecoveryFile(zone));
  EXPECT_TRUE(fs::exists(drive.workDir() / "zon.recovered"));
}

TEST(RecoveryFile, TheNextStartSaysWhereItIs) {
  test::ModuleFixture f;
  noteRecoveryFile(f.m);
  EXPECT_EQ(f.m.menuMessage, "");
  fs::create_directory(f.drive.workDir() / "zone.recovered");  // no file of the kind
  noteRecoveryFile(f.m);
  EXPECT_EQ(f.m.menuMessage, "");
  fs::remove(f.drive.workDir() / "zone.recovered");
  TestDrive::writeFile(f.drive.workDir() / "zone.recovered", "x");
  noteRecoveryFile(f.m);
  EXPECT_EQ(f.m.menuMessage,
            "Changes a run did not save are in C:\\QMW\\WORK\\zone.recovered: L loads it.");
}

}  // namespace
}  // namespace qm
