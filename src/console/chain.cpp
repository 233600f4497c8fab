/*
 * Replaces the running program by execv, so a successful chain never comes back to its caller.
 * chainTo settles the two variables in its own environment, looks the target up, runs the hook and
 * execs; the new program inherits the variables and can read them with chainSharedFromEnvironment.
 * A failed lookup or exec returns a number and a reason.
 */
#include "console/chain.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "console/files.h"
#include "console/letter_case.h"
#include "console/number_form.h"

namespace qm {

namespace {

constexpr const char* kSlowVariable = "QMW_SLOW_FLAG";
constexpr const char* kDebugVariable = "QMW_DEBUG_FLAG";

float numberFromEnvironment(const char* name) {
  const char* text = std::getenv(name);
  return text == nullptr ? 0.0f : parseNumber(text);
}

bool isExecutableFile(const std::filesystem::path& path) {
  std::error_code ec;
  // A directory can have its X bit set too, so the file type is checked as well; a symbolic link
  // to a program passes.
  return std::filesystem::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

// The executable in `dir` called `name`: the name as written if there is one, else any
// spelling of it.
std::optional<std::filesystem::path> findIn(const std::filesystem::path& dir,
                                            std::string_view name) {
  if (name.empty()) return std::nullopt;
  std::filesystem::path exact = dir / std::string(name);
  if (isExecutableFile(exact)) return exact;
  std::error_code ec;
  std::vector<std::filesystem::path> matches;
  // A missing or unreadable directory sets ec and ends the loop with no match instead of throwing.
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (sameIgnoringCase(it->path().filename().string(), name) && isExecutableFile(it->path()))
      matches.push_back(it->path());
  if (matches.empty()) return std::nullopt;
  std::sort(matches.begin(), matches.end());  // the same choice on every run
  return matches.front();
}

}  // namespace

int failureOfExec(int error) {
  switch (error) {
    case ENOENT:
      return failure::kFileNotFound;
    case ENOTDIR:
      return failure::kPathNotFound;
    case EACCES:
    case EPERM:
      return failure::kPermissionDenied;
    case EIO:
      return failure::kDeviceIO;
    default:
      return failure::kAccessError;
  }
}

ChainShared chainSharedFromEnvironment() {
  return {numberFromEnvironment(kSlowVariable), numberFromEnvironment(kDebugVariable)};
}

void exportChainShared(const ChainShared& shared) {
  ::setenv(kSlowVariable, numberText(shared.slowFlag).c_str(), 1);
  ::setenv(kDebugVariable, numberText(shared.debugFlag).c_str(), 1);
}

std::filesystem::path runningProgramDir() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // With an empty path findChainTarget searches the current directory alone.
  if (ec) return {};
  return exe.parent_path();
}

std::optional<std::filesystem::path> findChainTarget(std::string_view target,
                                                     const std::filesystem::path& programDir) {
  if (target.empty() || target.find('/') != std::string_view::npos) return std::nullopt;
  // "oqmw.pbc" gives "oqmw" and "a.b.pbc" gives "a.b"; without a dot rfind returns npos and the
  // whole name stays.
  std::string_view stem = target.substr(0, target.rfind('.'));
  if (stem.empty()) stem = target;  // a name such as ".hidden" has no stem of its own

  std::vector<std::filesystem::path> dirs;
  if (!programDir.empty()) {
    dirs.push_back(programDir);
    // The kit's own programs, which no builder starts, beside the bin directory.
    dirs.push_back(programDir.parent_path() / "libexec" / "quillmere");
  }
  std::error_code ec;
  if (auto cwd = std::filesystem::current_path(ec); !ec) dirs.push_back(cwd);

  for (const auto& dir : dirs) {
    // Both names are tried in one directory before the next, so "oqmw" beside the program wins
    // over "oqmw.pbc" in the current directory.
    if (auto found = findIn(dir, target)) return found;
    if (stem != target)
      if (auto found = findIn(dir, stem)) return found;
  }
  return std::nullopt;
}

ChainFailure chainTo(std::string_view target, std::string_view tail,
                     const std::optional<ChainShared>& shared,
                     const std::filesystem::path& programDir,
                     const std::function<void()>& beforeExec) {
  if (shared) {
    exportChainShared(*shared);
  } else {
    // No values passed: the target must find both clear, not what this process inherited.
    ::unsetenv(kSlowVariable);
    ::unsetenv(kDebugVariable);
  }
  std::optional<std::filesystem::path> path = findChainTarget(target, programDir);
  if (!path) return {failure::kFileNotFound, "no such module program"};

  std::string program = path->string();
  std::string argument(tail);
  // argv points into program and argument, so both must stay alive and unchanged until execv. The
  // tail is not split: "a b" arrives as one argument.
  std::vector<char*> argv{program.data()};
  if (!argument.empty()) argv.push_back(argument.data());
  argv.push_back(nullptr);

  // Runs only once a target is found, so a failed lookup leaves the terminal alone; when execv
  // fails, the hook has already run.
  if (beforeExec) beforeExec();
  ::execv(program.c_str(), argv.data());
  // Saved at once, since later calls may overwrite errno.
  int error = errno;
  return {failureOfExec(error), std::strerror(error)};
}

}  // namespace qm
