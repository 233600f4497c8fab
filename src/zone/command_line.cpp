/*
 * Turns the options given on the command line into one of three jobs on zone files: check them,
 * compile a work file into one, or import one back into a work file. runZoneCommandLine parses and
 * vets the options and builds one Run for the job they name. The job gathers what is known of the
 * world before it judges a zone, since the checks are made against those facts. Problems and
 * unreadable files collect in totals that the job's steps share, and finish turns them into the
 * exit status.
 */
#include "zone/command_line.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <system_error>

#include "cli/command_line.h"
#include "mobfile/reader.h"
#include "objfile/reader.h"
#include "wldfile/reader.h"
#include "worldcheck/check_command.h"
#include "worldcheck/known_world.h"
#include "worldcheck/world_check.h"
#include "zone/store/zone_files.h"
#include "zonfile/checker.h"
#include "zonfile/reader.h"
#include "zonfile/writer.h"

namespace fs = std::filesystem;

namespace qm {

namespace {

constexpr char kProgram[] = "zqmw";

constexpr cli::ModuleOptionWords kWords{
    kProgram,
    "zone",
    "FILE.zon",
    "lib/world/zon",
    "Compile a zone work file as the C key does into its\nzone file, and check it",
    "A zone work file zonNN in DIR (else here) for the\nfile's zone",
    "Let --import replace a work file already there",
    26};

using Options = cli::CommonOptions;

// One object serves one job: the totals and world facts build up as it runs and are not reset. The
// options and both streams are held by reference, so they must outlive it.
class Run {
 public:
  Run(const Options& o, std::ostream& out, std::ostream& err) : o_(o), out_(out), err_(err) {}

  int check() {
    // A directory that worldDirectory recognises sends the files through the whole world's check.
    // Anything else given with --world falls through to readWorld, which reads loose world files
    // or reports a missing directory.
    if (!o_.world.empty()) {
      if (const std::optional<fs::path> world = worldcheck::worldDirectory(o_.world)) {
        return checkWithinWorld(*world);
      }
    }
    if (!readWorld()) return finish();
    std::vector<zonfile::ZoneFile> files;
    for (const std::string& given : o_.check) {
      for (const fs::path& path : cli::filesOf(given, err_, kProgram, totals_.unreadable)) {
        std::string bytes, why;
        if (!cli::readHostFile(path, bytes, why)) {
          cannotRead(path.string(), why);
          // One unreadable file does not stop the others from being checked; the totals carry the
          // failure to the exit status.
          continue;
        }
        files.push_back(zonfile::readZoneFile(bytes, cli::shownName(path.string())));
      }
    }
    // Together, in the index's order: each zone's boot reset follows the ones before it.
    cli::reportProblems(out_, zonfile::checkZoneFiles(files, world_), totals_);
    // Counts the files read, not the arguments: a given name may stand for several files, and the
    // unreadable ones are left out.
    totals_.files = static_cast<int>(files.size());
    return finish();
  }

  // The zones given as the boot judges them with the rest of the world: the world's other
  // zones reset before and after them, its rooms given to the zones in the index's order.
  int checkWithinWorld(const fs::path& world) {
    worldcheck::checkGivenWithinWorld(kProgram, world, worldcheck::Kind::zones, o_.check, out_,
                                      err_, totals_);
    return finish();
  }

  // The order matters: parse, learn the world, settle the target, then write. A failure before the
  // write leaves the target as it was, but the check comes after it, so a zone file with errors is
  // still written and the status tells of them.
  int compile() {
    if (o_.compile.size() > 1) {
      return cli::usageError(err_, kProgram, "--compile takes one zone work file");
    }
    const std::string& workFile = o_.compile.front();
    std::string bytes, why;
    if (!cli::readHostFile(workFile, bytes, why)) {
      cannotRead(workFile, why);
      return finish();
    }
    zonfile::Zone zone;
    ZoneWorkFileProblem problem;
    std::vector<std::string> lines;
    if (!cli::ownWorkFileLines(bytes, kZoneWorkFileHeader, lines, why)) {
      cannotRead(workFile, why);
      return finish();
    }
    if (!parseZoneWorkFile(lines, zone, problem)) {
      cannotRead(workFile, cli::shownName(problemLine(problem)));
      return finish();
    }
    // The work file's path is made absolute first because a bare file name has an empty parent
    // path, which would name no directory.
    if (o_.world.empty()) {
      // The world files beside the work file are the ones the C key would know.
      addWorldFilesOf(world_, fs::absolute(fs::path(workFile)).parent_path());
    } else if (!readWorld()) {
      return finish();
    }
    const fs::path target =
        o_.output.empty() ? fs::path(zoneFileName(zone.number)) : fs::path(o_.output);
    // Tested before any write and without regard to --force, so forcing an overwrite does not lift
    // a clash with the work file given.
    if (const std::string clash = cli::outputClash(target, o_.compile); !clash.empty()) {
      err_ << kProgram << ": " << clash << "\n";
      totals_.unreadable = true;
      return finish();
    }
    // The same text serves the overwrite question, the write and the check below, so what is
    // judged is what was written.
    const std::string text = zonfile::zoneFileText(zone, world_.names(), cli::serverLineEnd(o_.lf));
    if (!cli::mayOverwrite(err_, kProgram, target, text, o_.force, true)) {
      totals_.unreadable = true;
      return finish();
    }
    if (!cli::writeHostFile(target, text, why)) {
      err_ << kProgram << ": cannot write " << cli::shownName(target.string()) << ": " << why
           << "\n";
      totals_.unreadable = true;
      return finish();
    }
    const std::string name = cli::shownName(target.string());
    cli::reportProblems(out_, zonfile::checkZoneFile(zonfile::readZoneFile(text, name), world_),
                        totals_);
    totals_.files = 1;
    return finish();
  }

  // The first value is the zone file, the optional second the directory for the work file. Nothing
  // is written unless the check ends clean.
  int import() {
    const std::string& source = o_.import.front();
    const fs::path dir = o_.import.size() > 1 ? fs::path(o_.import[1]) : fs::path(".");
    if (!readWorld()) return finish();
    std::string bytes, why;
    if (!cli::readHostFile(source, bytes, why)) {
      cannotRead(source, why);
      return finish();
    }
    const zonfile::ZoneFile file = zonfile::readZoneFile(bytes, cli::shownName(source));
    cli::reportProblems(out_, importProblems(file, world_), totals_);
    totals_.files = 1;
    const int status = finish();
    // The wording goes by the error count: two warnings and no errors under --werror give the
    // second message.
    if (status != cli::kClean) {
      out_ << cli::shownName(source)
           << (totals_.errors > 0
                   ? ": not imported: the server would not load it, or a work file cannot hold it\n"
                   : ": not imported: --werror counts its warnings as errors\n");
      return status;
    }
    return writeWorkFile(file.zone, dir);
  }

 private:
  const Options& o_;
  std::ostream& out_;
  std::ostream& err_;
  cli::CheckTotals totals_;
  // Keeps its initial state when no --world is given, except in compile, which fills it from the
  // work file's own directory.
  zonfile::WorldFacts world_;

  void cannotRead(const std::string& file, const std::string& why) {
    cli::cannotRead(err_, kProgram, file, why, totals_);
  }

  int finish() { return cli::finishCheck(out_, totals_, o_.werror); }

  // --world DIR: a world directory (its wld, mob and obj, each read as its index names its
  // files), which is the whole world; or a directory of world files, which are only some.
  bool readWorld() {
    // Having nothing to read counts as success. False means the reason is already printed and the
    // totals marked, so callers go straight to finish.
    if (o_.world.empty()) return true;
    const fs::path dir(o_.world);
    std::error_code ec;
    // The error_code form does not throw on a file system error; the path then simply counts as no
    // directory.
    if (!fs::is_directory(dir, ec)) {
      err_ << kProgram << ": " << cli::shownName(dir.string())
           << (fs::exists(dir, ec) ? ": not a directory\n" : ": no such directory\n");
      totals_.unreadable = true;
      return false;
    }
    if (!worldcheck::worldDirectory(dir)) {
      addWorldFilesOf(world_, dir);
      return true;
    }
    std::string why;
    const auto known = worldcheck::readKnownWorld(dir, why);
    if (!known) {
      err_ << kProgram << ": cannot read the world: " << why << "\n";
      totals_.unreadable = true;
      return false;
    }
    world_ = worldcheck::worldFacts(*known);
    return true;
  }

  // Returns its own status instead of calling finish, because import has already closed the totals
  // by then.
  int writeWorkFile(const zonfile::Zone& zone, const fs::path& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
      err_ << kProgram << ": " << cli::shownName(dir.string())
           << (fs::exists(dir, ec) ? ": not a directory\n" : ": no such directory\n");
      return cli::kUnreadable;
    }
    const fs::path path = dir / zoneWorkFileName(zone.number);
    // symlink_status looks at the link itself, so a link whose target is gone still counts as a
    // file already there.
    if (!o_.force && fs::exists(fs::symlink_status(path, ec))) {
      err_ << kProgram << ": " << cli::shownName(path.string()) << ": already there\n";
      err_ << kProgram << ": nothing imported; --force replaces it\n";
      return cli::kErrors;
    }
    std::string bytes, why;
    for (const auto& line : zoneWorkFileLines(zone)) bytes += line + "\r\n";
    if (!cli::writeHostFile(path, bytes, why)) {
      err_ << kProgram << ": cannot write " << cli::shownName(path.string()) << ": " << why << "\n";
      return cli::kUnreadable;
    }
    const std::size_t n = zone.commands.size();
    out_ << cli::shownName(path.string()) << ": "
         << cli::zoneWorkFileSummary(zone.number, n, "command", "commands") << "\n";
    return cli::kClean;
  }
};

}  // namespace

// Gives nothing when the arguments hold no option, and otherwise the exit status of the run.
std::optional<int> runZoneCommandLine(const std::vector<std::string>& args, std::ostream& out,
                                      std::ostream& err) {
  if (!cli::anyOption(args)) return std::nullopt;
  Options o;
  auto app = cli::moduleOptions(kWords, o);
  if (auto ended = cli::parseOptions(*app, args, out, err, kProgram)) return ended;
  // The line ends are those of the files written, which --check writes none of.
  if (const std::string stray = cli::strayFlagComplaint(o); o.lf && !stray.empty()) {
    return cli::usageError(err, kProgram, stray);
  }
  if (o.force && o.compile.empty() && o.import.empty()) {
    return cli::usageError(err, kProgram, "--force goes with --compile or --import");
  }
  cli::takeSettingsFromConfiguration(o);
  bool unreadable = false;
  // The scope needs a name so that it lasts until the job returns; an unnamed temporary would end
  // on this line.
  const worldfile::CodeNamesScope codeNames(
      cli::codeNamesOfOptions(o, kProgram, err, unreadable));
  if (unreadable) return cli::kUnreadable;
  Run run(o, out, err);
  // The first list that is not empty decides the job, in this order.
  if (!o.check.empty()) return run.check();
  if (!o.compile.empty()) return run.compile();
  if (!o.import.empty()) return run.import();
  return cli::usageError(err, kProgram,
                         "--werror and --world go with --check, --compile or --import");
}

}  // namespace qm
