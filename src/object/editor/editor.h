// The object editor: the browser and the screens that edit one item.
//
// Layer: the editor of the object module, over the store (object/store/), the shell and the
// console model; nothing below includes it, the module's top calls into it.
#pragma once

#include <string_view>

#include "object/store/object_module.h"

namespace qm {

// The title of every screen that edits an item.
inline constexpr std::string_view kEditObjectTitle = ": Edit Object";
void drawEditHeader(ObjectModule& m);

void browseObjects(ObjectModule& m);
void showAffects(ObjectModule& m, int item);
void deleteItem(ObjectModule& m, int item);

void editItem(ObjectModule& m, int item);
void chooseItemType(ObjectModule& m, int item);
void editExtraFlags(ObjectModule& m, int item);
void editWearFlags(ObjectModule& m, int item);
void editTypeValues(ObjectModule& m, int item);
void editWeightCostRent(ObjectModule& m, int item);
void editAffects(ObjectModule& m, int item);
// The item's extra descriptions, kept in its affects file before its affects.
void editExtraDescriptions(ObjectModule& m, int item);

// Lists a reference table of the program directory ("Affects.txt", "spells.txt",
// "weapons.txt", "Drinks.txt") at the cursor.
void showReferenceTable(ObjectModule& m, std::string_view table);

}  // namespace qm
