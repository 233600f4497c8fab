#include "world/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <set>

#include "cli/command_line.h"
#include "cli/count_words.h"
#include "cli/work_file_kinds.h"
#include "shell/shell.h"
#include "wldfile/checker.h"
#include "wldfile/reader.h"
#include "world/store/world_files.h"
#include "worldcheck/known_world.h"
#include "worldcheck/world_pictures.h"
#include "worldmap/svg.h"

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
    26,
    "--map FILE.wld [-o FILE.svg] [--world DIR]"};

// --map FILE.wld [-o FILE.svg]: the rooms of a room file drawn as SVG, beside it as NN.svg
// in the current directory unless -o names the picture ("-" for the standard output).
std::optional<int> runMap(const std::vector<std::string>& args, std::ostream& out,
                          std::ostream& err) {
  if (std::find(args.begin(), args.end(), "--map") == args.end()) return std::nullopt;
  std::string file, output, world;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool valued = a == "--map" || a == "-o" || a == "--world";
    if (valued && (i + 1 >= args.size() || args[i + 1].empty())) {
      return cli::usageError(err, kProgram,
                             a + " needs " + (a == "-o"       ? "a file name"
                                              : a == "--map" ? "a room file"
                                                             : "a world directory"));
    }
    if (a == "--map" && file.empty()) {
      file = args[++i];
    } else if (a == "-o" && output.empty()) {
      output = args[++i];
    } else if (a == "--world" && world.empty()) {
      world = args[++i];
    } else {
      return cli::usageError(err, kProgram,
                             "--map takes a room file, -o FILE.svg and --world DIR, not " + a);
    }
  }
  std::string bytes, why;
  if (!cli::readHostFile(file, bytes, why)) {
    err << kProgram << ": cannot read " << cli::shownName(file) << ": " << why << "\n";
    return cli::kUnreadable;
  }
  const std::filesystem::path path(file);
  const wldfile::RoomFile rooms = wldfile::readRoomFile(bytes, cli::shownName(path.filename().string()));
  worldmap::ZoneMapInput in;
  for (const wldfile::RoomEntry& e : rooms.entries) in.rooms.push_back(e.room);
  const std::string stem = path.stem().string();
  if (!stem.empty() && stem.size() < 6 && std::all_of(stem.begin(), stem.end(), [](char c) {
        return c >= '0' && c <= '9';
      })) {
    in.zone = std::stoi(stem);
  } else if (!in.rooms.empty()) {
    in.zone = in.rooms.front().vnum / 100;
  }
  // With a world, the stubs of exits into other zones name the zone they lead to, and say when
  // the world holds no such room.
  cli::CommonOptions o;
  o.world = world;
  cli::takeSettingsFromConfiguration(o);
  bool failed = false;
  const std::optional<worldcheck::KnownWorld> known =
      worldcheck::worldOfCommandLine(kProgram, o.world, o.worldFromSettings, err, failed);
  if (failed) return cli::kUnreadable;
  if (known) {
    in.zoneOfRoom = [zones = worldcheck::roomZones(*known)](int vnum) -> std::optional<int> {
      const auto it = zones.find(vnum);
      if (it == zones.end()) return std::nullopt;
      return it->second;
    };
  }
  const std::string svg = worldmap::zoneMapSvg(in);
  if (output.empty()) output = (stem.empty() ? std::string("rooms") : stem) + ".svg";
  if (output == "-") {
    out << svg;
    out.flush();
    return out ? 0 : cli::kUnreadable;
  }
  if (!cli::writeHostFile(output, svg, why)) {
    err << kProgram << ": " << cli::shownName(output) << " not written: " << why << "\n";
    return cli::kUnreadable;
  }
  out << "Wrote " << cli::shownName(output) << ": "
      << countOf(static_cast<long long>(in.rooms.size()), "room", "rooms") << ".\n";
  return 0;
}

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
    std::vector<std::string> names;
    for (const auto& f : files) names.push_back(f.name);
    wldfile::CheckContext context;
    if (!worldContext(names, context)) return finish();
    // Together, so that vnums and exits are judged across the files as the server reads its
    // index. An index is all the rooms the server has: the rooms it looks up must be there.
    context.wholeWorld = std::any_of(o_.check.begin(), o_.check.end(),
                                     [](const std::string& g) { return cli::namesAnIndex(g); });
    auto problems = wldfile::checkRoomFiles(files, context);
    // Of a zone beside a world (not a whole world, which looks them up itself): the rooms the
    // configuration and the server's own code name there that nothing holds.
    if (world_ && !context.wholeWorld && !files.empty()) addMissing(files, problems);
    cli::reportProblems(out_, problems, totals_);
    totals_.files = static_cast<int>(files.size());
    return finish();
  }

  // The work files of one zone's blocks into its one room file, in vnum order.
  int compile() {
    const cli::BlockCompile c{kProgram, ".wld", "$", entriesOf};
    bool failed = false;
    auto world =
        worldcheck::worldOfCommandLine(kProgram, o_.world, o_.worldFromSettings, err_, failed);
    if (failed) {
      totals_.unreadable = true;
      return finish();
    }
    const cli::CompiledFile f = cli::compileBlocks(o_, c, err_, totals_);
    if (!f.written) return finish();
    wldfile::CheckContext context;
    if (world) worldcheck::addToRoomContext(*world, context, worldcheck::fileNamesOf({f.name}));
    auto problems = checkCompiledRooms(f.text, f.name, context);
    if (world) {
      world_ = std::move(world);
      addMissing({wldfile::readRoomFile(f.text, f.name)}, problems);
    }
    cli::reportProblems(out_, problems, totals_);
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
    wldfile::CheckContext context;
    if (!worldContext({o_.import.front()}, context)) return finish();
    return importZones(
        wldfile::readRoomFile, planRoomImport,
        [&](const wldfile::RoomFile& file, const RoomImport& plan) {
          return roomImportProblems(file, plan, context);
        },
        form);
  }

 private:
  // The world's rooms and objects beyond the files of these names; false when the world set
  // cannot be read (said and counted).
  bool worldContext(const std::vector<std::string>& names, wldfile::CheckContext& context) {
    bool failed = false;
    auto world =
        worldcheck::worldOfCommandLine(kProgram, o_.world, o_.worldFromSettings, err_, failed);
    if (failed) {
      totals_.unreadable = true;
      return false;
    }
    if (world) worldcheck::addToRoomContext(*world, context, worldcheck::fileNamesOf(names));
    world_ = std::move(world);
    return true;
  }

  std::optional<worldcheck::KnownWorld> world_;

  // The code-named rooms of the zones in hand that nothing holds, said at the end of the last
  // file given.
  void addMissing(const std::vector<wldfile::RoomFile>& files,
                  std::vector<wldfile::Diagnostic>& problems) const {
    std::set<long long> vnums;
    std::vector<std::string> names;
    for (const auto& f : files) {
      names.push_back(f.name);
      for (const auto& e : f.entries) vnums.insert(e.room.vnum);
    }
    const auto missing = worldcheck::codeNamedMissing(worldfile::CodeKind::room, vnums, *world_,
                                                      worldcheck::fileNamesOf(names),
                                                      files.back().name, files.back().endLine);
    problems.insert(problems.end(), missing.begin(), missing.end());
  }
};

}  // namespace

std::optional<int> runWorldCommandLine(const std::vector<std::string>& args, std::ostream& out,
                                       std::ostream& err) {
  if (std::optional<int> drawn = runMap(args, out, err)) return drawn;
  return cli::runModuleOptions<Run>(kWords, args, out, err);
}

}  // namespace qm
