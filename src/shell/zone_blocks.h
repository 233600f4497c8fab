// Zones of several blocks. A zone covers the vnums its zone file gives, which are often more
// than the hundred of one table: its entries then live in a work file per block (the hundred
// vnums of one vnum base), and the server's file of the zone is those blocks compiled into one,
// in vnum order, named after the lowest block. What every module shares of this is here: the
// join of compiled blocks, the words an import says when it wrote several, and the main menu's
// offer to compile the zone's other blocks found in the work directory with the one in memory.
//
// Layer: the shell. A module brings what it knows: how its work files are named, and the text
// of its entries.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/shell.h"

namespace qm {

// One work file's part of the zone's file: its block and its entries as the server's file
// spells them, each line ended, without the file's end line.
struct BlockPart {
  int block = 0;
  std::string source;  // the work file, as messages name it
  std::string entries;
};

struct JoinedBlocks {
  std::string text;             // the parts in vnum order, then the end line
  std::string fileName;         // the lowest block's number and the extension: "40.obj"
  std::vector<int> firstLines;  // for each part as given, the line of the text it starts on
  std::string refusal;          // why the parts make no one file; empty when they do
};
// Joins the parts (in any order) into the zone's file; two parts of one block are refused.
JoinedBlocks joinBlocks(const std::vector<BlockPart>& parts, std::string_view extension,
                        std::string_view endLine, std::string_view lineEnd = "\r\n");

// The block of a vnum base, when it is a whole number a work file can be named after.
std::optional<int> blockOf(float vnumBase);

// What an import that wrote the work files of several blocks of one file says after them: that
// the server's index names one file, and how the blocks become that file again.
std::vector<std::string> severalBlocksNotice(std::string_view program,
                                             const std::vector<std::string>& workFiles,
                                             std::string_view serverFile);

// The work files of the blocks beside `block` in the work directory, as the module names them
// (`Shell::blockWorkFile`): the unbroken run of blocks below and above it that have one, in
// block order.
struct NeighbourBlock {
  int block = 0;
  std::string name;  // the bare name in the work directory
};
std::vector<NeighbourBlock> neighbourBlocks(const Shell& m, int block);

// The main menu's key that compiles the zone's other blocks with the one in memory: the
// module's compile handed the blocks beside it, or the key refused when there are none.
void compileWithNeighbourBlocks(
    Shell& m, const std::function<void(const std::vector<NeighbourBlock>& others)>& compile);

// The main menu's row of the offer, when there is something to offer; empty otherwise.
std::string blocksOfferText(const Shell& m);

}  // namespace qm
