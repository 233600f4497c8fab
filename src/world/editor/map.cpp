// The map: the rooms of the table drawn on the grid the zone's pictures use, laid out from
// their north, east, south and west exits, the room in view in the second row and the middle
// column. Rooms that a plain grid cannot hold stand in parts of their own beside the others,
// so every room has its cell; N and P bring the next and the previous part into view.
#include <algorithm>
#include <deque>
#include <string>

#include "console/keys.h"
#include "console/keys_row.h"
#include "console/screen.h"
#include "shell/shell.h"
#include "world/editor/editor.h"
#include "worldmap/placement.h"

namespace qm {

namespace {

using wldfile::Exit;

constexpr int kColumns = 5;  // cells across, 12 columns each
constexpr int kRows = 4;     // cells down, 4 rows each
constexpr int kCellWidth = 12;
constexpr int kCellHeight = 4;
constexpr int kTopRow = 6;
constexpr int kMapEnd = 61;  // the last column the cells may fill
constexpr int kOriginX = -2;  // the window's first cell, the room in view being at 0, 0
constexpr int kOriginY = -1;

// Steps indexed by direction, 0 to 3 for north, east, south and west; y grows downwards, as screen
// rows do.
constexpr int kDx[] = {0, 1, 0, -1};
constexpr int kDy[] = {-1, 0, 1, 0};

const Exit* flatExit(const WorldModule& m, int place, int direction) {
  return wldfile::exitTo(m.table[place], direction);
}

// Whether room `from` has an exit that way to room `to`.
bool leadsTo(const WorldModule& m, int from, int direction, int to) {
  const Exit* x = flatExit(m, from, direction);
  // An exit to no room of the table has place 0, which no drawn room has, so it cannot match `to`.
  return x && exitPlace(m, *x) == to;
}

bool doorTo(const WorldModule& m, int from, int direction) {
  const Exit* x = flatExit(m, from, direction);
  return x && wldfile::isDoor(x->doorFlag);
}

struct Screen {
  WorldModule& m;
  void at(int row, int col, const std::string& text) {
    if (row < kTopRow || row > 21 || col < 1) return;
    std::string shown = text;
    const int room = kMapEnd - col;
    if (room <= 0) return;
    if (static_cast<int>(shown.size()) > room) shown.resize(static_cast<std::size_t>(room));
    m.con.locate(row, col);
    m.con.print(shown);
  }
};

bool inWindow(int x, int y) {
  return x >= kOriginX && x < kOriginX + kColumns && y >= kOriginY && y < kOriginY + kRows;
}
// The window's first cell lands on row 6 and column 1. The room in view, at 0, 0, lands on row 6 +
// 1 * 4 = 10 and column 1 + 2 * 12 = 25.
int rowOf(int y) { return kTopRow + (y - kOriginY) * kCellHeight; }
int colOf(int x) { return 1 + (x - kOriginX) * kCellWidth; }

void drawBox(Screen& s, const WorldModule& m, const MapCell& c, bool inView) {
  const RoomRecord& r = m.table[c.place];
  std::string inner = std::to_string(roomVnum(m.settings.vnumBase, c.place));
  inner += wldfile::exitTo(r, 4) ? "^" : "";
  inner += wldfile::exitTo(r, 5) ? "v" : "";
  // Seven characters hold a five-digit vnum with both marks, and the padding keeps the right wall
  // in line for shorter ones.
  inner.resize(7, ' ');
  if (inView) useHighlightColor(s.m);
  s.at(rowOf(c.y), colOf(c.x), "+-------+");
  s.at(rowOf(c.y) + 1, colOf(c.x), "|" + inner + "|");
  s.at(rowOf(c.y) + 2, colOf(c.x), "+-------+");
  if (inView) useDefaultColor(s.m);
}

// The way between a room and its east neighbour, or the mark of an east exit going elsewhere.
void drawEast(Screen& s, const WorldModule& m, const MapLayout& l, const MapCell& c) {
  // Looked up in the whole layout, not just the window, so a room on the edge still shows its link
  // to a neighbour beyond it.
  const MapCell* right = l.at(c.x + 1, c.y);
  const int row = rowOf(c.y) + 1, col = colOf(c.x) + 9;
  const bool there = right && leadsTo(m, c.place, 1, right->place);
  const bool back = right && leadsTo(m, right->place, 3, c.place);
  if (there || back) {
    const bool door = (there && doorTo(m, c.place, 1)) || (back && doorTo(m, right->place, 3));
    // Three characters fill the gap between a box 9 wide and the next cell: --- for both ways, -->
    // or <-- for one way, with # in the middle when a half that joins the two rooms is a door, as
    // in -#>.
    s.at(row, col, std::string(back && !there ? "<" : "-") + (door ? "#" : "-") +
                       (there && !back ? ">" : "-"));
    return;
  }
  // With a room in that cell no mark is made, as the number would run into its box.
  if (const Exit* x = flatExit(m, c.place, 1); x && !right) {
    s.at(row, col, "->" + (x->toRoom == -1 ? std::string("none") : std::to_string(x->toRoom)));
  }
}

// West exits that lead elsewhere than the west neighbour are marked in the free cell there.
void drawWestMark(Screen& s, const WorldModule& m, const MapLayout& l, const MapCell& c) {
  const Exit* x = flatExit(m, c.place, 3);
  if (!x || l.at(c.x - 1, c.y)) return;
  const std::string target = x->toRoom == -1 ? std::string("none") : std::to_string(x->toRoom);
  // Starts far enough left for the mark to end against the box: beside a box at column 25,
  // "4200<-" starts at 25 - 2 - 4 = 19 and fills columns 19 to 24.
  s.at(rowOf(c.y) + 1, colOf(c.x) - 2 - static_cast<int>(target.size()), target + "<-");
}

void drawSouth(Screen& s, const WorldModule& m, const MapLayout& l, const MapCell& c) {
  const MapCell* below = l.at(c.x, c.y + 1);
  const int row = rowOf(c.y) + 3, col = colOf(c.x) + 4;
  const bool there = below && leadsTo(m, c.place, 2, below->place);
  const bool back = below && leadsTo(m, below->place, 0, c.place);
  if (there || back) {
    const bool door = (there && doorTo(m, c.place, 2)) || (back && doorTo(m, below->place, 0));
    // Only one row is free between boxes, so the link is a single character: # or | when it leads
    // both ways, else an arrow pointing the way it leads.
    s.at(row, col, there && back ? (door ? "#" : "|") : there ? "v" : "^");
    return;
  }
  if (const Exit* x = flatExit(m, c.place, 2); x && !below) {
    s.at(row, col, "v" + (x->toRoom == -1 ? std::string("none") : std::to_string(x->toRoom)));
  }
}

void drawNorthMark(Screen& s, const WorldModule& m, const MapLayout& l, const MapCell& c) {
  const Exit* x = flatExit(m, c.place, 0);
  if (!x || l.at(c.x, c.y - 1)) return;
  s.at(rowOf(c.y) - 1, colOf(c.x) + 4,
       "^" + (x->toRoom == -1 ? std::string("none") : std::to_string(x->toRoom)));
}

void drawMap(WorldModule& m, const MapLayout& l) {
  drawScreenHeader(m, ": Map");
  m.con.locate(5, 1);
  const RoomRecord& r = m.table[m.currentRoom];
  m.con.print("Room# " + std::to_string(roomVnum(m.settings.vnumBase, m.currentRoom)) + " ");
  useHighlightColor(m);
  m.con.print(r.name.substr(0, 50));
  useDefaultColor(m);
  if (l.parts > 1) {
    const std::string part = "part " + std::to_string(l.of(m.currentRoom)->part + 1) + " of " +
                             std::to_string(l.parts);
    m.con.locate(5, kCols + 1 - static_cast<int>(part.size()));
    m.con.print(part);
  }
  Screen s{m};
  for (const MapCell& c : l.cells) {
    if (!inWindow(c.x, c.y)) continue;
    drawBox(s, m, c, c.place == m.currentRoom);
    drawEast(s, m, l, c);
    drawWestMark(s, m, l, c);
    drawSouth(s, m, l, c);
    drawNorthMark(s, m, l, c);
  }
  m.con.locate(22, 1);
  m.con.print("--- way  --> one way  -#- door  ^v up/down  ->N leaves the map");
  m.con.locate(23, 1);
  m.con.print(l.parts > 1 ? "Arrows, PgUp/PgDn move along an exit; N, P the next, previous part; Q back."
                          : "Arrows and PgUp/PgDn move along an exit; Q goes back to the room.");
}

// The numbers are exit directions, so showMap can look the exit up directly; up and down, 4 and 5,
// have no step on the grid but can still be followed.
int directionOfMapKey(const std::string& key) {
  if (key == keys::kUp) return 0;
  if (key == keys::kRight) return 1;
  if (key == keys::kDown) return 2;
  if (key == keys::kLeft) return 3;
  if (key == keys::kPgUp) return 4;
  if (key == keys::kPgDn) return 5;
  return -1;
}

}  // namespace

const MapCell* MapLayout::at(int x, int y) const {
  for (const MapCell& c : cells) {
    if (c.x == x && c.y == y) return &c;
  }
  return nullptr;
}

const MapCell* MapLayout::of(int place) const {
  for (const MapCell& c : cells) {
    if (c.place == place) return &c;
  }
  return nullptr;
}

MapLayout layoutMap(const WorldModule& m, int start) {
  MapLayout l;
  if (!m.table[start].inUse) return l;
  // The places stand for the vnums: they rise together, so the layout is the pictures' own.
  std::vector<worldmap::RoomLinks> links;
  for (int n = 1; n <= kRooms; ++n) {
    if (!m.table[n].inUse) continue;
    worldmap::RoomLinks r;
    r.vnum = n;
    for (int d = 0; d < wldfile::kDirections; ++d) {
      const Exit* x = flatExit(m, n, d);
      const int place = x ? exitPlace(m, *x) : 0;
      r.to[d] = place ? place : -1;
    }
    links.push_back(r);
  }
  const worldmap::Placement p = worldmap::placeRooms(links);
  const worldmap::PlacedRoom* origin = p.of(start);
  for (const worldmap::PlacedRoom& r : p.rooms) {
    l.cells.push_back({r.vnum, r.x - origin->x, r.y - origin->y, r.part});
  }
  l.parts = p.parts;
  return l;
}

// The first room of the part `step` parts on from the room in view's, round the parts.
int roomOfPart(const MapLayout& l, int current, int step) {
  const int part = (l.of(current)->part + step + l.parts) % l.parts;
  for (const MapCell& c : l.cells) {
    if (c.part == part) return c.place;
  }
  return current;
}

void showMap(WorldModule& m) {
  if (!m.table[m.currentRoom].inUse) return;
  for (;;) {
    const MapLayout l = layoutMap(m, m.currentRoom);
    drawMap(m, l);
    showKeysRow(m.con, "ESC returns as Q does; ENTER does nothing here.");
    const std::string key = waitKey(m);
    if (key == "Q" || key == keys::kEscape) return;
    if ((key == "N" || key == "P") && l.parts > 1) {
      m.currentRoom = roomOfPart(l, m.currentRoom, key == "N" ? 1 : -1);
      continue;
    }
    const int d = directionOfMapKey(key);
    const Exit* x = d >= 0 ? flatExit(m, m.currentRoom, d) : nullptr;
    const int place = x ? exitPlace(m, *x) : 0;
    if (place) {
      m.currentRoom = place;
    } else if (d >= 0) {
      m.con.beep();
    }
  }
}

}  // namespace qm
