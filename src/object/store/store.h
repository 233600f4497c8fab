// The object module's store: its state (object_module.h), the object table, work files and
// the object-file compiler.
//
// Layer: the store of the object module, over the shell (shell/), the object-file
// format (objfile/) and the console model; it draws through the shell's frame only and includes
// nothing of the editor or the top.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "object/store/object_module.h"
#include "objfile/diagnostic.h"
#include "objfile/writer.h"

namespace qm {

void saveWorkFile(ObjectModule& m);
void loadWorkFile(ObjectModule& m);
// A work file's lines read into a table, as loading reads them; false when it is too short.
bool parseWorkFile(const std::vector<std::string>& lines, float& vnumBase, ObjectTable& table);

void compileObjectFile(ObjectModule& m);
// The affect lines of item n, read from its affects file for its entry.
std::vector<std::string> copyAffects(ObjectModule& m, int item);
// Item n's fields as its entry of the object file spells them (its affects apart).
objfile::EntryFields entryFields(const ObjectRecord& record, float vnumBase, int item);
// The problems the check found in a compiled file, a screen at a time, until ENTER.
void showCompileReport(Shell& m, const std::string& fileName,
                       const std::vector<objfile::Diagnostic>& problems);

}  // namespace qm
