// The main menu's C of every module with a world set: the world's own file of the zone
// offered as the file to write, and a file that holds another zone's entries written over
// only on the builder's Y.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "console/scripted_console.h"
#include "mobile/store/store.h"
#include "shell/compile_screen.h"
#include "support/mobile_store_fixture.h"
#include "support/test_drive.h"
#include "world/store/store.h"
#include "world/world_fixture.h"
#include "zone/store/store.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::TestDrive;

const fs::path kAcrossZones =
    fs::path(QMW_SOURCE_DIR) / "tests" / "fixtures" / "world" / "across_zones" / "lib" / "world";
constexpr const char* kWorld = "C:\\MUD\\LIB\\WORLD";

// A copy of the fixture world on drive C, in directories of other letter cases than the
// setting names them.
struct CompileTarget : ::testing::Test {
  CompileTarget() {
    fs::create_directories(world());
    fs::copy(kAcrossZones, world(), fs::copy_options::recursive);
  }
  fs::path world() const { return drive.drive('C') / "MUD" / "lib" / "world"; }
  TestDrive drive;
  ScriptedConsole con;
};

// One module of each kind, its zone 30 holding one entry, compiled with C.
struct Kind {
  const char* dir;  // "wld": the world's directory and the file's extension
  std::function<std::string(ScriptedConsole&, const std::string& world)> compile;
  std::string lostFrom40;  // what its world's 40.ext would lose under zone 30
};

template <class Module>
std::unique_ptr<Module> moduleOf(ScriptedConsole& con, const std::string& world) {
  auto m = std::make_unique<Module>(con);
  test::useTestSettings(*m);
  m->settings.vnumBase = 30;
  m->settings.spareText1 = world;
  return m;
}

const Kind kKinds[] = {
    {"wld",
     [](ScriptedConsole& con, const std::string& world) {
       auto m = moduleOf<WorldModule>(con, world);
       m->table[1] = test::room("The Landing");
       // The rooms the server's configuration and its own code name in zone 30, so that the
       // check after the compile finds nothing to report.
       m->table[2] = test::room("The Temple");
       m->table[31] = test::room("The Dump");
       m->table[32] = test::room("The Pet Shop");
       compileRoomFile(*m);
       return m->menuMessage;
     },
     "holds zone 40 (2 entries, #4000 to #4001), zone 41 (1 entry, #4150): writing zone 30 over "
     "it would lose them."},
    {"mob",
     [](ScriptedConsole& con, const std::string& world) {
       auto m = moduleOf<MobileModule>(con, world);
       m->table[1] = test::baker();
       // A server whose code names no mobile, so that the check after the compile finds
       // nothing to report.
       m->settings.spareText2 = (fs::path(QMW_SERVER_SOURCES_DIR) / "neighbours").string();
       compileMobileFile(*m);
       return m->menuMessage;
     },
     "holds zone 40 (1 entry, #4000), zone 41 (1 entry, #4101): writing zone 30 over it would "
     "lose them."},
    // A zone file's one "#N" is its zone, not an entry of zone N / 100.
    {"zon",
     [](ScriptedConsole& con, const std::string& world) {
       auto m = moduleOf<ZoneModule>(con, world);
       m->zone.number = 30;
       m->zone.name = "The Grounds";
       m->zone.bottom = 3000;
       m->zone.top = 3099;
       compileZoneFile(*m);
       return m->menuMessage;
     },
     "holds zone 40: writing zone 30 over it would lose it."},
};

// What the screens showed on rows 6 to 12, frame by frame.
std::string shownRows(const ScriptedConsole& con) {
  std::string shown;
  std::vector<Screen> screens = con.frames;
  screens.push_back(con.screen());
  for (const Screen& f : screens) {
    for (int r = 6; r <= 12; ++r) shown += f.rowText(r) + "\n";
  }
  return shown;
}

// The question's first line as it was before the screen broke it into rows: a frame whose row
// 6 starts with `start`, and the indented rows under it.
std::string questionShown(const ScriptedConsole& con, const std::string& start) {
  std::vector<Screen> screens = con.frames;
  screens.push_back(con.screen());
  for (const Screen& f : screens) {
    if (!f.rowText(6).starts_with(start)) continue;
    const auto trimmed = [&](int r) {
      std::string row = f.rowText(r);
      while (!row.empty() && row.back() == ' ') row.pop_back();
      return row;
    };
    std::string text = trimmed(6);
    for (int r = 7; r < kRows && f.rowText(r).starts_with("  "); ++r) {
      text += " " + trimmed(r).substr(2);
    }
    return text;
  }
  return "(not shown)";
}

TEST_F(CompileTarget, TheWorldsFileIsOfferedAndAnotherZonesFileWrittenOverOnlyOnY) {
  for (const Kind& k : kKinds) {
    const std::string ext = std::string(".") + k.dir;
    const std::string ours = std::string(kWorld) + "\\" + k.dir + "\\30" + ext;
    const std::string theirs = std::string(kWorld) + "\\" + k.dir + "\\40" + ext;
    const fs::path oursFile = world() / k.dir / ("30" + ext);
    const fs::path theirsFile = world() / k.dir / ("40" + ext);
    const std::string theirsBefore = TestDrive::readFile(theirsFile);
    const struct {
      const char* what;
      std::string keys;  // after C
      bool writesTheirs;
    } cases[] = {
        {"no: N", theirs + "\rN", false},
        {"no: ENTER, the default", theirs + "\r\r", false},
        {"no: ESC", theirs + "\r\x1b", false},
        {"yes", theirs + "\rY", true},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(k.dir) + ": " + c.what);
      TestDrive::writeFile(theirsFile, theirsBefore);
      con.frames.clear();
      con.type("\x1b" + c.keys);  // ESC erases the name offered
      const std::string menu = k.compile(con, kWorld);
      EXPECT_EQ(con.keysLeft(), 0u);
      const std::string shown = shownRows(con);
      EXPECT_EQ(questionShown(con, theirs), theirs + " " + k.lostFrom40) << shown;
      EXPECT_NE(shown.find("Write over it all the same? (y/N)"), std::string::npos) << shown;
      if (c.writesTheirs) {
        EXPECT_EQ(TestDrive::readFile(theirsFile).find("#4"), std::string::npos);
        EXPECT_TRUE(menu.starts_with("Compiled " + theirs + ": ")) << menu;
      } else {
        EXPECT_EQ(TestDrive::readFile(theirsFile), theirsBefore);
        EXPECT_EQ(menu, "Nothing was compiled: " + theirs + " holds another zone.");
      }
    }
    // ENTER alone takes the world's own file of the zone, which holds the zone and no other:
    // nothing is asked.
    con.frames.clear();
    con.type("\r");
    const std::string menu = k.compile(con, kWorld);
    EXPECT_EQ(con.keysLeft(), 0u) << k.dir;
    EXPECT_TRUE(con.everShowed(6, "Compile into (or blank to cancel): " + ours)) << k.dir;
    EXPECT_TRUE(menu.starts_with("Compiled " + ours + ": ")) << menu;
    EXPECT_NE(TestDrive::readFile(oursFile),
              TestDrive::readFile(kAcrossZones / k.dir / ("30" + ext)));
    // A blank name compiles nothing.
    fs::remove(oursFile);
    con.type("\x1b\r");
    EXPECT_EQ(k.compile(con, kWorld), "");
    EXPECT_FALSE(fs::exists(oursFile)) << k.dir;
  }
}

// Without a world nothing is asked and the file goes beside the program, as it always did;
// there too a file of another zone is written over only on Y.
TEST_F(CompileTarget, WithoutAWorldTheFileHereIsGuardedAlike) {
  const Kind& rooms = kKinds[0];
  const fs::path here = drive.programDir() / "30.wld";
  EXPECT_TRUE(rooms.compile(con, "").starts_with("Compiled C:\\QMW\\30.wld: 4 rooms"));
  EXPECT_EQ(con.keysLeft(), 0u);
  fs::copy_file(world() / "wld" / "12.wld", here, fs::copy_options::overwrite_existing);
  const std::string before = TestDrive::readFile(here);
  con.type("N");
  EXPECT_EQ(rooms.compile(con, ""), "Nothing was compiled: C:\\QMW\\30.wld holds another zone.");
  EXPECT_EQ(TestDrive::readFile(here), before);
  con.type("Y");
  EXPECT_TRUE(rooms.compile(con, "").starts_with("Compiled C:\\QMW\\30.wld: 4 rooms"));
  EXPECT_EQ(TestDrive::readFile(here).find("#1202"), std::string::npos);
}

// The name offered: the file the world's index names for the zone (a zone of its blocks
// beside another's in one file too), else the zone's own name in the kind's directory, on the
// drive that holds the world when the setting is a host directory.
TEST(CompileTargetName, TheNameOfferedIsTheWorldsFileOfTheZone) {
  test::WorldFixture f;  // its drive C, and C:\QMW the current directory
  fs::create_directories(f.drive.drive('C') / "MUD" / "lib" / "world");
  fs::copy(kAcrossZones, f.drive.drive('C') / "MUD" / "lib" / "world", fs::copy_options::recursive);
  const std::string hostWorld = (f.drive.drive('C') / "MUD" / "lib" / "world").string();
  const struct {
    std::string setting;
    const char* extension;
    long long zone;
    bool zoneFile;
    std::optional<std::string> offered;
  } cases[] = {
      {"C:\\MUD\\LIB\\WORLD", ".wld", 30, false, "C:\\MUD\\LIB\\WORLD\\wld\\30.wld"},
      {"C:\\MUD\\LIB\\WORLD\\", ".wld", 30, false, "C:\\MUD\\LIB\\WORLD\\wld\\30.wld"},
      {"C:\\MUD\\LIB\\WORLD", ".wld", 41, false, "C:\\MUD\\LIB\\WORLD\\wld\\40.wld"},
      {"C:\\MUD\\LIB\\WORLD", ".wld", 55, false, "C:\\MUD\\LIB\\WORLD\\wld\\55.wld"},
      {"C:\\MUD\\LIB\\WORLD", ".mob", 41, false, "C:\\MUD\\LIB\\WORLD\\mob\\40.mob"},
      {"C:\\MUD\\LIB\\WORLD", ".zon", 40, true, "C:\\MUD\\LIB\\WORLD\\zon\\40.zon"},
      // Read as entries, the zone file's "#40" would be of zone 0.
      {"C:\\MUD\\LIB\\WORLD", ".zon", 41, true, "C:\\MUD\\LIB\\WORLD\\zon\\41.zon"},
      {hostWorld, ".wld", 30, false, "C:\\MUD\\lib\\world\\wld\\30.wld"},
      {"lib/world", ".obj", 30, false, "C:\\QMW\\lib\\world\\obj\\30.obj"},
      {"", ".wld", 30, false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting + " " + c.extension + " " + std::to_string(c.zone));
    f.m.settings.spareText1 = c.setting;
    EXPECT_EQ(worldFileOfZone(f.m, c.extension, c.zone, c.zoneFile), c.offered);
  }
  // An index that names a file outside the kind's directory for the zone is not followed: the
  // zone's own name there is offered.
  const fs::path wld = f.drive.drive('C') / "MUD" / "lib" / "world" / "wld";
  fs::rename(wld / "30.wld", wld.parent_path() / "30.wld");
  f.m.settings.spareText1 = "C:\\MUD\\LIB\\WORLD";
  for (const char* name : {"../30.wld", "..\\30.wld"}) {
    SCOPED_TRACE(name);
    TestDrive::writeFile(wld / "index", std::string(name) + "\n$\n");
    EXPECT_EQ(worldFileOfZone(f.m, ".wld", 30), "C:\\MUD\\LIB\\WORLD\\wld\\30.wld");
  }
}

}  // namespace
}  // namespace qm
