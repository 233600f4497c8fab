#include "launcher/zone_in_hand.h"

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "cli/command_line.h"
#include "cli/work_file_kinds.h"
#include "console/letter_case.h"
#include "launcher/zone_files.h"
#include "worldcheck/world_pictures.h"
#include "worldfile/world_index.h"
#include "zonfile/reader.h"

namespace qm {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kRowWidth = 80;

struct WorkFileThere {
  std::string name;
  const ZoneFileKind* kind = nullptr;
  int zone = 0;
  fs::file_time_type written;
  // When it was last put in place or given its time: the last one imported, compiled or
  // saved is the zone in hand, whatever time the world's file gave it.
  struct timespec placed {};
};

// The kind whose work file the name and first lines make ("wld30" that starts as a room work
// file does); none for any other file.
const ZoneFileKind* kindOf(const std::string& name, const std::vector<std::string>& lines,
                           int& zone) {
  const WorkFileOwner* owner = workFileOwner(lines);
  if (!owner) return nullptr;
  for (const ZoneFileKind& kind : kZoneFileKinds) {
    if (kind.owner != owner) continue;
    const std::string_view prefix = owner->namePrefix;
    if (!name.starts_with(prefix)) return nullptr;
    const std::string digits = name.substr(prefix.size());
    if (digits.empty() || digits.size() > 3 ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
      return nullptr;
    }
    zone = std::stoi(digits);
    return &kind;
  }
  return nullptr;
}

// The zone each block of the world belongs to, by the room ranges of its zone files: a block
// of a zone of several (41 of zone 40's 4000 to 4199) is that zone's.
std::map<int, int> zonesOfBlocks(const fs::path& world) {
  std::map<int, int> zones;
  std::string bytes, why;
  if (!cli::readHostFile(world / "zon" / "index", bytes, why)) return zones;
  for (const std::string& name : worldfile::indexNames(bytes)) {
    std::string text;
    if (!cli::readHostFile(world / "zon" / name, text, why)) continue;
    const zonfile::ZoneFile z = zonfile::readZoneFile(text, name);
    if (!z.headerRead) continue;
    for (int block = std::max(0, z.zone.bottom / 100); block <= z.zone.top / 100 && block <= 327;
         ++block) {
      zones.emplace(block, z.zone.number);
    }
  }
  return zones;
}

std::string fitted(std::string row) {
  if (row.size() > kRowWidth) row = row.substr(0, kRowWidth - 3) + "...";
  return row;
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : names) text += " " + cli::shownName(n);
  return text;
}

}  // namespace

std::vector<std::string> zoneInHandRows(const fs::path& workDir, std::string_view workDirShown,
                                        const std::optional<fs::path>& world) {
  std::vector<WorkFileThere> workFiles;
  std::vector<std::string> recovered;
  std::error_code ec;
  for (fs::directory_iterator it(workDir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc)) continue;
    const std::string name = it->path().filename().string();
    std::string bytes, why;
    if (!cli::readHostFile(it->path(), bytes, why)) continue;
    const std::vector<std::string> lines = cli::textLines(bytes);
    // Matched in any case, as the modules look their recovery files up.
    if (upperCased(name).ends_with(".RECOVERED")) {
      if (workFileOwner(lines)) recovered.push_back(name);
      continue;
    }
    WorkFileThere f{name, nullptr, 0, it->last_write_time(fileEc)};
    f.kind = kindOf(name, lines, f.zone);
    struct stat st {};
    if (stat(it->path().c_str(), &st) == 0) f.placed = st.st_ctim;
    if (f.kind && !fileEc) workFiles.push_back(std::move(f));
  }
  std::sort(recovered.begin(), recovered.end());
  std::sort(workFiles.begin(), workFiles.end(),
            [](const WorkFileThere& a, const WorkFileThere& b) { return a.name < b.name; });
  if (world) {
    const std::map<int, int> zones = zonesOfBlocks(*world);
    for (WorkFileThere& f : workFiles) {
      if (f.kind->zoneFile) continue;
      if (const auto it = zones.find(f.zone); it != zones.end()) f.zone = it->second;
    }
  }
  std::vector<std::string> rows;
  if (workFiles.empty()) {
    rows.push_back(
        fitted("No zone in hand: " + cli::shownName(workDirShown) + " holds no work file"));
  } else {
    const auto newest = std::max_element(
        workFiles.begin(), workFiles.end(), [](const WorkFileThere& a, const WorkFileThere& b) {
          return a.placed.tv_sec != b.placed.tv_sec ? a.placed.tv_sec < b.placed.tv_sec
                                                    : a.placed.tv_nsec < b.placed.tv_nsec;
        });
    const int zone = newest->zone;
    std::vector<std::string> inHand, notCompiled, othersNotCompiled;
    std::map<int, bool> zones;
    // Every work file is looked at, the other zones' too: a reverse exit made in another zone's
    // rooms is as much the builder's unfinished work as the zone in hand's.
    for (const ZoneFileKind& kind : kZoneFileKinds) {
      for (const WorkFileThere& f : workFiles) {
        zones[f.zone] = true;
        if (f.kind != &kind) continue;
        if (f.zone == zone) inHand.push_back(f.name);
        if (!world) continue;
        const ZoneFilesFound there = zoneFilesOf(*world, kind, f.zone);
        std::error_code timeEc;
        const fs::path file =
            *world / kind.directory / (there.names.empty() ? std::string() : there.names.front());
        if (there.names.empty() || fs::last_write_time(file, timeEc) < f.written || timeEc) {
          if (f.zone == zone) {
            notCompiled.push_back(f.name);
          } else {
            othersNotCompiled.push_back(f.name + " (zone " + std::to_string(f.zone) + ")");
          }
        }
      }
    }
    notCompiled.insert(notCompiled.end(), othersNotCompiled.begin(), othersNotCompiled.end());
    std::string others;
    if (zones.size() > 1) {
      const std::size_t n = zones.size() - 1;
      others = "; work files of " + std::to_string(n) + (n == 1 ? " other zone" : " other zones");
    }
    rows.push_back(fitted("Zone " + std::to_string(zone) + " in hand:" + joined(inHand) + others));
    if (!world) {
      rows.push_back("No world set: compiled or not is not known");
    } else if (notCompiled.empty()) {
      rows.push_back("Every one of them is compiled into the world");
    } else {
      rows.push_back(fitted("Not compiled into the world:" + joined(notCompiled)));
    }
  }
  if (!recovered.empty()) rows.push_back(fitted("Unsaved, in recovery files:" + joined(recovered)));
  return rows;
}

std::vector<std::string> zoneInHandRowsOfConfiguration() {
  std::string shown;
  const std::optional<fs::path> workDir = cli::workDirectoryOfConfiguration(shown);
  if (!workDir) return {};
  cli::CommonOptions o;
  cli::takeSettingsFromConfiguration(o);
  std::optional<fs::path> world;
  if (!o.world.empty()) {
    std::ostringstream quiet;
    world = worldcheck::openWorld(o.world, quiet);
  }
  return zoneInHandRows(*workDir, shown, world);
}

}  // namespace qm
