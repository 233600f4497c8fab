/*
 * Judges shop files as the server would treat them and reports what it would refuse, log, ignore
 * or misread. checkShopFiles starts from the reader's own problems, adds texts that hide a shop,
 * clashes between shops and the findings of ShopChecker on single shops, then sorts them by line.
 * Numbers and keepers are remembered across the files of one call, so the order of the files
 * decides which shop counts as the first. Keyword expressions and messages are tested by small
 * imitations of the server's parsers, which return its complaint or an empty string.
 */
#include "shpfile/checker.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>

#include "worldfile/scan.h"

namespace qm::shpfile {

namespace {

using worldfile::isBlank;

constexpr std::size_t kLongestList = 100;  // the server's MAX_SHOP_OBJ
constexpr int kLastItemType = 23;
constexpr long long kKnownShopBits = 1 | 2;   // WILL_START_FIGHT, WILL_BANK_MONEY
constexpr long long kKnownWithWho = 127;      // good ... warriors
// An array and not a pointer, so that sizeof gives its length, with the closing null, when
// sayWhereTheServerStops cuts it off.
constexpr char kStops[] = "; the server stops at this line";

// The extra-flag names a keyword expression tests instead of an alias, in bit order.
constexpr std::array<std::string_view, 17> kExtraFlagNames = {
    "GLOW",      "HUM",          "NO_RENT",   "NO_DONATE",   "NO_INVIS",   "INVISIBLE",
    "MAGIC",     "NO_DROP",      "BLESS",     "ANTI_GOOD",   "ANTI_EVIL",  "ANTI_NEUTRAL",
    "ANTI_MAGE", "ANTI_CLERIC",  "ANTI_THIEF", "ANTI_WARRIOR", "NO_SELL"};

// Folds A to Z only and does not depend on the locale.
bool sameWithoutCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The operators of a keyword expression, numbered as the server ranks them.
enum Operator { kOpen = 0, kClose = 1, kOr = 2, kAnd = 3, kNot = 4, kNone = -1 };

int operatorOf(char c) {
  switch (c) {
    case '[': case '(': case '{': return kOpen;
    case ']': case ')': case '}': return kClose;
    case '|': case '+': return kOr;
    case '&': case '*': return kAnd;
    // An apostrophe is NOT even inside a word: "don't" is read as don, NOT, t, two values that
    // nothing joins, and draws the complaint about extra operands.
    case '^': case '\'': return kNot;
    default: return kNone;
  }
}

// The server's two stacks, holding only what decides whether it complains: the operators,
// and how many values there are.
class ExpressionMachine {
 public:
  std::string complaint;

  void value() { pushValue(); }
  // False when the server gives up on the expression.
  bool oper(int op) {
    // Operators of higher rank already waiting are worked out first. In "a & b | c" the | finds &
    // on top, so a and b become one value before | is pushed. An opening parenthesis skips this,
    // since what stands before it must wait.
    if (op != kOpen) {
      while (topOperator() > op) evaluate();
    }
    // The loop above has stopped at the matching opening parenthesis or at an empty stack. In "a)"
    // the stack is empty: popOperator records its complaint and answers kOpen, so the reading goes
    // on.
    if (op == kClose) {
      if (popOperator() != kOpen) {
        say("Illegal parenthesis in shop keyword expression");
        return false;
      }
      return true;
    }
    pushOperator(op);
    return true;
  }
  // Works out what is left and takes off the result. "a & b" ends with no values; "a b" has two,
  // one is taken, and the other brings the complaint. An expression of blanks has none to take and
  // is complained of too.
  void finish() {
    while (topOperator() != kNone) evaluate();
    popValue();
    if (values_ > 0) say("Extra operands left on shop keyword expression stack");
  }

 private:
  static constexpr std::size_t kDepth = 100;
  std::vector<int> ops_;
  std::size_t values_ = 0;

  // Keeps the first complaint, so later trouble that follows from it does not replace it.
  void say(const char* what) {
    if (complaint.empty()) complaint = what;
  }
  int topOperator() const { return ops_.empty() ? kNone : ops_.back(); }
  // An empty stack gives 0, which is the opening parenthesis.
  int popOperator() {
    if (ops_.empty()) {
      say("Illegal expression in shop keyword list");
      return kOpen;
    }
    const int op = ops_.back();
    ops_.pop_back();
    return op;
  }
  void pushOperator(int op) {
    // A hundred entries fit; the next one is complained of and not stored, which leaves the stack
    // as it was.
    if (ops_.size() < kDepth) {
      ops_.push_back(op);
    } else {
      say("Illegal expression too long");
    }
  }
  void popValue() {
    if (values_ == 0) {
      say("Illegal expression in shop keyword list");
      return;
    }
    --values_;
  }
  void pushValue() {
    if (values_ < kDepth) {
      ++values_;
    } else {
      say("Illegal expression too long");
    }
  }
  void evaluate() {
    const int op = popOperator();
    // NOT takes one value and gives one back. The count stays the same, but a lone ^ is noticed
    // because popValue finds nothing.
    if (op == kNot) {
      popValue();
      pushValue();
      return;
    }
    popValue();
    popValue();
    // An opening parenthesis that was never closed gives no value back. "(a" reaches this from
    // finish with one value, so the second popValue above records the complaint.
    if (op == kAnd || op == kOr) pushValue();
  }
};

// The words of an expression that the server takes for extra flags.
std::vector<std::string> flagWords(std::string_view expression) {
  std::vector<std::string> found;
  std::size_t i = 0;
  while (i < expression.size()) {
    // Splits at blanks and operators exactly as expressionComplaint does, so both see the same
    // words: "[magic|sword]" gives magic and sword, and magic is found whatever its case.
    if (isBlank(expression[i]) || operatorOf(expression[i]) != kNone) {
      ++i;
      continue;
    }
    const std::size_t begin = i;
    while (i < expression.size() && !isBlank(expression[i]) && operatorOf(expression[i]) == kNone)
      ++i;
    const std::string_view word = expression.substr(begin, i - begin);
    for (std::string_view flag : kExtraFlagNames) {
      if (sameWithoutCase(word, flag)) found.emplace_back(word);
    }
  }
  return found;
}

// A number's text as written, quoted with its odd bytes spelt out when it holds any, so that
// a control byte of the file never reaches the builder's terminal.
std::string asWritten(const std::string& text) {
  // Bytes from 0x80 up fail one of the two tests whether char is signed or not, so they are quoted
  // as well.
  const bool plain =
      std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
  return plain ? text : worldfile::quoteBytes(text);
}

std::string hourList(const std::array<Number, 4>& h) {
  return asWritten(h[0].text) + " " + asWritten(h[1].text) + " " + asWritten(h[2].text) + " " +
         asWritten(h[3].text);
}

// Checks one shop and appends to the caller's list. It holds references to the file, the shop and
// the list, so it must not outlive them; checkShopFiles makes one for a single run.
class ShopChecker {
 public:
  ShopChecker(const ShopFile& file, const Shop& s, std::vector<Diagnostic>& out)
      : file_(file), s_(s), out_(out) {}

  // The order of the checks shows only among findings on the same line, since checkShopFiles sorts
  // by line afterwards.
  void run() {
    checkLists();
    checkFactors();
    checkTypes();
    checkMessages();
    checkNumbers();
    checkHours();
  }

 private:
  const ShopFile& file_;
  const Shop& s_;
  std::vector<Diagnostic>& out_;

  void problem(Grade grade, int line, std::string field, std::string text) {
    out_.push_back({grade, file_.name, line, s_.number, std::move(field), std::move(text)});
  }

  void tooLong(const char* field, std::size_t entries, int line) {
    if (entries <= kLongestList) return;
    problem(Grade::warning, line, field,
            std::to_string(entries) + " entries, more than the 100 the server holds: it logs "
                "\"Raise MAX_SHOP_OBJ constant in shop.h to " + std::to_string(entries) +
                "\" and drops the rest");
  }

  void checkLists() {
    // When the reader stopped inside the shop, an empty list may merely be unread, so nothing is
    // concluded from it.
    if (!s_.complete) return;
    // The size has to be tested before the call, because the index is worked out first and a
    // shorter list has no entry 100. That entry is the 101st, the first one the server drops, and
    // its line is the one reported.
    if (s_.products.size() > kLongestList)
      tooLong("products", s_.products.size(), s_.products[kLongestList].line);
    if (s_.buyTypes.size() > kLongestList)
      tooLong("buy types", s_.buyTypes.size(), s_.buyTypes[kLongestList].line);
    if (s_.rooms.size() > kLongestList)
      tooLong("rooms", s_.rooms.size(), s_.rooms[kLongestList].line);
    if (s_.rooms.empty()) {
      problem(Grade::warning, s_.line, "rooms",
              "the shop lists no room: it never answers a player anywhere");
    }
    if (s_.products.empty() && s_.buyTypes.empty()) {
      problem(Grade::note, s_.line, "", "the shop neither sells (no products) nor buys (no buy types)");
    }
  }

  static std::string shownFactor(const Factor& f) { return asWritten(f.text); }

  void checkFactors() {
    const Factor& buy = s_.buyFactor;
    const Factor& sell = s_.sellFactor;
    if (buy.read && buy.value < 1.0) {
      problem(Grade::note, buy.line, "buy factor",
              shownFactor(buy) + " is below 1: the keeper sells for less than the object's cost");
    }
    // The comparison needs both values; a factor that was not read has nothing to compare.
    if (!buy.read || !sell.read) return;
    // With buy 1.1, a sell factor of 1.3 gets the warning and 1.1 the note below; 0.9 gets
    // neither.
    if (sell.value > buy.value) {
      problem(Grade::warning, sell.line, "sell factor",
              shownFactor(sell) + " is above the buy factor (" + shownFactor(buy) +
                  "): the server lowers it to the buy factor, and the keeper pays what he charges");
    } else if (sell.value == buy.value) {
      problem(Grade::note, sell.line, "sell factor",
              shownFactor(sell) + " is the buy factor: the keeper pays what he charges");
    }
  }

  void checkTypes() {
    for (const BuyType& t : s_.buyTypes) {
      // The keywords of such an entry are still checked below, so one entry can bring several
      // findings.
      if (t.type < 0 || t.type > kLastItemType) {
        problem(Grade::note, t.line, "buy type",
                std::to_string(t.type) + " is not an item type (0 to 23): the keeper buys nothing by it");
      }
      if (t.keywords.empty()) continue;
      const std::string complaint = expressionComplaint(t.keywords);
      if (!complaint.empty()) {
        problem(Grade::warning, t.line, "keyword expression",
                quoteBytes(t.keywords) + ": when a player offers an item the server logs \"" +
                    complaint + "\" and refuses it");
      }
      // Runs even after a complaint, and gives one note for each flag word found, a repeated word
      // included.
      for (const std::string& word : flagWords(t.keywords)) {
        problem(Grade::note, t.line, "keyword expression",
                quoteBytes(word) + " tests the extra flag of that name, not an alias");
      }
    }
    // Stays null when the list ended in another way, such as at its -1, and then nothing is said.
    const char* why = nullptr;
    switch (s_.typeListEnd) {
      case TypeListEnd::blankLine: why = "a blank line"; break;
      case TypeListEnd::comment: why = "a comment line"; break;
      case TypeListEnd::unknownWord: why = "a line that is neither a type name nor a number"; break;
      default: break;
    }
    if (why) {
      problem(Grade::warning, s_.typeListEndLine, "buy types",
              std::string(why) +
                  " ends the list here: the lines after it, to the -1, become the start of "
                  "message 0 and the keeper buys none of their types");
    }
  }

  // Message 0 swallowed the rest of a list that ended early: its start is no message.
  bool swallowed(std::size_t i) const {
    // Only the test for a leading %s is waived by this; an empty or badly formatted message 0 is
    // still reported.
    return i == 0 && s_.typeListEnd != TypeListEnd::minusOne && s_.typeListEnd != TypeListEnd::fileEnd;
  }

  void checkMessages() {
    for (std::size_t i = 0; i < kMessageCount; ++i) {
      const Message& m = s_.messages[i];
      // An unread message has an empty text too, and would otherwise be reported as one the keeper
      // leaves blank.
      if (!m.read) continue;
      const std::string field = "message " + std::to_string(i);
      if (m.text.empty()) {
        problem(Grade::warning, m.line, field, "empty: the keeper says nothing here");
        continue;
      }
      const std::string complaint = messageComplaint(m.text, i);
      // The server drops such a message whole, so the missing %s is not looked for as well: a
      // message gets one warning at most.
      if (!complaint.empty()) {
        problem(Grade::warning, m.line, field,
                "the server logs \"Shop #" + std::to_string(s_.number.value_or(0)) + " " +
                    complaint + "\" and drops the message: the keeper says nothing here");
        continue;
      }
      std::size_t at = 0;
      while (at < m.text.size() && isBlank(m.text[at])) ++at;
      // The %s has to be a word of its own after any blanks: "%s Hello" passes, "%s, hello" does
      // not. With nothing but blanks at equals the size, where compare is still allowed and finds
      // no match.
      const bool beginsWithName = m.text.compare(at, 2, "%s") == 0 &&
                                  (at + 2 == m.text.size() || isBlank(m.text[at + 2]));
      if (!beginsWithName && !swallowed(i)) {
        problem(Grade::warning, m.line, field,
                "does not begin with %s, the player's name: the keeper tells it to nobody and "
                "the player sees nothing");
      }
    }
  }

  void checkNumbers() {
    // The mask leaves the unknown bits: 3 leaves none, while 5 leaves 4 and is noted.
    if (s_.bitvector.read && (s_.bitvector.value & ~kKnownShopBits) != 0) {
      problem(Grade::note, s_.bitvector.line, "shop bitvector",
              asWritten(s_.bitvector.text) + " holds bits other than 1 (start fight) and 2 (bank money), "
                                  "which mean nothing");
    }
    // 127 is the sum of the bits 1 to 64, so 127 passes and 128 is noted.
    if (s_.withWho.read && (s_.withWho.value < 0 || (s_.withWho.value & ~kKnownWithWho) != 0)) {
      problem(Grade::note, s_.withWho.line, "with who",
              asWritten(s_.withWho.text) + " holds bits above 64 (warriors), which mean nothing");
    }
  }

  void checkHours() {
    // The four hours are used as numbers below, which makes sense only if the reader got through
    // the whole shop.
    if (!s_.complete) return;
    const auto& h = s_.hours;
    const std::vector<int> open =
        openHours(h[0].value, h[1].value, h[2].value, h[3].value);
    // For 20 4 0 0 no hour is open, so the first warning applies. For 18 2 20 23 the hours 20 to
    // 23 remain, which is the second case. The branches exclude one another, so a shop gets one
    // warning about its hours.
    const bool crosses = h[0].value > h[1].value;
    if (open.empty()) {
      problem(Grade::warning, h[0].line, "hours",
              hourList(h) + (crosses ? ": the first window crosses midnight, which the server "
                                       "does not allow for; the shop is never open"
                                     : ": the shop is never open"));
    } else if (crosses) {
      problem(Grade::warning, h[0].line, "hours",
              hourList(h) + ": the first window crosses midnight, which the server does not "
                            "allow for: the shop is shut before " + asWritten(h[0].text) +
                  " and after it only the second window counts");
    } else if (h[2].value > h[3].value) {
      problem(Grade::warning, h[2].line, "hours",
              hourList(h) + ": the second window crosses midnight, which the server does not "
                            "allow for: the shop does not open again after " + asWritten(h[1].text));
    }
  }
};

// A text the server passes over that holds a line starting with #: a shop it never reads,
// because something stands before its # (a blank line, a stray character).
void checkOtherText(const ShopFile& file, const OtherText& t, std::vector<Diagnostic>& out) {
  if (t.marker) return;
  int line = t.line;
  for (std::size_t i = 0; i < t.text.size(); ++i) {
    const bool lineStart = i == 0 || t.text[i - 1] == '\n';
    if (i > 0 && t.text[i - 1] == '\n') ++line;
    if (lineStart && i > 0 && t.text[i] == '#') {
      out.push_back({Grade::warning, file.name, line, std::nullopt, "",
                     "the server never reads this shop: it is part of the text that begins on "
                     "line " + std::to_string(t.line) +
                         ", and a shop's # must stand first in its text (nothing, not even a "
                         "blank line, before it)"});
      // One warning per text is enough, though more such lines may follow.
      return;
    }
  }
}

// Remembers the first shop with a number or keeper and reports later ones against it, since
// try_emplace leaves an existing entry alone. A third shop with the same keeper is thus pointed to
// the first, not the second. The maps hold pointers into the caller's files, which must stay in
// place while the maps are used.
void checkAcross(const ShopFile& file, const Shop& s, std::map<long long, std::pair<const ShopFile*, const Shop*>>& numbers,
                 std::map<long long, std::pair<const ShopFile*, const Shop*>>& keepers,
                 std::vector<Diagnostic>& out) {
  const auto where = [&](const ShopFile& f, const Shop& other) {
    // Within one file the line is enough; a shop in another file is shown with that file's name.
    return f.name == file.name ? "line " + std::to_string(other.line)
                               : f.name + ":" + std::to_string(other.line);
  };
  if (s.number) {
    auto [it, fresh] = numbers.try_emplace(*s.number, &file, &s);
    if (!fresh) {
      out.push_back({Grade::note, file.name, s.line, s.number, "shop number",
                     "#" + std::to_string(*s.number) + " is also the number of the shop at " +
                         where(*it->second.first, *it->second.second)});
    }
  }
  if (s.keeper.read) {
    auto [it, fresh] = keepers.try_emplace(s.keeper.value, &file, &s);
    if (!fresh) {
      const Shop& first = *it->second.second;
      out.push_back({Grade::warning, file.name, s.keeper.line, s.number, "keeper",
                     "mobile #" + std::to_string(s.keeper.value) + " already keeps the shop at " +
                         where(*it->second.first, first) +
                         ": the server uses only the first shop loaded"});
    }
  }
}

// The server's boot ends at a file's first error: only that one says it stops there.
void sayWhereTheServerStops(std::vector<Diagnostic>& out) {
  // First means first in the list, so the list must already be sorted by line. Later errors lose
  // the closing words but keep their grade.
  bool first = true;
  for (Diagnostic& d : out) {
    if (d.grade != Grade::error) continue;
    if (!first && d.text.ends_with(kStops)) d.text.resize(d.text.size() - (sizeof kStops - 1));
    first = false;
  }
}

}  // namespace

// Gives the server's first complaint about an expression, or an empty string when it would log
// none. Words count as values whatever they say; only blanks and operators part them.
std::string expressionComplaint(std::string_view expression) {
  ExpressionMachine machine;
  std::size_t i = 0;
  while (i < expression.size()) {
    const char c = expression[i];
    if (isBlank(c)) {
      ++i;
      continue;
    }
    const int op = operatorOf(c);
    if (op == kNone) {
      while (i < expression.size() && !isBlank(expression[i]) && operatorOf(expression[i]) == kNone)
        ++i;
      machine.value();
      continue;
    }
    if (!machine.oper(op)) return machine.complaint;
    ++i;
  }
  // Missing and surplus values may show only here, so the complaint is read after finish and not
  // before.
  machine.finish();
  return machine.complaint;
}

std::string messageComplaint(std::string_view text, std::size_t index) {
  // In the other messages %d falls through to the last branch and counts as an invalid format.
  const bool takesPrice = index == 5 || index == 6;
  int names = 0;
  int prices = 0;
  std::string complaint;
  const auto say = [&](std::string what) {
    if (complaint.empty()) complaint = std::move(what);
  };
  // Going on by one byte has odd results: in "%%s" the second % makes a %s and counts as a name,
  // and in "50%% off" it is followed by a blank and draws the invalid format complaint.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (next == 's') {
      ++names;
    } else if (next == 'd' && takesPrice) {
      // The order matters as well as the number: for message 5, "%d coins, %s" is refused and "%s
      // %d coins" is not.
      if (names == 0) say("has %d before %s, message #" + std::to_string(index));
      ++prices;
    } else if (next != '%') {
      say("has invalid format " +
          (next == '\0' ? std::string("'%' (at the end)") : quoteBytes(std::string("%") + next, '\'')) +
          " in message #" + std::to_string(index));
    }
    // The server's scan moves on by one byte only: the second % of a %% is looked at too.
  }
  // Comes after the scan, and say keeps an earlier complaint, so this one is given only when the
  // formats themselves were accepted.
  if (names > 1 || prices > 1) say("has too many specifiers for message #" + std::to_string(index));
  return complaint;
}

// The hours from 0 to 23 in which the shop is open, both ends of a window included. The test of
// open1 covers both windows, so a second window that lies before the first never opens: 14 18 8 11
// gives 14 to 18 alone. A close of 28 simply runs to the end of the day.
std::vector<int> openHours(long long open1, long long close1, long long open2, long long close2) {
  std::vector<int> open;
  for (int h = 0; h < 24; ++h) {
    if (open1 <= h && (h <= close1 || (open2 <= h && h <= close2))) open.push_back(h);
  }
  return open;
}

std::vector<Diagnostic> checkShopFiles(const std::vector<ShopFile>& files) {
  std::vector<Diagnostic> all;
  // Declared outside the loop so that a keeper or number used in two files is noticed; the finding
  // goes to the later file.
  std::map<long long, std::pair<const ShopFile*, const Shop*>> numbers, keepers;
  for (const ShopFile& file : files) {
    std::vector<Diagnostic> out = file.problems;
    for (const OtherText& t : file.otherTexts) checkOtherText(file, t, out);
    for (const Shop& s : file.shops) {
      checkAcross(file, s, numbers, keepers, out);
      ShopChecker(file, s, out).run();
    }
    // The findings were added check by check; the stable sort puts them in line order and keeps
    // that order within a line. It has to come before sayWhereTheServerStops.
    std::stable_sort(out.begin(), out.end(),
                     [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
    sayWhereTheServerStops(out);
    all.insert(all.end(), out.begin(), out.end());
  }
  return all;
}

// The file is copied into a temporary vector that lives until the call is done, so the pointers
// checkAcross keeps stay valid. Clashes are looked for within this file alone.
std::vector<Diagnostic> checkShopFile(const ShopFile& file) { return checkShopFiles({file}); }

}  // namespace qm::shpfile
