// Reads an object file the way the server's loader does. It never stops at the first
// problem and takes any bytes at all: whatever the file holds, it returns the entries it
// could read and the problems of form it met, each with its line.
#pragma once

#include <string_view>

#include "objfile/object_file.h"

namespace qm::objfile {

// `name` is the file's name as the problems should show it.
ObjectFile readObjectFile(std::string_view bytes, std::string_view name);

// A file's bytes as a builder may see them in a problem: control bytes written as \xNN,
// a long text cut short with "...".
std::string quoteBytes(std::string_view bytes);

}  // namespace qm::objfile
