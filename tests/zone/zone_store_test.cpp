/*
 * Checks the ways a zone travels between memory and disk: as the lines of a work file, as a zone
 * file compiled for the server, and back again through loading. The ZoneWorkFile tests hand lines
 * straight from the writer to the parser, with no screen in between. The ZoneStore tests run the
 * module's commands on the fixture's `m`, and the answers and keys must be queued on `con` before
 * the call that asks for them. Results are then read from the drive, from m.menuMessage and from
 * the screens `con` kept.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "support/file_size_limit.h"
#include "zone/store/store.h"
#include "zone/store/zone_files.h"
#include "zone/zone_module_fixture.h"
#include "zonfile/writer.h"

namespace qm {
namespace {

using zonfile::Command;
using zonfile::Zone;

// The text comes from the fixture directory, and "30.zon" is the name handed to the reader with
// it. Only the zone is kept; the reader's diagnostics are dropped.
Zone grounds() {
  return zonfile::readZoneFile(test::TestDrive::readFile(test::kZoneFixtures / "grounds.zon"),
                               "30.zon")
      .zone;
}

// Comment lists are stored behind their count, so the "2" before the keeper lines tells how many
// of the following lines are text and not commands. After a command come that count, those lines
// and its trailing comment, which stays as an empty line when there is none.
TEST(ZoneWorkFile, HoldsTheHeaderTheCommandsAndEveryCommentInLinesABuilderReads) {
  Zone z;
  z.number = 30;
  z.name = "The Grounds";
  z.bottom = 3000;
  z.top = 3099;
  z.lifespan = 15;
  z.resetMode = 1;
  z.headerComments = {"* top"};
  Command m;
  m.letter = 'M';
  m.args = {3000, 1, 3001};
  m.commentLines = {"* the keeper", "* at the gate"};
  m.comment = "keeper";
  Command g;
  g.letter = 'G';
  // A G has three numbers in a zone file, but the work file writes four for it as well: the unused
  // args[2] is the closing 0 of "G 1 3010 10 0".
  g.ifFlag = 1;
  g.args = {3010, 10, 0};
  z.commands = {m, g};
  z.endComments = {"* end"};
  EXPECT_EQ(zoneWorkFileLines(z),
            (std::vector<std::string>{"Quillmere zone work file", "30", "The Grounds",
                                      "3000 3099 15 1", "1", "* top", "2", "M 0 3000 1 3001", "2",
                                      "* the keeper", "* at the gate", "keeper", "G 1 3010 10 0",
                                      "0", "", "1", "* end"}));
}

TEST(ZoneWorkFile, ReadsBackWhatItWroteToTheLast) {
  for (const Zone& z : {grounds(), freshZone(7), Zone{}}) {
    Zone back;
    ZoneWorkFileProblem problem;
    ASSERT_TRUE(parseZoneWorkFile(zoneWorkFileLines(z), back, problem)) << problemLine(problem);
    EXPECT_EQ(back.commands.size(), z.commands.size());
    for (std::size_t i = 0; i < z.commands.size(); ++i) {
      EXPECT_EQ(back.commands[i].commentLines, z.commands[i].commentLines);
      EXPECT_EQ(back.commands[i].comment, z.commands[i].comment);
      EXPECT_TRUE(back.commands[i].sameAs(z.commands[i]));
    }
    // Comparing the written lines also covers what the loop passes over: the zone's number, name,
    // header numbers and the comments at both ends.
    EXPECT_EQ(zoneWorkFileLines(back), zoneWorkFileLines(z));
  }
}

TEST(ZoneWorkFile, RefusesWhatSavingNeverWritesAndSaysWhere) {
  const std::vector<std::string> sound = zoneWorkFileLines(grounds());
  auto with = [&](std::size_t at, const std::string& text) {
    std::vector<std::string> l = sound;
    l[at] = text;
    return l;
  };
  std::vector<std::string> full = {"Quillmere zone work file",  "1", "Z", "100 199 30 2", "0",
                                   std::to_string(kMaxCommands)};
  // Three lines go in per command: the command, its count of 0 comment lines and the empty
  // trailing comment. The "0" added last is the count of end comments.
  for (int i = 0; i < kMaxCommands; ++i) full.insert(full.end(), {"R 0 100 5 0", "0", ""});
  full.insert(full.end(), {"0"});
  std::vector<std::string> tooMany = full;
  tooMany[5] = std::to_string(kMaxCommands + 1);
  tooMany.insert(tooMany.end() - 1, {"R 0 100 5 0", "0", ""});
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    int line;  // 0: read
    std::string words;
  } cases[] = {
      {"the work file as saved", sound, 0, ""},
      {"1000 commands", full, 0, ""},
      {"1001 commands", tooMany, 6, "the number of commands: 1001 is not from 0 to 1000"},
      {"a mobile work file", {"Quillmere mobile work file"}, 1, "its first line is not"},
      {"empty", {}, 1, "its first line is not"},
      {"a zone number with a word", with(1, "30a"), 2, "the zone's number: \"30a\""},
      {"three numbers of four", with(3, "3000 3099 30"), 4, "is not as saving writes it"},
      {"two blanks", with(3, "3000  3099 30 2"), 4, "is not as saving writes it"},
      {"a letter for a blank", with(3, "3000x3099 30 2"), 4, "is not as saving writes it"},
      {"a blank at the end", with(3, "3000 3099 30 2 "), 4, "is not as saving writes it"},
      {"a letter of none of the seven", with(7, "X 0 3000 1 3001"), 8, "the command: \"X 0"},
      {"a command of four numbers", with(7, "M 0 3000 1"), 8, "the command"},
      {"a number beyond an int", with(7, "M 0 3000 1 9999999999"), 8, "the command"},
      {"cut short", std::vector<std::string>(sound.begin(), sound.begin() + 9), 10,
       "the file ends"},
      {"more after the end",
       [&] {
         // The line expected is sound.size(), the last one that belongs to the work file, and not
         // the stray line after it.
         auto l = sound;
         l.push_back("M 0 1 1 1");
         return l;
       }(),
       static_cast<int>(sound.size()), "more follows"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Zone z;
    ZoneWorkFileProblem problem;
    const bool read = parseZoneWorkFile(c.lines, z, problem);
    if (c.line == 0) {
      EXPECT_TRUE(read) << problemLine(problem);
      continue;
    }
    EXPECT_FALSE(read);
    EXPECT_EQ(problem.line, c.line) << problemLine(problem);
    EXPECT_NE(problemLine(problem).find(c.words), std::string::npos) << problemLine(problem);
  }
}

class ZoneStore : public ::testing::Test, public test::ZoneFixture {
 protected:
  // Whether any screen shown, the last one included, held the text on some row.
  bool shown(const std::string& text) const {
    std::vector<Screen> screens = con.frames;
    screens.push_back(con.screen());
    for (const Screen& s : screens) {
      // Rows are searched one at a time, so a text broken over two rows is not found; pass a piece
      // short enough to stay on one.
      for (int r = 1; r <= 25; ++r) {
        if (s.rowText(r).find(text) != std::string::npos) return true;
      }
    }
    return false;
  }
};

TEST_F(ZoneStore, CompileWritesTheZoneFileAndReportsWhatTheWorldLacks) {
  placeWorld();
  loadGrounds();
  compileZoneFile(m);
  const std::string file = test::TestDrive::readFile(drive.programDir() / "30.zon");
  EXPECT_EQ(file, zonfile::zoneFileText(m.zone, knownWorld(m).names(), "\r\n"));
  // The comparison above uses the same writer on both sides, so this line pins the P command's
  // bytes independently of it.
  EXPECT_NE(file.find("P 1 3031 5 3030\ta coin into a chest\r\n"), std::string::npos);
  EXPECT_EQ(con.keysLeft(), 0u);  // clean: no report to read
  EXPECT_EQ(m.menuMessage, "Compiled C:\\QMW\\30.zon: 10 commands, no problems.");

  // A command naming an object no file beside it holds: without a world that is only noted,
  // and a note alone brings no report.
  m.zone.commands[1].args[0] = 3011;
  compileZoneFile(m);
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_EQ(m.menuMessage, "Compiled C:\\QMW\\30.zon: 10 commands, 0 errors, 0 warnings, 1 note.");
}

// A compile whose file cannot be finished (the disk full when the last of it is written) is
// no compile: the server's file stays as it was, and nothing of the new one is left.
TEST_F(ZoneStore, ACompileThatFailsOnItsWayIsNotCompiled) {
  loadGrounds();
  compileZoneFile(m);
  const std::string earlier = test::TestDrive::readFile(drive.programDir() / "30.zon");
  // The changed name makes the second compile's bytes differ from the first's; with equal bytes, a
  // file wrongly replaced would go unnoticed below.
  m.zone.name = "The Grounds Again";
  // The first compile left its own message and screens, which would otherwise answer for the
  // second one.
  m.menuMessage.clear();
  con.frames.clear();
  {
    test::FileSizeLimit limit(64);
    compileZoneFile(m);
  }
  EXPECT_NE(m.menuMessage.rfind("Compiled", 0), 0u) << m.menuMessage;
  EXPECT_TRUE(shown("Disk Full"));
  EXPECT_EQ(test::TestDrive::readFile(drive.programDir() / "30.zon"), earlier);
  EXPECT_FALSE(m.files.isOpen(1));
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(drive.programDir())) {
    names.push_back(e.path().filename().string());
  }
  // directory_iterator gives names in no fixed order, so they are sorted before the comparison.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"30.zon", "WORK"})) << "a temporary was left";
}

TEST_F(ZoneStore, CompileAgainstTheWorldSetReportsWhatTheWorldLacks) {
  placeWorldDirectory();
  loadGrounds();
  // Each compile into the program directory, as typed, not into the world offered.
  con.answer("30.zon");
  compileZoneFile(m);
  EXPECT_EQ(con.keysLeft(), 0u);  // clean against the world
  // The shared report says what the server does.
  m.zone.commands[1].args[0] = 3011;
  con.answer("30.zon").key("\r");
  compileZoneFile(m);
  EXPECT_TRUE(con.everShowed(5, "Checked 30.zon: 0 errors, 1 warning, 0 notes."));
  EXPECT_TRUE(shown("the world holds no object 3011"));
  // A world set that is not there is said, and the check goes on without it.
  m.settings.spareText1 = (drive.programDir() / "none").string();
  con.answer("30.zon").key("\r");
  // Object 3011 is still in the zone, and both queued inputs must be used up: the file name and
  // the Return that leaves the report.
  compileZoneFile(m);
  EXPECT_EQ(con.keysLeft(), 0u);
  // (Where the line breaks depends on the length of the drive's path.)
  EXPECT_TRUE(shown("the world set cannot be read"));
}

TEST_F(ZoneStore, SaveThenLoadGivesTheZoneBackAndAZoneFileIsImported) {
  loadGrounds();
  m.zone.number = 30;
  con.answer("zon30");
  saveZoneWorkFile(m);
  const Zone saved = m.zone;
  // The zone is emptied first, so that the load has to bring the commands back and cannot pass by
  // leaving them in place.
  beginZone(m);
  EXPECT_TRUE(m.zone.commands.empty());
  con.answer("zon30");
  loadZoneWorkFile(m);
  EXPECT_EQ(zoneWorkFileLines(m.zone), zoneWorkFileLines(saved));

  // L takes a zone file too; the zone's number becomes the vnum base.
  std::string text = test::TestDrive::readFile(test::kZoneFixtures / "grounds.zon");
  // Only the number line changes, and to one of equal length; the base expected below is therefore
  // the zone's number, 41, and not one of its room numbers.
  text.replace(text.find("#30"), 3, "#41");
  test::TestDrive::writeFile(drive.workDir() / "41.zon", text);
  con.answer("41.zon");
  loadZoneWorkFile(m);
  EXPECT_EQ(m.settings.vnumBase, 41);
  EXPECT_EQ(m.zone.commands.size(), 10u);
  EXPECT_EQ(m.menuMessage, "Imported zone 41: 10 commands.");
}

TEST_F(ZoneStore, AFileTheServerWouldNotLoadOrAnotherModulesWorkFileLeavesTheZone) {
  loadGrounds();
  const Zone before = m.zone;
  test::TestDrive::writeFile(drive.workDir() / "bad.zon",
                             "#30\nBad~\n3000 3099 30 2\n  M 0 1 1 1\nS\n$\n");
  test::TestDrive::writeFile(drive.workDir() / "mob30", "Quillmere mobile work file\r\n30\r\n");
  // Inputs for both loads are queued at once: each load takes one file name and the Return that
  // leaves its message.
  con.answer("bad.zon").key("\r").answer("mob30").key("\r");
  loadZoneWorkFile(m);
  EXPECT_TRUE(shown("is a zone file the server would not load"));
  EXPECT_TRUE(shown("it starts with a blank"));
  loadZoneWorkFile(m);
  EXPECT_TRUE(shown("mob30 is a mobile work file: the Mobile Module loads it."));
  EXPECT_EQ(zoneWorkFileLines(m.zone), zoneWorkFileLines(before));
}

}  // namespace
}  // namespace qm
