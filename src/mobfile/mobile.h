// A mobile as the server's mobile file describes it, field by field, with no screens or files
// behind it: what the reader fills in, the writer writes and the checker judges.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::mobfile {

// XdY+Z: X dice of Y sides, plus Z.
struct Dice {
  int number = 0;
  int size = 0;
  int bonus = 0;
  bool operator==(const Dice&) const = default;
};

// Texts hold their line breaks as "\n" (the file's CR LF or LF), without the closing ~. The
// long description conventionally ends with its line break ("The baker looks at you.\n"); the
// detailed description ends with one when its ~ stands alone on the last line.
// Flags are the file's own sums (ISNPC as the file has it; the server adds it on loading).
// An ability or the bare-hand attack that is unset is not in the file (the server's 11 for
// abilities); a mobile with any of them set is an enhanced (E) one.
struct Mobile {
  int vnum = 0;
  std::string aliasList;
  std::string shortDescription;
  std::string longDescription;
  std::string detailedDescription;
  std::uint64_t actionFlags = 0;
  std::uint64_t affectFlags = 0;
  int alignment = 0;
  int level = 0;
  int thac0 = 0;
  int armourClass = 0;  // in tens, as on the line
  Dice hitPoints;
  Dice bareHandDamage;
  int gold = 0;
  int experience = 0;
  int loadPosition = 0;
  int defaultPosition = 0;
  int sex = 0;
  std::optional<int> bareHandAttack;
  std::optional<int> strength;
  std::optional<int> strengthAdd;
  std::optional<int> intelligence;
  std::optional<int> wisdom;
  std::optional<int> dexterity;
  std::optional<int> constitution;
  std::optional<int> charisma;

  bool operator==(const Mobile&) const = default;
  bool enhanced() const;
};

// Every field, for line numbers and for naming a field in a diagnostic.
enum class Field {
  vnum,
  aliasList,
  shortDescription,
  longDescription,
  detailedDescription,
  actionFlags,
  affectFlags,
  alignment,
  type,
  level,
  thac0,
  armourClass,
  hitPoints,
  bareHandDamage,
  gold,
  experience,
  loadPosition,
  defaultPosition,
  sex,
  bareHandAttack,
  strength,
  strengthAdd,
  intelligence,
  wisdom,
  dexterity,
  constitution,
  charisma,
  eSection,
  count
};
constexpr std::size_t kFieldCount = static_cast<std::size_t>(Field::count);

// The field in a builder's words: "alias list", "armour class", "strength".
std::string_view fieldName(Field f);

// The fields in which two mobiles differ, in a builder's words: empty when they are equal.
std::vector<std::string_view> differences(const Mobile& a, const Mobile& b);

// An E-section keyword and the range the server clamps its value into.
struct Ability {
  Field field;
  std::string_view keyword;
  int low;
  int high;
  std::optional<int> Mobile::*member;
};
// In the order the writer puts them in an E section.
extern const std::array<Ability, 8> kAbilities;
// The ability a keyword names, as the server matches it (without regard to case); null when
// it names none.
const Ability* abilityNamed(std::string_view keyword);

// Action flag bits (a = bit 0) and affect flag bits the checker speaks of.
namespace action {
constexpr int kIsNpc = 3;
constexpr int kAggressive = 5;
constexpr int kAggrEvil = 8;
constexpr int kAggrGood = 9;
constexpr int kAggrNeutral = 10;
constexpr int kNotDeadYet = 18;
constexpr int kLast = 18;  // bits above have no names
}  // namespace action
namespace affect {
constexpr int kGroup = 8;
constexpr int kLast = 21;
}  // namespace affect

}  // namespace qm::mobfile
