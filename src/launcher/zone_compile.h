// qmw --compile-zone N: a zone's work files written back into the world's files at once.
#pragma once

#include <filesystem>
#include <ostream>

namespace qm {

// Each module's own --compile of zone `zone`'s work files in `workDir` (rooms, mobiles,
// objects, resets, shops: a kind without a work file there is passed over) into the world's
// file of that kind, as the index names it, else "N.ext", added to the kind's index where
// the server needs it. Each module writes beside the world's file; only when every one of
// them compiled cleanly, no file written would lose another zone's entries (unless `force`)
// and the check of the zone within the world as it will be finds no error, are all of them
// put in place. A file the work files compile to as it stands is left untouched, so a
// zone brought in and sent back unchanged leaves the world byte for byte as it was. The
// exit status: 0 compiled, 1 a module or the check refused or another zone's entries would
// be lost, 2 a world, directory or program that could not be used.
int compileZone(int zone, const std::filesystem::path& world, const std::filesystem::path& workDir,
                bool force, const std::filesystem::path& programDir, std::ostream& out,
                std::ostream& err);

}  // namespace qm
