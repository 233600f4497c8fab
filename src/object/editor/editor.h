// The object editor: the browser and the screens that edit one item.
//
// Layer: the editor of the object module, over the store (object/store/), the shell and the
// console model; nothing below includes it, the module's top calls into it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "object/store/object_module.h"

namespace qm {

// The title of every screen that edits an item.
inline constexpr std::string_view kEditObjectTitle = ": Edit Object";
void drawEditHeader(ObjectModule& m);

void browseObjects(ObjectModule& m);
void showAffects(ObjectModule& m, int item);
void deleteItem(ObjectModule& m, int item);

// E: every field of the item in a fixed order. A new item's are typed anew; an item already
// present has each of its fields offered on the same screens, as the field menu offers them
// (ENTER alone keeps it, SPACE alone the flags, ENTER or Q the affects listed).
void editItem(ObjectModule& m, int item);
void chooseItemType(ObjectModule& m, int item);
void editExtraFlags(ObjectModule& m, int item);
void editWearFlags(ObjectModule& m, int item);
void editTypeValues(ObjectModule& m, int item);
void editWeightCostRent(ObjectModule& m, int item);
void editAffects(ObjectModule& m, int item);
// The item's extra descriptions, kept in its affects file before its affects.
void editExtraDescriptions(ObjectModule& m, int item);

// The browser's name of a type ("Weapon" for "5"); "" for a text that names none.
std::string typeName(const std::string& typeFlag);

// The field menu of item n (F in the browser) and the screens its keys run: each as E's
// screen for the field, the value held offered (ENTER alone keeps it), an answer the server
// would not take refused with the checker's reason.
void objectFieldMenu(ObjectModule& m, int item);
// The four texts: 0 alias list, 1 short, 2 long, 3 action description.
void editItemText(ObjectModule& m, int item, int which);
void chooseItemTypeKeeping(ObjectModule& m, int item);
// The extra flags (or the wear flags), starting with the item's marked.
void editItemFlagsKeeping(ObjectModule& m, int item, bool wear);
std::string extraFlagNames(std::uint64_t bits);
std::string wearFlagNames(std::uint64_t bits);  // "TAKE WIELD"
// A flags field as the screens show it: its text, then the names of its flags ("8193  TAKE
// WIELD").
std::string itemFlagsText(const std::string& field, bool wear);
// Value 0 to 3 on the screen of the item's type; a value its type asks nothing for is a
// plain number.
void editTypeValue(ObjectModule& m, int item, int value);
// The values the item's type asks for, each on its screen with the value held offered; the
// values it asks nothing for stay.
void editTypeValuesKeeping(ObjectModule& m, int item);
// What a value of a type means, as its screen explains it; "" when the type asks nothing.
std::string typeValueLabel(const std::string& typeFlag, int value);
// 0 weight, 1 cost, 2 rent.
void editWeightCostRentField(ObjectModule& m, int item, int which);
// The affects listed, each changed or deleted by its number, added one at a time.
void editAffectsOneByOne(ObjectModule& m, int item);
// Why the server would not take the record `probe` as item n in the field named as the
// checker names it ("weight", "value 2"); "" when it would. `sections` are the affects
// file's lines to judge with it.
std::string itemRefusal(const ObjectModule& m, int item, const ObjectRecord& probe,
                        std::string_view field, const std::vector<std::string>& sections = {});
// A number typed on a field's screen in the form the checker is to judge it: a whole number
// past the server's 32-bit integers by the digits typed (stored, it takes the exponent form,
// and the refusal would name an exponent nobody typed), else `stored` as it is. `stored`
// says by its leading blank whether the field keeps one.
std::string judgedNumberText(std::string_view typed, const std::string& stored);

// Lists a reference table of the program directory ("Affects.txt", "spells.txt",
// "weapons.txt", "Drinks.txt") at the cursor.
void showReferenceTable(ObjectModule& m, std::string_view table);

}  // namespace qm
