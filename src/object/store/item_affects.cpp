/*
 * Moves an item's affects lines between the work directory and memory, and copies items together
 * with those lines. The table record holds only the file's bare name; work drive and path are put
 * before it at each access, through the module's shared scratchText when a file is opened. Reads
 * and writes report failure by their result, and the copies change the table only as their last
 * step, so a failed copy leaves the target record as it was.
 */
#include "object/store/item_affects.h"

#include <system_error>

#include "object/store/affects_sections.h"
#include "object/store/import.h"
#include "shell/work_files.h"
#include "worldcheck/world_entries.h"

namespace qm {

namespace {

std::string fullName(const ObjectModule& m, const std::string& bareName) {
  return m.settings.workDrive + m.settings.workPath + bareName;
}

}  // namespace

// A name that does not resolve and a file system error both count as not there; the error_code
// keeps exists from throwing.
bool affectsFileExists(const ObjectModule& m, const std::string& bareName) {
  const ResolvedName resolved = resolveName(fullName(m, bareName));
  std::error_code ec;
  return resolved.failure == 0 && std::filesystem::exists(resolved.path, ec);
}

// An item that names no file, or names one that is not there, gives none rather than a failure.
// After failed, lines may hold the part read so far, so use them only after read.
AffectsRead readItemAffects(ObjectModule& m, int item, int fileNo,
                            std::vector<std::string>& lines) {
  lines.clear();
  const std::string& name = m.table[item].affectsFile;
  if (name.empty() || !affectsFileExists(m, name)) return AffectsRead::none;
  m.scratchText = fullName(m, name);
  if (!m.opened(m.files.openRead(fileNo, m.scratchText))) return AffectsRead::failed;
  std::string line;
  while (!m.files.atEnd(fileNo)) {
    if (!m.files.readLine(fileNo, line)) return AffectsRead::failed;
    lines.push_back(line);
  }
  // A file that failed on its way ended the loop as its end would: the trap closed it.
  if (!m.files.isOpen(fileNo)) return AffectsRead::failed;
  m.files.close(fileNo);
  return AffectsRead::read;
}

void offerUnnamedAffectsFile(ObjectModule& m, int item) {
  ObjectRecord& r = m.table[item];
  if (!r.affectsFile.empty()) return;
  const std::string name = affectsFileName(m.settings.vnumBase, item);
  if (!affectsFileExists(m, name)) return;
  const std::string title = m.screenTitle;
  if (confirmed(m, title, fullName(m, name) + " is there, named by no item: take it in? (y/n)")) {
    r.affectsFile = name;
  }
}

// The name is cleared first, so a source whose file is gone gives a copy that names none. Reading
// ends and closes the file before writing opens file number 1 again.
bool copyItem(ObjectModule& m, int from, int to) {
  ObjectRecord copy = m.table[from];
  copy.affectsFile.clear();
  std::vector<std::string> lines;
  const AffectsRead read = readItemAffects(m, from, 1, lines);
  if (read == AffectsRead::failed) return false;
  if (read == AffectsRead::read) {
    // The copy's affects and extra descriptions are its own, under its own vnum's name.
    copy.affectsFile = affectsFileName(m.settings.vnumBase, to);
    if (!writeAffectsFile(m, copy.affectsFile, 1, lines)) return false;
  }
  m.table[to] = copy;
  return true;
}

bool copyWorldItem(ObjectModule& m, long long vnum, int to, std::string& why) {
  const auto file = worldcheck::worldObjectFile(worldSetting(m.settings), vnum, why);
  if (!file) return false;
  const ImportPlan plan = planImport(*file);
  if (plan.zones.empty()) {
    why = "the world's entry " + std::to_string(vnum) + " is not whole as the server reads it";
    return false;
  }
  const ImportedZone& zone = plan.zones.front();
  // The table is indexed by item, not by vnum: 3005 lies in zone 30 and is item 3005 - 3000 + 1 =
  // 6.
  ObjectRecord copy = (*zone.table)[itemOf(vnum)];
  if (!zone.affectsFiles.empty()) {
    copy.affectsFile = affectsFileName(m.settings.vnumBase, to);
    if (!writeAffectsFile(m, copy.affectsFile, 1, zone.affectsFiles.front().lines)) return false;
  }
  m.table[to] = copy;
  return true;
}

bool writeAffectsFile(ObjectModule& m, const std::string& bareName, int fileNo,
                      const std::vector<std::string>& lines) {
  m.scratchText = fullName(m, bareName);
  if (!m.opened(m.files.openWrite(fileNo, m.scratchText))) return false;
  m.files.setLineEnds(fileNo, serverLineEnds(m.settings));
  for (const std::string& line : lines) {
    if (!m.files.writeLine(fileNo, line)) return false;
  }
  // Closing can fail too, so its result decides whether the file counts as written.
  return m.files.close(fileNo);
}

// The record takes the name only once the file is written; after a failure it still names what it
// did before.
bool writeItemAffects(ObjectModule& m, int item, const std::string& bareName, int fileNo,
                      const std::vector<std::string>& lines) {
  if (!writeAffectsFile(m, bareName, fileNo, lines)) return false;
  m.table[item].affectsFile = bareName;
  return true;
}

// Compares whole bytes, each line ended by CR LF, so a different order or a missing last line end
// counts as different.
bool affectsFileHolds(const ObjectModule& m, const std::string& bareName,
                      const std::vector<std::string>& lines) {
  // Read without waiting: a FIFO of that name holds nothing of the kit's.
  const std::optional<std::string> bytes = hostFileBytes(fullName(m, bareName));
  if (!bytes) return false;
  std::string expected;
  for (const std::string& line : lines) expected += line + "\r\n";
  return *bytes == expected;
}

}  // namespace qm
