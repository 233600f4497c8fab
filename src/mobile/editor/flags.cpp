// The mobile's two bitvectors, its actions and its affects: the shell's bitvector editor over
// the server's flags, each under the letter the server's file gives it (a = bit 0). The bits
// the server keeps for itself (ISNPC, NOTDEADYET) and those without a name are not offered.
#include <string>

#include "mobile/editor/editor.h"
#include "module/shell/flag_editor.h"

namespace qm {

namespace {

// Letters A to J stand in the left column, K onwards in the right one, each on the row of
// its letter, so that a letter not offered leaves its row empty.
constexpr Flag kActionFlagTable[] = {
    {'A', "SPEC", 1, 9, 4},           {'B', "SENTINEL", 2, 10, 4},
    {'C', "SCAVENGER", 4, 11, 4},     {'E', "AWARE", 16, 13, 4},
    {'F', "AGGRESSIVE", 32, 14, 4},   {'G', "STAY_ZONE", 64, 15, 4},
    {'H', "WIMPY", 128, 16, 4},       {'I', "AGGR_EVIL", 256, 17, 4},
    {'J', "AGGR_GOOD", 512, 18, 4},   {'K', "AGGR_NEUTRAL", 1024, 9, 29},
    {'L', "MEMORY", 2048, 10, 29},    {'M', "HELPER", 4096, 11, 29},
    {'N', "NOCHARM", 8192, 12, 29},   {'O', "NOSUMMON", 16384, 13, 29},
    {'P', "NOSLEEP", 32768, 14, 29},  {'Q', "NOBASH", 65536, 15, 29},
    {'R', "NOBLIND", 131072, 16, 29},
};

constexpr Flag kAffectFlagTable[] = {
    {'A', "BLIND", 1, 9, 4},
    {'B', "INVISIBLE", 2, 10, 4},
    {'C', "DETECT_ALIGN", 4, 11, 4},
    {'D', "DETECT_INVIS", 8, 12, 4},
    {'E', "DETECT_MAGIC", 16, 13, 4},
    {'F', "SENSE_LIFE", 32, 14, 4},
    {'G', "WATERWALK", 64, 15, 4},
    {'H', "SANCTUARY", 128, 16, 4},
    {'I', "GROUP", 256, 17, 4},
    {'J', "CURSE", 512, 18, 4},
    {'K', "INFRAVISION", 1024, 9, 29},
    {'L', "POISON", 2048, 10, 29},
    {'M', "PROTECT_EVIL", 4096, 11, 29},
    {'N', "PROTECT_GOOD", 8192, 12, 29},
    {'O', "SLEEP", 16384, 13, 29},
    {'P', "NOTRACK", 32768, 14, 29},
    {'S', "SNEAK", 262144, 17, 29},
    {'T', "HIDE", 524288, 18, 29},
    {'V', "CHARM", 2097152, 20, 29},
};

const Bitvector kActionFlags = {"Action Bitvector:", kActionFlagTable};
const Bitvector kAffectFlags = {"Affect Bitvector:", kAffectFlagTable};

// The editor works on the digits of the total; the record keeps the number.
void editMobileBitvector(MobileModule& m, const Bitvector& bv, std::uint64_t& bits) {
  m.screenTitle = kEditMobileTitle;
  std::string total;
  editBitvector(m, bv, total);
  bits = std::stoull(total);
}

}  // namespace

void editActionFlags(MobileModule& m, int n) {
  editMobileBitvector(m, kActionFlags, m.table[n].actionFlags);
}
void editAffectFlags(MobileModule& m, int n) {
  editMobileBitvector(m, kAffectFlags, m.table[n].affectFlags);
}

}  // namespace qm
