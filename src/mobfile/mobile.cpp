/*
 * Holds the table that ties an ability's keyword and clamp range to its Mobile member, and the
 * code that walks it. Keyword lookup, the enhanced test and the end of differences loop over this
 * one table, so a changed row reaches all three. The remaining fields are compared by hand in
 * differences, which names unequal ones through fieldName.
 */
#include "mobfile/mobile.h"

#include <algorithm>
#include <utility>

namespace qm::mobfile {

// With fewer rows than the declared 8, the rest would be zeroed and enhanced() would go through a
// null member pointer.
const std::array<Ability, 8> kAbilities = {{
    {Field::bareHandAttack, "BareHandAttack", 0, 99, &Mobile::bareHandAttack},
    {Field::strength, "Str", 3, 25, &Mobile::strength},
    {Field::strengthAdd, "StrAdd", 0, 100, &Mobile::strengthAdd},
    {Field::intelligence, "Int", 3, 25, &Mobile::intelligence},
    {Field::wisdom, "Wis", 3, 25, &Mobile::wisdom},
    {Field::dexterity, "Dex", 3, 25, &Mobile::dexterity},
    {Field::constitution, "Con", 3, 25, &Mobile::constitution},
    {Field::charisma, "Cha", 3, 25, &Mobile::charisma},
}};

const Ability* abilityNamed(std::string_view keyword) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  for (const Ability& a : kAbilities) {
    // The size test comes first, so "str" finds Str but not StrAdd, and std::equal cannot run past
    // the shorter keyword.
    if (keyword.size() == a.keyword.size() &&
        std::equal(keyword.begin(), keyword.end(), a.keyword.begin(),
                   [&](char x, char y) { return lower(x) == lower(y); })) {
      return &a;
    }
  }
  return nullptr;
}

bool Mobile::enhanced() const {
  for (const Ability& a : kAbilities) {
    // Being set is what counts, not the value: a strengthAdd of 0 makes the mobile enhanced.
    if ((this->*a.member).has_value()) return true;
  }
  return false;
}

std::vector<std::string_view> differences(const Mobile& a, const Mobile& b) {
  // A plain field added to Mobile needs a row here, or two mobiles that == finds unequal could
  // give an empty list.
  const std::pair<Field, bool> same[] = {
      {Field::vnum, a.vnum == b.vnum},
      {Field::aliasList, a.aliasList == b.aliasList},
      {Field::shortDescription, a.shortDescription == b.shortDescription},
      {Field::longDescription, a.longDescription == b.longDescription},
      {Field::detailedDescription, a.detailedDescription == b.detailedDescription},
      {Field::actionFlags, a.actionFlags == b.actionFlags},
      {Field::affectFlags, a.affectFlags == b.affectFlags},
      {Field::alignment, a.alignment == b.alignment},
      {Field::level, a.level == b.level},
      {Field::thac0, a.thac0 == b.thac0},
      {Field::armourClass, a.armourClass == b.armourClass},
      {Field::hitPoints, a.hitPoints == b.hitPoints},
      {Field::bareHandDamage, a.bareHandDamage == b.bareHandDamage},
      {Field::gold, a.gold == b.gold},
      {Field::experience, a.experience == b.experience},
      {Field::loadPosition, a.loadPosition == b.loadPosition},
      {Field::defaultPosition, a.defaultPosition == b.defaultPosition},
      {Field::sex, a.sex == b.sex},
  };
  std::vector<std::string_view> out;
  for (const auto& [field, equal] : same) {
    if (!equal) out.push_back(fieldName(field));
  }
  for (const Ability& ability : kAbilities) {
    // Compares the optionals themselves, so unset differs from a set 0.
    if (a.*ability.member != b.*ability.member) out.push_back(fieldName(ability.field));
  }
  return out;
}

std::string_view fieldName(Field f) {
  // Indexed by the enum's value, so the order must follow Field: level is 9 and takes the tenth
  // name. A missing name still compiles and leaves an empty one at the end.
  static constexpr std::array<std::string_view, kFieldCount> names = {
      "vnum",
      "alias list",
      "short description",
      "long description",
      "detailed description",
      "action flags",
      "affect flags",
      "alignment",
      "type",
      "level",
      "THAC0",
      "armour class",
      "hit points",
      "bare-hand damage",
      "gold",
      "experience",
      "load position",
      "default position",
      "sex",
      "bare-hand attack",
      "strength",
      "strength add",
      "intelligence",
      "wisdom",
      "dexterity",
      "constitution",
      "charisma",
      "E section",
  };
  const auto i = static_cast<std::size_t>(f);
  // Field::count, 28, lies past the last name and gives an empty view.
  return i < names.size() ? names[i] : std::string_view{};
}

}  // namespace qm::mobfile
