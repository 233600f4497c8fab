// Every module's S and L over every module's work file: a file another module keeps is
// neither replaced nor taken, and the refusal names that module; the module's own is. And S
// offers the work file in hand, so that ENTER alone saves where the zone came from.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console/keys.h"
#include "console/letter_case.h"
#include "console/scripted_console.h"
#include "mobile/command_line.h"
#include "mobile/store/mobile_module.h"
#include "mobile/store/store.h"
#include "object/command_line.h"
#include "object/store/object_module.h"
#include "object/store/store.h"
#include "shell/work_files.h"
#include "shop/command_line.h"
#include "shop/store/shop_module.h"
#include "shop/store/store.h"
#include "support/command_run.h"
#include "support/test_drive.h"
#include "world/command_line.h"
#include "world/store/store.h"
#include "world/store/world_module.h"
#include "zone/command_line.h"
#include "zone/store/store.h"
#include "zone/store/zone_module.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

const fs::path kWorld = fs::path(QMW_FIXTURE_DIR) / "zones";

// The five modules side by side on one drive, each with a zone 30 of one entry.
struct Modules {
  Modules() {
    for (Shell* m : std::initializer_list<Shell*>{&objects, &mobiles, &rooms, &zones, &shops}) {
      test::useTestSettings(*m);
      m->settings.vnumBase = 30;
    }
    objects.table[1].inUse = 1;
    objects.table[1].aliasList = "sword";
    mobiles.table[1].inUse = true;
    mobiles.table[1].aliasList = "baker";
    rooms.table[1].inUse = true;
    rooms.table[1].name = "The Bakery";
    beginZone(zones);
    zones.zone.name = "The Grounds";
    shops.table[1].inUse = true;
    shops.table[1].keeper = 3000;
  }
  std::string bytes(const std::string& name) const {
    return test::TestDrive::readFile(drive.workDir() / name);
  }
  test::TestDrive drive;
  ScriptedConsole con;
  ObjectModule objects{con};
  MobileModule mobiles{con};
  WorldModule rooms{con};
  ZoneModule zones{con};
  ShopModule shops{con};
};

struct Kind {
  const char* name;
  // The refusal's words after the file's name.
  const char* owned;
  Shell& (*module)(Modules&);
  void (*save)(Modules&);
  void (*load)(Modules&);
  // What the zone in hand is, to see that a refused L left it as it was.
  std::vector<std::string> (*held)(Modules&);
  // A server file of zone 30 in the fixtures, and the work file an import of it is named.
  const char* serverFile;
  const char* importedName;
  // Its program's command line, and the words --compile refuses its work file with elsewhere.
  ::test::CommandLineRun commandLine;
  const char* compiledBy;
};

const Kind kKinds[] = {
    {"object", "is an object work file: the Object Module loads it.",
     [](Modules& s) -> Shell& { return s.objects; }, [](Modules& s) { saveWorkFile(s.objects); },
     [](Modules& s) { loadWorkFile(s.objects); },
     [](Modules& s) { return s.objects.workFileLines(); }, "world/30.obj", "zone30", runCommandLine,
     "it is an object work file: oqmw --compile compiles it"},
    {"mobile", "is a mobile work file: the Mobile Module loads it.",
     [](Modules& s) -> Shell& { return s.mobiles; },
     [](Modules& s) { saveMobileWorkFile(s.mobiles); },
     [](Modules& s) { loadMobileWorkFile(s.mobiles); },
     [](Modules& s) { return s.mobiles.workFileLines(); }, "world/30.mob", "mob30",
     runMobileCommandLine, "it is a mobile work file: mqmw --compile compiles it"},
    {"room", "is a room work file: the World Module loads it.",
     [](Modules& s) -> Shell& { return s.rooms; }, [](Modules& s) { saveRoomWorkFile(s.rooms); },
     [](Modules& s) { loadRoomWorkFile(s.rooms); },
     [](Modules& s) { return s.rooms.workFileLines(); }, "world/30.wld", "wld30",
     runWorldCommandLine, "it is a room work file: wqmw --compile compiles it"},
    {"zone", "is a zone work file: the Zone Module loads it.",
     [](Modules& s) -> Shell& { return s.zones; }, [](Modules& s) { saveZoneWorkFile(s.zones); },
     [](Modules& s) { loadZoneWorkFile(s.zones); },
     [](Modules& s) { return s.zones.workFileLines(); }, "grounds.zon", "zon30", runZoneCommandLine,
     "it is a zone work file: zqmw --compile compiles it"},
    {"shop", "is a shop work file: the Shop Module loads it.",
     [](Modules& s) -> Shell& { return s.shops; }, [](Modules& s) { saveShopWorkFile(s.shops); },
     [](Modules& s) { loadShopWorkFile(s.shops); },
     [](Modules& s) { return s.shops.workFileLines(); }, "../shops/v3.shp", "shp30",
     runShopCommandLine, "it is a shop work file: sqmw --compile compiles it"},
};

// Every pair: the owner's S writes its work file; another module's S under that name saves
// nothing and names the owner, and its L takes nothing; the owner's own S replaces it.
TEST(WorkFileOwner, NoModuleSavesOverOrLoadsAnotherModulesWorkFile) {
  for (const Kind& owner : kKinds) {
    for (const Kind& other : kKinds) {
      SCOPED_TRACE(std::string(other.name) + " module over a " + owner.name + " work file");
      Modules s;
      s.con.answer("work30");
      owner.save(s);
      const std::string kept = s.bytes("work30");
      ASSERT_FALSE(kept.empty());

      if (&owner == &other) {
        owner.module(s).settings.vnumBase = 31;  // a change the file does not hold yet
        s.con.answer("work30");
        owner.save(s);
        EXPECT_NE(s.bytes("work30"), kept);
        EXPECT_EQ(s.con.keysLeft(), 0u);
        continue;
      }
      const std::string refusal = "C:\\QMW\\WORK\\work30 " + std::string(owner.owned);
      s.con.answer("work30").key("\r");
      other.save(s);
      EXPECT_TRUE(s.con.everShowed(5, refusal));
      EXPECT_TRUE(s.con.everShowed(7, "Nothing was saved."));
      EXPECT_EQ(s.bytes("work30"), kept);
      EXPECT_TRUE(other.module(s).menuMessage.empty()) << other.module(s).menuMessage;

      const std::vector<std::string> before = other.held(s);
      s.con.answer("work30").key("\r");
      other.load(s);
      EXPECT_TRUE(s.con.everShowed(5, refusal));
      EXPECT_TRUE(s.con.everShowed(6, "Nothing was loaded."));
      EXPECT_EQ(other.held(s), before);
      EXPECT_EQ(s.con.keysLeft(), 0u);
    }
  }
}

// Every program's --compile of another module's work file writes nothing and names the
// program that compiles it; of its own it writes the server's file.
TEST(WorkFileOwner, NoCommandLineCompilesAnotherModulesWorkFile) {
  for (const Kind& owner : kKinds) {
    Modules s;
    s.con.answer("work30");
    owner.save(s);
    const std::string work = (s.drive.workDir() / "work30").string();
    for (const Kind& other : kKinds) {
      SCOPED_TRACE(std::string(other.name) + " program over a " + owner.name + " work file");
      const fs::path out = s.drive.workDir() / "out";
      const ::test::Ran r =
          ::test::runCommand(other.commandLine, {"--compile", work, "-o", out.string()});
      if (&owner == &other) {
        EXPECT_TRUE(fs::exists(out)) << r.err;
        fs::remove(out);
        continue;
      }
      EXPECT_EQ(r.status, 2);
      EXPECT_NE(r.err.find(owner.compiledBy), std::string::npos) << r.err;
      EXPECT_FALSE(fs::exists(out));
    }
  }
}

// Every module's C ends with the one line for the main menu: the file, its entries, and what
// the check found. A zone emptied of entries compiles to a file of no entries.
TEST(WorkFileOwner, EveryCompileEndsWithTheOneLine) {
  const struct {
    void (*compile)(Modules&);
    Shell& (*module)(Modules&);
    void (*empty)(Modules&);
    const char* line;
  } cases[] = {
      {[](Modules& s) { compileObjectFile(s.objects); }, kKinds[0].module,
       [](Modules& s) { s.objects.table[1].inUse = 0; },
       "Compiled C:\\QMW\\30.obj: 0 objects, no problems."},
      {[](Modules& s) { compileMobileFile(s.mobiles); }, kKinds[1].module,
       [](Modules& s) { s.mobiles.table[1].inUse = false; },
       "Compiled C:\\QMW\\30.mob: 0 mobiles, no problems."},
      {[](Modules& s) { compileRoomFile(s.rooms); }, kKinds[2].module,
       [](Modules& s) { s.rooms.table[1].inUse = false; },
       "Compiled C:\\QMW\\30.wld: 0 rooms, no problems."},
      {[](Modules& s) { compileZoneFile(s.zones); }, kKinds[3].module, [](Modules&) {},
       "Compiled C:\\QMW\\30.zon: 0 commands, no problems."},
      {[](Modules& s) { compileShopFile(s.shops); }, kKinds[4].module,
       [](Modules& s) { s.shops.table[1].inUse = false; },
       "Compiled C:\\QMW\\30.shp: 0 shops, no problems."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Modules s;
    c.empty(s);
    c.compile(s);
    EXPECT_EQ(c.module(s).menuMessage, c.line);
    EXPECT_EQ(s.con.keysLeft(), 0u);
  }
}

// After L of a work file, S offers its name and ENTER alone writes it back as it was; after
// an import of a server file, S offers the work file import would name for that zone; a
// name typed over the offer replaces it.
TEST(WorkFileOwner, SaveOffersTheWorkFileInHand) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    Modules s;
    Shell& m = kind.module(s);
    // Nothing in hand at the start: nothing is offered, and ENTER alone cancels.
    s.con.key("\r");
    kind.save(s);
    EXPECT_EQ(s.con.screen().rowText(6), "Filename (or blank to cancel):");
    EXPECT_EQ(s.con.screen().rowText(24), "");
    EXPECT_TRUE(m.menuMessage.empty());

    s.con.answer("mine");
    kind.save(s);
    const std::string saved = s.bytes("mine");
    s.con.answer("mine");
    kind.load(s);
    s.con.key("\r");
    kind.save(s);
    EXPECT_EQ(s.con.screen().rowText(6), "Filename (or blank to cancel): mine");
    EXPECT_EQ(s.con.screen().rowText(24),
              "ENTER alone keeps the name shown; typing replaces it; ESC erases it.");
    EXPECT_EQ(s.bytes("mine"), saved);
    EXPECT_TRUE(m.menuMessage.starts_with("Saved C:\\QMW\\WORK\\mine")) << m.menuMessage;

    // ESC erases the offer: ENTER then cancels, and nothing is written.
    fs::remove(s.drive.workDir() / "mine");
    s.con.key(keys::kEscape).key("\r");
    kind.save(s);
    EXPECT_FALSE(fs::exists(s.drive.workDir() / "mine"));

    // A name typed replaces the offer, and becomes the one in hand.
    s.con.answer("yours");
    kind.save(s);
    EXPECT_TRUE(fs::exists(s.drive.workDir() / "yours"));
    s.con.key("\r");
    kind.save(s);
    EXPECT_TRUE(s.con.everShowed(6, "Filename (or blank to cancel): yours"));

    fs::copy_file(kWorld / kind.serverFile, s.drive.workDir() / "server");
    s.con.answer("server");
    for (int i = 0; i < 4; ++i) s.con.key("\r");  // whatever report the import shows
    kind.load(s);
    while (s.con.keysLeft() > 0) s.con.pollKey();
    s.con.key("\r");
    kind.save(s);
    EXPECT_TRUE(fs::exists(s.drive.workDir() / kind.importedName));
    EXPECT_TRUE(
        s.con.everShowed(6, std::string("Filename (or blank to cancel): ") + kind.importedName));
    EXPECT_EQ(s.con.keysLeft(), 0u);
  }
}

// The recovery file is written again at the next end: after L of it, S offers the zone's own
// work file.
TEST(WorkFileOwner, SaveAfterTheRecoveryFileOffersTheZonesWorkFile) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    Modules s;
    Shell& m = kind.module(s);
    s.con.answer(m.recoveryName);
    kind.save(s);
    s.con.answer(upperCased(m.recoveryName));
    kind.load(s);
    s.con.key("\r");
    kind.save(s);
    EXPECT_TRUE(fs::exists(s.drive.workDir() / kind.importedName));
  }
}

}  // namespace
}  // namespace qm
