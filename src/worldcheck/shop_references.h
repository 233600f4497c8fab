// The references of shops to the rest of the world: their keepers, products and rooms, and
// the zone commands that put the keeper in his shop with one copy of each product. The
// server takes every one of these mistakes without a word: the shop never answers, or never
// sells.
//
// Layer: the whole-world check.
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "mobfile/reader.h"
#include "objfile/object_file.h"
#include "shpfile/shop_file.h"
#include "wldfile/reader.h"
#include "zonfile/reader.h"

namespace qm::worldcheck {

struct ShopWorld {
  std::unordered_set<long long> rooms;
  std::unordered_set<long long> mobiles;
  std::unordered_set<long long> objects;
  // Whether the kind is known: one that is not is not judged.
  bool roomsKnown = true;
  bool mobilesKnown = true;
  bool objectsKnown = true;
  // Their names, for the screens: a room's name, a mobile's or an object's short description.
  std::unordered_map<long long, std::string> roomNames;
  std::unordered_map<long long, std::string> mobileNames;
  std::unordered_map<long long, std::string> objectNames;
  // One M command of a zone, and the objects the G commands after it give the mobile.
  struct Load {
    long long room = 0;
    std::string file;
    int line = 0;
    std::unordered_set<long long> given;
  };
  std::map<long long, std::vector<Load>> loads;  // by mobile vnum
  bool zonesKnown = false;                       // the loads are the world's zones
};

// What the shops are judged against: the rooms, mobiles and objects of these files, and the
// loads of these zones. Of a whole world every kind is known (a vnum it lacks is one the world
// lacks); else only the kinds of which a file is given are, and the others are not judged (a
// module whose world is not compiled yet).
ShopWorld shopWorldOf(const std::vector<wldfile::RoomFile>& rooms,
                      const std::vector<mobfile::MobileFile>& mobiles,
                      const std::vector<objfile::ObjectFile>& objects,
                      const std::vector<zonfile::ZoneFile>& zones, bool whole = true);

std::vector<shpfile::Diagnostic> checkShopReferences(const std::vector<shpfile::ShopFile>& files,
                                                     const ShopWorld& world);

}  // namespace qm::worldcheck
