// The object editor: the browser and the screens that edit one item.
#pragma once

#include <string_view>

#include "module/module.h"

namespace qm {

void drawEditHeader(Module& m);

void browseObjects(Module& m);
void showAffects(Module& m, int item);
void deleteItem(Module& m, int item);

void editItem(Module& m, int item);
void chooseItemType(Module& m, int item);
void editExtraFlags(Module& m, int item);
void editWearFlags(Module& m, int item);
void editTypeValues(Module& m, int item);
void editWeightCostRent(Module& m, int item);
void editAffects(Module& m, int item);
// The item's extra descriptions, kept in its affects file before its affects.
void editExtraDescriptions(Module& m, int item);

// Lists a reference table of the program directory ("Affects.txt", "spells.txt",
// "weapons.txt", "Drinks.txt") at the cursor.
void showReferenceTable(Module& m, std::string_view table);

}  // namespace qm
