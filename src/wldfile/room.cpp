/*
 * Gives names to a room's numbers, finds and changes its exits, and compares two rooms. The name
 * lookups answer a number outside their tables with a fallback, as a file may hold any number. The
 * exit functions share one rule: room.exits may hold a direction twice and the last one counts, so
 * exitTo returns the last, while removeExit, and setExit through it, clears them all.
 */
#include "wldfile/room.h"

#include <algorithm>

namespace qm::wldfile {

namespace {

constexpr std::array<std::string_view, kDirections> kDirectionNames = {
    "north", "east", "south", "west", "up", "down"};
constexpr std::array<std::string_view, kKnownFlags> kFlagNames = {
    "DARK",    "DEATH",   "NOMOB",   "INDOORS", "PEACEFUL", "SOUNDPROOF", "NOTRACK",  "NOMAGIC",
    "TUNNEL",  "PRIVATE", "GODROOM", "HOUSE",   "HOUSE_CRASH", "ATRIUM",  "OLC",      "BFS_MARK"};
constexpr std::array<std::string_view, kSectors> kSectorNames = {
    "INSIDE", "CITY",       "FIELD",        "FOREST", "HILLS",
    "MOUNTAIN", "WATER_SWIM", "WATER_NOSWIM", "FLYING", "UNDERWATER"};

bool inDirections(int d) { return d >= 0 && d < kDirections; }

}  // namespace

std::string_view directionName(int direction) {
  return inDirections(direction) ? kDirectionNames[direction] : "?";
}

char directionLetter(int direction) { return inDirections(direction) ? "NESWUD"[direction] : '?'; }

int reverseDirection(int direction) {
  static constexpr int kReverse[] = {2, 3, 0, 1, 5, 4};
  return inDirections(direction) ? kReverse[direction] : -1;
}

std::string_view roomFlagName(int bit) {
  return bit >= 0 && bit < kKnownFlags ? kFlagNames[bit] : std::string_view();
}

// Bits 11 to 15, HOUSE to BFS_MARK; 10 and 16 are both outside.
bool isReservedFlag(int bit) { return bit >= kNamedFlags && bit < kKnownFlags; }

std::string_view sectorName(int sector) {
  return sector >= 0 && sector < kSectors ? kSectorNames[sector] : "UNDEFINED";
}

std::string_view doorKindName(int doorFlag) {
  return doorFlag == 1 ? "door" : doorFlag == 2 ? "pickproof" : "passage";
}

bool isDoor(int doorFlag) { return doorFlag == 1 || doorFlag == 2; }

// The pointer goes into room.exits, so a later setExit or removeExit can leave it dangling.
const Exit* exitTo(const Room& room, int direction) {
  const Exit* found = nullptr;
  for (const Exit& e : room.exits) {
    if (e.direction == direction) found = &e;
  }
  return found;
}

Exit* exitTo(Room& room, int direction) {
  return const_cast<Exit*>(exitTo(static_cast<const Room&>(room), direction));
}

// exit must not refer into room.exits, since removeExit runs before it is copied. Setting
// direction 1 among 0 and 3 puts it before the 3; the order holds only if the list was in order
// before.
void setExit(Room& room, const Exit& exit) {
  removeExit(room, exit.direction);
  const auto at = std::find_if(room.exits.begin(), room.exits.end(),
                               [&](const Exit& e) { return e.direction > exit.direction; });
  room.exits.insert(at, exit);
}

void removeExit(Room& room, int direction) {
  std::erase_if(room.exits, [&](const Exit& e) { return e.direction == direction; });
}

std::vector<std::string> differences(const Room& a, const Room& b) {
  std::vector<std::string> out;
  if (a.vnum != b.vnum) out.emplace_back("vnum");
  if (a.name != b.name) out.emplace_back("name");
  if (a.description != b.description) out.emplace_back("description");
  if (a.flags != b.flags) out.emplace_back("room flags");
  if (a.sector != b.sector) out.emplace_back("sector");
  for (int d = 0; d < kDirections; ++d) {
    const Exit* x = exitTo(a, d);
    const Exit* y = exitTo(b, d);
    if ((x == nullptr) != (y == nullptr) || (x && *x != *y)) {
      out.push_back("exit " + std::string(directionName(d)));
    }
  }
  // The loop above sees neither an exit outside 0 to 5 nor the earlier of two the same way. With
  // two north exits against one, the last of them equal, only the sizes 2 and 1 tell the rooms
  // apart. "exits" is left out when an exit is already named.
  const auto odd = [](const Exit& e) { return !inDirections(e.direction); };
  if (std::count_if(a.exits.begin(), a.exits.end(), odd) !=
          std::count_if(b.exits.begin(), b.exits.end(), odd) ||
      a.exits.size() != b.exits.size()) {
    if (out.empty() || out.back().rfind("exit ", 0) != 0) out.emplace_back("exits");
  }
  if (a.extras != b.extras) out.emplace_back("extra descriptions");
  return out;
}

// Each LF counts as 3 bytes, and a last line without one counts only its own: "ab\ncd" gives 2 + 3
// + 2 = 7.
std::size_t serverTextLength(std::string_view text) {
  std::size_t length = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t lf = text.find('\n', start);
    if (lf == std::string_view::npos) return length + text.size() - start;
    length += lf - start + 3;
    start = lf + 1;
  }
}

}  // namespace qm::wldfile
