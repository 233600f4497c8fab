// The mobile's numbers, one screen each: whole numbers only, within what the server takes,
// asked again with the range shown; the abilities and the bare-hand attack may be left unset.
#include <charconv>
#include <climits>
#include <functional>
#include <string>

#include "console/input.h"
#include "mobile/editor/editor.h"
#include "shell/field_menu.h"
#include "shell/shell.h"

namespace qm {

namespace {

// Bounds are held as long long, so a typed number too big for an int can still be compared and
// refused. 2147483648 is one above this limit and is turned down, where a cast made first would
// have changed its value.
constexpr long long kMost = INT_MAX;
// The armour class on the line is in tens: the server multiplies it by ten into a whole
// number of the same size.
constexpr long long kMostArmourClass = INT_MAX / 10;

// The one wording of the range, used by the plain screens and the field menu alike. For the
// alignment it reads "Type a whole number from -1000 to 1000."; an optional screen also says that
// nothing may be typed.
std::string rangeRefusal(const WholeNumberScreen& s) {
  return "Type a whole number from " + std::to_string(s.low) + " to " + std::to_string(s.high) +
         (s.optional ? ", or nothing to leave it unset." : ".");
}

// Draws from the bottom up: the table from row 9, then the example on row 7 with any refusal on
// the line below it. The cursor ends on row 6, because the caller prints its prompt wherever this
// leaves it.
void drawNumberScreen(MobileModule& m, const WholeNumberScreen& s, bool refused) {
  drawMobileHeader(m);
  if (!s.table.empty()) {
    m.con.locate(9, 1);
    showMobileTable(m, s.table);
  }
  m.con.locate(7, 1);
  m.con.printLine(s.example);
  if (refused) {
    useHighlightColor(m);
    m.con.printLine(rangeRefusal(s));
    useDefaultColor(m);
    beepIfChosen(m);
  }
  m.con.locate(6, 1);
}

// Only for screens that are not optional. askWholeNumber returns nothing just for a blank answer
// on an optional screen, so there is a value to take out here; kAttackScreen must not come this
// way.
int ask(MobileModule& m, const WholeNumberScreen& s) { return *askWholeNumber(m, s); }

// Asks the three parts of XdY+Z in turn and writes each into the dice as soon as it is accepted.
// No part may be negative, so 2d8-1 cannot be entered.
void askDice(MobileModule& m, std::string_view what, std::string_view example,
             mobfile::Dice& dice) {
  const std::string lead = std::string(what) + " ";
  const std::string x = lead + "X (dice): ", y = lead + "Y (sides): ", z = lead + "Z (added): ";
  dice.number = ask(m, {x, example, 0, kMost});
  dice.size = ask(m, {y, example, 0, kMost});
  dice.bonus = ask(m, {z, example, 0, kMost});
}

// One row for each ability. The member pointer says which field of the record the answer goes to,
// so one loop can serve them all.
struct AbilityScreen {
  std::string_view prompt;
  std::string_view example;
  long long low;
  long long high;
  std::optional<int> MobileRecord::*value;
};

// The order is both the order of asking and the meaning of the index editAbilityKeeping takes, so
// moving a row changes which ability an index edits. An unset ability is an empty optional, which
// for StrAdd differs from the permitted 0.
constexpr AbilityScreen kAbilityScreens[] = {
    {"Str: ", "Example: 18 (strength; an empty answer: unset, the server's 11)", 3, 25,
     &MobileRecord::strength},
    {"StrAdd: ", "Example: 50 (the extra of a Str of 18; an empty answer: unset)", 0, 100,
     &MobileRecord::strengthAdd},
    {"Int: ", "Example: 12 (intelligence; an empty answer: unset, the server's 11)", 3, 25,
     &MobileRecord::intelligence},
    {"Wis: ", "Example: 12 (wisdom; an empty answer: unset, the server's 11)", 3, 25,
     &MobileRecord::wisdom},
    {"Dex: ", "Example: 15 (dexterity; an empty answer: unset, the server's 11)", 3, 25,
     &MobileRecord::dexterity},
    {"Con: ", "Example: 15 (constitution; an empty answer: unset, the server's 11)", 3, 25,
     &MobileRecord::constitution},
    {"Cha: ", "Example: 10 (charisma; an empty answer: unset, the server's 11)", 3, 25,
     &MobileRecord::charisma},
};

// The screens of the numbers, shared by E and the field menu.
// The server shows the long description only while the mobile is in its default position;
// in any other it shows "... is resting here." and the like.
constexpr std::string_view kPositionExample =
    "Example: 8 (standing). The room line shows only in the default position.";
const WholeNumberScreen kAlignmentScreen = {
    "Alignment: ", "Example: 900 (-350 and below is evil, 350 and above good)", -1000, 1000};
const WholeNumberScreen kLevelScreen = {
    "Level: ", "Example: 33 (1 to 34 in the stock game, 31 and up immortal)", 0, kMost};
// The one screen here open down to the smallest int, since a THAC0 may be negative without a floor
// of its own.
const WholeNumberScreen kThac0Screen = {
    "THAC0: ", "Example: 0 (the roll to hit armour class 0; lower hits more)", INT_MIN, kMost};
// The bound is 214748364 either way: times ten that is 2147483640, which still fits an int, while
// 214748365 would give 2147483650, which does not.
const WholeNumberScreen kArmourClassScreen = {
    "Armour Class: ", "Example: -10 (in tens: 10 is the worst, -10 the best)", -kMostArmourClass,
    kMostArmourClass};
const WholeNumberScreen kGoldScreen = {"Gold: ", "Example: 100", 0, kMost};
const WholeNumberScreen kExperienceScreen = {"Experience: ", "Example: 160000", 0, kMost};
// 0 to 8 are the indexes of the nine names in kPositions. The sex and attack screens match kSexes
// and kAttacks in the same way, and a number past the end of its list would get an empty name, so
// range and list must change together.
const WholeNumberScreen kLoadPositionScreen = {"Load Position: ", kPositionExample, 0, 8,
                                               kPositionsTable};
const WholeNumberScreen kDefaultPositionScreen = {"Default Position: ", kPositionExample, 0, 8,
                                                  kPositionsTable};
const WholeNumberScreen kSexScreen = {"Sex: ", "Example: 1 (male)", 0, 2, kSexTable};
// The closing true makes a blank answer mean unset. This screen therefore goes through
// askWholeNumber or askKept directly, whose results may be empty.
const WholeNumberScreen kAttackScreen = {"Bare-Hand Attack: ",
                                         "Example: 3 (slash; an empty answer leaves it unset)", 0, 14,
                                         kAttacksTable, true};

struct DiceScreens {
  std::string_view what;
  std::string_view example;
};
constexpr DiceScreens kHitPointDice = {
    "Hit Points", "Example: 1d1+30000 is X 1, Y 1, Z 30000 (rolled when loaded)"};
constexpr DiceScreens kDamageDice = {"Bare-Hand Damage",
                                     "Example: 2d8+18 is X 2, Y 8, Z 18 (rolled for every hit)"};

// A number on the field menu: its E screen with the number offered (nothing for one that is
// unset), asked again for a number out of the screen's range or one the checker refuses.
std::optional<int> askKept(MobileModule& m, int n, const WholeNumberScreen& s,
                           std::optional<int> current, mobfile::Field field,
                           const std::function<void(MobileRecord&, std::optional<int>)>& store) {
  const std::string held = current ? std::to_string(*current) : "";
  // Starts as the present value, so an answer that changes nothing returns it as it was.
  std::optional<int> accepted = current;
  // The last function judges the answer: an empty string accepts it, and any other text is the
  // refusal. That is why the screen itself is drawn here with no refusal of its own.
  askUntilAccepted(
      m, [&] { drawNumberScreen(m, s, false); },
      [&] { return askKeepingLine(m, std::string(s.prompt) + "? ", held); },
      [&](const std::string& answer) -> std::string {
        // The offered text is accepted before any test. A value that is already outside the range
        // or that the checker would refuse can so be kept while the builder goes through the other
        // fields.
        if (answer == held) return "";
        const bool unset = answer.find_first_not_of(' ') == std::string::npos;
        const std::optional<long long> typed = wholeNumberOf(answer);
        // Two kinds of answer get past this: a blank one on an optional screen, and a whole number
        // within the range, both ends included. On the alignment screen 1000 passes and 1001 is
        // refused.
        if (!(s.optional && unset) && !(typed && *typed >= s.low && *typed <= s.high)) {
          return rangeRefusal(s);
        }
        // The typed number is read only for an answer that is not blank, and the test above has
        // then shown that it exists and lies within bounds that fit an int.
        const std::optional<int> value =
            unset ? std::nullopt : std::optional<int>(static_cast<int>(*typed));
        // The new value is tried on a copy, so the checker sees it beside the mobile's other
        // fields while the table keeps the old value until the caller stores the result.
        MobileRecord probe = m.table[n];
        store(probe, value);
        if (std::string refusal = mobileRefusal(m, n, probe, field); !refusal.empty()) {
          return refusal;
        }
        accepted = value;
        return "";
      });
  return accepted;
}

// For plain int fields, which cannot be unset. Both the result and the value handed to the store
// function are taken out of their optionals unchecked, so the screen must not be an optional one.
int askKeptWhole(MobileModule& m, int n, const WholeNumberScreen& s, int MobileRecord::*member,
                 mobfile::Field field) {
  return *askKept(m, n, s, m.table[n].*member, field,
                  [member](MobileRecord& r, std::optional<int> v) { r.*member = *v; });
}

// Two member pointers work together: the first picks the hit points or the damage, the second the
// X, Y or Z within it.
void askKeptDice(MobileModule& m, int n, const DiceScreens& d, mobfile::Dice MobileRecord::*dice,
                 mobfile::Field field) {
  const std::string lead = std::string(d.what) + " ";
  const std::string x = lead + "X (dice): ", y = lead + "Y (sides): ", z = lead + "Z (added): ";
  int mobfile::Dice::*parts[] = {&mobfile::Dice::number, &mobfile::Dice::size,
                                 &mobfile::Dice::bonus};
  // The screen only views its prompt, so the strings live here for the whole loop. They must stand
  // in the same order as the parts above.
  const std::string prompts[] = {x, y, z};
  // Each part is stored before the next is asked, so the checker judges Y with the new X already
  // in place, and Z with both.
  for (int i = 0; i < 3; ++i) {
    int mobfile::Dice::*part = parts[i];
    const WholeNumberScreen s = {prompts[i], d.example, 0, kMost};
    (m.table[n].*dice).*part =
        *askKept(m, n, s, (m.table[n].*dice).*part, field,
                 [dice, part](MobileRecord& r, std::optional<int> v) { (r.*dice).*part = *v; });
  }
}

}  // namespace

// Edits place n of the table directly. The plain numbers come back from the asking function and
// are stored here; the two dice cases assign nothing because askKeptDice writes into the table
// itself.
void editMobileNumber(MobileModule& m, int n, MobileNumber which) {
  using F = mobfile::Field;
  MobileRecord& r = m.table[n];
  switch (which) {
    case MobileNumber::alignment:
      r.alignment = askKeptWhole(m, n, kAlignmentScreen, &MobileRecord::alignment, F::alignment);
      break;
    case MobileNumber::level:
      r.level = askKeptWhole(m, n, kLevelScreen, &MobileRecord::level, F::level);
      break;
    case MobileNumber::thac0:
      r.thac0 = askKeptWhole(m, n, kThac0Screen, &MobileRecord::thac0, F::thac0);
      break;
    case MobileNumber::armourClass:
      r.armourClass =
          askKeptWhole(m, n, kArmourClassScreen, &MobileRecord::armourClass, F::armourClass);
      break;
    case MobileNumber::hitPoints:
      askKeptDice(m, n, kHitPointDice, &MobileRecord::hitPoints, F::hitPoints);
      break;
    case MobileNumber::bareHandDamage:
      askKeptDice(m, n, kDamageDice, &MobileRecord::bareHandDamage, F::bareHandDamage);
      break;
    case MobileNumber::gold:
      r.gold = askKeptWhole(m, n, kGoldScreen, &MobileRecord::gold, F::gold);
      break;
    case MobileNumber::experience:
      r.experience =
          askKeptWhole(m, n, kExperienceScreen, &MobileRecord::experience, F::experience);
      break;
    case MobileNumber::loadPosition:
      r.loadPosition =
          askKeptWhole(m, n, kLoadPositionScreen, &MobileRecord::loadPosition, F::loadPosition);
      break;
    case MobileNumber::defaultPosition:
      r.defaultPosition = askKeptWhole(m, n, kDefaultPositionScreen,
                                       &MobileRecord::defaultPosition, F::defaultPosition);
      break;
    case MobileNumber::sex:
      r.sex = askKeptWhole(m, n, kSexScreen, &MobileRecord::sex, F::sex);
      break;
    case MobileNumber::bareHandAttack:
      // Stores the optional whole, so a blank answer can clear the attack; askKeptWhole would need
      // a number.
      r.bareHandAttack = askKept(m, n, kAttackScreen, r.bareHandAttack, F::bareHandAttack,
                                 [](MobileRecord& p, std::optional<int> v) { p.bareHandAttack = v; });
      break;
  }
}

// The index is a row of kAbilityScreens, 0 for Str to 6 for Cha, and must lie in that range.
void editAbilityKeeping(MobileModule& m, int n, int which) {
  const AbilityScreen& a = kAbilityScreens[which];
  const WholeNumberScreen s = {a.prompt, a.example, a.low, a.high, {}, true};
  // The checker's field is found by comparing member pointers with the library's own list, so the
  // two lists need not be in the same order. Strength stands if no entry matches.
  mobfile::Field field = mobfile::Field::strength;
  for (const mobfile::Ability& ability : mobfile::kAbilities) {
    if (ability.member == a.value) field = ability.field;
  }
  m.table[n].*a.value = askKept(m, n, s, m.table[n].*a.value, field,
                                [&a](MobileRecord& p, std::optional<int> v) { p.*a.value = v; });
}


// Repeats until the answer fits. The range is shown from the second drawing on, since refused
// becomes true after a failed pass. Only the range is tested here; askKept is the one that also
// consults the checker.
std::optional<int> askWholeNumber(MobileModule& m, const WholeNumberScreen& s) {
  for (bool refused = false;; refused = true) {
    drawNumberScreen(m, s, refused);
    const std::string answer = inputLine(m.con, std::string(s.prompt) + "? ");
    // Tested before the number is read, so that a blank answer ends an optional screen instead of
    // being refused.
    if (s.optional && answer.find_first_not_of(' ') == std::string::npos) return std::nullopt;
    const std::optional<long long> n = wholeNumberOf(answer);
    if (n && *n >= s.low && *n <= s.high) return static_cast<int>(*n);
  }
}

void editMobileNumbersKeeping(MobileModule& m, int n) {
  using N = MobileNumber;
  // The same order as editMobileNumbers. The bare-hand attack is left out because
  // editAbilitiesKeeping asks for it last.
  for (N which : {N::alignment, N::level, N::thac0, N::armourClass, N::hitPoints,
                  N::bareHandDamage, N::gold, N::experience, N::loadPosition,
                  N::defaultPosition, N::sex}) {
    editMobileNumber(m, n, which);
  }
}

void editAbilitiesKeeping(MobileModule& m, int n) {
  for (int which = 0; which < static_cast<int>(std::size(kAbilityScreens)); ++which) {
    editAbilityKeeping(m, n, which);
  }
  editMobileNumber(m, n, MobileNumber::bareHandAttack);
}

// Fills the record given, field by field as the answers come, with no values offered and no
// checker consulted.
void editMobileNumbers(MobileModule& m, MobileRecord& r) {
  r.alignment = ask(m, kAlignmentScreen);
  r.level = ask(m, kLevelScreen);
  r.thac0 = ask(m, kThac0Screen);
  r.armourClass = ask(m, kArmourClassScreen);
  askDice(m, kHitPointDice.what, kHitPointDice.example, r.hitPoints);
  askDice(m, kDamageDice.what, kDamageDice.example, r.bareHandDamage);
  r.gold = ask(m, kGoldScreen);
  r.experience = ask(m, kExperienceScreen);
  r.loadPosition = ask(m, kLoadPositionScreen);
  r.defaultPosition = ask(m, kDefaultPositionScreen);
  r.sex = ask(m, kSexScreen);
}

void editAbilities(MobileModule& m, MobileRecord& r) {
  for (const AbilityScreen& a : kAbilityScreens) {
    // The optional is stored as it comes, so a blank answer clears whatever the ability held
    // before.
    r.*a.value = askWholeNumber(m, {a.prompt, a.example, a.low, a.high, {}, true});
  }
  r.bareHandAttack = askWholeNumber(m, kAttackScreen);
}

}  // namespace qm
