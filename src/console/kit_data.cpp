#include "console/kit_data.h"

#include <unistd.h>

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include "console/files.h"
#include "console/whole_file.h"

namespace fs = std::filesystem;

namespace qm {

namespace {

// The host path of a name on drive C:, spelled as the builder has it when it exists.
std::optional<fs::path> onDriveC(const std::string& name) {
  ResolvedName resolved = resolveName("C:\\" + name);
  if (resolved.failure != 0) return std::nullopt;
  return resolved.path;
}

bool isThere(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// A directory that is there or was made; false when something else holds the name.
bool directoryAt(const fs::path& path) {
  std::error_code ec;
  if (!isThere(path)) fs::create_directory(path, ec);
  return fs::is_directory(path, ec);
}

std::vector<fs::path> kitFiles(const fs::path& dataDir) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::directory_iterator it(dataDir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(it->path());
  std::sort(files.begin(), files.end());
  return files;
}

// Written beside the target first, by the kit's one way of writing a file whole, so a copy
// cut short (a full disk) never stands as the builder's file, which would then be kept for
// good; and put in place only while nothing holds the name, not even a link.
void addFile(const fs::path& from, const fs::path& to) {
  std::string bytes;
  if (readWholeFile(from, bytes) == 0) writeWholeFile(to, bytes, Replace::no);
}

}  // namespace

fs::path kitDataDir(const fs::path& programDir) {
  return (programDir / ".." / "share" / "quillmere").lexically_normal();
}

void prepareDriveC(const fs::path& dataDir) {
  std::error_code ec;
  if (!fs::is_directory(dataDir, ec)) return;
  std::optional<fs::path> drive = driveRoot('C');
  if (!drive) return;
  fs::create_directories(*drive, ec);

  std::optional<fs::path> programDir = onDriveC("QMW");
  if (!programDir || !directoryAt(*programDir)) return;
  if (std::optional<fs::path> workDir = onDriveC("QMW\\WORK")) directoryAt(*workDir);
  for (const fs::path& file : kitFiles(dataDir)) {
    std::optional<fs::path> target = onDriveC("QMW\\" + file.filename().string());
    if (target && !isThere(*target)) addFile(file, *target);
  }
}

}  // namespace qm
