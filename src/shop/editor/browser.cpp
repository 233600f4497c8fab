// The shop browser: one shop of the table at a time with every field, its messages as the
// player will read them, stepped through with + and -, and the actions on the shop shown.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "cli/count_words.h"
#include "console/key_menu.h"
#include "console/screen.h"
#include "shell/entry_browser.h"
#include "shell/field_menu.h"
#include "shell/shell.h"
#include "shop/editor/editor.h"
#include "shop/store/store.h"
#include "worldcheck/world_entries.h"

namespace qm {

namespace {

constexpr int kFirstMessageRow = 15;
// In the order of a shop's messages and padded to one width so that the texts line up. The seven
// rows run from 15 to 21; an eighth message would read past this array and land on row 22, which
// is taken.
constexpr const char* kMessageLabels[] = {"none  ", "lacks ", "buys  ", "broke ",
                                          "poor  ", "sold  ", "bought"};

// The value is fitted to what the label leaves of the row. The subtraction is unsigned, so a label
// must not be longer than kCols.
void field(ShopModule& m, int row, std::string_view label, const std::string& value) {
  showField(m, row, label, fittedText(value, kCols - label.size()));
}

void drawShop(ShopModule& m, int n) {
  const ShopRecord& r = m.table[n];
  const worldcheck::ShopWorld& world = knownShopWorld(m);
  drawScreenHeader(m, kEditShopTitle);
  showVnumRow(m, "Shop# ", shopNumber(m.settings.vnumBase, n));
  // A shop not in use shows its labels with empty values, so the defaults of a blank record are
  // not mistaken for settings.
  const bool in = r.inUse;
  field(m, 7, "Keeper: ", in ? namedVnums({r.keeper}, world.mobileNames) : "");
  field(m, 8, "Rooms: ", in ? namedVnums(r.rooms, world.roomNames) : "");
  field(m, 9, "Hours: ", in ? shopHoursText(r) : "");
  field(m, 10, "Sells at ", in ? shopRateText(r.buyFactor, true) : "");
  field(m, 11, "Buys at ", in ? shopRateText(r.sellFactor, false) : "");
  field(m, 12, "Products: ", in ? namedVnums(r.products, world.objectNames) : "");
  field(m, 13, "Buys: ", in ? shopBuyTypesText(r) : "");
  const auto keeper = world.mobileNames.find(r.keeper);
  // A keeper who is not in the known world, or has no name there, is called "the keeper", so the
  // messages still read as sentences.
  const std::string keeperName = keeper == world.mobileNames.end() || keeper->second.empty()
                                     ? std::string("the keeper")
                                     : keeper->second;
  m.con.locate(kFirstMessageRow - 1, 1);
  m.con.printLine("Messages, as the player reads them:");
  for (std::size_t i = 0; i < shpfile::kMessageCount; ++i) {
    field(m, kFirstMessageRow + static_cast<int>(i), std::string(kMessageLabels[i]) + " ",
          in ? shopMessageAsRead(r, i, keeperName) : "");
  }
  field(m, 22, "No trade with: ",
        in ? shopWithWhoText(r.withWho) + "; flags " + shopFlagsText(r.bitvector) + "; temper " +
                 std::to_string(r.temper)
           : "");
  m.con.locate(23, 1);
  m.con.printLine("+/- Scan  E Edit  D Delete  Q Quit");
}

// Stepping stops at both ends instead of wrapping round: + on shop kShops and - on shop 1 stay
// where they are.
void nextShop(ShopModule& m) { m.currentShop = std::min(m.currentShop + 1, kShops); }
void previousShop(ShopModule& m) { m.currentShop = std::max(m.currentShop - 1, 1); }
void editShown(ShopModule& m) { editShop(m, m.currentShop); }
void deleteShown(ShopModule& m) { deleteShop(m, m.currentShop); }
void drawShown(ShopModule& m) { drawShop(m, m.currentShop); }

// The table as the browser's common keys see it.
BrowsedTable shopTable(ShopModule& m) {
  BrowsedTable t;
  t.noun = "Shop";
  // A pointer, not a copy: the browser's common keys and the + and - keys here have to move the
  // same shop number.
  t.current = &m.currentShop;
  t.size = kShops;
  t.vnum = [&m](int n) { return static_cast<double>(shopNumber(m.settings.vnumBase, n)); };
  t.inUse = [&m](int n) { return m.table[n].inUse; };
  t.listText = [&m](int n) {
    const ShopRecord& r = m.table[n];
    return r.inUse ? "keeper #" + std::to_string(r.keeper) + ", " + vnumListText(r.rooms)
                   : std::string();
  };
  t.listKind = [&m](int n) {
    return m.table[n].inUse
               ? countOf(static_cast<long long>(m.table[n].products.size()), "product", "products")
               : std::string();
  };
  t.kindHeading = "Stock";
  // The whole record is copied, its inUse flag included, so copying an empty shop empties the
  // target. The number is not part of the copy, as shopNumber works it out from the place in the
  // table.
  t.copy = [&m](int from, int to) {
    m.table[to] = m.table[from];
    return true;
  };
  t.worldEntries = [&m](std::string& why) {
    return worldcheck::worldEntriesOf(worldSetting(m.settings), worldcheck::Kind::shops, why);
  };
  t.copyFromWorld = [&m](long long vnum, int to, std::string& why) {
    return copyWorldShop(m, vnum, to, why);
  };
  t.fieldMenu = [&m] { shopFieldMenu(m, m.currentShop); };
  return t;
}

// Only Q leaves the browser; the other actions are wrapped in thenStay, which keeps it on the
// screen afterwards.
const KeyAction<ShopModule> kShopBrowserKeys[] = {
    {"+", thenStay<nextShop>},   {"-", thenStay<previousShop>},
    {"E", thenStay<editShown>},  {"D", thenStay<deleteShown>},
    {"Q", [](ShopModule&) { return MenuStep::kLeave; }},
};

}  // namespace

void browseShops(ShopModule& m) {
  // Set before the browser starts, so each visit opens on the first shop, wherever the last one
  // ended.
  m.currentShop = 1;
  runBrowser(m, kShopBrowserKeys, drawShown, shopTable(m));
}

// Without a confirmation nothing changes. After one, the shops behind it do not move up, since
// that would give each of them another number.
void deleteShop(ShopModule& m, int n) {
  if (!confirmed(m, ": Delete Shop", "Delete Shop: Are you sure? (y/n)")) return;
  // The shop keeps its place and its number; only its fields go.
  m.table[n] = ShopRecord{};
}

}  // namespace qm
