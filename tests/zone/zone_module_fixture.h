// The zone module over a scripted console and a private drive, with the world files of the
// fixture in its work directory.
#pragma once

#include <filesystem>
#include <string>

#include "console/scripted_console.h"
#include "support/test_drive.h"
#include "zone/store/zone_module.h"
#include "zonfile/reader.h"

namespace qm::test {

inline const std::filesystem::path kZoneFixtures = std::filesystem::path(QMW_FIXTURE_DIR) / "zones";

struct ZoneFixture {
  ZoneFixture() {
    m.programTitle = "Quillmere Workshop: Zone Module";
    m.programVersion = "v1.0";
    useTestSettings(m);
    m.settings.vnumBase = 30;
    m.zone.number = 30;
    m.zone.bottom = 3000;
    m.zone.top = 3099;
  }
  void placeWorld() {
    for (const char* f : {"30.wld", "30.mob", "30.obj"}) {
      std::filesystem::copy_file(kZoneFixtures / "world" / f, drive.workDir() / f);
    }
  }
  // The same files as a world directory (each kind's directory with its index), set as the
  // world the kit builds for.
  void placeWorldDirectory() {
    const std::filesystem::path world = drive.programDir() / "lib" / "world";
    for (const char* kind : {"wld", "mob", "obj"}) {
      const std::string file = std::string("30.") + kind;
      TestDrive::writeFile(world / kind / "index", file + "\n$\n");
      TestDrive::writeFile(world / kind / file, TestDrive::readFile(kZoneFixtures / "world" / file));
    }
    m.settings.spareText1 = world.string();
  }
  void loadGrounds() {
    m.zone = zonfile::readZoneFile(TestDrive::readFile(kZoneFixtures / "grounds.zon"), "30.zon").zone;
  }
  TestDrive drive;
  ScriptedConsole con;
  ZoneModule m{con};
};

}  // namespace qm::test
