#include "shell/zone_blocks.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "console/files.h"
#include "shell/work_files.h"

namespace qm {

namespace {

int lineCount(std::string_view text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

bool isWorkFileThere(const Shell& m, const std::string& name) {
  const ResolvedName resolved = resolveName(workFileName(m, name));
  struct stat st {};
  return resolved.failure == 0 && ::stat(resolved.path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Blocks run from 0 to the last one whose vnums the server can still hold.
constexpr int kLastBlock = 327;

}  // namespace

JoinedBlocks joinBlocks(const std::vector<BlockPart>& parts, std::string_view extension,
                        std::string_view endLine, std::string_view lineEnd) {
  JoinedBlocks joined;
  std::vector<std::size_t> order(parts.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return parts[a].block < parts[b].block; });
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

std::vector<NeighbourBlock> neighbourBlocks(const Shell& m, int block) {
  std::vector<NeighbourBlock> found;
  if (!m.blockWorkFile) return found;
  for (int b = block - 1; b >= 0; --b) {
    std::string name = m.blockWorkFile(b);
    if (!isWorkFileThere(m, name)) break;
    found.insert(found.begin(), {b, std::move(name)});
  }
  for (int b = block + 1; b <= kLastBlock; ++b) {
    std::string name = m.blockWorkFile(b);
    if (!isWorkFileThere(m, name)) break;
    found.push_back({b, std::move(name)});
  }
  return found;
}

std::string blocksOfferText(const Shell& m) {
  const std::optional<int> block = blockOf(m.settings.vnumBase);
  if (!block || !m.blockWorkFile) return "";
  const std::vector<NeighbourBlock> others = neighbourBlocks(m, *block);
  if (others.empty()) return "";
  const int lowest = std::min(*block, others.front().block);
  std::string names = others.front().name;
  if (others.size() == 2) names += " and " + others.back().name;
  if (others.size() > 2) names += " and " + std::to_string(others.size() - 1) + " more";
  return "(B)locks: compile " + names + " with this zone into " + std::to_string(lowest) +
         m.blockFileExtension;
}

void compileWithNeighbourBlocks(
    Shell& m, const std::function<void(const std::vector<NeighbourBlock>& others)>& compile) {
  const std::optional<int> block = blockOf(m.settings.vnumBase);
  const std::vector<NeighbourBlock> others =
      block ? neighbourBlocks(m, *block) : std::vector<NeighbourBlock>{};
  if (others.empty()) return refuseMenuKey(m);
  compile(others);
}

}  // namespace qm
