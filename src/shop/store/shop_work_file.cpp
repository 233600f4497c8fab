// The shop work file: the whole table and the zone's number, in lines a builder can read, every
// text and number kept exactly, so that saving what was loaded gives the same bytes.
#include "console/number_form.h"
#include "shell/recovery.h"
#include "cli/work_file_lines.h"
#include "shell/table_work_file.h"
#include "shell/work_files.h"
#include "shop/store/shop_files.h"
#include "shop/store/store.h"
#include "shpfile/reader.h"

namespace qm {

namespace {

// No list of a shop is longer than the server keeps (MAX_SHOP_OBJ).
constexpr std::size_t kMostInList = 100;

// The count goes first so that readList knows how many lines follow: rooms 3001 and 3005 give
// lines for 2, 3001 and 3005.
void addList(std::vector<std::string>& lines, const std::vector<long long>& list) {
  lines.push_back(wholeNumberLine(list.size()));
  for (long long v : list) lines.push_back(wholeNumberLine(v));
}

// The lines carry no field names, so their order is the format: readRecord must take the same
// fields in the same order. An empty place has all its fields written too, whatever they hold.
void addRecord(std::vector<std::string>& lines, const ShopRecord& r) {
  lines.push_back(wholeNumberLine(r.inUse ? 1 : 0));
  lines.push_back(wholeNumberLine(r.keeper));
  addList(lines, r.rooms);
  for (long long h : r.hours) lines.push_back(wholeNumberLine(h));
  lines.push_back(r.buyFactor);
  lines.push_back(r.sellFactor);
  addList(lines, r.products);
  lines.push_back(wholeNumberLine(r.buyTypes.size()));
  for (const ShopBuyType& t : r.buyTypes) {
    lines.push_back(wholeNumberLine(t.type));
    lines.push_back(wholeNumberLine(t.byName ? 1 : 0));
    addTextLines(lines, t.keywords);
  }
  for (const std::string& message : r.messages) addTextLines(lines, message);
  lines.push_back(wholeNumberLine(r.temper));
  lines.push_back(wholeNumberLine(r.bitvector));
  lines.push_back(wholeNumberLine(r.withWho));
}

// Fills the list in place and stops at the first bad line, so after false it can hold read values
// followed by zeros.
bool readList(WorkFileReader& in, std::vector<long long>& list, const char* count,
              const char* what) {
  std::size_t size = 0;
  if (!in.number(size, count)) return false;
  // The count is checked before the resize, so a damaged line cannot ask for a huge list; 100
  // passes, 101 does not.
  if (size > kMostInList) {
    return in.fail(std::string(count) + ": " + std::to_string(size) + " is more than 100");
  }
  list.resize(size);
  for (long long& v : list) {
    if (!in.number(v, what)) return false;
  }
  return true;
}

// Keeps the line as text and makes no number of it, so 1.30 is written as 1.30 on the next save.
// shopFactorRefusal gives an empty string for good digits and otherwise the words that end the
// message.
bool readFactor(WorkFileReader& in, std::string& out, const char* what) {
  if (!in.line(out, what)) return false;
  if (!shopFactorRefusal(out).empty()) {
    return in.fail(std::string(what) + ": \"" + out + "\" " + shopFactorRefusal(out));
  }
  return true;
}

// Mirrors addRecord line by line. It gives up at the first failure and leaves r half filled, so a
// record is usable only after true.
bool readRecord(WorkFileReader& in, ShopRecord& r) {
  long long inUse = 0;
  if (!in.number(inUse, "the in-use flag")) return false;
  // Any number but 0 counts as in use; addRecord writes it back as 1.
  r.inUse = inUse != 0;
  if (!in.number(r.keeper, "the keeper") ||
      !readList(in, r.rooms, "the number of rooms", "a room")) {
    return false;
  }
  for (long long& h : r.hours) {
    if (!in.number(h, "an hour")) return false;
  }
  if (!readFactor(in, r.buyFactor, "the buy factor") ||
      !readFactor(in, r.sellFactor, "the sell factor") ||
      !readList(in, r.products, "the number of products", "a product")) {
    return false;
  }
  std::size_t types = 0;
  if (!in.number(types, "the number of buy types")) return false;
  // The same limit as in readList, repeated because an entry here takes a type, a flag and a text
  // instead of one number.
  if (types > kMostInList) {
    return in.fail("the number of buy types: " + std::to_string(types) + " is more than 100");
  }
  r.buyTypes.resize(types);
  for (ShopBuyType& t : r.buyTypes) {
    long long byName = 0;
    if (!in.number(t.type, "a buy type") || !in.number(byName, "a buy type's name flag") ||
        !in.text(t.keywords, "a buy type's keywords")) {
      return false;
    }
    // 0 and 23 pass, -1 and 24 fail. The same range makes checkTypes report a type the keeper buys
    // nothing by.
    if (t.type < 0 || t.type > 23) {
      return in.fail("a buy type: " + std::to_string(t.type) + " is not an item type 0 to 23");
    }
    t.byName = byName != 0;
  }
  for (std::string& message : r.messages) {
    if (!in.text(message, "a message")) return false;
  }
  // The && keeps the order of addRecord's last three lines and stops at the first that is no
  // number.
  return in.number(r.temper, "the temper") && in.number(r.bitvector, "the shop flags") &&
         in.number(r.withWho, "the no-trade-with flags");
}

}  // namespace

std::string shopProblemLine(const WorkFileProblem& problem) { return problemLine(problem, "shop"); }

std::vector<std::string> shopWorkFileLines(float vnumBase, const ShopTable& table) {
  return tableWorkFileLines(kShopWorkFileHeader, vnumBase, table, kShops, addRecord);
}

// readRecord and addRecord are the two halves handed to the shared table code, with the same
// header and number of places. Changing one side alone would leave saved files unreadable.
bool parseShopWorkFile(const std::vector<std::string>& lines, float& vnumBase, ShopTable& table,
                       WorkFileProblem& problem) {
  return parseTableWorkFile(lines, kShopWorkFileHeader, kShops, readRecord, vnumBase, table, problem);
}

namespace {

bool loadWorkFileLines(ShopModule& m, const std::vector<std::string>& lines,
                       const std::string& fullName) {
  return takeTableWorkFile(m, m.table, lines, fullName, parseShopWorkFile, shopProblemLine);
}

}  // namespace

void saveShopWorkFile(ShopModule& m) {
  int present = 0;
  // Counts from 1, as slot 0 is no shop.
  for (int n = 1; n <= kShops; ++n) present += m.table[n].inUse ? 1 : 0;
  saveWorkFileLines(m, shopWorkFileLines(m.settings.vnumBase, m.table), present, "shop", "shops");
}

void loadShopWorkFile(ShopModule& m) {
  // The first handler takes the raw bytes of a shop file and imports them, the second takes the
  // lines of a work file; both end up replacing the module's table.
  loadWorkFileWhole(
      m,
      [&](const std::string& name, const std::string& bytes) {
        return importShopFile(m, name, bytes);
      },
      [&](const std::vector<std::string>& lines, const std::string& fullName) {
        return loadWorkFileLines(m, lines, fullName);
      });
}

}  // namespace qm
