/*
 * Pins down the text the zone writer makes and its agreement with the reader. The first tests
 * build a Zone by hand and compare the written text or lines with literals. The round trips then
 * go both ways: a built zone is written, read back and written again, and a hand-written text is
 * read, written and read again. A shared helper compares the commands and the comment lines on the
 * way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zonfile/zone_fixture.h"
#include "zonfile/checker.h"
#include "zonfile/reader.h"
#include "zonfile/writer.h"

namespace qm::zonfile {
namespace {

// The third number defaults to 0 because G and R commands are written with two numbers only, as in
// "G 1 3010 10".
Command cmd(char letter, int ifFlag, int a1, int a2, int a3 = 0) {
  Command c;
  c.letter = letter;
  c.ifFlag = ifFlag;
  c.args = {a1, a2, a3};
  return c;
}

TEST(ZoneWriter, WritesEachCommandInColumnOneWithWhatItLoads) {
  Zone z;
  z.number = 30;
  z.name = "The Test Grounds";
  z.bottom = 3000;
  z.top = 3099;
  z.lifespan = 30;
  z.resetMode = 2;
  // Each letter appears once, with a second O for room -1, which is written as "nowhere". Object
  // 3099 has no name in the fixture's world, so its number stands in: "object 3099".
  z.commands = {cmd('M', 0, 3000, 1, 3001), cmd('G', 1, 3010, 10), cmd('E', 1, 3020, 10, 16),
                cmd('O', 0, 3030, 1, 3005), cmd('P', 1, 3031, 5, 3030), cmd('D', 0, 3001, 0, 2),
                cmd('R', 0, 3005, 3032),    cmd('O', 0, 3099, 1, -1)};
  // A comment of the command's own replaces the words made from the names: the chest's line ends
  // in the text set here, while the keeper's line gets "the keeper" from the world.
  z.commands[0].commentLines = {"* the keeper and his things"};
  z.commands[3].comment = "the chest the keeper guards";
  // This one has no star, and the expected text shows the writer putting "* " before it, so that
  // it reads back as a comment line.
  z.endComments = {"last words"};
  const std::string expected =
      "#30\n"
      "The Test Grounds~\n"
      "3000 3099 30 2\n"
      "* the keeper and his things\n"
      "M 0 3000 1 3001\tthe keeper\n"
      "G 1 3010 10\ta loaf\n"
      "E 1 3020 10 16\ta long sword: wielded\n"
      "O 0 3030 1 3005\tthe chest the keeper guards\n"
      "P 1 3031 5 3030\ta coin into a chest\n"
      "D 0 3001 0 2\tnorth door of The Gate: closed and locked\n"
      "R 0 3005 3032\ta bone from The Store\n"
      "O 0 3099 1 -1\tobject 3099, nowhere\n"
      "* last words\n"
      "S\n"
      "$\n";
  const WorldFacts world = testing::world();
  EXPECT_EQ(zoneFileText(z, world.names()), expected);
}

TEST(ZoneWriter, KeepsControlBytesOutOfTheFile) {
  Zone z;
  z.name = "Two\nlines";
  z.commands = {cmd('M', 0, 1, 1, 1)};
  // The literal is split because a hex escape takes in as many hex digits as follow: "\x7Fc" would
  // be read as one escape with the c in it.
  z.commands[0].comment = "a\rb\x7F" "c";
  z.commands[0].commentLines = {"*one\ntwo"};
  const std::vector<std::string> lines = zoneLines(z);
  EXPECT_EQ(lines[1], "Two lines~");
  EXPECT_EQ(lines[3], "*one two");
  EXPECT_EQ(lines[4], "M 0 1 1 1\ta b c");
}

// Every kind, if-flags of both values, comments of both sorts, a range of more than 100 rooms
// with gaps between the vnums the commands name, and more than 1,000 commands.
Zone largeZone() {
  Zone z;
  z.number = 54;
  z.name = "The Long Road";
  z.bottom = 5400;
  z.top = 5699;
  z.lifespan = 120;
  z.resetMode = 1;
  // Seven commands a turn make 1,050. The last turn has room 5698, and room + 1 is 5699, the
  // zone's top.
  for (int k = 0; k < 150; ++k) {
    const int room = 5400 + k * 2;
    z.commands.push_back(cmd('M', k % 7 == 0 ? 1 : 0, 5400 + k, 1, room));
    z.commands.back().commentLines = {"* stop " + std::to_string(k)};
    z.commands.push_back(cmd('G', 1, 5400 + k, 5));
    z.commands.push_back(cmd('E', 1, 5550 + k % 40, 3, k % 18));
    z.commands.push_back(cmd('O', k % 3 == 0, 5600 + k % 90, 1, room + 1));
    z.commands.back().comment = "builder's words " + std::to_string(k);
    // The container is the object the O just before it loaded. Those run from 5600 to 5689, so
    // 5690 is never put into itself.
    z.commands.push_back(cmd('P', k % 2, 5690, 2, 5600 + k % 90));
    z.commands.push_back(cmd('D', 0, room, k % 6, k % 3));
    z.commands.push_back(cmd('R', 0, room + 1, 5601));
  }
  z.endComments = {"* the end of the road"};
  z.headerComments = {"* a zone of more than a hundred rooms"};
  return z;
}

void expectSameCommands(const Zone& a, const Zone& b) {
  // A failed ASSERT leaves only this helper, not the test that called it, but it keeps the loop
  // from indexing past the shorter list.
  ASSERT_EQ(a.commands.size(), b.commands.size());
  for (std::size_t i = 0; i < a.commands.size(); ++i) {
    SCOPED_TRACE(i);
    // The comment after a command is not compared here, because one left empty comes back filled:
    // the first M of the large zone returns with "mobile 5400".
    EXPECT_TRUE(a.commands[i].sameAs(b.commands[i]));
    EXPECT_EQ(a.commands[i].commentLines, b.commands[i].commentLines);
  }
  EXPECT_EQ(a.endComments, b.endComments);
  EXPECT_EQ(a.headerComments, b.headerComments);
}

TEST(ZoneRoundTrip, WrittenZonesReadBackCommandByCommandInBothLineEnds) {
  const Zone z = largeZone();
  ASSERT_GT(z.commands.size(), 1000u);
  for (const char* eol : {"\n", "\r\n"}) {
    SCOPED_TRACE(eol[0] == '\r' ? "CR LF" : "LF");
    const std::string text = zoneFileText(z, {}, eol);
    const ZoneFile once = readZoneFile(text, "54.zon");
    EXPECT_TRUE(once.diagnostics.empty());
    EXPECT_EQ(once.zone.number, 54);
    EXPECT_EQ(once.zone.name, "The Long Road");
    EXPECT_EQ(once.zone.bottom, 5400);
    EXPECT_EQ(once.zone.top, 5699);
    EXPECT_EQ(once.zone.lifespan, 120);
    EXPECT_EQ(once.zone.resetMode, 1);
    expectSameCommands(z, once.zone);
    // Read and written again, the file is the same to the byte: the comments it wrote came
    // back as the commands' own.
    EXPECT_EQ(zoneFileText(once.zone, {}, eol), text);
    // Index 3 is the O of the first turn, whose comment was set by hand; index 0 had none, and
    // with no names given the writer fell back on the vnum.
    EXPECT_EQ(once.zone.commands[3].comment, "builder's words 0");
    EXPECT_EQ(once.zone.commands[0].comment, "mobile 5400");
  }
}

TEST(ZoneRoundTrip, AStoreLikeFileKeepsItsCommentsAndLines) {
  const std::string text =
      "* The grounds, by hand\n"
      "#30\n"
      "The Test Grounds~\n"
      "3000 3099 30 2\n"
      "* the keeper\n"
      "M 0 3000 1 3001 \t  the keeper (by the gate)\n"
      "\n"
      "G 1 3010 10\n"
      "   * his sword\n"
      "E 1 3020 10 16 sword\n"
      "S\n"
      "$\n";
  const ZoneFile f = readZoneFile(text, "30.zon");
  // The streamed part runs only when the assertion fails, so diagnostics[0] is never taken from an
  // empty list.
  ASSERT_TRUE(f.diagnostics.empty()) << compilerLine(f.diagnostics[0]);
  ASSERT_EQ(f.zone.commands.size(), 3u);
  EXPECT_EQ(f.numberLine, 2);
  EXPECT_EQ(f.zone.headerComments, std::vector<std::string>{"* The grounds, by hand"});
  // Lines count from 1 and comment lines count too: the opening comment is 1, the number 2, the
  // keeper's comment 5 and his command 6.
  EXPECT_EQ(f.zone.commands[0].line, 6);
  EXPECT_EQ(f.zone.commands[0].commentLines, std::vector<std::string>{"* the keeper"});
  EXPECT_EQ(f.zone.commands[0].comment, "the keeper (by the gate)");
  EXPECT_TRUE(f.zone.commands[1].comment.empty());
  EXPECT_EQ(f.zone.commands[2].commentLines, std::vector<std::string>{"* his sword"});
  EXPECT_EQ(f.zone.commands[2].comment, "sword");
  EXPECT_EQ(f.counted, 4);
  EXPECT_EQ(f.actual, 4);
  const ZoneFile again = readZoneFile(zoneFileText(f.zone), "30.zon");
  expectSameCommands(f.zone, again.zone);
  EXPECT_TRUE(checkZoneFile(again).empty());
}

TEST(ZoneRoundTrip, NumbersBeyondAnIntAreKeptAsTheServerKeepsThem) {
  // 4294967326 is 2^32 + 30, so its low 32 bits give the lifespan of 30 expected below.
  const ZoneFile f = readZoneFile(
      "#30\nX~\n3000 3099 4294967326 2\nM 0 3000 99999999999 3001\nS\n$\n", "30.zon");
  EXPECT_EQ(f.zone.lifespan, 30);
  ASSERT_EQ(f.zone.commands.size(), 1u);
  // strtol saturates at the long's top, and the int keeps its low 32 bits.
  EXPECT_EQ(f.zone.commands[0].args[1], heldInt(99999999999LL));
}

}  // namespace
}  // namespace qm::zonfile
