// The mobile browser: one mobile of the table at a time with every field, stepped through
// with + and -, and the actions on the mobile shown (edit, delete).
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "console/key_menu.h"
#include "console/screen.h"
#include "mobile/editor/editor.h"
#include "mobile/store/store.h"
#include "shell/entry_browser.h"
#include "shell/shell.h"
#include "worldcheck/known_world.h"
#include "worldcheck/world_entries.h"

namespace qm {

namespace {

constexpr int kDetailRows = 3;  // rows 19 to 21

using Shown = std::vector<std::pair<std::string, std::string>>;

// Several fields on one row: each label, then its value in the highlight colour.
void showFieldsOnRow(MobileModule& m, int row, const Shown& fields) {
  m.con.locate(row, 1);
  m.con.print(std::string(kCols, ' '));
  m.con.locate(row, 1);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    m.con.print((i == 0 ? "" : "   ") + fields[i].first);
    useHighlightColor(m);
    m.con.print(fields[i].second);
    useDefaultColor(m);
  }
  m.con.printLine();
}

std::string diceText(const mobfile::Dice& d) {
  return std::to_string(d.number) + "d" + std::to_string(d.size) + "+" + std::to_string(d.bonus);
}

std::string flagsText(std::uint64_t bits) {
  std::string letters = flagLetters(bits);
  return std::to_string(bits) + (letters.empty() ? "" : " (" + letters + ")");
}

std::string numberAndName(int n, const std::string& name) {
  return std::to_string(n) + (name.empty() ? "" : " " + name);
}

std::string optionalText(const std::optional<int>& n) { return n ? std::to_string(*n) : "-"; }

// The first lines of the detailed description, each cut to the row, and how many more.
void showDetailedDescription(MobileModule& m, const MobileRecord& r) {
  showTextStart(m, 18, "Detailed Description: ", r.detailedDescription, kDetailRows, r.inUse);
}

void showNumbers(MobileModule& m, const MobileRecord& r) {
  showFieldsOnRow(m, 12,
                  {{"Alignment: ", std::to_string(r.alignment)},
                   {"Level: ", std::to_string(r.level)},
                   {"THAC0: ", std::to_string(r.thac0)},
                   {"Armour Class: ", std::to_string(r.armourClass)}});
  showFieldsOnRow(m, 13,
                  {{"Hit Points: ", diceText(r.hitPoints)},
                   {"Bare-Hand Damage: ", diceText(r.bareHandDamage)}});
  showFieldsOnRow(
      m, 14, {{"Gold: ", std::to_string(r.gold)}, {"Experience: ", std::to_string(r.experience)}});
  showFieldsOnRow(
      m, 15,
      {{"Load Position: ", numberAndName(r.loadPosition, positionName(r.loadPosition))},
       {"Default Position: ", numberAndName(r.defaultPosition, positionName(r.defaultPosition))}});
  const std::string attack =
      r.bareHandAttack ? numberAndName(*r.bareHandAttack, attackName(*r.bareHandAttack)) : "-";
  showFieldsOnRow(
      m, 16, {{"Sex: ", numberAndName(r.sex, sexName(r.sex))}, {"Bare-Hand Attack: ", attack}});
  showFieldsOnRow(m, 17,
                  {{"Str: ", optionalText(r.strength)},
                   {"StrAdd: ", optionalText(r.strengthAdd)},
                   {"Int: ", optionalText(r.intelligence)},
                   {"Wis: ", optionalText(r.wisdom)},
                   {"Dex: ", optionalText(r.dexterity)},
                   {"Con: ", optionalText(r.constitution)},
                   {"Cha: ", optionalText(r.charisma)}});
}

// An empty place shows its labels only: its numbers mean nothing until it is edited.
void showEmptyNumbers(MobileModule& m) {
  showFieldsOnRow(m, 12,
                  {{"Alignment: ", ""}, {"Level: ", ""}, {"THAC0: ", ""}, {"Armour Class: ", ""}});
  showFieldsOnRow(m, 13, {{"Hit Points: ", ""}, {"Bare-Hand Damage: ", ""}});
  showFieldsOnRow(m, 14, {{"Gold: ", ""}, {"Experience: ", ""}});
  showFieldsOnRow(m, 15, {{"Load Position: ", ""}, {"Default Position: ", ""}});
  showFieldsOnRow(m, 16, {{"Sex: ", ""}, {"Bare-Hand Attack: ", ""}});
  showFieldsOnRow(m, 17,
                  {{"Str: ", ""},
                   {"StrAdd: ", ""},
                   {"Int: ", ""},
                   {"Wis: ", ""},
                   {"Dex: ", ""},
                   {"Con: ", ""},
                   {"Cha: ", ""}});
}

void drawMobile(MobileModule& m, int n) {
  const MobileRecord& r = m.table[n];
  drawMobileHeader(m);
  showVnumRow(m, "Mobile# ", mobileVnum(m.settings.vnumBase, n));
  // Rows 7 to 11: the three texts, then the two bitvectors (nothing for an empty place).
  const std::string rows[][2] = {
      {"Alias List: ", r.aliasList},
      {"Short Description: ", r.shortDescription},
      {"Long Description: ", r.longDescription},
      {"Action Flags: ", r.inUse ? flagsText(r.actionFlags) : ""},
      {"Affect Flags: ", r.inUse ? flagsText(r.affectFlags) : ""},
  };
  int row = 7;
  for (const auto& [label, value] : rows) showField(m, row++, label, value);
  if (r.inUse) {
    showNumbers(m, r);
  } else {
    showEmptyNumbers(m);
  }
  showDetailedDescription(m, r);
  m.con.locate(23, 1);
  m.con.printLine("Press +/- to scan, E to Edit Mobile, D to Delete Mobile, or Q to Quit.");
}

void nextMobile(MobileModule& m) { m.currentMobile = std::min(m.currentMobile + 1, kMobiles); }
void previousMobile(MobileModule& m) { m.currentMobile = std::max(m.currentMobile - 1, 1); }
void editShown(MobileModule& m) { editMobile(m, m.currentMobile); }
void deleteShown(MobileModule& m) { deleteMobile(m, m.currentMobile); }
void drawShown(MobileModule& m) { drawMobile(m, m.currentMobile); }

// The browser's keys: each acts on the mobile in view, and stepping stops at either end.
const KeyAction<MobileModule> kMobileBrowserKeys[] = {
    {"+", thenStay<nextMobile>},
    {"-", thenStay<previousMobile>},
    {"E", thenStay<editShown>},
    {"D", thenStay<deleteShown>},
    {"Q", [](MobileModule&) { return MenuStep::kLeave; }},
};

// The table as the browser's common keys see it.
BrowsedTable mobileTable(MobileModule& m) {
  BrowsedTable t;
  t.codeKind = worldfile::CodeKind::mobile;
  t.noun = "Mobile";
  t.current = &m.currentMobile;
  t.size = kMobiles;
  t.vnum = [&m](int n) { return static_cast<double>(mobileVnum(m.settings.vnumBase, n)); };
  t.inUse = [&m](int n) { return m.table[n].inUse; };
  t.listText = [&m](int n) { return m.table[n].shortDescription; };
  t.listKind = [&m](int n) { return m.table[n].inUse ? std::to_string(m.table[n].level) : ""; };
  t.kindHeading = "Level";
  t.copy = [&m](int from, int to) {
    // A mobile is its record alone: the copy takes every field, the vnum is its place's.
    m.table[to] = m.table[from];
    return true;
  };
  t.names = [&m](int n) { return m.table[n].aliasList; };
  t.worldEntries = [&m](std::string& why) {
    return worldcheck::worldEntriesOf(worldSetting(m.settings), worldcheck::Kind::mobiles, why);
  };
  t.copyFromWorld = [&m](long long vnum, int to, std::string& why) {
    return copyWorldMobile(m, vnum, to, why);
  };
  // The world's zone files are read once a browsing, for the castle's bottom.
  auto castle = std::make_shared<std::map<long long, std::optional<long long>>>();
  t.castleBottom = [&m, castle](long long zone) {
    if (const auto it = castle->find(zone); it != castle->end()) return it->second;
    const std::set<worldcheck::Kind> zones = {worldcheck::Kind::zones};
    const worldcheck::WorldOfSetting w =
        worldcheck::worldOfSetting(worldSetting(m.settings), &zones);
    const std::optional<long long> bottom =
        w.world ? worldcheck::castleBottomOf(*w.world, zone) : std::nullopt;
    castle->emplace(zone, bottom);
    return bottom;
  };
  t.fieldMenu = [&m] { mobileFieldMenu(m, m.currentMobile); };
  return t;
}

}  // namespace

void drawMobileHeader(MobileModule& m) { drawScreenHeader(m, kEditMobileTitle); }


void browseMobiles(MobileModule& m) {
  m.currentMobile = 1;
  runBrowser(m, kMobileBrowserKeys, drawShown, mobileTable(m));
}

void deleteMobile(MobileModule& m, int n) {
  if (!confirmed(m, ": Delete Mobile", "Delete Mobile: Are you sure? (y/n)")) return;
  // The mobile keeps its place and its vnum; only its fields go.
  m.table[n] = MobileRecord{};
}

}  // namespace qm
