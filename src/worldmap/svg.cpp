/*
 * Writes SVG as plain strings, for one zone or for the whole world. A zone goes through
 * ZoneDrawing, which places the rooms with placeRooms, measures the rows, then writes room boxes,
 * exits and legend. The order matters: the boxes record which sectors and flags occur, the legend
 * lists those and so fixes its own height, and the opening tag needs that height. The world
 * picture shares just the small helpers and measures, and sets its zones in a fixed six-column
 * grid. Names, keywords and contents from the world's files pass through markupText before they
 * enter the markup.
 */
#include "worldmap/svg.h"

#include <algorithm>
#include <string_view>

#include "worldmap/markup.h"
#include "worldmap/placement.h"

namespace qm::worldmap {

namespace {

using wldfile::Exit;
using wldfile::Room;

// The drawing's measures, in pixels.
constexpr int kPad = 20;
constexpr int kTitleHeight = 44;
// Leaves 40 pixels free on both sides of the box (40 + 170 + 40), so boxes side by side are 80
// apart and two facing stubs of 22 fit between them.
constexpr int kCellWidth = 250;
constexpr int kBoxLeft = 40;  // the box within its cell
constexpr int kBoxTop = 26;
constexpr int kBoxWidth = 170;
constexpr int kBoxHeight = 58;
constexpr int kLineHeight = 13;  // a line of what the resets put in a room
constexpr int kRowGap = 30;
constexpr int kContentsShown = 8;  // lines under a room; more are summed up
constexpr int kStub = 22;
// Less than the 28 at which the contents text starts, so a line going south passes to the left of
// that text.
constexpr int kVerticalAt = 16;  // where north and south exits meet a box, from its left

constexpr std::string_view kSectorColours[wldfile::kSectors] = {
    "#9e9e9e", "#c8a165", "#9ccc65", "#2e7d32", "#a1887f",
    "#6d4c41", "#4fc3f7", "#1565c0", "#e1f5fe", "#283593"};
constexpr std::string_view kUnknownSector = "#ffffff";

std::string num(int n) { return std::to_string(n); }

// The range check guards the table; a sector outside it, and the -1 the legend passes for such
// sectors, comes out white.
std::string sectorColour(int sector) {
  return std::string(sector >= 0 && sector < wldfile::kSectors ? kSectorColours[sector]
                                                               : kUnknownSector);
}

// Bit 0 is 'a', so flags of 5 give "a c". Bits from kKnownFlags up are not shown, here or in the
// legend.
std::string flagLetters(std::uint64_t flags) {
  std::string out;
  for (int bit = 0; bit < wldfile::kKnownFlags; ++bit) {
    if (flags & (std::uint64_t{1} << bit)) {
      if (!out.empty()) out += ' ';
      out += static_cast<char>('a' + bit);
    }
  }
  return out;
}

// Filled by measure(). The height ends where the legend begins, so it is not the height of the
// finished picture.
struct Geometry {
  std::vector<int> rowTop;  // the top of each grid row, from the top of the drawing
  int width = 0;
  int height = 0;
};

// One drawing of one zone: the constructor lays out and measures, then draw() writes. Room i of
// the input is also room i of the placement, and the methods use one index for both.
class ZoneDrawing {
 public:
  explicit ZoneDrawing(const ZoneMapInput& z) : z_(z) {
    std::vector<RoomLinks> links;
    for (const Room& r : z.rooms) {
      RoomLinks l;
      l.vnum = r.vnum;
      // Fills the slots of RoomLinks::to, which has six, so kDirections must not exceed that. A
      // direction without an exit keeps its -1.
      for (int d = 0; d < wldfile::kDirections; ++d) {
        if (const Exit* x = wldfile::exitTo(r, d)) l.to[d] = x->toRoom;
      }
      links.push_back(l);
    }
    p_ = placeRooms(links);
    for (std::size_t i = 0; i < z.rooms.size(); ++i) {
      // emplace keeps the first room of a repeated vnum, the same choice placeRooms makes when it
      // follows exits.
      byVnum_.emplace(z.rooms[i].vnum, i);
    }
    // Needs the placement, since the row heights come from the rooms' grid positions.
    measure();
  }

  std::string draw() {
    std::string body;
    // The boxes come before the exits, so lines and door marks are painted over them; this pass
    // also gathers the sectors and flags for the legend.
    for (std::size_t i = 0; i < z_.rooms.size(); ++i) body += roomBox(i);
    for (std::size_t i = 0; i < z_.rooms.size(); ++i) {
      for (const Exit& x : z_.rooms[i].exits) body += exitOf(i, x);
    }
    const int legendTop = g_.height;
    // Has to run before the header is put together: it sets legendHeight_, which the width and
    // height attributes and the background use.
    const std::string legend = this->legend(legendTop);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(g_.width) + "\" height=\"" +
           num(legendHeight_ + legendTop) + "\" viewBox=\"0 0 " + num(g_.width) + " " +
           num(legendHeight_ + legendTop) +
           "\" font-family=\"DejaVu Sans, Liberation Sans, Arial, sans-serif\">\n";
    out += "<defs><marker id=\"arrow\" viewBox=\"0 0 10 10\" refX=\"10\" refY=\"5\" "
           "markerWidth=\"8\" markerHeight=\"8\" orient=\"auto\"><path d=\"M0,0 L10,5 L0,10 "
           "z\" fill=\"#333333\"/></marker></defs>\n";
    out += "<rect x=\"0\" y=\"0\" width=\"" + num(g_.width) + "\" height=\"" +
           num(legendHeight_ + legendTop) + "\" fill=\"#ffffff\"/>\n";
    // Zone 30 named Old Town gives "Zone 30: Old Town"; without a number it is "Rooms: Old Town",
    // and without either just "Rooms".
    std::string title = z_.zone >= 0 ? "Zone " + num(z_.zone) : std::string("Rooms");
    if (!z_.zoneName.empty()) title += ": " + markupText(z_.zoneName, 60);
    else if (z_.zone < 0) title = "Rooms";
    out += "<text class=\"title\" x=\"" + num(kPad) + "\" y=\"" + num(kPad + 14) +
           "\" font-size=\"18\" font-weight=\"bold\">" + title + "</text>\n";
    out += "<text x=\"" + num(kPad) + "\" y=\"" + num(kPad + 32) + "\" font-size=\"11\">" +
           num(static_cast<int>(z_.rooms.size())) + " rooms, " + num(exitCount()) +
           " exits</text>\n";
    out += body + legend + "</svg>\n";
    return out;
  }

 private:
  // A reference, not a copy: the input must outlive the drawing.
  const ZoneMapInput& z_;
  Placement p_;
  std::map<int, std::size_t> byVnum_;
  Geometry g_;
  // Zero until legend() has run.
  int legendHeight_ = 0;
  // Ordered sets, so the legend lists sectors and flags by number whatever order the rooms come
  // in. -1 stands for any sector outside the known range.
  std::set<int> sectorsUsed_;
  std::set<int> flagsUsed_;

  // Counts up and down exits too, and those that lead nowhere.
  int exitCount() const {
    int n = 0;
    for (const Room& r : z_.rooms) n += static_cast<int>(r.exits.size());
    return n;
  }

  // The number of lines roomBox will write for the room, and the two must agree or text runs into
  // the row below. Eight entries take 8 lines; nine or twenty take 9, the last being the "and N
  // more" line.
  int contentsLines(int vnum) const {
    const auto it = z_.contents.find(vnum);
    if (it == z_.contents.end()) return 0;
    const int n = static_cast<int>(it->second.size());
    return n > kContentsShown ? kContentsShown + 1 : n;
  }

  // Gives a row the height its fullest room needs, so the boxes of one row stay level. The first
  // row starts at 20 + 44 = 64; with no contents it takes 26 + 58 + 30 = 114 and the next starts
  // at 178, while three lines of contents add 39 and move that to 217. With no rooms there are no
  // rows, and the title and legend still get their space.
  void measure() {
    std::vector<int> extra(static_cast<std::size_t>(p_.height), 0);
    for (std::size_t i = 0; i < p_.rooms.size(); ++i) {
      int& e = extra[static_cast<std::size_t>(p_.rooms[i].y)];
      e = std::max(e, contentsLines(p_.rooms[i].vnum));
    }
    int top = kPad + kTitleHeight;
    for (int y = 0; y < p_.height; ++y) {
      g_.rowTop.push_back(top);
      top += kBoxTop + kBoxHeight + extra[static_cast<std::size_t>(y)] * kLineHeight + kRowGap;
    }
    g_.height = top;
    // The minimum leaves room for the title and legend in a narrow zone: two columns would need
    // 540 and get 640, three need 790 and keep it.
    g_.width = std::max(2 * kPad + p_.width * kCellWidth, 640);
  }

  int boxX(std::size_t i) const { return kPad + p_.rooms[i].x * kCellWidth + kBoxLeft; }
  // Looked up, not multiplied as in boxX, because rows differ in height with their contents.
  int boxY(std::size_t i) const {
    return g_.rowTop[static_cast<std::size_t>(p_.rooms[i].y)] + kBoxTop;
  }

  // Not const: besides writing the box it records the room's sector and flags for the legend.
  std::string roomBox(std::size_t i) {
    const Room& r = z_.rooms[i];
    const int x = boxX(i), y = boxY(i);
    // Folding unknown sectors into -1 gives them a single legend row between them.
    sectorsUsed_.insert(r.sector >= 0 && r.sector < wldfile::kSectors ? r.sector : -1);
    for (int bit = 0; bit < wldfile::kKnownFlags; ++bit) {
      if (r.flags & (std::uint64_t{1} << bit)) flagsUsed_.insert(bit);
    }
    // Bit 1, shown as the letter b; the legend tests the same bit to explain the red box.
    const bool death = r.flags & 2;
    std::string s = "<g class=\"room\" data-vnum=\"" + num(r.vnum) + "\">";
    s += "<title>#" + num(r.vnum) + " " + markupText(r.name, 80) + " (" +
         std::string(wldfile::sectorName(r.sector)) + ")</title>";
    s += "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(kBoxWidth) +
         "\" height=\"" + num(kBoxHeight) + "\" rx=\"4\" fill=\"#fffdf5\" stroke=\"" +
         (death ? "#b71c1c" : "#333333") + "\" stroke-width=\"" + (death ? "2.5" : "1.2") +
         "\"/>";
    s += "<rect x=\"" + num(x + 5) + "\" y=\"" + num(y + 5) +
         "\" width=\"10\" height=\"10\" fill=\"" + sectorColour(r.sector) +
         "\" stroke=\"#555555\" stroke-width=\"0.5\"/>";
    s += "<text x=\"" + num(x + 20) + "\" y=\"" + num(y + 14) +
         "\" font-size=\"11\" font-weight=\"bold\">#" + num(r.vnum) + "</text>";
    // Up and down have no place on a flat grid, so they become words in the box's top right
    // corner, such as "up 3010  down 3044". The text is anchored at its end and grows leftwards.
    std::string marks;
    for (int d = 4; d <= 5; ++d) {
      if (const Exit* e = wldfile::exitTo(r, d)) {
        if (!marks.empty()) marks += "  ";
        marks += std::string(d == 4 ? "up " : "down ") + where(e->toRoom, true);
      }
    }
    if (!marks.empty()) {
      s += "<text class=\"updown\" x=\"" + num(x + kBoxWidth - 5) + "\" y=\"" + num(y + 14) +
           "\" font-size=\"9\" text-anchor=\"end\" fill=\"#6a1b9a\">" + marks + "</text>";
    }
    s += "<text x=\"" + num(x + 6) + "\" y=\"" + num(y + 32) + "\" font-size=\"11\">" +
         markupText(r.name, 27) + "</text>";
    if (const std::string letters = flagLetters(r.flags); !letters.empty()) {
      s += "<text x=\"" + num(x + 6) + "\" y=\"" + num(y + 50) +
           "\" font-size=\"9\" fill=\"#555555\">" + letters + "</text>";
    }
    if (const auto it = z_.contents.find(r.vnum); it != z_.contents.end()) {
      int line = 0;
      for (const std::string& c : it->second) {
        const int ty = y + kBoxHeight + kLineHeight * (line + 1) - 2;
        // Reached with line at 8 only when a ninth entry exists, so exactly eight are shown
        // without a summary. Twenty entries end in "and 12 more".
        if (line == kContentsShown) {
          s += "<text x=\"" + num(x + 28) + "\" y=\"" + num(ty) + "\" font-size=\"10\">and " +
               num(static_cast<int>(it->second.size()) - kContentsShown) + " more</text>";
          break;
        }
        s += "<text class=\"content\" x=\"" + num(x + 28) + "\" y=\"" + num(ty) +
             "\" font-size=\"10\">" + markupText(c, 34) + "</text>";
        ++line;
      }
    }
    return s + "</g>\n";
  }

  bool inZone(int vnum) const { return byVnum_.count(vnum) > 0; }

  // Where an exit leads, in words short enough for a stub.
  std::string where(int to, bool shortForm) const {
    // A room of this zone, or any room when no lookup was given, is named by number alone.
    // Otherwise the short form reads "3044 (z31)" or "3044 (no room)", and the long form, used in
    // tooltips, spells the same out.
    if (to == -1) return "nowhere";
    if (inZone(to) || !z_.zoneOfRoom) return num(to);
    const std::optional<int> zone = z_.zoneOfRoom(to);
    if (!zone) return num(to) + (shortForm ? " (no room)" : ", a room the world lacks");
    return num(to) + (shortForm ? " (z" + num(*zone) + ")" : ", zone " + num(*zone));
  }

  // The point where an exit of a direction leaves room i's box.
  std::pair<int, int> edge(std::size_t i, int d) const {
    const int x = boxX(i), y = boxY(i);
    // Opposite edges share a coordinate: east and west both leave at half height, north and south
    // both at kVerticalAt. Exits between rooms in line therefore draw straight.
    switch (d) {
      case 0: return {x + kVerticalAt, y};
      case 1: return {x + kBoxWidth, y + kBoxHeight / 2};
      case 2: return {x + kVerticalAt, y + kBoxHeight};
      default: return {x, y + kBoxHeight / 2};
    }
  }

  // The key is one side of a door; the far side has an entry of its own under the other room and
  // the reverse direction.
  bool locked(int vnum, int d) const { return z_.lockedDoors.count({vnum, d}) > 0; }

  // x and y are the centre of the mark, and `horizontal` tells how the exit line runs, not the
  // door: the mark stands across the line, 6 wide and 14 high on a horizontal one. The key's
  // number is written above such a mark and to the right of the other kind; a key of -1 writes
  // none.
  std::string door(int x, int y, bool horizontal, bool isLocked, int key) const {
    std::string s = "<rect class=\"door" + std::string(isLocked ? " locked" : "") + "\" x=\"" +
                    num(horizontal ? x - 3 : x - 7) + "\" y=\"" + num(horizontal ? y - 7 : y - 3) +
                    "\" width=\"" + num(horizontal ? 6 : 14) + "\" height=\"" +
                    num(horizontal ? 14 : 6) + "\" fill=\"" +
                    (isLocked ? "#b71c1c" : "#8d6e63") + "\" stroke=\"#3e2723\"/>";
    if (key != -1) {
      s += "<text x=\"" + num(horizontal ? x - 14 : x + 10) + "\" y=\"" +
           num(horizontal ? y - 10 : y + 4) + "\" font-size=\"8\" fill=\"" +
           (isLocked ? "#b71c1c" : "#5d4037") + "\">key " + num(key) + "</text>";
    }
    return s;
  }

  // The tooltip of an exit. `how` is added without escaping, so callers must pass fixed words and
  // not text from a file.
  std::string exitTitle(const Room& r, const Exit& x, std::string_view how) const {
    std::string t = "<title>#" + num(r.vnum) + " " + std::string(wldfile::directionName(x.direction)) +
                    " to " + where(x.toRoom, false);
    if (wldfile::isDoor(x.doorFlag)) {
      t += ", a door";
      if (!x.keywords.empty()) t += " (" + markupText(x.keywords, 30) + ")";
      if (x.key != -1) t += ", key " + num(x.key);
      // Looks at this side alone, while the door mark on a two-way line turns red when either side
      // is locked.
      if (locked(r.vnum, x.direction)) t += ", locked by the resets";
    }
    if (!how.empty()) t += ", " + std::string(how);
    return t + "</title>";
  }

  std::string exitOf(std::size_t i, const Exit& x) const {
    const Room& r = z_.rooms[i];
    const int d = x.direction;
    std::string s = "<g class=\"exit\" data-from=\"" + num(r.vnum) + "\" data-direction=\"" +
                    std::string(wldfile::directionName(d)) + "\" data-to=\"" + num(x.toRoom) +
                    "\">";
    // Up and down get a group with data and a title but no line. Returning here also keeps d
    // within the four-entry step tables below.
    if (d < 0 || d > 3) return s + exitTitle(r, x, "marked in the room") + "</g>\n";
    const PlacedRoom& at = p_.rooms[i];
    static constexpr int kDx[] = {0, 1, 0, -1};
    static constexpr int kDy[] = {-1, 0, 1, 0};
    // What stands in the neighbouring cell need not be where the exit leads: the layout may have
    // put another room there, or none. A straight line is drawn only when the vnums agree;
    // otherwise the exit becomes a stub.
    const PlacedRoom* next = p_.at(at.x + kDx[d], at.y + kDy[d]);
    const bool door = wldfile::isDoor(x.doorFlag);
    if (next && next->vnum == x.toRoom) {
      // Cannot fail, since the placed rooms and byVnum_ are built from the same list.
      const std::size_t j = byVnum_.at(next->vnum);
      const Exit* back = wldfile::exitTo(z_.rooms[j], wldfile::reverseDirection(d));
      const bool twoWay = back && back->toRoom == r.vnum;
      // The two exits of a two-way pair would draw the same line, so the east or south one draws
      // it and the north or west one leaves just its title. A one-way exit has no partner to rely
      // on and is drawn in any direction.
      if (twoWay && (d == 0 || d == 3)) {
        return s + exitTitle(r, x, "drawn with the way back") + "</g>\n";
      }
      const auto [x1, y1] = edge(i, d);
      const auto [x2, y2] = edge(j, wldfile::reverseDirection(d));
      s += exitTitle(r, x, twoWay ? "both ways" : "one way");
      s += "<line x1=\"" + num(x1) + "\" y1=\"" + num(y1) + "\" x2=\"" + num(x2) + "\" y2=\"" +
           num(y2) + "\" stroke=\"#333333\" stroke-width=\"1.5\"" +
           (twoWay ? "" : " stroke-dasharray=\"5,3\" marker-end=\"url(#arrow)\"") + "/>";
      // `back` may be null, and twoWay must be tested first because it implies that it is not.
      const bool backDoor = twoWay && wldfile::isDoor(back->doorFlag);
      if (door || backDoor) {
        // The pair shares one mark, so a lock on either side shows.
        const bool isLocked = locked(r.vnum, d) || (twoWay && locked(next->vnum, back->direction));
        // This side's key wins. If this side has no door or no key, the key of a door on the way
        // back is used, which may itself be -1; with no door there either, the result is -1.
        const int key = door && x.key != -1 ? x.key : backDoor ? back->key : -1;
        s += this->door((x1 + x2) / 2, (y1 + y2) / 2, d == 1 || d == 3, isLocked, key);
      }
      return s + "</g>\n";
    }
    // A stub: the exit leads elsewhere than the room beside it on the grid.
    const auto [x1, y1] = edge(i, d);
    const int x2 = x1 + kDx[d] * kStub, y2 = y1 + kDy[d] * kStub;
    // An exit to -1 leads nowhere and does not count as leaving, so its stub stays dark and is
    // labelled "nowhere".
    const bool leaves = x.toRoom != -1 && !inZone(x.toRoom);
    s += exitTitle(r, x, leaves ? "leaves the zone" : "");
    s += "<line class=\"stub\" x1=\"" + num(x1) + "\" y1=\"" + num(y1) + "\" x2=\"" + num(x2) +
         "\" y2=\"" + num(y2) + "\" stroke=\"" + (leaves ? "#1565c0" : "#333333") +
         "\" stroke-width=\"1.5\" marker-end=\"url(#arrow)\"/>";
    if (door) s += this->door((x1 + x2) / 2, (y1 + y2) / 2, d == 1 || d == 3, locked(r.vnum, d), x.key);
    // Places the label clear of the arrow's tip: beyond it for east and west, where the west label
    // is anchored at its end so that it grows away from the box, and to its right for north and
    // south.
    const int tx = d == 1 ? x2 + 2 : d == 3 ? x2 - 2 : x2 + 4;
    const int ty = d == 0 ? y2 + 4 : d == 2 ? y2 + 2 : y2 - 4;
    s += "<text x=\"" + num(tx) + "\" y=\"" + num(ty) + "\" font-size=\"9\"" +
         (d == 3 ? " text-anchor=\"end\"" : "") + " fill=\"" + (leaves ? "#1565c0" : "#333333") +
         "\">" + where(x.toRoom, true) + "</text>";
    return s + "</g>\n";
  }

  // Call after all the boxes are written, since the sets it lists are filled there, and before
  // legendHeight_ is read.
  std::string legend(int top) {
    std::string s = "<g class=\"legend\">";
    int y = top + 4;
    s += "<text x=\"" + num(kPad) + "\" y=\"" + num(y + 10) +
         "\" font-size=\"12\" font-weight=\"bold\">Legend</text>";
    y += 18;
    // The mark is built as an argument, before the call moves y down, so mark and words land on
    // the same row. Both go in as markup, unescaped.
    const auto row = [&](const std::string& mark, const std::string& words) {
      s += mark + "<text x=\"" + num(kPad + 44) + "\" y=\"" + num(y + 10) +
           "\" font-size=\"10\">" + words + "</text>";
      y += 15;
    };
    const auto lineMark = [&](std::string_view extra) {
      return "<line x1=\"" + num(kPad) + "\" y1=\"" + num(y + 6) + "\" x2=\"" + num(kPad + 36) +
             "\" y2=\"" + num(y + 6) + "\" stroke-width=\"1.5\" " + std::string(extra) + "/>";
    };
    row(lineMark("stroke=\"#333333\""), "an exit both ways");
    row(lineMark("stroke=\"#333333\" stroke-dasharray=\"5,3\" marker-end=\"url(#arrow)\""),
        "an exit one way");
    row(lineMark("stroke=\"#1565c0\" marker-end=\"url(#arrow)\""),
        "an exit that leaves the zone, with the room (and zone) it leads to");
    // Centred at 18, the middle of the 36-pixel sample lines above; the -1 keeps a key number out
    // of the sample.
    row(door(kPad + 18, y + 6, true, false, -1), "a door; with its key's vnum when it has a keyhole");
    row(door(kPad + 18, y + 6, true, true, -1), "a door the zone's resets close and lock");
    row("", "up N, down N: the exits up and down, marked in the room");
    for (int sector : sectorsUsed_) {
      row("<rect x=\"" + num(kPad + 13) + "\" y=\"" + num(y + 1) +
              "\" width=\"10\" height=\"10\" fill=\"" + sectorColour(sector) +
              "\" stroke=\"#555555\" stroke-width=\"0.5\"/>",
          "sector " + std::string(wldfile::sectorName(sector)));
    }
    for (int bit : flagsUsed_) {
      row("<text x=\"" + num(kPad + 14) + "\" y=\"" + num(y + 10) +
              "\" font-size=\"9\" fill=\"#555555\">" + std::string(1, static_cast<char>('a' + bit)) +
              "</text>",
          "flag " + std::string(wldfile::roomFlagName(bit)) +
              (bit == 1 ? " (the room's box drawn red)" : ""));
    }
    // y already stands one row past the last, and kPad adds the bottom margin. The heading takes
    // 22 and the six fixed rows 90, so a legend without sectors or flags is 22 + 90 + 20 = 132
    // high, and a further row adds 15.
    legendHeight_ = y - top + kPad;
    return s + "</g>\n";
  }
};

}  // namespace

// The temporary drawing refers to `zone` only until the end of this expression; the string is
// returned by value.
std::string zoneMapSvg(const ZoneMapInput& zone) { return ZoneDrawing(zone).draw(); }

// Lays the zones out first, since the links need their centres, then writes the links before the
// boxes so that the boxes cover the line ends.
std::string worldMapSvg(const std::vector<ZoneBox>& given, const std::vector<ZoneLink>& links) {
  constexpr int kColumns = 6, kW = 190, kH = 64, kGapX = 60, kGapY = 56;
  std::vector<ZoneBox> zones = given;
  // Stable, so zones with equal numbers keep the order they were given in.
  std::stable_sort(zones.begin(), zones.end(),
                   [](const ZoneBox& a, const ZoneBox& b) { return a.number < b.number; });
  std::map<int, std::pair<int, int>> centre;
  for (std::size_t i = 0; i < zones.size(); ++i) {
    // Fills rows from the left: index 7 gives column 1, row 1, with its centre at x = 20 + 250 +
    // 95 = 365 and y = 64 + 120 + 32 = 216.
    const int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
    centre.emplace(zones[i].number, std::pair{kPad + col * (kW + kGapX) + kW / 2,
                                              kPad + kTitleHeight + row * (kH + kGapY) + kH / 2});
  }
  const int columns = std::min<int>(kColumns, std::max<int>(1, static_cast<int>(zones.size())));
  // Rounded up, so seven zones take two rows and none take zero. The width above counts at least
  // one column and drops the gap after the last, and the 400 leaves room for the title.
  const int rows = (static_cast<int>(zones.size()) + kColumns - 1) / kColumns;
  const int width = std::max(2 * kPad + columns * (kW + kGapX) - kGapX, 400);
  const int height = kPad + kTitleHeight + rows * (kH + kGapY) + kPad;
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(width) + "\" height=\"" +
         num(height) + "\" viewBox=\"0 0 " + num(width) + " " + num(height) +
         "\" font-family=\"DejaVu Sans, Liberation Sans, Arial, sans-serif\">\n";
  out += "<rect x=\"0\" y=\"0\" width=\"" + num(width) + "\" height=\"" + num(height) +
         "\" fill=\"#ffffff\"/>\n";
  int rooms = 0;
  for (const ZoneBox& z : zones) rooms += z.rooms;
  out += "<text class=\"title\" x=\"" + num(kPad) + "\" y=\"" + num(kPad + 14) +
         "\" font-size=\"18\" font-weight=\"bold\">The world: " +
         num(static_cast<int>(zones.size())) + " zones, " + num(rooms) + " rooms</text>\n";
  for (const ZoneLink& l : links) {
    const auto a = centre.find(l.from), b = centre.find(l.to);
    // Skips a link whose zone has no box, as there is no centre to draw to, and a zone's link to
    // itself.
    if (a == centre.end() || b == centre.end() || l.from == l.to) continue;
    const auto [x1, y1] = a->second;
    const auto [x2, y2] = b->second;
    out += "<g class=\"link\" data-from=\"" + num(l.from) + "\" data-to=\"" + num(l.to) +
           "\" data-exits=\"" + num(l.exits) + "\"><title>zones " + num(l.from) + " and " +
           num(l.to) + ": " + num(l.exits) + (l.exits == 1 ? " exit" : " exits") + "</title>";
    out += "<line x1=\"" + num(x1) + "\" y1=\"" + num(y1) + "\" x2=\"" + num(x2) + "\" y2=\"" +
           num(y2) + "\" stroke=\"#5c6bc0\" stroke-width=\"" +
           num(std::min(1 + l.exits / 4, 6)) + "\"/>";
    // The count sits on a white plate at the middle of the line so that the line does not run
    // through the digits.
    out += "<rect x=\"" + num((x1 + x2) / 2 - 12) + "\" y=\"" + num((y1 + y2) / 2 - 8) +
           "\" width=\"24\" height=\"14\" rx=\"3\" fill=\"#ffffff\" stroke=\"#5c6bc0\"/>";
    out += "<text x=\"" + num((x1 + x2) / 2) + "\" y=\"" + num((y1 + y2) / 2 + 3) +
           "\" font-size=\"9\" text-anchor=\"middle\">" + num(l.exits) + "</text></g>\n";
  }
  for (const ZoneBox& z : zones) {
    // Always found, because the first loop entered the number of each zone in this same list. The
    // box's corner is then worked back from the centre.
    const auto [cx, cy] = centre.at(z.number);
    const int x = cx - kW / 2, y = cy - kH / 2;
    out += "<g class=\"zone\" data-zone=\"" + num(z.number) + "\"><title>zone " + num(z.number) +
           ": " + markupText(z.name, 80) + "</title>";
    out += "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(kW) + "\" height=\"" +
           num(kH) + "\" rx=\"6\" fill=\"#e8eaf6\" stroke=\"#283593\" stroke-width=\"1.5\"/>";
    out += "<text x=\"" + num(x + 8) + "\" y=\"" + num(y + 18) +
           "\" font-size=\"12\" font-weight=\"bold\">Zone " + num(z.number) + "</text>";
    out += "<text x=\"" + num(x + 8) + "\" y=\"" + num(y + 36) + "\" font-size=\"10\">" +
           markupText(z.name, 30) + "</text>";
    out += "<text x=\"" + num(x + 8) + "\" y=\"" + num(y + 54) + "\" font-size=\"10\" "
           "fill=\"#555555\">" + num(z.rooms) + (z.rooms == 1 ? " room" : " rooms") +
           "</text></g>\n";
  }
  return out + "</svg>\n";
}

}  // namespace qm::worldmap
