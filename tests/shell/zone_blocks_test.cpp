#include "shell/zone_blocks.h"

#include <gtest/gtest.h>

#include "support/test_drive.h"

namespace qm {
namespace {

using test::TestDrive;

TEST(ZoneBlocksJoin, PartsGoInBlockOrderAndSayWhereEachStarts) {
  const JoinedBlocks joined = joinBlocks({{41, "b", "#4100\r\nx\r\n"}, {40, "a", "#4000\r\n"}},
                                         ".obj", "$");
  EXPECT_EQ(joined.refusal, "");
  EXPECT_EQ(joined.text, "#4000\r\n#4100\r\nx\r\n$\r\n");
  EXPECT_EQ(joined.fileName, "40.obj");
  EXPECT_EQ(joined.firstLines, (std::vector<int>{2, 1}));
  // An empty block takes no line.
  const JoinedBlocks empty = joinBlocks({{7, "a", ""}, {8, "b", "#800\n"}}, ".mob", "$", "\n");
  EXPECT_EQ(empty.text, "#800\n$\n");
  EXPECT_EQ(empty.firstLines, (std::vector<int>{1, 1}));
  EXPECT_EQ(empty.fileName, "7.mob");
  const JoinedBlocks twice = joinBlocks({{3, "a", "#300\r\n"}, {3, "b", "#301\r\n"}}, ".obj", "$");
  EXPECT_EQ(twice.refusal, "a and b both hold block 3: a file has one entry a vnum");
  EXPECT_EQ(twice.text, "");
}

TEST(ZoneBlocksJoin, ABlockIsAWholeVnumBaseTheServerCanHold) {
  const struct {
    float base;
    std::optional<int> block;
  } cases[] = {{0, 0}, {327, 327}, {328, std::nullopt}, {-1, std::nullopt}, {2.5f, std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(blockOf(c.base), c.block) << c.base;
}

// The offer takes the unbroken run of blocks on either side: a gap ends it, and a name that is
// a directory is no work file.
TEST(ZoneBlocksOffer, TheBlocksBesideTheZoneUpToTheFirstGap) {
  test::ModuleFixture f;
  for (const char* name : {"zone38", "zone40", "zone41", "zone43"}) {
    TestDrive::writeFile(f.drive.workDir() / name, "x");
  }
  std::filesystem::create_directory(f.drive.workDir() / "zone42");
  const std::vector<NeighbourBlock> found = neighbourBlocks(f.m, 41);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].block, 40);
  EXPECT_EQ(found[0].name, "zone40");
  f.m.settings.vnumBase = 39;
  EXPECT_EQ(blocksOfferText(f.m), "(B)locks: compile zone38 and 2 more with this zone into 38.obj");
  f.m.settings.vnumBase = 42;  // a directory of the name is no work file of its own
  EXPECT_EQ(blocksOfferText(f.m), "(B)locks: compile zone40 and 2 more with this zone into 40.obj");
  f.m.settings.vnumBase = 39;
  TestDrive::writeFile(f.drive.workDir() / "zone37", "x");
  EXPECT_EQ(blocksOfferText(f.m),
            "(B)locks: compile zone37 and 3 more with this zone into 37.obj");
  f.m.settings.vnumBase = 45;
  EXPECT_EQ(blocksOfferText(f.m), "");
  f.m.blockWorkFile = nullptr;
  f.m.settings.vnumBase = 39;
  EXPECT_EQ(blocksOfferText(f.m), "");
}

// The blocks run from 0 to 327, the highest vnum base the server holds: a neighbour at either
// end is found, and none is looked for past them.
TEST(ZoneBlocksOffer, TheFirstAndLastBlocksAreNeighboursToo) {
  test::ModuleFixture f;
  for (const char* name : {"zone0", "zone1", "zone326", "zone327", "zone328"}) {
    TestDrive::writeFile(f.drive.workDir() / name, "x");
  }
  const auto blocks = [&](int block) {
    std::vector<int> found;
    for (const NeighbourBlock& b : neighbourBlocks(f.m, block)) found.push_back(b.block);
    return found;
  };
  EXPECT_EQ(blocks(326), std::vector<int>{327});
  EXPECT_EQ(blocks(327), std::vector<int>{326});
  EXPECT_EQ(blocks(1), std::vector<int>{0});
  EXPECT_EQ(blocks(0), std::vector<int>{1});
}

}  // namespace
}  // namespace qm
