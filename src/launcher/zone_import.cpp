#include "launcher/zone_import.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "console/chain.h"
#include "worldcheck/world_pictures.h"

extern char** environ;

namespace qm {

namespace {

// A kind of the zone's files: the world's directory of it, the file's extension and the module
// that imports it.
struct ZoneFileKind {
  const char* directory;
  const char* extension;
  const char* program;
};

// In the server's boot order.
constexpr std::array<ZoneFileKind, 5> kKinds{{{"wld", ".wld", "wqmw"},
                                              {"mob", ".mob", "mqmw"},
                                              {"obj", ".obj", "oqmw"},
                                              {"zon", ".zon", "zqmw"},
                                              {"shp", ".shp", "sqmw"}}};

std::string wholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs `program` with `args` in `dir`, its standard output and error kept in files there;
// the exit status, or -1 when it could not be started.
int runIn(const std::filesystem::path& program, const std::vector<std::string>& args,
          const std::filesystem::path& dir, std::string& said, std::string& complained) {
  const std::filesystem::path outFile = dir / "out.txt";
  const std::filesystem::path errFile = dir / "err.txt";
  const std::filesystem::path workDir = dir / "files";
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
  posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, name.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  said = wholeFile(outFile);
  complained = wholeFile(errFile);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The directory the modules import into, inside the work directory so that its files move
// into place by a rename; removed, whatever is left in it, when the import ends.
class Staging {
 public:
  explicit Staging(const std::filesystem::path& workDir) {
    std::string name = (workDir / ".qmw-import-XXXXXX").string();
    if (mkdtemp(name.data())) {
      dir_ = name;
      std::error_code ec;
      std::filesystem::create_directory(dir_ / "files", ec);
    }
  }
  ~Staging() {
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  Staging(const Staging&) = delete;
  Staging& operator=(const Staging&) = delete;
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

}  // namespace

int importZone(int zone, const std::filesystem::path& given, const std::filesystem::path& workDir,
               bool force, const std::filesystem::path& programDir, std::ostream& out,
               std::ostream& err) {
  const std::optional<std::filesystem::path> found = worldcheck::openWorld(given, err);
  if (!found) return cli::kUnreadable;
  std::error_code ec;
  const std::filesystem::path world = std::filesystem::absolute(*found, ec);
  if (!std::filesystem::is_directory(workDir, ec)) {
    err << "qmw: " << cli::shownName(workDir.string()) << ": no such directory\n";
    return cli::kUnreadable;
  }
  const std::string number = std::to_string(zone);
  std::vector<const ZoneFileKind*> kinds;
  for (const ZoneFileKind& kind : kKinds) {
    if (std::filesystem::is_regular_file(world / kind.directory / (number + kind.extension), ec)) {
      kinds.push_back(&kind);
    }
  }
  if (kinds.empty()) {
    err << "qmw: the world holds no file of zone " << zone << " (" << number << ".wld, " << number
        << ".zon, ...)\n";
    return 1;
  }
  const Staging staging(workDir);
  if (staging.dir().empty()) {
    err << "qmw: cannot write in " << cli::shownName(workDir.string()) << "; nothing imported\n";
    return cli::kUnreadable;
  }
  std::string said;
  for (const ZoneFileKind* kind : kinds) {
    const std::optional<std::filesystem::path> program = findChainTarget(kind->program, programDir);
    if (!program) {
      err << "qmw: cannot find " << kind->program << "; nothing imported\n";
      return cli::kUnreadable;
    }
    const std::filesystem::path file = world / kind->directory / (number + kind->extension);
    std::string moduleSaid, moduleComplained;
    const int status = runIn(*program, {"--import", file.string(), "--world", world.string()},
                             staging.dir(), moduleSaid, moduleComplained);
    said += moduleSaid;
    if (status != 0) {
      out << said;
      err << moduleComplained;
      if (status < 0) err << "qmw: cannot run " << kind->program << "\n";
      err << "qmw: zone " << zone << " not imported: " << kind->program << " refused "
          << cli::shownName(file.string()) << "; nothing written\n";
      return status < 0 ? cli::kUnreadable : status;
    }
    err << moduleComplained;
  }
  // Every module imported: its work files go into place, or none when one is in the way.
  std::vector<std::filesystem::path> names;
  for (const auto& entry : std::filesystem::directory_iterator(staging.dir() / "files", ec)) {
    names.push_back(entry.path().filename());
  }
  std::sort(names.begin(), names.end());
  std::vector<std::filesystem::path> targets;
  for (const auto& name : names) targets.push_back(workDir / name);
  if (!force && cli::filesInTheWay(err, "qmw", targets)) return cli::kErrors;
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::filesystem::rename(staging.dir() / "files" / names[i], targets[i], ec);
    if (ec) {
      err << "qmw: cannot write " << cli::shownName(targets[i].string()) << ": " << ec.message()
          << "\n";
      return cli::kUnreadable;
    }
  }
  out << said;
  out << "qmw: zone " << zone << " imported:";
  for (const auto& name : names) out << ' ' << name.string();
  out << "\n";
  return 0;
}

}  // namespace qm
