// The two bitvector editors of an item: its extra effects and where it is worn. Both are the
// shell's bitvector editor over the flag set of the server's bits, filling the item's field.
#include "console/number_form.h"
#include "object/editor/editor.h"
#include "shell/flag_editor.h"

namespace qm {

namespace {

// Letters A to J stand in the left column, K onwards in the right one, from row 9; letter k
// adds 2 to the power k - 1.
constexpr Flag kExtraFlagTable[] = {
    {'A', "GLOW", 1, 9, 4},
    {'B', "HUM", 2, 10, 4},
    {'C', "NORENT", 4, 11, 4},
    {'D', "NODONATE", 8, 12, 4},
    {'E', "NOINVIS", 16, 13, 4},
    {'F', "INVISIBLE", 32, 14, 4},
    {'G', "MAGIC", 64, 15, 4},
    {'H', "NODROP", 128, 16, 4},
    {'I', "BLESS", 256, 17, 4},
    {'J', "ANTI_GOOD", 512, 18, 4},
    {'K', "ANTI_EVIL", 1024, 9, 29},
    {'L', "ANTI_NEUTRAL", 2048, 10, 29},
    {'M', "ANTI_MAGIC_USER", 4096, 11, 29},
    {'N', "ANTI_CLERIC", 8192, 12, 29},
    {'O', "ANTI_THIEF", 16384, 13, 29},
    {'P', "ANTI_WARRIOR", 32768, 14, 29},
    {'Q', "NOSELL", 65536, 15, 29},
};

constexpr Flag kWearFlagTable[] = {
    {'A', "WEAR_TAKE", 1, 9, 4},       {'B', "WEAR_FINGER", 2, 10, 4},
    {'C', "WEAR_NECK", 4, 11, 4},      {'D', "WEAR_BODY", 8, 12, 4},
    {'E', "WEAR_HEAD", 16, 13, 4},     {'F', "WEAR_LEGS", 32, 14, 4},
    {'G', "WEAR_FEET", 64, 15, 4},     {'H', "WEAR_HANDS", 128, 16, 4},
    {'I', "WEAR_ARMS", 256, 17, 4},    {'J', "WEAR_SHIELD", 512, 18, 4},
    {'K', "WEAR_ABOUT", 1024, 9, 29},  {'L', "WEAR_WAIST", 2048, 10, 29},
    {'M', "WEAR_WRIST", 4096, 11, 29}, {'N', "WEAR_WIELD", 8192, 12, 29},
    {'O', "WEAR_HOLD", 16384, 13, 29},
};

const Bitvector kExtraFlags = {"Extra (Effects) Bitvector:", kExtraFlagTable};
const Bitvector kWearFlags = {"Wear Bitvector:", kWearFlagTable};

void editItemBitvector(ObjectModule& m, const Bitvector& bv, std::string& field) {
  m.screenTitle = kEditObjectTitle;
  editBitvector(m, bv, field);
}

}  // namespace

void editItemFlagsKeeping(ObjectModule& m, int item, bool wear) {
  std::string& field = wear ? m.table[item].wearFlags : m.table[item].extraFlags;
  const double held = parseNumberExactly(field);
  const std::uint64_t bits = held > 0 && held < 18446744073709551616.0 ? static_cast<std::uint64_t>(held) : 0;
  m.screenTitle = kEditObjectTitle;
  const std::uint64_t after = editBitvectorFrom(m, wear ? kWearFlags : kExtraFlags, bits);
  // SPACE alone keeps the field as it stands, whatever its spelling.
  if (after != bits) field = std::to_string(after);
}

std::string extraFlagNames(std::uint64_t bits) { return flagNames(kExtraFlagTable, bits); }

std::string itemFlagsText(const std::string& field, bool wear) {
  const double v = parseNumberExactly(field);
  const std::uint64_t bits = v > 0 && v < 18446744073709551616.0 ? static_cast<std::uint64_t>(v) : 0;
  const std::string names = wear ? wearFlagNames(bits) : extraFlagNames(bits);
  return field + (names.empty() ? "" : "  " + names);
}
std::string wearFlagNames(std::uint64_t bits) { return flagNames(kWearFlagTable, bits, "WEAR_"); }

void editExtraFlags(ObjectModule& m, int item) {
  editItemBitvector(m, kExtraFlags, m.table[item].extraFlags);
}
void editWearFlags(ObjectModule& m, int item) {
  editItemBitvector(m, kWearFlags, m.table[item].wearFlags);
}

}  // namespace qm
