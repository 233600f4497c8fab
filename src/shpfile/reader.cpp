#include "shpfile/reader.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "worldfile/line_reader.h"
#include "worldfile/misread_numbers.h"
#include "worldfile/scan.h"
#include "worldfile/server_lines.h"

namespace qm::shpfile {

// The index is the item type number that typeNamed returns, so the order of the names must not
// change.
const char* const kItemTypeNames[24] = {
    "UNDEFINED", "LIGHT",    "SCROLL",    "WAND",          "STAFF", "WEAPON",
    "FIRE WEAPON", "MISSILE", "TREASURE", "ARMOR",         "POTION", "WORN",
    "OTHER",     "TRASH",    "TRAP",      "CONTAINER",     "NOTE",  "LIQ CONTAINER",
    "KEY",       "FOOD",     "MONEY",     "PEN",           "BOAT",  "FOUNTAIN"};

namespace {

using worldfile::isBlank;
using worldfile::kTextBuffer;
using worldfile::LineReader;
using worldfile::NumericLine;
using worldfile::Piece;
using worldfile::scanLine;
using worldfile::ScanResult;

constexpr std::size_t kLongestText = 8192;
// The buy-type list is read raw, a line at a time, with fgets into a buffer of the longest text
// less one byte.
constexpr std::size_t kTypeLineBuffer = kLongestText - 1;
// The checker strips this ending from later errors by comparing it with its own copy: change the
// two together.
constexpr char kStops[] = "; the server stops at this line";
constexpr char kOldFormat[] =
    " (no text before this shop holds v3.0, so the server reads it in the older format)";

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool startsWithoutCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (lower(s[i]) != lower(prefix[i])) return false;
  }
  return true;
}

// The result is a view into the argument, so the bytes behind it must outlive it.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

using worldfile::withoutLineEnd;

// The type a buy-type line begins with, matched as the server matches: without regard to
// case, in the table's order, against the start of the line.
int typeNamed(std::string_view line, std::size_t& length) {
  // `length` is set on a match only. The test is for a prefix, so `WEAPONS` gives type 5 with a
  // length of 6.
  for (int t = 0; t < 24; ++t) {
    const std::string_view name = kItemTypeNames[t];
    if (startsWithoutCase(line, name)) {
      length = name.size();
      return t;
    }
  }
  return -1;
}

// A line of blanks, a sign and at most nine digits, and blanks: %d reads it as written.
std::optional<long long> plainNumber(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && isBlank(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  const std::size_t digits = i;
  long long v = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - digits < 9) v = v * 10 + (s[i++] - '0');
  if (i == digits) return std::nullopt;
  while (i < s.size() && isBlank(s[i])) ++i;
  if (i != s.size()) return std::nullopt;
  return negative ? -v : v;
}

// sscanf's %f: blanks, then a C float (decimal, with an exponent, hexadecimal, inf or nan).
std::optional<double> scanFloat(std::string_view s, std::size_t* used = nullptr) {
  std::size_t i = 0;
  while (i < s.size() && isBlank(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) return std::nullopt;
  float value = 0;
  auto format = std::chars_format::general;
  if (s.size() - i > 2 && s[i] == '0' && lower(s[i + 1]) == 'x') {
    i += 2;
    format = std::chars_format::hex;
  }
  const char* begin = s.data() + i;
  const auto [end, error] = std::from_chars(begin, s.data() + s.size(), value, format);
  if (end == begin) return std::nullopt;
  if (used) *used = static_cast<std::size_t>(end - s.data());
  if (error == std::errc::result_out_of_range) value = 0;
  return negative ? -static_cast<double>(value) : static_cast<double>(value);
}

// One string as readText delivers it. The two line numbers differ when it runs over several lines,
// which is how readShop notices a # line without its ~.
struct Text {
  std::string value;
  int line = 0;      // where it begins
  int lastLine = 0;  // where its ~ stands
  bool read = false;
};

class Reader {
 public:
  Reader(std::string_view bytes, std::string_view name) : in_(bytes) { file_.name = name; }

  ShopFile run() {
    for (;;) {
      Text t;
      if (!pending_ && in_.atEnd()) {
        // A file that ended inside a shop has said so already.
        if (!endedInShop_) {
          problem(Grade::error, in_.lastLine(), "",
                  std::string("the file ends without the closing $~ (\"fread_string: format "
                              "error\")") + kStops);
        }
        return std::move(file_);
      }
      if (!readText(t, nullptr)) return std::move(file_);
      if (t.value.empty()) {
        number_ = std::nullopt;
        problem(Grade::error, t.line, "",
                "an empty text (~ alone) where the server expects a shop's # or the closing $~: "
                "the server crashes here");
        skipToNextShop();
        continue;
      }
      if (t.value[0] == '$') {
        file_.endLine = t.line;
        shopsAfterTheEnd();
        return std::move(file_);
      }
      if (t.value[0] == '#') {
        readShop(t);
        continue;
      }
      const bool marker = t.value.find("v3.0") != std::string::npos;
      if (marker) v3_ = true;
      file_.otherTexts.push_back({t.value, t.line, marker});
    }
  }

 private:
  LineReader in_;
  std::optional<Piece> pending_;  // a piece taken while looking for the next shop
  bool lastPieceEnded_ = true;    // the piece before ended its line
  ShopFile file_;
  bool v3_ = false;
  std::optional<long long> number_;  // the shop being read, for the problems
  long long lastNumber_ = 0;         // what a line of blanks leaves in the server's variable
  bool endedInShop_ = false;
  // The `*` lines passed over since the last field that kept them.
  Comments comments_;

  // Thrown after the problem has been recorded, and caught in readShop alone, so the functions
  // that throw it must be reached through readBody.
  struct Stop {};  // the server stops its boot inside the shop

  std::vector<Diagnostic> misreads_;  // of the shop being read
  ScanResult scan_;                   // reused for every number read

  void problem(Grade grade, int line, std::string field, std::string text) {
    // The problem gets the number of the shop being read, so number_ must be set before a shop's
    // first problem and cleared after its last.
    file_.problems.push_back({grade, file_.name, line, number_, std::move(field), std::move(text)});
  }

  bool piece(std::size_t size, Piece& p) {
    if (pending_) {
      p = std::move(*pending_);
      pending_.reset();
    } else if (!in_.piece(size, p)) {
      return false;
    }
    lastPieceEnded_ = p.endsLine();
    return true;
  }

  // The server reads no shop after the $~: shops there are lost.
  void shopsAfterTheEnd() {
    const int end = file_.endLine;
    int count = 0, first = 0;
    Piece p;
    bool atLineStart = lastPieceEnded_;
    while (piece(worldfile::kNumericBuffer, p)) {
      const std::string_view v = withoutLineEnd(p.visible());
      if (atLineStart && v.size() > 1 && v[0] == '#' && v[1] >= '0' && v[1] <= '9') {
        if (count++ == 0) first = p.line;
      }
      atLineStart = p.endsLine();
    }
    if (count == 0) return;
    number_ = std::nullopt;
    problem(Grade::warning, end, "",
            "the server reads no shop after this $~: " +
                (count == 1 ? std::string("the shop") : std::to_string(count) + " shops") +
                " after it (from line " + std::to_string(first) + ") " +
                (count == 1 ? "is" : "are") + " not loaded");
  }

  // After a problem that stops the server: the next line that begins with # or $ starts a
  // text.
  void skipToNextShop() {
    Piece p;
    bool atLineStart = lastPieceEnded_;
    while (in_.piece(kTextBuffer, p)) {
      if (atLineStart && (p.bytes[0] == '#' || p.bytes[0] == '$')) {
        pending_ = std::move(p);
        return;
      }
      atLineStart = p.endsLine();
    }
  }

  // What the server's reading of a line says, put to this file, shop and field. A text
  // between the shops is named by what it begins with.
  class Said final : public worldfile::Listener {
   public:
    Said(Reader& r, const std::string* field, const std::string& text)
        : r_(r), field_(field), text_(text) {}
    void say(Grade grade, int line, std::string words) override {
      const std::string field = field_                   ? *field_
                                : text_.starts_with('$') ? "closing $"
                                : text_.starts_with('#') ? "shop number"
                                                         : "";
      r_.problem(grade, line, field, std::move(words));
    }

   private:
    Reader& r_;
    const std::string* field_;
    const std::string& text_;
  };

  // fread_string, the piece taken while looking for the next shop first. False when the
  // file ends first.
  bool readText(Text& t, const std::string* field) {
    Said said(*this, field, t.value);
    worldfile::TextReading how;
    std::optional<Piece> first = std::move(pending_);
    pending_.reset();
    // Only a shop's messages reach the players.
    t.read = worldfile::readServerText(in_, worldfile::LineBreaks::server, t.value, how, said,
                                       first ? &*first : nullptr, field != nullptr);
    t.line = how.line;
    t.lastLine = how.lastLine;
    lastPieceEnded_ = in_.atLineStart();
    return t.read;
  }

  void readShop(const Text& t) {
    Shop& s = file_.shops.emplace_back();
    comments_.clear();
    s.line = t.line;
    s.v3 = v3_;
    scanLine(t.value, "#%d", scan_);
    const ScanResult& n = scan_;
    number_ = std::nullopt;
    if (!n.fields.empty()) {
      s.number = number_ = worldfile::heldValue(n.fields[0].value, worldfile::Held::shortField);
      for (const worldfile::Misread& m :
           worldfile::misreadNumbers(t.value, n, {worldfile::Held::shortField})) {
        problem(m.grade, t.line, "shop number", m.text);
      }
    }
    if (t.lastLine != t.line) {
      problem(Grade::error, t.line, "shop number",
              "the line does not end with ~: the server reads on to the ~ on line " +
                  std::to_string(t.lastLine) + " as the shop number, and misreads the rest" +
                  kStops);
      skipToNextShop();
      return;
    }
    if (n.fields.empty()) {
      problem(Grade::warning, t.line, "shop number",
              quoteBytes(t.value) + " has no number after the #: the shop takes the number left "
                                    "from before");
    }
    misreads_.clear();
    try {
      readBody(s);
      s.complete = true;
      // What the server keeps other than written matters only in a shop it goes on from.
      for (Diagnostic& d : misreads_) file_.problems.push_back(std::move(d));
    } catch (const Stop&) {
      skipToNextShop();
    }
    number_ = std::nullopt;
  }

  void readBody(Shop& s) {
    readList(s.products, s.productsEnd, "products", 5, worldfile::Held::shortField);
    s.buyFactor = readFactor("buy factor");
    s.sellFactor = readFactor("sell factor");
    if (s.v3) {
      readTypeList(s);
    } else {
      std::vector<ListEntry> types;
      Comments none;
      readList(types, none, "buy types", 5, worldfile::Held::intField);
      for (const ListEntry& e : types) {
        s.buyTypes.push_back({static_cast<int>(e.value), "", e.line, false});
      }
    }
    for (std::size_t i = 0; i < kMessageCount; ++i) {
      Text m;
      const std::string field = "message " + std::to_string(i);
      if (!readText(m, &field)) {
        endedInShop_ = true;
        throw Stop{};
      }
      s.messages[i] = {std::move(m.value), m.line, true};
    }
    s.temper = readNumber("temper");
    s.bitvector = readNumber("shop bitvector", true);
    s.keeper = readNumber("keeper", false, worldfile::Held::shortField);
    s.withWho = readNumber("with who", true);
    readList(s.rooms, s.roomsEnd, "rooms", 1, worldfile::Held::shortField);
    const char* hours[] = {"open 1", "close 1", "open 2", "close 2"};
    for (std::size_t i = 0; i < 4; ++i) s.hours[i] = readNumber(hours[i]);
  }

  [[noreturn]] void fileEnds(std::string_view field) {
    problem(Grade::error, in_.lastLine(), std::string(field),
            "the file ends inside the shop (the server's \"Error in shop\")" + std::string(kStops));
    endedInShop_ = true;
    throw Stop{};
  }

  NumericLine numericLine(std::string_view field) {
    NumericLine line;
    const auto keepComment = [this](const Piece& p) {
      if (p.bytes.front() == '*') comments_.emplace_back(withoutLineEnd(p.visible()));
    };
    if (!in_.numericLine(line, keepComment)) fileEnds(field);
    lastPieceEnded_ = !line.split;
    if (line.split) {
      problem(Grade::warning, line.line, std::string(field),
              "this line is longer than the 255 bytes the server reads of a numeric line: "
              "it reads the rest as a line of its own");
    }
    return line;
  }

  [[noreturn]] void notANumber(const NumericLine& line, std::string_view field,
                               const char* conversion) {
    std::string text = quoteBytes(line.text) + " is not a number (the server's \"Error in shop #" +
                       std::to_string(number_.value_or(0)) + ", near " +
                       quoteBytes(line.text, '\'') + " with '" + conversion + "'\")";
    std::size_t length = 0;
    if (number_ && !v3_ && typeNamed(line.text, length) >= 0) text += kOldFormat;
    problem(Grade::error, line.line, std::string(field), text + kStops);
    throw Stop{};
  }

  Comments takeComments() { return std::exchange(comments_, {}); }

  // read_line with %d: a line of blanks gives the server no number and no complaint.
  // A list's entry is kept in its `held` field only when the int read is not negative: a
  // negative one ends the list (or, in the older format, leaves its slot unused).
  Number readNumber(std::string_view field, bool digitsOnly = false,
                    worldfile::Held held = worldfile::Held::intField, bool listEntry = false) {
    const NumericLine line = numericLine(field);
    Number n;
    n.comments = takeComments();
    n.line = line.line;
    n.text = std::string(trimmed(line.text));
    // The usual line: a number as written, which every field keeps; any other goes through
    // the server's scan.
    if (const std::optional<long long> v = plainNumber(line.text);
        v && worldfile::heldValue(*v, held) == *v) {
      n.value = n.scanned = *v;
      n.read = true;
      lastNumber_ = n.value;
      return n;
    }
    scanLine(line.text, "%d", scan_);
    const ScanResult& r = scan_;
    if (r.fields.empty() && r.endOfLine) {
      problem(Grade::warning, line.line, std::string(field),
              "a line of blanks: the server reads no number from it and keeps what it held");
      n.value = n.scanned = lastNumber_;
      n.read = true;
      return n;
    }
    if (r.fields.empty()) notANumber(line, field, "%d");
    n.value = n.scanned = static_cast<std::int32_t>(r.fields[0].value);
    n.read = true;
    lastNumber_ = n.value;
    if (digitsOnly && r.stop < line.text.size() && !isBlank(line.text[r.stop])) {
      problem(Grade::warning, line.line, std::string(field),
              quoteBytes(n.text) + ": the server reads " + std::string(r.fields[0].text) +
                  " and ignores the rest (flag letters are not read here)");
      return n;
    }
    if (listEntry && n.scanned < 0) held = worldfile::Held::intField;
    n.value = static_cast<int>(worldfile::heldValue(n.value, held));
    for (const worldfile::Misread& m : worldfile::misreadNumbers(line.text, r, {held})) {
      misreads_.push_back({m.grade, file_.name, line.line, number_, std::string(field),
                           m.text + (listEntry && n.value < 0 ? listedBelowZero(field) : "")});
    }
    return n;
  }

  // A product or room the 16 bits turn negative is no vnum at all, whatever the world holds.
  static std::string listedBelowZero(std::string_view field) {
    return field == "products" ? ", which is no object: the server drops it from the list"
                               : ", which is no room: the shop never answers there";
  }

  Factor readFactor(std::string_view field) {
    const NumericLine line = numericLine(field);
    Factor f;
    f.comments = takeComments();
    f.line = line.line;
    f.text = std::string(trimmed(line.text));
    if (trimmed(line.text).empty()) {
      problem(Grade::warning, line.line, std::string(field),
              "a line of blanks: the server reads no number from it and keeps what it held");
      f.read = true;
      return f;
    }
    std::size_t used = 0;
    const std::optional<double> v = scanFloat(line.text, &used);
    if (!v) notANumber(line, field, "%f");
    f.value = *v;
    if (used < line.text.size() && !isBlank(line.text[used])) {
      std::size_t end = used;
      while (end < line.text.size() && !isBlank(line.text[end])) ++end;
      const std::string_view read = trimmed(std::string_view(line.text).substr(0, used));
      const std::string_view word = trimmed(std::string_view(line.text).substr(0, end));
      misreads_.push_back({Grade::warning, file_.name, line.line, number_, std::string(field),
                           quoteBytes(word) +
                               " is not a number as the server's %f reads it; it "
                               "reads " +
                               std::string(read)});
    }
    f.read = true;
    return f;
  }

  // A v3 list ends at its first negative number; an older one has exactly `slots` lines,
  // -1 marking an unused one.
  // The comments before an older list's unused slot go with the line that follows it.
  // The server ends the list by the int it read; the field it keeps an entry in is `held`
  // (the 16-bit vnums of products and rooms), whose misreading is said.
  void readList(std::vector<ListEntry>& list, Comments& endComments, std::string_view field,
                int slots, worldfile::Held held) {
    for (int i = 0; !v3_ ? i < slots : true; ++i) {
      Number n = readNumber(field, false, held, true);
      if (v3_ && n.scanned < 0) {
        endComments = std::move(n.comments);
        return;
      }
      if (n.scanned != -1) {
        list.push_back({n.scanned, n.line, std::move(n.comments)});
      } else {
        comments_ = std::move(n.comments);
      }
    }
  }

  // The v3 buy-type list, read raw: a type name or number and a keyword expression a line,
  // `;` starting a comment, until a line that gives no type (a negative number, but also a
  // blank line, a * line or an unknown word).
  void readTypeList(Shop& s) {
    for (;;) {
      Piece p;
      if (!piece(kTypeLineBuffer, p)) {
        s.typeListEnd = TypeListEnd::fileEnd;
        problem(Grade::error, in_.lastLine(), "buy types",
                std::string("the file ends inside the buy-type list: the server never ends it") +
                    kStops);
        endedInShop_ = true;
        throw Stop{};
      }
      std::string_view line = p.visible();
      const std::size_t semicolon = line.find(';');
      if (semicolon != std::string_view::npos) {
        line = line.substr(0, semicolon);
      } else if (!line.empty()) {
        line.remove_suffix(1);
      }
      int type = -1;
      std::string_view rest;
      bool byName = false;
      std::size_t length = 0;
      if (line != "-1") {
        type = typeNamed(line, length);
        byName = type >= 0;
        if (byName) rest = line.substr(length);
      }
      bool numbered = false;
      if (!byName) {
        scanLine(line, "%d", scan_);
        const ScanResult& r = scan_;
        if (!r.fields.empty()) {
          numbered = true;
          type = static_cast<std::int32_t>(r.fields[0].value);
          rest = line.substr(r.fields[0].end);
        }
      }
      if (type != -1) s.buyTypes.push_back({type, std::string(trimmed(rest)), p.line, byName});
      if (type >= 0) {
        if (byName && !rest.empty() && !isBlank(rest[0])) joinedKeyword(p.line, line, type, rest);
        continue;
      }
      s.typeListEndLine = p.line;
      const std::string_view whole = trimmed(withoutLineEnd(p.visible()));
      s.typeListEnd = numbered          ? TypeListEnd::minusOne
                      : whole.empty()   ? TypeListEnd::blankLine
                      : whole[0] == '*' || whole[0] == ';' ? TypeListEnd::comment
                                                            : TypeListEnd::unknownWord;
      return;
    }
  }

  // WEAPONS is WEAPON with the keyword expression "S".
  void joinedKeyword(int line, std::string_view text, int type, std::string_view rest) {
    problem(Grade::warning, line, "buy types",
            quoteBytes(trimmed(text)) + " is read as the type " + kItemTypeNames[type] +
                " with the keyword expression " + quoteBytes(trimmed(rest)) +
                ": the keeper buys only such items named so");
  }
};

}  // namespace

ShopFile readShopFile(std::string_view bytes, std::string_view name) {
  // Each file gets a Reader of its own, so neither the v3.0 switch nor the last number read
  // carries over from another file.
  return Reader(bytes, name).run();
}

}  // namespace qm::shpfile
