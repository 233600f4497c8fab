// The mobile editor, over the mobile store, the mobile-file library, the shell and the console
// model (the module's top calls into it): the browser over the table of mobiles, and the
// screens that edit one mobile, a field a screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/number_form.h"
#include "mobile/store/mobile_module.h"

namespace qm {

// Every field of mobile n, one screen each, in a fixed order; each answer is stored as soon
// as it is given, and the mobile counts as present from the first. A mobile already present
// has every field offered as it stands (ENTER alone keeps it, SPACE alone its flags).
void editMobile(MobileModule& m, int n);

// Its steps, in that order. The texts: alias list, short and long description.
void editMobileTexts(MobileModule& m, int n);
// Typed line by line until a line holding only @, at most 40 lines.
void editDetailedDescription(MobileModule& m, int n);
// The two bitvectors.
void editActionFlags(MobileModule& m, MobileRecord& r);
void editAffectFlags(MobileModule& m, MobileRecord& r);
// Alignment to sex.
void editMobileNumbers(MobileModule& m, MobileRecord& r);
// The seven abilities and the bare-hand attack, each of which may be left unset.
void editAbilities(MobileModule& m, MobileRecord& r);
// The same two steps over a mobile already present: each number offered as it stands, as
// the field menu offers it (ENTER alone keeps it).
void editMobileNumbersKeeping(MobileModule& m, int n);
void editAbilitiesKeeping(MobileModule& m, int n);

inline constexpr std::string_view kEditMobileTitle = ": Edit Mobile";
// Every screen that edits a mobile starts with this header.
void drawMobileHeader(MobileModule& m);

// The field menu of mobile n (F in the browser) and the screens its keys run: each E's
// screen for the field with the value held offered (ENTER alone keeps it), an answer the
// server would not take refused with the checker's reason.
void mobileFieldMenu(MobileModule& m, int n);
// 0 alias list, 1 short description, 2 long description.
void editMobileTextKeeping(MobileModule& m, int n, int which);
// ENTER alone as the first line keeps the description; any other line starts it anew.
void editDetailedDescriptionKeeping(MobileModule& m, int n);
void editActionFlagsKeeping(MobileModule& m, MobileRecord& r);
void editAffectFlagsKeeping(MobileModule& m, MobileRecord& r);
std::string actionFlagNames(std::uint64_t bits);
std::string affectFlagNames(std::uint64_t bits);
enum class MobileNumber {
  alignment,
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
};
void editMobileNumber(MobileModule& m, int n, MobileNumber which);
// Str, StrAdd, Int, Wis, Dex, Con, Cha as 0 to 6; an empty answer leaves it unset.
void editAbilityKeeping(MobileModule& m, int n, int which);
// Why the server would not take `probe` as mobile n in `field`: the checker's error or
// warning on it; "" when it would.
std::string mobileRefusal(const MobileModule& m, int n, const MobileRecord& probe,
                          mobfile::Field field);

// The browser starts on mobile 1 and runs until Q; D empties the mobile shown after a Y.
void browseMobiles(MobileModule& m);
void deleteMobile(MobileModule& m, int n);

// A whole-number screen: the prompt on row 6, the example on row 7, a refusal on row 8 and a
// reference table from row 9. The answer is asked again until it is a whole number from low
// to high (or, when optional, nothing at all).
struct WholeNumberScreen {
  std::string_view prompt;
  std::string_view example;
  long long low;
  long long high;
  std::string_view table = {};
  bool optional = false;
};
std::optional<int> askWholeNumber(MobileModule& m, const WholeNumberScreen& s);

// The mobile reference tables of the program directory, listed at the cursor.
inline constexpr std::string_view kPositionsTable = "Positions.txt";
inline constexpr std::string_view kSexTable = "Sex.txt";
inline constexpr std::string_view kAttacksTable = "Attacks.txt";
void showMobileTable(MobileModule& m, std::string_view table);

// The browser's words for the server's numbers: "" for a number without one.
std::string positionName(int position);
std::string sexName(int sex);
std::string attackName(int attack);
// The letters of the flags that are on, as the server's file writes them ("bcf").
std::string flagLetters(std::uint64_t bits);

}  // namespace qm
