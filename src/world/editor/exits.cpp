// The exit editor: one direction at a time, and the other side of an exit kept with it. An
// exit is one half of a way between two rooms; a door is closed and locked from both sides
// only when both halves are doors that lead back, so the editor offers to make or update the
// reverse half in the same step, and to take it away with the exit.
#include <functional>
#include <string>

#include "cli/count_words.h"
#include "console/input.h"
#include "console/keys_row.h"
#include "console/number_form.h"
#include "shell/field_menu.h"
#include "shell/report.h"
#include "shell/shell.h"
#include "shell/work_files.h"
#include "world/editor/editor.h"
#include "world/store/store.h"

namespace qm {

namespace {

using wldfile::Exit;

std::string vnumText(int vnum) { return "#" + std::to_string(vnum); }

// A question answered yes by anything but N: the usual answer is the default.
bool yesByDefault(WorldModule& m, std::string_view question) {
  m.con.printLine(question);
  showKeysRow(m.con, kYesByDefaultKeys);
  return waitKey(m) != "N";
}

// A question whose yes takes something away: only Y says yes.
bool noByDefault(WorldModule& m, std::string_view question) {
  m.con.printLine(question);
  showKeysRow(m.con, kNoByDefaultKeys);
  return waitKey(m) == "Y";
}

// The letter's place in NESWUD is the direction number used everywhere else, so N gives 0 and D
// gives 5; small letters count too. An empty key, one of several characters or any other letter
// gives -1.
int directionOfKey(std::string_view key) {
  static constexpr std::string_view kLetters = "NESWUD";
  if (key.size() != 1) return -1;
  // toupper is undefined for negative values other than EOF, so a char above 127 has to pass
  // through unsigned char first.
  const auto at = kLetters.find(static_cast<char>(std::toupper(static_cast<unsigned char>(key[0]))));
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

std::string reverseName(const Exit& x) {
  return std::string(wldfile::directionName(wldfile::reverseDirection(x.direction)));
}

// Rows 8 to 13 hold the directions, and the cursor is left on row 15, where editExits prints its
// question. A door with no exit leading back reads "#4202  door  one way".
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

// One answer on row 6 under an example on row 7, the value held offered (ENTER alone keeps
// it), asked again with the refusal on row 8.
std::string askExitField(WorldModule& m, const std::string& prompt, const std::string& example,
                         const std::string& held,
                         const std::function<std::string(const std::string&)>& judge) {
  return askUntilAccepted(
      m,
      [&] {
        drawRoomHeader(m);
        drawKeptValuePrompt(m, example);
      },
      [&] { return askKeepingLine(m, prompt, held); }, judge);
}

bool blank(const std::string& answer) {
  return answer.find_first_not_of(' ') == std::string::npos;
}

// A vnum the server holds, or -1.
std::string vnumRefusal(const std::string& answer, std::string_view what) {
  // Compared as a long long, before any narrowing, so that 5000000000 is refused instead of being
  // cut to some other int. Text that is no whole number gives no value and meets the same refusal.
  const std::optional<long long> v = wholeNumberOf(answer);
  if (v && *v >= -1 && *v <= wldfile::kHighestVnum) return "";
  return "Type " + std::string(what) + " vnum from 0 to 32767, or -1.";
}

// The room an exit leads to: a vnum, -1 for nowhere, or nothing (blank) for no exit. The room
// the exit held leads to is offered: ENTER alone keeps it, ESC erases it for a blank.
std::optional<int> askTarget(WorldModule& m, int n, int direction, const Exit* held) {
  const std::string way(wldfile::directionName(direction));
  const std::string answer = askExitField(
      m, "Exit " + way + " leads to room: ",
      "Example: " + std::to_string(roomVnum(m.settings.vnumBase, n) + 1) +
          "  (-1 leads nowhere; blank, ESC then ENTER: no exit " + way + ")",
      held ? std::to_string(held->toRoom) : std::string(),
      [](const std::string& a) { return blank(a) ? "" : vnumRefusal(a, "a room"); });
  if (blank(answer)) return std::nullopt;
  return static_cast<int>(*wholeNumberOf(answer));
}

constexpr std::string_view kDoorKindKeys = "PDK";

// The door kind by its key; ENTER keeps the kind held (`held` is -1 for a new exit, which
// has none to keep).
int askDoorKind(WorldModule& m, int held) {
  const bool keeps = held >= 0 && held <= 2;
  for (;;) {
    drawRoomHeader(m);
    m.con.locate(7, 1);
    m.con.printLine("P) passage (no door)   D) door   K) pickproof door");
    m.con.locate(6, 1);
    m.con.print(keeps ? "Door kind (P, D or K; ENTER keeps " +
                            std::string(1, kDoorKindKeys[static_cast<std::size_t>(held)]) + "): "
                      : std::string("Door kind (P, D or K): "));
    showKeysRow(m.con, keeps ? "ENTER alone keeps the kind held; P, D or K chooses; ESC chooses nothing."
                             : "P, D or K chooses; ENTER and ESC choose nothing.");
    const std::string key = waitKey(m);
    if (keeps && key == "\r") return held;
    const std::size_t at = key.size() == 1 ? kDoorKindKeys.find(key[0]) : std::string_view::npos;
    if (at != std::string_view::npos) return static_cast<int>(at);
  }
}

std::string askKeywords(WorldModule& m, const std::string& held) {
  return askExitField(
      m, "Door keywords: ", "Example: door gate  (the words open, close, lock and unlock take)",
      held, [](const std::string& a) -> std::string {
        if (blank(a)) return "A door needs a keyword: without one, only \"open door <way>\" opens it.";
        if (a.find('~') != std::string::npos) return "Not kept: a ~ would end the keywords there.";
        return "";
      });
}

int askKey(WorldModule& m, const std::string& held) {
  const std::string answer =
      askExitField(m, "Key object vnum: ",
                   "Example: 4299  (-1: no keyhole, only gods lock or unlock it)", held,
                   [](const std::string& a) { return vnumRefusal(a, "an object"); });
  return static_cast<int>(*wholeNumberOf(answer));
}

std::string askExitDescription(WorldModule& m, int direction, const std::string& held) {
  const std::string way(wldfile::directionName(direction));
  if (!held.empty()) {
    return editRoomText(m, "Exit description (what look " + way + " shows)", "the exit description",
                        held, true);
  }
  drawRoomHeader(m);
  m.con.locate(6, 1);
  m.con.printLine("Exit description (what look " + std::string(wldfile::directionName(direction)) +
                  " shows; may be empty):");
  m.con.printLine(held.empty() ? "Line by line; @ alone ends it."
                               : "Line by line; @ alone ends it; ENTER alone first keeps the text held.");
  m.con.locate(9, 1);
  return typeTextLines(m, "the exit description", held);
}

void deleteAcross(WorldModule& m, int n, const Exit& x);

void deleteExit(WorldModule& m, int n, int direction) {
  RoomRecord& r = m.table[n];
  const Exit* x = wldfile::exitTo(r, direction);
  if (!x) return;
  const int place = exitPlace(m, *x);
  if (!place) return deleteAcross(m, n, *x);
  const Exit* back =
      place ? wldfile::exitTo(m.table[place], wldfile::reverseDirection(direction)) : nullptr;
  if (back && back->toRoom == roomVnum(m.settings.vnumBase, n)) {
    drawRoomHeader(m);
    m.con.locate(6, 1);
    if (noByDefault(m, "Delete the reverse exit of " + vnumText(x->toRoom) + " (" +
                           reverseName(*x) + ") too? (y/N)")) {
      removeReverseExit(m, n, direction);
    }
  }
  wldfile::removeExit(r, direction);
}

}  // namespace

namespace {

// The question of the other side of exit x of room n, whose room holds `back` that way (none
// when it has no exit that way), with what it changes said; asked with no as the answer when
// it leads to another room, whose way back it would take away. True on yes.
bool reverseWanted(WorldModule& m, int n, const Exit& x, const Exit* back) {
  const std::string question =
      "Make the reverse exit of " + vnumText(x.toRoom) + " (" + reverseName(x) + ") lead back here";
  const std::string kept = back && !back->description.empty() ? "; its description stays" : "";
  drawRoomHeader(m);
  m.con.locate(7, 1);
  if (!back) {
    printWrapped(m, 7,
                 vnumText(x.toRoom) + " has no exit " + reverseName(x) +
                     ": one is made, with this exit's door, key and keywords.");
    m.con.locate(6, 1);
    return yesByDefault(m, question + " too? (Y/n)");
  }
  if (back->toRoom != roomVnum(m.settings.vnumBase, n)) {
    printWrapped(m, 7,
                 "It leads to " +
                     (back->toRoom == -1 ? std::string("nowhere") : vnumText(back->toRoom)) +
                     ": that way goes" + kept + ".");
    m.con.locate(6, 1);
    return noByDefault(m, question + " instead? (y/N)");
  }
  // Its keywords may be long: the row after takes the rest, broken at a blank, and what
  // passes two rows is cut.
  printWrapped(m, 7,
               "It leads back as " + std::string(wldfile::doorKindName(back->doorFlag)) +
                   (wldfile::isDoor(back->doorFlag) ? ", key " + std::to_string(back->key) : "") +
                   (back->keywords.empty() ? "" : ", '" + back->keywords + "'") +
                   ": it takes this exit's door, key and keywords" + kept + ".");
  m.con.locate(6, 1);
  return yesByDefault(m, question + " too? (Y/n)");
}

// The reverse of exit x into a room (`there`, none when it is not at hand) from the room of
// vnum `from`: the exit's door, key and keywords, the description the room's own exit that
// way has.
Exit reverseInto(const RoomRecord* there, int from, const Exit& x) {
  Exit back;
  back.direction = wldfile::reverseDirection(x.direction);
  if (there) {
    if (const Exit* was = wldfile::exitTo(*there, back.direction)) {
      back.description = was->description;
    }
  }
  back.keywords = x.keywords;
  back.doorFlag = x.doorFlag;
  back.key = x.key;
  back.toRoom = from;
  return back;
}

// Lines on a report screen under the room's header: what was done across zones, or why not.
void tellAcross(WorldModule& m, const std::vector<std::string>& lines) {
  drawRoomHeader(m);
  std::vector<ReportLine> report;
  for (const std::string& line : lines) report.push_back({"", line});
  showReport(m, report);
}

// After the other zone's rooms were changed: its work file written, then the zone in hand
// saved, and the screen says what was `done`; when the other zone's file was not written, what
// was `notDone` instead.
void saveBothZones(WorldModule& m, const OtherZoneRooms& z, const std::string& done,
                   std::string_view notDone) {
  const std::string otherFile = fullNameShown(workFileName(m, z.workFile));
  if (!saveOtherZone(m, z)) {
    return tellAcross(m, {otherFile + " was not written: " + std::string(notDone) + "."});
  }
  std::vector<std::string> said;
  if (!z.broughtFrom.empty()) {
    said.push_back("The rooms of zone " + std::to_string(z.zone) + " came in from " +
                   z.broughtFrom + ".");
  }
  said.push_back(done);
  said.push_back("Saved " + otherFile + ": " +
                 countOf(presentRoomCount(*z.table), "room", "rooms") + ".");
  said.push_back(saveZoneInHand(m)
                     ? m.menuMessage
                     : "The zone in hand was not saved: S on the main menu saves it.");
  tellAcross(m, said);
}

// Exit x of room n leads into another zone of the world: its other side is offered in that
// zone's rooms as inside the zone; on yes that zone's work file (its rooms brought in from the
// world's file when it had none) and then the zone in hand's are saved, and the screen says
// what was done.
void offerReverseAcross(WorldModule& m, int n, const Exit& x) {
  std::optional<OtherZoneRooms> z = otherZoneRooms(m, x.toRoom);
  if (!z) return;
  const std::string zone = "zone " + std::to_string(z->zone);
  if (!z->refusal.empty()) {
    return tellAcross(
        m, {"The exit leads to " + vnumText(x.toRoom) + " of " + zone + ":", z->refusal + "."});
  }
  RoomRecord& there = (*z->table)[roomPlace(static_cast<float>(z->zone), x.toRoom)];
  const Exit made = reverseInto(&there, roomVnum(m.settings.vnumBase, n), x);
  const Exit* back = wldfile::exitTo(there, made.direction);
  if ((back && *back == made) || !reverseWanted(m, n, x, back)) return;
  wldfile::setExit(there, made);
  saveBothZones(m, *z,
                "Reverse exit made in " + zone + "'s work file " +
                    fullNameShown(workFileName(m, z->workFile)) + ": " + vnumText(x.toRoom) + " " +
                    reverseName(x) + " leads to " + vnumText(made.toRoom) + ".",
                "no reverse exit was made");
}

// Exit x of room n, deleted, led into another zone of the world: the reverse there that leads
// back is offered to go with it, no by default as inside the zone; on Y both zones are saved.
// Where that zone cannot be taken, nothing is offered: the exit goes alone, as before.
void deleteAcross(WorldModule& m, int n, const Exit& x) {
  const Exit gone = x;
  wldfile::removeExit(m.table[n], gone.direction);
  std::optional<OtherZoneRooms> z = otherZoneRooms(m, gone.toRoom);
  if (!z || !z->refusal.empty()) return;
  RoomRecord& there = (*z->table)[roomPlace(static_cast<float>(z->zone), gone.toRoom)];
  const int way = wldfile::reverseDirection(gone.direction);
  const Exit* back = wldfile::exitTo(there, way);
  if (!back || back->toRoom != roomVnum(m.settings.vnumBase, n)) return;
  drawRoomHeader(m);
  m.con.locate(6, 1);
  if (!noByDefault(m, "Delete the reverse exit of " + vnumText(gone.toRoom) + " (" +
                          reverseName(gone) + ") too? (y/N)")) {
    return;
  }
  wldfile::removeExit(there, way);
  saveBothZones(m, *z,
                "Reverse exit deleted in zone " + std::to_string(z->zone) + "'s work file " +
                    fullNameShown(workFileName(m, z->workFile)) + ": " + vnumText(gone.toRoom) +
                    " " + reverseName(gone) + ".",
                "its reverse exit stays");
}

}  // namespace

// The other side of exit x of room n: inside the zone, asked only when it is missing or
// differs from what it would be made; into another zone of the world set, the same there.
void offerReverseExit(WorldModule& m, int n, const Exit& x) {
  const int place = exitPlace(m, x);
  if (!place) return offerReverseAcross(m, n, x);
  const Exit* back = wldfile::exitTo(m.table[place], wldfile::reverseDirection(x.direction));
  if (back && *back == reverseExitOf(m, n, x)) return;
  if (reverseWanted(m, n, x, back)) setReverseExit(m, n, x);
}

int exitPlace(const WorldModule& m, const Exit& exit) {
  return presentRoomPlace(m.settings.vnumBase, m.table, exit.toRoom);
}

Exit reverseExitOf(const WorldModule& m, int n, const Exit& exit) {
  const int place = exitPlace(m, exit);
  return reverseInto(place ? &m.table[place] : nullptr, roomVnum(m.settings.vnumBase, n), exit);
}

bool setReverseExit(WorldModule& m, int n, const Exit& exit) {
  const int place = exitPlace(m, exit);
  if (!place) return false;
  wldfile::setExit(m.table[place], reverseExitOf(m, n, exit));
  return true;
}

bool removeReverseExit(WorldModule& m, int n, int direction) {
  const Exit* x = wldfile::exitTo(m.table[n], direction);
  if (!x) return false;
  const int place = exitPlace(m, *x);
  if (!place) return false;
  const int back = wldfile::reverseDirection(direction);
  const Exit* r = wldfile::exitTo(m.table[place], back);
  // An exit that way which leads to some third room belongs to another pair and is left alone.
  if (!r || r->toRoom != roomVnum(m.settings.vnumBase, n)) return false;
  wldfile::removeExit(m.table[place], back);
  return true;
}

std::string exitSides(const WorldModule& m, int n, int direction) {
  const Exit* x = wldfile::exitTo(m.table[n], direction);
  if (!x || x->toRoom == -1) return "";
  const int place = exitPlace(m, *x);
  if (!place) {
    // exitPlace asks for a room that is present, roomPlace only whether the vnum falls within the
    // table. A vnum inside it whose room is not in use is "no such room"; one outside it leaves
    // the zone.
    return roomPlace(m.settings.vnumBase, x->toRoom) ? "no such room" : "leaves the zone";
  }
  const Exit* r = wldfile::exitTo(m.table[place], wldfile::reverseDirection(direction));
  if (!r || r->toRoom != roomVnum(m.settings.vnumBase, n)) return "one way";
  const bool door = wldfile::isDoor(x->doorFlag), otherDoor = wldfile::isDoor(r->doorFlag);
  if (door && !otherDoor) return "seals the other side";
  if (!door && otherDoor) return "door on the other side";
  // By now both sides are doors or both are passages, and only doors are compared: flags 1 and 2
  // differ, as do keys 4298 and 4299, while two passages agree whatever keys they hold.
  if (door && (x->doorFlag != r->doorFlag || x->key != r->key)) return "sides differ";
  return "";
}

void editExit(WorldModule& m, int n, int direction) {
  const Exit* was = wldfile::exitTo(m.table[n], direction);
  const std::optional<Exit> held = was ? std::optional<Exit>(*was) : std::nullopt;
  const std::optional<int> target = askTarget(m, n, direction, was);
  if (!target) return deleteExit(m, n, direction);
  // What is not asked stays as the exit held it.
  Exit x = held.value_or(Exit{});
  x.direction = direction;
  x.toRoom = *target;
  x.description = askExitDescription(m, direction, x.description);
  x.doorFlag = askDoorKind(m, held ? held->doorFlag : -1);
  const bool wasDoor = held && wldfile::isDoor(held->doorFlag);
  if (wldfile::isDoor(x.doorFlag)) {
    x.keywords = askKeywords(m, x.keywords);
    x.key = askKey(m, wasDoor ? std::to_string(x.key) : std::string());
  } else if (wasDoor) {
    // A door made a passage: its lock goes with it.
    x.keywords.clear();
    x.key = -1;
  }
  wldfile::setExit(m.table[n], x);
  offerReverseExit(m, n, x);
}

void editExits(WorldModule& m, int n) {
  for (;;) {
    drawExitsScreen(m, n);
    m.con.print("Direction to edit (N, E, S, W, U, D), or ENTER to end: ");
    showKeysRow(m.con, "ENTER ends the exits, as they stand; ESC does nothing here.");
    const std::string key = waitKey(m);
    if (key == "\r") return;
    if (const int d = directionOfKey(key); d >= 0) editExit(m, n, d);
  }
}

}  // namespace qm
