// The flag editors' mechanism, for any module's flags: a flag set is a fixed table of letters,
// each with its name, the bit it adds and where its on-mark stands; the letters are switched
// by their keys, their states kept in the shell's letter state table, and the sum of the bits
// of the letters that are on is the value the editor stores.
//
// Layer: part of the shell (shell/); it uses the console model only.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "shell/shell.h"

namespace qm {

struct Flag {
  char letter;  // its key; letter A is entry 1 of the letter state table
  std::string_view name;
  int bit;  // the value it adds when on
  int row;
  int markColumn;
};

using FlagSet = std::span<const Flag>;

// The flag of letter k of the alphabet (A = 1), placed as the bitvector screens place it: it
// adds 2 to the power k - 1; letters A to J stand in the left column from row 9, K onwards in
// the right one from row 9.
constexpr Flag letterFlag(char letter, std::string_view name) {
  const int k = letter - 'A' + 1;
  const bool left = k <= 10;
  return {letter, name, 1 << (k - 1), 9 + (left ? k - 1 : k - 11), left ? 4 : 29};
}

// The flag whose letter a key is, or nullptr.
const Flag* flagOfKey(FlagSet flags, std::string_view key);
bool flagIsOn(const Shell& m, const Flag& flag);
// The sum of the bits of the flags that are on.
int flagTotal(const Shell& m, FlagSet flags);
void clearFlags(Shell& m, FlagSet flags);
// Switches a flag and shows its mark.
void toggleFlag(Shell& m, const Flag& flag);

// A bitvector screen: its heading over the flags, each listed as "A)    NAME" from three
// columns before its mark.
struct Bitvector {
  std::string_view heading;
  FlagSet flags;
};

// Runs a bitvector editor under the screen title in force. The text starts at "0" whatever it
// held, holds the running total while the letters are switched, and ends on SPACE as the plain
// digits of the total.
void editBitvector(Shell& m, const Bitvector& bv, std::string& text);

// The same editor starting from a value: the flags it holds are marked, SPACE alone keeps
// it. Bits the set does not name are kept as they were. Returns the new value.
std::uint64_t editBitvectorFrom(Shell& m, const Bitvector& bv, std::uint64_t bits);

// The bits the set's flags stand for.
std::uint64_t flagSetBits(FlagSet flags);
// The names of the set's flags that are on in `bits`, blank-separated, each without
// `prefix` ("WEAR_TAKE" as "TAKE" for the prefix "WEAR_").
std::string flagNames(FlagSet flags, std::uint64_t bits, std::string_view prefix = {});

}  // namespace qm
