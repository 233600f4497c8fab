// The command list's words for each command: what it loads, where, and how many at most, with
// the names of the files known.
#include <cctype>

#include "zone/editor/editor.h"

namespace qm {

using zonfile::Command;

namespace {

// Turns one reset command into an English phrase for the lists. commandSentence has said choose
// the words by the command's letter, then lets the if-flag decide the indent, the capital and the
// ending. Numbers of rooms, mobiles and objects go through named, which adds a name in brackets
// only when a lookup is set and finds one that is not empty; otherwise the bare number stands.
std::string named(int vnum, const std::function<std::optional<std::string>(int)>& look) {
  std::string text = std::to_string(vnum);
  if (look) {
    if (std::optional<std::string> name = look(vnum); name && !name->empty()) {
      text += " (" + zonfile::oneLine(*name) + ")";
    }
  }
  return text;
}

std::string atMost(int max) { return ", at most " + std::to_string(max); }

std::string inRoom(int room, const zonfile::Names& names) {
  if (room == -1) return ", nowhere";
  return ", in room " + named(room, names.room);
}

std::string orNumber(std::string_view name, const char* what, int n) {
  return name.empty() ? std::string(what) + " " + std::to_string(n) : std::string(name);
}

std::string said(const Command& c, const zonfile::Names& n) {
  // What a slot means depends on the letter: the third argument is a room for M and O, a wear
  // position for E, a container for P and a door state for D.
  const auto [a1, a2, a3] = c.args;
  switch (c.letter) {
    case 'M':
      return "Load mobile " + named(a1, n.mobile) + atMost(a2) + inRoom(a3, n);
    case 'O':
      return "Load object " + named(a1, n.object) + atMost(a2) + inRoom(a3, n);
    case 'G':
      return "give it " + named(a1, n.object) + atMost(a2);
    case 'E':
      return "equip it with " + named(a1, n.object) + ": " +
             orNumber(zonfile::wearPositionName(a3), "position", a3) + atMost(a2);
    case 'P':
      return "put " + named(a1, n.object) + " in " + named(a3, n.object) + atMost(a2);
    case 'D':
      return "Door " + orNumber(zonfile::directionName(a2), "direction", a2) + " of room " +
             named(a1, n.room) + ": " + orNumber(zonfile::doorStateName(a3), "state", a3);
    case 'R':
      return "Remove " + named(a2, n.object) + " from room " + named(a1, n.room);
  }
  return "Unknown command " + zonfile::oneLine(std::string(1, c.letter));
}

}  // namespace

std::string commandSentence(const Command& c, const zonfile::Names& names) {
  std::string text = said(c, names);
  // A G with arguments 3022 and 5 and no known name reads "  give it 3022, at most 5" with the
  // flag set, and "Give it 3022, at most 5, even if the one before failed" with the flag 0.
  if (c.ifFlag != 0) return "  " + text;
  // G, E and P without the if-flag run even after their mobile or container failed.
  if (zonfile::dependsOnPrevious(c.letter)) {
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    text += ", even if the one before failed";
  }
  return text;
}

}  // namespace qm
