// The room work file: the whole table and the zone's number, in lines a builder can read,
// every text and number kept exactly, so that saving what was loaded gives the same bytes.
#include <cstdint>

#include "console/number_form.h"
#include "cli/command_line.h"
#include "cli/work_file_lines.h"
#include "shell/table_work_file.h"
#include "shell/work_files.h"
#include "world/store/store.h"
#include "world/store/world_files.h"

namespace qm {

namespace {

// No room has more exits than directions or more extra descriptions than this.
constexpr std::size_t kMostExtras = 100;

// The order of these lines is the format: readExit takes them back in the same order, so a field
// added or moved here must be added or moved there too, and work files saved earlier would then no
// longer fit.
void addExit(std::vector<std::string>& lines, const wldfile::Exit& x) {
  lines.push_back(wholeNumberLine(x.direction));
  addTextLines(lines, x.description);
  addTextLines(lines, x.keywords);
  lines.push_back(wholeNumberLine(x.doorFlag));
  lines.push_back(wholeNumberLine(x.key));
  lines.push_back(wholeNumberLine(x.toRoom));
}

// Writes one place of the table, in use or not, as readRecord expects it. Each list is preceded by
// its count, since nothing else marks where the exits or the extra descriptions end.
void addRecord(std::vector<std::string>& lines, const RoomRecord& r) {
  lines.push_back(wholeNumberLine(r.inUse ? 1 : 0));
  addTextLines(lines, r.name);
  addTextLines(lines, r.description);
  lines.push_back(wholeNumberLine(r.flags));
  lines.push_back(wholeNumberLine(r.sector));
  lines.push_back(wholeNumberLine(r.exits.size()));
  for (const wldfile::Exit& x : r.exits) addExit(lines, x);
  lines.push_back(wholeNumberLine(r.extras.size()));
  for (const wldfile::ExtraDescription& x : r.extras) {
    addTextLines(lines, x.keywords);
    addTextLines(lines, x.description);
  }
}

bool readExit(WorkFileReader& in, wldfile::Exit& x) {
  if (!in.number(x.direction, "an exit's direction")) return false;
  // The range is checked before anything else uses the direction, because readRecord hands it on
  // to exitTo and directionName.
  if (x.direction < 0 || x.direction >= wldfile::kDirections) {
    return in.fail("an exit's direction: " + std::to_string(x.direction) +
                   " is not 0 (north) to 5 (down)");
  }
  // The chain stops at the first field that fails, so the reader's problem is about that field and
  // no later line is taken for the wrong one.
  return in.text(x.description, "an exit's description") &&
         in.text(x.keywords, "an exit's keywords") &&
         in.number(x.doorFlag, "an exit's door flag") && in.number(x.key, "an exit's key") &&
         in.number(x.toRoom, "an exit's room");
}

// Expects a fresh record: exits and extra descriptions are added to what `r` already holds. After
// false, `r` may be partly filled and must not be kept.
bool readRecord(WorkFileReader& in, RoomRecord& r) {
  long long inUse = 0;
  std::size_t exits = 0, extras = 0;
  if (!in.number(inUse, "the in-use flag")) return false;
  // A number other than 0 counts as in use, and saving writes it back as 1.
  r.inUse = inUse != 0;
  if (!in.text(r.name, "the name") || !in.text(r.description, "the description") ||
      !in.number(r.flags, "the room flags") || !in.number(r.sector, "the sector") ||
      !in.number(exits, "the number of exits")) {
    return false;
  }
  // The count is refused before the loop, so a damaged number is reported as such and not as a
  // missing exit further down. Six exits pass and seven do not.
  if (exits > static_cast<std::size_t>(wldfile::kDirections)) {
    return in.fail("the number of exits: " + std::to_string(exits) + " is more than 6");
  }
  for (std::size_t i = 0; i < exits; ++i) {
    wldfile::Exit x;
    if (!readExit(in, x)) return false;
    // setExit keeps one exit a direction, so a second north exit would silently replace the first
    // and the text of one of them would be lost.
    if (wldfile::exitTo(r, x.direction)) {
      return in.fail("a second exit " + std::string(wldfile::directionName(x.direction)));
    }
    wldfile::setExit(r, x);
  }
  if (!in.number(extras, "the number of extra descriptions")) return false;
  // The limit is tested before the list grows, so a damaged count cannot make the loop add records
  // without bound: 100 passes, 101 is refused.
  if (extras > kMostExtras) {
    return in.fail("the number of extra descriptions: " + std::to_string(extras) +
                   " is more than 100");
  }
  for (std::size_t i = 0; i < extras; ++i) {
    wldfile::ExtraDescription& x = r.extras.emplace_back();
    if (!in.text(x.keywords, "an extra description's keywords") ||
        !in.text(x.description, "an extra description")) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string roomProblemLine(const WorkFileProblem& problem) { return problemLine(problem, "room"); }

std::vector<std::string> roomWorkFileLines(float vnumBase, const RoomTable& table) {
  // The header, the number of places and the record's layout must agree with parseRoomWorkFile,
  // which passes the same constants together with readRecord.
  return tableWorkFileLines(kRoomWorkFileHeader, vnumBase, table, kRooms, addRecord);
}

bool parseRoomWorkFile(const std::vector<std::string>& lines, float& vnumBase, RoomTable& table,
                       WorkFileProblem& problem) {
  return parseTableWorkFile(lines, kRoomWorkFileHeader, kRooms, readRecord, vnumBase, table, problem);
}

namespace {

bool loadWorkFileLines(WorldModule& m, const std::vector<std::string>& lines,
                       const std::string& fullName) {
  return takeTableWorkFile(m, m.table, lines, fullName, parseRoomWorkFile, roomProblemLine);
}

}  // namespace

void saveRoomWorkFile(WorldModule& m) {
  saveWorkFileLines(m, roomWorkFileLines(m.settings.vnumBase, m.table), presentRoomCount(m.table),
                    "room", "rooms");
}

void loadRoomWorkFile(WorldModule& m) {
  // Both ways in are handed over: a room file's raw bytes go to the import, while a work file's
  // lines go to the parser.
  loadWorkFileWhole(
      m,
      [&](const std::string& name, const std::string& bytes) {
        return importRoomFile(m, name, bytes);
      },
      [&](const std::vector<std::string>& lines, const std::string& fullName) {
        return loadWorkFileLines(m, lines, fullName);
      });
}

}  // namespace qm
