/*
 * Judges mobiles by what the server would make of their lines and returns graded diagnostics tied
 * to line numbers. Judge looks at one entry on its own, while free functions add what depends on
 * its neighbours: its place in the vnum order and the entries behind the point where the server
 * stops reading. A file's findings are then sorted by line, and only after that is the first error
 * that ends the boot given its closing words, so those two steps must stay in this order. The
 * VnumOrder is shared from file to file, so files have to be judged in the order the server reads
 * them.
 */
#include "mobfile/checker.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <string>

#include "worldfile/code_names.h"
#include "worldfile/scan.h"
#include "worldfile/text_lines.h"
#include "worldfile/world_index.h"

namespace qm::mobfile {

namespace {

constexpr int kHighestVnum = 32767;
constexpr int kStockLevels = 34;
constexpr int kLastAttackType = 14;
// A text line the server reads whole, before the CR LF the kit writes; and a whole text.
constexpr std::size_t kTextLine = 509;
constexpr std::size_t kTextLimit = 8192;
// The one error the server's boot goes past: it loads the mobile, and fails later.
constexpr char kNoAlias[] = "empty: it loads, but a look at it crashes the server";
constexpr char kStops[] = "; the server stops at this line";

// How the server keeps a number in fewer bits than the line gives it.
struct Width {
  // The shifts below work on 64-bit numbers, so this must stay well under 63; 8 and 16 are the
  // widths in use.
  int bits;
  bool isSigned;
  long long low() const { return isSigned ? -(1LL << (bits - 1)) : 0; }
  long long high() const { return isSigned ? (1LL << (bits - 1)) - 1 : (1LL << bits) - 1; }
  // Keeps the lowest bits and, for a signed width, takes 2^bits off whatever lies above high().
  // 40000 in 16 signed bits is above 32767 and becomes 40000 - 65536 = -25536; -129 in 8 bits
  // keeps 127.
  long long stored(long long v) const {
    const unsigned long long kept = static_cast<unsigned long long>(v) & ((1ULL << bits) - 1);
    const long long u = static_cast<long long>(kept);
    return isSigned && u > high() ? u - (1LL << bits) : u;
  }
  std::string range() const { return std::to_string(low()) + " to " + std::to_string(high()); }
};
// The server's `byte` is a signed char: -1 stays -1, 200 becomes -56.
constexpr Width kByte{8, true};
constexpr Width kShort{16, true};
// The server's dice: no dice, or dice of no sides, roll 0.
long long highestRoll(const Dice& d) {
  // The number is widened before the multiplication, so large dice cannot overflow an int. 2d10+5
  // gives 25, and 0d10+5 gives only the bonus, 5.
  return (d.number > 0 && d.size > 0 ? static_cast<long long>(d.number) * d.size : 0) + d.bonus;
}

// Judges one entry and appends to the caller's list. It keeps references to the entry and the list
// and a view of the file name, so all three must outlive it; it is made, run and dropped in one
// statement here.
class Judge {
 public:
  Judge(const MobileEntry& e, std::string_view file, std::vector<Diagnostic>& out)
      : e_(e), m_(e.mobile), file_(file), out_(out) {}
  void run();

 private:
  void say(Grade g, Field f, std::string text, int line = -1);
  // A line above 0 marks a field that was met in a file. A mobile handed over without a file has
  // no such lines, and its texts and abilities are judged by other rules.
  bool fromFile(Field f) const { return e_.lineOf(f) > 0; }
  // Keeps the default values of an entry that broke off early from being judged as if the file had
  // given them.
  bool read(Field f) const { return e_.complete || fromFile(f); }
  bool finished(Field text) const;
  void texts();
  void writtenText(Field f, const std::string& text);
  void actionFlags();
  void affectFlags();
  void numbers();
  void range(Field f, long long value, long long low, long long high, std::string_view what);
  bool fits(Field f, long long value, Width w, std::string_view what);
  void notNegative(Field f, const Dice& d);
  void dice(Field f, const Dice& d, Width count, Width bonus, std::string_view bonusName);
  void positions();
  void abilityValue(const Ability& a, long long v, int line);
  void abilities();
  void eSection();

  const MobileEntry& e_;
  const Mobile& m_;
  std::string_view file_;
  std::vector<Diagnostic>& out_;
};

void Judge::say(Grade g, Field f, std::string text, int line) {
  // A negative line stands for the line of the field itself. Findings inside a text or the E
  // section pass their own, since one field can span many lines.
  out_.push_back({g, std::string(file_), line < 0 ? e_.lineOf(f) : line, m_.vnum,
                  std::string(fieldName(f)), std::move(text)});
}

// "bit 19 (t) has no name", "bits 19 (t), 26 (A) have no names"
std::string unnamedBits(std::uint64_t bits, int above) {
  // The first test also guards the shift: with `above` at 63 it would shift a 64-bit number by 64,
  // which C++ leaves undefined. Bits up to and including `above` are taken as named and are not
  // reported.
  if (above >= 63 || bits >> (above + 1) == 0) return "";
  std::string list;
  int count = 0;
  for (int b = above + 1; b < 64; ++b) {
    if (!(bits >> b & 1)) continue;
    if (count++ > 0) list += ", ";
    list += std::to_string(b);
    // Bits 0 to 25 are the letters a to z, and 26 to 31 are A to F: bit 27 gives 'A' + 27 - 26, or
    // B. Bits from 32 up have no letter here and are listed by number alone.
    if (b < 26)
      list += std::string(" (") + char('a' + b) + ")";
    else if (b < 32)
      list += std::string(" (") + char('A' + b - 26) + ")";
  }
  if (count == 0) return "";
  return (count == 1 ? "bit " : "bits ") + list + (count == 1 ? " has no name" : " have no names");
}

// Empty text and text of nothing but blanks both count as holding no word.
bool hasWord(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return !worldfile::isBlank(c); });
}

// A text the reader went past (a file that ends inside one has said so already).
bool Judge::finished(Field text) const {
  // The reader is known to be past a text when the field after it has a line. This rests on the
  // Field values standing in the order of the file, so a field put in between must keep that
  // order.
  return e_.complete || e_.lineOf(static_cast<Field>(static_cast<int>(text) + 1)) > 0;
}

void Judge::texts() {
  if (finished(Field::aliasList) && m_.aliasList.empty()) {
    // The message has to be kNoAlias itself: sayWhereTheServerStops knows this error by its text
    // and goes on past it to the error that really ends the boot.
    say(Grade::error, Field::aliasList, kNoAlias);
  } else if (finished(Field::aliasList) && !hasWord(m_.aliasList)) {
    say(Grade::note, Field::aliasList, "holds no word, so players cannot name the mobile");
  }
  if (finished(Field::shortDescription) && !hasWord(m_.shortDescription)) {
    say(Grade::note, Field::shortDescription,
        "empty; the server has no name to show for the mobile");
  }
  // The second branch may call back() because it is reached only with a finished text that holds a
  // word, so the string is not empty. It asks for a text from a file, so a mobile being edited
  // gets no remark about its last line break.
  if (finished(Field::longDescription) && !hasWord(m_.longDescription)) {
    say(Grade::note, Field::longDescription, "empty; the mobile shows no line in the room");
  } else if (fromFile(Field::longDescription) && finished(Field::longDescription) &&
             m_.longDescription.back() != '\n') {
    say(Grade::note, Field::longDescription,
        "ends without a line break before its ~, so what follows in the room runs on after it");
  }
  const std::pair<Field, const std::string*> all[] = {
      {Field::aliasList, &m_.aliasList},
      {Field::shortDescription, &m_.shortDescription},
      {Field::longDescription, &m_.longDescription},
      {Field::detailedDescription, &m_.detailedDescription}};
  for (const auto& [field, text] : all) {
    // Only a text that no file has given yet is measured as one to be written; for the others the
    // reader has already dealt with the server's limits or the closing ~.
    if (!fromFile(field)) writtenText(field, *text);
    if (!fromFile(field) || finished(field)) {
      // A text the file broke off in is left out. The finding brings its own line, counted from
      // the line the text starts on.
      if (auto c = worldfile::firstControlByte(*text, e_.lineOf(field))) {
        say(Grade::warning, field, std::move(c->text), c->line);
      }
    }
  }
}

// A text that is to be written: what the server would make of it once in the file (the file
// is counted as the kit writes it, with CR LF).
void Judge::writtenText(Field f, const std::string& text) {
  if (text.find('~') != std::string::npos) {
    say(Grade::error, f, "holds a ~, where the server would end the text");
  }
  // Counts the characters of every line plus 3 for each line feed: "ab", a line feed and "cd" come
  // to 2 + 3 + 2 = 7.
  std::size_t length = 0;
  std::size_t start = 0;
  bool longLine = false;
  // The test is <= so that an empty text, and the empty piece after a last line feed, still get
  // their turn. With no line feed left, lf is the size and start goes one past it, which ends the
  // loop.
  while (start <= text.size()) {
    std::size_t lf = text.find('\n', start);
    if (lf == std::string::npos) lf = text.size();
    // A line of 509 characters passes and one of 510 does not; the flag is kept so that several
    // long lines give one warning.
    longLine = longLine || lf - start > kTextLine;
    length += lf - start + (lf < text.size() ? 3 : 0);
    start = lf + 1;
  }
  if (longLine) {
    say(Grade::warning, f,
        "a line of it is longer than the 509 characters the server reads of a text line at "
        "once; it would break the line and lose a character");
  }
  // Reaching the limit is already too much: 8191 counted bytes pass, 8192 do not.
  if (length >= kTextLimit)
    say(Grade::error, f, "over the 8,192 bytes the server holds of one text");
}

void Judge::actionFlags() {
  if (!read(Field::actionFlags)) return;
  const std::uint64_t bits = m_.actionFlags;
  // The shift binds tighter than the &, so this tests the one bit at that position; the other flag
  // tests here read the same way.
  if (bits >> action::kNotDeadYet & 1) {
    say(Grade::warning, Field::actionFlags,
        "NOTDEADYET (s) is the server's own; it logs the mobile and clears the flag");
  }
  if (const std::string unnamed = unnamedBits(bits, action::kLast); !unnamed.empty()) {
    say(Grade::warning, Field::actionFlags, unnamed + " (the last is 18, s); the server logs it");
  }
  const std::uint64_t aggrAlign = std::uint64_t{1} << action::kAggrEvil |
                                  std::uint64_t{1} << action::kAggrGood |
                                  std::uint64_t{1} << action::kAggrNeutral;
  // One alignment flag beside AGGRESSIVE is enough for the warning; alignment flags without
  // AGGRESSIVE pass.
  if ((bits >> action::kAggressive & 1) && (bits & aggrAlign)) {
    say(Grade::warning, Field::actionFlags,
        "AGGRESSIVE (f) together with AGGR_EVIL, AGGR_GOOD or AGGR_NEUTRAL (i, j, k); the "
        "server logs it");
  }
}

void Judge::affectFlags() {
  if (!read(Field::affectFlags)) return;
  const std::uint64_t bits = m_.affectFlags;
  if (const std::string unnamed = unnamedBits(bits, affect::kLast); !unnamed.empty()) {
    say(Grade::warning, Field::affectFlags, unnamed + " (the last is 21, v); the server logs it");
  }
  if (bits >> affect::kGroup & 1) {
    say(Grade::note, Field::affectFlags, "GROUP (i) is reserved for the server's own use");
  }
  // These lie below the last named flag, so unnamedBits does not report them. Bit 16 is q, 17 is r
  // and 20 is u.
  for (int unused : {16, 17, 20}) {
    if (bits >> unused & 1) {
      say(Grade::note, Field::affectFlags,
          std::string("the letter ") + char('a' + unused) + " is a flag the server does not use");
    }
  }
}

// Both bounds are allowed values. An empty `what` leaves out the bracketed explanation, as for the
// alignment.
void Judge::range(Field f, long long value, long long low, long long high, std::string_view what) {
  if (value >= low && value <= high) return;
  say(Grade::note, f,
      std::to_string(value) + " is outside " + std::to_string(low) + " to " + std::to_string(high) +
          (what.empty() ? "" : " (") + std::string(what) + (what.empty() ? "" : ")") +
          "; the server loads it as it is");
}

// A number the server keeps in fewer bits than it reads: "300: the server stores 44".
bool Judge::fits(Field f, long long value, Width w, std::string_view what) {
  // The result lets callers go on to a range check only when the value survives storage, so that
  // one bad number is not reported twice.
  const long long kept = w.stored(value);
  if (kept == value) return true;
  say(Grade::warning, f,
      std::to_string(value) + ": the server stores " + std::to_string(kept) + " (it keeps " +
          std::string(what) + " in " + std::to_string(w.bits) + " bits, " + w.range() + ")");
  return false;
}

void Judge::notNegative(Field f, const Dice& d) {
  if (d.number >= 0 && d.size >= 0 && d.bonus >= 0) return;
  // The plus sign is written whatever the bonus, so 1d8 with a bonus of -2 is shown as 1d8+-2.
  say(Grade::note, f,
      std::to_string(d.number) + "d" + std::to_string(d.size) + "+" + std::to_string(d.bonus) +
          " holds a negative number; the server loads it as it is");
}

void Judge::dice(Field f, const Dice& d, Width count, Width bonus, std::string_view bonusName) {
  // Each part is judged, so that every one the server stores otherwise is said.
  const bool numberFits = fits(f, d.number, count, "the number of dice");
  const bool sizeFits = fits(f, d.size, count, "the size of the dice");
  const bool bonusFits = fits(f, d.bonus, bonus, bonusName);
  // Negative parts are remarked on only when all three are stored as given; otherwise a warning
  // has already named a number the server changes.
  if (numberFits && sizeFits && bonusFits) notNegative(f, d);
}

// A mobile shows its long description in the room only in its default position.
void Judge::positions() {
  // 9 fits in a byte and gets the range note, while 300 gets only the warning about what is
  // stored.
  if (fits(Field::loadPosition, m_.loadPosition, kByte, "a position"))
    range(Field::loadPosition, m_.loadPosition, 0, 8, "dead to standing");
  if (fits(Field::defaultPosition, m_.defaultPosition, kByte, "a position"))
    range(Field::defaultPosition, m_.defaultPosition, 0, 8, "dead to standing");
  if (fits(Field::sex, m_.sex, kByte, "the sex"))
    range(Field::sex, m_.sex, 0, 2, "neutral, male, female");
  if (m_.loadPosition != m_.defaultPosition) {
    say(Grade::note, Field::defaultPosition,
        "the load position (" + std::to_string(m_.loadPosition) +
            ") differs from the default position; until the mobile is back in its default "
            "position the room shows \"... is resting here.\" and the like instead of its "
            "long description");
  }
}

void Judge::numbers() {
  // Fields are judged by whether the reader reached them, so an entry cut short is not blamed for
  // numbers it never gave.
  if (read(Field::alignment)) range(Field::alignment, m_.alignment, -1000, 1000, "");
  // The level stands for the whole group below: THAC0, armour class and both sets of dice are
  // judged only if it was read.
  if (read(Field::level)) {
    if (fits(Field::level, m_.level, kByte, "the level") && m_.level > kStockLevels) {
      say(Grade::note, Field::level,
          std::to_string(m_.level) + " is above the stock game's 34 levels");
    }
    // The hitroll is 20 less the THAC0, and the armour class ten times the number.
    const long long hitroll = 20LL - m_.thac0;
    // Judged on the derived number, not the THAC0 itself: 149 gives 20 - 149 = -129, which is
    // stored as 127, and -108 gives 128, stored as -128.
    if (kByte.stored(hitroll) != hitroll) {
      say(Grade::warning, Field::thac0,
          std::to_string(m_.thac0) + ": the server stores a hitroll of " +
              std::to_string(kByte.stored(hitroll)) +
              " (it keeps 20 less the THAC0 in 8 bits, so the THAC0 must be -107 to 148)");
    }
    const long long armour = 10LL * m_.armourClass;
    // 3277 fits in 16 bits, but ten times it is 32770, which is stored as 32770 - 65536 = -32766.
    if (kShort.stored(armour) != armour) {
      say(Grade::warning, Field::armourClass,
          std::to_string(m_.armourClass) + ": the server stores an armour class of " +
              std::to_string(kShort.stored(armour)) +
              " (it keeps ten times the number in 16 bits, so the number must be -3276 to "
              "3276)");
    }
    dice(Field::hitPoints, m_.hitPoints, kShort, kShort, "the bonus");
    // Parts that fit one by one can still roll too high: 100d400+0 passes dice() but can reach
    // 40000.
    if (const long long most = highestRoll(m_.hitPoints); most > kShort.high()) {
      say(Grade::warning, Field::hitPoints,
          "the dice can roll " + std::to_string(most) +
              " hit points; the server keeps them in 16 bits, so a roll above 32767 comes "
              "out as another number");
    }
    dice(Field::bareHandDamage, m_.bareHandDamage, kByte, kByte, "the damroll bonus");
  }
  if (read(Field::gold) && m_.gold < 0) {
    say(Grade::note, Field::gold, std::to_string(m_.gold) + " is below 0");
  }
  if (read(Field::experience) && m_.experience < 0) {
    say(Grade::note, Field::experience, std::to_string(m_.experience) + " is below 0");
  }
  // The load position stands for the default position and the sex as well, which have no test of
  // their own.
  if (read(Field::loadPosition)) positions();
}

// The values as the mobile holds them: one being edited may hold what no file gives the
// server, which clamps it.
// A value the server clamps, or an attack type it has no name for.
void Judge::abilityValue(const Ability& a, long long v, int line) {
  // The bounds come from the ability's own table entry. The attack type test comes second, so a
  // value beyond the bounds gets the clamping warning alone, and the note is left for values
  // within them but above 14.
  if (v < a.low || v > a.high) {
    say(Grade::warning, a.field,
        std::string(a.keyword) + ": " + std::to_string(v) + " is outside " + std::to_string(a.low) +
            " to " + std::to_string(a.high) + "; the server loads " +
            std::to_string(v < a.low ? a.low : a.high),
        line);
  } else if (a.field == Field::bareHandAttack && v > kLastAttackType) {
    say(Grade::note, a.field,
        std::to_string(v) + " is no attack type (0 hit to 14 stab); the server loads it as it is",
        line);
  }
}

// The values as the mobile holds them: one being edited may hold what no file gives the
// server.
void Judge::abilities() {
  for (const Ability& a : kAbilities) {
    // The table entry points at the member of Mobile it describes; an ability the mobile does not
    // set is passed over.
    if (const auto& v = m_.*a.member) abilityValue(a, *v, e_.lineOf(a.field));
  }
}

// How atoi's reading of a value stands to the value as written.
enum class Reading { whole, wordsAfter, notWhole };

// atoi's form is a sign and digits: the words after a blank it drops harmlessly, anything
// else after the digits makes the number other than written.
Reading readingOf(std::string_view s) {
  // Skips one sign, if there is one. "-5" is whole, "12 strong" has words after it, and "12abc" is
  // not whole.
  std::size_t i = s.empty() || (s[0] != '+' && s[0] != '-') ? 0 : 1;
  const std::size_t digits = i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  // No digit was found, as in an empty value or a sign standing alone.
  if (i == digits) return Reading::notWhole;
  if (i < s.size() && !worldfile::isBlank(s[i])) return Reading::notWhole;
  while (i < s.size() && worldfile::isBlank(s[i])) ++i;
  // Blanks at the end alone do no harm, so "12" followed by spaces still counts as whole.
  return i == s.size() ? Reading::whole : Reading::wordsAfter;
}

// The lines as written: the keywords the server does not know, and the values it reads
// other than they stand.
void Judge::eSection() {
  // Keyed by the address of the table entry, so two lines count as the same keyword when
  // abilityNamed finds the same entry for both.
  std::map<const Ability*, int> seen;
  for (const ESectionLine& l : e_.eSection) {
    // Without a colon the line is not even looked up, since no keyword line lacks one.
    const Ability* a = l.hasColon ? abilityNamed(l.keyword) : nullptr;
    if (!a) {
      say(Grade::warning, Field::eSection,
          quoteBytes(l.keyword) + " is no keyword the server knows" +
              (l.hasColon ? "" : " (a keyword line is 'Keyword: value')") + "; it logs it",
          l.line);
      continue;
    }
    if (const auto first = seen.find(a); first != seen.end()) {
      say(Grade::note, a->field,
          std::string(a->keyword) + " is given again (first on line " +
              std::to_string(first->second) + "); the server keeps the last",
          l.line);
    }
    seen[a] = l.line;
    // The wider reading is kept beside the server's so that the two can be compared below; they
    // differ when the number does not fit in an int.
    const std::int64_t exact = worldfile::strtolValue(l.value);
    const int v = worldfile::atoiValue(l.value);
    const Reading reading = readingOf(l.value);
    if (reading == Reading::notWhole) {
      say(Grade::warning, a->field,
          quoteBytes(l.value) + " is not a whole number; the server reads it as " +
              std::to_string(v),
          l.line);
    } else if (reading == Reading::wordsAfter) {
      say(Grade::note, a->field,
          "the server reads " + std::to_string(v) + " and ignores what follows in " +
              quoteBytes(l.value),
          l.line);
    }
    // A value already reported as not whole is left out, as its message has said what the server
    // reads.
    if (reading != Reading::notWhole && exact != v) {
      say(Grade::warning, a->field,
          "too large for the server's whole numbers; it reads " + std::to_string(v), l.line);
    }
    // The bounds are tested on the number the server ends up with, not the one written, so a value
    // that overflowed or lost its tail is judged as it will be loaded.
    abilityValue(*a, v, l.line);
  }
}

void Judge::run() {
  // Tells the maintainer of the mobile that the server's code refers to this vnum. It goes
  // straight into the list because say() would attach a field name, and this note belongs to the
  // mobile as a whole.
  if (const auto procedure = worldfile::codeProcedure(worldfile::CodeKind::mobile, m_.vnum)) {
    out_.push_back({Grade::note, std::string(file_), e_.lineOf(Field::vnum), m_.vnum, "",
                    worldfile::codeNamedNote(worldfile::CodeKind::mobile, *procedure)});
  }
  if (m_.vnum > kHighestVnum) {
    say(Grade::warning, Field::vnum,
        "above 32767, the highest the server holds; it reads some other vnum");
  } else if (m_.vnum < 0) {
    say(Grade::warning, Field::vnum, "below 0; no zone can load such a mobile");
  }
  texts();
  actionFlags();
  affectFlags();
  numbers();
  // An entry from a file is judged by its E section lines as written, which also shows unknown and
  // repeated keywords. One without a file has no such lines, so the values it holds are judged
  // instead.
  if (e_.lineOf(Field::vnum) > 0) {
    eSection();
  } else {
    abilities();
  }
}

std::string where(const worldfile::VnumOrder::Place& s, const std::string& file) {
  return "line " + std::to_string(s.line) + (s.file == file ? "" : " of " + std::string(s.file));
}

// The server finds a mobile by bisection over all its files, so vnums must rise throughout.
void checkPlace(const MobileEntry& e, const std::string& file, worldfile::VnumOrder& order,
                std::vector<Diagnostic>& out) {
  const int vnum = e.mobile.vnum;
  const int line = e.lineOf(Field::vnum);
  // Placing the vnum also enters it in the order, so this is to be called once for an entry and in
  // the order the server meets them.
  const worldfile::VnumOrder::Verdict placed = order.place(vnum, file, line);
  // A repeated vnum takes precedence over one merely out of order. A verdict that does not rise
  // and has no `same` must have `highest`, which is read without a test.
  if (!placed.rises()) {
    std::string text =
        placed.same ? "the vnum is taken already (on " + where(*placed.same, file) +
                          "); the server finds only one of them"
                    : "comes after #" + std::to_string(placed.highest->vnum) + " (on " +
                          where(*placed.highest, file) +
                          "); the server wants vnums in rising order and may not find the mobile";
    out.push_back({Grade::warning, file, line, vnum, "vnum", std::move(text)});
  }
}

void checkOrder(const MobileFile& f, worldfile::VnumOrder& order, std::vector<Diagnostic>& out) {
  for (const MobileEntry& e : f.entries) checkPlace(e, f.name, order, out);
}

void checkIgnored(const MobileFile& f, std::vector<Diagnostic>& out) {
  for (const IgnoredEntry& i : f.ignored) {
    std::optional<int> vnum;
    std::size_t used = 0;
    // The first character, the # before the number, is skipped, so vnumText must not be empty.
    // When no digits follow, `used` stays 0 and the diagnostic carries no vnum.
    const auto v = worldfile::strtolValue(std::string_view(i.vnumText).substr(1), &used);
    if (used > 0) vnum = static_cast<int>(v);
    // The entry on the end line is the one that made the server stop; those after it are told
    // which vnum and line that was.
    std::string text =
        i.line == f.endLine
            ? "the vnum is 99999 or more: the server ends the file here and loads neither this "
              "entry nor any after it"
            : "the server stops reading at #" + std::to_string(f.stopVnum) + " on line " +
                  std::to_string(f.endLine) + " and never loads this entry";
    out.push_back({Grade::warning, f.name, i.line, vnum, "", std::move(text)});
  }
}

void sortByLine(std::vector<Diagnostic>& d, std::size_t from) {
  // Sorts only from `from` on, leaving earlier files' findings where they are. The sort is stable,
  // so findings on one line keep the order in which they were made.
  std::stable_sort(d.begin() + static_cast<std::ptrdiff_t>(from), d.end(),
                   [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
}

// The server's boot ends at a file's first error; what comes after it, it never reads.
void sayWhereTheServerStops(std::vector<Diagnostic>& d, std::size_t from) {
  // Takes the first error in line order that is not the missing alias, so the findings must be
  // sorted already. The loop ends there, and later errors get no such words.
  for (auto i = d.begin() + static_cast<std::ptrdiff_t>(from); i != d.end(); ++i) {
    if (i->grade != Grade::error || i->text == kNoAlias) continue;
    // The server's reading of a text names its own last words.
    if (!i->text.ends_with("the server stops at an empty mobile file") &&
        i->text.find("; the server stops: ") == std::string::npos) {
      // Added only when the message does not already tell how the server stops, so that it is not
      // said twice.
      i->text += kStops;
    }
    return;
  }
}

}  // namespace

// Gives the findings in the order Judge makes them; they are not sorted, and vnum order is not
// looked at.
std::vector<Diagnostic> checkMobile(const MobileEntry& entry, std::string_view file) {
  std::vector<Diagnostic> out;
  Judge(entry, file, out).run();
  return out;
}

std::vector<Diagnostic> checkMobile(const Mobile& mobile, std::string_view file) {
  MobileEntry e;
  e.mobile = mobile;
  // Makes every field count as read and every text as finished although none has a line. Having no
  // lines is what sends the texts to writtenText and the abilities to abilities().
  e.complete = true;
  return checkMobile(e, file);
}

std::vector<Diagnostic> checkMobileFiles(const std::vector<MobileFile>& files) {
  std::vector<Diagnostic> out;
  // One order serves all the files, so a vnum repeated in a later file, or lower than one in an
  // earlier file, is found too.
  worldfile::VnumOrder order;
  for (const MobileFile& f : files) {
    // Marks where this file's findings start; the sorting and the closing words must not reach
    // back into the file before.
    const std::size_t from = out.size();
    out.insert(out.end(), f.diagnostics.begin(), f.diagnostics.end());
    for (const MobileEntry& e : f.entries) {
      Judge(e, f.name, out).run();
    }
    checkOrder(f, order, out);
    checkIgnored(f, out);
    sortByLine(out, from);
    sayWhereTheServerStops(out, from);
  }
  return out;
}

std::vector<Diagnostic> checkMobileFile(const MobileFile& file) { return checkMobileFiles({file}); }

// Does for one file's bytes what checkMobileFiles does for files already read. The caller owns
// `order` and passes the same one for file after file; `also` and `endLine` may be null.
std::vector<Diagnostic> checkMobileBytes(std::string_view bytes, const std::string& name,
                                         worldfile::VnumOrder& order, const MobileSink* also,
                                         int* endLine) {
  // As checkMobileFiles has them: what the reading found, every entry's own problems, then
  // their places in the vnum order, then the entries the server never reads.
  std::vector<Diagnostic> judged, placed;
  // Runs while the file is being read. The two kinds of finding are gathered apart and joined
  // afterwards, since the stable sort keeps their order on a shared line. `also` gets the entry
  // after it has been judged.
  const MobileSink check = [&](const MobileEntry& e) {
    Judge(e, name, judged).run();
    checkPlace(e, name, order, placed);
    if (also) (*also)(e);
  };
  const MobileFile f = readMobileFile(bytes, name, check);
  if (endLine) *endLine = f.endLine;
  std::vector<Diagnostic> out = f.diagnostics;
  for (std::vector<Diagnostic>* part : {&judged, &placed}) {
    out.insert(out.end(), std::make_move_iterator(part->begin()),
               std::make_move_iterator(part->end()));
  }
  checkIgnored(f, out);
  sortByLine(out, 0);
  sayWhereTheServerStops(out, 0);
  return out;
}

// Warnings and notes do not count, but an empty alias does, even though the server's boot goes
// past it.
bool hasErrors(const std::vector<Diagnostic>& diagnostics) {
  return std::any_of(diagnostics.begin(), diagnostics.end(),
                     [](const Diagnostic& d) { return d.grade == Grade::error; });
}

}  // namespace qm::mobfile
