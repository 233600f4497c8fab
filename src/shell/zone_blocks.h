// Zones of several blocks. A zone covers the vnums its zone file gives, which are often more
// than the hundred of one table: its entries then live in a work file per block (the hundred
// vnums of one vnum base), and the server's file of the zone is those blocks compiled into one,
// in vnum order, named after the lowest block. What every module shares of this is here: the
// join of compiled blocks, the words an import says when it wrote several, and the main menu's
// offer to compile the zone's other blocks found in the work directory with the one in memory.
//
// Layer: the shell; the join itself is the command lines' too (cli/block_join.h). A module
// brings what it knows: how its work files are named, and the text
// of its entries.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/block_join.h"
#include "shell/shell.h"

namespace qm {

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
