// The shop module's store: its state, the table of shops, its work files and the compiler of
// the zone's shop file. It stands on the shell and the shop-file library, draws only through
// the shell's frame, and knows neither the shop editor nor the module's top.
#pragma once

#include <string>
#include <vector>

#include "shpfile/diagnostic.h"

#include "shop/store/shop_module.h"

namespace qm {

// The main menu's S: the whole table and the vnum base into a work file.
void saveShopWorkFile(ShopModule& m);
// The main menu's L: a work file back into the table, or a shop file imported.
void loadShopWorkFile(ShopModule& m);
// L's way in for a shop file: the shops of the zone of its first shop replace the table and
// vnumBase; the others are named as left out. A file the server would not load changes
// nothing; false then.
bool importShopFile(ShopModule& m, const std::string& name, const std::string& bytes);

// The world compiled so far, read the first time it is asked for after start-up or a C.
const worldcheck::ShopWorld& knownShopWorld(ShopModule& m);
// What the checks against that world say of shop n: the keeper that is no mobile or that no
// zone loads into the shop's rooms, products that are no objects or that no zone gives him,
// rooms that do not exist; each in the shop checker's words.
std::vector<shpfile::Diagnostic> shopReferenceProblems(ShopModule& m, const ShopRecord& r, int n);

// The main menu's C: the zone's shop file for the server, then the checker's report.
void compileShopFile(ShopModule& m);
// The main menu's B, when the work directory holds the work files of the zone's other blocks
// (the menu offers it then): those blocks and the one in memory into one shop file.
void compileShopBlocks(ShopModule& m);

// C's copy from the world: the world's shop of that vnum, read from the world's file that
// holds it as an import reads it, put at place `to`; false with why when it could not be.
bool copyWorldShop(ShopModule& m, long long vnum, int to, std::string& why);

}  // namespace qm
