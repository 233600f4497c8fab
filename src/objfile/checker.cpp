/*
 * Measures parsed object entries against the limits the server applies and appends a diagnostic
 * for each departure found. An entry goes first through checkVnum, whose VnumOrder carries vnums
 * on to later entries and files, then through EntryChecker, which keeps nothing between entries.
 * Fields whose read flag is false are passed over, so an absent number is not judged as 0. The
 * whole-file and the one-pass routes share these steps and both end in putInLineOrder. Entries
 * must arrive in file order, because a vnum is judged against what was placed earlier.
 */
#include "objfile/checker.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

#include "objfile/reader.h"
#include "worldfile/code_names.h"
#include "worldfile/text_lines.h"

namespace qm::objfile {

namespace {

constexpr long long kHighestVnum = 32767;
// One past the largest value the known bits can form: bit 16 (65536) is the highest, so 131071
// passes and 131072 does not.
constexpr std::uint64_t kExtraBitsEnd = std::uint64_t{1} << 17;  // past NOSELL
constexpr std::uint64_t kWearBitsEnd = std::uint64_t{1} << 15;   // past WEAR_HOLD
constexpr int kHighestLevel = 34;
constexpr char kLogged[] = "; the server logs it and goes on";
// sayWhereTheServerStops finds this suffix by exact match, so an error text that makes the claim
// must end in these very characters or the claim stays on later errors too.
constexpr char kStops[] = "; the server stops at this line";
// The spells the server has names for: a scroll, potion, wand or staff with any other number
// is logged at boot (-1 is a scroll's or potion's empty slot).
constexpr int kLastSpell = 51;
// The one number above kLastSpell that checkSpell accepts as a spell.
constexpr int kIdentify = 201;
// The affect locations the server applies; it logs any other each time it applies one.
constexpr int kLastLocation = 24;

// The server keeps an item's type and an affect's location in 8 bits, the modifier in 8
// signed bits.
int storedByte(long long v) { return static_cast<int>(static_cast<unsigned long long>(v) & 0xFF); }
// Folds the low 8 bits into -128 to 127: 200 becomes -56, 300 becomes 44, and -1 goes through 255
// back to -1. A result that differs from the input means the server stores another number than the
// one written.
int storedSignedByte(long long v) {
  const int u = storedByte(v);
  return u > 127 ? u - 256 : u;
}

// Unscoped, so that the plain int from type() can be compared and switched on directly. Only the
// types some check treats specially are listed; a number missing here may still be a good type,
// since checkType goes by the range 1 to 23.
enum Type {
  kScroll = 2,
  kWand = 3,
  kStaff = 4,
  kWeapon = 5,
  kFireWeapon = 6,
  kMissile = 7,
  kPotion = 10,
  kWorn = 11,
  kTrap = 14,
  kDrinkContainer = 17,
  kFountain = 23,
};

// The names the server matches against a drink container's last alias, one per liquid.
constexpr std::array<std::string_view, 16> kLiquidNames = {
    "water", "beer",  "wine", "ale", "ale",    "whisky", "lemonade", "firebreather",
    "local", "juice", "milk", "tea", "coffee", "blood",  "salt",     "water"};

// Changes A to Z only and leaves other bytes alone, so the result does not depend on the locale.
std::string lowerCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Holds references only, so the file, the entry and the output list must outlive it; both callers
// build one per entry, run it and drop it within a single statement.
class EntryChecker {
 public:
  EntryChecker(const ObjectFile& file, const ObjectEntry& e, std::vector<Diagnostic>& out)
      : file_(file), e_(e), out_(out) {}

  void run() {
    if (e_.vnum) {
      if (const auto procedure = worldfile::codeProcedure(worldfile::CodeKind::object, *e_.vnum)) {
        problem(Grade::note, e_.line, "",
                worldfile::codeNamedNote(worldfile::CodeKind::object, *procedure));
      }
    }
    // The order of these calls shows in the output: findings on the same line keep the order in
    // which they were appended.
    checkTexts();
    checkType();
    checkFlags();
    checkWeightAndRent();
    checkValues();
    checkAffects();
  }

 private:
  // Nothing but its name may be used here: checkObjectBytes passes an ObjectFile with no other
  // member filled in.
  const ObjectFile& file_;
  const ObjectEntry& e_;
  std::vector<Diagnostic>& out_;

  void problem(Grade grade, int line, std::string field, std::string text) {
    out_.push_back({grade, file_.name, line, e_.vnum, std::move(field), std::move(text)});
  }

  // Reports at most one control byte per text, the first. Its own line is used, not the text's,
  // because a text can run over several lines.
  void checkText(const TextField& f, const char* field) {
    if (!f.read) return;
    if (auto c = worldfile::firstControlByte(f.value, f.line)) {
      problem(Grade::warning, c->line, field, std::move(c->text));
    }
  }

  void checkTexts() {
    checkText(e_.aliasList, "alias list");
    checkText(e_.shortDescription, "short description");
    checkText(e_.longDescription, "long description");
    checkText(e_.actionDescription, "action description");
    for (const ExtraDescription& x : e_.extras) {
      checkText(x.keywords, "extra description keywords");
      checkText(x.description, "extra description");
    }
  }

  // The type the server goes by, which is the one it stores.
  // The type is a `byte`, a signed char.
  int type() const { return e_.type.read ? storedSignedByte(e_.type.held()) : 0; }

  // Without the early return, an entry with no type would be reported as type 0, which is what
  // type() answers then. A number can earn two findings: 262 is stored as 6, so it gets the 8-bit
  // warning and then the note on type 6.
  void checkType() {
    if (!e_.type.read) return;
    const int t = type();
    const std::string n = std::to_string(t);
    if (t != e_.type.held()) {
      problem(
          Grade::warning, e_.type.line, "type",
          e_.type.text + ": the server stores " + n +
              " (it keeps the type in 8 bits, -128 to 127)");
    }
    if (t == kFireWeapon || t == kMissile || t == kWorn || t == kTrap) {
      problem(Grade::note, e_.type.line, "type",
              n + " is an item type the server does not implement");
    } else if (t < 1 || t > 23) {
      problem(Grade::note, e_.type.line, "type",
              n + " is not an item type of the server (1 to 23)");
    }
  }

  // One comparison covers all the unknown bits, since the fields are unsigned and any bit at or
  // past the limit makes the whole value at least that large.
  void checkFlags() {
    if (e_.extraFlags.read && e_.extraFlags.bits >= kExtraBitsEnd) {
      problem(Grade::warning, e_.extraFlags.line, "extra flags",
              std::to_string(e_.extraFlags.bits) + " holds bits above NOSELL (65536)" + kLogged);
    }
    if (e_.wearFlags.read && e_.wearFlags.bits >= kWearBitsEnd) {
      problem(Grade::warning, e_.wearFlags.line, "wear flags",
              std::to_string(e_.wearFlags.bits) + " holds bits above HOLD (16384)" + kLogged);
    }
  }

  // A drink container or fountain lighter than its contents is raised to them and 5 before
  // the server checks the weight.
  std::int32_t weightChecked() const {
    const NumberField* contents = value(1);
    const std::int32_t w = e_.weight.held();
    const bool liquid = type() == kDrinkContainer || type() == kFountain;
    if (!liquid || !contents || w >= contents->held()) return w;
    // The sum is made unsigned because a signed overflow would be undefined. Contents of 10 over a
    // weight of 3 give 15; contents of 2147483647 wrap to -2147483644, which checkWeightAndRent
    // then reports as negative even after raising.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(contents->held()) + 5u);
  }

  // Judges the raised weight, not the written one: a drink container of weight -1 with contents 10
  // counts as 15 and gets no warning here, while checkLiquid reports the change.
  void checkWeightAndRent() {
    if (e_.weight.read && weightChecked() < 0) {
      problem(Grade::warning, e_.weight.line, "weight",
              e_.weight.text + " is negative" +
                  (weightChecked() == e_.weight.held()
                       ? std::string()
                       : " even raised to " + std::to_string(weightChecked())) +
                  kLogged);
    }
    if (e_.rent.read && e_.rent.held() < 0) {
      problem(Grade::warning, e_.rent.line, "rent", e_.rent.text + " is negative" + kLogged);
    }
  }

  // Null when the value was not read, so callers test the pointer before use. The index is not
  // checked and must be one of the entry's values.
  const NumberField* value(int i) const {
    return e_.values[static_cast<std::size_t>(i)].read ? &e_.values[static_cast<std::size_t>(i)]
                                                       : nullptr;
  }

  void checkValues() {
    // Goes by the stored type, as the server does: a written 258 is kept as 2 and its values are
    // judged as a scroll's.
    switch (type()) {
      case kDrinkContainer:
        checkLastAlias();
        // A fountain's contents are checked like a drink container's, but its aliases need not
        // name the liquid.
        [[fallthrough]];
      case kFountain:
        checkLiquid();
        break;
      case kScroll:
      case kPotion:
        checkLevel();
        for (int i = 1; i <= 3; ++i) checkSpell(i);
        break;
      case kWand:
      case kStaff:
        checkLevel();
        checkSpell(3);
        checkCharges();
        break;
      case kWeapon:
        checkWeaponType();
        break;
      default:
        break;
    }
  }

  // Takes what follows the last space, or the whole list when it has none, so "barrel Beer" is
  // matched as "beer". An empty list or one ending in a space leaves an empty word, which matches
  // no liquid and is warned about.
  void checkLastAlias() {
    if (!e_.aliasList.read) return;
    const std::string& name = e_.aliasList.value;
    const std::size_t space = name.rfind(' ');
    const std::string last = lowerCase(space == std::string::npos ? name : name.substr(space + 1));
    if (std::find(kLiquidNames.begin(), kLiquidNames.end(), last) != kLiquidNames.end()) return;
    problem(Grade::warning, e_.aliasList.line, "alias list",
            "the last alias of a drink container must name its liquid (water, beer, wine, ale, "
            "whisky, lemonade, firebreather, local, juice, milk, tea, coffee, blood or salt)" +
                std::string(kLogged));
  }

  void checkLiquid() {
    const NumberField* capacity = value(0);
    const NumberField* contents = value(1);
    const NumberField* liquid = value(2);
    if (capacity && contents && contents->held() > capacity->held()) {
      problem(Grade::warning, contents->line, "value 1 (contents)",
              contents->text + " is more than the capacity, value 0 (" + capacity->text + ")" +
                  kLogged);
    }
    // The names of liquids are indexed 0 to 15, matching the sixteen entries of kLiquidNames.
    if (liquid && (liquid->held() < 0 || liquid->held() > 15)) {
      problem(Grade::note, liquid->line, "value 2 (liquid)",
              liquid->text + " is not a liquid (0 to 15)");
    }
    // What the server stores is not what is written: a quiet change.
    if (contents && e_.weight.read && e_.weight.held() < contents->held()) {
      problem(Grade::warning, e_.weight.line, "weight",
              e_.weight.text + " is below the contents, value 1 (" + contents->text +
                  "): the server raises it to " + std::to_string(weightChecked()));
    }
  }

  void checkLevel() {
    const NumberField* level = value(0);
    if (level && (level->held() < 0 || level->held() > kHighestLevel)) {
      problem(Grade::warning, level->line, "value 0 (level)",
              level->text + " is outside 0 to 34" + kLogged);
    }
  }

  void checkSpell(int i) {
    const NumberField* spell = value(i);
    if (!spell) return;
    const int s = spell->held();
    if (s == -1 || (s >= 1 && s <= kLastSpell) || s == kIdentify) return;
    // The first condition that holds gives the wording, so the order matters: 150 is called a
    // skill number, while 0, 60 and 250 pass the earlier tests and get the last one. Accepted
    // numbers have already returned.
    const std::string why = s < 0                  ? " is negative and not -1 (no spell)"
                            : s > 299              ? " is above 299, the last spell or skill number"
                            : s >= 131 && s <= 200 ? " is a skill number (131 to 200), not a spell"
                                                   : " is a number the server has no spell for";
    problem(Grade::warning, spell->line, "value " + std::to_string(i) + " (spell)",
            spell->text + why + " (the spells are 1 to 51 and 201)" + kLogged);
  }

  void checkCharges() {
    const NumberField* capacity = value(1);
    const NumberField* charges = value(2);
    if (capacity && charges && charges->held() > capacity->held()) {
      problem(
          Grade::warning, charges->line, "value 2 (charges)",
          charges->text + " is more than the capacity, value 1 (" + capacity->text + ")" + kLogged);
    }
  }

  void checkWeaponType() {
    const NumberField* attack = value(3);
    if (attack && (attack->held() < 0 || attack->held() > 14)) {
      problem(Grade::note, attack->line, "value 3 (weapon type)",
              attack->text + " is not a weapon type (0 to 14)");
    }
  }

  void checkAffects() {
    for (const Affect& a : e_.affects) {
      if (a.location.read) checkLocation(a.location);
      if (a.modifier.read && storedSignedByte(a.modifier.held()) != a.modifier.held()) {
        problem(Grade::warning, a.modifier.line, "affect modifier",
                a.modifier.text + ": the server stores " +
                    std::to_string(storedSignedByte(a.modifier.held())) +
                    " (it keeps the modifier in 8 bits, -128 to 127)");
      }
    }
  }

  // Examples of each branch: 200 is stored as -56 and warned about as a location not applied; 260
  // becomes 4, a good location, so only the change is reported; a written 0 gets the note. A
  // written 256 also ends as 0 but takes the second branch, because the change is the graver
  // finding.
  void checkLocation(const NumberField& location) {
    // The location is a `byte`, a signed char.
    const int kept = storedSignedByte(location.held());
    const std::string stores =
        kept == location.held() ? "" : ": the server stores " + std::to_string(kept);
    if (kept > kLastLocation || kept < 0) {
      problem(Grade::warning, location.line, "affect location",
              location.text + (stores.empty() ? " is" : stores + ",") +
                  " a location the server does not apply (0 to 24): it logs a SYSERR each time "
                  "the affect is applied, at every zone reset that equips the item");
    } else if (!stores.empty()) {
      problem(Grade::warning, location.line, "affect location",
              location.text + stores + " (it keeps the location in 8 bits, -128 to 127)");
    } else if (kept == 0) {
      problem(Grade::note, location.line, "affect location",
              location.text +
                  " is not a location of the affects table (1 to 24): the affect "
                  "changes nothing");
    }
  }
};

// The server's boot ends at the file's first error: only that one says so.
void sayWhereTheServerStops(std::vector<Diagnostic>& out) {
  // Needs the list already sorted by line, since the first error met is taken as the one that ends
  // the boot. That error uses up the claim even if its own text does not make it.
  bool first = true;
  for (Diagnostic& d : out) {
    if (d.grade != Grade::error) continue;
    // The size of the array counts the closing zero byte, which the text does not hold, hence the
    // minus 1.
    if (!first && d.text.ends_with(kStops)) d.text.resize(d.text.size() - (sizeof kStops - 1));
    first = false;
  }
}

// Call it once per entry: placing a vnum changes the order that later entries are judged by. An
// entry without a vnum leaves that order untouched.
void checkVnum(const ObjectFile& file, const ObjectEntry& e, VnumOrder& order,
               std::vector<Diagnostic>& out) {
  if (!e.vnum) return;
  const long long v = *e.vnum;
  const auto add = [&](Grade grade, std::string text) {
    out.push_back({grade, file.name, e.line, v, "vnum", std::move(text)});
  };
  if (v < 0) {
    add(Grade::error, std::to_string(v) +
                          " is below 0: the server then skips the line after this entry; the "
                          "server stops at this line");
  } else if (v > kHighestVnum) {
    add(Grade::warning, std::to_string(v) +
                            " is above 32767, the highest vnum the server can hold: it keeps "
                            "another number (a zone above 327)");
  }
  // Vnums below 0 or above the limit are placed as well, so they take part in the comparison. An
  // equal vnum is reported like a lower one, which catches duplicates.
  const VnumOrder::Verdict placed = order.place(v, file.name, e.line);
  if (const auto& last = placed.previous; last && v <= last->vnum) {
    // The file is named only when the earlier vnum came from another one, which happens when the
    // caller carries one VnumOrder across files.
    const std::string where = last->file == file.name
                                  ? "line " + std::to_string(last->line)
                                  : std::string(last->file) + ":" + std::to_string(last->line);
    add(Grade::warning, "#" + std::to_string(v) + " does not come after #" +
                            std::to_string(last->vnum) + " (" + where +
                            "): the server assumes ascending vnums and will not find some objects");
  }
}

// In line order, the reader's problems before the entries' at one line (the sort keeps the
// order they were found in).
void putInLineOrder(std::vector<Diagnostic>& out) {
  std::stable_sort(out.begin(), out.end(),
                   [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
  // Has to follow the sort, which settles which error comes first.
  sayWhereTheServerStops(out);
}

}  // namespace

std::vector<Diagnostic> checkObjectFile(const ObjectFile& file, VnumOrder& order) {
  std::vector<Diagnostic> out = file.problems;
  for (const ObjectEntry& e : file.entries) {
    checkVnum(file, e, order, out);
    EntryChecker(file, e, out).run();
  }
  putInLineOrder(out);
  return out;
}

std::vector<Diagnostic> checkObjectBytes(std::string_view bytes, std::string_view name,
                                         VnumOrder& order, const EntrySink* also,
                                         int* endLine) {
  ObjectFile named;  // what the entries' checks know of the file: its name
  named.name = name;
  // Kept apart from the reader's problems, which are only handed over once reading ends. Appending
  // these after them, then sorting stably, gives the same order as the whole-file check.
  std::vector<Diagnostic> found;
  // Runs during readObjectFile, once for each entry handed over, and uses the locals above by
  // reference; they must be declared before the read.
  const EntrySink check = [&](const ObjectEntry& e) {
    checkVnum(named, e, order, found);
    EntryChecker(named, e, found).run();
    if (also) (*also)(e);
  };
  ObjectFile read = readObjectFile(bytes, name, check);
  if (endLine) *endLine = read.endLine;
  std::vector<Diagnostic> out = std::move(read.problems);
  out.insert(out.end(), std::make_move_iterator(found.begin()),
             std::make_move_iterator(found.end()));
  putInLineOrder(out);
  return out;
}

// Starts with an empty VnumOrder, so vnums are compared within this file alone.
std::vector<Diagnostic> checkObjectFile(const ObjectFile& file) {
  VnumOrder order;
  return checkObjectFile(file, order);
}

}  // namespace qm::objfile
