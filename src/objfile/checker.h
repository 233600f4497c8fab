// Grades what the reader found, and what the server makes of each entry's content:
// errors stop its boot, warnings it logs or gets quietly wrong, notes are legal but
// probably not meant.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "objfile/diagnostic.h"
#include "objfile/object_file.h"

namespace qm::objfile {

// The server assumes ascending vnums over all the files of its index: the check carries
// the last vnum from one file to the next when they are checked in the index's order.
struct VnumOrder {
  std::optional<long long> last;
  std::string file;
  int line = 0;
};

// Every problem of one file, in line order.
std::vector<Diagnostic> checkObjectFile(const ObjectFile& file, VnumOrder& order);
std::vector<Diagnostic> checkObjectFile(const ObjectFile& file);

}  // namespace qm::objfile
