// Grades what the reader found, and what the server makes of each entry's content:
// errors stop its boot, warnings it logs or gets quietly wrong, notes are legal but
// probably not meant.
#pragma once

#include <vector>

#include "objfile/diagnostic.h"
#include "objfile/object_file.h"
#include "objfile/reader.h"
#include "worldfile/world_index.h"

namespace qm::objfile {

// The server assumes ascending vnums over all the files of its index: the check carries
// the vnums from one file to the next when they are checked in the index's order.
using worldfile::VnumOrder;

// Every problem of one file, in line order.
std::vector<Diagnostic> checkObjectFile(const ObjectFile& file, VnumOrder& order);
std::vector<Diagnostic> checkObjectFile(const ObjectFile& file);

// checkObjectFile(readObjectFile(bytes, name), order) in one pass that holds one entry at a
// time: the same problems, in the same order, in the room of one entry however long the file.
// `also`, when given, sees each entry after it was judged (for what other checks need of it).
std::vector<Diagnostic> checkObjectBytes(std::string_view bytes, std::string_view name,
                                         VnumOrder& order, const EntrySink* also = nullptr,
                                         int* endLine = nullptr);

}  // namespace qm::objfile
