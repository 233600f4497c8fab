/*
 * Edits a number as a set of lettered switches. The switch states live in the shell's one letter
 * table, which both editors clear in full before they start, so nothing carries over from an
 * earlier screen. Each then draws the flags and hands over to the same key loop until SPACE. The
 * result is summed from the table afterwards, not read back from the text shown meanwhile.
 */
#include "shell/flag_editor.h"

#include <algorithm>
#include <vector>

#include "console/keys_row.h"
#include "console/keys.h"
#include "console/number_form.h"

namespace qm {

namespace {

constexpr int kTotalRow = 19;
constexpr int kEntryBeforeMark = 3;  // "A) " stands before the mark

bool& stateOf(Shell& m, const Flag& flag) {
  // Letter A is entry 1 and C entry 3; at() throws for a letter outside the table instead of
  // touching other memory.
  return m.letterState.at(static_cast<std::size_t>(flag.letter - 'A' + 1));
}

std::string entryText(const Flag& flag) {
  return std::string(1, flag.letter) + ")    " + std::string(flag.name);
}

// The flags' rows in the order the flags first name them; each row is one line with its
// entries at their columns.
void drawFlagRows(Shell& m, FlagSet flags) {
  std::vector<int> rows;
  for (const Flag& f : flags) {
    if (std::find(rows.begin(), rows.end(), f.row) == rows.end()) rows.push_back(f.row);
  }
  for (int row : rows) {
    std::string line;
    for (const Flag& f : flags) {
      if (f.row != row) continue;
      // Pads the line up to the column before the entry: mark column 29 puts the entry at column
      // 26, after 25 characters. A resize also shortens, so flags sharing a row must be listed
      // from left to right, and a name before that column keeps at most 19 characters after its
      // "A)    ".
      line.resize(static_cast<std::size_t>(std::max(1, f.markColumn - kEntryBeforeMark) - 1), ' ');
      line += entryText(f);
    }
    m.con.locate(row, 1);
    m.con.printLine(line);
  }
}

void drawBitvector(Shell& m, const Bitvector& bv) {
  drawTitleBar(m);
  m.con.locate(7, 1);
  m.con.printLine("Press the letters to activate/deactivate bitvector then <SPACE> when done.");
  m.con.locate(8, 1);
  m.con.printLine(bv.heading);
  drawFlagRows(m, bv.flags);
  showKeysRow(m.con, "SPACE leaves with the flags marked; ENTER and ESC switch nothing.");
  if (m.chainShared.debugFlag == 1) {
    m.con.locate(kTotalRow, 60);
    m.con.print("Total = ");
  }
}

void showDebugTotal(Shell& m, const std::string& text) {
  m.con.locate(kTotalRow, 68);
  m.con.print("       ");
  m.con.locate(kTotalRow, 68);
  m.con.print(text);
}

// The letters switched until SPACE; the running total (with the bits the set does not
// name, `kept`) stands in the text, shown when debugging.
void switchUntilSpace(Shell& m, const Bitvector& bv, std::string& text, std::uint64_t kept) {
  for (;;) {
    if (m.chainShared.debugFlag == 1) showDebugTotal(m, text);
    std::string key = waitKey(m);
    if (key == keys::kSpace) return;
    if (const Flag* flag = flagOfKey(bv.flags, key)) {
      toggleFlag(m, *flag);
      // The float serves the text only. Above 16777216 it can no longer hold every whole number,
      // which is why the editors take their final value from the integer total.
      text = numberText(static_cast<float>(kept + static_cast<std::uint64_t>(flagTotal(m, bv.flags))));
    }
  }
}

}  // namespace

const Flag* flagOfKey(FlagSet flags, std::string_view key) {
  for (const Flag& f : flags) {
    // The match is exact in case, and keys with names longer than one character match no flag.
    if (key.size() == 1 && key[0] == f.letter) return &f;
  }
  return nullptr;
}

bool flagIsOn(const Shell& m, const Flag& flag) {
  return m.letterState.at(static_cast<std::size_t>(flag.letter - 'A' + 1));
}

int flagTotal(const Shell& m, FlagSet flags) {
  int total = 0;
  for (const Flag& f : flags) {
    // Bits are added, not or-ed, so each flag of a set needs bits of its own; a bit shared by two
    // would count twice.
    if (flagIsOn(m, f)) total += f.bit;
  }
  return total;
}

void clearFlags(Shell& m, FlagSet flags) {
  for (const Flag& f : flags) stateOf(m, f) = false;
}

void toggleFlag(Shell& m, const Flag& flag) {
  bool& on = stateOf(m, flag);
  on = !on;
  printMark(m, flag.row, flag.markColumn, on);
}

void editBitvector(Shell& m, const Bitvector& bv, std::string& text) {
  m.letterState.fill(false);
  text.assign(1, '0');  // (assigning the literal trips a false -Wrestrict in GCC 12)
  drawBitvector(m, bv);
  switchUntilSpace(m, bv, text, 0);
  // Replaces the running text, made through a float, with exact digits; this also covers SPACE
  // pressed at once, giving "0".
  text = std::to_string(flagTotal(m, bv.flags));
}

std::uint64_t editBitvectorFrom(Shell& m, const Bitvector& bv, std::uint64_t bits) {
  m.letterState.fill(false);
  // Bits without a letter are set aside here and added back at the end. With letters for 1, 2 and
  // 4, the value 13 keeps 8 and marks 1 and 4; switching 2 on returns 8 + 7 = 15.
  const std::uint64_t kept = bits & ~flagSetBits(bv.flags);
  for (const Flag& f : bv.flags) stateOf(m, f) = (bits & static_cast<std::uint64_t>(f.bit)) != 0;
  drawBitvector(m, bv);
  // Marks go on after the drawing, because the flag rows print blanks where the marks stand.
  for (const Flag& f : bv.flags) {
    if (flagIsOn(m, f)) printMark(m, f.row, f.markColumn, true);
  }
  std::string text = numberText(static_cast<float>(kept + flagTotal(m, bv.flags)));
  switchUntilSpace(m, bv, text, kept);
  return kept + static_cast<std::uint64_t>(flagTotal(m, bv.flags));
}

std::uint64_t flagSetBits(FlagSet flags) {
  std::uint64_t bits = 0;
  for (const Flag& f : flags) bits |= static_cast<std::uint64_t>(f.bit);
  return bits;
}

std::string flagNames(FlagSet flags, std::uint64_t bits, std::string_view prefix) {
  std::string names;
  for (const Flag& f : flags) {
    // One shared bit is enough to list a flag, and a flag whose bit is 0 is never listed.
    if ((bits & static_cast<std::uint64_t>(f.bit)) == 0) continue;
    std::string_view name = f.name;
    if (name.starts_with(prefix)) name.remove_prefix(prefix.size());
    if (!names.empty()) names += ' ';
    names += name;
  }
  return names;
}

}  // namespace qm
