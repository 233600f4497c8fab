// The main menu's C: the zone's present shops into the server's shop file, then what the server
// will make of that file.
#include <algorithm>
#include <filesystem>

#include "cli/command_line.h"
#include "console/files.h"
#include "mobfile/reader.h"
#include "objfile/reader.h"
#include "wldfile/reader.h"
#include "worldcheck/known_world.h"
#include "worldcheck/shop_references.h"
#include "zonfile/reader.h"
#include "console/number_form.h"
#include "shell/compile_screen.h"
#include "shell/work_files.h"
#include "shop/store/shop_files.h"
#include "shop/store/store.h"
#include "shpfile/checker.h"
#include "shpfile/reader.h"
#include "shpfile/writer.h"

namespace qm {

// Turns the shops in use into shop-file text and gathers what the checkers say of it, for the
// editor's warnings as well as for the compile screens. knownShopWorld reads the rooms, mobiles,
// objects and zones once and keeps them in m, and later calls return the same object until
// knownRead is cleared. Both compile commands clear it first, then hand compileBlocks the
// neighbouring blocks, if there are any. Shop numbers come from a shop's place in the table, so
// empty places leave gaps and the others keep their numbers.
const worldcheck::ShopWorld& knownShopWorld(ShopModule& m) {
  if (m.knownRead) return m.known;
  // Set before the reading starts, so even a world found empty is not looked for again on the next
  // screen.
  m.knownRead = true;
  // The world set (Other Options, or the configuration) is the whole world.
  const worldcheck::WorldOfSetting w = worldcheck::worldOfSetting(worldSetting(m.settings));
  if (w.world) {
    m.known = worldcheck::shopWorldOf(w.world->rooms, w.world->mobiles, w.world->objects,
                                      w.world->zones);
    return m.known;
  }
  // Without a world setting, the known world is pieced together from the files in the compiled
  // directories; several files of one kind are all kept.
  std::vector<wldfile::RoomFile> rooms;
  std::vector<mobfile::MobileFile> mobiles;
  std::vector<objfile::ObjectFile> objects;
  std::vector<zonfile::ZoneFile> zones;
  for (const std::filesystem::path& dir : compiledWorldDirectories(m)) {
    for (const cli::WorldFileRead& f : cli::worldFilesIn(dir, {".wld", ".mob", ".obj", ".zon"})) {
      if (f.extension == ".wld") rooms.push_back(wldfile::readRoomFile(f.bytes, f.name));
      if (f.extension == ".mob") mobiles.push_back(mobfile::readMobileFile(f.bytes, f.name));
      if (f.extension == ".obj") objects.push_back(objfile::readObjectFile(f.bytes, f.name));
      if (f.extension == ".zon") zones.push_back(zonfile::readZoneFile(f.bytes, f.name));
    }
  }
  // The false is passed only for this pieced-together world, which holds just what has been
  // compiled so far, not for the whole world above.
  m.known = worldcheck::shopWorldOf(rooms, mobiles, objects, zones, false);
  return m.known;
}

// Checks one record without touching it, whether or not its place is in use. It goes through text
// and back, so the references judged are those the file would carry; checkerWords uses it for
// answers not yet stored.
std::vector<shpfile::Diagnostic> shopReferenceProblems(ShopModule& m, const ShopRecord& r, int n) {
  ShopRecord shop = r;
  shop.inUse = true;
  const std::string text =
      shpfile::shopFileText({fileShop(shop, shopNumber(m.settings.vnumBase, n))});
  return worldcheck::checkShopReferences({shpfile::readShopFile(text, "")}, knownShopWorld(m));
}

// Returns the end of a sentence for the caller to put after the typed text, or an empty string
// when the factor will do.
std::string shopFactorRefusal(std::string_view text) {
  if (text.empty()) return "is empty";
  if (!shpfile::plainDecimal(text)) return "is not a plain decimal such as 1.3";
  // The point counts too: 20 characters pass, 21 are refused.
  if (text.size() > 20) return "has more digits than a factor needs";
  return "";
}

std::string shopFileName(float vnumBase) { return bareNumberText(vnumBase) + ".shp"; }

std::vector<shpfile::Shop> presentShops(float vnumBase, const ShopTable& table) {
  std::vector<shpfile::Shop> shops;
  // Places count from 1, so entry 0 of the table is not read. With places 1 and 3 in use, two
  // shops come out, still numbered as 1 and 3.
  for (int n = 1; n <= kShops; ++n) {
    if (table[n].inUse) shops.push_back(fileShop(table[n], shopNumber(vnumBase, n)));
  }
  return shops;
}

std::string shopFileTextOf(float vnumBase, const ShopTable& table, std::string_view eol) {
  return shpfile::shopFileText(presentShops(vnumBase, table), eol);
}

// Judges the file by itself; the references to rooms, mobiles and objects are not looked at here.
std::vector<shpfile::Diagnostic> checkCompiledShops(const std::string& bytes,
                                                    const std::string& name) {
  return shpfile::checkShopFile(shpfile::readShopFile(bytes, name));
}

namespace {

// The zone's blocks into one shop file: the block in memory and the work files of the others.
// The first shop of each block brings the marker that makes the file v3; in a zone of several
// blocks the later ones are texts the server passes over.
void compileBlocks(ShopModule& m, const std::vector<NeighbourBlock>& others) {
  static const TableCompile<ShopTable> kTable{
      "", "shop work file", kShops,
      [](const std::vector<std::string>& lines, float& vnumBase, ShopTable& table,
         std::string& why) {
        WorkFileProblem problem;
        if (parseShopWorkFile(lines, vnumBase, table, problem)) return true;
        why = shopProblemLine(problem);
        return false;
      },
      [](const ShopTable& table, float vnumBase, int n, std::vector<std::string>& lines) {
        // False tells the compile that this place gives no lines.
        if (!table[n].inUse) return false;
        lines = shpfile::shopLines(fileShop(table[n], shopNumber(vnumBase, n)));
        bool first = true;
        // Stays true only if no earlier place is in use: with shops 3 and 5, shop 3 brings the
        // marker and shop 5 doesn't.
        for (int before = 1; before < n; ++before) first = first && !table[before].inUse;
        if (first) lines.insert(lines.begin(), std::string(shpfile::kV3Marker));
        return true;
      }};
  // Fetched before the compile starts; the check below holds a reference to it.
  const worldcheck::ShopWorld& world = knownShopWorld(m);
  compileOnScreen(m,
                  {".shp", "$~", "shop", "shops", tableParts(m, kTable, m.table, others), nullptr,
                   [&world](const std::string& text, const std::string& fileName) {
                     const shpfile::ShopFile file = shpfile::readShopFile(text, fileName);
                     std::vector<shpfile::Diagnostic> problems = shpfile::checkShopFile(file);
                     const auto references = worldcheck::checkShopReferences({file}, world);
                     problems.insert(problems.end(), references.begin(), references.end());
                     // Puts the two checkers' problems in the order of the file's lines. The sort
                     // is stable, so on one line the file's own problems stay ahead of those about
                     // references.
                     std::stable_sort(problems.begin(), problems.end(),
                                      [](const auto& a, const auto& b) { return a.line < b.line; });
                     return problems;
                   }},
                  others);
}

}  // namespace

void compileShopFile(ShopModule& m) {
  // Makes the check read the world anew, so that files compiled since the last reading count.
  m.knownRead = false;
  compileBlocks(m, {});
}

void compileShopBlocks(ShopModule& m) {
  m.knownRead = false;
  // The neighbours are found first and then compiled along with the block in memory, by the same
  // code as a single block.
  compileWithNeighbourBlocks(m, [&](const auto& others) { compileBlocks(m, others); });
}

}  // namespace qm
