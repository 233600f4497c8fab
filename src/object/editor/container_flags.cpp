#include "object/editor/container_flags.h"

#include <climits>
#include <string>

#include "console/keys_row.h"
#include "console/number_form.h"
#include "object/editor/editor.h"
#include "shell/flag_editor.h"
#include "shell/shell.h"

namespace qm {

namespace {

// The flags in the order of their rows and keys; each row shows the flag's bit and name.
constexpr Flag kFlags[] = {
    {'A', "Closeable", 1, 7, 3},
    {'B', "PickProof", 2, 8, 3},
    {'C', "Closed", 4, 9, 3},
    {'D', "Locked", 8, 10, 3},
};

constexpr int kValueRow = 6;
constexpr int kHelpRow = 12;

void drawContainerFlags(ObjectModule& m) {
  drawEditHeader(m);
  m.con.locate(kValueRow, 1);
  m.con.printLine("Container Flag Bitvector:");
  for (const Flag& f : kFlags) {
    m.con.locate(f.row, 1);
    m.con.printLine(std::to_string(f.bit) + "   " + std::string(f.name));
  }
  // The rows show the weights, not the keys: this line tells the builder which keys to press.
  m.con.locate(kHelpRow, 1);
  m.con.printLine("Press A-D to activate/deactivate the flags above then <SPACE> when done.");
  showKeysRow(m.con, "SPACE leaves with the flags marked; ENTER and ESC switch nothing.");
  m.con.locate(kValueRow, 1);
  m.con.print("Value: ");
}

// The screen's keys once it is drawn: the flags switched until SPACE, `value1` the sum.
void switchContainerFlags(ObjectModule& m, int item) {
  // The field holds the running total while the flags are chosen, as in the bitvectors.
  std::string& value1 = m.table[item].value1;
  value1 = numberText(static_cast<float>(flagTotal(m, kFlags)));
  for (;;) {
    const std::string key = waitKey(m);
    if (key == " ") break;
    if (const Flag* flag = flagOfKey(kFlags, key)) {
      toggleFlag(m, *flag);
      value1 = numberText(static_cast<float>(flagTotal(m, kFlags)));
    }
  }
  value1 = bareNumberText(static_cast<float>(flagTotal(m, kFlags)));
}

}  // namespace

void clearContainerFlags(ObjectModule& m) { clearFlags(m, kFlags); }

void editContainerFlags(ObjectModule& m, int item) {
  drawContainerFlags(m);
  switchContainerFlags(m, item);
}

void editContainerFlagsFrom(ObjectModule& m, int item) {
  const double value = parseNumberExactly(m.table[item].value1);
  const int bits = value >= 0 && value <= INT_MAX ? static_cast<int>(value) : 0;
  // Bits beyond the four flags are the builder's own (or an import's): they stay.
  const int kept = bits & ~15;
  clearContainerFlags(m);
  drawContainerFlags(m);
  for (const Flag& f : kFlags) {
    if (bits & f.bit) toggleFlag(m, f);
  }
  switchContainerFlags(m, item);
  if (kept != 0) {
    m.table[item].value1 = std::to_string(kept + flagTotal(m, kFlags));
  }
}

}  // namespace qm
