// The field editor: every field of one item asked for in a fixed order, each answer
// stored as soon as it is given. The texts and the type are asked here; the other steps
// are the editors of the bitvectors, the type values, weight, cost and rent, and affects.
#include <string>

#include "console/input.h"
#include "object/editor/editor.h"
#include "shell/shell.h"

namespace qm {

namespace {

constexpr int kTypeList = 1;
constexpr int kErrorColor = 31;  // bright white, blinking

// The prompt on row 6 with its example below it on row 7.
void showExample(ObjectModule& m, const std::string& example) {
  drawEditHeader(m);
  m.con.locate(7, 1);
  m.con.printLine(example);
  m.con.locate(6, 1);
}

void askAliasList(ObjectModule& m, ObjectRecord& r) {
  showExample(m, "Example: sword long shiny");
  r.aliasList = inputText(m.con, "Alias List: ");
}

void askShortDescription(ObjectModule& m, ObjectRecord& r) {
  showExample(m, "Example: a long, green stick");
  r.shortDescription = inputLine(m.con, "Short Description: ");
}

void askLongDescription(ObjectModule& m, ObjectRecord& r) {
  showExample(m, "Example: A furled umbrella is lying here.");
  r.longDescription = inputLine(m.con, "Long Description: ");
}

// The action description is not asked for: the screen only says so, and the field keeps
// what it held.
void noteActionDescription(ObjectModule& m) {
  showExample(m, "Not Yet Implemented. Defaults Used.");
  m.con.printLine("Action Description: ");
}

// The type number a key selects: letter k of the alphabet selects type k, but the types
// the server does not implement (F, G, K and N) are not offered. 0 for any other key.
int typeOfKey(const std::string& key) {
  if (key.size() != 1 || key[0] < 'A' || key[0] > 'W') return 0;
  if (key == "F" || key == "G" || key == "K" || key == "N") return 0;
  return key[0] - 'A' + 1;
}

// The builder's key to the letters, listed as the file holds it from the cursor down.
void listTypeTable(ObjectModule& m) {
  m.scratchText = m.settings.programDrive + m.settings.programPath + "TypeFlag.txt";
  if (!m.opened(m.files.openRead(kTypeList, m.scratchText))) {
    m.con.printLine();
    setColor(m, kErrorColor);
    m.con.printLine("Error Loading table!");
    useDefaultColor(m);
    return;
  }
  std::string line;
  while (!m.files.atEnd(kTypeList) && m.files.readLine(kTypeList, line)) m.con.printLine(line);
  m.files.close(kTypeList);
}

}  // namespace

void chooseItemType(ObjectModule& m, int item) {
  drawEditHeader(m);
  for (;;) {
    // A refused key shows the instruction and the list again over the same rows.
    m.con.locate(7, 1);
    m.con.printLine("Choose a Letter A - W (corresponds w/ table.)");
    m.con.printLine();
    listTypeTable(m);
    m.con.locate(6, 1);
    m.con.printLine("Type Flag: ");
    int type = typeOfKey(waitKey(m));
    if (type != 0) {
      m.table[item].typeFlag = std::to_string(type);
      return;
    }
  }
}

void editItem(ObjectModule& m, int item) {
  ObjectRecord& r = m.table[item];
  r.inUse = 1;
  askAliasList(m, r);
  askShortDescription(m, r);
  askLongDescription(m, r);
  noteActionDescription(m);
  chooseItemType(m, item);
  editExtraFlags(m, item);
  editWearFlags(m, item);
  editTypeValues(m, item);
  editWeightCostRent(m, item);
  editAffects(m, item);
}

}  // namespace qm
