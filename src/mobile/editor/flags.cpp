// The mobile's two bitvectors, its actions and its affects: the shell's bitvector editor over
// the server's flags, each under the letter the server's file gives it (a = bit 0). The bits
// the server keeps for itself (ISNPC, NOTDEADYET) and those without a name are not offered.
#include <string>

#include "mobile/editor/editor.h"
#include "shell/flag_editor.h"

namespace qm {

namespace {

// Each flag on the row of its letter, so that a letter not offered leaves its place empty.
constexpr Flag kActionFlagTable[] = {
    letterFlag('A', "SPECIAL"),      letterFlag('B', "SENTINEL"),   letterFlag('C', "SCAVENGER"),
    letterFlag('E', "AWARE"),        letterFlag('F', "AGGRESSIVE"), letterFlag('G', "STAY_ZONE"),
    letterFlag('H', "WIMPY"),        letterFlag('I', "AGGR_EVIL"),  letterFlag('J', "AGGR_GOOD"),
    letterFlag('K', "AGGR_NEUTRAL"), letterFlag('L', "MEMORY"),     letterFlag('M', "HELPER"),
    letterFlag('N', "NOCHARM"),      letterFlag('O', "NOSUMMON"),   letterFlag('P', "NOSLEEP"),
    letterFlag('Q', "NOBASH"),       letterFlag('R', "NOBLIND"),
};

constexpr Flag kAffectFlagTable[] = {
    letterFlag('A', "BLIND"),        letterFlag('B', "INVISIBLE"),
    letterFlag('C', "DETECT_ALIGN"), letterFlag('D', "DETECT_INVIS"),
    letterFlag('E', "DETECT_MAGIC"), letterFlag('F', "SENSE_LIFE"),
    letterFlag('G', "WATERWALK"),    letterFlag('H', "SANCTUARY"),
    letterFlag('I', "GROUP"),        letterFlag('J', "CURSE"),
    letterFlag('K', "INFRAVISION"),  letterFlag('L', "POISON"),
    letterFlag('M', "PROTECT_EVIL"), letterFlag('N', "PROTECT_GOOD"),
    letterFlag('O', "SLEEP"),        letterFlag('P', "NOTRACK"),
    letterFlag('S', "SNEAK"),        letterFlag('T', "HIDE"),
    letterFlag('V', "CHARM"),
};

// The screen works on the digits of the total; the record keeps the number.
std::uint64_t bitsFromScreen(MobileModule& m, const Bitvector& bv) {
  m.screenTitle = kEditMobileTitle;
  std::string total;
  editBitvector(m, bv, total);
  return std::stoull(total);
}

}  // namespace

void editActionFlagsKeeping(MobileModule& m, MobileRecord& r) {
  m.screenTitle = kEditMobileTitle;
  r.actionFlags = editBitvectorFrom(m, {"Action Bitvector:", kActionFlagTable}, r.actionFlags);
}
void editAffectFlagsKeeping(MobileModule& m, MobileRecord& r) {
  m.screenTitle = kEditMobileTitle;
  r.affectFlags = editBitvectorFrom(m, {"Affect Bitvector:", kAffectFlagTable}, r.affectFlags);
}
std::string actionFlagNames(std::uint64_t bits) { return flagNames(kActionFlagTable, bits); }
std::string affectFlagNames(std::uint64_t bits) { return flagNames(kAffectFlagTable, bits); }

void editActionFlags(MobileModule& m, MobileRecord& r) {
  r.actionFlags = bitsFromScreen(m, {"Action Bitvector:", kActionFlagTable});
}
void editAffectFlags(MobileModule& m, MobileRecord& r) {
  r.affectFlags = bitsFromScreen(m, {"Affect Bitvector:", kAffectFlagTable});
}

}  // namespace qm
