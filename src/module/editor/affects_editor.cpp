#include "console/input.h"
#include "module/editor/editor.h"
#include "module/store/affects_sections.h"
#include "module/store/item_affects.h"

namespace qm {

namespace {

constexpr int kAffectsFile = 1;
constexpr int kEarlierFile = 2;
constexpr int kMaxAffects = 6;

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
  // The item's extra descriptions share its affects file and outlive this run: only the
  // affects are typed anew. A file that is there and cannot be read is not replaced.
  std::vector<std::string> earlier;
  if (readItemAffects(m, item, kEarlierFile, earlier) == AffectsRead::failed) return;
  const std::vector<ExtraSection> extras = splitAffectsLines(earlier).extras;
  r.affectsFile = affectsFileName(m.settings.vnumBase, item);
  m.scratchText = m.settings.workDrive + m.settings.workPath + r.affectsFile;
  if (!m.opened(m.files.openWrite(kAffectsFile, m.scratchText))) return;
  // Held, so that a table that cannot be listed does not close the file on its way out
  // through the trap: the affects typed after it are still written.
  m.files.hold(kAffectsFile);
  for (const ExtraSection& e : extras) {
    for (const std::string& line : e) m.files.writeLine(kAffectsFile, line);
  }
  int pass = 1;
  while (addAffect(m, pass)) ++pass;
  m.files.close(kAffectsFile);
}

}  // namespace qm
