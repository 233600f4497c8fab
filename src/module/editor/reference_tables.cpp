#include <array>

#include "module/editor/editor.h"

namespace qm {

namespace {

struct ReferenceTable {
  std::string_view fileName;     // as it is opened in the program directory
  std::string_view failureName;  // as the "Cannot find file: " line names it
  int ownRow;                    // where the table places the cursor itself, or 0
};

// The affects table is listed from row 10 by this operation; the value screens place the
// cursor at row 9 themselves.
constexpr std::array<ReferenceTable, 4> kTables = {{
    {"Affects.txt", "Affects.TXT", 10},
    {"spells.txt", "Spells.TXT", 0},
    {"weapons.txt", "Weapons.TXT", 0},
    {"Drinks.txt", "Drinks.TXT", 0},
}};

ReferenceTable tableNamed(std::string_view name) {
  for (const ReferenceTable& t : kTables) {
    if (t.fileName == name) return t;
  }
  return {name, name, 0};
}

// The module works with files 1 and 2. The table takes the one the caller is not holding
// open, so that listing it never disturbs the caller's file (the affects file stays open
// while its screen shows the affects table).
int freeFileNumber(const ObjectModule& m) { return m.files.isOpen(1) ? 2 : 1; }

void listLines(ObjectModule& m, int fileNo) {
  std::string line;
  while (!m.files.atEnd(fileNo)) {
    if (!m.files.readLine(fileNo, line)) return;
    m.con.printLine(line);
  }
}

}  // namespace

void showReferenceTable(ObjectModule& m, std::string_view table) {
  const ReferenceTable t = tableNamed(table);
  if (t.ownRow != 0) m.con.locate(t.ownRow, 1);
  // The trap redraws the screen when the open fails; the failure line then goes where
  // the table would have stood, below the prompts the caller prints on rows 6 to 8.
  const int startRow = m.con.screen().row();
  const int startCol = m.con.screen().col();

  const std::string directory = m.settings.programDrive + m.settings.programPath;
  const int fileNo = freeFileNumber(m);
  m.scratchText = directory + std::string(t.fileName);
  if (!m.opened(m.files.openRead(fileNo, m.scratchText))) {
    m.con.locate(startRow, startCol);
    m.con.printLine("Cannot find file: " + directory + std::string(t.failureName));
    return;
  }
  listLines(m, fileNo);
  m.files.close(fileNo);
}

}  // namespace qm
