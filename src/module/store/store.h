// Work files and the object-file compiler.
#pragma once

#include <string>
#include <string_view>

#include "module/module.h"

namespace qm {

std::string workFileName(const Module& m, std::string_view name);
void saveWorkFile(Module& m);
void loadWorkFile(Module& m);

void compileObjectFile(Module& m);
void copyAffects(Module& m, int item);

}  // namespace qm
