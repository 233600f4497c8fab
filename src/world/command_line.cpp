#include "world/command_line.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>

#include "shell/command_line.h"
#include "shell/shell.h"
#include "wldfile/checker.h"
#include "wldfile/reader.h"
#include "wldfile/writer.h"
#include "world/store/world_files.h"

namespace fs = std::filesystem;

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

class Run {
 public:
  Run(const Options& o, std::ostream& out, std::ostream& err) : o_(o), out_(out), err_(err) {}

  int check() {
    std::vector<wldfile::RoomFile> files;
    for (const std::string& given : o_.check) {
      for (const fs::path& path : cli::filesOf(given, err_, kProgram, totals_.unreadable)) {
        std::string bytes, why;
        if (!cli::readHostFile(path, bytes, why)) {
          cannotRead(path.string(), why);
          continue;
        }
        files.push_back(wldfile::readRoomFile(bytes, cli::shownName(path.string())));
      }
    }
    // Together, so that vnums and exits are judged across the files as the server reads its
    // index.
    cli::reportProblems(out_, wldfile::checkRoomFiles(files), totals_);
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
    auto table = std::make_unique<RoomTable>();
    WorkFileProblem problem;
    const std::vector<std::string> lines = cli::textLines(bytes, false);
    if (const WorkFileOwner* owner = lines.empty() ? nullptr : workFileOwner(lines.front());
        owner && lines.front() != kRoomWorkFileHeader) {
      why = compiledByItsOwner(*owner);
      return false;
    }
    if (!parseRoomWorkFile(lines, vnumBase, *table, problem)) {
      why = roomProblemLine(problem);
      return false;
    }
    entries = wldfile::roomFileText(presentRooms(vnumBase, *table), lineEnd);
    entries.resize(entries.size() - 1 - lineEnd.size());  // without its end line
    return true;
  }

  int import() {
    const std::string& source = o_.import.front();
    const fs::path dir = o_.import.size() > 1 ? fs::path(o_.import[1]) : fs::path(".");
    std::string bytes, why;
    if (!cli::readHostFile(source, bytes, why)) {
      cannotRead(source, why);
      return finish();
    }
    const wldfile::RoomFile file = wldfile::readRoomFile(bytes, cli::shownName(source));
    const RoomImport plan = planRoomImport(file);
    cli::reportProblems(out_, roomImportProblems(file, plan), totals_);
    totals_.files = 1;
    if (const int status = cli::finishImport(out_, totals_, o_.werror, source);
        status != cli::kClean) {
      return status;
    }
    std::vector<cli::ZoneWorkFile> files;
    for (const RoomZone& zone : plan.zones) {
      const std::size_t n = zone.vnums.size();
      files.push_back({roomZoneWorkFileName(zone.zone),
                       roomWorkFileLines(static_cast<float>(zone.zone), *zone.table),
                       "work file of zone " + std::to_string(zone.zone) + ", " +
                           std::to_string(n) + (n == 1 ? " room" : " rooms")});
    }
    const int status = cli::writeZoneWorkFiles(out_, err_, kProgram, dir, files, o_.force);
    if (status != cli::kClean) return status;
    for (long long vnum : plan.belowZero) out_ << belowZeroLine(vnum) << "\n";
    if (plan.zones.empty()) out_ << cli::shownName(source) << ": no rooms; nothing written\n";
    cli::sayBlocksJoin(out_, kProgram, dir, files, source);
    return cli::kClean;
  }

 private:
  const Options& o_;
  std::ostream& out_;
  std::ostream& err_;
  cli::CheckTotals totals_;

  void cannotRead(const std::string& file, const std::string& why) {
    cli::cannotRead(err_, kProgram, file, why, totals_);
  }

  int finish() { return cli::finishCheck(out_, totals_, o_.werror); }
};

}  // namespace

std::optional<int> runWorldCommandLine(const std::vector<std::string>& args, std::ostream& out,
                                       std::ostream& err) {
  if (!cli::anyOption(args)) return std::nullopt;
  Options o;
  auto app = cli::moduleOptions(kWords, o);
  if (auto ended = cli::parseOptions(*app, args, out, err, kProgram)) return ended;
  Run run(o, out, err);
  if (!o.check.empty()) return run.check();
  if (!o.compile.empty()) return run.compile();
  if (!o.import.empty()) return run.import();
  return cli::usageError(err, kProgram, "--werror goes with --check, --compile or --import");
}

}  // namespace qm
