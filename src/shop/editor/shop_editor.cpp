// The shop's field screens in their fixed order: each asked on row 6 with an example on row 7,
// a pick-list below where the field takes names, and asked again, with the reason on row 8,
// when the server could not take what was typed. What the shop checker would say of an answer
// is said there too, before the answer is kept: the same answer typed again keeps it.
#include <algorithm>
#include <functional>
#include <sstream>
#include <unordered_map>
#include <string>
#include <vector>

#include "console/number_form.h"
#include "shell/field_menu.h"
#include "shell/flag_editor.h"
#include "shell/shell.h"
#include "shop/editor/editor.h"
#include "shop/store/shop_files.h"
#include "shop/store/store.h"
#include "shpfile/checker.h"
#include "shpfile/reader.h"
#include "shpfile/writer.h"

namespace qm {

namespace {

// Asks for a shop's fields on the console and stores the answers in m.table[n]. editShop walks
// through the fields in order, while shopFieldMenu lets the user pick one by key; both run the
// same field functions. Typed answers go through askShopField, which returns accepted text that
// the caller then parses and stores; the two flag fields go to the flag editor instead. To warn
// about an answer, checkerWords tries it on a copy of the record, so the table still holds the old
// value while the question is open. The known names come from the world held in m, which the
// compiler's functions share.
constexpr std::size_t kMostInList = 100;

// The no-trade-with flags (digits only in the file: 1 good ... 64 warriors) and the shop flags.
constexpr Flag kWithWhoFlags[] = {
    letterFlag('A', "GOOD"),    letterFlag('B', "EVIL"),    letterFlag('C', "NEUTRAL"),
    letterFlag('D', "MAGES"),   letterFlag('E', "CLERICS"), letterFlag('F', "THIEVES"),
    letterFlag('G', "WARRIORS"),
};
// Both flag tables list their letters in bit order, and shop_words.cpp names the same bits by
// position: A is bit 0 (value 1), B is bit 1 (value 2). A change of order here must be made there
// too.
constexpr Flag kShopFlags[] = {letterFlag('A', "WILL_START_FIGHT"),
                               letterFlag('B', "WILL_BANK_MONEY")};

// The checker's words on shop n as it would stand with `change` made, for the fields named.
std::string checkerWords(ShopModule& m, int n, const std::function<void(ShopRecord&)>& change,
                         const std::vector<std::string_view>& fields) {
  // The change is tried on a copy, so a rejected answer leaves the table as it was.
  ShopRecord r = m.table[n];
  change(r);
  r.inUse = true;
  // The record is written out as shop-file text and read back, so the checker judges what the file
  // would say and not the record in memory.
  const std::string text =
      shpfile::shopFileText({fileShop(r, shopNumber(m.settings.vnumBase, n))});
  std::vector<shpfile::Diagnostic> problems = shpfile::checkShopFile(shpfile::readShopFile(text, ""));
  // The file checker sees the one shop alone; this adds what the known world says of the vnums it
  // refers to.
  const std::vector<shpfile::Diagnostic> references = shopReferenceProblems(m, r, n);
  problems.insert(problems.end(), references.begin(), references.end());
  std::string words;
  for (const shpfile::Diagnostic& d : problems) {
    // Notes are passed over, so they don't hold an answer back.
    if (d.grade == shpfile::Grade::note) continue;
    // Problems of other fields are left out: in a half-filled shop they would turn up on screens
    // where the user can't mend them.
    if (std::find(fields.begin(), fields.end(), d.field) == fields.end()) continue;
    if (!words.empty()) words += "; ";
    words += d.text;
  }
  return words;
}

// One field asked until accepted: `judge` refuses what the server cannot take; what the
// checker says of an answer (`warn`) is said once, and the same answer again keeps it.
std::string askShopField(ShopModule& m, std::string_view prompt, std::string_view example,
                         const std::string& held, const std::vector<std::string>& pickList,
                         const std::function<std::string(const std::string&)>& judge,
                         const std::function<std::string(const std::string&)>& warn = {}) {
  // Starts as the stored value and then follows the last thing typed, so after a refusal the user
  // corrects that text and not the old value.
  std::string offered = held;
  // The last answer that drew a warning. It lives outside the judging function because it must
  // survive from one round of the question to the next.
  std::string warned;
  return askUntilAccepted(
      m,
      [&] {
        drawScreenHeader(m, kEditShopTitle);
        // Below a refusal, which may take rows 8 to 10.
        int row = 11;
        for (const std::string& line : pickList) {
          // Lines past row 22 are dropped without a word, so a pick-list shows at most 12 lines,
          // on rows 11 to 22.
          if (row > 22) break;
          m.con.locate(row++, 1);
          m.con.print(fittedText(line, kCols));
        }
        drawKeptValuePrompt(m, example);
      },
      [&] { return askKeepingLine(m, prompt, offered); },
      [&](const std::string& answer) -> std::string {
        offered = answer;
        // A refusal comes before the warning and has no way past it; the warn functions rely on
        // this, since they parse the answer without testing it again.
        if (std::string refusal = judge(answer); !refusal.empty()) return refusal;
        // An empty result accepts the answer. With a warning on "5", a second "5" passes here, but
        // "6" is checked afresh and can draw a warning of its own.
        if (!warn || answer == warned) return "";
        const std::string words = warn(answer);
        if (words.empty()) return "";
        warned = answer;
        return "The server: " + words + ". ENTER keeps it.";
      });
}

// Gives the vnums in the order typed, duplicates kept, or nothing with the reason in `why`. An
// empty answer gives an empty list, which is not a failure.
std::optional<std::vector<long long>> vnumsOf(const std::string& answer, std::string& why) {
  std::vector<long long> vnums;
  std::istringstream words(answer);
  for (std::string word; words >> word;) {
    // One trailing comma and one leading # are dropped, so the form the browser shows can be typed
    // back: "#3001, #3002" gives 3001 and 3002.
    if (word.back() == ',') word.pop_back();
    if (word.starts_with('#')) word.erase(0, 1);
    const std::optional<long long> v = wholeNumberOf(word);
    // The upper limit is the largest signed 32-bit number.
    if (!v || *v < 0 || *v > 2147483647) {
      why = "\"" + word + "\" is no vnum: type whole numbers of 0 or more, blanks between.";
      return std::nullopt;
    }
    vnums.push_back(*v);
  }
  // Exactly 100 entries pass; the 101st refuses the whole answer, so no list is cut short
  // silently.
  if (vnums.size() > kMostInList) {
    why = "The server holds 100 entries of a list and drops the rest.";
    return std::nullopt;
  }
  return vnums;
}

// The inverse of vnumsOf: 3001 and 3002 become "3001 3002", so an unchanged list offered for
// editing parses back to itself.
std::string listAnswer(const std::vector<long long>& vnums) {
  std::string text;
  for (long long v : vnums) text += (text.empty() ? "" : " ") + std::to_string(v);
  return text;
}

// Shared by the rooms and products screens: `list` points to the member of ShopRecord to edit, and
// `field` is the checker's name for that same member. The two must be changed together.
void editList(ShopModule& m, int n, std::vector<long long> ShopRecord::*list,
              std::string_view prompt, std::string_view example, std::string_view field,
              bool needsOne, const std::vector<std::string>& known) {
  const std::string answer = askShopField(
      m, prompt, example, listAnswer(m.table[n].*list), known,
      [needsOne](const std::string& a) -> std::string {
        std::string why;
        const auto vnums = vnumsOf(a, why);
        if (!vnums) return why;
        if (needsOne && vnums->empty()) {
          return "The shop needs a room: without one it never answers a player anywhere.";
        }
        return "";
      },
      [&m, n, list, field](const std::string& a) {
        // The warning runs after the judge has accepted the same text, so the list is present here
        // and `why` stays unused.
        std::string why;
        const auto vnums = vnumsOf(a, why);
        // Problems filed under the keeper are shown too, because a change to this list can bring
        // one out.
        return checkerWords(m, n, [&](ShopRecord& r) { r.*list = *vnums; },
                            {field, "keeper", ""});
      });
  std::string why;
  // The answer is parsed once more because askShopField returns text; it has already passed the
  // judge, so the list is there to take.
  m.table[n].*list = *vnumsOf(answer, why);
}

// The entries of the zone's block known in the world compiled so far, with their names, as a
// list under the prompt: "3000 the baker".
std::vector<std::string> knownList(const ShopModule& m,
                                   const std::unordered_map<long long, std::string>& names) {
  // The block runs from the number of its shop 1 for kShops numbers; known vnums outside it are
  // not listed.
  const long long first = shopNumber(m.settings.vnumBase, 1);
  std::vector<std::string> rows = {"Known in the world compiled so far:"};
  std::string row;
  // The heading and at most 11 rows of names make the 12 lines that askShopField has room for.
  for (long long v = first; v < first + kShops && rows.size() < 12; ++v) {
    const auto it = names.find(v);
    if (it == names.end()) continue;
    std::string cell = std::to_string(v) + " " + fittedText(it->second, 30);
    // Cells are padded to 40 columns, so two of them fill an 80-column row and the second names
    // line up.
    cell.resize(40, ' ');
    row += cell;
    // The clear matters: a moved-from string has no promised content, and the next row must start
    // empty.
    if (row.size() >= 80) rows.push_back(std::move(row)), row.clear();
  }
  if (!row.empty()) rows.push_back(row);
  // With no name found the heading would stand alone, so nothing is shown at all.
  return rows.size() == 1 ? std::vector<std::string>{} : rows;
}

// shopFactorRefusal gives the end of a sentence, which is joined to the typed text here: "abc" is
// not a plain decimal such as 1.3.
std::string factorJudge(const std::string& a) {
  const std::string refusal = shopFactorRefusal(a);
  return refusal.empty() ? "" : "\"" + a + "\" " + refusal + ".";
}

// Numbers run down the columns, 8 to a column: row 2 of the middle column is 2 + 1 * 8 = 10. Three
// cells of 26 make 78 characters, inside an 80-column screen.
std::vector<std::string> itemTypeList() {
  std::vector<std::string> rows;
  for (int row = 0; row < 8; ++row) {
    std::string line;
    for (int col = 0; col < 3; ++col) {
      const int t = row + col * 8;
      std::string cell = std::to_string(t) + " " + shpfile::kItemTypeNames[t];
      cell.resize(26, ' ');
      line += cell;
    }
    rows.push_back(line);
  }
  return rows;
}

// A type typed by name (any case, as the server matches it) or number.
std::optional<ShopBuyType> typeOf(const std::string& answer) {
  // An uppercase copy is compared with the names; `answer` itself is kept for the number test
  // below.
  std::string upper = answer;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  while (!upper.empty() && upper.back() == ' ') upper.pop_back();
  for (int t = 0; t < 24; ++t) {
    // The true records that the type was given by name, the false below that it was given by
    // number. editShopBuyTypes uses it to offer the type again in the form it was typed.
    if (upper == shpfile::kItemTypeNames[t]) return ShopBuyType{t, "", true};
  }
  if (const std::optional<long long> v = wholeNumberOf(answer); v && *v >= 0 && *v <= 23) {
    return ShopBuyType{static_cast<int>(*v), "", false};
  }
  return std::nullopt;
}

}  // namespace

// A keeper below 0 means none has been chosen yet, so the question then starts empty.
void editShopKeeper(ShopModule& m, int n) {
  ShopRecord& r = m.table[n];
  const std::string answer = askShopField(
      m, "Keeper (mobile vnum): ", "Example: 3000 (the mobile that keeps the shop)",
      r.keeper < 0 ? "" : std::to_string(r.keeper), knownList(m, knownShopWorld(m).mobileNames),
      [](const std::string& a) -> std::string {
        const std::optional<long long> v = wholeNumberOf(a);
        if (!v || *v < 0 || *v > 32767) {
          return "Type a mobile's vnum from 0 to 32767: the server keeps a keeper in 16 bits.";
        }
        return "";
      },
      [&m, n](const std::string& a) {
        const long long keeper = *wholeNumberOf(a);
        // Where the keeper stands is said once the shop has its rooms.
        const std::vector<std::string_view> fields =
            m.table[n].rooms.empty() ? std::vector<std::string_view>{"keeper"}
                                     : std::vector<std::string_view>{"keeper", "rooms"};
        // While the rooms are empty, only problems filed under the keeper are shown; later those
        // filed under the rooms are added, since a new keeper may not fit them.
        return checkerWords(m, n, [&](ShopRecord& s) { s.keeper = keeper; }, fields);
      });
  r.keeper = *wholeNumberOf(answer);
}

// The list may not be empty here, unlike the products, which a shop can do without.
void editShopRooms(ShopModule& m, int n) {
  editList(m, n, &ShopRecord::rooms, "Rooms (vnums): ",
           "Example: 3033 3034 (the rooms where the shop trades, the keeper's among them)",
           "rooms", true, knownList(m, knownShopWorld(m).roomNames));
}

void editShopProducts(ShopModule& m, int n) {
  editList(m, n, &ShopRecord::products, "Products (object vnums): ",
           "Example: 3050 3051 (each sold without end once the zone gives the keeper one)",
           "products", false, knownList(m, knownShopWorld(m).objectNames));
}

void editShopHours(ShopModule& m, int n) {
  ShopRecord& r = m.table[n];
  // Reads exactly four hours or gives nothing. The judge, the warning and the final store all use
  // it, so they can't disagree about what was typed.
  const auto hoursOf = [](const std::string& a) -> std::optional<std::array<long long, 4>> {
    std::istringstream words(a);
    std::array<long long, 4> h{};
    std::size_t got = 0;
    for (std::string word; words >> word; ++got) {
      const std::optional<long long> v = wholeNumberOf(word);
      // The count is tested before h[got] is written: a fifth word is refused here and doesn't run
      // past the array.
      if (got >= 4 || !v || *v < 0 || *v > 28) return std::nullopt;
      h[got] = *v;
    }
    // Too few words end up here: "6 20" gives got = 2 and is refused.
    if (got != 4) return std::nullopt;
    return h;
  };
  const std::string held = std::to_string(r.hours[0]) + " " + std::to_string(r.hours[1]) + " " +
                           std::to_string(r.hours[2]) + " " + std::to_string(r.hours[3]);
  const std::string answer = askShopField(
      m, "Hours (open close open close): ",
      "Example: 6 20 0 0 (open 06:00 to 20:59), or 0 28 0 0 (always open)", held,
      {"The shop trades from the first hour to the end of the second, then from the third",
       "to the end of the fourth. Hours of the game's day, 0 to 23 (28 stands for always)."},
      [&](const std::string& a) -> std::string {
        return hoursOf(a) ? "" : "Type four hours from 0 to 28, blanks between.";
      },
      [&](const std::string& a) {
        const auto h = *hoursOf(a);
        std::string words = checkerWords(m, n, [&](ShopRecord& s) { s.hours = h; }, {"hours"});
        return words;
      });
  r.hours = *hoursOf(answer);
}

void editShopBuyFactor(ShopModule& m, int n) {
  ShopRecord& r = m.table[n];
  r.buyFactor = askShopField(
      m, "Selling factor: ", "Example: 1.3 (a 1,000-coin item costs the player 1,300)",
      r.buyFactor, {}, factorJudge, [&m, n](const std::string& a) {
        // Problems filed under the other factor are shown as well, since the new value may clash
        // with the one already stored there.
        return checkerWords(m, n, [&](ShopRecord& s) { s.buyFactor = a; },
                            {"buy factor", "sell factor"});
      });
}

void editShopSellFactor(ShopModule& m, int n) {
  ShopRecord& r = m.table[n];
  r.sellFactor = askShopField(
      m, "Buying factor: ", "Example: 0.4 (the keeper pays 400 for a 1,000-coin item)",
      r.sellFactor, {}, factorJudge, [&m, n](const std::string& a) {
        return checkerWords(m, n, [&](ShopRecord& s) { s.sellFactor = a; }, {"sell factor"});
      });
}

// Builds a new list from pairs of questions, a type and then its keywords. The record keeps its
// old list until the loop ends, because the old entries are offered as defaults along the way.
void editShopBuyTypes(ShopModule& m, int n) {
  ShopRecord& r = m.table[n];
  std::vector<ShopBuyType> types;
  for (;;) {
    // The same limit of 100 as for the vnum lists; once it is reached the questions stop by
    // themselves.
    if (types.size() >= kMostInList) break;
    std::vector<std::string> list = itemTypeList();
    list.push_back("");
    // A blank record carries the types given so far, so the browser's own wording can show them
    // below the list.
    ShopRecord kept;
    kept.buyTypes = types;
    list.push_back("Kept: " + shopBuyTypesText(kept));
    // The old entry at the same position is offered: with two types already given, the third
    // stored one (index 2). Past the end of the old list nothing is offered.
    const std::string held =
        types.size() < r.buyTypes.size()
            ? (r.buyTypes[types.size()].byName
                   ? std::string(shpfile::kItemTypeNames[r.buyTypes[types.size()].type])
                   : std::to_string(r.buyTypes[types.size()].type))
            : "";
    const std::string answer = askShopField(
        m, "Type bought (name or number, an empty answer ends): ", "Example: WEAPON", held, list,
        [](const std::string& a) -> std::string {
          if (a.empty() || typeOf(a)) return "";
          return "\"" + a + "\" is no item type: type a name or number of the list.";
        });
    if (answer.empty()) break;
    // An empty answer has left the loop by now, and the judge let through no other text that
    // typeOf can't read.
    ShopBuyType type = *typeOf(answer);
    const std::string heldWords =
        types.size() < r.buyTypes.size() ? r.buyTypes[types.size()].keywords : "";
    type.keywords = askShopField(
        m, "Keyword expression (an empty answer: any): ",
        "Example: (sword | axe) & ^rusty  (not ^, and &, or |, parentheses)", heldWords,
        {"Only items whose aliases (or extra flags, by name) fit the expression are bought."},
        [](const std::string& a) -> std::string {
          if (a.find_first_of(";~") != std::string::npos) {
            return "A ; or ~ would end the line there for the server.";
          }
          // Blanks alone count as no expression and are accepted; the trimming below makes them an
          // empty string, so the type is bought whatever its keywords.
          if (a.find_first_not_of(' ') == std::string::npos) return "";
          const std::string complaint = shpfile::expressionComplaint(a);
          return complaint.empty() ? ""
                                   : "The server would log \"" + complaint +
                                         "\" and refuse every item offered.";
        });
    while (!type.keywords.empty() && type.keywords.back() == ' ') type.keywords.pop_back();
    while (!type.keywords.empty() && type.keywords.front() == ' ') type.keywords.erase(0, 1);
    types.push_back(type);
  }
  // The new list replaces the old one whole: old entries that were not given again are gone.
  r.buyTypes = types;
}

// `index` must be below the seven entries of kWhen. Messages 5 and 6 follow a completed trade and
// can name a price with %d, so their example and help differ from the rest.
void editShopMessage(ShopModule& m, int n, std::size_t index) {
  static const char* const kWhen[] = {
      "the player asks for what the keeper does not have",
      "the player offers what he does not have",
      "the keeper does not buy that kind of thing",
      "the keeper lacks the gold",
      "the player lacks the gold",
      "after a purchase: %d is the price",
      "after a sale: %d is the price",
  };
  ShopRecord& r = m.table[n];
  const std::string example = index >= 5 ? "Example: %s That will be %d coins."
                                         : "Example: %s Sorry, I have none of that.";
  r.messages[index] = askShopField(
      m, "Message " + std::to_string(index) + ": ", example, r.messages[index],
      {std::string("Said when ") + kWhen[index] + ".",
       "It begins with %s, the player's name, to whom the keeper tells the rest;",
       index >= 5 ? "one %d after the %s is the price; any other % (%% too) drops it."
                  : "any other % (%% too) makes the server drop the message."},
      [index](const std::string& a) -> std::string {
        if (a.find('~') != std::string::npos) return "A ~ would end the message there.";
        const std::string complaint = shpfile::messageComplaint(a, index);
        if (!complaint.empty()) {
          return "The server would log \"" + complaint + "\" and drop it.";
        }
        // Tested last, so a fault in the % signs is named first. An empty answer can't pass this
        // test, so a message can't be blanked on this screen.
        if (!a.starts_with("%s")) {
          return "It must begin with %s: the keeper tells it to the first word, and the player "
                 "sees nothing.";
        }
        return "";
      });
}

void editShopTemper(ShopModule& m, int n) {
  ShopRecord& r = m.table[n];
  const std::string answer = askShopField(
      m, "Temper: ", "Example: 0", std::to_string(r.temper),
      {"When a player cannot pay:", "0  the keeper pukes on him", "1  the keeper smokes his pipe",
       "2  nothing more"},
      [](const std::string& a) -> std::string {
        const std::optional<long long> v = wholeNumberOf(a);
        return v && *v >= 0 && *v <= 2 ? "" : "Type 0, 1 or 2.";
      });
  r.temper = *wholeNumberOf(answer);
}

void editShopFlags(ShopModule& m, int n) {
  ShopRecord& r = m.table[n];
  // The flag editor is given no title in its call, so the title is set in the module before it
  // runs.
  m.screenTitle = kEditShopTitle;
  // The casts carry the bits over unchanged in both directions.
  r.bitvector = static_cast<long long>(
      editBitvectorFrom(m, {"Shop Flags:", kShopFlags}, static_cast<std::uint64_t>(r.bitvector)));
}

void editShopWithWho(ShopModule& m, int n) {
  ShopRecord& r = m.table[n];
  m.screenTitle = kEditShopTitle;
  r.withWho = static_cast<long long>(editBitvectorFrom(
      m, {"Will Not Trade With:", kWithWhoFlags}, static_cast<std::uint64_t>(r.withWho)));
}

void editShop(ShopModule& m, int n) {
  ShopRecord& r = m.table[n];
  // A place not in use is reset whole, so nothing left in the record shows up as an answer already
  // given; the messages then start from the defaults. A shop in use keeps its values, and they are
  // offered for editing.
  if (!r.inUse) {
    r = ShopRecord{};
    r.messages = defaultShopMessages();
  }
  // Set before the first question, so leaving the screens part-way still leaves a shop that is
  // there to browse, save and compile.
  r.inUse = true;
  editShopKeeper(m, n);
  editShopRooms(m, n);
  editShopHours(m, n);
  editShopBuyFactor(m, n);
  editShopSellFactor(m, n);
  editShopProducts(m, n);
  editShopBuyTypes(m, n);
  for (std::size_t i = 0; i < shpfile::kMessageCount; ++i) editShopMessage(m, n, i);
  editShopTemper(m, n);
  editShopFlags(m, n);
  editShopWithWho(m, n);
}

void shopFieldMenu(ShopModule& m, int n) {
  ShopRecord& r = m.table[n];
  // Only the messages are filled in for a place not in use; the other fields appear as the record
  // holds them. This must come before inUse is set, which would hide that the shop is new.
  if (!r.inUse) r.messages = defaultShopMessages();
  r.inUse = true;
  FieldMenu menu{kEditShopTitle,
                 [&m, n] { return "Shop#  " + std::to_string(shopNumber(m.settings.vnumBase, n)); },
                 {}};
  // `value` is called for the text to show, not stored as text, so it reads the record as it
  // stands at that moment.
  auto add = [&menu](char key, std::string label, std::function<std::string()> value,
                     std::function<void()> edit) {
    menu.fields.push_back({key, std::move(label), std::move(value), std::move(edit)});
  };
  // The value functions hold references to this world and to the record; both belong to m and so
  // outlive the menu.
  const worldcheck::ShopWorld& world = knownShopWorld(m);
  add('1', "Keeper", [&r, &world] { return namedVnums({r.keeper}, world.mobileNames); },
      [&m, n] { editShopKeeper(m, n); });
  add('2', "Rooms", [&r, &world] { return namedVnums(r.rooms, world.roomNames); },
      [&m, n] { editShopRooms(m, n); });
  add('3', "Hours", [&r] { return shopHoursText(r); }, [&m, n] { editShopHours(m, n); });
  add('4', "Selling Factor", [&r] { return shopRateText(r.buyFactor, true); },
      [&m, n] { editShopBuyFactor(m, n); });
  add('5', "Buying Factor", [&r] { return shopRateText(r.sellFactor, false); },
      [&m, n] { editShopSellFactor(m, n); });
  add('6', "Products", [&r, &world] { return namedVnums(r.products, world.objectNames); },
      [&m, n] { editShopProducts(m, n); });
  add('7', "Types Bought", [&r] { return shopBuyTypesText(r); },
      [&m, n] { editShopBuyTypes(m, n); });
  // One key for each message, between the digits before and the F that follows; a further message
  // would need a key here and new keys for the fields below.
  static constexpr char kMessageKeys[] = {'8', '9', 'A', 'B', 'C', 'D', 'E'};
  for (std::size_t i = 0; i < shpfile::kMessageCount; ++i) {
    // `i` is captured by value because these functions run after the loop has ended.
    add(kMessageKeys[i], "Message " + std::to_string(i), [&r, i] { return r.messages[i]; },
        [&m, n, i] { editShopMessage(m, n, i); });
  }
  add('F', "Temper", [&r] { return shopTemperText(r.temper); }, [&m, n] { editShopTemper(m, n); });
  add('G', "Shop Flags", [&r] { return shopFlagsText(r.bitvector); },
      [&m, n] { editShopFlags(m, n); });
  add('H', "No Trade With", [&r] { return shopWithWhoText(r.withWho); },
      [&m, n] { editShopWithWho(m, n); });
  runFieldMenu(m, menu);
}

}  // namespace qm
