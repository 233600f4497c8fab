/*
 * Answers questions about command letters and the small numbers a command carries: how many
 * arguments follow, whether a command leans on an earlier one, what a position, direction or state
 * is called. The functions keep no state and read fixed tables or switches. A number outside its
 * range gives an empty text, -1 or nullopt and not an index past the table, so callers must be
 * ready for those.
 */
#include "zonfile/zone.h"

#include <cstring>

namespace qm::zonfile {

// The comments and the file line are left out, so a command that moved within its file still
// matches; operator== compares them as well.
bool Command::sameAs(const Command& other) const {
  return letter == other.letter && ifFlag == other.ifFlag && args == other.args;
}

// strchr also finds the zero that ends its string, so a zero letter needs its own test; without it
// that letter would get 3 arguments instead of 2.
int argumentCount(char letter) { return std::strchr("MOEPD", letter) && letter ? 3 : 2; }

bool isCommandLetter(char letter) { return letter && std::strchr("MOGEPDR", letter); }

bool dependsOnPrevious(char letter) { return letter == 'G' || letter == 'E' || letter == 'P'; }

std::optional<int> maxOf(const Command& c) {
  if (c.letter == 'M' || c.letter == 'O' || c.letter == 'G' || c.letter == 'E' ||
      c.letter == 'P') {
    return c.args[1];
  }
  return std::nullopt;
}

std::string_view kindName(char letter) {
  switch (letter) {
    case 'M':
      return "load mobile";
    case 'O':
      return "load object";
    case 'G':
      return "give object";
    case 'E':
      return "equip mobile";
    case 'P':
      return "put object in object";
    case 'D':
      return "set door";
    case 'R':
      return "remove object";
  }
  return "unknown command";
}

namespace {

// Indexed by wear position, in step with kWearBit: entry 16 is "wielded" and asks for bit 13.
constexpr std::array<std::string_view, kWearPositions> kWear = {
    "light",      "right finger", "left finger", "neck 1",      "neck 2",     "body",
    "head",       "legs",         "feet",        "hands",       "arms",       "shield",
    "about body", "waist",        "right wrist", "left wrist",  "wielded",    "held"};
// The wear bit each position needs, -1 for the light.
constexpr std::array<int, kWearPositions> kWearBit = {-1, 1, 1, 2, 2,  3,  4,  5,  6,
                                                      7,  8, 9, 10, 11, 12, 12, 13, 14};
constexpr std::array<std::string_view, kDirections> kDirection = {"north", "east", "south",
                                                                  "west",  "up",   "down"};

}  // namespace

std::string_view wearPositionName(int position) {
  if (position < 0 || position >= kWearPositions) return "";
  return kWear[static_cast<std::size_t>(position)];
}

std::string_view directionName(int direction) {
  if (direction < 0 || direction >= kDirections) return "";
  return kDirection[static_cast<std::size_t>(direction)];
}

std::string_view doorStateName(int state) {
  switch (state) {
    case 0:
      return "open";
    case 1:
      return "closed";
    case 2:
      return "closed and locked";
  }
  return "";
}

std::string_view resetModeName(int mode) {
  switch (mode) {
    case 0:
      return "never";
    case 1:
      return "when no player is in the zone";
    case 2:
      return "always";
  }
  return "";
}

int oppositeDirection(int direction) {
  // The entries pair up: 0 north gives 2 south and 2 gives 0, while 4 up gives 5 down.
  static constexpr int kOpposite[] = {2, 3, 0, 1, 5, 4};
  if (direction < 0 || direction >= kDirections) return -1;
  return kOpposite[direction];
}

std::optional<int> wearBitFor(int position) {
  if (position < 0 || position >= kWearPositions) return std::nullopt;
  const int bit = kWearBit[static_cast<std::size_t>(position)];
  // The light at position 0 and a position out of range both end as nullopt, so a caller that must
  // tell them apart checks the range itself.
  if (bit < 0) return std::nullopt;
  return bit;
}

}  // namespace qm::zonfile
