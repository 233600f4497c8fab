/*
 * Finds which of a world's files hold a zone, joins several of them into one text, and runs a
 * module's program as a child process with its output captured. The lookup goes by the entries
 * inside the indexed files first and falls back on the name "N.ext". Nothing here prints: a
 * failure shows as an empty result or a status of -1, which the caller has to check.
 */
#include "launcher/zone_files.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "cli/command_line.h"
#include "worldfile/world_index.h"

extern char** environ;

namespace qm {

namespace fs = std::filesystem;

ZoneFilesFound zoneFilesOf(const fs::path& world, const ZoneFileKind& kind, int zone) {
  const fs::path dir = world / kind.directory;
  const std::string own = std::to_string(zone) + kind.extension;
  ZoneFilesFound found;
  std::string bytes, why;
  std::vector<std::string> listed;
  // An index that cannot be read counts as an empty one, and a listed file that cannot be read is
  // passed over below.
  if (cli::readHostFile(dir / "index", bytes, why)) listed = worldfile::indexNames(bytes);
  for (const std::string& name : listed) {
    std::string text;
    if (!cli::readHostFile(dir / name, text, why)) continue;
    if (cli::entriesByZone(text, kind.zoneFile).count(zone)) found.names.push_back(name);
  }
  found.indexed = !found.names.empty();
  if (found.indexed) return found;
  // A file of the zone's own name that holds none of its entries yet is still its file.
  if (std::find(listed.begin(), listed.end(), own) != listed.end()) {
    found.indexed = true;
    found.names.push_back(own);
    return found;
  }
  // Found outside the index, so `indexed` stays false.
  std::error_code ec;
  if (fs::is_regular_file(dir / own, ec)) found.names.push_back(own);
  return found;
}

std::size_t endLineOffset(std::string_view text) {
  std::size_t last = text.size();
  for (std::size_t line = 0; line < text.size();) {
    // A later "$" line replaces an earlier one: "#3001\n$\n" gives 6.
    if (text[line] == '$') last = line;
    const std::size_t end = text.find('\n', line);
    if (end == std::string_view::npos) break;
    line = end + 1;
  }
  return last;
}

std::string joinedServerFiles(const std::vector<std::string>& texts) {
  std::string joined;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string_view text = texts[i];
    // "A\n$\n" and "B\n$\n" become "A\nB\n$\n"; a single text comes back unchanged.
    joined += i + 1 == texts.size() ? text : text.substr(0, endLineOffset(text));
  }
  return joined;
}

RunDirectory::RunDirectory(const fs::path& parent, std::string_view name) {
  // mkdtemp writes the final name over the X's, so it needs a buffer of its own; `dir_` is set
  // only on success.
  std::string path = (parent / (".qmw-" + std::string(name) + "-XXXXXX")).string();
  if (mkdtemp(path.data())) dir_ = path;
}

RunDirectory::~RunDirectory() {
  std::error_code ec;
  if (!dir_.empty()) fs::remove_all(dir_, ec);
}

ModuleRan runModule(const fs::path& program, const std::vector<std::string>& args,
                    const fs::path& cwd, const fs::path& scratch) {
  const fs::path outFile = scratch / "out.txt";
  const fs::path errFile = scratch / "err.txt";
  std::vector<char*> argv;
  std::string name = program.string();
  argv.push_back(name.data());
  std::vector<std::string> copies(args);
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  // The actions run in order, so relative paths of the two output files are opened before the
  // directory changes.
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  pid_t pid = 0;
  ModuleRan ran;
  const int failed = posix_spawn(&pid, name.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return ran;
  int status = 0;
  // A signal can interrupt the wait while the child still runs, so EINTR waits again.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return ran;
  }
  std::string why;
  cli::readHostFile(outFile, ran.said, why);
  cli::readHostFile(errFile, ran.complained, why);
  std::error_code ec;
  fs::remove(outFile, ec);
  fs::remove(errFile, ec);
  // A child ended by a signal also gives -1, though its output is kept.
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ran;
}

void timedAsTheWorldsFile(const fs::path& worldFile, const std::vector<fs::path>& workFiles) {
  std::error_code ec;
  const fs::file_time_type time = fs::last_write_time(worldFile, ec);
  if (ec) return;
  for (const fs::path& f : workFiles) fs::last_write_time(f, time, ec);
}

std::string renamedIn(std::string text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  // The search goes on after the inserted text, so a `to` that contains `from` is not replaced
  // again without end.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace qm
