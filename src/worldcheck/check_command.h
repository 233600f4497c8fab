// qmw --check DIR: the whole-world check on the command line. DIR is a world directory (the
// one that holds wld, mob, obj, zon and shp) or the lib directory above it. The problems go
// out in the compilers' form, then a summary line per kind and one for the whole world; the
// exit status is the modules' --check's.
//
// Layer: the whole-world check; it reads the host's files through the shell's helpers.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "worldcheck/world_check.h"

namespace qm::worldcheck {

// The world directory DIR stands for: itself, or its `world` directory; none when neither
// holds a directory of any kind.
std::optional<std::filesystem::path> worldDirectory(const std::filesystem::path& given);

// The files of a world directory on the host, each refused unless it is a regular file.
WorldFiles hostWorldFiles(const std::filesystem::path& world);

// A module's --check FILE... --world DIR, DIR a world directory: the files given (each a file,
// or a directory read by its index) judged as the boot judges them within that world
// (checkWithinWorld), so that the module says of them what qmw --check says. The problems go
// out on `out` in the compilers' form and into `totals`.
void checkGivenWithinWorld(std::string_view program, const std::filesystem::path& world, Kind kind,
                           const std::vector<std::string>& check, std::ostream& out,
                           std::ostream& err, cli::CheckTotals& totals);

// The compilers' FILE:LINE: GRADE: TEXT, or FILE: GRADE: TEXT for a problem of a whole file.
std::string problemLine(const Diagnostic& d);

// "rooms: 3 files, 120 rooms: 1 error, 0 warnings, 2 notes"
std::string kindSummaryLine(const KindSummary& k);

// The report of a check: each problem, the files that could not be read (on `err`), a
// summary line per kind and one for the whole world; the exit status.
int reportWorld(const WorldReport& report, bool werror, std::ostream& out, std::ostream& err);

// The whole check of DIR: 0 no error, 1 errors (warnings too under werror), 2 a file that
// cannot be read or a DIR that is no world directory, or a page that cannot be written. With
// `htmlOutput` the report is also written there as one HTML page.
// The report of one zone (its number, rooms bottom to top): the problems of its entries and
// files, and those of other files that name one of its vnums (the references into it); each
// kind's counts are of those problems.
WorldReport zoneReport(const WorldReport& report, int zone, int bottom, int top);

// With `zone`, the report of that zone alone (zoneReport); a zone the world has no zone file
// of is said on `err` (status 2).
int runWorldCheck(const std::filesystem::path& given, bool werror, std::ostream& out,
                  std::ostream& err, const std::string& htmlOutput = "",
                  std::optional<int> zone = std::nullopt);

}  // namespace qm::worldcheck
