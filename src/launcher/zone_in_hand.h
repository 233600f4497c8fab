// The zone in hand, for the launcher's menu: the zone whose work files are in the work
// directory (the one whose work file was written last, when several zones' are there), which
// of them are not yet compiled into the world, and the modules' recovery files, which hold
// changes no work file has.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// The launcher's rows about the zone in hand, each at most 80 columns: the zone and its work
// files; with a world, those newer than the world's file of their kind (or whose kind the world
// has no file of the zone for); the recovery files. `workDirShown` names the work directory in
// the row that says it holds no work file.
std::vector<std::string> zoneInHandRows(const std::filesystem::path& workDir,
                                        std::string_view workDirShown,
                                        const std::optional<std::filesystem::path>& world);

// The same for the work directory and the world of the configuration file in the current
// directory, as the modules started from here take them.
std::vector<std::string> zoneInHandRowsOfConfiguration();

}  // namespace qm
