#include "mobile/command_line.h"

#include <CLI/CLI.hpp>

#include "mobfile/checker.h"
#include "mobfile/reader.h"
#include "mobile/store/mobile_files.h"
#include "cli/command_line.h"
#include "worldcheck/known_world.h"
#include "shell/shell.h"
#include "cli/work_file_kinds.h"

namespace qm {

namespace {

constexpr char kProgram[] = "mqmw";

constexpr cli::ModuleOptionWords kWords{
    kProgram,
    "mobile",
    "FILE.mob",
    "lib/world/mob",
    "Compile the mobile work files of one zone's blocks as\nthe C key does into one mobile file in "
    "vnum order, and\ncheck it",
    "A mobile work file mobNN in DIR (else here) for every\nzone the file's entries fall in",
    "Let --import replace work files already there",
    26};

using Options = cli::CommonOptions;

class Run : public cli::ModuleRun {
 public:
  Run(const Options& o, std::ostream& out, std::ostream& err) : ModuleRun(kProgram, o, out, err) {}

  int check() {
    // One order over all the files, so that vnums are judged across them as the server
    // reads its index; each file is read and judged an entry at a time.
    worldfile::VnumOrder order;
    std::vector<mobfile::Diagnostic> problems;
    if (!readWorld()) return finish();
    cli::readCheckedFiles(o_.check, err_, kProgram, totals_,
                          [&](const std::string& bytes, std::string name) {
                            const std::vector<mobfile::Diagnostic> found =
                                mobfile::checkMobileBytes(bytes, name, order);
                            problems.insert(problems.end(), found.begin(), found.end());
                            ++totals_.files;
                            if (world_) given_.push_back(mobfile::readMobileFile(bytes, name));
                          });
    addMissing(problems);
    cli::reportProblems(out_, problems, totals_);
    return finish();
  }

  // The work files of one zone's blocks into its one mobile file, in vnum order.
  int compile() {
    const cli::BlockCompile c{kProgram, ".mob", "$", entriesOf};
    if (!readWorld()) return finish();
    const cli::CompiledFile f = cli::compileBlocks(o_, c, err_, totals_);
    if (f.written) {
      given_.push_back(mobfile::readMobileFile(f.text, f.name));
      auto problems = mobfile::checkMobileFile(given_.back());
      addMissing(problems);
      cli::reportProblems(out_, problems, totals_);
    }
    return finish();
  }

  // Static so that compile can put it in BlockCompile as a plain function, with no Run object
  // behind it. The results go back through the last three references.
  static bool entriesOf(const std::string& bytes, std::string_view lineEnd, float& vnumBase,
                        std::string& entries, std::string& why) {
    const cli::WorkFileForm<MobileTable> form{kMobileWorkFileHeader, parseMobileWorkFile,
                                              problemLine, mobileFileTextOf};
    return cli::tableEntriesOf(form, bytes, lineEnd, vnumBase, entries, why);
  }

  int import() {
    const cli::ZoneWorkFileForm<MobileTable> form{mobileZoneWorkFileName, mobileWorkFileLines,
                                                  "mobile", "mobiles", "no mobiles"};
    if (!readWorld()) return finish();
    return importZones(
        mobfile::readMobileFile, planMobileImport,
        [&](const mobfile::MobileFile& file, const MobileImport& plan) {
          given_.push_back(file);
          auto problems = importProblems(file, plan);
          addMissing(problems);
          return problems;
        },
        form);
  }

 private:
  std::optional<worldcheck::KnownWorld> world_;
  std::vector<mobfile::MobileFile> given_;

  // The world set, if any; false when it cannot be read (said and counted).
  bool readWorld() {
    bool failed = false;
    world_ = worldcheck::worldOfCommandLine(kProgram, o_.world, o_.worldFromSettings, err_, failed);
    if (failed) totals_.unreadable = true;
    // The castle's mobiles are named once the world's castle zone is known.
    if (world_) worldcheck::putCastleInForce(*world_);
    return !failed;
  }

  // With a world: the mobiles of the zones in hand that the server's code names and nothing
  // holds, said at the end of the last file given.
  void addMissing(std::vector<mobfile::Diagnostic>& problems) const {
    if (!world_ || given_.empty()) return;
    std::set<long long> vnums;
    std::vector<std::string> names;
    for (const auto& f : given_) {
      names.push_back(f.name);
      for (const auto& e : f.entries) vnums.insert(e.mobile.vnum);
    }
    const auto missing =
        worldcheck::codeNamedMissing(worldfile::CodeKind::mobile, vnums, *world_,
                                     worldcheck::fileNamesOf(names), given_.back().name,
                                     given_.back().endLine);
    problems.insert(problems.end(), missing.begin(), missing.end());
  }
};

}  // namespace

std::optional<int> runMobileCommandLine(const std::vector<std::string>& args, std::ostream& out,
                                        std::ostream& err) {
  return cli::runModuleOptions<Run>(kWords, args, out, err);
}

}  // namespace qm
