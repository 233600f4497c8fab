// The mobile module's store: its state, the table of mobiles, its work files and the compiler
// of the zone's mobile file. It stands on the shell and the mobile-file library, draws only
// through the shell's frame, and knows neither the mobile editor nor the module's top.
#pragma once

#include <string>

#include "mobile/store/mobile_module.h"

namespace qm {

// The main menu's S: the whole table and the vnum base into a work file.
void saveMobileWorkFile(MobileModule& m);
// The main menu's L: a work file back into the table, or a mobile file imported.
void loadMobileWorkFile(MobileModule& m);
// L's way in for a mobile file: the entries of the zone of its first entry replace the table
// and vnumBase; the others are named as left out. A file the server would not load changes
// nothing; false then.
bool importMobileFile(MobileModule& m, const std::string& name, const std::string& bytes);

// The main menu's C: the zone's mobile file for the server, then the checker's report.
void compileMobileFile(MobileModule& m);
// The main menu's B: the same with the zone's other blocks, whose work files are in the work
// directory, into the one mobile file of the lowest block.
void compileMobileZoneBlocks(MobileModule& m);

// C's copy from the world: the world's mobile of that vnum, read from the world's file that
// holds it as an import reads it, put at place `to`; false with why when it could not be.
bool copyWorldMobile(MobileModule& m, long long vnum, int to, std::string& why);

}  // namespace qm
