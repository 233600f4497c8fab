// The exit editor: one direction at a time, and the other side of an exit kept with it. An
// exit is one half of a way between two rooms; a door is closed and locked from both sides
// only when both halves are doors that lead back, so the editor offers to make or update the
// reverse half in the same step, and to take it away with the exit.
#include <string>

#include "console/input.h"
#include "console/number_form.h"
#include "shell/shell.h"
#include "world/editor/editor.h"

namespace qm {

namespace {

using wldfile::Exit;

std::string vnumText(int vnum) { return "#" + std::to_string(vnum); }

// A question answered yes by anything but N: the usual answer is the default.
bool yesByDefault(WorldModule& m, std::string_view question) {
  m.con.printLine(question);
  return waitKey(m) != "N";
}

int directionOfKey(std::string_view key) {
  static constexpr std::string_view kLetters = "NESWUD";
  if (key.size() != 1) return -1;
  const auto at = kLetters.find(static_cast<char>(std::toupper(static_cast<unsigned char>(key[0]))));
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

std::string reverseName(const Exit& x) {
  return std::string(wldfile::directionName(wldfile::reverseDirection(x.direction)));
}

void drawExitsScreen(WorldModule& m, int n) {
  drawRoomHeader(m);
  showVnumRow(m, "Exits of Room# ", roomVnum(m.settings.vnumBase, n));
  for (int d = 0; d < wldfile::kDirections; ++d) {
    const Exit* x = wldfile::exitTo(m.table[n], d);
    m.con.locate(8 + d, 1);
    std::string label = std::string(1, wldfile::directionLetter(d)) + ") " +
                        std::string(wldfile::directionName(d));
    label.resize(11, ' ');
    m.con.print(label);
    useHighlightColor(m);
    std::string shown = "-";
    if (x) {
      shown = (x->toRoom == -1 ? std::string("nowhere") : vnumText(x->toRoom)) + "  " +
              std::string(wldfile::doorKindName(x->doorFlag));
      if (const std::string sides = exitSides(m, n, d); !sides.empty()) shown += "  " + sides;
    }
    m.con.print(shown);
    useDefaultColor(m);
  }
  m.con.locate(15, 1);
}

// The room an exit leads to: a vnum, -1 for nowhere, or nothing (blank) for no exit.
std::optional<int> askTarget(WorldModule& m, int n, int direction, bool& none) {
  bool refused = false;
  for (;;) {
    drawRoomHeader(m);
    m.con.locate(7, 1);
    m.con.printLine("Example: " + std::to_string(roomVnum(m.settings.vnumBase, n) + 1) +
                    "  (-1 leads nowhere; blank: no exit " +
                    std::string(wldfile::directionName(direction)) + ")");
    if (refused) {
      m.con.locate(8, 1);
      useHighlightColor(m);
      m.con.printLine("Type a room vnum from 0 to 32767, -1, or nothing.");
      useDefaultColor(m);
    }
    m.con.locate(6, 1);
    const std::string answer =
        inputLine(m.con, "Exit " + std::string(wldfile::directionName(direction)) +
                             " leads to room: ");
    none = answer.find_first_not_of(' ') == std::string::npos;
    if (none) return std::nullopt;
    const std::optional<long long> v = wholeNumberOf(answer);
    if (v && *v >= -1 && *v <= wldfile::kHighestVnum) return static_cast<int>(*v);
    refused = true;
  }
}

int askDoorKind(WorldModule& m) {
  for (;;) {
    drawRoomHeader(m);
    m.con.locate(7, 1);
    m.con.printLine("P) passage (no door)   D) door   K) pickproof door");
    m.con.locate(6, 1);
    m.con.print("Door kind (P, D or K): ");
    const std::string key = waitKey(m);
    if (key == "P") return 0;
    if (key == "D") return 1;
    if (key == "K") return 2;
  }
}

std::string askKeywords(WorldModule& m) {
  bool refused = false;
  for (;;) {
    drawRoomHeader(m);
    m.con.locate(7, 1);
    m.con.printLine("Example: door gate  (the words open, close, lock and unlock take)");
    if (refused) {
      m.con.locate(8, 1);
      useHighlightColor(m);
      m.con.printLine("A door needs a keyword: without one, \"open door\" fails on the server.");
      useDefaultColor(m);
    }
    m.con.locate(6, 1);
    const std::string answer = inputLine(m.con, "Door keywords: ");
    if (answer.find_first_not_of(' ') != std::string::npos && answer.find('~') == std::string::npos &&
        answer.size() <= wldfile::kTextLineLimit) {
      return answer;
    }
    refused = true;
  }
}

int askKey(WorldModule& m) {
  bool refused = false;
  for (;;) {
    drawRoomHeader(m);
    m.con.locate(7, 1);
    m.con.printLine("Example: 4299  (-1: no keyhole, only gods lock or unlock it)");
    if (refused) {
      m.con.locate(8, 1);
      useHighlightColor(m);
      m.con.printLine("Type an object vnum from 0 to 32767, or -1.");
      useDefaultColor(m);
    }
    m.con.locate(6, 1);
    const std::optional<long long> v = wholeNumberOf(inputLine(m.con, "Key object vnum: "));
    if (v && *v >= -1 && *v <= wldfile::kHighestVnum) return static_cast<int>(*v);
    refused = true;
  }
}

std::string askExitDescription(WorldModule& m, int direction) {
  drawRoomHeader(m);
  m.con.locate(6, 1);
  m.con.printLine("Exit description (what look " + std::string(wldfile::directionName(direction)) +
                  " shows; may be empty):");
  m.con.printLine("Line by line; @ alone ends it.");
  m.con.locate(9, 1);
  return typeTextLines(m, "the exit description");
}

void deleteExit(WorldModule& m, int n, int direction) {
  RoomRecord& r = m.table[n];
  const Exit* x = wldfile::exitTo(r, direction);
  if (!x) return;
  const int place = exitPlace(m, *x);
  const Exit* back =
      place ? wldfile::exitTo(m.table[place], wldfile::reverseDirection(direction)) : nullptr;
  if (back && back->toRoom == roomVnum(m.settings.vnumBase, n)) {
    drawRoomHeader(m);
    m.con.locate(6, 1);
    if (yesByDefault(m, "Delete the reverse exit of " + vnumText(x->toRoom) + " (" +
                            reverseName(*x) + ") too? (Y/n)")) {
      removeReverseExit(m, n, direction);
    }
  }
  wldfile::removeExit(r, direction);
}

}  // namespace

int exitPlace(const WorldModule& m, const Exit& exit) {
  return presentRoomPlace(m.settings.vnumBase, m.table, exit.toRoom);
}

bool setReverseExit(WorldModule& m, int n, const Exit& exit) {
  const int place = exitPlace(m, exit);
  if (!place) return false;
  RoomRecord& target = m.table[place];
  Exit back;
  back.direction = wldfile::reverseDirection(exit.direction);
  if (const Exit* was = wldfile::exitTo(target, back.direction)) back.description = was->description;
  back.keywords = exit.keywords;
  back.doorFlag = exit.doorFlag;
  back.key = exit.key;
  back.toRoom = roomVnum(m.settings.vnumBase, n);
  wldfile::setExit(target, back);
  return true;
}

bool removeReverseExit(WorldModule& m, int n, int direction) {
  const Exit* x = wldfile::exitTo(m.table[n], direction);
  if (!x) return false;
  const int place = exitPlace(m, *x);
  if (!place) return false;
  const int back = wldfile::reverseDirection(direction);
  const Exit* r = wldfile::exitTo(m.table[place], back);
  if (!r || r->toRoom != roomVnum(m.settings.vnumBase, n)) return false;
  wldfile::removeExit(m.table[place], back);
  return true;
}

std::string exitSides(const WorldModule& m, int n, int direction) {
  const Exit* x = wldfile::exitTo(m.table[n], direction);
  if (!x || x->toRoom == -1) return "";
  const int place = exitPlace(m, *x);
  if (!place) {
    return roomPlace(m.settings.vnumBase, x->toRoom) ? "no such room" : "leaves the zone";
  }
  const Exit* r = wldfile::exitTo(m.table[place], wldfile::reverseDirection(direction));
  if (!r || r->toRoom != roomVnum(m.settings.vnumBase, n)) return "one way";
  const bool door = wldfile::isDoor(x->doorFlag), otherDoor = wldfile::isDoor(r->doorFlag);
  if (door && !otherDoor) return "seals the other side";
  if (!door && otherDoor) return "door on the other side";
  if (door && (x->doorFlag != r->doorFlag || x->key != r->key)) return "sides differ";
  return "";
}

void editExit(WorldModule& m, int n, int direction) {
  bool none = false;
  const std::optional<int> target = askTarget(m, n, direction, none);
  if (none) return deleteExit(m, n, direction);
  Exit x;
  x.direction = direction;
  x.toRoom = *target;
  x.description = askExitDescription(m, direction);
  x.doorFlag = askDoorKind(m);
  if (wldfile::isDoor(x.doorFlag)) {
    x.keywords = askKeywords(m);
    x.key = askKey(m);
  }
  wldfile::setExit(m.table[n], x);
  if (!exitPlace(m, x)) return;
  drawRoomHeader(m);
  m.con.locate(6, 1);
  if (yesByDefault(m, "Make the reverse exit of " + vnumText(x.toRoom) + " (" + reverseName(x) +
                          ") lead back here too? (Y/n)")) {
    setReverseExit(m, n, x);
  }
}

void editExits(WorldModule& m, int n) {
  for (;;) {
    drawExitsScreen(m, n);
    m.con.print("Direction to edit (N, E, S, W, U, D), or ENTER to end: ");
    const std::string key = waitKey(m);
    if (key == "\r") return;
    if (const int d = directionOfKey(key); d >= 0) editExit(m, n, d);
  }
}

}  // namespace qm
