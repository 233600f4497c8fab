#include "shell/recovery.h"

#include <sys/stat.h>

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

bool writeRecoveryFile(Shell& m) {
  if (!zoneHasUnsavedChanges(m)) return false;
  // Whatever was being read or written when the module was told to end is given up, and a
  // failure now is only noted: nobody may be there to answer the trap.
  for (int fileNo = 1; fileNo <= 255; ++fileNo) m.files.abandon(fileNo);
  bool failed = false;
  m.files.setTrap([&failed](int) { failed = true; });
  const std::string name = recoveryFileName(m);
  bool written = m.files.openWrite(kRecoveryFile, name) && !failed;
  for (const std::string& line : m.workFileLines()) {
    if (!written) break;
    written = m.files.writeLine(kRecoveryFile, line) && !failed;
  }
  written = written && m.files.close(kRecoveryFile) && !failed;
  m.files.abandon(kRecoveryFile);
  m.files.setTrap([&m](int number) { errorTrap(m, number); });
  return written;
}

void noteRecoveryFile(Shell& m) {
  if (m.recoveryName.empty()) return;
  const std::string name = recoveryFileName(m);
  const ResolvedName resolved = resolveName(name);
  struct stat st {};
  if (resolved.failure != 0 || ::stat(resolved.path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    return;
  }
  m.menuMessage = "Changes a run did not save are in " + fullNameShown(name) + ": L loads it.";
}

}  // namespace qm
