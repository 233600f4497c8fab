// Work files and the object-file compiler.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "module/module.h"
#include "objfile/diagnostic.h"
#include "objfile/writer.h"

namespace qm {

std::string workFileName(const Module& m, std::string_view name);
void saveWorkFile(Module& m);
void loadWorkFile(Module& m);

void compileObjectFile(Module& m);
// The affect lines of item n, read from its affects file for its entry.
std::vector<std::string> copyAffects(Module& m, int item);
// Item n's fields as its entry of the object file spells them (its affects apart).
objfile::EntryFields entryFields(const ObjectRecord& record, float vnumBase, int item);
// The problems the check found in a compiled file, a screen at a time, until ENTER.
void showCompileReport(Module& m, const std::string& fileName,
                       const std::vector<objfile::Diagnostic>& problems);

}  // namespace qm
