// The mobile's numbers, one screen each: whole numbers only, within what the server takes,
// asked again with the range shown; the abilities and the bare-hand attack may be left unset.
#include <charconv>
#include <climits>
#include <string>

#include "console/input.h"
#include "mobile/editor/editor.h"
#include "shell/shell.h"

namespace qm {

namespace {

constexpr long long kMost = INT_MAX;
// The armour class on the line is in tens: the server multiplies it by ten into a whole
// number of the same size.
constexpr long long kMostArmourClass = INT_MAX / 10;

std::string rangeRefusal(const WholeNumberScreen& s) {
  return "Type a whole number from " + std::to_string(s.low) + " to " + std::to_string(s.high) +
         (s.optional ? ", or nothing to leave it unset." : ".");
}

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
    if (m.settings.beepOption == 1) m.con.beep();
  }
  m.con.locate(6, 1);
}

int ask(MobileModule& m, const WholeNumberScreen& s) { return *askWholeNumber(m, s); }

void askDice(MobileModule& m, std::string_view what, std::string_view example,
             mobfile::Dice& dice) {
  const std::string lead = std::string(what) + " ";
  const std::string x = lead + "X (dice): ", y = lead + "Y (sides): ", z = lead + "Z (added): ";
  dice.number = ask(m, {x, example, 0, kMost});
  dice.size = ask(m, {y, example, 0, kMost});
  dice.bonus = ask(m, {z, example, 0, kMost});
}

struct AbilityScreen {
  std::string_view prompt;
  std::string_view example;
  long long low;
  long long high;
  std::optional<int> MobileRecord::*value;
};

constexpr AbilityScreen kAbilityScreens[] = {
    {"Str: ", "Example: 18 (strength; ENTER alone: unset, the server's 11)", 3, 25,
     &MobileRecord::strength},
    {"StrAdd: ", "Example: 50 (the extra of a Str of 18; ENTER alone: unset)", 0, 100,
     &MobileRecord::strengthAdd},
    {"Int: ", "Example: 12 (intelligence; ENTER alone: unset, the server's 11)", 3, 25,
     &MobileRecord::intelligence},
    {"Wis: ", "Example: 12 (wisdom; ENTER alone: unset, the server's 11)", 3, 25,
     &MobileRecord::wisdom},
    {"Dex: ", "Example: 15 (dexterity; ENTER alone: unset, the server's 11)", 3, 25,
     &MobileRecord::dexterity},
    {"Con: ", "Example: 15 (constitution; ENTER alone: unset, the server's 11)", 3, 25,
     &MobileRecord::constitution},
    {"Cha: ", "Example: 10 (charisma; ENTER alone: unset, the server's 11)", 3, 25,
     &MobileRecord::charisma},
};

}  // namespace

std::optional<long long> wholeNumberOf(std::string_view answer) {
  const auto first = answer.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  answer = answer.substr(first, answer.find_last_not_of(' ') - first + 1);
  if (answer.starts_with('+')) {
    answer.remove_prefix(1);
    if (answer.starts_with('-')) return std::nullopt;
  }
  long long value = 0;
  const char* end = answer.data() + answer.size();
  auto [stop, error] = std::from_chars(answer.data(), end, value);
  if (error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

std::optional<int> askWholeNumber(MobileModule& m, const WholeNumberScreen& s) {
  for (bool refused = false;; refused = true) {
    drawNumberScreen(m, s, refused);
    const std::string answer = inputLine(m.con, std::string(s.prompt) + "? ");
    if (s.optional && answer.find_first_not_of(' ') == std::string::npos) return std::nullopt;
    const std::optional<long long> n = wholeNumberOf(answer);
    if (n && *n >= s.low && *n <= s.high) return static_cast<int>(*n);
  }
}

void editMobileNumbers(MobileModule& m, MobileRecord& r) {
  r.alignment = ask(
      m, {"Alignment: ", "Example: 900 (-350 and below is evil, 350 and above good)", -1000, 1000});
  r.level =
      ask(m, {"Level: ", "Example: 33 (1 to 34 in the stock game, 31 and up immortal)", 0, kMost});
  r.thac0 = ask(m, {"THAC0: ", "Example: 0 (the roll to hit armour class 0; lower hits more)",
                    INT_MIN, kMost});
  r.armourClass = ask(m, {"Armour Class: ", "Example: -10 (in tens: 10 is the worst, -10 the best)",
                          -kMostArmourClass, kMostArmourClass});
  askDice(m, "Hit Points", "Example: 1d1+30000 is X 1, Y 1, Z 30000 (rolled when loaded)",
          r.hitPoints);
  askDice(m, "Bare-Hand Damage", "Example: 2d8+18 is X 2, Y 8, Z 18 (rolled for every hit)",
          r.bareHandDamage);
  r.gold = ask(m, {"Gold: ", "Example: 100", 0, kMost});
  r.experience = ask(m, {"Experience: ", "Example: 160000", 0, kMost});
  // The server shows the long description only while the mobile is in its default
  // position; in any other it shows "... is resting here." and the like.
  const std::string_view position =
      "Example: 8 (standing). The room line shows only in the default position.";
  r.loadPosition = ask(m, {"Load Position: ", position, 0, 8, kPositionsTable});
  r.defaultPosition = ask(m, {"Default Position: ", position, 0, 8, kPositionsTable});
  r.sex = ask(m, {"Sex: ", "Example: 1 (male)", 0, 2, kSexTable});
}

void editAbilities(MobileModule& m, MobileRecord& r) {
  for (const AbilityScreen& a : kAbilityScreens) {
    r.*a.value = askWholeNumber(m, {a.prompt, a.example, a.low, a.high, {}, true});
  }
  r.bareHandAttack =
      askWholeNumber(m, {"Bare-Hand Attack: ", "Example: 3 (slash; ENTER alone leaves it unset)", 0,
                         14, kAttacksTable, true});
}

}  // namespace qm
