// A small sound zone and the world it is checked against, for the zone-file tests: a mobile
// given and equipped, a container filled, a door set from both sides, an object removed.
#pragma once

#include <string>
#include <vector>

#include "zonfile/world_facts.h"

namespace qm::zonfile::testing {

// Line n of the file is kZone[n - 1].
inline const std::vector<std::string> kZone = {
    "#30",                         // 1
    "The Test Grounds~",           // 2
    "3000 3099 30 2",              // 3
    "M 0 3000 1 3001 the keeper",  // 4
    "G 1 3010 10",                 // 5
    "E 1 3020 10 16",              // 6
    "O 0 3030 1 3005",             // 7
    "P 1 3031 5 3030",             // 8
    "D 0 3001 0 1",                // 9
    "D 0 3002 2 2",                // 10
    "R 0 3005 3032",               // 11
    "S",                           // 12
    "$"};                          // 13

inline std::string joined(const std::vector<std::string>& ls, const std::string& eol = "\n") {
  std::string out;
  for (const auto& l : ls) out += l + eol;
  return out;
}

inline std::string zoneText() { return joined(kZone); }

// The zone with line n replaced by `text`.
inline std::string zoneWith(int n, const std::string& text) {
  std::vector<std::string> ls = kZone;
  ls[static_cast<std::size_t>(n - 1)] = text;
  return joined(ls);
}

// The zone with `more` put in before line n.
inline std::string zoneWithBefore(int n, const std::vector<std::string>& more) {
  std::vector<std::string> ls = kZone;
  ls.insert(ls.begin() + (n - 1), more.begin(), more.end());
  return joined(ls);
}

// The zone without lines n to m.
inline std::string zoneWithout(int n, int m) {
  std::vector<std::string> ls = kZone;
  ls.erase(ls.begin() + (n - 1), ls.begin() + m);
  return joined(ls);
}

inline RoomFacts room(std::string name, std::vector<std::pair<int, Exit>> exits) {
  RoomFacts r;
  r.name = std::move(name);
  for (auto& [dir, e] : exits) r.exits[static_cast<std::size_t>(dir)] = e;
  return r;
}

// The whole world: 3001 and 3002 joined by a door (north of 3001), 3005 west of 3001 by an
// open passage; 3006 and 3007 by a door that leads back elsewhere.
inline WorldFacts world() {
  WorldFacts w;
  addRoom(w, 3001, room("The Gate", {{0, {3002, true}}, {1, {3005, false}}}));
  addRoom(w, 3002, room("The Yard", {{2, {3001, true}}}));
  addRoom(w, 3005, room("The Store", {{3, {3001, false}}}));
  // A door east of 3006 into 3007, whose door west leads back elsewhere (to 3005).
  addRoom(w, 3006, room("The Shed", {{1, {3007, true}}}));
  addRoom(w, 3007, room("The Loft", {{3, {3005, true}}}));
  w.mobiles.emplace();
  (*w.mobiles)[3000] = {"the keeper"};
  w.objects.emplace();
  constexpr std::uint64_t take = 1, wield = 1 << 13, head = 1 << 4;
  (*w.objects)[3010] = {"a loaf", 19, take};
  (*w.objects)[3020] = {"a long sword", 5, take | wield};
  (*w.objects)[3021] = {"a helmet", 9, take | head};
  (*w.objects)[3022] = {"a wand", 3, take};
  (*w.objects)[3023] = {"a lantern", 1, take};
  (*w.objects)[3030] = {"a chest", 15, 0};
  (*w.objects)[3031] = {"a coin", 20, take};
  (*w.objects)[3032] = {"a bone", 13, take};
  w.wholeWorld = true;
  return w;
}

}  // namespace qm::zonfile::testing
