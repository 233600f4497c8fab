#include "mobile/command_line.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <system_error>

#include "mobfile/checker.h"
#include "mobfile/reader.h"
#include "mobfile/writer.h"
#include "mobile/store/mobile_files.h"
#include "shell/command_line.h"
#include "shell/shell.h"
#include "shell/zone_blocks.h"

namespace fs = std::filesystem;

namespace qm {

namespace {

constexpr char kProgram[] = "mqmw";

constexpr cli::ModuleOptionWords kWords{
    kProgram,
    "mobile",
    "FILE.mob",
    "lib/world/mob",
    "Compile the mobile work files of one zone's blocks as\nthe C key does into one mobile file in vnum order, and\ncheck it",
    "A mobile work file mobNN in DIR (else here) for every\nzone the file's entries fall in",
    "Let --import replace work files already there",
    26};

using Options = cli::CommonOptions;

class Run {
 public:
  Run(const Options& o, std::ostream& out, std::ostream& err) : o_(o), out_(out), err_(err) {}

  int check() {
    std::vector<mobfile::MobileFile> files;
    for (const std::string& given : o_.check) {
      for (const fs::path& path : cli::filesOf(given, err_, kProgram, totals_.unreadable)) {
        std::string bytes, why;
        if (!cli::readHostFile(path, bytes, why)) {
          cannotRead(path.string(), why);
          continue;
        }
        files.push_back(mobfile::readMobileFile(bytes, cli::shownName(path.string())));
      }
    }
    // Together, so that vnums are judged across the files as the server reads its index.
    cli::reportProblems(out_, mobfile::checkMobileFiles(files), totals_);
    totals_.files = static_cast<int>(files.size());
    return finish();
  }

  // The work files of one zone's blocks into its one mobile file, in vnum order.
  int compile() {
    const cli::BlockCompile c{kProgram, ".mob", "$", entriesOf};
    const cli::CompiledFile f = cli::compileBlocks(o_, c, err_, totals_);
    if (f.written) {
      cli::reportProblems(
          out_, mobfile::checkMobileFile(mobfile::readMobileFile(f.text, f.name)), totals_);
    }
    return finish();
  }

  static bool entriesOf(const std::string& bytes, std::string_view lineEnd, float& vnumBase,
                        std::string& entries, std::string& why) {
    auto table = std::make_unique<MobileTable>();
    WorkFileProblem problem;
    const std::vector<std::string> lines = cli::textLines(bytes, false);
    if (const WorkFileOwner* owner = lines.empty() ? nullptr : workFileOwner(lines.front());
        owner && !isMobileWorkFileHeader(lines.front())) {
      why = compiledByItsOwner(*owner);
      return false;
    }
    if (!parseMobileWorkFile(lines, vnumBase, *table, problem)) {
      why = problemLine(problem);
      return false;
    }
    entries = mobfile::mobileFileText(presentMobiles(vnumBase, *table), lineEnd);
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
    const mobfile::MobileFile file = mobfile::readMobileFile(bytes, cli::shownName(source));
    const MobileImport plan = planMobileImport(file);
    cli::reportProblems(out_, importProblems(file, plan), totals_);
    totals_.files = 1;
    if (const int status = cli::finishImport(out_, totals_, o_.werror, source);
        status != cli::kClean) {
      return status;
    }
    return writeZones(plan, dir, source);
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

  // Every zone's work file, or none when one is in the way and --force is not given.
  int writeZones(const MobileImport& plan, const fs::path& dir, const std::string& source) {
    std::vector<cli::ZoneWorkFile> files;
    for (const MobileZone& zone : plan.zones) {
      const std::size_t n = zone.vnums.size();
      files.push_back({mobileZoneWorkFileName(zone.zone),
                       mobileWorkFileLines(static_cast<float>(zone.zone), *zone.table),
                       "work file of zone " + std::to_string(zone.zone) + ", " +
                           std::to_string(n) + (n == 1 ? " mobile" : " mobiles")});
    }
    const int status = cli::writeZoneWorkFiles(out_, err_, kProgram, dir, files, o_.force);
    if (status != cli::kClean) return status;
    for (long long vnum : plan.belowZero) out_ << belowZeroLine(vnum) << "\n";
    if (plan.zones.empty()) out_ << cli::shownName(source) << ": no mobiles; nothing written\n";
    cli::sayBlocksJoin(out_, kProgram, dir, files, source);
    return cli::kClean;
  }
};

}  // namespace

std::optional<int> runMobileCommandLine(const std::vector<std::string>& args, std::ostream& out,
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
