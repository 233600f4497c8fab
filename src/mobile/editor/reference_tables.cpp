// The server's lists a mobile's numbers come from: the tables the builder reads on the
// screens, and the names the browser shows.
#include <array>

#include "mobile/editor/editor.h"
#include "shell/shell.h"

namespace qm {

namespace {

constexpr std::array<const char*, 9> kPositions = {"dead",    "mortally wounded", "incapacitated",
                                                   "stunned", "sleeping",         "resting",
                                                   "sitting", "fighting",         "standing"};
constexpr std::array<const char*, 3> kSexes = {"neutral", "male", "female"};
constexpr std::array<const char*, 15> kAttacks = {"hit",      "sting",  "whip",  "slash", "bite",
                                                  "bludgeon", "crush",  "pound", "claw",  "maul",
                                                  "thrash",   "pierce", "blast", "punch", "stab"};

template <std::size_t N>
std::string nameIn(const std::array<const char*, N>& names, int n) {
  if (n < 0 || static_cast<std::size_t>(n) >= N) return "";
  return names[static_cast<std::size_t>(n)];
}

}  // namespace

void showMobileTable(MobileModule& m, std::string_view table) { listProgramFile(m, table, table); }

std::string positionName(int position) { return nameIn(kPositions, position); }
std::string sexName(int sex) { return nameIn(kSexes, sex); }
std::string attackName(int attack) { return nameIn(kAttacks, attack); }

// The server's letters: a to z for bits 0 to 25, A to F for 26 to 31; higher bits have none.
std::string flagLetters(std::uint64_t bits) {
  std::string letters;
  for (int b = 0; b < 32; ++b) {
    if (bits >> b & 1) letters += static_cast<char>(b < 26 ? 'a' + b : 'A' + b - 26);
  }
  return letters;
}

}  // namespace qm
