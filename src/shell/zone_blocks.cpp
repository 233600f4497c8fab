/*
 * Looks in the work directory for the blocks that adjoin the one in memory and offers to compile
 * them together with it. The menu's row and the key behind it each search again through
 * neighbourBlocks, so the key acts on the files there when it is pressed, not on those the row
 * named.
 */
#include "shell/zone_blocks.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "console/files.h"
#include "shell/work_files.h"

namespace qm {

namespace {

// A directory of that name does not count, and a name that does not resolve is never passed to
// stat.
bool isWorkFileThere(const Shell& m, const std::string& name) {
  const ResolvedName resolved = resolveName(workFileName(m, name));
  struct stat st {};
  return resolved.failure == 0 && ::stat(resolved.path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::vector<NeighbourBlock> neighbourBlocks(const Shell& m, int block) {
  std::vector<NeighbourBlock> found;
  if (!m.blockWorkFile) return found;
  // Both searches stop at the first gap. For block 30 with files for 28, 29, 31 and 33 the result
  // is 28, 29, 31; inserting at the front keeps the lower ones ascending.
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
  // The first neighbour is the lowest of them but may lie above this block: 30 with 31 and 32
  // gives 30, while 30 with 29 gives 29.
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
