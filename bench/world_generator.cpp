/*
 * Writes a synthetic world as text, one file a zone for each kind and an index for each kind. The
 * totals for a scale are split among the zones, and each zone's share goes into a ZoneShape that
 * the writers of all its files read. They work out each other's entry numbers from its base alone,
 * so a change to one writer's numbering must be carried into the others. Nothing is random: one
 * scale gives the same bytes each time.
 */
#include "world_generator.h"

#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace bench {

namespace {

// The mobiles total in WorldCounts is not read when the files are written. It holds because 30
// zones of 20 make 600, so the two numbers must change together.
constexpr int kMobilesAZone = 20;
constexpr int kFirstMobileRoom = 10;  // mobile i stands in room base + 10 + i

// `total` spread over `zones`, the first ones taking one more.
int shareOf(int total, int zones, int zone) { return total / zones + (zone < total % zones ? 1 : 0); }

struct ZoneShape {
  int number = 0;
  int base = 0;
  int rooms = 0;
  int objects = 0;
  int shops = 0;
};

std::string vnum(int v) { return std::to_string(v); }

// Room base + i, its row of exits east and west, the first two rooms joined by a door.
void writeRooms(std::ofstream& out, const ZoneShape& z) {
  for (int i = 0; i < z.rooms; ++i) {
    const int v = z.base + i;
    // A description of the stock world's length: four lines of about seventy characters.
    out << "#" << v << "\nRoom " << v << " of zone " << z.number << "~\n"
        << "   A plain room of the generated world, with walls on every side and a\n"
        << "floor of worn grey flagstones.  Torches in iron brackets light the way, and\n"
        << "the smell of smoke and old dust hangs in the air.  Passages lead off to\n"
        << "the east and the west, where the rest of the zone waits for visitors.\n~\n"
        << z.number << " d 1\n";
    // The door between the first two rooms is written from both sides, with the zone's object base
    // + 0 as key. In zone 1, room 100 gets "1 100 101" and room 101 gets "1 100 100" back; the
    // other exits have 0 and -1 for no door and no key.
    if (i + 1 < z.rooms) {
      out << "D1\nThe way east.\n~\n" << (i == 0 ? "door~\n" : "~\n") << (i == 0 ? 1 : 0) << " "
          << (i == 0 ? vnum(z.base) : "-1") << " " << v + 1 << "\n";
    }
    if (i > 0) {
      out << "D3\nThe way west.\n~\n" << (i == 1 ? "door~\n" : "~\n") << (i == 1 ? 1 : 0) << " "
          << (i == 1 ? vnum(z.base) : "-1") << " " << v - 1 << "\n";
    }
    out << "S\n";
  }
}

// Object base + 0 is the zone's key; odd ones are swords, even ones bread.
void writeObjects(std::ofstream& out, const ZoneShape& z) {
  // More than 100 objects would run into the numbers of the next zone, whose base is 100 higher.
  for (int i = 0; i < z.objects; ++i) {
    const int v = z.base + i;
    out << "#" << v << "\n";
    if (i == 0) {
      out << "key iron~\nan iron key~\nAn iron key lies here.~\n~\n18 0 a\n0 0 0 0\n1 10 0\n";
    } else if (i % 2 == 1) {
      out << "sword short~\na short sword~\nA short sword lies here.~\n~\n5 g an\n0 2 4 3\n"
          << "8 " << 50 + i << " 5\nE\nsword short~\n"
          << "The blade is short and broad, its edge nicked from many fights.  The hilt\n"
          << "is wrapped in old leather, dark with the sweat of its owners.\n~\nA\n18 1\n";
    } else {
      out << "bread loaf~\na loaf of bread~\nA loaf of bread lies here.~\n~\n19 0 a\n10 0 0 0\n"
          << "1 " << 5 + i << " 1\nE\nloaf bread~\n"
          << "It smells fresh, its crust brown and crisp from the baker's oven.\n~\n";
    }
  }
}

void writeMobiles(std::ofstream& out, const ZoneShape& z) {
  for (int i = 0; i < kMobilesAZone; ++i) {
    const int v = z.base + i;
    out << "#" << v << "\nperson townsman~\nthe townsman~\nA townsman of zone " << z.number
        << " stands here.\n~\n"
        << "He looks like any other townsman of the zone: plain clothes, a plain face\n"
        << "and a plain manner.  He seems to be waiting for something, or someone.\n~\nbd 0 " << (i % 3) * 300 << " "
        << (i % 2 ? "E" : "S") << "\n" << 5 + i % 20 << " 15 5 2d8+" << 20 + i
        << " 1d4+1\n" << 10 * i << " " << 100 * i << "\n8 8 " << i % 3 << "\n";
    // Odd mobiles were given the letter E above, so their named values must follow and end with a
    // line E of their own. Both tests of i % 2 have to agree.
    if (i % 2) out << "Str: 15\nDex: 14\nE\n";
  }
}

// Two products a shop, none shared: in zone 1 shop 0 sells 102 and 103, shop 1 sells 104 and 105.
// The even number is bread and the odd one a sword, which fits the two kinds the shop file says
// are traded.
int productOf(const ZoneShape& z, int shop, int k) { return z.base + 2 + 2 * shop + k; }

void writeZone(std::ofstream& out, const ZoneShape& z) {
  out << "#" << z.number << "\nThe Generated Zone " << z.number << "~\n"
      << z.base << " " << z.base + 99 << " 30 2\n";
  // G and E act on the mobile of the M line before them, so each must follow its own M. The first
  // mobiles are the shopkeepers and get their products; the rest wield the sword base + 1.
  for (int i = 0; i < kMobilesAZone; ++i) {
    out << "M 0 " << z.base + i << " 1 " << z.base + kFirstMobileRoom + i << " townsman\n";
    if (i < z.shops) {
      for (int k = 0; k < 2; ++k) out << "G 1 " << productOf(z, i, k) << " 10\n";
    } else {
      out << "E 1 " << z.base + 1 << " 99 16 a short sword\n";
    }
  }
  // Both sides of the door are reset to locked. The S ends the commands and the $ the file, so the
  // caller adds no end line here.
  out << "O 0 " << z.base + 4 << " 1 " << z.base + 5 << " bread on the floor\n"
      << "D 0 " << z.base << " 1 2\nD 0 " << z.base + 1 << " 3 2\nS\n$\n";
}

void writeShops(std::ofstream& out, const ZoneShape& z) {
  out << "CircleMUD v3.0 Shop File~\n";
  // Keeper and room match the M lines of writeZone: in zone 1, shop 1 is kept by mobile 101 in
  // room 111.
  for (int s = 0; s < z.shops; ++s) {
    out << "#" << z.base + kFirstMobileRoom + s << "~\n"
        << productOf(z, s, 0) << "\n" << productOf(z, s, 1) << "\n-1\n1.2\n0.5\n"
        << "WEAPON\nFOOD loaf | bread\n-1\n"
        << "%s Sorry, I have none of that.~\n%s You have no such thing.~\n"
        << "%s I do not buy those.~\n%s I cannot afford that.~\n%s You cannot afford that.~\n"
        << "%s That will be %d coins.~\n%s Here are %d coins.~\n"
        << "0\n2\n" << z.base + s << "\n0\n" << z.base + kFirstMobileRoom + s << "\n-1\n"
        << "0\n28\n0\n0\n";
  }
  out << "$~\n";
}

}  // namespace

WorldCounts worldCountsAt(int scale) {
  return {2000 * scale, 700 * scale, 600 * scale, 30 * scale, 50 * scale};
}

void writeGeneratedWorld(const fs::path& world, int scale) {
  const WorldCounts c = worldCountsAt(scale);
  // The position in this list is the k that file(k) takes below.
  const char* kinds[] = {"zon", "wld", "mob", "obj", "shp"};
  std::ofstream index[5];
  for (int k = 0; k < 5; ++k) {
    fs::create_directories(world / kinds[k]);
    index[k].open(world / kinds[k] / "index", std::ios::binary);
  }
  for (int i = 0; i < c.zones; ++i) {
    ZoneShape z;
    z.number = i + 1;
    z.base = z.number * 100;
    // At scale 1 the first 20 zones get 67 rooms and the other ten 66, enough for the last
    // mobile's room at base + 29.
    z.rooms = shareOf(c.rooms, c.zones, i);
    z.objects = shareOf(c.objects, c.zones, i);
    z.shops = shareOf(c.shops, c.zones, i);
    const std::string stem = std::to_string(z.number);
    // Naming the file in the index and opening it are one step, so call this once a kind for each
    // zone. A kind left out for a zone is then left out of the index too.
    const auto file = [&](int k) {
      index[k] << stem << "." << kinds[k] << "\n";
      return std::ofstream(world / kinds[k] / (stem + "." + kinds[k]), std::ios::binary);
    };
    {
      std::ofstream out = file(0);
      writeZone(out, z);
    }
    {
      std::ofstream out = file(1);
      writeRooms(out, z);
      out << "$\n";
    }
    {
      std::ofstream out = file(2);
      writeMobiles(out, z);
      out << "$\n";
    }
    {
      std::ofstream out = file(3);
      writeObjects(out, z);
      out << "$\n";
    }
    if (z.shops > 0) {
      std::ofstream out = file(4);
      writeShops(out, z);
    }
  }
  for (std::ofstream& i : index) i << "$\n";
}

void writeObjectFile(const fs::path& file, int entries) {
  std::ofstream out(file, std::ios::binary);
  // 250 entries make zones 1, 2 and 3 with 100, 100 and 50 objects, numbered up to 349. Zero
  // entries leave just the end line.
  for (int zone = 1; entries > 0; ++zone) {
    ZoneShape z;
    z.number = zone;
    z.base = zone * 100;
    z.objects = entries < 100 ? entries : 100;
    writeObjects(out, z);
    entries -= z.objects;
  }
  out << "$\n";
}

}  // namespace bench
