// An item's affects file in the work directory, read and written whole.
#pragma once

#include <string>
#include <vector>

#include "object/store/object_module.h"

namespace qm {

// The host has no such file; an item without one simply has nothing in it yet.
bool affectsFileExists(const ObjectModule& m, const std::string& bareName);

enum class AffectsRead {
  read,    // the lines are those of the file
  none,    // no file to read: the item names none, or the one it names is not there
  failed,  // the file is there and could not be read; the trap has said why
};
// The lines of the item's affects file, read as file `fileNo`.
AffectsRead readItemAffects(ObjectModule& m, int item, int fileNo, std::vector<std::string>& lines);

// Writes the lines as the item's affects file under the bare name, as file `fileNo`; the
// item names the file once it is written. False when it could not be written (reported).
bool writeItemAffects(ObjectModule& m, int item, const std::string& bareName, int fileNo,
                      const std::vector<std::string>& lines);

// Writes the lines as an affects file of the work directory, as file `fileNo`.
bool writeAffectsFile(ObjectModule& m, const std::string& bareName, int fileNo,
                      const std::vector<std::string>& lines);

// An item that names no affects file while one of its vnum's name is there (left by a run
// whose table was never saved): the question whether to take that file in, under the screen
// title in force; y names it.
void offerUnnamedAffectsFile(ObjectModule& m, int item);

// Item `from` copied onto item `to`, its affects file (extra descriptions and affects) copied
// under the vnum name of `to`. False when that file could not be read or written (reported);
// the table is then as it was.
bool copyItem(ObjectModule& m, int from, int to);

// C's copy from the world: the world's object of that vnum, read from the world's file that
// holds it as an import reads it, put at item `to` with its affects file (extra descriptions
// and affects) under the vnum name of `to`; false with why (or after the trap's report) when
// it could not be. The table is then as it was.
bool copyWorldItem(ObjectModule& m, long long vnum, int to, std::string& why);

// Whether the affects file of that name holds exactly these lines, as the kit writes them.
bool affectsFileHolds(const ObjectModule& m, const std::string& bareName,
                      const std::vector<std::string>& lines);

}  // namespace qm
