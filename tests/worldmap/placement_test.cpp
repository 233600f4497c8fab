#include "worldmap/placement.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace qm::worldmap {
namespace {

constexpr int N = 0, E = 1, S = 2, W = 3, U = 4, D = 5;

struct Link {
  int from, direction, to;
};

std::vector<RoomLinks> roomsOf(std::vector<int> vnums, std::vector<Link> links) {
  std::vector<RoomLinks> rooms;
  for (int v : vnums) rooms.push_back(RoomLinks{v, {-1, -1, -1, -1, -1, -1}});
  for (const Link& l : links) {
    for (RoomLinks& r : rooms) {
      if (r.vnum == l.from) r.to[l.direction] = l.to;
    }
  }
  return rooms;
}

// Both ways: a street.
void street(std::vector<Link>& links, int a, int direction, int b) {
  links.push_back({a, direction, b});
  links.push_back({b, (direction + 2) % 4, a});
}

std::pair<int, int> cellOf(const Placement& p, int vnum) {
  const PlacedRoom* r = p.of(vnum);
  EXPECT_NE(r, nullptr) << vnum;
  return r ? std::pair{r->x, r->y} : std::pair{-99, -99};
}

// Every room given has a cell inside the drawing, and no two rooms share one.
void expectSound(const Placement& p, std::size_t rooms) {
  ASSERT_EQ(p.rooms.size(), rooms);
  std::set<std::pair<int, int>> cells;
  for (const PlacedRoom& r : p.rooms) {
    EXPECT_TRUE(cells.insert({r.x, r.y}).second) << "two rooms in " << r.x << "," << r.y;
    EXPECT_GE(r.x, 0);
    EXPECT_GE(r.y, 0);
    EXPECT_LT(r.x, p.width);
    EXPECT_LT(r.y, p.height);
  }
}

TEST(Placement, StreetsBothWaysLandOnTheirGridNorthUpEastRight) {
  // 3001 3002 3003
  // 3004 3005 3006
  std::vector<Link> links;
  street(links, 3001, E, 3002);
  street(links, 3002, E, 3003);
  street(links, 3004, E, 3005);
  street(links, 3005, E, 3006);
  street(links, 3001, S, 3004);
  street(links, 3002, S, 3005);
  street(links, 3003, S, 3006);
  const Placement p = placeRooms(roomsOf({3005, 3001, 3002, 3003, 3004, 3006}, links));
  expectSound(p, 6);
  EXPECT_EQ(p.parts, 1);
  EXPECT_EQ(p.width, 3);
  EXPECT_EQ(p.height, 2);
  const auto [x, y] = cellOf(p, 3001);
  EXPECT_EQ(cellOf(p, 3003), std::pair(x + 2, y));
  EXPECT_EQ(cellOf(p, 3004), std::pair(x, y + 1));
  EXPECT_EQ(cellOf(p, 3006), std::pair(x + 2, y + 1));
  // The rooms come back in the order given.
  EXPECT_EQ(p.rooms[0].vnum, 3005);
}

TEST(Placement, AOneWayExitTakesNoCellThatAStreetsRoomBelongsIn) {
  // 3001-3002-3003 both ways; 3009 leads one way east into 3001 and 3003 leads one way north
  // to 3009: were one-way exits followed first, 3009 could take a street's cell.
  std::vector<Link> links;
  street(links, 3001, E, 3002);
  street(links, 3002, E, 3003);
  links.push_back({3009, E, 3001});
  links.push_back({3003, N, 3009});
  const Placement p = placeRooms(roomsOf({3001, 3002, 3003, 3009}, links));
  expectSound(p, 4);
  const auto [x, y] = cellOf(p, 3001);
  EXPECT_EQ(cellOf(p, 3002), std::pair(x + 1, y));
  EXPECT_EQ(cellOf(p, 3003), std::pair(x + 2, y));
  // The one-way room is beside the street all the same, west of the room it leads into.
  EXPECT_EQ(cellOf(p, 3009), std::pair(x - 1, y));
}

TEST(Placement, RoomsAPlainGridCannotHoldGetCellsOfTheirOwn) {
  struct Case {
    const char* what;
    std::vector<int> vnums;
    std::vector<Link> links;
    int parts;
  };
  std::vector<Link> loop;  // four rooms round a square, and a fifth that claims a taken cell
  street(loop, 1, E, 2);
  street(loop, 2, S, 3);
  street(loop, 3, W, 4);
  street(loop, 4, N, 1);
  street(loop, 2, E, 5);
  loop.push_back({3, E, 5});  // 5 is east of 2, so 3's exit east to it cannot be a line
  std::vector<Link> crossing;  // a corridor that comes back onto its own start
  street(crossing, 10, E, 11);
  street(crossing, 11, S, 12);
  street(crossing, 12, W, 13);
  street(crossing, 13, N, 15);  // the cell north of 13 is 10's: 15 starts a part of its own
  const std::vector<Case> cases = {
      {"a square and a room two of its corners lead to", {1, 2, 3, 4, 5}, loop, 1},
      {"a corridor that comes back onto its start", {10, 11, 12, 13, 15}, crossing, 2},
      {"rooms reached by up and down only", {20, 21, 22},
       {{20, U, 21}, {21, D, 20}, {21, U, 22}, {22, D, 21}}, 3},
      {"rooms no exit reaches", {30, 31, 32}, {}, 3},
      {"two rooms of one vnum", {40, 40, 41}, {{40, E, 41}, {41, W, 40}}, 2},
      {"exits out of the zone", {50, 51}, {{50, E, 9999}, {51, N, 50}, {50, S, 51}}, 1},
      {"two rooms leading into one cell", {60, 61, 62}, {{61, S, 60}, {62, S, 60}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Placement p = placeRooms(roomsOf(c.vnums, c.links));
    expectSound(p, c.vnums.size());
    EXPECT_EQ(p.parts, c.parts);
    // The same rooms give the same placement.
    const Placement again = placeRooms(roomsOf(c.vnums, c.links));
    for (std::size_t i = 0; i < p.rooms.size(); ++i) {
      EXPECT_EQ(p.rooms[i].x, again.rooms[i].x);
      EXPECT_EQ(p.rooms[i].y, again.rooms[i].y);
    }
  }
}

TEST(Placement, PartsShareARowUpToTheWidthGivenAndNoFurther) {
  // A corridor of `first` rooms, then one of `second`: a free cell between them when they
  // share a row.
  const auto corridors = [](int first, int second) {
    std::vector<int> vnums;
    std::vector<Link> links;
    for (int i = 0; i < first; ++i) vnums.push_back(100 + i);
    for (int i = 0; i < second; ++i) vnums.push_back(200 + i);
    for (int i = 0; i + 1 < first; ++i) street(links, 100 + i, E, 101 + i);
    for (int i = 0; i + 1 < second; ++i) street(links, 200 + i, E, 201 + i);
    return roomsOf(vnums, links);
  };
  const Placement fits = placeRooms(corridors(3, 4), 8);  // 3 + 1 + 4 = 8
  EXPECT_EQ(fits.parts, 2);
  EXPECT_EQ(cellOf(fits, 200), std::pair(4, 0));
  EXPECT_EQ(fits.width, 8);
  EXPECT_EQ(fits.height, 1);
  const Placement past = placeRooms(corridors(3, 5), 8);  // 3 + 1 + 5 = 9
  EXPECT_EQ(cellOf(past, 200), std::pair(0, 2));
  EXPECT_EQ(past.width, 5);
  EXPECT_EQ(past.height, 3);
  // A part wider than the row stands on a row of its own.
  const Placement wide = placeRooms(corridors(10, 1), 8);
  expectSound(wide, 11);
  EXPECT_EQ(cellOf(wide, 200), std::pair(0, 2));
}

}  // namespace
}  // namespace qm::worldmap
