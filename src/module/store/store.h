// The object module's store: its state (object_module.h), the object table, work files and
// the object-file compiler.
//
// Layer: the store of the object module, over the shell (module/shell/) and the console model;
// it draws through the shell's frame only and includes nothing of the editor or the top.
#pragma once

#include <string>
#include <string_view>

#include "module/store/object_module.h"

namespace qm {

std::string workFileName(const ObjectModule& m, std::string_view name);
void saveWorkFile(ObjectModule& m);
void loadWorkFile(ObjectModule& m);

void compileObjectFile(ObjectModule& m);
void copyAffects(ObjectModule& m, int item);

}  // namespace qm
