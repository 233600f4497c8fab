// Each screen's last row says what ENTER and ESC do there: a walk through the screens of the
// object, mobile, world, zone and shop modules from their main menus (menus, browsers, lists,
// prompts, pick- lists, field menus, flag screens, the line editor, Options), every screen looked
// at as a key is asked on it. A screen that asks for a key and says nothing of the two on row 24 or
// 25 is named.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "mobile/mobile.h"
#include "object/editor/editor.h"
#include "object/object.h"
#include "shop/shop.h"
#include "shop/store/shop_module.h"
#include "support/test_drive.h"
#include "world/world.h"
#include "world/world_fixture.h"
#include "zone/zone.h"
#include "zone/zone_module_fixture.h"

namespace qm {
namespace {

// The screens a key was asked on whose rows 24 and 25 name neither ENTER and ESC, each by its
// title row, its row 6 and its row 24.
template <class Fixture, class Menu>
std::set<std::string> silentScreens(Fixture& f, Menu menu, const std::string& keys) {
  std::set<std::string> silent;
  f.con.beforeKey = [&silent](const Screen& s) {
    auto says = [](const std::string& row) {
      return row.find("ENTER") != std::string::npos && row.find("ESC") != std::string::npos;
    };
    if (!says(s.rowText(24)) && !says(s.rowText(25))) {
      silent.insert(s.rowText(3) + " | " + s.rowText(6) + " | " + s.rowText(24));
    }
  };
  f.con.type(keys);
  try {
    menu(f.m);
  } catch (const ScriptExhausted&) {
    // The walk ends where its keys do.
  }
  f.con.beforeKey = {};
  return silent;
}

std::string joined(const std::set<std::string>& screens) {
  std::string out;
  for (const std::string& s : screens) out += s + "\n";
  return out;
}

struct Objects : test::ModuleFixture {
  Objects() { m.settings.vnumBase = 30; }
};

TEST(KeysRow, EveryScreenOfTheObjectModuleSaysWhatEnterAndEscDo) {
  Objects f;
  // The browser, the field menu with a text, the type, a flag screen and the extra
  // descriptions, the list, go to; then E through a new item; Options and Other Options, the
  // drive prompt; L's prompt.
  const std::string keys = std::string("EF1\r5A6 GQ") + "XA\rQ" + "L\x1b" + "G\r" +
                           "E\r\r\rA  \r\r\r\r\r\r\r" + "Q" + "OO1\x1bQ" + "L\r";
  const std::set<std::string> silent = silentScreens(f, mainMenu, keys);
  EXPECT_TRUE(silent.empty()) << joined(silent);
}

struct World : test::WorldFixture {};

TEST(KeysRow, EveryScreenOfTheWorldModuleSaysWhatEnterAndEscDo) {
  World f;
  // E on a new room: its name, description, flags, sector and exits; the map; the field
  // menu and an exit's prompts; the line editor over the description.
  const std::string keys = std::string("E") + "E" + "A hall\r" + "A dusty hall.\r@\r" + " " +
                           "0\r" + "\r" + "F2\r" + "6\r" + "Q" + "W\r" + "Q";
  const std::set<std::string> silent = silentScreens(f, worldMainMenu, keys);
  EXPECT_TRUE(silent.empty()) << joined(silent);
}

struct Zone : test::ZoneFixture {};

TEST(KeysRow, EveryScreenOfTheZoneModuleSaysWhatEnterAndEscDo) {
  Zone f;
  // The command list, a new command through its choices and prompts, the header.
  const std::string keys = std::string("E") + "A\r\r\r\r\r" + "H\r\r\r\r\r\r" + "Q";
  const std::set<std::string> silent = silentScreens(f, zoneMainMenu, keys);
  EXPECT_TRUE(silent.empty()) << joined(silent);
}

TEST(KeysRow, EveryScreenOfTheMobileModuleSaysWhatEnterAndEscDo) {
  test::MobileFixture f;
  // The browser, E through a new mobile (texts, the detailed description, flags, numbers),
  // then the field menu over it.
  const std::string keys = std::string("EE") + "baker\rthe baker\rA baker.\r@\r" + "  " +
                           std::string(30, '\r') + "F1\rQ";
  const std::set<std::string> silent = silentScreens(f, mobileMainMenu, keys);
  EXPECT_TRUE(silent.empty()) << joined(silent);
}

struct Shop {
  Shop() {
    m.programTitle = "Quillmere Workshop: Shop Module";
    m.programVersion = "v1.0";
    test::useTestSettings(m);
    m.settings.vnumBase = 30;
  }
  test::TestDrive drive;
  ScriptedConsole con;
  ShopModule m{con};
};

TEST(KeysRow, EveryScreenOfTheShopModuleSaysWhatEnterAndEscDo) {
  Shop f;
  // The browser, E through a new shop's first screens, the field menu.
  const std::string keys = std::string("E") + "E" + std::string(12, '\r') + "QF1\rQ";
  const std::set<std::string> silent = silentScreens(f, shopMainMenu, keys);
  EXPECT_TRUE(silent.empty()) << joined(silent);
}

}  // namespace
}  // namespace qm
