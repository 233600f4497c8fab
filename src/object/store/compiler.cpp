#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/number_form.h"
#include "object/store/store.h"
#include "objfile/checker.h"
#include "objfile/reader.h"
#include "shell/work_files.h"
#include "shell/zone_blocks.h"

namespace qm {

namespace {

constexpr int kObjectFile = 1;
constexpr int kAffectsFile = 2;

// The weight is kept in the number form with its leading blank; the server's line wants
// the number alone at its start.
std::string weightText(const std::string& weight) {
  return !weight.empty() && weight.front() == ' ' ? weight.substr(1) : weight;
}

// Every line of the open affects file, until its end or a failure.
void readLines(ObjectModule& m, std::vector<std::string>& lines) {
  std::string line;
  while (!m.files.atEnd(kAffectsFile)) {
    if (!m.files.readLine(kAffectsFile, line)) return;
    lines.push_back(line);
  }
}

// Under the trap's report: the object file could not be created, or a write to it failed
// and the file was given up, so nothing more can go into it.
void abortCompile(ObjectModule& m) { m.con.printLine("Error! Aborting Compile"); }

bool worthReporting(const std::vector<objfile::Diagnostic>& problems) {
  const objfile::Tally t = objfile::tally(problems);
  return t.errors > 0 || t.warnings > 0;
}

// An affects file the compile could not read, for the report that keeps the earlier file.
struct UnreadAffects {
  std::string vnum;
  std::string name;
  int failure = 0;  // 0: not tried, as an earlier one had failed already
};

// The affect lines of a record's affects file. A file that is not there is an item without
// affects yet; one that is there and cannot be read, or a work directory that cannot be
// reached, is kept in `unread`: the entry would lose its affects and extra descriptions.
std::vector<std::string> affectsOf(ObjectModule& m, const ObjectRecord& record,
                                   const std::string& vnum, std::vector<UnreadAffects>& unread) {
  std::vector<std::string> lines;
  if (record.affectsFile.empty()) return lines;
  if (!unread.empty()) {
    // One report of the trap is enough: the file will not be written anyway.
    unread.push_back({vnum, record.affectsFile, 0});
    return lines;
  }
  m.scratchText = m.settings.workDrive + m.settings.workPath + record.affectsFile;
  m.lastFailure = 0;
  if (m.opened(m.files.openRead(kAffectsFile, m.scratchText))) {
    readLines(m, lines);
    const bool whole = m.files.isOpen(kAffectsFile);
    m.files.close(kAffectsFile);
    if (whole) return lines;
  }
  if (m.lastFailure != failure::kFileNotFound) {
    unread.push_back({vnum, record.affectsFile, m.lastFailure});
  }
  lines.clear();
  return lines;
}

// What the report says of a failure number.
std::string failureText(int number) {
  switch (number) {
    case 0:
      return "not read";
    case failure::kDriveNotReady:
      return "Disk NOT ready";
    case failure::kDeviceIO:
      return "Device I/O error";
    case failure::kPermissionDenied:
      return "Permission Denied";
    case failure::kAccessError:
      return "Path/File access error";
    case failure::kPathNotFound:
      return "Path NOT found";
    default:
      return "ErrorLevel " + std::to_string(number);
  }
}

void reportUnread(ObjectModule& m, const std::string& fileName,
                  const std::vector<UnreadAffects>& unread) {
  std::vector<ReportLine> lines;
  for (const UnreadAffects& u : unread) {
    lines.push_back({"error", ": #" + u.vnum + ": the affects file " + u.name +
                                  " cannot be read (" + failureText(u.failure) + ")"});
  }
  lines.push_back({"", ""});
  lines.push_back({"", fileName + " was not written: without these its entries would lose their "
                                  "affects and extra descriptions. The earlier file is kept."});
  m.screenTitle = ": CompileFile";
  showReport(m, lines);
}

// The entries of a table as the object file holds them, with their affects; the items'
// progress is shown as they are read.
std::string entriesOf(ObjectModule& m, const ObjectTable& table, float vnumBase,
                      std::vector<UnreadAffects>& unread, int& count) {
  const std::string_view eol = lineEndText(serverLineEnds(m.settings));
  std::string text;
  for (int item = 1; item <= kItems; ++item) {
    showCompileProgress(m, "Object", item);
    const ObjectRecord& record = table[item];
    if (record.inUse == 0) continue;
    objfile::EntryFields entry = entryFields(record, vnumBase, item);
    entry.sections = affectsOf(m, record, entry.vnum, unread);
    for (const std::string& line : objfile::entryLines(entry)) {
      text += line;
      text += eol;
    }
    ++count;
  }
  return text;
}

// The lines of a text whose lines each end in `eol`.
std::vector<std::string> textLinesOf(const std::string& text, std::string_view eol) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find(eol, at);
    lines.push_back(text.substr(at, end - at));
    at = end + eol.size();
  }
  return lines;
}

std::string plural(int n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// The main menu's line after a compile: the file written, its entries and what the check found.
std::string compiledLine(const std::string& fileName, int objects,
                         const std::vector<objfile::Diagnostic>& problems) {
  const objfile::Tally t = objfile::tally(problems);
  std::string found = t.errors + t.warnings + t.notes == 0
                          ? "no problems"
                          : plural(t.errors, "error") + ", " + plural(t.warnings, "warning") +
                                ", " + plural(t.notes, "note");
  return "Compiled " + fullNameShown(fileName) + ": " + plural(objects, "object") + ", " + found +
         ".";
}

// The zone's blocks into one object file: the block in memory and the work files given.
void compileBlocks(ObjectModule& m, const std::vector<NeighbourBlock>& others) {
  m.screenTitle = ": CompileFile";
  drawTitleBar(m);
  struct Block {
    int block;
    std::string name;
    float vnumBase;
    const ObjectTable* table;
  };
  std::vector<Block> blocks = {{blockOf(m.settings.vnumBase).value_or(0), "the zone in memory",
                                m.settings.vnumBase, &m.table}};
  std::vector<std::unique_ptr<ObjectTable>> read;
  for (const NeighbourBlock& other : others) {
    read.push_back(std::make_unique<ObjectTable>());
    float vnumBase = 0;
    if (!readWorkFileAside(m, workFileName(m, other.name), vnumBase, *read.back())) return;
    if (blockOf(vnumBase) != other.block) {
      showReport(m, {{"", other.name + " holds zone " + bareNumberText(vnumBase) + ", not block " +
                              std::to_string(other.block) + "."},
                     {"", "Nothing was compiled."}});
      return;
    }
    blocks.push_back({other.block, other.name, vnumBase, read.back().get()});
  }
  int lowest = blocks.front().block;
  for (const Block& b : blocks) lowest = std::min(lowest, b.block);
  const std::string fileName = others.empty() ? bareNumberText(m.settings.vnumBase) + ".obj"
                                              : std::to_string(lowest) + ".obj";
  m.scratchText = fileName;
  if (!m.opened(m.files.openWrite(kObjectFile, m.scratchText))) return abortCompile(m);
  // Held while the affects files are read, so that one that cannot be read is reported and
  // the file still open; nothing is written into it before all of them were read.
  m.files.hold(kObjectFile);
  std::vector<BlockPart> parts;
  std::vector<UnreadAffects> unread;
  int objects = 0;
  for (const Block& b : blocks) {
    parts.push_back({b.block, b.name, entriesOf(m, *b.table, b.vnumBase, unread, objects)});
  }
  m.files.hold(kObjectFile, false);
  if (!unread.empty()) {
    m.files.abandon(kObjectFile);
    return reportUnread(m, fileName, unread);
  }
  const std::string_view eol = lineEndText(serverLineEnds(m.settings));
  m.files.setLineEnds(kObjectFile, serverLineEnds(m.settings));
  const JoinedBlocks joined = joinBlocks(parts, ".obj", objfile::kEndLine, eol);
  for (const std::string& line : textLinesOf(joined.text, eol)) {
    if (!m.files.writeLine(kObjectFile, line)) return abortCompile(m);
  }
  if (!m.files.close(kObjectFile)) return abortCompile(m);
  // What the server will make of the file, in its own order of reading.
  const auto problems = objfile::checkObjectFile(objfile::readObjectFile(joined.text, fileName));
  if (worthReporting(problems)) showCompileReport(m, fileName, problems);
  m.menuMessage = compiledLine(fileName, objects, problems);
}

}  // namespace

objfile::EntryFields entryFields(const ObjectRecord& r, float vnumBase, int item) {
  objfile::EntryFields e;
  e.vnum = vnumText(vnumBase, item);
  e.aliasList = r.aliasList;
  e.shortDescription = r.shortDescription;
  e.longDescription = r.longDescription;
  e.actionDescription = r.actionDescription;
  e.type = r.typeFlag;
  e.extraFlags = r.extraFlags;
  e.wearFlags = r.wearFlags;
  e.values = {r.value0, r.value1, r.value2, r.value3};
  e.weight = weightText(r.weight);
  e.cost = r.cost;
  e.rent = r.rentPerDay;
  return e;
}

void compileObjectFile(ObjectModule& m) { compileBlocks(m, {}); }

void compileZoneBlocks(ObjectModule& m) {
  compileWithNeighbourBlocks(m, [&](const auto& others) { compileBlocks(m, others); });
}

}  // namespace qm
