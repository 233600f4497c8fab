// qmw --import-zone N: every file of one zone of the world brought into its work files at once.
#pragma once

#include <filesystem>
#include <ostream>

namespace qm {

// Each module's own --import of zone `zone`'s file of its kind in the world (rooms, mobiles,
// objects, resets, shops; a kind the world has no file of is passed over), run in a directory
// of its own inside `workDir`; only when every one of them imported cleanly are their work
// files put into `workDir`, and none of them when one is already there without `force`. The
// modules' programs are looked for as a chain target is, from `programDir`. The exit status:
// 0 imported, 1 a module refused its file, 2 a world, file or program that could not be used.
int importZone(int zone, const std::filesystem::path& world, const std::filesystem::path& workDir,
               bool force, const std::filesystem::path& programDir, std::ostream& out,
               std::ostream& err);

}  // namespace qm
