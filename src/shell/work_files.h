// Work files on the screens, whichever module's: the Save File and Load File screens, the
// full name in the work directory, and the refusals of a file another module keeps.
//
// Layer: the shell.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/shell.h"
#include "cli/work_file_kinds.h"

namespace qm {

// The Save File and Load File screens' question (the whole typed line; empty to cancel). With
// a name offered, ENTER alone keeps it and typing replaces it.
std::string askWorkFileName(Shell& m, std::string_view title, std::string_view offered = {});
// The main menu's S of a module whose work file is lines: the name asked (the work file in
// hand offered), then the lines written whole (a failure on the way keeps the file that was
// there); when they were, the zone is the one saved and the main menu says so with its
// `entries` ("Saved C:\QMW\WORK\mob30: 2 mobiles."). Another module's work file of that
// name is refused, naming that module, and nothing is written.
void saveWorkFileLines(Shell& m, const std::vector<std::string>& lines, long long entries,
                       std::string_view one, std::string_view many);
// S once the name is known (as typed): the same writing, refusal and main menu's line; true
// when the file was written.
bool saveWorkFileAs(Shell& m, const std::string& name, const std::vector<std::string>& lines,
                    long long entries, std::string_view one, std::string_view many);
// The lines written whole into the work file of that name (as typed) in the work directory,
// through the trap, another module's file of that name refused as S refuses it; the zone in
// hand and its name are left as they are. True when every line was written.
bool writeWorkFileLines(Shell& m, const std::string& name, const std::vector<std::string>& lines);
// The module that keeps the work file of that full name, when it is not this module (its
// `ownWorkFiles`); none when there is no such file or no work file at all.
const WorkFileOwner* otherModuleOfFile(const Shell& m, std::string_view fullName);
// S's refusal of such a file: whose it is, and "Nothing was saved."
void refuseToReplace(Shell& m, const WorkFileOwner& owner);
// Its L: the name asked and the file read whole, so that every byte of a text comes back as
// it was saved; a server's file goes to `import` (with the name as typed), a work file's lines
// to `load` with the full name as refusals name it; each says whether it took the file.
// A work file taken becomes the one in hand; an import's zone takes the work file's name
// its block would have, when the module names its blocks.
void loadWorkFileWhole(Shell& m,
                       const std::function<bool(const std::string&, const std::string&)>& import,
                       const std::function<bool(const std::vector<std::string>& lines,
                                                const std::string& fullName)>& load);
// L's refusal of lines that are not this module's work file: another module's names that
// module; true when it was refused so.
bool refuseOtherModulesWorkFile(Shell& m, const std::vector<std::string>& lines);
// L's refusal of lines that are no whole work file of this module: the file, and where and
// why (`problem`, from the module's reading), on the line or not on its first line.
bool refuseNotOwnWorkFile(Shell& m, const std::string& fullName, bool firstLine,
                          const std::string& problem);
// What the Load File screen could not take, and "Nothing was loaded."
void refuseToLoad(Shell& m, const std::vector<std::string>& why);
// The name S offers after a work file of that name (as typed) was loaded: that name, or for
// the recovery file the zone's own work file; and after an import of a server file: the work
// file of the zone's block, as import names it.
void workFileTaken(Shell& m, const std::string& name);
void importedZoneInHand(Shell& m);
std::string workFileName(const Shell& m, std::string_view name);
// Where a module finds the world the kit has compiled so far: the work directory, then the
// current directory (where C writes the server's files) when it is another.
std::vector<std::filesystem::path> compiledWorldDirectories(const Shell& m);

// The bytes of the file of that full name, all of them (a Ctrl-Z is a byte like any other);
// nothing when it cannot be read. Nothing is reported.
// With `failure`, the failure number of a name that cannot be read (0 when it could).
std::optional<std::string> hostFileBytes(std::string_view fullName, int* failure = nullptr);

}  // namespace qm
