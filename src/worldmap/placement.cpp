#include "worldmap/placement.h"

#include <algorithm>
#include <deque>
#include <map>
#include <utility>

namespace qm::worldmap {

namespace {

constexpr int kDx[] = {0, 1, 0, -1};
constexpr int kDy[] = {-1, 0, 1, 0};
constexpr int kReverse[] = {2, 3, 0, 1};

struct Part {
  std::vector<std::size_t> members;  // indexes of the rooms given
  int minX = 0, minY = 0, maxX = 0, maxY = 0;
  int width() const { return maxX - minX + 1; }
  int height() const { return maxY - minY + 1; }
};

}  // namespace

const PlacedRoom* Placement::at(int x, int y) const {
  for (const PlacedRoom& r : rooms) {
    if (r.x == x && r.y == y) return &r;
  }
  return nullptr;
}

const PlacedRoom* Placement::of(int vnum) const {
  for (const PlacedRoom& r : rooms) {
    if (r.vnum == vnum) return &r;
  }
  return nullptr;
}

Placement placeRooms(const std::vector<RoomLinks>& rooms, int maxWidth) {
  Placement p;
  p.rooms.resize(rooms.size());
  // The first room of a vnum is the one placed; a second of the same vnum gets a cell of its own.
  std::map<int, std::size_t> byVnum;
  for (std::size_t i = 0; i < rooms.size(); ++i) byVnum.emplace(rooms[i].vnum, i);
  // Who leads into each room, so that a room with only a one-way exit into the part joins it.
  std::map<int, std::vector<std::pair<std::size_t, int>>> into;
  for (std::size_t i = 0; i < rooms.size(); ++i) {
    for (int d = 0; d < 4; ++d) {
      if (rooms[i].to[d] != -1) into[rooms[i].to[d]].push_back({i, d});
    }
  }
  std::vector<std::size_t> order(rooms.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return rooms[a].vnum < rooms[b].vnum; });

  std::vector<bool> placed(rooms.size(), false);
  std::vector<Part> parts;
  for (std::size_t seed : order) {
    if (placed[seed]) continue;
    Part part;
    std::map<std::pair<int, int>, std::size_t> cells;
    auto put = [&](std::size_t i, int x, int y) {
      placed[i] = true;
      p.rooms[i] = {rooms[i].vnum, x, y, static_cast<int>(parts.size())};
      cells[{x, y}] = i;
      part.members.push_back(i);
      part.minX = std::min(part.minX, x);
      part.maxX = std::max(part.maxX, x);
      part.minY = std::min(part.minY, y);
      part.maxY = std::max(part.maxY, y);
    };
    put(seed, 0, 0);
    // Exits that lead both ways first, so that a one-way exit never takes the cell a street's
    // next room belongs in; then, round after round, one-way exits out of and into the part.
    std::deque<std::size_t> queue{seed};
    auto offer = [&](std::size_t i, int x, int y) {
      if (placed[i] || cells.count({x, y})) return false;
      put(i, x, y);
      queue.push_back(i);
      return true;
    };
    const auto mutual = [&](std::size_t a, int d, std::size_t b) {
      return rooms[b].to[kReverse[d]] == rooms[a].vnum;
    };
    for (bool oneWay = false;; oneWay = true) {
      while (!queue.empty()) {
        const std::size_t at = queue.front();
        queue.pop_front();
        const int x = p.rooms[at].x, y = p.rooms[at].y;
        for (int d = 0; d < 4; ++d) {
          const auto to = byVnum.find(rooms[at].to[d]);
          if (to != byVnum.end() && mutual(at, d, to->second)) {
            offer(to->second, x + kDx[d], y + kDy[d]);
          }
        }
      }
      if (oneWay && queue.empty()) {
        bool more = false;
        for (std::size_t at : std::vector<std::size_t>(part.members)) {
          const int x = p.rooms[at].x, y = p.rooms[at].y;
          for (int d = 0; d < 4; ++d) {
            const auto to = byVnum.find(rooms[at].to[d]);
            if (to != byVnum.end()) more |= offer(to->second, x + kDx[d], y + kDy[d]);
          }
          if (const auto from = into.find(rooms[at].vnum); from != into.end()) {
            for (const auto& [i, d] : from->second) more |= offer(i, x - kDx[d], y - kDy[d]);
          }
        }
        if (!more) break;
      }
    }
    parts.push_back(std::move(part));
  }

  // The parts in rows, each moved so that its top left cell is where the row puts it.
  int rowX = 0, rowY = 0, rowHeight = 0;
  for (const Part& part : parts) {
    if (rowX > 0 && rowX + part.width() > maxWidth) {
      rowY += rowHeight + 1;
      rowX = 0;
      rowHeight = 0;
    }
    for (std::size_t i : part.members) {
      p.rooms[i].x += rowX - part.minX;
      p.rooms[i].y += rowY - part.minY;
    }
    p.width = std::max(p.width, rowX + part.width());
    p.height = std::max(p.height, rowY + part.height());
    rowX += part.width() + 1;
    rowHeight = std::max(rowHeight, part.height());
  }
  p.parts = static_cast<int>(parts.size());
  return p;
}

}  // namespace qm::worldmap
