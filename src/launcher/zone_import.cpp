/*
 * Imports a whole zone by running each kind's module on the world's files of it and moving the
 * work files into place together at the end. The modules run one after another in "files", a
 * directory inside a staging directory of the run; joined sources and captured output stay one
 * level above, so "files" lists only what the modules wrote. What they say is gathered and
 * reworded to name the final places. Until the renames at the end, the work files already in
 * `workDir` are untouched, and an earlier return leaves the staging directory's removal to its
 * destructor.
 */
#include "launcher/zone_import.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "cli/block_join.h"
#include "cli/command_line.h"
#include "console/chain.h"
#include "launcher/zone_files.h"
#include "worldcheck/world_pictures.h"

namespace qm {

namespace {

namespace fs = std::filesystem;

// A module's words about the work files it wrote in the run's directory ("./wld30: work file
// of zone 30, 3 rooms"), told of them where they go; its notice of how several blocks become
// one file again gives way to the one command that does it for the whole zone.
std::string aboutWorkFiles(std::string said, std::string_view program,
                           const std::vector<std::string>& written, const fs::path& workDir,
                           const std::string& serverFile) {
  // The notice is built again from the names as the module saw them, "./" included, because it can
  // be cut out only if it matches word for word.
  std::vector<std::string> staged;
  for (const std::string& name : written) staged.push_back("./" + name);
  std::string notice;
  for (const std::string& line : severalBlocksNotice(program, staged, serverFile)) {
    notice += line + "\n";
  }
  if (const std::size_t at = said.find(notice); written.size() > 1 && at != std::string::npos) {
    said.erase(at, notice.size());
  }
  for (const std::string& name : written) {
    // The colon belongs to the search so that "./wld3:" does not match inside "./wld30:".
    said = renamedIn(std::move(said), "./" + name + ":",
                     cli::shownName((workDir / name).string()) + ":");
  }
  return said;
}

}  // namespace

namespace {

std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    names.push_back(entry.path().filename().string());
  }
  // The order matters: importZone searches such a list with binary_search, and the closing message
  // names the files in it.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

int importZone(int zone, const fs::path& given, const fs::path& workDir, bool force,
               const fs::path& programDir, std::ostream& out, std::ostream& err) {
  const std::optional<fs::path> found = worldcheck::openWorld(given, err);
  if (!found) return cli::kUnreadable;
  std::error_code ec;
  // The modules run in another directory, so they need an absolute path; messages keep using
  // `*found`, the world as openWorld gave it.
  const fs::path world = fs::absolute(*found, ec);
  if (!fs::is_directory(workDir, ec)) {
    err << "qmw: " << cli::shownName(workDir.string()) << ": no such directory\n";
    return cli::kUnreadable;
  }
  // Each kind's files of the zone as the index names them.
  std::vector<std::pair<const ZoneFileKind*, std::vector<std::string>>> files;
  for (const ZoneFileKind& kind : kZoneFileKinds) {
    const ZoneFilesFound of = zoneFilesOf(world, kind, zone);
    // Only the zone file is refused when there are several; the other kinds are joined further
    // down.
    if (of.names.size() > 1 && kind.zoneFile) {
      err << "qmw: " << cli::shownName((*found / kind.directory / "index").string()) << " names "
          << of.names.size() << " files whose zone number is " << zone
          << "; a zone has one zone file; nothing imported\n";
      return 1;
    }
    // A kind without a file is passed over; the import fails only when no kind has one. The
    // pointer stays valid because kZoneFileKinds lives as long as the program.
    if (!of.names.empty()) files.emplace_back(&kind, of.names);
  }
  if (files.empty()) {
    const std::string number = std::to_string(zone);
    err << "qmw: the world holds no file of zone " << zone << " (" << number << ".wld, " << number
        << ".zon, ...)\n";
    return 1;
  }
  // Staging lies inside `workDir` because a rename cannot move a file to another filesystem.
  const RunDirectory staging(workDir, "import");
  const fs::path into = staging.dir() / "files";
  if (staging.dir().empty() || !fs::create_directory(into, ec)) {
    err << "qmw: cannot write in " << cli::shownName(workDir.string()) << "; nothing imported\n";
    return cli::kUnreadable;
  }
  std::string said;
  for (const auto& [kind, names] : files) {
    const std::optional<fs::path> program = findChainTarget(kind->program, programDir);
    if (!program) {
      err << "qmw: cannot find " << kind->program << "; nothing imported\n";
      return cli::kUnreadable;
    }
    fs::path file = world / kind->directory / names.front();
    std::string name = names.front();
    // A zone whose entries are in several files comes in as one, their entries joined.
    std::string joinedFrom;
    if (names.size() > 1) {
      std::vector<std::string> texts;
      for (const std::string& n : names) {
        std::string bytes, why;
        if (!cli::readHostFile(world / kind->directory / n, bytes, why)) {
          err << "qmw: cannot read " << cli::shownName((*found / kind->directory / n).string())
              << ": " << why << "; nothing imported\n";
          return cli::kUnreadable;
        }
        texts.push_back(std::move(bytes));
        joinedFrom += (joinedFrom.empty() ? "" : "+") + n;
      }
      // The joined text takes the first file's name but stands outside `into`, so it is not
      // counted as a work file. For 30.wld and 31.wld it is "30.wld" in staging, and messages call
      // it "30.wld+31.wld".
      file = fs::absolute(staging.dir() / names.front(), ec);
      std::string why;
      if (!cli::writeHostFile(file, joinedServerFiles(texts), why)) {
        err << "qmw: cannot write in " << cli::shownName(workDir.string()) << ": " << why
            << "; nothing imported\n";
        return cli::kUnreadable;
      }
      name = joinedFrom;
    }
    // All modules write into the same directory, so the names that are new after a run are the
    // ones this module wrote.
    const std::vector<std::string> before = namesIn(into);
    const ModuleRan ran = runModule(
        *program, {"--import", file.string(), "--world", world.string()}, into, staging.dir());
    std::vector<std::string> written;
    for (const std::string& n : namesIn(into)) {
      if (!std::binary_search(before.begin(), before.end(), n)) written.push_back(n);
    }
    std::string moduleSaid = ran.said, complained = ran.complained;
    std::string shownSource = cli::shownName(file.string());
    if (!joinedFrom.empty()) {
      const std::string shownJoined =
          cli::shownName((*found / kind->directory / joinedFrom).string());
      shownSource = shownJoined;
      // The module knows only the staged path, which is gone after the run, so its words are
      // changed to name the world's files.
      moduleSaid = renamedIn(moduleSaid, cli::shownName(file.string()), shownJoined);
      complained = renamedIn(complained, cli::shownName(file.string()), shownJoined);
      said += "qmw: " + cli::shownName(joinedFrom) + ": zone " + std::to_string(zone) + "'s " +
              std::string(kind->owner->kind) +
              "s, in several files of the index, imported as one (its lines counted through "
              "them all); qmw --compile-zone " +
              std::to_string(zone) + " puts each back into its file\n";
    }
    said += aboutWorkFiles(moduleSaid, kind->program, written, workDir, name);
    if (written.size() > 1) {
      said += "qmw: " + cli::shownName(name) + " holds the vnums of " +
              std::to_string(written.size()) + " blocks, a work file each; qmw --compile-zone " +
              std::to_string(zone) + " makes it again\n";
    }
    // The first refusal ends the import, and the work files of the modules before it go with the
    // staging directory. The module's own status is passed on, except that -1, which is no usable
    // exit status, becomes kUnreadable.
    if (ran.status != 0) {
      out << said;
      err << complained;
      if (ran.status < 0) err << "qmw: cannot run " << kind->program << "\n";
      err << "qmw: zone " << zone << " not imported: " << kind->program << " refused "
          << shownSource << "; nothing written\n";
      return ran.status < 0 ? cli::kUnreadable : ran.status;
    }
    // A module can succeed and still complain; that is shown at once, while `said` waits for the
    // outcome.
    err << complained;
    std::vector<fs::path> staged;
    for (const std::string& n : written) staged.push_back(into / n);
    // With several source files, the first one's time stands for all. It is set before the move,
    // since a rename keeps a file's modification time.
    timedAsTheWorldsFile(world / kind->directory / names.front(), staged);
  }
  // Every module imported: its work files go into place, or none when one is in the way.
  const std::vector<std::string> names = namesIn(into);
  std::vector<fs::path> targets;
  for (const auto& name : names) targets.push_back(workDir / name);
  // Every target is checked before the first rename, so one file in the way stops them all;
  // `force` skips the check.
  if (!force && cli::filesInTheWay(err, "qmw", targets)) return cli::kErrors;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // A rename replaces a file of the same name, which is how `force` overwrites.
    fs::rename(into / names[i], targets[i], ec);
    if (ec) {
      err << "qmw: cannot write " << cli::shownName(targets[i].string()) << ": " << ec.message()
          << "\n";
      return cli::kUnreadable;
    }
  }
  out << said;
  out << "qmw: zone " << zone << " imported:";
  for (const auto& name : names) out << ' ' << name;
  out << "\n";
  return 0;
}

}  // namespace qm
