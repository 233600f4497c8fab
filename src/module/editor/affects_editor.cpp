#include "console/input.h"
#include "console/number_form.h"
#include "module/editor/editor.h"

namespace qm {

namespace {

constexpr int kAffectsFile = 1;
constexpr int kMaxAffects = 6;

// The vnum's digits and ".obe". A negative vnum keeps its minus sign, so that it never
// names the file of another item.
std::string affectsFileName(const ObjectModule& m, int item) {
  return bareNumberText(vnumOf(m.settings.vnumBase, item)) + ".obe";
}

// One pass: the screen, then the two answers. False when the editor ends.
bool addAffect(ObjectModule& m, int pass) {
  drawEditHeader(m);
  showReferenceTable(m, "Affects.txt");
  m.con.locate(8, 1);
  m.con.printLine("Add Affect: Choose 1-24 from table, or 0 to Quit adding affects. (6 Max)");
  if (pass > kMaxAffects) return false;
  m.con.locate(6, 1);
  const std::string location = inputText(m.con, "Location Value: ");
  if (location == "0") return false;
  m.con.locate(7, 1);
  const std::string modifier = inputText(m.con, "Modify by Value: ");
  if (modifier == "0") return false;
  m.files.writeLine(kAffectsFile, "A");
  m.files.writeLine(kAffectsFile, location + " " + modifier);
  return true;
}

}  // namespace

void editAffects(ObjectModule& m, int item) {
  ObjectRecord& r = m.table[item];
  r.affectsFile = affectsFileName(m, item);
  m.scratchText = m.settings.workDrive + m.settings.workPath + r.affectsFile;
  if (!m.opened(m.files.openWrite(kAffectsFile, m.scratchText))) return;
  // Held, so that a table that cannot be listed does not close the file on its way out
  // through the trap: the affects typed after it are still written.
  m.files.hold(kAffectsFile);
  int pass = 1;
  while (addAffect(m, pass)) ++pass;
  m.files.close(kAffectsFile);
}

}  // namespace qm
