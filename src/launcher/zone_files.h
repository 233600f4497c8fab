// What qmw's import and compile of a whole zone share: the kinds of a zone's files with the
// module that imports and compiles each, where the world's index keeps the zone's file of a
// kind, a module's program run in a directory of its own, and a directory that goes away
// whatever is left in it.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/work_file_kinds.h"

namespace qm {

// A kind of the zone's files: the world's directory of it, the file's extension, the module
// that imports and compiles it, and that module's work files.
struct ZoneFileKind {
  const char* directory;
  const char* extension;
  const char* program;
  const WorkFileOwner* owner;
  bool zoneFile = false;  // its one "#N" is the zone's number, not a vnum
};

// In the server's boot order of the entries (the zone file, read first, last here: the
// rooms, mobiles and objects it names are read after it).
inline constexpr std::array<ZoneFileKind, 5> kZoneFileKinds{{
    {"wld", ".wld", "wqmw", &kRoomWorkFiles},
    {"mob", ".mob", "mqmw", &kMobileWorkFiles},
    {"obj", ".obj", "oqmw", &kObjectWorkFiles},
    {"zon", ".zon", "zqmw", &kZoneWorkFiles, true},
    {"shp", ".shp", "sqmw", &kShopWorkFiles},
}};

// The world's file of `zone` of a kind: the files its index names that hold the zone's
// entries (vnums of its block of 100; a zone file whose "#N" is the zone), in the index's
// order; without such a file, "N.ext" when it stands in the kind's directory. `indexed` says
// whether the index names the files found.
struct ZoneFilesFound {
  std::vector<std::string> names;
  bool indexed = false;
};
ZoneFilesFound zoneFilesOf(const std::filesystem::path& world, const ZoneFileKind& kind, int zone);

// The server's files of one kind that together hold a zone, as one file: each one's entries up
// to its end line ("$", a shop file's "$~"), the last one's end line after them all. The
// server reads the files of an index as one run of entries; a module imports them as one.
std::string joinedServerFiles(const std::vector<std::string>& texts);
// Where a server file's end line starts: its last line that begins with "$" (the text's size
// when none does).
std::size_t endLineOffset(std::string_view text);

// A directory made for one run inside `parent` (".qmw-NAME-XXXXXX"), removed with whatever is
// left in it when the run ends; empty when it could not be made.
class RunDirectory {
 public:
  RunDirectory(const std::filesystem::path& parent, std::string_view name);
  ~RunDirectory();
  RunDirectory(const RunDirectory&) = delete;
  RunDirectory& operator=(const RunDirectory&) = delete;
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// What a module's program said and its status: -1 when it could not be started.
struct ModuleRan {
  int status = -1;
  std::string said, complained;
};
// Runs `program` with `args` in `cwd`, its input empty, its output and errors kept in files
// of `scratch`.
ModuleRan runModule(const std::filesystem::path& program, const std::vector<std::string>& args,
                    const std::filesystem::path& cwd, const std::filesystem::path& scratch);

// The work files given the time of the world's file they were imported from or compiled into,
// so that one newer than it is one changed since (what the launcher shows as not compiled).
void timedAsTheWorldsFile(const std::filesystem::path& worldFile,
                          const std::vector<std::filesystem::path>& workFiles);

// Every occurrence of `from` in `text` made `to`: a module's words about a file it wrote in a
// run directory, told of the file it becomes.
std::string renamedIn(std::string text, const std::string& from, const std::string& to);

}  // namespace qm
