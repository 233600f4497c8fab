/*
 * Joins the entries of several work files into one text ordered by block, noting the line where
 * each part begins so that a line of the result can be traced to its source. Two parts with the
 * same block stop the join before any text is built. The same file turns a vnum base into a block
 * number and words the notice about an import of several blocks.
 */
#include "cli/block_join.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace qm {

namespace {

int lineCount(std::string_view text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

JoinedBlocks joinBlocks(const std::vector<BlockPart>& parts, std::string_view extension,
                        std::string_view endLine, std::string_view lineEnd) {
  JoinedBlocks joined;
  std::vector<std::size_t> order(parts.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return parts[a].block < parts[b].block; });
  // After the sort equal blocks are neighbours, so one pass finds them.
  for (std::size_t i = 1; i < order.size(); ++i) {
    const BlockPart& a = parts[order[i - 1]];
    const BlockPart& b = parts[order[i]];
    if (a.block == b.block) {
      joined.refusal = a.source + " and " + b.source + " both hold block " +
                       std::to_string(a.block) + ": a file has one entry a vnum";
      return joined;
    }
  }
  joined.firstLines.assign(parts.size(), 1);
  int line = 1;
  for (std::size_t i : order) {
    // Indexed by the part's place as given: block 41 with three lines, then block 40 with five,
    // gives 6 and 1.
    joined.firstLines[i] = line;
    joined.text += parts[i].entries;
    line += lineCount(parts[i].entries);
  }
  joined.text += std::string(endLine) + std::string(lineEnd);
  if (!order.empty()) {
    joined.fileName = std::to_string(parts[order.front()].block) + std::string(extension);
  }
  return joined;
}

std::optional<int> blockOf(float vnumBase) {
  // The negated form also refuses NaN, and the range is tested before the cast, which would be
  // undefined for a value no int can hold.
  if (!(vnumBase >= 0 && vnumBase <= kLastBlock) || std::floor(vnumBase) != vnumBase) {
    return std::nullopt;
  }
  return static_cast<int>(vnumBase);
}

std::vector<std::string> severalBlocksNotice(std::string_view program,
                                             const std::vector<std::string>& workFiles,
                                             std::string_view serverFile) {
  std::string names;
  for (const std::string& name : workFiles) names += " " + name;
  return {std::string(serverFile) + " holds the vnums of " + std::to_string(workFiles.size()) +
              " blocks, a work file each; the server's index names one file, made again by:",
          "  " + std::string(program) + " --compile" + names + " -o " + std::string(serverFile),
          "  (or on the screens: load one of them, then B on the main menu)"};
}

}  // namespace qm
