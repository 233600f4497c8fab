// A generated world of the server's files for the bench of the whole-world check, its texts
// as long as the stock world's (a room's description four lines, a mobile's two): at scale 1,
// 2,000 rooms, 700 objects, 600 mobiles, 30 zones and 50 shops, and every count times the
// scale at a larger one. Each zone holds its share of each kind, its rooms linked in a row
// east and west with one locked door, its mobiles loaded into its rooms with gear, its shops'
// keepers given their products. The server would boot it without a complaint.
#pragma once

#include <filesystem>

namespace bench {

struct WorldCounts {
  int rooms = 0;
  int objects = 0;
  int mobiles = 0;
  int zones = 0;
  int shops = 0;
  int entries() const { return rooms + objects + mobiles + zones + shops; }
};

// The counts at a scale.
WorldCounts worldCountsAt(int scale);

// Writes the world directory (zon, wld, mob, obj, shp, each with its index) into `world`.
void writeGeneratedWorld(const std::filesystem::path& world, int scale);

// One object file of `entries` objects shaped as the world's, 100 a zone from zone 1 on.
void writeObjectFile(const std::filesystem::path& file, int entries);

}  // namespace bench
