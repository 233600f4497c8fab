#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "console/files.h"
#include "console/number_form.h"
#include "object/store/import.h"
#include "object/store/store.h"
#include "objfile/checker.h"
#include "objfile/reader.h"
#include "shell/compile_screen.h"
#include "worldcheck/known_world.h"

namespace qm {

namespace {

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

// The bytes of the file of that name as they are before the compile replaces them; none when
// there is no such file.
std::string earlierText(const std::string& fileName) {
  const ResolvedName resolved = resolveName(fileName);
  if (resolved.failure != 0) return "";
  std::ifstream in(resolved.path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The zone's blocks into one object file: the block in memory and the work files given.
void compileBlocks(ObjectModule& m, const std::vector<NeighbourBlock>& others) {
  std::vector<UnreadAffects> unread;
  std::string earlier;  // the file the compile replaces, until it is written over
  const TableCompile<ObjectTable> table{
      "Object", "object work file", kItems,
      [](const std::vector<std::string>& lines, float& vnumBase, ObjectTable& t, std::string& why) {
        if (startsAsWorkFile(lines) && lineOutOfShape(lines) == 0 &&
            parseWorkFile(lines, vnumBase, t)) {
          return true;
        }
        why = "a work file has 1,601 lines, the first two of them numbers";
        return false;
      },
      [&](const ObjectTable& t, float vnumBase, int item, std::vector<std::string>& lines) {
        const ObjectRecord& record = t[item];
        if (record.inUse == 0) return false;
        objfile::EntryFields entry = entryFields(record, vnumBase, item);
        entry.sections = affectsOf(m, record, entry.vnum, unread);
        lines = objfile::entryLines(entry);
        return true;
      }};
  compileOnScreen(
      m,
      {".obj", objfile::kEndLine, "object", "objects", tableParts(m, table, m.table, others),
       [&](const std::string& fileName) {
         if (unread.empty()) {
           earlier = earlierText(fileName);
           return true;
         }
         reportUnread(m, fileName, unread);
         return false;
       },
       [&](const std::string& text, const std::string& name) {
         const objfile::ObjectFile compiled = objfile::readObjectFile(text, name);
         std::vector<objfile::Diagnostic> problems = objfile::checkObjectFile(compiled);
         for (objfile::Diagnostic& d : textsJoinedSince(earlier, compiled)) {
           problems.push_back(std::move(d));
         }
         // Against the world set: what the server's own code names in the zone and nothing holds.
         std::set<long long> vnums;
         for (const auto& e : compiled.entries) {
           if (e.vnum) vnums.insert(*e.vnum);
         }
         for (objfile::Diagnostic& d : worldcheck::codeNamedMissingOfSetting(
                  worldfile::CodeKind::object, vnums, worldSetting(m.settings), name,
                  compiled.endLine)) {
           problems.push_back(std::move(d));
         }
         std::stable_sort(problems.begin(), problems.end(),
                          [](const auto& a, const auto& b) { return a.line < b.line; });
         return problems;
       }},
      others);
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
