// The join of a zone's blocks into the server's one file of the zone, and the words an import
// says when it wrote several blocks: for the screens and the command lines alike.
//
// Layer: the command-line helpers; over the standard library only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// Blocks run from 0 to the last one whose vnums the server can still hold.
inline constexpr int kLastBlock = 327;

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

}  // namespace qm
