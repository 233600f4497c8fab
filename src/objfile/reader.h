// Reads an object file the way the server's loader does. It never stops at the first
// problem and takes any bytes at all: whatever the file holds, it returns the entries it
// could read and the problems of form it met, each with its line.
#pragma once

#include <functional>
#include <string_view>

#include "objfile/object_file.h"

namespace qm::objfile {

// `name` is the file's name as the problems should show it.
ObjectFile readObjectFile(std::string_view bytes, std::string_view name);

// The same reading, each entry handed to `sink` as soon as it is read instead of kept: the
// file returned holds the problems and the end line but no entries, so a file of any length
// is read in the room of one entry. The entry handed over lives until the sink returns.
using EntrySink = std::function<void(const ObjectEntry&)>;
ObjectFile readObjectFile(std::string_view bytes, std::string_view name, const EntrySink& sink);

}  // namespace qm::objfile
