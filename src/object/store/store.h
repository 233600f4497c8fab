// The object module's store: its state (object_module.h), the object table, work files and
// the object-file compiler.
//
// Layer: the store of the object module, over the shell (shell/), the object-file
// format (objfile/) and the console model; it draws through the shell's frame only and includes
// nothing of the editor or the top.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "object/store/object_module.h"
#include "objfile/diagnostic.h"
#include "objfile/writer.h"

namespace qm {

void saveWorkFile(ObjectModule& m);
void loadWorkFile(ObjectModule& m);
// A work file's lines read into a table, as loading reads them; false when it is too short.
bool parseWorkFile(const std::vector<std::string>& lines, float& vnumBase, ObjectTable& table);
// Whether the lines start as a work file does: the zone's number, then the first item's in-use
// number, each a number line alone (any other file of as many lines would fill a table with
// nonsense).
bool startsAsWorkFile(const std::vector<std::string>& lines);
// The work file's shape all through: the zone's number, then each of the 100 items' in-use
// number at the head of its 16 lines. The first line (from 1) that breaks it; 0 for none.
int lineOutOfShape(const std::vector<std::string>& lines);

// C: the zone in memory into its object file, checked. An affects file named that cannot be
// read keeps the earlier file as it was, with a report naming each.
void compileObjectFile(ObjectModule& m);
// B: the same with the zone's other blocks, whose work files are in the work directory, into
// the one object file of the lowest block.
void compileZoneBlocks(ObjectModule& m);
// Item n's fields as its entry of the object file spells them (its affects apart).
objfile::EntryFields entryFields(const ObjectRecord& record, float vnumBase, int item);

}  // namespace qm
