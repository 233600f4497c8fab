#include "world/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>

#include "shell/command_line.h"
#include "shell/shell.h"
#include "shell/work_file_kinds.h"
#include "wldfile/checker.h"
#include "wldfile/reader.h"
#include "world/store/world_files.h"

namespace qm {

namespace {

constexpr char kProgram[] = "wqmw";

constexpr cli::ModuleOptionWords kWords{
    kProgram,
    "room",
    "FILE.wld",
    "lib/world/wld",
    "Compile a room work file as the C key does and check\nthe room file",
    "A room work file wldNN in DIR (else here) for every\nzone the file's rooms fall in",
    "Let --import replace work files already there",
    26};

using Options = cli::CommonOptions;

class Run : public cli::ModuleRun {
 public:
  Run(const Options& o, std::ostream& out, std::ostream& err) : ModuleRun(kProgram, o, out, err) {}

  int check() {
    std::vector<wldfile::RoomFile> files;
    cli::readCheckedFiles(o_.check, err_, kProgram, totals_,
                          [&](const std::string& bytes, std::string name) {
                            files.push_back(wldfile::readRoomFile(bytes, std::move(name)));
                          });
    // Together, so that vnums and exits are judged across the files as the server reads its
    // index. An index is all the rooms the server has: the rooms it looks up must be there.
    wldfile::CheckContext context;
    context.wholeWorld = std::any_of(o_.check.begin(), o_.check.end(),
                                     [](const std::string& g) { return cli::namesAnIndex(g); });
    cli::reportProblems(out_, wldfile::checkRoomFiles(files, context), totals_);
    totals_.files = static_cast<int>(files.size());
    return finish();
  }

  // The work files of one zone's blocks into its one room file, in vnum order.
  int compile() {
    const cli::BlockCompile c{kProgram, ".wld", "$", entriesOf};
    const cli::CompiledFile f = cli::compileBlocks(o_, c, err_, totals_);
    if (f.written) cli::reportProblems(out_, checkCompiledRooms(f.text, f.name), totals_);
    return finish();
  }

  static bool entriesOf(const std::string& bytes, std::string_view lineEnd, float& vnumBase,
                        std::string& entries, std::string& why) {
    const cli::WorkFileForm<RoomTable> form{kRoomWorkFileHeader, parseRoomWorkFile, roomProblemLine,
                                            roomFileTextOf};
    return cli::tableEntriesOf(form, bytes, lineEnd, vnumBase, entries, why);
  }

  int import() {
    const cli::ZoneWorkFileForm<RoomTable> form{roomZoneWorkFileName, roomWorkFileLines, "room",
                                                "rooms", "no rooms"};
    return importZones(wldfile::readRoomFile, planRoomImport, roomImportProblems, form);
  }
};

}  // namespace

std::optional<int> runWorldCommandLine(const std::vector<std::string>& args, std::ostream& out,
                                       std::ostream& err) {
  return cli::runModuleOptions<Run>(kWords, args, out, err);
}

}  // namespace qm
