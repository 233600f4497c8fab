// The main menu's C: the zone into the server's zone file, named after the zone, then what
// the server will make of that file, against the world files known.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "mobfile/reader.h"
#include "objfile/reader.h"
#include "shell/compile_screen.h"
#include "wldfile/reader.h"
#include "zone/store/store.h"
#include "worldcheck/known_world.h"
#include "zone/store/zone_files.h"
#include "zonfile/checker.h"
#include "zonfile/writer.h"

namespace fs = std::filesystem;

namespace qm {

namespace {

std::string lowerExtension(const fs::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

}  // namespace

void addWorldFilesOf(zonfile::WorldFacts& world, const fs::path& dir) {
  std::error_code ec;
  std::vector<fs::path> files;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string ext = lowerExtension(it->path());
    if ((ext == ".wld" || ext == ".mob" || ext == ".obj") && it->is_regular_file(ec)) {
      files.push_back(it->path());
    }
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) {
    std::string bytes, why;
    if (!cli::readHostFile(f, bytes, why)) continue;
    const std::string ext = lowerExtension(f);
    const std::string name = f.filename().string();
    if (ext == ".wld") zonfile::addRooms(world, wldfile::readRoomFile(bytes, name));
    if (ext == ".mob") zonfile::addMobiles(world, mobfile::readMobileFile(bytes, name));
    if (ext == ".obj") zonfile::addObjects(world, objfile::readObjectFile(bytes, name));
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
  const ResolvedName work = resolveName(m.settings.workDrive + m.settings.workPath);
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  if (!work.failure) addWorldFilesOf(m.known, work.path);
  if (!ec && (work.failure || !fs::equivalent(work.path, here, ec))) addWorldFilesOf(m.known, here);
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
                   }},
                  {});
}

}  // namespace qm
