#include "module/editor/container_flags.h"

#include <array>

#include "console/number_form.h"
#include "module/editor/editor.h"
#include "module/shell/shell.h"

namespace qm {

namespace {

// The flags in the order of their rows and keys; key A is letter state entry 1.
struct ContainerFlag {
  char key;
  std::string_view line;
  int weight;
  int row;
};

constexpr std::array<ContainerFlag, 4> kFlags = {{
    {'A', "1   Closeable", 1, 7},
    {'B', "2   PickProof", 2, 8},
    {'C', "4   Closed", 4, 9},
    {'D', "8   Locked", 8, 10},
}};

constexpr int kMarkColumn = 3;
constexpr int kValueRow = 6;
constexpr int kHelpRow = 12;

void drawContainerFlags(ObjectModule& m) {
  drawEditHeader(m);
  m.con.locate(kValueRow, 1);
  m.con.printLine("Container Flag Bitvector:");
  for (const ContainerFlag& f : kFlags) {
    m.con.locate(f.row, 1);
    m.con.printLine(f.line);
  }
  // The rows show the weights, not the keys: this line tells the builder which keys to press.
  m.con.locate(kHelpRow, 1);
  m.con.printLine("Press A-D to activate/deactivate the flags above then <SPACE> when done.");
  m.con.locate(kValueRow, 1);
  m.con.print("Value: ");
}

int flagTotal(const ObjectModule& m) {
  int total = 0;
  for (std::size_t i = 0; i < kFlags.size(); ++i) {
    if (m.letterState[i + 1]) total += kFlags[i].weight;
  }
  return total;
}

void toggleFlag(ObjectModule& m, int item, std::size_t index) {
  bool& on = m.letterState[index + 1];
  on = !on;
  m.table[item].value1 = numberText(static_cast<float>(flagTotal(m)));
  printMark(m, kFlags[index].row, kMarkColumn, on);
}

}  // namespace

void clearContainerFlags(ObjectModule& m) {
  for (std::size_t i = 1; i <= kFlags.size(); ++i) m.letterState[i] = false;
}

void editContainerFlags(ObjectModule& m, int item) {
  drawContainerFlags(m);
  // The field holds the running total while the flags are chosen, as in the bitvectors.
  m.table[item].value1 = numberText(static_cast<float>(flagTotal(m)));
  for (;;) {
    const std::string key = waitKey(m);
    if (key == " ") break;
    for (std::size_t i = 0; i < kFlags.size(); ++i) {
      if (key.size() == 1 && key[0] == kFlags[i].key) toggleFlag(m, item, i);
    }
  }
  m.table[item].value1 = bareNumberText(static_cast<float>(flagTotal(m)));
}

}  // namespace qm
