#include "console/number_form.h"
#include "module/shell/shell.h"
#include "module/store/store.h"

namespace qm {

namespace {

constexpr int kObjectFile = 1;
constexpr int kAffectsFile = 2;

void showProgress(ObjectModule& m, int item) {
  m.con.locate(6, 1);
  m.con.print("Compiling Object ");
  printNumber(m, static_cast<float>(item));
  m.con.printLine(" of 100.");
}

// The weight is kept in the number form with its leading blank; the server's line wants
// the number alone at its start.
std::string weightText(const std::string& weight) {
  return !weight.empty() && weight.front() == ' ' ? weight.substr(1) : weight;
}

// Lines 1 to 8 of an item's entry; false when a write failed (and was reported).
bool writeEntry(ObjectModule& m, int item) {
  const ObjectRecord& r = m.table[item];
  const std::string lines[] = {
      "#" + bareNumberText(vnumOf(m.settings.vnumBase, item)),
      r.aliasList + "~",
      r.shortDescription + "~",
      r.longDescription + "~",
      r.actionDescription + "~",
      r.typeFlag + " " + r.extraFlags + " " + r.wearFlags,
      r.value0 + " " + r.value1 + " " + r.value2 + " " + r.value3,
      weightText(r.weight) + " " + r.cost + " " + r.rentPerDay,
  };
  for (const auto& line : lines) {
    if (!m.files.writeLine(kObjectFile, line)) return false;
  }
  return true;
}

// Every line of the open affects file into the object file, until the end or a failure.
void copyLines(ObjectModule& m) {
  std::string line;
  while (!m.files.atEnd(kAffectsFile)) {
    if (!m.files.readLine(kAffectsFile, line)) return;
    if (!m.files.writeLine(kObjectFile, line)) return;
  }
}

// Under the trap's report: the object file could not be created, or a write to it failed
// and the file was given up, so nothing more can go into it.
void abortCompile(ObjectModule& m) { m.con.printLine("Error! Aborting Compile"); }

}  // namespace

void copyAffects(ObjectModule& m, int item) {
  // An item without affects ends at its weight line: the server refuses anything else
  // there but a section of its own or the next entry.
  const std::string& affectsFile = m.table[item].affectsFile;
  if (affectsFile.empty()) return;
  m.scratchText = m.settings.workDrive + m.settings.workPath + affectsFile;
  // Held, so that an affects file that cannot be read costs this entry its affects and
  // not the whole object file.
  m.files.hold(kObjectFile);
  if (m.opened(m.files.openRead(kAffectsFile, m.scratchText))) {
    copyLines(m);
    m.files.close(kAffectsFile);
  }
  m.files.hold(kObjectFile, false);
}

void compileObjectFile(ObjectModule& m) {
  m.screenTitle = ": CompileFile";
  drawTitleBar(m);
  m.scratchText = bareNumberText(m.settings.vnumBase) + ".obj";
  if (!m.opened(m.files.openWrite(kObjectFile, m.scratchText))) {
    abortCompile(m);
    return;
  }
  for (int item = 1; item <= kItems; ++item) {
    showProgress(m, item);
    if (m.table[item].inUse == 0) continue;
    if (!writeEntry(m, item)) return abortCompile(m);
    copyAffects(m, item);
    if (!m.files.isOpen(kObjectFile)) return abortCompile(m);
  }
  if (!m.files.writeLine(kObjectFile, "$")) return abortCompile(m);
  m.files.close(kObjectFile);
}

}  // namespace qm
