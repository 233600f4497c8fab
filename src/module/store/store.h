// Work files and the object-file compiler.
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
