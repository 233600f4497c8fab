// The world module over a scripted console with the default settings, its own zone 42 (vnums
// 4200 to 4299), and rooms as the editor stores them.
#pragma once

#include "console/scripted_console.h"
#include "support/test_drive.h"
#include "world/store/world_module.h"

namespace qm::test {

struct WorldFixture {
  WorldFixture() {
    m.programTitle = "Quillmere Workshop: World Module";
    m.programVersion = "v1.0";
    useTestSettings(m);
    m.settings.vnumBase = 42;
  }
  TestDrive drive;
  ScriptedConsole con;
  WorldModule m{con};
};

inline RoomRecord room(std::string name, std::string description = "Bare walls.\n") {
  RoomRecord r;
  r.inUse = true;
  r.name = std::move(name);
  r.description = std::move(description);
  return r;
}

inline wldfile::Exit exitTo(int direction, int toRoom, int doorFlag = 0, int key = -1,
                            std::string keywords = "") {
  wldfile::Exit x;
  x.direction = direction;
  x.toRoom = toRoom;
  x.doorFlag = doorFlag;
  x.key = key;
  x.keywords = std::move(keywords);
  return x;
}

}  // namespace qm::test
