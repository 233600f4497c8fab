// A zone as the server's zone file describes it: the room range, the reset rules and the
// reset commands, with the comments a builder wrote beside them. No screens and no files
// behind it: what the reader fills in, the writer writes and the checker judges.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::zonfile {

// The seven reset commands, by the letter the file gives them.
enum class Kind : char {
  mobile = 'M',
  object = 'O',
  give = 'G',
  equip = 'E',
  put = 'P',
  door = 'D',
  remove = 'R',
};

struct Command {
  char letter = 'M';  // as read; the seven kinds' letters in a sound file
  int ifFlag = 0;     // 0 always runs; any other value only after a command that succeeded
  // The if-flag as the server keeps it, in one byte: 256 is 0 there, and runs always.
  bool waits() const { return static_cast<signed char>(ifFlag) != 0; }
  // The numbers after the if-flag; G and R have two, the third is then 0.
  std::array<int, 3> args{};
  // The builder's trailing text after the last number, blanks before it taken off; the
  // writer names what the command loads when it is empty.
  std::string comment;
  // The * lines written just before the command, each as it stands (the * included).
  std::vector<std::string> commentLines;
  int line = 0;  // the file line it was read from; 0 for one that came from no file

  bool operator==(const Command&) const = default;
  // The same command for the server: letter, if-flag and numbers.
  bool sameAs(const Command& other) const;
};

struct Zone {
  int number = 0;  // the zone's number, also the base of its vnums
  std::string name;
  int bottom = 0;  // the lowest and highest room vnum of the zone
  int top = 99;
  int lifespan = 30;  // minutes between resets
  int resetMode = 2;  // 0 never, 1 when no player is in it, 2 always
  std::vector<Command> commands;
  // The * lines among the three header lines; the writer puts them before the first.
  std::vector<std::string> headerComments;
  // The * lines before the S line, after the last command.
  std::vector<std::string> endComments;

  bool operator==(const Zone&) const = default;
};

// The number of numbers after the if-flag the server reads for a letter: 2 for any letter
// but M, O, E, P and D, as its parser counts.
int argumentCount(char letter);
bool isCommandLetter(char letter);  // one of the seven
// G, E and P act on what the command before them loaded; their sound if-flag is 1.
bool dependsOnPrevious(char letter);
// The max of a command, for the five kinds that have one.
std::optional<int> maxOf(const Command& c);

// The command's kind in a builder's words ("load mobile", "equip mobile").
std::string_view kindName(char letter);

// Names the server gives the numbers of a command.
inline constexpr int kWearPositions = 18;  // 0 light .. 17 held
inline constexpr int kDirections = 6;      // 0 north .. 5 down
std::string_view wearPositionName(int position);  // "wielded"; "" outside 0-17
std::string_view directionName(int direction);    // "north"; "" outside 0-5
std::string_view doorStateName(int state);        // "open", "closed", "closed and locked"
std::string_view resetModeName(int mode);         // "never", "when no player is in the zone", ...
int oppositeDirection(int direction);

// The object's wear bit an E position asks for (bit numbers as the object file's wear
// flags), or nothing for the light, which asks for an item type instead.
std::optional<int> wearBitFor(int position);

}  // namespace qm::zonfile
