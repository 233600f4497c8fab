// The rooms of another zone of the world beside the zone in hand, for an exit that joins the
// two: that zone's room work file in the work directory, or, when there is none, its rooms
// brought in from the world's file that holds them, as L's import takes a room file.
#include <algorithm>

#include "cli/block_join.h"
#include "cli/command_line.h"
#include "console/number_form.h"
#include "shell/compile_screen.h"
#include "shell/recovery.h"
#include "shell/work_files.h"
#include "wldfile/reader.h"
#include "world/store/store.h"
#include "world/store/world_files.h"
#include "worldcheck/known_world.h"

namespace qm {

namespace {

constexpr std::string_view kNoReverse = "no reverse exit was made";

// A recovery file of the module that holds that zone: changes a run did not save, which a
// work file written now would leave behind.
std::string recoveryOfZone(const WorldModule& m, long long zone) {
  for (const std::string& name : recoveryFilesThere(m)) {
    const std::optional<std::string> bytes = hostFileBytes(name);
    if (!bytes) continue;
    const std::vector<std::string> lines = cli::textLines(*bytes, false);
    if (lines.size() >= 2 && lines[0] == kRoomWorkFileHeader &&
        blockOf(parseNumber(lines[1])) == zone) {
      return name;
    }
  }
  return "";
}

// The zone's rooms from its work file, which is there: why not, when they cannot be taken.
std::string fromWorkFile(OtherZoneRooms& z, const std::string& fullName, const std::string& bytes) {
  const std::string shown = cli::shownName(fullName);
  const std::vector<std::string> lines = cli::textLines(bytes, false);
  if (const WorkFileOwner* owner = workFileOwner(lines); owner && owner != &kRoomWorkFiles) {
    std::string why = otherModulesWorkFile(fullName, *owner);
    if (why.ends_with('.')) why.pop_back();  // the refusal goes on after it
    return why;
  }
  float vnumBase = 0;
  WorkFileProblem problem;
  if (!parseRoomWorkFile(lines, vnumBase, *z.table, problem)) {
    return shown + " is not a whole room work file: " + roomProblemLine(problem);
  }
  if (blockOf(vnumBase) != z.zone) {
    return shown + " holds zone " + bareNumberText(vnumBase) + ", not zone " +
           std::to_string(z.zone);
  }
  return "";
}

// The zone's rooms from the world's file that holds `vnum`; false when no file does.
bool fromWorld(const WorldModule& m, OtherZoneRooms& z, const worldcheck::KnownWorld& world,
               long long vnum) {
  for (const wldfile::RoomFile& file : world.rooms) {
    const bool holds = std::any_of(file.entries.begin(), file.entries.end(),
                                   [&](const auto& e) { return e.room.vnum == vnum; });
    if (!holds) continue;
    RoomImport plan = planRoomImport(file);
    z.broughtFrom = fullNameShown(worldFileName(m, "wld", file.name));
    for (const wldfile::Diagnostic& d : roomImportProblems(file, plan)) {
      if (d.grade == worldfile::Grade::error) {
        z.refusal = z.broughtFrom + " holds what the server would not load (line " +
                    std::to_string(d.line) + ": " + worldfile::reportLine(d) + ")";
        return true;
      }
    }
    for (RoomZone& zone : plan.zones) {
      if (zone.zone == z.zone) z.table = std::move(zone.table);
    }
    return true;
  }
  return false;
}

}  // namespace

std::optional<OtherZoneRooms> otherZoneRooms(const WorldModule& m, long long vnum) {
  if (worldSetting(m.settings).empty() || vnum < 0 || vnum > wldfile::kHighestVnum ||
      roomPlace(m.settings.vnumBase, vnum) != 0) {
    return std::nullopt;
  }
  OtherZoneRooms z;
  z.zone = vnum / 100;
  z.workFile = roomZoneWorkFileName(z.zone);
  z.table = std::make_unique<RoomTable>();
  const auto refused = [&](std::string why) {
    z.refusal = std::move(why);
    return std::optional<OtherZoneRooms>(std::move(z));
  };
  if (const std::string recovered = recoveryOfZone(m, z.zone); !recovered.empty()) {
    return refused("The changes a run did not save to zone " + std::to_string(z.zone) + " are in " +
                   fullNameShown(recovered) + ": L loads them, S keeps them as " + z.workFile +
                   "; " + std::string(kNoReverse));
  }
  const std::string fullName = workFileName(m, z.workFile);
  const ResolvedName resolved = resolveName(fullName);
  std::error_code ec;
  if (resolved.failure == 0 && std::filesystem::exists(resolved.path, ec)) {
    int failure = 0;
    const std::optional<std::string> bytes = hostFileBytes(fullName, &failure);
    if (!bytes) {
      return refused(fullNameShown(fullName) + " cannot be read (" + failureText(failure) + "); " +
                     std::string(kNoReverse));
    }
    if (std::string why = fromWorkFile(z, fullName, *bytes); !why.empty()) {
      return refused(why + "; " + std::string(kNoReverse));
    }
  } else {
    const worldcheck::WorldOfSetting w = worldcheck::worldOfSetting(worldSetting(m.settings));
    if (!w.world) {
      return refused("The world set cannot be read (" + w.why + "); " + std::string(kNoReverse));
    }
    if (!fromWorld(m, z, *w.world, vnum)) return std::nullopt;
    if (!z.refusal.empty()) return refused(z.refusal + "; " + std::string(kNoReverse));
  }
  if (!presentRoomPlace(static_cast<float>(z.zone), *z.table, vnum)) return std::nullopt;
  return z;
}

bool saveOtherZone(WorldModule& m, const OtherZoneRooms& z) {
  return writeWorkFileLines(m, z.workFile, roomWorkFileLines(static_cast<float>(z.zone), *z.table));
}

bool saveZoneInHand(WorldModule& m) {
  const std::optional<int> block = blockOf(m.settings.vnumBase);
  const std::string name = !m.workFileInHand.empty() ? m.workFileInHand
                           : block                   ? roomZoneWorkFileName(*block)
                                                     : std::string();
  if (name.empty()) return false;
  return saveWorkFileAs(m, name, roomWorkFileLines(m.settings.vnumBase, m.table),
                        presentRoomCount(m.table), "room", "rooms");
}

}  // namespace qm
