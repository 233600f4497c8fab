/*
 * Builds the text of a zone file from the inside out: commandFields gives the numbers, describe
 * the words, commandLine joins the two, zoneLines puts the lines in file order and zoneFileText
 * adds the line ends. Comments and the zone's name pass through oneLine on the way, so a line
 * break inside them cannot split a line. Names come from the callbacks in Names, with the kind and
 * vnum standing in when none is found.
 */
#include "zonfile/writer.h"

namespace qm::zonfile {

namespace {

std::string named(const std::function<std::optional<std::string>(int)>& look, int vnum,
                  const char* kind) {
  if (look) {
    // An empty name counts as a missing one, so the result is "mobile 3000" and not a blank.
    if (std::optional<std::string> name = look(vnum); name && !name->empty()) {
      return oneLine(*name);
    }
  }
  return std::string(kind) + " " + std::to_string(vnum);
}

}  // namespace

std::string Names::mobileName(int vnum) const { return named(mobile, vnum, "mobile"); }
std::string Names::objectName(int vnum) const { return named(object, vnum, "object"); }
std::string Names::roomName(int vnum) const {
  if (vnum == -1) return "nowhere";
  return named(room, vnum, "room");
}

std::string oneLine(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, compare below
    // 0x20 and turn accented letters into blanks.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  return out;
}

std::string commentLine(std::string_view text) {
  std::string line = oneLine(text);
  // Only a line whose first byte is * is skipped by the server as a comment.
  if (line.empty() || line[0] != '*') line = "* " + line;
  return line;
}

std::string commandFields(const Command& c) {
  std::string line(1, c.letter);
  line += " " + std::to_string(c.ifFlag);
  // G and R are written with two numbers, so their third argument does not reach the file: G with
  // if-flag 1 and args 3022, 1, 0 gives "G 1 3022 1".
  const int count = argumentCount(c.letter);
  for (int a = 0; a < count; ++a) line += " " + std::to_string(c.args[static_cast<std::size_t>(a)]);
  return line;
}

std::string describe(const Command& c, const Names& names) {
  const auto [a1, a2, a3] = c.args;
  switch (c.letter) {
    case 'M':
      return names.mobileName(a1);
    case 'O':
      return a3 == -1 ? names.objectName(a1) + ", nowhere" : names.objectName(a1);
    case 'G':
      return names.objectName(a1);
    case 'E': {
      const std::string_view at = wearPositionName(a3);
      // A position outside 0-17 has no name and is shown by its number, as in "position 20".
      return names.objectName(a1) + ": " +
             (at.empty() ? "position " + std::to_string(a3) : std::string(at));
    }
    case 'P':
      return names.objectName(a1) + " into " + names.objectName(a3);
    case 'D': {
      const std::string_view dir = directionName(a2);
      const std::string_view state = doorStateName(a3);
      return (dir.empty() ? "direction " + std::to_string(a2) : std::string(dir)) +
             " door of " + names.roomName(a1) + ": " +
             (state.empty() ? "state " + std::to_string(a3) : std::string(state));
    }
    case 'R':
      return names.objectName(a2) + " from " + names.roomName(a1);
  }
  (void)a2;
  return "";
}

std::string commandLine(const Command& c, const Names& names) {
  // The builder's comment wins over the generated one. With neither, as for an unknown letter
  // without a comment, the line ends after its numbers and gets no tab.
  const std::string comment = c.comment.empty() ? describe(c, names) : oneLine(c.comment);
  std::string line = commandFields(c);
  if (!comment.empty()) line += "\t" + comment;
  return line;
}

std::vector<std::string> zoneLines(const Zone& zone, const Names& names) {
  std::vector<std::string> out;
  for (const std::string& comment : zone.headerComments) out.push_back(commentLine(comment));
  out.push_back("#" + std::to_string(zone.number));
  out.push_back(oneLine(zone.name) + "~");
  out.push_back(std::to_string(zone.bottom) + " " + std::to_string(zone.top) + " " +
                std::to_string(zone.lifespan) + " " + std::to_string(zone.resetMode));
  for (const Command& c : zone.commands) {
    for (const std::string& comment : c.commentLines) out.push_back(commentLine(comment));
    out.push_back(commandLine(c, names));
  }
  for (const std::string& comment : zone.endComments) out.push_back(commentLine(comment));
  out.push_back("S");
  out.push_back("$");
  return out;
}

std::string zoneFileText(const Zone& zone, const Names& names, std::string_view eol) {
  std::string text;
  for (const std::string& line : zoneLines(zone, names)) {
    text += line;
    // The last line gets its ending too, so the text closes with eol after the $.
    text += eol;
  }
  return text;
}

}  // namespace qm::zonfile
