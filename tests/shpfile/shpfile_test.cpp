/*
 * Checks how a server's shop file is read and how what was read is judged, working from one sound
 * v3 shop of 28 lines. The helpers splice lines into a copy of that shop and join them into bytes;
 * readShopFile makes a ShopFile of the bytes, and checkShopFile or checkShopFiles makes
 * diagnostics of that. Two tables hold the two sides of the rules: an entry of kRules must give
 * exactly one diagnostic, an entry of kClean none. Both tables are built from kShop and kOldShop
 * when the program starts, so those two must stay above them in the file. Expected line numbers
 * count from 1 in the spliced text, so a line added to kShop moves them throughout. The last tests
 * call expressionComplaint and openHours directly, without a file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shpfile/checker.h"
#include "shpfile/reader.h"

namespace qm::shpfile {
namespace {

// A sound v3 shop, one field a line: 1 the marker, 2 the number, 3 to 5 products, 6 and 7 the
// factors, 8 to 10 buy types, 11 to 17 messages, 18 temper, 19 bitvector, 20 keeper, 21 with
// who, 22 and 23 rooms, 24 to 27 hours, 28 the end.
const std::vector<std::string> kShop = {"CircleMUD v3.0 Shop File~",
                                        "#4201~",
                                        "4205",
                                        "4206",
                                        "-1",
                                        "1.3",
                                        "0.4",
                                        "WEAPON",
                                        "ARMOR shield | helm",
                                        "-1",
                                        "%s Sorry, I have none of that.~",
                                        "%s You have no such thing.~",
                                        "%s I do not buy those.~",
                                        "%s I cannot afford that.~",
                                        "%s You cannot afford that.~",
                                        "%s That will be %d coins.~",
                                        "%s Here are %d coins.~",
                                        "0",
                                        "2",
                                        "4201",
                                        "0",
                                        "4210",
                                        "-1",
                                        "6",
                                        "20",
                                        "0",
                                        "0",
                                        "$~"};

// The line end follows the last line too, so the bytes finish with one. An element may itself hold
// line ends, as a long message does; it then takes several lines of the file.
std::string lines(const std::vector<std::string>& ls, const std::string& end = "\n") {
  std::string out;
  for (const auto& l : ls) out += l + end;
  return out;
}

// The shop with line n (from 1) replaced by `text`.
std::string shopWith(int n, const std::string& text) {
  // Works on a copy, since kShop is shared by all the tests and tables here.
  std::vector<std::string> ls = kShop;
  ls[static_cast<std::size_t>(n - 1)] = text;
  return lines(ls);
}

// The shop with lines from n to m (from 1) replaced by `more`.
std::string shopWithLines(int n, int m, const std::vector<std::string>& more) {
  std::vector<std::string> ls = kShop;
  // Erases the half-open range from index n - 1 up to m, which is lines n to m with both ends
  // included. With m equal to n - 1 the range is empty and nothing goes.
  ls.erase(ls.begin() + (n - 1), ls.begin() + m);
  // The position is taken from begin() again because the erase has invalidated the earlier
  // iterators.
  ls.insert(ls.begin() + (n - 1), more.begin(), more.end());
  return lines(ls);
}

std::string shopWithBefore(int n, const std::vector<std::string>& more) {
  // An end one below the start is the empty range of shopWithLines, so only its insertion has an
  // effect.
  return shopWithLines(n, n - 1, more);
}

// The shop's lines up to line n.
std::string shopUpTo(int n) { return lines({kShop.begin(), kShop.begin() + n}); }

// Gives count consecutive numbers as lines, for lists at the limit of 100 entries. From 4000, 101
// of them run to 4100: all positive, so none ends the list early, and all within 16 bits, so none
// draws a second diagnostic for wrapping.
std::vector<std::string> numbered(int count, int first) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back(std::to_string(first + i));
  return out;
}

// Reads and judges in one step. What the reading itself objects to, such as a word where a number
// belongs, is expected in the same result as the checker's own rules. The name given here is the
// one that stands at the head of each listed line.
std::vector<Diagnostic> check(const std::string& bytes) {
  return checkShopFile(readShopFile(bytes, "42.shp"));
}

// One line of text for each diagnostic, in the order given. No diagnostics give an empty text, so
// comparing with "" asserts that there are none and prints the unwanted ones when it fails.
std::string listed(const std::vector<Diagnostic>& ds) {
  std::string out;
  for (const auto& d : ds) out += compilerLine(d) + "\n";
  return out;
}

// Each field has its own line in kShop, so a reader that slips by one line shows up as a wrong
// value or a wrong line number further down. Line numbers are tested at several depths for that
// reason.
TEST(ShopReader, ReadsEveryFieldOfAV3Shop) {
  const ShopFile f = readShopFile(lines(kShop), "42.shp");
  // An ASSERT, not an EXPECT: the next line takes the first element, which must not be tried on an
  // empty vector. The same holds for the size checks before other indexed reads.
  ASSERT_EQ(f.shops.size(), 1u);
  const Shop& s = f.shops[0];
  EXPECT_TRUE(s.complete);
  EXPECT_TRUE(s.v3);
  EXPECT_EQ(s.number, 4201);
  EXPECT_EQ(s.line, 2);
  ASSERT_EQ(s.products.size(), 2u);
  EXPECT_EQ(s.products[1].value, 4206);
  EXPECT_EQ(s.products[1].line, 4);
  // Compared as floats, since 1.3 has no exact binary form and a value held in another width would
  // not equal 1.3f bit for bit.
  EXPECT_FLOAT_EQ(static_cast<float>(s.buyFactor.value), 1.3f);
  EXPECT_FLOAT_EQ(static_cast<float>(s.sellFactor.value), 0.4f);
  ASSERT_EQ(s.buyTypes.size(), 2u);
  // The names become item type numbers: WEAPON is 5 and ARMOR is 9. The rest of the ARMOR line,
  // after the blank, is its keyword expression.
  EXPECT_EQ(s.buyTypes[0].type, 5);
  EXPECT_EQ(s.buyTypes[1].type, 9);
  EXPECT_EQ(s.buyTypes[1].keywords, "shield | helm");
  EXPECT_EQ(s.buyTypes[1].line, 9);
  EXPECT_EQ(s.messages[5].text, "%s That will be %d coins.");
  EXPECT_EQ(s.messages[5].line, 16);
  EXPECT_EQ(s.bitvector.value, 2);
  EXPECT_EQ(s.keeper.value, 4201);
  EXPECT_EQ(s.keeper.line, 20);
  ASSERT_EQ(s.rooms.size(), 1u);
  EXPECT_EQ(s.rooms[0].value, 4210);
  EXPECT_EQ(s.hours[1].value, 20);
  // The line of the closing $~ itself, which is the last of the 28.
  EXPECT_EQ(f.endLine, 28);
  // Also proves the starting point of the tables below: the unchanged shop draws no diagnostic, so
  // whatever a changed copy draws comes from the change.
  EXPECT_EQ(listed(checkShopFile(f)), "");
}

// The keyword expression is the field to watch, because it runs to the end of its line and would
// keep a stray carriage return. A message ends at its ~, before the line end.
TEST(ShopReader, TakesCrLfLineEndsAsTheServerDoes) {
  const ShopFile f = readShopFile(lines(kShop, "\r\n"), "42.shp");
  ASSERT_EQ(f.shops.size(), 1u);
  EXPECT_EQ(f.shops[0].buyTypes[1].keywords, "shield | helm");
  EXPECT_EQ(f.shops[0].messages[0].text, "%s Sorry, I have none of that.");
  EXPECT_EQ(listed(checkShopFile(f)), "");
}

// The older format: five product lines, five type numbers, one room line, no marker.
const std::vector<std::string> kOldShop = {"#3001~",
                                           "3010",
                                           "3011",
                                           "-1",
                                           "-1",
                                           "-1",
                                           "1.1",
                                           "0.9",
                                           "19",
                                           "-1",
                                           "-1",
                                           "-1",
                                           "-1",
                                           "%s Sorry.~",
                                           "%s No.~",
                                           "%s Never.~",
                                           "%s Poor me.~",
                                           "%s Poor you.~",
                                           "%s That is %d.~",
                                           "%s Take %d.~",
                                           "2",
                                           "0",
                                           "3000",
                                           "0",
                                           "3009",
                                           "0",
                                           "28",
                                           "0",
                                           "0",
                                           "$~"};

TEST(ShopReader, ReadsTheOlderFormatByExactCounts) {
  const ShopFile f = readShopFile(lines(kOldShop), "30.shp");
  ASSERT_EQ(f.shops.size(), 1u);
  const Shop& s = f.shops[0];
  EXPECT_FALSE(s.v3);
  EXPECT_TRUE(s.complete);
  ASSERT_EQ(s.products.size(), 2u);
  ASSERT_EQ(s.buyTypes.size(), 1u);
  EXPECT_EQ(s.buyTypes[0].type, 19);
  ASSERT_EQ(s.rooms.size(), 1u);
  EXPECT_EQ(s.rooms[0].value, 3009);
  EXPECT_EQ(s.keeper.value, 3000);
  EXPECT_EQ(listed(checkShopFile(f)), "");
}

// 70000 is 65536 more than 4464, and only the low 16 bits are kept. The mobile looked up as keeper
// is therefore #4464.
TEST(ShopReader, KeepsTheKeeperAsTheSixteenBitNumberTheServerStores) {
  const ShopFile f = readShopFile(shopWith(20, "70000"), "42.shp");
  ASSERT_EQ(f.shops.size(), 1u);
  EXPECT_EQ(f.shops[0].keeper.value, 4464);
}

// A number's line as %d reads it, for a 16-bit field (the keeper, line 20) and an int one
// (the first hour, line 24): the value kept, and whether the reading has words for the line.
TEST(ShopReader, EachNumberLineGivesTheValueTheServerKeeps) {
  // The line says which field a case is about; the value is held as long long so that it can state
  // both 16-bit and 32-bit results. Each bound is tried from both sides: 32767 stays, while 32768
  // becomes -32768 and has a diagnostic, and -32769 comes round to 32767. Words after a blank, as
  // in "4201 the baker", pass without one, but the fraction of "4201.5" does not.
  const struct {
    int line;
    const char* text;
    long long value;
    bool said;
  } kCases[] = {
      {20, "4201", 4201, false},
      {20, "  +4201\t ", 4201, false},
      {20, "32767", 32767, false},
      {20, "32768", -32768, true},
      {20, "-32768", -32768, false},
      {20, "-32769", 32767, true},
      {20, "000004201", 4201, false},
      {20, "0000004201", 4201, false},
      {20, "4201.5", 4201, true},
      {20, "4201 the baker", 4201, false},
      {24, "999999999", 999999999, false},
      {24, "1000000000", 1000000000, false},
      {24, "2147483647", 2147483647, false},
      {24, "2147483648", -2147483647 - 1, true},
      {24, "-7", -7, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    const ShopFile f = readShopFile(shopWith(c.line, c.text), "42.shp");
    ASSERT_EQ(f.shops.size(), 1u);
    const Shop& shop = f.shops[0];
    EXPECT_EQ(c.line == 20 ? shop.keeper.value : shop.hours[0].value, c.value);
    // Looks only in the problems that the reading itself recorded, and only at the line changed.
    // The checker is not run, so its opinion of an hour such as 999999999 has no part in the
    // result.
    const bool said = std::any_of(f.problems.begin(), f.problems.end(),
                                  [&](const Diagnostic& d) { return d.line == c.line; });
    EXPECT_EQ(said, c.said) << listed(f.problems);
  }
}

// A list entry keeps what was written, so that a work file compiles back to the same list;
// the vnum the server looks up is its 16-bit value. 40000 is -25536 there, yet the list goes
// on after it: the server ends a list by the int it read.
TEST(ShopReader, ListsGoOnPastAnEntryThatWrapsBelowZero) {
  const ShopFile f = readShopFile(shopWithLines(3, 4, {"40000", "70000"}), "42.shp");
  ASSERT_EQ(f.shops.size(), 1u);
  const Shop& s = f.shops[0];
  ASSERT_EQ(s.products.size(), 2u);
  EXPECT_EQ(s.products[0].value, 40000);
  // Here value holds the number as written and vnum() the one looked up: 40000 - 65536 is -25536,
  // and 70000 - 65536 is 4464.
  EXPECT_EQ(s.products[0].vnum(), -25536);
  EXPECT_EQ(s.products[1].vnum(), 4464);
  EXPECT_TRUE(s.complete);
}

// One broken file and the one diagnostic it must give. The rule is only a label for the trace of a
// failure. The field must match in full, and is empty for a problem that belongs to no field; the
// words need only occur somewhere in the text.
struct Case {
  const char* rule;
  std::string bytes;
  Grade grade;
  int line;
  std::string field;
  std::string words;  // a part of the text
};

// A message of lines of 98 bytes that the server holds in `bytes` bytes: each line keeps its
// line end as CR LF.
std::string longMessage(std::size_t bytes) {
  std::string text = "%s " + std::string(95, 'x') + "\n";
  // The loop starts at 1 because the first line is already written: 80 lines in all, held as 8,000
  // bytes.
  for (int i = 1; i < 80; ++i) text += std::string(98, 'x') + "\n";
  return text + std::string(bytes - 8000, 'x') + "~";
}

// One file per rule of the loader and the checker: exactly one problem, this one.
const Case kRules[] = {
    // What stops the server's boot.
    {"empty file", "", Grade::error, 1, "", "without the closing $~"},
    {"no marker: read in the older format", lines({kShop.begin() + 1, kShop.end()}), Grade::error,
     7, "buy factor", "older format"},
    {"a word among the products", shopWith(4, "sword"), Grade::error, 4, "products",
     "\"sword\" is not a number"},
    {"a word for the buy factor", shopWith(6, "high"), Grade::error, 6, "buy factor", "with '%f'"},
    {"letters in the shop bitvector", shopWith(19, "b"), Grade::error, 19, "shop bitvector",
     "not a number"},
    {"letters in the with-who field", shopWith(21, "ab"), Grade::error, 21, "with who",
     "not a number"},
    {"a keeper by name", shopWith(20, "baker"), Grade::error, 20, "keeper", "not a number"},
    {"a word for an hour", shopWith(25, "dusk"), Grade::error, 25, "close 1", "not a number"},
    {"shop number without its ~", shopWith(2, "#4201"), Grade::error, 2, "shop number",
     "to the ~ on line 11"},
    {"closing $ without its ~", shopWith(28, "$"), Grade::error, 28, "closing $",
     "the file ends inside this text: no ~ closes it"},
    {"no closing line", shopUpTo(27), Grade::error, 27, "", "without the closing $~"},
    {"file ends inside the shop", shopUpTo(20), Grade::error, 20, "with who",
     "ends inside the shop"},
    {"file ends inside the buy-type list", shopUpTo(9), Grade::error, 9, "buy types",
     "ends inside the buy-type list"},
    {"file ends inside a message", shopUpTo(12) + "%s half a", Grade::error, 13, "message 2",
     "the file ends inside this text: no ~ closes it"},
    {"empty text where a shop is expected", shopWithBefore(2, {"~"}), Grade::error, 2, "",
     "crashes"},
    {"message of 8,192 bytes", shopWith(11, longMessage(8192)), Grade::error, 91, "message 0",
     "8,192 bytes"},

    // What the server logs and goes on.
    {"message with an unknown code", shopWith(11, "%s Sorry %x.~"), Grade::warning, 11, "message 0",
     "invalid format '%x'"},
    {"a % at the end of a message", shopWith(11, "%s Sorry 100%~"), Grade::warning, 11, "message 0",
     "at the end"},
    {"a $~ before the last shop", lines(kShop) + lines({kShop.begin() + 1, kShop.end()}),
     Grade::warning, 28, "", "the shop after it (from line 29) is not loaded"},
    // Numbers the server keeps other than written.
    {"an hour with a fraction", shopWith(24, "6.5"), Grade::warning, 24, "open 1",
     "6.5 is not a whole number; the server reads 6"},
    {"a bitvector past 32 bits", shopWith(19, "4294967296"), Grade::warning, 19, "shop bitvector",
     "does not fit the server's 32-bit numbers; it keeps 0"},
    {"a buy factor with a comma", shopWith(6, "1,15"), Grade::warning, 6, "buy factor",
     "\"1,15\" is not a number as the server's %f reads it; it reads 1"},
    {"a shop number past 16 bits", shopWith(2, "#40000~"), Grade::warning, 2, "shop number",
     "40000 does not fit the server's 16-bit numbers; it keeps -25536"},
    // Products and rooms are vnums, which the server holds in 16 bits; the list itself ends
    // at the first negative int it read, not at what the entry wraps to.
    {"a product past 16 bits", shopWith(4, "70000"), Grade::warning, 4, "products",
     "70000 does not fit the server's 16-bit numbers; it keeps 4464"},
    {"a product just past the top vnum", shopWith(4, "32768"), Grade::warning, 4, "products",
     "32768 does not fit the server's 16-bit numbers; it keeps -32768"},
    {"a room past 16 bits", shopWith(22, "70000"), Grade::warning, 22, "rooms",
     "70000 does not fit the server's 16-bit numbers; it keeps 4464"},
    {"an old-format room past 16 bits", lines([] {
       std::vector<std::string> ls = kOldShop;
       ls[24] = "32768";
       return ls;
     }()),
     Grade::warning, 25, "rooms",
     "32768 does not fit the server's 16-bit numbers; it keeps -32768"},
    // The server reads a text in pieces of 511 bytes, its line end counted.
    {"a message line of 511 bytes", shopWith(11, "%s " + std::string(507, 'x') + "~"),
     Grade::warning, 11, "message 0", "this line of 511 bytes is longer than the server reads"},
    {"an empty line before a message", shopWithLines(11, 11, {"", "%s Sorry, I have none.~"}),
     Grade::warning, 11, "message 0", "an empty line begins the text"},
    // The server looks at the second % of a %% as well.
    {"a %% in a message", shopWith(11, "%s I am 100%% broke.~"), Grade::warning, 11, "message 0",
     "invalid format '% '"},
    {"a %% that ends a message", shopWith(11, "%s Sorry 100%%~"), Grade::warning, 11, "message 0",
     "at the end"},
    {"a %%s counts as a second %s", shopWith(11, "%s 100%%s~"), Grade::warning, 11, "message 0",
     "too many specifiers"},
    {"%d outside messages 5 and 6", shopWith(12, "%s You have %d.~"), Grade::warning, 12,
     "message 1", "invalid format '%d'"},
    {"%d before %s", shopWith(16, "%d coins for you, %s.~"), Grade::warning, 16, "message 5",
     "has %d before %s"},
    {"two %s", shopWith(13, "%s, %s, no.~"), Grade::warning, 13, "message 2",
     "too many specifiers"},
    {"two %d", shopWith(17, "%s Here are %d and %d.~"), Grade::warning, 17, "message 6",
     "too many specifiers"},
    {"101 products", shopWithLines(3, 4, numbered(101, 4000)), Grade::warning, 103, "products",
     "Raise MAX_SHOP_OBJ constant in shop.h to 101"},
    {"101 rooms", shopWithLines(22, 22, numbered(101, 4000)), Grade::warning, 122, "rooms",
     "Raise MAX_SHOP_OBJ"},

    // What the server takes without a word, other than written.
    {"message not beginning with %s", shopWith(11, "Sorry %s, none of that.~"), Grade::warning, 11,
     "message 0", "tells it to nobody"},
    {"message with the name joined to a word", shopWith(14, "%s: I cannot.~"), Grade::warning, 14,
     "message 3", "does not begin with %s"},
    {"empty message", shopWith(12, "~"), Grade::warning, 12, "message 1", "empty"},
    {"blank line in the buy types", shopWithBefore(9, {""}), Grade::warning, 9, "buy types",
     "a blank line ends the list"},
    {"blanks only in the buy types", shopWithBefore(9, {"   "}), Grade::warning, 9, "buy types",
     "a blank line ends the list"},
    {"* comment in the buy types", shopWithBefore(9, {"* the armour"}), Grade::warning, 9,
     "buy types", "a comment line ends"},
    {"; comment in the buy types", shopWithBefore(9, {"; the armour"}), Grade::warning, 9,
     "buy types", "a comment line ends"},
    {"misspelled type name", shopWith(8, "WEPON"), Grade::warning, 8, "buy types",
     "neither a type name nor a number"},
    {"a type name with a letter more", shopWith(8, "WEAPONS"), Grade::warning, 8, "buy types",
     "the type WEAPON with the keyword expression \"S\""},
    {"no room", shopWithLines(22, 23, {"-1"}), Grade::warning, 2, "rooms", "lists no room"},
    {"unbalanced parenthesis", shopWith(9, "ARMOR (shield | helm"), Grade::warning, 9,
     "keyword expression", "Illegal expression"},
    {"closing parenthesis too many", shopWith(9, "ARMOR shield | helm)"), Grade::warning, 9,
     "keyword expression", "Illegal"},
    {"a stray operator", shopWith(9, "ARMOR shield |"), Grade::warning, 9, "keyword expression",
     "Illegal expression in shop keyword list"},
    {"two words without an operator", shopWith(9, "ARMOR shield helm"), Grade::warning, 9,
     "keyword expression", "Extra operands"},
    {"sell factor above the buy factor", shopWith(7, "1.4"), Grade::warning, 7, "sell factor",
     "lowers it to the buy factor"},
    {"first window across midnight, never open", shopWithLines(24, 27, {"20", "2", "11", "18"}),
     Grade::warning, 24, "hours", "never open"},
    {"first window across midnight", shopWithLines(24, 27, {"10", "2", "12", "20"}), Grade::warning,
     24, "hours", "shut before 10"},
    {"second window across midnight", shopWithLines(24, 27, {"6", "12", "20", "2"}), Grade::warning,
     26, "hours", "second window crosses midnight"},
    {"opening after closing", shopWithLines(24, 27, {"13", "12", "0", "0"}), Grade::warning, 24,
     "hours", "never open"},
    {"letters after the bitvector's digits", shopWith(19, "2b"), Grade::warning, 19,
     "shop bitvector", "reads 2 and ignores the rest"},
    {"a line of blanks for the temper", shopWith(18, "   "), Grade::warning, 18, "temper",
     "reads no number"},

    // Legal, but probably not meant.
    {"buy factor below 1", shopWith(6, "0.99"), Grade::note, 6, "buy factor", "below 1"},
    {"sell factor equal to the buy factor", shopWith(7, "1.3"), Grade::note, 7, "sell factor",
     "pays what he charges"},
    {"buy type beyond the item types", shopWith(8, "24"), Grade::note, 8, "buy type",
     "not an item type"},
    {"a negative type ends the list and is kept", shopWith(10, "-2"), Grade::note, 10, "buy type",
     "-2 is not an item type"},
    {"a flag name in the keyword expression", shopWith(9, "ARMOR shield & magic"), Grade::note, 9,
     "keyword expression", "\"magic\" tests the extra flag"},
    {"bitvector bit without a meaning", shopWith(19, "4"), Grade::note, 19, "shop bitvector",
     "other than 1"},
    {"with-who bit without a meaning", shopWith(21, "128"), Grade::note, 21, "with who",
     "above 64"},
    {"neither sells nor buys", shopWithLines(3, 10, {"-1", "1.3", "0.4", "-1"}), Grade::note, 2, "",
     "neither sells"},
};

TEST(ShopChecker, FindsEachRuleOnceAtItsLine) {
  for (const Case& c : kRules) {
    SCOPED_TRACE(c.rule);
    const std::vector<Diagnostic> ds = check(c.bytes);
    // Exactly one: a case also fails when its change sets off a second rule. A new case must
    // therefore leave the rest of the shop sound, as lowering the buy factor to 0.99 does by
    // staying above the sell factor of 0.4.
    ASSERT_EQ(ds.size(), 1u) << listed(ds);
    EXPECT_EQ(ds[0].grade, c.grade) << listed(ds);
    EXPECT_EQ(ds[0].line, c.line) << listed(ds);
    EXPECT_EQ(ds[0].field, c.field) << listed(ds);
    // A case with no words would pass here whatever the text says, since an empty string is found
    // in any string.
    EXPECT_NE(ds[0].text.find(c.words), std::string::npos) << listed(ds);
  }
}

// The other side of each limit: the value the server still takes as meant.
const std::pair<const char*, std::string> kClean[] = {
    {"message of 8,191 bytes", shopWith(11, longMessage(8191))},
    {"100 products", shopWithLines(3, 4, numbered(100, 4000))},
    {"100 rooms", shopWithLines(22, 22, numbered(100, 4000))},
    {"buy factor of 1", shopWith(6, "1.0")},
    {"sell factor just below the buy factor", shopWith(7, "1.29")},
    {"buy type 23", shopWith(8, "23")},
    {"buy type 0", shopWith(8, "0")},
    {"buy type by number with keywords", shopWith(8, "5 sword | axe")},
    {"type name in lower case", shopWith(8, "weapon")},
    {"type name with a comment", shopWith(8, "WEAPON ; the swords")},
    {"type name of two words", shopWith(8, "LIQ CONTAINER")},
    {"keyword expression with every operator",
     shopWith(9, "ARMOR [shield + helm] * {^cursed} & 'broken | (mail)")},
    {"open from 12 to 12", shopWithLines(24, 27, {"12", "12", "0", "0"})},
    {"always open", shopWithLines(24, 27, {"0", "28", "0", "0"})},
    {"two windows", shopWithLines(24, 27, {"6", "11", "13", "20"})},
    {"bitvector 3", shopWith(19, "3")},
    {"with who 127", shopWith(21, "127")},
    {"message 5 without %d", shopWith(16, "%s That will cost you.~")},
    {"message beginning with blanks", shopWith(11, "  %s Sorry.~")},
    {"blank and comment lines among the numbers", shopWithBefore(18, {"", "* temper"})},
    {"shop sells only", shopWithLines(8, 10, {"-1"})},
    {"a text after the marker", shopWithBefore(2, {"Made for the Mossy Caverns~"})},
    {"any negative number ends the products", shopWith(5, "-7")},
    {"shop number 32767", shopWith(2, "#32767~")},
    {"product 32767", shopWith(4, "32767")},
    {"a message line of 510 bytes", shopWith(11, "%s " + std::string(506, 'x') + "~")},
    {"room 32767", shopWith(22, "32767")},
    {"a list ended by a number past 16 bits", shopWith(5, "-40000")},
    {"hours at the 32 bits", shopWithLines(24, 27, {"0", "2147483647", "-2147483648", "0"})},
    {"words after the $~", lines(kShop) + "made by hand\n# 1 of 1\n"},
    {"a buy factor with its plus sign", shopWith(6, "+1.3")},
    {"a buy factor in hexadecimal, as sscanf reads it", shopWith(6, "0x2")},
};

// These values lie next to those of kRules, so that a limit moved by one fails on one side or the
// other: 8,191 bytes of message against 8,192, 100 list entries against 101, a message line of 510
// bytes against 511, type 23 against 24.
TEST(ShopChecker, TakesTheOtherSideOfEachLimitAsMeant) {
  for (const auto& [rule, bytes] : kClean) {
    SCOPED_TRACE(rule);
    EXPECT_EQ(listed(check(bytes)), "");
  }
}

// Two shops in one file, each with a word where a number belongs. The first error must not swallow
// the second shop, or a builder would learn of only one mistake in each run.
TEST(ShopChecker, PicksUpAtTheNextShopAfterOneThatStopsTheServer) {
  std::vector<std::string> two = kShop;
  two.pop_back();
  two[3] = "sword";
  std::vector<std::string> second(kShop.begin() + 1, kShop.end());
  second[0] = "#4202~";
  // The keeper gets a number of its own too; otherwise the two shops would share mobile #4201,
  // which is a warning in itself.
  second[18] = "4202";
  second[19] = "dusk";
  two.insert(two.end(), second.begin(), second.end());
  const ShopFile f = readShopFile(lines(two), "42.shp");
  const std::vector<Diagnostic> ds = checkShopFile(f);
  ASSERT_EQ(ds.size(), 2u) << listed(ds);
  EXPECT_EQ(ds[0].line, 4);
  EXPECT_EQ(ds[0].vnum, 4201);
  EXPECT_EQ(ds[1].line, 47);
  EXPECT_EQ(ds[1].vnum, 4202);
  EXPECT_EQ(ds[1].field, "with who");
  // The server never reads past the first: only that one says it stops there.
  EXPECT_TRUE(ds[0].text.ends_with("; the server stops at this line")) << ds[0].text;
  // Both are errors, but the closing words depend on the place in the file: the first error is
  // where the server's boot ends, so the later one does not repeat them.
  EXPECT_FALSE(ds[1].text.ends_with("; the server stops at this line")) << ds[1].text;
  ASSERT_EQ(f.shops.size(), 2u);
  // A shop cut short by an error stays in the list with the fields read before it.
  EXPECT_EQ(f.shops[1].keeper.value, 4202);
  // The 27 lines of the first shop and the 27 of the second, its $~ included.
  EXPECT_EQ(f.endLine, 54);
}

TEST(ShopChecker, SaysWhereABlankLineHidesAShop) {
  // The blank line begins a text the server passes over; it reads the shop's lines as more
  // such texts, and the last of them runs past the closing $~ to the end of the file.
  const std::vector<std::string> second = {
      "",      "#4202~", "4207",  "-1",    "1.0",      "1.0",      "-1", "%s a~",
      "%s b~", "%s c~",  "%s d~", "%s e~", "%s %d f~", "%s %d g~", "0",  "2",
      "4202",  "0",      "4211",  "-1",    "0",        "28",       "0",  "0"};
  EXPECT_EQ(listed(check(shopWithBefore(28, second))),
            "42.shp:29: warning: the server never reads this shop: it is part of the text that "
            "begins on line 28, and a shop's # must stand first in its text (nothing, not even a "
            "blank line, before it)\n"
            "42.shp:52: error: the file ends without the closing $~ (\"fread_string: format "
            "error\"); the server stops at this line\n");
}

// The same bytes under two names, so number and keeper both clash. Each clash is reported once,
// against the file that comes later, and points back to the line in the earlier one. The shared
// number is only a note, while the shared keeper is a warning.
TEST(ShopChecker, JudgesKeepersAndNumbersAcrossTheFilesOfTheIndex) {
  const ShopFile a = readShopFile(lines(kShop), "42.shp");
  ShopFile b = readShopFile(lines(kShop), "43.shp");
  const std::vector<Diagnostic> ds = checkShopFiles({a, b});
  ASSERT_EQ(ds.size(), 2u) << listed(ds);
  EXPECT_EQ(listed(ds),
            "43.shp:2: note: #4201: shop number: #4201 is also the number of the shop at "
            "42.shp:2\n"
            "43.shp:20: warning: #4201: keeper: mobile #4201 already keeps the shop at 42.shp:2: "
            "the server uses only the first shop loaded\n");
}

// The two shops differ in number and in keeper, so the joint check has no clash to report and an
// empty result speaks for the formats alone.
TEST(ShopChecker, TheFormatIsEachFilesOwn) {
  // The marker of one file does not make the next one v3.
  const ShopFile a = readShopFile(lines(kShop), "42.shp");
  const ShopFile b = readShopFile(lines(kOldShop), "30.shp");
  EXPECT_TRUE(a.shops[0].v3);
  EXPECT_FALSE(b.shops[0].v3);
  EXPECT_EQ(listed(checkShopFiles({a, b})), "");
}

// Operands and operators are kept on separate stacks, and the complaints follow from what is left
// over. "sword axe" leaves two operands with nothing to join them, "sword &" an operator short of
// an operand, and "(sword" a parenthesis that was never closed. The texts are compared whole, so
// they must match to the letter.
TEST(ShopExpression, FollowsTheServersStacks) {
  const std::pair<const char*, const char*> cases[] = {
      {"sword", ""},
      {"^sword", ""},
      {"sword | axe & ^rusty", ""},
      {"(sword | axe) & ^rusty", ""},
      {"((sword))", ""},
      {"sword axe", "Extra operands left on shop keyword expression stack"},
      {"sword &", "Illegal expression in shop keyword list"},
      {"& sword", "Illegal expression in shop keyword list"},
      {"(sword", "Illegal expression in shop keyword list"},
      {"(sword | axe", "Illegal expression in shop keyword list"},
      // The server's own stack gives the parenthesis it wants when it has none.
      {"sword)", "Illegal expression in shop keyword list"},
      {"sword | axe)", "Illegal expression in shop keyword list"},
      {"^", "Illegal expression in shop keyword list"},
  };
  for (const auto& [expression, complaint] : cases) {
    EXPECT_EQ(expressionComplaint(expression), complaint) << expression;
  }
}

// Both expressions are balanced and hold a single word, so only the depth can decide. The opening
// parentheses wait on the operator stack until they are closed: 100 of them fit, and the 101st is
// refused.
TEST(ShopExpression, HoldsAHundredOperatorsAndNoMore) {
  std::string hundred(100, '(');
  hundred += "sword" + std::string(100, ')');
  EXPECT_EQ(expressionComplaint(hundred), "");
  std::string more(101, '(');
  more += "sword" + std::string(101, ')');
  EXPECT_EQ(expressionComplaint(more), "Illegal expression too long");
}

// The closing hour counts as open, so 6 to 20 gives 15 hours and 23 to 23 gives one. Only hours 0
// to 23 exist: a close of 28 adds nothing past 23, and a window from 24 is never reached. A second
// window of 0 to 0 does not open hour 0, since the shop is shut before its first opening hour.
// That is also why 20, 2, 11, 18 gives no hour, although 11 to 18 looks like a sound window.
TEST(ShopHours, OpenWhileTheServerAnswers) {
  EXPECT_EQ(openHours(0, 28, 0, 0).size(), 24u);
  EXPECT_EQ(openHours(6, 20, 0, 0),
            (std::vector<int>{6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
  EXPECT_EQ(openHours(6, 8, 18, 19), (std::vector<int>{6, 7, 8, 18, 19}));
  EXPECT_TRUE(openHours(20, 2, 11, 18).empty());
  EXPECT_EQ(openHours(23, 23, 0, 0), (std::vector<int>{23}));
  EXPECT_TRUE(openHours(24, 28, 0, 0).empty());
}

}  // namespace
}  // namespace qm::shpfile
