#include "console/input.h"
#include "object/editor/editor.h"
#include "object/store/affects_sections.h"
#include "object/store/item_affects.h"
#include "shell/shell.h"

namespace qm {

namespace {

constexpr int kAffectsFile = 1;
constexpr int kEarlierFile = 2;
constexpr int kMaxAffects = 6;

// One pass: the screen, then the two answers. False when the editor ends: by the
// builder's choice, or because the record could not be written (`written` is then false).
bool addAffect(ObjectModule& m, int pass, bool& written) {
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
  written = m.files.writeLine(kAffectsFile, "A") &&
            m.files.writeLine(kAffectsFile, location + " " + modifier);
  return written;
}

// The file of this run could not be made whole, and an earlier run's file of the same name
// may still be there: the item must not go on naming affects the builder replaced.
void forgetAffects(ObjectModule& m, ObjectRecord& r) {
  r.affectsFile.clear();
  m.con.printLine("Error! No Affects kept for this item");
  pause(m);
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
  if (!m.opened(m.files.openWrite(kAffectsFile, m.scratchText))) return forgetAffects(m, r);
  m.files.setLineEnds(kAffectsFile, serverLineEnds(m.settings));
  // Held, so that a table that cannot be listed does not close the file on its way out
  // through the trap: the affects typed after it are still written.
  m.files.hold(kAffectsFile);
  bool written = true;
  for (const ExtraSection& e : extras) {
    for (const std::string& line : e) written = written && m.files.writeLine(kAffectsFile, line);
  }
  int pass = 1;
  while (written && addAffect(m, pass, written)) ++pass;
  // A failed write has been reported and its file given up; closing it is then a no-op.
  if (!m.files.close(kAffectsFile) || !written) forgetAffects(m, r);
}

}  // namespace qm
