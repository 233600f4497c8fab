// The object browser: one item of the table at a time, stepped through with + and -, and
// the actions on the item shown (edit, delete, list its affects). Also the header every
// editor screen starts with.
#include <algorithm>
#include <array>
#include <string>

#include "console/input.h"
#include "console/key_menu.h"
#include "console/number_form.h"
#include "console/screen.h"
#include "object/editor/editor.h"
#include "object/store/item_affects.h"
#include "shell/entry_browser.h"
#include "shell/field_menu.h"
#include "shell/shell.h"
#include "worldcheck/world_entries.h"

namespace qm {

namespace {

constexpr int kAffectsFile = 1;

// The names the browser shows for the type numbers "1" to "23".
constexpr std::array<const char*, 23> kTypeNames = {
    "Light",    "Scroll", "Wand", "Staff", "Weapon", "FireWeapon", "Missile",   "Treasure",
    "Armor",    "Potion", "Worn", "Other", "Trash",  "Trap",       "Container", "Note",
    "DrinkCon", "Key",    "Food", "Money", "Pen",    "Boat",       "Fountain"};

}  // namespace

// Only the exact texts "1" to "23" name a type; anything else (empty, a blank before the
// digits, a leading zero) shows no name.
std::string typeName(const std::string& typeFlag) {
  const bool digits =
      !typeFlag.empty() && typeFlag.size() <= 2 && typeFlag.front() != '0' &&
      std::all_of(typeFlag.begin(), typeFlag.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!digits) return "";
  const std::size_t n = static_cast<std::size_t>(std::stoi(typeFlag));
  return n <= kTypeNames.size() ? kTypeNames[n - 1] : "";
}

namespace {

void drawItem(ObjectModule& m, int item) {
  const ObjectRecord& r = m.table[item];
  drawEditHeader(m);
  showVnumRow(m, "Item# ", vnumOf(m.settings.vnumBase, item));
  showField(m, 7, "Alias List: ", r.aliasList);
  showField(m, 8, "Short Description: ", r.shortDescription);
  showField(m, 9, "Long Description: ", r.longDescription);
  showField(m, 10, "Action Description: ", r.actionDescription);
  showField(m, 11, "Type Flag: ", typeName(r.typeFlag));
  showField(m, 12, "Extra Effects Bitvector: ", fittedText(itemFlagsText(r.extraFlags, false), 55));
  showField(m, 13, "Wear BitVector: ", fittedText(itemFlagsText(r.wearFlags, true), 64));
  showField(m, 14, "Value 0: ", r.value0);
  showField(m, 15, "Value 1: ", r.value1);
  showField(m, 16, "Value 2: ", r.value2);
  showField(m, 17, "Value 3: ", r.value3);
  showField(m, 18, "Weight: ", r.weight);
  showField(m, 19, "Cost: ", r.cost);
  showField(m, 20, "Rent Per Day: ", r.rentPerDay);
  showField(m, 21, "Affects: ", "Press 'A' to see Affects.");
  m.con.locate(23, 1);
  m.con.printLine("Press +/- to scan, E to Edit Item, D to Delete Item, or Q to Quit.");
}

// Opens the item's affects file as file 1; false when it could not be opened (the trap
// has reported why).
bool openAffectsFile(ObjectModule& m, int item) {
  const std::string& name = m.table[item].affectsFile;
  if (name.empty()) {
    // An empty name names no file: it is reported as a missing one, not as the work
    // directory that the bare path would open.
    errorTrap(m, failure::kFileNotFound);
    return false;
  }
  m.scratchText = m.settings.workDrive + m.settings.workPath + name;
  return m.opened(m.files.openRead(kAffectsFile, m.scratchText));
}

// The browser's keys: each acts on the item in view.
const KeyAction<ObjectModule> kBrowserKeys[] = {
    {"+",
     [](ObjectModule& m) {
       if (m.currentItem < kItems) ++m.currentItem;
       return MenuStep::kStay;
     }},
    {"-",
     [](ObjectModule& m) {
       if (m.currentItem > 1) --m.currentItem;
       return MenuStep::kStay;
     }},
    {"E",
     [](ObjectModule& m) {
       editItem(m, m.currentItem);
       return MenuStep::kStay;
     }},
    {"D",
     [](ObjectModule& m) {
       deleteItem(m, m.currentItem);
       return MenuStep::kStay;
     }},
    {"A",
     [](ObjectModule& m) {
       showAffects(m, m.currentItem);
       return MenuStep::kStay;
     }},
    {"X",
     [](ObjectModule& m) {
       editExtraDescriptions(m, m.currentItem);
       return MenuStep::kStay;
     }},
    {"Q", [](ObjectModule&) { return MenuStep::kLeave; }},
};

// The table as the browser's common keys see it.
BrowsedTable objectTable(ObjectModule& m) {
  BrowsedTable t;
  t.codeKind = worldfile::CodeKind::object;
  t.noun = "Item";
  t.current = &m.currentItem;
  t.size = kItems;
  t.vnum = [&m](int n) { return vnumOf(m.settings.vnumBase, n); };
  t.inUse = [&m](int n) { return m.table[n].inUse != 0; };
  t.listText = [&m](int n) { return m.table[n].shortDescription; };
  t.listKind = [&m](int n) { return typeName(m.table[n].typeFlag); };
  t.kindHeading = "Type";
  t.copy = [&m](int from, int to) { return copyItem(m, from, to); };
  t.names = [&m](int n) { return m.table[n].aliasList; };
  t.worldEntries = [&m](std::string& why) {
    return worldcheck::worldEntriesOf(worldSetting(m.settings), worldcheck::Kind::objects, why);
  };
  t.copyFromWorld = [&m](long long vnum, int to, std::string& why) {
    return copyWorldItem(m, vnum, to, why);
  };
  t.fieldMenu = [&m] { objectFieldMenu(m, m.currentItem); };
  t.moreKeys = "X Extra Descriptions";
  return t;
}

}  // namespace

void drawEditHeader(ObjectModule& m) { drawScreenHeader(m, kEditObjectTitle); }


void browseObjects(ObjectModule& m) {
  m.currentItem = 1;
  runBrowser(
      m, kBrowserKeys, [](ObjectModule& o) { drawItem(o, o.currentItem); }, objectTable(m));
}

void showAffects(ObjectModule& m, int item) {
  m.screenTitle = ": Show Affects";
  drawTitleBar(m);
  m.con.printLine(" ");
  if (openAffectsFile(m, item)) {
    std::string line;
    while (!m.files.atEnd(kAffectsFile) && m.files.readLine(kAffectsFile, line)) {
      m.con.printLine(line);
    }
    m.files.close(kAffectsFile);
  } else {
    m.con.printLine("Error!");
  }
  m.scratchText = inputLine(m.con, "Press <ENTER> to continue.");
}

void deleteItem(ObjectModule& m, int item) {
  if (!confirmed(m, ": Delete Item", "Delete Item: Are you sure? (y/n)")) return;
  // The record is emptied in place; the item keeps its number and its affects file stays
  // in the work directory.
  m.table[item] = ObjectRecord{};
}

}  // namespace qm
