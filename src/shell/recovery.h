// The recovery file. When a module ends with changes to its zone that no work file holds (a
// hang-up, SIGTERM, SIGINT, or the main menu's Q, which leaves without asking), it writes the
// zone as a work file of a name of its own in the work directory, the way every work file is
// written; each such run a file of its own, never over one that is there, so that no run's
// changes replace another's. The next start says in one line where the files are, and L loads
// each like any other.
//
// Layer: the shell. A module tells what its work file holds and names the file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/shell.h"

namespace qm {

// The zone as it stands now is what its work file holds: there is nothing to recover.
void markZoneSaved(Shell& m);
// Whether the zone holds changes that no work file has.
bool zoneHasUnsavedChanges(const Shell& m);
// The recovery file written when there is something to recover (the first of zone.recovered,
// zone2.recovered, ... that is not there), after which the zone counts as kept. False when
// there was nothing, or when it could not be written; then `why` says why (empty when there was
// nothing). Nothing is shown or asked either way.
bool writeRecoveryFile(Shell& m, std::string* why = nullptr);
// The recovery files of the module that are in the work directory, by their full names.
std::vector<std::string> recoveryFilesThere(const Shell& m);
// The start-up's line when recovery files are in the work directory, for the main menu.
void noteRecoveryFile(Shell& m);
// Whether a work file's name (as typed) is one of the module's recovery files.
bool isRecoveryFileName(const Shell& m, std::string_view name);
// The full name of the module's first recovery file.
std::string recoveryFileName(const Shell& m);

}  // namespace qm
