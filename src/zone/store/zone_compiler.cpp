// The main menu's C: the zone into the server's zone file, named after the zone, then what
// the server will make of that file, against the world files known.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "mobfile/reader.h"
#include "objfile/reader.h"
#include "shell/command_line.h"
#include "shell/shell.h"
#include "wldfile/reader.h"
#include "zone/store/store.h"
#include "worldcheck/known_world.h"
#include "zone/store/zone_files.h"
#include "zonfile/checker.h"
#include "zonfile/writer.h"

namespace fs = std::filesystem;

namespace qm {

namespace {

constexpr int kZoneFile = 1;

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
  m.screenTitle = ": CompileFile";
  drawTitleBar(m);
  m.zone.number = static_cast<int>(m.settings.vnumBase);
  const std::string fileName = zoneFileName(m.zone.number);
  m.scratchText = fileName;
  m.knownRead = false;
  const zonfile::WorldFacts& world = knownWorld(m);
  const std::vector<std::string> lines = zonfile::zoneLines(m.zone, world.names());
  if (!m.opened(m.files.openWrite(kZoneFile, m.scratchText))) {
    m.con.printLine("Error! Aborting Compile");
    return;
  }
  m.files.setLineEnds(kZoneFile, serverLineEnds(m.settings));
  std::string written;
  for (const std::string& line : lines) {
    if (!m.files.writeLine(kZoneFile, line)) {
      m.con.printLine("Error! Aborting Compile");
      return;
    }
    written += line;
    written += lineEndText(serverLineEnds(m.settings));
  }
  if (!m.files.close(kZoneFile)) {
    m.con.printLine("Error! Aborting Compile");
    return;
  }
  m.menuMessage = "Compiled " + std::to_string(m.zone.commands.size()) + " commands into " +
                  cli::shownName(fullNameShown(fileName)) + ".";
  // What the server will make of the file, read as it reads it.
  const auto problems = zonfile::checkZoneFile(zonfile::readZoneFile(written, fileName), world);
  const ProblemCounts counts = problemCountsOf(problems);
  std::vector<ReportLine> reported = reportLinesOf(problems);
  if (!m.knownWhy.empty()) reported.insert(reported.begin(), worldUnreadLine(m.knownWhy));
  if (counts.errors > 0 || counts.warnings > 0 || !m.knownWhy.empty()) {
    showCheckReport(m, fileName, counts, reported);
  }
}

}  // namespace qm
