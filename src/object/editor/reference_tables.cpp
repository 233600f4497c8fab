#include <array>

#include "object/editor/editor.h"
#include "shell/shell.h"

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

}  // namespace

void showReferenceTable(ObjectModule& m, std::string_view table) {
  const ReferenceTable t = tableNamed(table);
  if (t.ownRow != 0) m.con.locate(t.ownRow, 1);
  listProgramFile(m, t.fileName, t.failureName);
}

}  // namespace qm
