// The mobile's field menu: every field of the mobile shown with its value, one key a field,
// each edited through the screen E uses for it with the value held offered.
#include <string>

#include "mobile/editor/editor.h"
#include "shell/field_menu.h"

namespace qm {

namespace {

std::string withName(int n, const std::string& name) {
  return std::to_string(n) + (name.empty() ? "" : " " + name);
}

std::string optional(const std::optional<int>& n) { return n ? std::to_string(*n) : "-"; }

std::string dice(const mobfile::Dice& d) {
  return std::to_string(d.number) + "d" + std::to_string(d.size) + "+" + std::to_string(d.bonus);
}

// With no names the sum stands alone: 0 and an empty text give just 0.
std::string flags(std::uint64_t bits, const std::string& names) {
  return std::to_string(bits) + (names.empty() ? "" : "  " + names);
}

// Cuts a text to its first line and adds dots only when more text follows. A text of one line with
// its closing break shows without dots; a second line after that break brings them.
std::string firstLine(const std::string& text) {
  const std::size_t lf = text.find('\n');
  const std::string first = text.substr(0, lf);
  // No break at all, or a break as the very last character, means that nothing follows the first
  // line.
  if (lf == std::string::npos || lf + 1 == text.size()) return first;
  return first + " ...";
}

}  // namespace

// Builds one menu entry per field, each with a function that gives its text and one that edits it,
// then wraps the edits and runs the menu. The value functions read the record through r when
// called, so they give what the table holds then and not what it held when the menu was built. The
// record must therefore stay in its place while the menu runs.
void mobileFieldMenu(MobileModule& m, int n) {
  MobileRecord& r = m.table[n];
  FieldMenu menu{kEditMobileTitle,
                 [&m, n] { return "Mobile#  " + std::to_string(mobileVnum(m.settings.vnumBase, n)); },
                 {}};
  // half is left false for the text and flag fields, 1 to 6, and is true for the fields after
  // them.
  auto add = [&menu](char key, std::string label, std::function<std::string()> value,
                     std::function<void()> edit, bool half = false) {
    menu.fields.push_back({key, std::move(label), std::move(value), std::move(edit), half});
  };
  // Makes the edit function for one number field. The inner lambda copies which, because the
  // parameter is gone by the time the key is pressed.
  auto number = [&m, n](MobileNumber which) { return [&m, n, which] { editMobileNumber(m, n, which); }; };
  add('1', "Alias List", [&r] { return r.aliasList; }, [&m, n] { editMobileTextKeeping(m, n, 0); });
  add('2', "Short Description", [&r] { return r.shortDescription; },
      [&m, n] { editMobileTextKeeping(m, n, 1); });
  add('3', "Long Description", [&r] { return r.longDescription; },
      [&m, n] { editMobileTextKeeping(m, n, 2); });
  add('4', "Detailed Description", [&r] { return firstLine(r.detailedDescription); },
      [&m, n] { editDetailedDescriptionKeeping(m, n); });
  add('5', "Action Flags", [&r] { return flags(r.actionFlags, actionFlagNames(r.actionFlags)); },
      [&m, &r] { editActionFlagsKeeping(m, r); });
  add('6', "Affect Flags", [&r] { return flags(r.affectFlags, affectFlagNames(r.affectFlags)); },
      [&m, &r] { editAffectFlagsKeeping(m, r); });
  add('7', "Alignment", [&r] { return std::to_string(r.alignment); },
      number(MobileNumber::alignment), true);
  add('8', "Level", [&r] { return std::to_string(r.level); }, number(MobileNumber::level), true);
  add('9', "THAC0", [&r] { return std::to_string(r.thac0); }, number(MobileNumber::thac0), true);
  add('A', "Armour Class", [&r] { return std::to_string(r.armourClass); },
      number(MobileNumber::armourClass), true);
  add('B', "Hit Points", [&r] { return dice(r.hitPoints); }, number(MobileNumber::hitPoints),
      true);
  add('C', "Bare-Hand Damage", [&r] { return dice(r.bareHandDamage); },
      number(MobileNumber::bareHandDamage), true);
  add('D', "Gold", [&r] { return std::to_string(r.gold); }, number(MobileNumber::gold), true);
  add('E', "Experience", [&r] { return std::to_string(r.experience); },
      number(MobileNumber::experience), true);
  add('F', "Load Position", [&r] { return withName(r.loadPosition, positionName(r.loadPosition)); },
      number(MobileNumber::loadPosition), true);
  add('G', "Default Position",
      [&r] { return withName(r.defaultPosition, positionName(r.defaultPosition)); },
      number(MobileNumber::defaultPosition), true);
  add('H', "Sex", [&r] { return withName(r.sex, sexName(r.sex)); }, number(MobileNumber::sex),
      true);
  add('I', "Bare-Hand Attack",
      [&r] { return r.bareHandAttack ? withName(*r.bareHandAttack, attackName(*r.bareHandAttack)) : "-"; },
      number(MobileNumber::bareHandAttack), true);
  const char* abilities[] = {"Str", "StrAdd", "Int", "Wis", "Dex", "Con", "Cha"};
  // This list, the labels above and the 0 to 6 that editAbilityKeeping takes share one order.
  // Moving an entry in just one of them would show one ability and edit another.
  std::optional<int> MobileRecord::*members[] = {
      &MobileRecord::strength,  &MobileRecord::strengthAdd,  &MobileRecord::intelligence,
      &MobileRecord::wisdom,    &MobileRecord::dexterity,    &MobileRecord::constitution,
      &MobileRecord::charisma};
  for (int i = 0; i < 7; ++i) {
    add(static_cast<char>('J' + i), abilities[i], [&r, member = members[i]] { return optional(r.*member); },
        [&m, n, i] { editAbilityKeeping(m, n, i); }, true);
  }
  // An empty place becomes present once a field of it is changed, as E makes it present.
  for (MenuField& f : menu.fields) {
    // The old edit is copied into the new one before the assignment replaces it; held by
    // reference, it would call itself without end. The loop has to come after the last add, or a
    // field added later would miss the wrapping.
    f.edit = [&m, n, edit = f.edit] {
      // A copy and not a reference, because the screens write straight into the table and there
      // would be nothing left to compare with.
      const MobileRecord before = m.table[n];
      edit();
      // Keeping the held value on an empty place leaves the records equal, so the place stays
      // empty; changing its level from 0 to 5 marks it present. The flag is only set here, never
      // cleared.
      if (!(m.table[n] == before)) m.table[n].inUse = true;
    };
  }
  runFieldMenu(m, menu);
}

}  // namespace qm
