// The field editor: every field of one item asked for in a fixed order, each answer
// stored as soon as it is given. The texts and the type are asked here; the other steps
// are the editors of the bitvectors, the type values, weight, cost and rent, and affects.
#include <string>

#include "console/input.h"
#include "console/keys.h"
#include "console/keys_row.h"
#include "object/editor/editor.h"
#include "shell/field_menu.h"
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


// The type screen; `keeping` shows the type held and lets ENTER alone keep it.
void chooseType(ObjectModule& m, int item, bool keeping) {
  drawEditHeader(m);
  for (;;) {
    // A refused key shows the instruction and the list again over the same rows.
    m.con.locate(7, 1);
    m.con.printLine("Choose a Letter A - W (corresponds w/ table.)");
    m.con.printLine();
    listTypeTable(m);
    m.con.locate(6, 1);
    if (keeping) {
      const std::string name = typeName(m.table[item].typeFlag);
      m.con.print("Type Flag: ");
      useHighlightColor(m);
      m.con.print(name.empty() ? m.table[item].typeFlag : name);
      useDefaultColor(m);
      m.con.printLine("   (ENTER alone keeps it)");
    } else {
      m.con.printLine("Type Flag: ");
    }
    showKeysRow(m.con, keeping ? "ENTER alone keeps the type shown; a letter chooses; ESC chooses nothing."
                               : "A letter chooses the type; ENTER and ESC choose nothing.");
    const std::string key = waitKey(m);
    if (keeping && key == keys::kEnter) return;
    int type = typeOfKey(key);
    if (type != 0) {
      m.table[item].typeFlag = std::to_string(type);
      return;
    }
  }
}

struct KeptText {
  std::string_view prompt;
  std::string_view example;
  std::string ObjectRecord::*field;
  std::string_view checked;  // the field as the checker names it
  bool oneAnswer = false;
};

constexpr KeptText kKeptTexts[] = {
    {"Alias List: ", "Example: sword long shiny", &ObjectRecord::aliasList, "alias list", true},
    {"Short Description: ", "Example: a long, green stick", &ObjectRecord::shortDescription,
     "short description"},
    {"Long Description: ", "Example: A furled umbrella is lying here.",
     &ObjectRecord::longDescription, "long description"},
    {"Action Description: ", "Example: You hear a faint hum as you touch it.",
     &ObjectRecord::actionDescription, "action description"},
};

// A text of the item on the field menu: E's screen with the text offered, asked again with
// the checker's reason while the server would not take it as typed.
void askKeptText(ObjectModule& m, int item, const KeptText& t) {
  std::string& text = m.table[item].*t.field;
  text = askUntilAccepted(
      m, [&] { showExample(m, std::string(t.example)); },
      [&] {
        return t.oneAnswer ? askKeepingText(m, t.prompt, text) : askKeepingLine(m, t.prompt, text);
      },
      [&](const std::string& answer) -> std::string {
        if (answer == text) return "";
        ObjectRecord probe = m.table[item];
        probe.*t.field = answer;
        return itemRefusal(m, item, probe, t.checked);
      });
}

}  // namespace

void chooseItemType(ObjectModule& m, int item) { chooseType(m, item, false); }
void chooseItemTypeKeeping(ObjectModule& m, int item) { chooseType(m, item, true); }
void editItemText(ObjectModule& m, int item, int which) { askKeptText(m, item, kKeptTexts[which]); }

void editItem(ObjectModule& m, int item) {
  ObjectRecord& r = m.table[item];
  if (r.inUse != 0) {
    for (int text = 0; text < 3; ++text) editItemText(m, item, text);
    noteActionDescription(m);
    const std::string type = r.typeFlag;
    chooseItemTypeKeeping(m, item);
    editItemFlagsKeeping(m, item, false);
    editItemFlagsKeeping(m, item, true);
    // Values held for another type mean something else there: a new type's are typed anew.
    if (r.typeFlag == type) {
      editTypeValuesKeeping(m, item);
    } else {
      editTypeValues(m, item);
    }
    for (int which = 0; which < 3; ++which) editWeightCostRentField(m, item, which);
    editAffectsOneByOne(m, item);
    return;
  }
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
