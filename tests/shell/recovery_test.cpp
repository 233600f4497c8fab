// The recovery file of each module: written when the zone holds changes no work file has,
// through the one safe writer, never asked about; said at the next start.
#include "shell/recovery.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "console/scripted_console.h"
#include "object/store/store.h"
#include "support/file_size_limit.h"
#include "support/test_drive.h"
#include "world/store/world_module.h"
#include "zone/store/store.h"
#include "zone/store/zone_module.h"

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
  // A work directory that is gone: nothing is drawn or asked, and the reason is given.
  f.m.table[1].aliasList = "baker cook";
  f.m.settings.workPath = "\\QMW\\GONE\\";
  f.con.cls();
  std::string why;
  EXPECT_FALSE(writeRecoveryFile(f.m, &why));
  EXPECT_EQ(why, "Path NOT found");
  EXPECT_TRUE(zoneHasUnsavedChanges(f.m)) << "the changes are still the module's to keep";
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

// The next start finds a recovery file whatever the case of its name on the host, up to the
// last of the names a run takes.
TEST(RecoveryFile, TheNextStartFindsEachNameWhateverItsCase) {
  const struct {
    const char* there;
    const char* said;
  } kCases[] = {
      {"zone99.recovered",
       "Changes a run did not save are in C:\\QMW\\WORK\\zone99.recovered: L loads it."},
      {"zone100.recovered", ""},
      {"ZONE7.RECOVERED",
       "Changes a run did not save are in C:\\QMW\\WORK\\zone7.recovered: L loads it."},
      {"Zone.Recovered",
       "Changes a run did not save are in C:\\QMW\\WORK\\zone.recovered: L loads it."},
      {"zone7.recovered.old", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.there);
    test::ModuleFixture f;
    TestDrive::writeFile(f.drive.workDir() / c.there, "x");
    noteRecoveryFile(f.m);
    EXPECT_EQ(f.m.menuMessage, c.said);
  }
}

// Every run that ends with changes keeps them in a file of its own: a later run never replaces
// an earlier one's, nor writes through a link at a name; the next start names them all.
TEST(RecoveryFile, EachRunKeepsItsOwnAndNoneReplacesAnother) {
  test::ModuleFixture f;
  const fs::path work = f.drive.workDir();
  fs::create_symlink(f.drive.root() / "victim", work / "zone2.recovered");
  for (const char* alias : {"lamp", "torch", "candle"}) {
    SCOPED_TRACE(alias);
    f.m.table[3].inUse = 1;
    f.m.table[3].aliasList = alias;
    ASSERT_TRUE(writeRecoveryFile(f.m));
    EXPECT_FALSE(zoneHasUnsavedChanges(f.m)) << "kept, so not written again at the end";
    EXPECT_FALSE(writeRecoveryFile(f.m));
  }
  EXPECT_NE(TestDrive::readFile(work / "zone.recovered").find("lamp"), std::string::npos);
  EXPECT_NE(TestDrive::readFile(work / "zone3.recovered").find("torch"), std::string::npos);
  EXPECT_NE(TestDrive::readFile(work / "zone4.recovered").find("candle"), std::string::npos);
  EXPECT_FALSE(fs::exists(f.drive.root() / "victim"));
  EXPECT_TRUE(fs::is_symlink(work / "zone2.recovered"));
  noteRecoveryFile(f.m);
  EXPECT_EQ(f.m.menuMessage,
            "Changes 3 runs did not save are in C:\\QMW\\WORK\\zone*.recovered: L loads each.");
  // Loaded, each is known for a recovery file (S then offers the zone's own work file).
  for (const auto& [name, recovery] :
       std::vector<std::pair<std::string, bool>>{{"zone.recovered", true},
                                                 {"ZONE3.recovered", true},
                                                 {"zone99.recovered", true},
                                                 {"zone100.recovered", false},
                                                 {"zone30", false},
                                                 {"zone3", false}}) {
    EXPECT_EQ(isRecoveryFileName(f.m, name), recovery) << name;
  }
}

// The names run out at the last one: with all but it there a run still keeps its changes; with
// it there too the run is told why it cannot.
TEST(RecoveryFile, TheLastFreeNameIsTakenAndPastItTheRunIsTold) {
  for (const int there : {98, 99}) {
    SCOPED_TRACE(there);
    test::ModuleFixture f;
    for (int n = 1; n <= there; ++n) {
      const std::string name =
          n == 1 ? "zone.recovered" : "zone" + std::to_string(n) + ".recovered";
      TestDrive::writeFile(f.drive.workDir() / name, "an earlier run's");
    }
    f.m.table[1].inUse = 1;
    std::string why;
    EXPECT_EQ(writeRecoveryFile(f.m, &why), there == 98);
    EXPECT_EQ(why, there == 98 ? "" : "the work directory holds 99 recovery files");
    EXPECT_EQ(recoveryFilesThere(f.m).size(), 99u);
  }
}

// Q with changes that cannot be kept (a full disk) stays and says so; a second Q leaves
// without them, as the builder was told.
TEST(RecoveryFile, QThatCannotKeepTheChangesStaysAndSaysSo) {
  test::ModuleFixture f;
  f.m.table[3].inUse = 1;
  f.m.table[3].aliasList = "lamp";
  {
    test::FileSizeLimit full(16);
    EXPECT_FALSE(quitToLauncher(f.m));
    EXPECT_EQ(f.m.menuMessage, "Changes not kept (Disk Full): S saves them, Q again quits.");
    EXPECT_TRUE(zoneHasUnsavedChanges(f.m));
    EXPECT_TRUE(recoveryFilesThere(f.m).empty());
    EXPECT_THROW(quitToLauncher(f.m), ModuleEnded);  // no launcher here: the chain fails
  }
  EXPECT_TRUE(fs::is_empty(f.drive.workDir())) << "nothing left beside";
}

// The start-up's line says one recovery file by its name, and several by their count.
TEST(RecoveryFile, TheStartUpNamesOneRecoveryFileAndCountsSeveral) {
  test::ModuleFixture f;
  const std::string one = recoveryFileName(f.m);
  const std::string name = one.substr(one.rfind('\\') + 1);
  noteRecoveryFile(f.m);
  EXPECT_EQ(f.m.menuMessage, "");
  TestDrive::writeFile(f.drive.workDir() / name, "kept\r\n");
  noteRecoveryFile(f.m);
  EXPECT_EQ(f.m.menuMessage, "Changes a run did not save are in " + one + ": L loads it.");
  f.m.table[3].inUse = 1;
  ASSERT_TRUE(writeRecoveryFile(f.m));  // a second, beside the first
  f.m.menuMessage.clear();
  noteRecoveryFile(f.m);
  EXPECT_EQ(f.m.menuMessage.rfind("Changes 2 runs did not save are in ", 0), 0u) << f.m.menuMessage;
  EXPECT_NE(f.m.menuMessage.find(": L loads each."), std::string::npos) << f.m.menuMessage;
}

}  // namespace
}  // namespace qm
