// Writes a zone in the server's own format, as lines without their line ends (the caller's
// file layer ends them): commands from column 1, one blank between fields, and after each
// command a comment naming what it loads, as the stock files have them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zonfile/zone.h"

namespace qm::zonfile {

// Where the writer and the screens find the names of what a command loads: each answers a
// vnum with its short description or room name, or nothing when it knows none.
struct Names {
  std::function<std::optional<std::string>(int)> mobile;
  std::function<std::optional<std::string>(int)> object;
  std::function<std::optional<std::string>(int)> room;

  std::string mobileName(int vnum) const;  // "the wizard", or "mobile 3000"
  std::string objectName(int vnum) const;
  std::string roomName(int vnum) const;
};

// "M 0 3000 1 3001": the letter, the if-flag and the numbers.
std::string commandFields(const Command& c);
// What the command does, in the few words of a trailing comment: "the wizard",
// "a long sword: wielded", "north door of The Temple: closed and locked".
std::string describe(const Command& c, const Names& names);
// The command's line: its fields, then its own comment or else what describe says.
std::string commandLine(const Command& c, const Names& names);

std::vector<std::string> zoneLines(const Zone& zone, const Names& names = {});
std::string zoneFileText(const Zone& zone, const Names& names = {}, std::string_view eol = "\n");

// A builder's comment as a comment line: "* " put before it when it does not start with *.
std::string commentLine(std::string_view text);
// A text as it may stand on one line of a zone file: control bytes become blanks.
std::string oneLine(std::string_view text);

}  // namespace qm::zonfile
