// Reads an object file the way the server's loader does. It never stops at the first
// problem and takes any bytes at all: whatever the file holds, it returns the entries it
// could read and the problems of form it met, each with its line.
#pragma once

#include <string_view>

#include "objfile/object_file.h"

namespace qm::objfile {

// `name` is the file's name as the problems should show it.
ObjectFile readObjectFile(std::string_view bytes, std::string_view name);

}  // namespace qm::objfile
