// The mobile module's fixture for its files, and mobiles as the editor stores them.
#pragma once

#include "mobile/store/mobile_table.h"
#include "support/test_drive.h"

namespace qm::test {

// The mobile module's fixture with a zone of its own, 30, whose vnums start at 3000.
struct MobileStoreFixture : MobileFixture {
  MobileStoreFixture() { m.settings.vnumBase = 30; }
};

// The baker of the server's own zone: a simple mobile, as the editor stores it.
inline MobileRecord baker() {
  MobileRecord r;
  r.inUse = true;
  r.aliasList = "baker";
  r.shortDescription = "the baker";
  r.longDescription = "The baker looks at you calmly.";
  r.detailedDescription = "A fat, nice looking baker.\nBut you can see scars.\n";
  r.actionFlags = (1u << 0) | (1u << 1) | (1u << 11) | (1u << 13) | (1u << 14);
  r.affectFlags = 1u << 3;
  r.alignment = 900;
  r.level = 33;
  r.thac0 = 0;
  r.armourClass = -10;
  r.hitPoints = {1, 1, 30000};
  r.bareHandDamage = {2, 8, 18};
  r.gold = 100;
  r.experience = 160000;
  r.loadPosition = 8;
  r.defaultPosition = 8;
  r.sex = 1;
  return r;
}

// An enhanced mobile: some abilities and the bare-hand attack set, the others not.
inline MobileRecord guard() {
  MobileRecord r;
  r.inUse = true;
  r.aliasList = "guard cityguard";
  r.shortDescription = "the cityguard";
  r.longDescription = "A cityguard stands here, watching you.";
  r.detailedDescription = "He looks strong, and dangerous.\n";
  r.actionFlags = (1u << 6) | (1u << 12);
  r.affectFlags = 0;
  r.alignment = -350;
  r.level = 10;
  r.thac0 = 20;
  r.armourClass = 5;
  r.hitPoints = {3, 10, 100};
  r.bareHandDamage = {1, 8, 2};
  r.gold = 50;
  r.experience = 9000;
  r.loadPosition = 8;
  r.defaultPosition = 8;
  r.sex = 1;
  r.bareHandAttack = 3;
  r.strength = 18;
  r.strengthAdd = 50;
  r.charisma = 3;
  return r;
}

}  // namespace qm::test
