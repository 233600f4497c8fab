#include <string>
#include <vector>

#include "console/number_form.h"
#include "shell/shell.h"
#include "object/store/store.h"
#include "objfile/checker.h"
#include "objfile/reader.h"

namespace qm {

namespace {

constexpr int kObjectFile = 1;
constexpr int kAffectsFile = 2;

// The weight is kept in the number form with its leading blank; the server's line wants
// the number alone at its start.
std::string weightText(const std::string& weight) {
  return !weight.empty() && weight.front() == ' ' ? weight.substr(1) : weight;
}

// Every line into the object file, kept also as the bytes written, for the check; false
// when a write failed (and was reported).
bool writeLines(ObjectModule& m, const std::vector<std::string>& lines, std::string& written) {
  for (const auto& line : lines) {
    if (!m.files.writeLine(kObjectFile, line)) return false;
    written += line;
    written += lineEndText(serverLineEnds(m.settings));
  }
  return true;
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

std::vector<std::string> copyAffects(ObjectModule& m, int item) {
  // An item without affects ends at its weight line: the server refuses anything else
  // there but a section of its own or the next entry.
  std::vector<std::string> lines;
  const std::string& affectsFile = m.table[item].affectsFile;
  if (affectsFile.empty()) return lines;
  m.scratchText = m.settings.workDrive + m.settings.workPath + affectsFile;
  // Held, so that an affects file that cannot be read costs this entry its affects and
  // not the whole object file.
  m.files.hold(kObjectFile);
  if (m.opened(m.files.openRead(kAffectsFile, m.scratchText))) {
    readLines(m, lines);
    m.files.close(kAffectsFile);
  }
  m.files.hold(kObjectFile, false);
  return lines;
}

void compileObjectFile(ObjectModule& m) {
  m.screenTitle = ": CompileFile";
  drawTitleBar(m);
  const std::string fileName = bareNumberText(m.settings.vnumBase) + ".obj";
  m.scratchText = fileName;
  if (!m.opened(m.files.openWrite(kObjectFile, m.scratchText))) {
    abortCompile(m);
    return;
  }
  m.files.setLineEnds(kObjectFile, serverLineEnds(m.settings));
  std::string written;
  for (int item = 1; item <= kItems; ++item) {
    showCompileProgress(m, "Object", item);
    if (m.table[item].inUse == 0) continue;
    objfile::EntryFields entry = entryFields(m.table[item], m.settings.vnumBase, item);
    entry.sections = copyAffects(m, item);
    if (!m.files.isOpen(kObjectFile)) return abortCompile(m);
    if (!writeLines(m, objfile::entryLines(entry), written)) return abortCompile(m);
  }
  if (!writeLines(m, {std::string(objfile::kEndLine)}, written)) return abortCompile(m);
  if (!m.files.close(kObjectFile)) return abortCompile(m);
  // What the server will make of the file, in its own order of reading.
  const auto problems = objfile::checkObjectFile(objfile::readObjectFile(written, fileName));
  if (worthReporting(problems)) showCompileReport(m, fileName, problems);
}

}  // namespace qm
