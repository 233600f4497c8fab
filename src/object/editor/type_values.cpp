/*
 * Drives the screens that ask for the four values of an item, where the item's type decides which
 * values are asked and with what wording. A table keyed by the type flag's text lists the screens
 * of each type, and both ways of editing walk it. editTypeValues sets all four values to "0" and
 * then asks the type's screens in turn, storing each answer directly. editTypeValue and
 * editTypeValuesKeeping instead offer the present value and have a changed answer judged on a copy
 * of the record before it is stored. All of them write into the record in the module's table, so
 * the type flag has to be set before they run.
 */
#include <map>
#include <vector>

#include "console/input.h"
#include "console/number_form.h"
#include "object/editor/container_flags.h"
#include "object/editor/editor.h"
#include "shell/field_menu.h"

namespace qm {

namespace {

// What a typed 0 is stored as on a screen.
enum class ZeroRule { kKeep, kMinusOne, kOne };

enum class ValueKind {
  kNumber,
  kLightText,       // "0" or "-1" typed as text, asked until one of them is given
  kLiquidType,      // a number below the 16 liquids, asked until one is given
  kContainerFlags,  // the flags screen instead of a prompt
  kDrawnOver,       // printed over the previous screen, which is not cleared
};

// The texts are views that own nothing, so they must point at storage that outlives the static
// table; string literals do.
struct ValueScreen {
  int value;  // which of value0 to value3 the screen sets
  std::string_view explanation;
  ZeroRule zero = ZeroRule::kKeep;
  std::string_view table = {};
  std::string_view prompt = "Value: ";
  ValueKind kind = ValueKind::kNumber;
};

constexpr std::string_view kSpells = "spells.txt";
constexpr std::string_view kWeapons = "weapons.txt";
constexpr std::string_view kDrinks = "Drinks.txt";
// A float because it is compared with the result of parseNumber: 15 is taken, 16 is asked again.
constexpr float kLiquidTypes = 16;

using Screens = std::vector<ValueScreen>;

// Value 0 is the level and keeps a typed 0. The three spell values turn a typed 0 into -1, the
// entry for no spell, so "0" is stored as "-1".
Screens spellCasterScreens(std::string_view level, std::string_view casts) {
  return {
      {.value = 0, .explanation = level},
      {.value = 1,
       .explanation = casts,
       .zero = ZeroRule::kMinusOne,
       .table = kSpells,
       .prompt = "Value(1): "},
      {.value = 2,
       .explanation = casts,
       .zero = ZeroRule::kMinusOne,
       .table = kSpells,
       .prompt = "Value(2): "},
      {.value = 3,
       .explanation = casts,
       .zero = ZeroRule::kMinusOne,
       .table = kSpells,
       .prompt = "Value(3): "},
  };
}

// Here a typed 0 becomes 1 for the capacity, the charges and the spell; only the level in value 0
// can be stored as 0.
Screens chargedScreens(std::string_view level, std::string_view capacity, std::string_view spell) {
  return {
      {.value = 0, .explanation = level},
      {.value = 1, .explanation = capacity, .zero = ZeroRule::kOne},
      {.value = 2,
       .explanation = "Charge Value: Current number of charges remaining.",
       .zero = ZeroRule::kOne},
      {.value = 3, .explanation = spell, .zero = ZeroRule::kOne, .table = kSpells},
  };
}

Screens liquidScreens(std::string_view capacity, std::string_view quantity, std::string_view type) {
  return {
      {.value = 0, .explanation = capacity},
      {.value = 1, .explanation = quantity},
      {.value = 2, .explanation = type, .table = kDrinks, .kind = ValueKind::kLiquidType},
      {.value = 3, .explanation = "Poison Value: Poisoned=1, Non-Poisoned=0."},
  };
}

// The screens of each type, in the order they are shown; a type not listed asks nothing.
const std::map<std::string, Screens, std::less<>>& typeScreens() {
  // Built on the first call and kept until the program ends, so the pointers into it that screenOf
  // hands out stay valid. The keys are compared as text with the record's type flag, so a flag
  // held as " 5" would not find "5".
  static const std::map<std::string, Screens, std::less<>> screens = {
      {"1",
       {{.value = 2,
         .explanation = "Light Source Value: 0 = Burned Out, -1 = Eternal Light Source.",
         .kind = ValueKind::kLightText}}},
      {"2", spellCasterScreens("Scroll Value: Level at which scroll's spells are cast.",
                               "Spell Scroll Casts: See Table, or -1")},
      {"3", chargedScreens("Wand Value: Level at which wand's spells are cast.",
                           "Capacity Value: Charge capacity of wand.",
                           "Spell Value: Spell number that wand casts.")},
      {"4", chargedScreens("staff Value: Level at which staff's spells are cast.",
                           "Capacity Value: Charge capacity of staff.",
                           "Spell Value: Spell number that staff casts.")},
      {"5",
       {{.value = 1, .explanation = "Damage Dice Value: Number of damage dice [x] of (xdy+1)."},
        {.value = 2,
         .explanation = "Damage Dice Value: Size of damage dice [y] of (xdy+1).",
         .zero = ZeroRule::kOne},
        {.value = 3,
         .explanation = "Weapon Type Value: Weapon type for damage messages.",
         .table = kWeapons}}},
      {"9",
       {{.value = 0, .explanation = "Armor AC-Apply Value: X>0 enhances AC, X<0 damages AC."}}},
      {"10", spellCasterScreens("Potion Value: Level at which potion's spells are cast.",
                                "Spell potion Casts: See Table, or -1")},
      {"15",
       {{.value = 0, .explanation = "Capacity Value: Max (containable weight) of container."},
        {.value = 1, .explanation = {}, .kind = ValueKind::kContainerFlags},
        {.value = 2,
         .explanation = "Key Value: Key's VNum that will open container or -1 for no key."}}},
      {"17", liquidScreens("Capacity Value: Max (containable liquid) of container.",
                           "Quantity Value: Current quantity in container.",
                           "Type Value: Type of liquid in container.")},
      {"19",
       {{.value = 0,
         .explanation = "Food Value: Number of hours of hunger satisfied by this food."},
        {.value = 3, .explanation = "Food Value: Poisoned=1, Non-Poisoned=0."}}},
      {"20",
       {{.value = 0,
         .explanation = "Gold Value: Number of gold coins in pile.",
         .kind = ValueKind::kDrawnOver}}},
      {"23", liquidScreens("Capacity Value: Max (containable liquid) of fountain.",
                           "Quantity Value: Current quantity in fountain.",
                           "Type Value: Type of liquid in fountain.")},
  };
  return screens;
}

// The reference is into the record passed in, so writing through it changes that record, be it the
// table's own or a probe copy. Any number other than 0, 1 or 2 selects value3.
std::string& valueField(ObjectRecord& r, int value) {
  switch (value) {
    case 0:
      return r.value0;
    case 1:
      return r.value1;
    case 2:
      return r.value2;
    default:
      return r.value3;
  }
}

float applyZeroRule(float number, ZeroRule rule) {
  if (number != 0) return number;
  switch (rule) {
    case ZeroRule::kMinusOne:
      return -1;
    case ZeroRule::kOne:
      return 1;
    case ZeroRule::kKeep:
      break;
  }
  return number;
}

// The screen up to its prompt: the header (unless drawn over the previous screen), the
// reference table from row 9, the explanation on row 7; the cursor then waits on row 6.
void drawValueScreen(ObjectModule& m, const ValueScreen& s) {
  if (s.kind != ValueKind::kDrawnOver) drawEditHeader(m);
  if (!s.table.empty()) {
    // showReferenceTable places the cursor itself only for the affects table, so the tables used
    // here would otherwise start wherever the header left it.
    m.con.locate(9, 1);
    showReferenceTable(m, s.table);
  }
  // Drawn after the table, so that the last cursor move leaves the prompt on row 6, above the
  // explanation.
  m.con.locate(7, 1);
  m.con.printLine(s.explanation);
  m.con.locate(6, 1);
}

// The answer is compared as text and not as a number, so "00" is asked again although it equals 0.
// Each new try redraws the whole screen.
void askLightText(ObjectModule& m, std::string& field, const ValueScreen& s) {
  for (;;) {
    drawValueScreen(m, s);
    std::string answer = inputText(m.con, s.prompt);
    if (answer == "0" || answer == "-1") {
      field = answer;
      return;
    }
  }
}

// The value an answer stores: a typed 0 as the screen's rule says, any whole number of the
// server's range with all its digits.
std::string valueText(const std::string& answer, ZeroRule rule) {
  const float number = parseNumber(answer);
  // The rule looks at the parsed number, not at the typed characters: with kMinusOne a typed "0"
  // is stored as "-1", with kOne as "1".
  if (number == 0) return bareNumberText(applyZeroRule(number, rule));
  const std::string text = typedNumberText(answer);
  // The number form puts a blank before a number without a minus sign. The values are stored
  // without it, unlike weight, cost and rent: " 25" becomes "25".
  return text.front() == ' ' ? text.substr(1) : text;
}

void askNumber(ObjectModule& m, std::string& field, const ValueScreen& s) {
  for (;;) {
    drawValueScreen(m, s);
    const std::string answer = inputLine(m.con, std::string(s.prompt) + "? ");
    if (s.kind == ValueKind::kLiquidType && parseNumber(answer) >= kLiquidTypes) continue;
    field = valueText(answer, s.zero);
    return;
  }
}

// The screen of a value of the item's type, or none when the type asks nothing for it.
const ValueScreen* screenOf(const std::string& typeFlag, int value) {
  const auto found = typeScreens().find(typeFlag);
  if (found == typeScreens().end()) return nullptr;
  for (const ValueScreen& s : found->second) {
    if (s.value == value) return &s;
  }
  return nullptr;
}

// A value asked on the field menu: its screen as E shows it, the value offered, and what
// the server would refuse asked again with the reason.
void askKeptValue(ObjectModule& m, int item, const ValueScreen& s) {
  std::string& field = valueField(m.table[item], s.value);
  if (s.kind == ValueKind::kContainerFlags) return editContainerFlagsFrom(m, item);
  const std::string fieldName = "value " + std::to_string(s.value);
  std::string typed;
  // The field is assigned only once askUntilAccepted returns, so during every try it still holds
  // the old value that the steps below compare with. `typed` carries the raw answer from the
  // asking step to the judging step.
  field = askUntilAccepted(
      m,
      [&] {
        // A screen drawn over E's previous one has no such screen under it here.
        if (s.kind == ValueKind::kDrawnOver) drawEditHeader(m);
        drawValueScreen(m, s);
      },
      [&] {
        typed = askKeepingText(m, s.prompt, field);
        // An answer left as offered skips the zero rule; otherwise confirming a stored "0" on a
        // kMinusOne screen would turn it into "-1". Light text is passed on as typed, for the
        // check below to compare.
        if (typed == field || s.kind == ValueKind::kLightText) return typed;
        return valueText(typed, s.zero);
      },
      [&](const std::string& answer) -> std::string {
        // An unchanged value is accepted without being judged, so a builder can leave the screen
        // even when the server would refuse what is already stored.
        if (answer == field) return "";
        if (s.kind == ValueKind::kLightText && answer != "0" && answer != "-1") {
          return "Type 0 (burned out) or -1 (eternal).";
        }
        if (s.kind == ValueKind::kLiquidType && parseNumber(answer) >= kLiquidTypes) {
          return "Type a liquid of the table, from 0 to 15.";
        }
        // The checker works on a copy, so a refused answer never reaches the table.
        // judgedNumberText puts a whole number outside the 32-bit range into the probe with the
        // digits that were typed: 3000000000 is judged as that number, whatever form the answer
        // would be stored in.
        ObjectRecord probe = m.table[item];
        valueField(probe, s.value) = judgedNumberText(typed, answer);
        return itemRefusal(m, item, probe, fieldName);
      });
}

void runValueScreen(ObjectModule& m, int item, const ValueScreen& s) {
  std::string& field = valueField(m.table[item], s.value);
  switch (s.kind) {
    case ValueKind::kLightText:
      askLightText(m, field, s);
      break;
    case ValueKind::kContainerFlags:
      editContainerFlags(m, item);
      break;
    // Liquid types and drawn-over screens are plain numbers too; askNumber and drawValueScreen
    // handle what sets them apart.
    default:
      askNumber(m, field, s);
      break;
  }
}

}  // namespace

std::string typeValueLabel(const std::string& typeFlag, int value) {
  const ValueScreen* s = screenOf(typeFlag, value);
  if (!s) return "";
  // The flags screen has an empty explanation in the table, so its label has to be given here.
  if (s->kind == ValueKind::kContainerFlags) return "Container Flags";
  return std::string(s->explanation);
}

// Unlike the other two editing functions, this one also reaches values the type has no screen for:
// they get a plain screen with no table, where a typed 0 stays 0.
void editTypeValue(ObjectModule& m, int item, int value) {
  const ValueScreen plain = {.value = value, .explanation = "The server's value of this type."};
  const ValueScreen* s = screenOf(m.table[item].typeFlag, value);
  askKeptValue(m, item, s ? *s : plain);
}

// Nothing is reset: values the type does not ask for keep what they hold, and a type without
// screens leaves the record untouched.
void editTypeValuesKeeping(ObjectModule& m, int item) {
  const auto found = typeScreens().find(m.table[item].typeFlag);
  if (found == typeScreens().end()) return;
  for (const ValueScreen& s : found->second) askKeptValue(m, item, s);
}

void editTypeValues(ObjectModule& m, int item) {
  ObjectRecord& r = m.table[item];
  // Reset before the type is looked up, so that no value of a former type survives. Type "9" asks
  // only value 0, which leaves values 1 to 3 at "0"; a type without screens ends with four zeros.
  r.value0 = "0";
  r.value1 = "0";
  r.value2 = "0";
  r.value3 = "0";
  const auto found = typeScreens().find(r.typeFlag);
  if (found == typeScreens().end()) return;
  // "15" is the one type with a flags screen, and the clearing has to come before the loop that
  // opens it.
  if (r.typeFlag == "15") clearContainerFlags(m);
  for (const ValueScreen& s : found->second) runValueScreen(m, item, s);
}

}  // namespace qm
