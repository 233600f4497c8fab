// The zone module's files apart from their screens: the work file's lines, the zone file the
// compiler writes, what an import takes from a zone file, and the world files known in the
// work directory. The main menu's L, S and C (store.h) and the command-line options both
// stand on these.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cli/work_file_kinds.h"
#include "zonfile/diagnostic.h"
#include "zonfile/reader.h"
#include "zonfile/world_facts.h"
#include "zonfile/zone.h"

namespace qm {

// The most commands a zone holds (the largest stock zone has 401).
inline constexpr int kMaxCommands = 1000;

// A zone begun afresh for a zone number: its hundred rooms, a reset every 30 minutes
// whoever is there, no commands.
zonfile::Zone freshZone(int number);

// The lines of the work file, as saving writes them (each then ended by CR LF).
std::vector<std::string> zoneWorkFileLines(const zonfile::Zone& zone);

struct ZoneWorkFileProblem {
  int line = 0;  // from 1; the line after the last when the file ends too soon
  std::string text;
};
// "line 9: the command: \"Q 0 1 2 3\" is not a command"
std::string problemLine(const ZoneWorkFileProblem& problem);
// A work file's lines read into a zone; false when they are no whole zone work file, and
// then `problem` says where and why.
bool parseZoneWorkFile(const std::vector<std::string>& lines, zonfile::Zone& zone,
                       ZoneWorkFileProblem& problem);

// "30.zon": the file the compiler writes; "zon30": the work file import writes.
std::string zoneFileName(int number);
std::string zoneWorkFileName(int number);

// What keeps a zone file out of a work file: the checker's errors (the server would not load
// it) and what the work file cannot hold (more than kMaxCommands commands), as errors; the
// rest of the checker's word after them.
std::vector<zonfile::Diagnostic> importProblems(const zonfile::ZoneFile& file,
                                                const zonfile::WorldFacts& world = {});

// The world files of one directory added to what is known: every regular file whose name
// ends in .wld, .mob or .obj (in any case), in name order. Files that cannot be read are
// passed over.
void addWorldFilesOf(zonfile::WorldFacts& world, const std::filesystem::path& dir);

}  // namespace qm
