/*
 * Runs the shop module's check, compile and import without a screen. runShopCommandLine hands the
 * arguments to the shared options layer together with the Run class, whose three methods supply
 * what is particular to shops: the readers, checkers and work file forms. Each method gathers its
 * results in the totals inherited from ModuleRun and ends in finish(), which gives the exit
 * status, so a method that returns early must still go through it.
 */
#include "shop/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>

#include "cli/command_line.h"
#include "cli/work_file_kinds.h"
#include "shell/shell.h"
#include "shop/store/shop_files.h"
#include "shpfile/checker.h"
#include "shpfile/reader.h"
#include "worldcheck/check_command.h"
#include "worldcheck/known_world.h"
#include "worldcheck/shop_references.h"

namespace qm {

namespace {

constexpr char kProgram[] = "sqmw";

constexpr cli::ModuleOptionWords kWords{
    kProgram,
    "shop",
    "FILE.shp",
    "lib/world/shp",
    "Compile a shop work file as the C key does and check\nthe shop file",
    "A shop work file shpNN in DIR (else here) for every\nzone the file's shops fall in",
    "Let --import replace work files already there",
    26};

using Options = cli::CommonOptions;

class Run : public cli::ModuleRun {
 public:
  Run(const Options& o, std::ostream& out, std::ostream& err) : ModuleRun(kProgram, o, out, err) {}

  // Takes one of two ways. When o_.world leads to a world directory, the whole-world check does
  // all the work; otherwise the files are read and judged here, with references checked only if
  // worldOfCommandLine supplies a world.
  int check() {
    // Within a world directory the shops are judged as the boot judges them there, in the
    // whole-world check's words.
    if (!o_.world.empty()) {
      if (const std::optional<std::filesystem::path> world = worldcheck::worldDirectory(o_.world)) {
        worldcheck::checkGivenWithinWorld(kProgram, *world, worldcheck::Kind::shops, o_.check, out_,
                                          err_, totals_);
        return finish();
      }
    }
    std::vector<shpfile::ShopFile> files;
    cli::readCheckedFiles(o_.check, err_, kProgram, totals_,
                          [&](const std::string& bytes, std::string name) {
                            files.push_back(shpfile::readShopFile(bytes, name));
                          });
    // Together, so that keepers and shop numbers are judged across the files as the server
    // reads its index; with a world, each shop's keeper, products and rooms against it.
    bool failed = false;
    const auto world =
        worldcheck::worldOfCommandLine(kProgram, o_.world, o_.worldFromSettings, err_, failed);
    // A world that was asked for but could not be had ends the run as unreadable, rather than
    // passing the files with their references unchecked.
    if (failed) {
      totals_.unreadable = true;
      return finish();
    }
    auto problems = shpfile::checkShopFiles(files);
    if (world) {
      const auto refs = worldcheck::checkShopReferences(
          files, worldcheck::shopWorldOf(world->rooms, world->mobiles, world->objects,
                                         world->zones));
      problems.insert(problems.end(), refs.begin(), refs.end());
      // Each file's problems in the order of its lines, the files in the order given.
      std::vector<std::string> order;
      for (const auto& f : files) order.push_back(f.name);
      const auto place = [&](const std::string& file) {
        return std::find(order.begin(), order.end(), file) - order.begin();
      };
      // The sort has to be stable: for one line of one file, the problems of the shop file itself
      // stay ahead of those of its references.
      std::stable_sort(problems.begin(), problems.end(), [&](const auto& a, const auto& b) {
        const auto pa = place(a.file), pb = place(b.file);
        return pa != pb ? pa < pb : a.line < b.line;
      });
    }
    cli::reportProblems(out_, problems, totals_);
    totals_.files = static_cast<int>(files.size());
    return finish();
  }

  int compile() {
    const cli::BlockCompile c{kProgram, ".shp", "$~", entriesOf};
    const cli::CompiledFile f = cli::compileBlocks(o_, c, err_, totals_);
    // The check is given the text just compiled, and only when it was written, so a failed compile
    // is not followed by complaints about a file that was not made.
    if (f.written) cli::reportProblems(out_, checkCompiledShops(f.text, f.name), totals_);
    return finish();
  }

  // Static, so that compile() can pass it as a plain function. The entries, the vnum base and the
  // reason for a failure come back through the reference parameters.
  static bool entriesOf(const std::string& bytes, std::string_view lineEnd, float& vnumBase,
                        std::string& entries, std::string& why) {
    const cli::WorkFileForm<ShopTable> form{kShopWorkFileHeader, parseShopWorkFile,
                                            shopProblemLine, shopFileTextOf};
    return cli::tableEntriesOf(form, bytes, lineEnd, vnumBase, entries, why);
  }

  int import() {
    // The form says how a zone's table becomes a work file, its name and its lines; the reading,
    // planning and checking of the import are passed beside it.
    const cli::ZoneWorkFileForm<ShopTable> form{shopZoneWorkFileName, shopWorkFileLines, "shop",
                                                "shops", "no shops"};
    return importZones(readShopFileNamed, planShopImport, shopImportProblems, form);
  }
};

}  // namespace

std::optional<int> runShopCommandLine(const std::vector<std::string>& args, std::ostream& out,
                                      std::ostream& err) {
  return cli::runModuleOptions<Run>(kWords, args, out, err);
}

}  // namespace qm
