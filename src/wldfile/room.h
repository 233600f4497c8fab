// A room as the server's room file describes it, field by field, with no screens or files
// behind it: what the reader fills in, the writer writes and the checker judges.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::wldfile {

// Texts hold their line breaks as "\n" (the file's CR LF or LF), without the closing ~. A
// description conventionally ends with its line break, so that its ~ stands alone.
struct Exit {
  int direction = 0;  // 0 north, 1 east, 2 south, 3 west, 4 up, 5 down (a file may hold others)
  std::string description;
  std::string keywords;
  int doorFlag = 0;  // 0 no door, 1 a door, 2 a pickproof door (a file may hold others)
  int key = -1;      // the key object's vnum; -1 for no keyhole
  int toRoom = -1;   // -1 for an exit that leads nowhere
  bool operator==(const Exit&) const = default;
};

struct ExtraDescription {
  std::string keywords;
  std::string description;
  bool operator==(const ExtraDescription&) const = default;
};

struct Room {
  int vnum = 0;
  std::string name;
  std::string description;
  std::uint64_t flags = 0;
  int sector = 0;
  std::vector<Exit> exits;  // in the order of the file (the editor keeps direction order)
  std::vector<ExtraDescription> extras;
  bool operator==(const Room&) const = default;
};

constexpr int kDirections = 6;
constexpr int kSectors = 10;
constexpr int kNamedFlags = 11;     // a DARK to k GODROOM
constexpr int kKnownFlags = 16;     // l to p are the server's own
constexpr int kHighestVnum = 32767;

// "north" ... "down"; "?" outside 0-5.
std::string_view directionName(int direction);
// "N", "E", "S", "W", "U", "D".
char directionLetter(int direction);
// 0-2, 1-3, 4-5; -1 outside 0-5.
int reverseDirection(int direction);
// "DARK" ... "BFS_MARK" for bits 0-15; empty above.
std::string_view roomFlagName(int bit);
bool isReservedFlag(int bit);
// "INSIDE" ... "UNDERWATER"; "UNDEFINED" outside 0-9, as the server shows it.
std::string_view sectorName(int sector);
// "passage", "door", "pickproof"; "passage" for any other value, as the server reads it.
std::string_view doorKindName(int doorFlag);
bool isDoor(int doorFlag);

// The exit of a direction, or null; of two the same way, the later, which the server keeps.
const Exit* exitTo(const Room& room, int direction);
Exit* exitTo(Room& room, int direction);
// Sets the exit of its direction (replacing one there) and keeps the exits in direction order.
void setExit(Room& room, const Exit& exit);
void removeExit(Room& room, int direction);

// The fields in which two rooms differ, in a builder's words: empty when they are equal.
std::vector<std::string> differences(const Room& a, const Room& b);

// How many bytes the server holds of a text once the kit has written it (its lines ended by
// CR LF, which the server keeps as CR CR LF); the server stops at a text of 8,192 or more.
std::size_t serverTextLength(std::string_view text);
constexpr std::size_t kTextLimit = 8192;
// The longest text line the server reads in one piece before the kit's CR LF.
constexpr std::size_t kTextLineLimit = 509;

}  // namespace qm::wldfile
