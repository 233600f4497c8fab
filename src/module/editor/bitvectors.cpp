// The two bitvector editors: the flags of a bitvector listed with a letter each, switched
// on and off by their letters, and the sum of the bits of the letters that are on stored
// in the item's field. Both editors share this one mechanism and differ only in their
// heading, their flag names and the field they fill.
#include <string>
#include <vector>

#include "console/keys.h"
#include "console/number_form.h"
#include "module/editor/editor.h"
#include "module/shell/shell.h"

namespace qm {

namespace {

// Letters A to J stand in the left column, K onwards in the right one, from row 9.
constexpr int kFirstRow = 9;
constexpr int kRowsPerColumn = 10;
constexpr int kLeftMarker = 4;
constexpr int kRightMarker = 29;
constexpr std::size_t kRightColumn = 26;  // where a right letter stands
constexpr int kTotalRow = 19;

struct Bitvector {
  std::string heading;
  std::vector<std::string> flags;  // letter k (A = 1) is flag k and adds 2 to the power k - 1
  std::string ObjectRecord::*field;
};

const Bitvector kExtraFlags = {
    "Extra (Effects) Bitvector:",
    {"GLOW", "HUM", "NORENT", "NODONATE", "NOINVIS", "INVISIBLE", "MAGIC", "NODROP", "BLESS",
     "ANTI_GOOD", "ANTI_EVIL", "ANTI_NEUTRAL", "ANTI_MAGIC_USER", "ANTI_CLERIC", "ANTI_THIEF",
     "ANTI_WARRIOR", "NOSELL"},
    &ObjectRecord::extraFlags};

const Bitvector kWearFlags = {"Wear Bitvector:",
                              {"WEAR_TAKE", "WEAR_FINGER", "WEAR_NECK", "WEAR_BODY", "WEAR_HEAD",
                               "WEAR_LEGS", "WEAR_FEET", "WEAR_HANDS", "WEAR_ARMS", "WEAR_SHIELD",
                               "WEAR_ABOUT", "WEAR_WAIST", "WEAR_WRIST", "WEAR_WIELD", "WEAR_HOLD"},
                              &ObjectRecord::wearFlags};

char letterOf(int k) { return static_cast<char>('A' + k - 1); }
int rowOf(int k) { return kFirstRow + (k - 1) % kRowsPerColumn; }
int markerColumnOf(int k) { return k <= kRowsPerColumn ? kLeftMarker : kRightMarker; }
int bitOf(int k) { return 1 << (k - 1); }

// "A)    GLOW" and, on the rows of the right column, its letter from column 26.
std::string entryText(const Bitvector& bv, int k) {
  return std::string(1, letterOf(k)) + ")    " + bv.flags[static_cast<std::size_t>(k - 1)];
}

void drawFlagScreen(ObjectModule& m, const Bitvector& bv) {
  drawEditHeader(m);
  m.con.locate(7, 1);
  m.con.printLine("Press the letters to activate/deactivate bitvector then <SPACE> when done.");
  m.con.locate(8, 1);
  m.con.printLine(bv.heading);
  int letters = static_cast<int>(bv.flags.size());
  for (int k = 1; k <= kRowsPerColumn; ++k) {
    std::string line = entryText(bv, k);
    if (k + kRowsPerColumn <= letters) {
      line.resize(kRightColumn - 1, ' ');
      line += entryText(bv, k + kRowsPerColumn);
    }
    m.con.locate(rowOf(k), 1);
    m.con.printLine(line);
  }
  if (m.chainShared.debugFlag == 1) {
    m.con.locate(kTotalRow, 60);
    m.con.print("Total = ");
  }
}

void showDebugTotal(ObjectModule& m, const std::string& field) {
  m.con.locate(kTotalRow, 68);
  m.con.print("       ");
  m.con.locate(kTotalRow, 68);
  m.con.print(field);
}

// The letter number of a key in this bitvector, or 0 when the key is not one of its letters.
int letterOfKey(const Bitvector& bv, const std::string& key) {
  if (key.size() != 1 || key[0] < 'A') return 0;
  int k = key[0] - 'A' + 1;
  return k <= static_cast<int>(bv.flags.size()) ? k : 0;
}

void toggle(ObjectModule& m, int k, int& total, std::string& field) {
  bool on = !m.letterState[static_cast<std::size_t>(k)];
  m.letterState[static_cast<std::size_t>(k)] = on;
  total += on ? bitOf(k) : -bitOf(k);
  field = numberText(static_cast<float>(total));
  printMark(m, rowOf(k), markerColumnOf(k), on);
}

// Runs one editor: the field starts at "0" whatever it held, holds the running total while
// the letters are switched, and ends as the plain digits of the total.
void editBitvector(ObjectModule& m, int item, const Bitvector& bv) {
  std::string& field = m.table[item].*bv.field;
  m.letterState.fill(false);
  field.assign(1, '0');  // (assigning the literal trips a false -Wrestrict in GCC 12)
  int total = 0;
  drawFlagScreen(m, bv);
  for (;;) {
    if (m.chainShared.debugFlag == 1) showDebugTotal(m, field);
    std::string key = waitKey(m);
    if (key == keys::kSpace) break;
    if (int k = letterOfKey(bv, key)) toggle(m, k, total, field);
  }
  field = std::to_string(total);
}

}  // namespace

void editExtraFlags(ObjectModule& m, int item) { editBitvector(m, item, kExtraFlags); }
void editWearFlags(ObjectModule& m, int item) { editBitvector(m, item, kWearFlags); }

}  // namespace qm
