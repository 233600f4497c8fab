// The main menu's C: the zone into the server's zone file, named after the zone, then what
// the server will make of that file, against the world files known.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "mobfile/reader.h"
#include "objfile/reader.h"
#include "shell/compile_screen.h"
#include "shell/work_files.h"
#include "wldfile/reader.h"
#include "zone/store/store.h"
#include "worldcheck/known_world.h"
#include "zone/store/zone_files.h"
#include "zonfile/checker.h"
#include "zonfile/writer.h"

namespace fs = std::filesystem;

namespace qm {

void addWorldFilesOf(zonfile::WorldFacts& world, const fs::path& dir) {
  for (const cli::WorldFileRead& f : cli::worldFilesIn(dir, {".wld", ".mob", ".obj"})) {
    if (f.extension == ".wld") zonfile::addRooms(world, wldfile::readRoomFile(f.bytes, f.name));
    if (f.extension == ".mob") {
      zonfile::addMobiles(world, mobfile::readMobileFile(f.bytes, f.name));
    }
    if (f.extension == ".obj") {
      zonfile::addObjects(world, objfile::readObjectFile(f.bytes, f.name));
    }
  }
}

const zonfile::WorldFacts& knownWorld(ZoneModule& m) {
  if (m.knownRead) return m.known;
  m.known = {};
  m.knownWhy.clear();
  m.knownRead = true;
  // The world set is the whole world; one that cannot be read is said on the report.
  const worldcheck::WorldOfSetting w = worldcheck::worldOfSetting(worldSetting(m.settings));
  if (w.world) {
    m.known = worldcheck::worldFacts(*w.world);
    return m.known;
  }
  m.knownWhy = w.why;
  for (const fs::path& dir : compiledWorldDirectories(m)) addWorldFilesOf(m.known, dir);
  return m.known;
}

void compileZoneFile(ZoneModule& m) {
  m.zone.number = static_cast<int>(m.settings.vnumBase);
  m.knownRead = false;
  const zonfile::WorldFacts& world = knownWorld(m);
  compileOnScreen(m,
                  {".zon", "", "command", "commands",
                   [&](std::string_view eol, std::vector<BlockPart>& parts, int& entries) {
                     std::string text;
                     for (const std::string& line : zonfile::zoneLines(m.zone, world.names())) {
                       (text += line) += eol;
                     }
                     entries = static_cast<int>(m.zone.commands.size());
                     parts.push_back({m.zone.number, "the zone in memory", std::move(text)});
                     return true;
                   },
                   nullptr,
                   [&](const std::string& text, const std::string& name) {
                     auto problems =
                         zonfile::checkZoneFile(zonfile::readZoneFile(text, name), world);
                     // A world set that cannot be read is said first.
                     if (!m.knownWhy.empty()) {
                       problems.insert(problems.begin(),
                                       worldcheck::worldUnreadProblem(name, m.knownWhy));
                     }
                     return problems;
                   },
                   true},
                  {});
}

}  // namespace qm
