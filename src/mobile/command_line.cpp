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
    // One order over all the files, so that vnums are judged across them as the server
    // reads its index; each file is read and judged an entry at a time.
    worldfile::VnumOrder order;
    std::vector<mobfile::Diagnostic> problems;
    for (const std::string& given : o_.check) {
      for (const fs::path& path : cli::filesOf(given, err_, kProgram, totals_.unreadable)) {
        std::string bytes, why;
        if (!cli::readHostFile(path, bytes, why)) {
          cannotRead(path.string(), why);
          continue;
        }
        const std::vector<mobfile::Diagnostic> found =
            mobfile::checkMobileBytes(bytes, cli::shownName(path.string()), order);
        problems.insert(problems.end(), found.begin(), found.end());
        ++totals_.files;
      }
    }
    cli::reportProblems(out_, problems, totals_);
    return finish();
  }

  // The work files of one zone's blocks into its one mobile file, in vnum order.
  int compile() {
    const std::string_view lineEnd = o_.lf ? "\n" : "\r\n";
    std::vector<BlockPart> parts;
    std::string single;  // one work file's own name for the file, whatever its zone number
    for (const std::string& workFile : o_.compile) {
      std::string bytes, why;
      if (!cli::readHostFile(workFile, bytes, why)) {
        cannotRead(workFile, why);
        return finish();
      }
      auto table = std::make_unique<MobileTable>();
      float vnumBase = 0;
      WorkFileProblem problem;
      if (!parseMobileWorkFile(cli::textLines(bytes, false), vnumBase, *table, problem)) {
        cannotRead(workFile, cli::shownName(problemLine(problem)));
        return finish();
      }
      const std::optional<int> block = blockOf(vnumBase);
      if (!block && o_.compile.size() > 1) {
        cannotRead(workFile, "its zone number is no block of a zone of several");
        return finish();
      }
      std::string text = mobfile::mobileFileText(presentMobiles(vnumBase, *table), lineEnd);
      text.resize(text.size() - 1 - lineEnd.size());  // without its end line
      parts.push_back({block.value_or(0), cli::shownName(workFile), std::move(text)});
      if (o_.compile.size() == 1) single = mobileFileName(vnumBase);
    }
    const JoinedBlocks joined = joinBlocks(parts, ".mob", "$", lineEnd);
    if (!joined.refusal.empty()) {
      err_ << kProgram << ": " << joined.refusal << "\n";
      totals_.unreadable = true;
      return finish();
    }
    const fs::path target = !o_.output.empty() ? fs::path(o_.output)
                            : !single.empty()  ? fs::path(single)
                                               : fs::path(joined.fileName);
    std::string why;
    if (const std::string clash = cli::outputClash(target, o_.compile); !clash.empty()) {
      err_ << kProgram << ": " << clash << "\n";
      totals_.unreadable = true;
      return finish();
    }
    if (!cli::writeHostFile(target, joined.text, why)) {
      err_ << kProgram << ": cannot write " << cli::shownName(target.string()) << ": " << why
           << "\n";
      totals_.unreadable = true;
      return finish();
    }
    const std::string name = cli::shownName(target.string());
    cli::reportProblems(
        out_, mobfile::checkMobileFile(mobfile::readMobileFile(joined.text, name)), totals_);
    totals_.files = 1;
    return finish();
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
    const int status = finish();
    if (status != cli::kClean) {
      out_ << cli::shownName(source)
           << (totals_.errors > 0 ? ": not imported: the server would not load it\n"
                                  : ": not imported: --werror counts its warnings as errors\n");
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
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
      err_ << kProgram << ": " << cli::shownName(dir.string()) << ": no such directory\n";
      return cli::kUnreadable;
    }
    if (!o_.force && inTheWay(plan, dir)) return cli::kErrors;
    for (const MobileZone& zone : plan.zones) {
      const fs::path path = dir / mobileZoneWorkFileName(zone.zone);
      std::string bytes, why;
      for (const auto& line : mobileWorkFileLines(static_cast<float>(zone.zone), *zone.table))
        bytes += line + "\r\n";
      if (!cli::writeHostFile(path, bytes, why)) {
        err_ << kProgram << ": cannot write " << cli::shownName(path.string()) << ": " << why
             << "\n";
        return cli::kUnreadable;
      }
      const std::size_t n = zone.vnums.size();
      out_ << cli::shownName(path.string()) << ": work file of zone " << zone.zone << ", " << n
           << (n == 1 ? " mobile" : " mobiles") << "\n";
    }
    for (long long vnum : plan.belowZero) out_ << belowZeroLine(vnum) << "\n";
    if (plan.zones.empty()) out_ << cli::shownName(source) << ": no mobiles; nothing written\n";
    if (plan.zones.size() > 1) {
      std::vector<std::string> workFiles;
      for (const MobileZone& zone : plan.zones) {
        workFiles.push_back(cli::shownName((dir / mobileZoneWorkFileName(zone.zone)).string()));
      }
      const std::string serverFile = cli::shownName(fs::path(source).filename().string());
      for (const std::string& line : severalBlocksNotice(kProgram, workFiles, serverFile)) {
        out_ << line << "\n";
      }
    }
    return cli::kClean;
  }

  bool inTheWay(const MobileImport& plan, const fs::path& dir) {
    int found = 0;
    for (const MobileZone& zone : plan.zones) {
      const fs::path path = dir / mobileZoneWorkFileName(zone.zone);
      std::error_code ec;
      if (fs::exists(fs::symlink_status(path, ec))) {
        err_ << kProgram << ": " << cli::shownName(path.string()) << ": already there\n";
        ++found;
      }
    }
    if (found > 0)
      err_ << kProgram << ": nothing imported; --force replaces " << (found == 1 ? "it" : "them")
           << "\n";
    return found > 0;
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
