// The room browser: one room of the table at a time with every field and a row for each exit,
// stepped through with + and -, and the actions on the room shown.
#include <algorithm>
#include <string>
#include <vector>

#include "console/key_menu.h"
#include "console/screen.h"
#include "shell/entry_browser.h"
#include "shell/shell.h"
#include "wldfile/writer.h"
#include "world/editor/editor.h"
#include "world/store/store.h"
#include "worldcheck/world_entries.h"

namespace qm {

namespace {

constexpr int kDescriptionRows = 3;  // rows 11 to 13
constexpr int kFirstExitRow = 15;    // north on 15 to down on 20

std::string cut(std::string s, std::size_t most) {
  if (s.size() > most) s.resize(most);
  return s;
}

void showDescription(WorldModule& m, const RoomRecord& r) {
  showTextStart(m, 10, "Description: ", r.description, kDescriptionRows, r.inUse);
}

// "#4201 A Hall  door 'gate iron' key 4298  one way"
std::string exitText(const WorldModule& m, int n, const wldfile::Exit& x) {
  std::string text = x.toRoom == -1 ? std::string("nowhere") : "#" + std::to_string(x.toRoom);
  if (const int place = exitPlace(m, x)) text += " " + cut(m.table[place].name, 22);
  text += "  " + std::string(wldfile::doorKindName(x.doorFlag));
  if (!x.keywords.empty()) text += " '" + cut(x.keywords, 16) + "'";
  if (wldfile::isDoor(x.doorFlag)) text += " key " + std::to_string(x.key);
  if (const std::string sides = exitSides(m, n, x.direction); !sides.empty()) {
    text += "  " + sides;
  }
  return text;
}

void showExits(WorldModule& m, int n) {
  const RoomRecord& r = m.table[n];
  m.con.locate(kFirstExitRow - 1, 1);
  m.con.printLine("Exits:");
  for (int d = 0; d < wldfile::kDirections; ++d) {
    const wldfile::Exit* x = r.inUse ? wldfile::exitTo(r, d) : nullptr;
    std::string label = "  " + std::string(wldfile::directionName(d));
    label.resize(9, ' ');
    m.con.locate(kFirstExitRow + d, 1);
    m.con.print(label);
    useHighlightColor(m);
    m.con.print(x ? cut(exitText(m, n, *x), kCols - 10) : std::string("-"));
    useDefaultColor(m);
  }
}

void showExtras(WorldModule& m, const RoomRecord& r) {
  std::string words;
  for (const wldfile::ExtraDescription& x : r.extras) {
    if (!words.empty()) words += "; ";
    words += x.keywords;
  }
  const std::string shown =
      r.inUse ? std::to_string(r.extras.size()) + (words.empty() ? "" : ": " + words) : "";
  showField(m, 21, "Extra Descriptions: ", cut(shown, kCols - 21));
}

void drawRoom(WorldModule& m, int n) {
  const RoomRecord& r = m.table[n];
  drawRoomHeader(m);
  showVnumRow(m, "Room# ", roomVnum(m.settings.vnumBase, n));
  showField(m, 7, "Name: ", cut(r.name, kCols - 7));
  showField(m, 8, "Flags: ", r.inUse ? roomFlagsText(r.flags) : "");
  showField(m, 9, "Sector: ",
            r.inUse ? std::to_string(r.sector) + " " + std::string(wldfile::sectorName(r.sector))
                    : "");
  showDescription(m, r);
  showExits(m, n);
  showExtras(m, r);
  m.con.locate(23, 1);
  m.con.printLine("+/- Scan  E Edit  W Exits  X Extras  M Map  D Delete  Q Quit");
}

void nextRoom(WorldModule& m) { m.currentRoom = std::min(m.currentRoom + 1, kRooms); }
void previousRoom(WorldModule& m) { m.currentRoom = std::max(m.currentRoom - 1, 1); }
void editShown(WorldModule& m) { editRoom(m, m.currentRoom); }
void exitsOfShown(WorldModule& m) {
  m.table[m.currentRoom].inUse = true;
  editExits(m, m.currentRoom);
}
void extrasOfShown(WorldModule& m) {
  m.table[m.currentRoom].inUse = true;
  editRoomExtras(m, m.currentRoom);
}
void deleteShown(WorldModule& m) { deleteRoom(m, m.currentRoom); }

// The table as the browser's common keys see it.
BrowsedTable roomTable(WorldModule& m) {
  BrowsedTable t;
  t.codeKind = worldfile::CodeKind::room;
  t.noun = "Room";
  t.current = &m.currentRoom;
  t.size = kRooms;
  t.vnum = [&m](int n) { return static_cast<double>(roomVnum(m.settings.vnumBase, n)); };
  t.inUse = [&m](int n) { return m.table[n].inUse; };
  t.listText = [&m](int n) { return m.table[n].name; };
  t.listKind = [&m](int n) {
    return m.table[n].inUse ? std::string(wldfile::sectorName(m.table[n].sector)) : "";
  };
  t.kindHeading = "Sector";
  t.copy = [&m](int from, int to) {
    // A room is its record: the copy takes every field, its exits leading where the
    // original's do (one way, until the rooms they lead to are given exits back).
    m.table[to] = m.table[from];
    return true;
  };
  t.worldEntries = [&m](std::string& why) {
    return worldcheck::worldEntriesOf(worldSetting(m.settings), worldcheck::Kind::rooms, why);
  };
  t.copyFromWorld = [&m](long long vnum, int to, std::string& why) {
    return copyWorldRoom(m, vnum, to, why);
  };
  t.fieldMenu = [&m] { roomFieldMenu(m, m.currentRoom); };
  return t;
}
void drawShown(WorldModule& m) { drawRoom(m, m.currentRoom); }

// The browser's keys: each acts on the room in view, and stepping stops at either end.
const KeyAction<WorldModule> kRoomBrowserKeys[] = {
    {"+", thenStay<nextRoom>},     {"-", thenStay<previousRoom>},
    {"E", thenStay<editShown>},    {"W", thenStay<exitsOfShown>},
    {"X", thenStay<extrasOfShown>}, {"M", thenStay<showMap>},
    {"D", thenStay<deleteShown>},  {"Q", [](WorldModule&) { return MenuStep::kLeave; }},
};

}  // namespace

std::string roomFlagsText(std::uint64_t flags) {
  std::string text = std::to_string(flags);
  if (flags == 0) return text;
  text += " (" + wldfile::flagWordFor(flags) + ")";
  for (int bit = 0; bit < wldfile::kKnownFlags; ++bit) {
    if (flags >> bit & 1) text += " " + std::string(wldfile::roomFlagName(bit));
  }
  return text;
}

void drawRoomHeader(WorldModule& m) { drawScreenHeader(m, kEditRoomTitle); }

void browseRooms(WorldModule& m) {
  m.currentRoom = 1;
  runBrowser(m, kRoomBrowserKeys, drawShown, roomTable(m));
}

void deleteRoom(WorldModule& m, int n) {
  if (!confirmed(m, ": Delete Room", "Delete Room: Are you sure? (y/n)")) return;
  // The room keeps its place and its vnum; only its fields go.
  m.table[n] = RoomRecord{};
}

}  // namespace qm
