// Nothing typed is lost: every field of every module's entry, opened from its field menu and
// answered with ENTER at each prompt (SPACE where the flags are switched, Q where a list is
// left), leaves the entry as it was, and the compiled file is the file compiled before; so
// does E over an object or a mobile already present.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/keys.h"
#include "mobile/editor/editor.h"
#include "mobile/store/store.h"
#include "object/editor/editor.h"
#include "object/store/store.h"
#include "support/mobile_store_fixture.h"
#include "support/screen_text.h"
#include "support/test_drive.h"
#include "world/editor/editor.h"
#include "world/store/store.h"
#include "world/world_fixture.h"
#include "zone/editor/editor.h"
#include "zone/store/store.h"
#include "zone/zone_module_fixture.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::TestDrive;

const fs::path kFixtures = fs::path(QMW_FIXTURE_DIR);

// The answers to whatever a field's screens ask: ENTER to every prompt, then SPACE for a flag
// screen, then Q for a list of its own and Q for the field menu. A key left over is one no
// screen asked for.
std::string enterThrough(char key) { return std::string(1, key) + std::string(16, '\r') + " QQ"; }

// The keys of the field menu as it shows them ("1) Name: ..." and "5) Exit North: ...").
std::vector<char> menuKeys(const Screen& screen) {
  std::vector<char> found;
  for (int row = 6; row <= 22; ++row) {
    const std::string text = screen.rowText(row);
    for (std::size_t at : {std::size_t{0}, std::size_t{40}}) {
      if (text.size() > at + 2 && text[at + 1] == ')' && text[at + 2] == ' ') found.push_back(text[at]);
    }
  }
  return found;
}

// The compiled file, its report answered.
template <class Fixture>
std::string compiled(Fixture& f, void (*compile)(decltype(f.m)&), const std::string& name) {
  f.con.type(std::string(8, '\r'));
  compile(f.m);
  return TestDrive::readFile(f.drive.programDir() / name);
}

// Each field of one module: a fresh module with the zone, the entry's field menu, its field
// answered by enterThrough; the entry and the compiled file against the untouched zone's.
template <class Fixture, class Record>
void everyFieldKeeps(const std::function<void(Fixture&)>& fill,
                     const std::function<void(Fixture&)>& menu,
                     const std::function<Record(Fixture&)>& entry,
                     void (*compile)(decltype(std::declval<Fixture&>().m)&),
                     const std::string& file) {
  std::string before;
  Record held{};
  std::vector<char> keys;
  {
    auto f = std::make_unique<Fixture>();
    fill(*f);
    held = entry(*f);
    f->con.type("Q");
    menu(*f);
    keys = menuKeys(f->con.screen());
    before = compiled(*f, compile, file);
  }
  ASSERT_GT(keys.size(), 3u);
  for (char key : keys) {
    SCOPED_TRACE(std::string("field ") + key);
    auto f = std::make_unique<Fixture>();
    fill(*f);
    f->con.type(enterThrough(key));
    try {
      menu(*f);
    } catch (const ScriptExhausted&) {
      ADD_FAILURE() << "the field's screens asked for more than ENTER";
      continue;
    }
    EXPECT_LE(f->con.keysLeft(), 1u) << "the field's screens left before its prompts were answered";
    EXPECT_TRUE(entry(*f) == held);
    EXPECT_EQ(compiled(*f, compile, file), before);
  }
}

struct World : test::WorldFixture {};
struct Mobiles : test::MobileStoreFixture {};
struct Objects : test::ModuleFixture {
  Objects() { m.settings.vnumBase = 30; }
};
struct Zone : test::ZoneFixture {};

TEST(EnterKeeps, EveryFieldOfARoomWithItsExitsFlagsAndTexts) {
  for (int place : {1, 2, 4}) {  // #4200 its doors and extras, #4201, #4203 a pickproof grate
    SCOPED_TRACE("room " + std::to_string(4199 + place));
    everyFieldKeeps<World, RoomTable>(
        [](World& f) {
          importRoomFile(f.m, "42.wld", TestDrive::readFile(kFixtures / "rooms" / "42.wld"));
          // Flags the server keeps for itself (bits 11 to 15) stay whatever is switched.
          f.m.table[1].flags |= (1u << 11) | (1u << 15);
          f.m.table[1].exits[0].description = "Poor Alley leads east.\n";
        },
        [place](World& f) { roomFieldMenu(f.m, place); },
        [](World& f) { return f.m.table; }, compileRoomFile, "42.wld");
  }
}

TEST(EnterKeeps, EveryFieldOfAMobile) {
  for (int place : {1, 2, 6}) {  // the baker, the enhanced guard, the rat
    SCOPED_TRACE("mobile place " + std::to_string(place));
    everyFieldKeeps<Mobiles, MobileRecord>(
        [](Mobiles& f) {
          f.con.type(std::string(4, '\r'));  // the import's report, ENTER in the menu after
          importMobileFile(f.m, "30.mob",
                           TestDrive::readFile(kFixtures / "mobiles" / "zone30_crlf.mob"));
        },
        [place](Mobiles& f) { mobileFieldMenu(f.m, place); },
        [place](Mobiles& f) { return f.m.table[place]; }, compileMobileFile, "30.mob");
  }
}

ObjectRecord sword() {
  ObjectRecord r;
  r.inUse = 1;
  r.aliasList = "sword long shiny";
  r.shortDescription = "a long, green stick";
  r.longDescription = "A furled umbrella is lying here.";
  r.actionDescription = "You swing it.";
  r.typeFlag = "5";
  r.extraFlags = "65";
  r.wearFlags = "8193";
  r.value0 = "0";
  r.value1 = "3";
  r.value2 = "6";
  r.value3 = "11";
  r.weight = " 15";
  r.cost = " 5000";
  r.rentPerDay = " 100";
  return r;
}

TEST(EnterKeeps, EveryFieldOfAnObject) {
  everyFieldKeeps<Objects, ObjectRecord>(
      [](Objects& f) { f.m.table[22] = sword(); }, [](Objects& f) { objectFieldMenu(f.m, 22); },
      [](Objects& f) { return f.m.table[22]; }, compileObjectFile, "30.obj");
}

// E over an entry already present, from the browser: ENTER at every prompt and SPACE on each
// flag screen (which takes no ENTER) leave the entry as it was and the compiled file the same.
// ENTERs past the last prompt fall to the browser, which takes no ENTER either; then Q. The
// browser starts at place 1: + steps to the entry's place.
template <class Fixture, class Record>
void eKeeps(int place, const std::function<void(Fixture&)>& fill,
            const std::function<void(Fixture&)>& browse,
            const std::function<Record(Fixture&)>& entry,
            void (*compile)(decltype(std::declval<Fixture&>().m)&), const std::string& file) {
  std::string before;
  Record held{};
  {
    auto f = std::make_unique<Fixture>();
    fill(*f);
    held = entry(*f);
    before = compiled(*f, compile, file);
  }
  auto f = std::make_unique<Fixture>();
  fill(*f);
  f->con.type(std::string(static_cast<std::size_t>(place - 1), '+') + "E" + std::string(10, '\r') +
              "  " + std::string(40, '\r') + "Q");
  try {
    browse(*f);
  } catch (const ScriptExhausted&) {
    ADD_FAILURE() << "E asked for more than ENTER and SPACE:\n"
                  << test::screenRows(f->con.screen(), 1, 25);
    return;
  }
  EXPECT_EQ(f->con.keysLeft(), 0u);
  EXPECT_TRUE(entry(*f) == held);
  EXPECT_EQ(compiled(*f, compile, file), before);
}

TEST(EnterKeeps, EOverAnObjectPresent) {
  eKeeps<Objects, ObjectRecord>(
      22, [](Objects& f) { f.m.table[22] = sword(); },
      [](Objects& f) { browseObjects(f.m); }, [](Objects& f) { return f.m.table[22]; },
      compileObjectFile, "30.obj");
}

TEST(EnterKeeps, EOverAMobilePresent) {
  for (int place : {1, 2, 6}) {  // the baker, the enhanced guard, the rat
    SCOPED_TRACE("mobile place " + std::to_string(place));
    eKeeps<Mobiles, MobileRecord>(
        place,
        [](Mobiles& f) {
          f.con.type(std::string(4, '\r'));
          importMobileFile(f.m, "30.mob",
                           TestDrive::readFile(kFixtures / "mobiles" / "zone30_crlf.mob"));
        },
        [](Mobiles& f) { browseMobiles(f.m); }, [place](Mobiles& f) { return f.m.table[place]; },
        compileMobileFile, "30.mob");
  }
}

TEST(EnterKeeps, EveryFieldOfTheZoneHeader) {
  everyFieldKeeps<Zone, zonfile::Zone>(
      [](Zone& f) {
        f.placeWorld();
        f.loadGrounds();
      },
      [](Zone& f) { editZoneHeader(f.m); }, [](Zone& f) { return f.m.zone; }, compileZoneFile,
      "30.zon");
}

// Each command of the zone, one of every kind among them (an M that waits on the one before
// it too), asked again from its kind to its last number with ENTER alone.
TEST(EnterKeeps, EveryCommandOfTheZone) {
  Zone f;
  f.placeWorld();
  f.loadGrounds();
  f.m.zone.commands[9].ifFlag = 1;
  // The sword held in the hand (17), not where its wear flags would first put it (wielded).
  ASSERT_EQ(f.m.zone.commands[2].letter, 'E');
  f.m.zone.commands[2].args[2] = 17;
  for (std::size_t i = 0; i < f.m.zone.commands.size(); ++i) {
    zonfile::Command c = f.m.zone.commands[i];
    SCOPED_TRACE(std::string("command ") + std::to_string(i + 1) + " " + c.letter);
    Zone g;
    g.placeWorld();
    g.m.zone = f.m.zone;
    g.con.type(std::string(8, '\r'));
    ASSERT_TRUE(askCommand(g.m, c, false, "Command"));
    EXPECT_TRUE(c == f.m.zone.commands[i]) << c.ifFlag << " " << c.args[0] << " " << c.args[1] << " " << c.args[2];
  }
}

}  // namespace
}  // namespace qm
