#include "shell/recovery.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_set>

#include "console/files.h"
#include "console/letter_case.h"
#include "console/whole_file.h"
#include "shell/work_files.h"

namespace qm {

namespace {

std::vector<std::string> entryLines(const Shell& m) {
  std::vector<std::string> lines = m.workFileLines();
  lines.erase(lines.begin(),
              lines.begin() + static_cast<long>(std::min(m.firstEntryLine, lines.size())));
  return lines;
}

constexpr int kRecoveryFile = 1;

}  // namespace

std::string recoveryFileName(const Shell& m) { return workFileName(m, m.recoveryName); }

void markZoneSaved(Shell& m) {
  if (m.workFileLines) m.savedEntries = entryLines(m);
}

bool zoneHasUnsavedChanges(const Shell& m) {
  return m.workFileLines && entryLines(m) != m.savedEntries;
}

namespace {

// Each run that ends with changes keeps them in a file of its own: the first of these names
// that nothing holds, so that a recovery file not yet loaded is never replaced.
constexpr int kMostRecoveryFiles = 99;

// "zone.recovered" with `middle` after its stem: "zone2.recovered", "zone*.recovered".
std::string recoveryNameWith(const Shell& m, const std::string& middle) {
  const std::size_t dot = m.recoveryName.find('.');
  const std::size_t stem = dot == std::string::npos ? m.recoveryName.size() : dot;
  return m.recoveryName.substr(0, stem) + middle + m.recoveryName.substr(stem);
}

std::string nthRecoveryName(const Shell& m, int n) {
  return n == 1 ? m.recoveryName : recoveryNameWith(m, std::to_string(n));
}

bool isRegularFile(const std::string& fullName) {
  const ResolvedName resolved = resolveName(fullName);
  struct stat st {};
  return resolved.failure == 0 && ::lstat(resolved.path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool writeRecoveryFile(Shell& m, std::string* why) {
  if (why) why->clear();
  if (!zoneHasUnsavedChanges(m)) return false;
  // Whatever was being read or written when the module was told to end is given up; nobody
  // may be there to answer the trap, so no failure goes to it.
  for (int fileNo = 1; fileNo <= 255; ++fileNo) m.files.abandon(fileNo);
  std::string bytes;
  for (const std::string& line : m.workFileLines()) bytes += line + "\r\n";
  int err = EEXIST;
  for (int n = 1; n <= kMostRecoveryFiles && err == EEXIST; ++n) {
    const std::string name = workFileName(m, nthRecoveryName(m, n));
    const ResolvedName resolved = resolveName(name);
    if (resolved.failure != 0) {
      if (why) *why = failureText(resolved.failure);
      return false;
    }
    // Never over a file that is there, nor through a link at the name.
    err = writeWholeFile(resolved.path, bytes, Replace::no);
    if (err == 0) {
      // Kept: the same changes are not written again when the module then ends.
      markZoneSaved(m);
      m.unkeptChangesTold = false;
      return true;
    }
  }
  if (why) {
    *why =
        err == EEXIST
            ? "the work directory holds " + std::to_string(kMostRecoveryFiles) + " recovery files"
            // The file is new, so a name missing is a directory on the way.
            : failureText(err == ENOENT ? failure::kPathNotFound : failureForErrno(err));
  }
  return false;
}

bool isRecoveryFileName(const Shell& m, std::string_view name) {
  if (m.recoveryName.empty()) return false;
  for (int n = 1; n <= kMostRecoveryFiles; ++n) {
    if (sameIgnoringCase(name, nthRecoveryName(m, n))) return true;
  }
  return false;
}

namespace {

// The names in the directory a work file's name resolves to, upper-cased as the names are
// matched; none when the directory cannot be listed.
std::optional<std::unordered_set<std::string>> namesBeside(const std::string& fullName) {
  const ResolvedName resolved = resolveName(fullName);
  if (resolved.failure != 0) return std::nullopt;
  std::unordered_set<std::string> names;
  const bool listed = forEachNameIn(resolved.path.parent_path(),
                                    [&](std::string_view name) { names.insert(upperCased(name)); });
  if (!listed) return std::nullopt;
  return names;
}

}  // namespace

std::vector<std::string> recoveryFilesThere(const Shell& m) {
  std::vector<std::string> there;
  if (m.recoveryName.empty()) return there;
  // A start nearly always finds none: one listing of the work directory says which of the
  // names can be there, and only those are looked up one by one.
  const std::optional<std::unordered_set<std::string>> names =
      namesBeside(workFileName(m, m.recoveryName));
  for (int n = 1; n <= kMostRecoveryFiles; ++n) {
    const std::string name = nthRecoveryName(m, n);
    if (names && !names->count(upperCased(name))) continue;
    const std::string full = workFileName(m, name);
    if (isRegularFile(full)) there.push_back(full);
  }
  return there;
}

void noteRecoveryFile(Shell& m) {
  const std::vector<std::string> there = recoveryFilesThere(m);
  if (there.empty()) return;
  if (there.size() == 1) {
    m.menuMessage =
        "Changes a run did not save are in " + fullNameShown(there.front()) + ": L loads it.";
    return;
  }
  m.menuMessage = "Changes " + std::to_string(there.size()) + " runs did not save are in " +
                  fullNameShown(workFileName(m, recoveryNameWith(m, "*"))) + ": L loads each.";
}

}  // namespace qm
