// The kit's own files for a new drive C: (the reference tables and the default QMW.CFG).
// They are installed in share/quillmere beside the programs' bin directory, and the build
// lays them out the same way, so a program finds them from where it runs.
#pragma once

#include <filesystem>

namespace qm {

// share/quillmere beside the bin directory that holds the running program.
std::filesystem::path kitDataDir(const std::filesystem::path& programDir);

// Gives drive C: what the kit needs before it starts: C:\QMW holding every file of
// `dataDir` it does not hold yet, and the work directory C:\QMW\WORK. A file that is
// there already is the builder's own and is never replaced, so their tables and settings
// survive and a new table of the kit is added. Nothing happens when `dataDir` is missing;
// a failure on the way is left for the program to meet (it reports the file it cannot
// open), and a file is only put in place once it was copied whole.
void prepareDriveC(const std::filesystem::path& dataDir);

}  // namespace qm
