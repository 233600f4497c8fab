#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "console/keys.h"
#include "shell/recovery.h"
#include "support/file_size_limit.h"
#include "zone/editor/editor.h"
#include "zone/store/store.h"
#include "zone/store/zone_files.h"
#include "zone/zone_module_fixture.h"

namespace qm {
namespace {

using zonfile::Command;

class ZoneScreens : public ::testing::Test, public test::ZoneFixture {
 protected:
  void run() {
    try {
      browseCommands(m);
    } catch (const ScriptExhausted&) {
      ADD_FAILURE() << "the list waited for more keys";
    }
  }
  std::string row(int r) const { return con.screen().rowText(r); }
  std::vector<std::string> workDirNames() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(drive.workDir()))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// Builds the command a test expects or starts from. Commands with two arguments, such as R and G,
// leave the third at 0, which is also what the editor is expected to store for a G.
Command cmd(char letter, int ifFlag, int a1, int a2, int a3 = 0) {
  Command c;
  c.letter = letter;
  c.ifFlag = ifFlag;
  c.args = {a1, a2, a3};
  return c;
}

TEST_F(ZoneScreens, TheListSaysEachCommandWithTheNamesOfTheWorldFilesKnown) {
  placeWorld();
  loadGrounds();
  m.zone.commands.push_back(cmd('G', 0, 3099, 1));
  m.currentCommand = 1;
  con.key(keys::kUp).type("Q");
  // The marked row is drawn as the list is left: the first command.
  con.type("");
  run();
  const std::vector<std::string> expected = {
      "Zone 30, The Test Grounds: rooms 3000 to 3099, 11 commands",
      ">   1 Load mobile 3000 (the keeper), at most 1, in room 3001 (The Gate)",
      "    2   give it 3010 (a loaf), at most 10",
      "    3   equip it with 3020 (a long sword): wielded, at most 10",
      "    4 Load object 3030 (a chest), at most 1, in room 3005 (The Store)",
      "    5   put 3031 (a coin) in 3030 (a chest), at most 5",
      "    6 Remove 3032 (a bone) from room 3005 (The Store)",
      "    7 Load object 3032 (a bone), at most 1, in room 3005 (The Store)",
      "    8 Door north of room 3001 (The Gate): closed and locked",
      "    9 Door south of room 3002 (The Yard): closed and locked",
      "   10   Load mobile 3000 (the keeper), at most 2, in room 3002 (The Yard)",
      "   11 Give it 3099, at most 1, even if the one before failed",
  };
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(row(5 + static_cast<int>(i)), expected[i]);
  EXPECT_EQ(con.screen().colorAt(6, 2), 4);  // the marked command in the highlight colour
  EXPECT_EQ(con.screen().colorAt(7, 2), 3);
  EXPECT_EQ(row(23),
            "I Insert  A Add  E Edit  D Delete  M Move  H Header  R Room  G Go to  Q Quit");
}

TEST_F(ZoneScreens, APageHoldsSixteenCommandsAndThePageKeysStopAtTheEnds) {
  for (int i = 0; i < 40; ++i) m.zone.commands.push_back(cmd('R', 0, 3000 + i, 3100));
  struct Step {
    std::string key;
    int marked;    // the command marked after it, from 0
    int firstRow;  // the command shown on row 6, from 1
  } steps[] = {
      {keys::kPgDn, 16, 17}, {keys::kPgDn, 32, 33}, {keys::kPgDn, 39, 33}, {keys::kUp, 38, 33},
      {keys::kHome, 0, 1},   {keys::kUp, 0, 1},     {keys::kEnd, 39, 33},  {keys::kPgUp, 23, 17},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.key);
    con.key(s.key).type("Q");
    run();
    EXPECT_EQ(m.currentCommand, s.marked);
    EXPECT_EQ(row(6).substr(1, 4), (s.firstRow < 10 ? "   " : "  ") + std::to_string(s.firstRow));
  }
}

// A step of the mark redraws only the rows it changes: after every run of steps the screen
// is what a full drawing of the list at that mark shows, its text and its colours.
TEST_F(ZoneScreens, AStepOfTheMarkLeavesTheScreenAsAFullDrawingShowsIt) {
  for (int i = 0; i < 40; ++i) m.zone.commands.push_back(cmd('R', 0, 3000 + i, 3100));
  const std::vector<std::string> steps = {keys::kDown, keys::kDown, keys::kUp,  keys::kPgDn,
                                          keys::kDown, keys::kUp,   keys::kEnd, keys::kDown,
                                          keys::kUp,   keys::kHome, keys::kUp,  keys::kDown};
  const auto screen = [&] {
    std::vector<std::string> shown;
    for (int r = 1; r <= 25; ++r) {
      // The colour of what is written; a blank shows none.
      std::string colours;
      const std::string text = row(r);
      for (int c = 1; c <= 80; ++c) {
        const bool blank = static_cast<std::size_t>(c) > text.size() || text[c - 1] == ' ';
        colours += blank ? '.' : static_cast<char>('A' + con.screen().colorAt(r, c));
      }
      shown.push_back(text + "|" + colours);
    }
    return shown;
  };
  for (std::size_t n = 1; n <= steps.size(); ++n) {
    SCOPED_TRACE("after " + std::to_string(n) + " steps");
    m.currentCommand = 0;
    for (std::size_t i = 0; i < n; ++i) con.key(steps[i]);
    con.type("Q");
    run();
    const std::vector<std::string> stepped = screen();
    con.type("Q");
    run();  // the list drawn whole at the mark the steps left
    EXPECT_EQ(stepped, screen());
  }
}

TEST_F(ZoneScreens, AMobileGivenAndEquippedIsTypedFieldByFieldWithTheSoundIfFlags) {
  placeWorld();
  m.zone.commands.clear();
  // Add asks for the letter, then the if-flag, then the numbers in the order they are stored.
  con.type("A").type("M").key(keys::kEnter);  // the if-flag offered: no
  con.answer("3000").answer("1").answer("3001");
  con.type("A").type("G").key(keys::kEnter);  // offered: yes
  con.answer("3010").answer("10");
  // The position is picked by a key, not typed as a number: G here is stored as 16, wielded.
  con.type("A").type("E").key(keys::kEnter).answer("3020").answer("10").type("G");
  // Room, direction and state: the last two are single keys from lists and need no Enter.
  con.type("A").type("D").type("N").answer("3001").type("0").type("2");
  con.type("Q");
  run();
  ASSERT_EQ(m.zone.commands.size(), 4u);
  EXPECT_TRUE(m.zone.commands[0].sameAs(cmd('M', 0, 3000, 1, 3001)));
  EXPECT_TRUE(m.zone.commands[1].sameAs(cmd('G', 1, 3010, 10, 0)));
  EXPECT_TRUE(m.zone.commands[2].sameAs(cmd('E', 1, 3020, 10, 16)));
  EXPECT_TRUE(m.zone.commands[3].sameAs(cmd('D', 0, 3001, 0, 2)));
  // The key Enter keeps is the if-flag offered: N for the first command, Y for the G that follows
  // a mobile.
  EXPECT_TRUE(con.everShowed(7, "Press its key; ENTER keeps N; ESC gives up."));
  EXPECT_TRUE(con.everShowed(7, "Press its key; ENTER keeps Y; ESC gives up."));
  EXPECT_TRUE(con.everShowed(6, "Only if the command before it succeeded?"));
  // The door's directions say what the room file holds there.
  EXPECT_TRUE(con.everShowed(10, "0  north (a door to 3002)"));
  EXPECT_TRUE(con.everShowed(11, "1  east (a passage to 3005)"));
  EXPECT_TRUE(con.everShowed(12, "2  south (no exit)"));
}

TEST_F(ZoneScreens, EscAtAPickListGivesTheCommandUpAndChangesNothing) {
  m.zone.commands = {cmd('M', 0, 3000, 1, 3001)};
  con.type("E")
      .key(keys::kEscape)
      .type("A")
      .type("E")
      .key(keys::kEnter)
      .answer("3020")
      .answer("1")
      .key(keys::kEscape)
      .type("Q");
  run();
  ASSERT_EQ(m.zone.commands.size(), 1u);
  EXPECT_TRUE(m.zone.commands[0].sameAs(cmd('M', 0, 3000, 1, 3001)));
}

// Each number asked at its limits: the last value taken and the first refused.
TEST_F(ZoneScreens, NumbersAreCheckedAsTypedAtTheirLimits) {
  struct Case {
    const char* what;
    std::vector<std::string> answers;  // typed in turn, the last one taken
    std::string refusal;               // said on row 8 for the answers before it
    Command made;
  } cases[] = {
      {"vnum 32767", {"32767", "1", "0"}, "", cmd('M', 0, 32767, 1, 0)},
      {"vnum 32768",
       {"32768", "3000", "1", "0"},
       "32768 is not a whole number from 0 to 32767.",
       cmd('M', 0, 3000, 1, 0)},
      {"vnum -1",
       {"-1", "3000", "1", "0"},
       "-1 is not a whole number from 0 to 32767.",
       cmd('M', 0, 3000, 1, 0)},
      {"max 0",
       {"3000", "0", "1", "0"},
       "0 is not a whole number from 1 to 32767.",
       cmd('M', 0, 3000, 1, 0)},
      {"max 32768",
       {"3000", "32768", "32767", "0"},
       "32768 is not a whole number from 1 to 32767.",
       cmd('M', 0, 3000, 32767, 0)},
      {"a word",
       {"3000", "many", "2", "0"},
       "Type a whole number from 1 to 32767.",
       cmd('M', 0, 3000, 2, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m.zone.commands.clear();
    con.frames.clear();
    con.type("A").type("M").key(keys::kEnter);
    for (const std::string& a : c.answers) con.answer(a);
    con.type("Q");
    run();
    ASSERT_EQ(m.zone.commands.size(), 1u);
    EXPECT_TRUE(m.zone.commands[0].sameAs(c.made));
    if (!c.refusal.empty()) {
      EXPECT_TRUE(con.everShowed(8, c.refusal));
    }
  }
}

TEST_F(ZoneScreens, AVnumNoWorldFileHoldsIsRefusedOnceAndTakenWhenTypedAgain) {
  placeWorld();
  m.zone.commands.clear();
  con.type("A").type("O").key(keys::kEnter);
  // Refused once, 3099 is offered again: ENTER alone keeps it.
  con.answer("3099").key(keys::kEnter).answer("1").answer("-2").answer("-1");
  con.type("Q");
  run();
  ASSERT_EQ(m.zone.commands.size(), 1u);
  EXPECT_TRUE(m.zone.commands[0].sameAs(cmd('O', 0, 3099, 1, -1)));
  EXPECT_TRUE(
      con.everShowed(8, "No world file known holds object 3099: ENTER types it again to keep it."));
  EXPECT_TRUE(con.everShowed(8, "-2 is not a whole number from -1 to 32767."));
  EXPECT_TRUE(con.everShowed(7, "A room vnum, or -1 for nowhere"));
}

// A command added after a door starts from its own kind's usual numbers, not the door's: the
// zone's first vnum, at most 1 for what loads in a room and 100 for what is given or worn, the
// door's room; an object worn goes where its wear flags say, and a light is used as a light
// whatever its flags say besides.
TEST_F(ZoneScreens, ANewCommandStartsFromItsOwnKindsUsualNumbers) {
  placeWorld();
  const std::filesystem::path objects = drive.workDir() / "30.obj";
  std::string held = test::TestDrive::readFile(objects);
  held.insert(held.rfind('$'),
              "#3040\nlantern~\na lantern~\nA lantern lies here.~\n~\n1 0 16385\n0 0 10 0\n"
              "3 10 1\n");
  test::TestDrive::writeFile(objects, held);
  struct Case {
    const char* kind;
    const char* object;  // typed over the vnum offered, or "" for ENTER alone
    int prompts;         // each answered by ENTER
    std::array<int, 3> args;
  };
  const Case cases[] = {
      {"M", "", 3, {3000, 1, 3001}},
      {"O", "", 4, {3000, 1, 3001}},  // no object 3000 is known: ENTER again keeps it
      {"G", "", 3, {3000, 100, 0}},
      {"E", "3020", 3, {3020, 100, 16}},  // a long sword: wielded
      {"E", "3040", 3, {3040, 100, 0}},   // a lantern that can be held too: the light
      {"R", "", 3, {3001, 3000, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    m.zone.commands = {cmd('D', 0, 3001, 0, 2)};
    m.currentCommand = 0;
    con.type("A").type(c.kind).key(keys::kEnter);
    if (*c.object) con.type(c.object);
    con.type(std::string(static_cast<std::size_t>(c.prompts), '\r')).type("Q");
    run();
    ASSERT_EQ(m.zone.commands.size(), 2u);
    EXPECT_EQ(m.zone.commands[1].args, c.args);
  }
}

TEST_F(ZoneScreens, DeleteAfterYesMoveToAPlaceAndGoTo) {
  m.zone.commands = {cmd('R', 0, 1, 1), cmd('R', 0, 2, 2), cmd('R', 0, 3, 3)};
  m.zone.commands[1].commentLines = {"* the second"};
  con.type("D").type("N");                          // asked, and kept
  con.type("G").answer("2").type("M").answer("3");  // the second becomes the third
  con.type("G").answer("3").type("D").type("Y");    // and goes, its comment to the end
  con.type("G").answer("9").type("Q");              // no such place: the mark stays
  run();
  ASSERT_EQ(m.zone.commands.size(), 2u);
  EXPECT_EQ(m.zone.commands[0].args[0], 1);
  EXPECT_EQ(m.zone.commands[1].args[0], 3);
  EXPECT_EQ(m.zone.endComments, std::vector<std::string>{"* the second"});
  EXPECT_EQ(m.currentCommand, 1);
  EXPECT_TRUE(con.everShowed(6, "Delete command 1? (Y/N)"));
}

// G with a word lists the commands whose mobile or object the word names (the first marked);
// ENTER goes to the one marked, Q leaves the mark where it was, and a word nothing names says so.
TEST_F(ZoneScreens, GoToAWordFindsTheCommandsOfTheMobileOrObjectItNames) {
  struct Case {
    const char* words;
    std::vector<std::string> keys;
    std::vector<int> listed;  // the commands listed, from 1
    int marked;               // the command marked after, from 0
  } cases[] = {
      {"keeper", {keys::kDown, keys::kEnter}, {1, 10}, 9},
      {"CHEST", {keys::kEnter}, {4, 5}, 3},
      {"bone", {keys::kEnd, keys::kEnter}, {6, 7}, 6},
      {"long sword", {keys::kEnter}, {3}, 2},
      {"sword", {"Q"}, {3}, 7},
      {"loaf", {keys::kEscape}, {2}, 7},
      {"dragon", {}, {}, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    test::ZoneFixture f;
    f.placeWorld();
    f.loadGrounds();
    f.m.currentCommand = 7;
    f.con.type("G").answer(c.words);
    for (const std::string& k : c.keys) f.con.key(k);
    f.con.type("Q");
    browseCommands(f.m);
    EXPECT_EQ(f.con.keysLeft(), 0u);
    EXPECT_EQ(f.m.currentCommand, c.marked);
    const Screen* list = nullptr;
    for (const Screen& s : f.con.frames) {
      if (s.rowText(3).ends_with(": Find Command")) list = &s;
    }
    if (c.listed.empty()) {
      EXPECT_EQ(list, nullptr);
      EXPECT_TRUE(f.con.everShowed(22, "No command loads a mobile or an object named by dragon."));
      continue;
    }
    ASSERT_NE(list, nullptr);
    for (std::size_t i = 0; i < c.listed.size(); ++i) {
      const std::string row = list->rowText(6 + static_cast<int>(i));
      EXPECT_TRUE(row.find(std::to_string(c.listed[i]) + " ") != std::string::npos &&
                  row.find(std::to_string(c.listed[i]) + " ") < 8)
          << row;
    }
    EXPECT_EQ(list->rowText(6 + static_cast<int>(c.listed.size())), "");
  }
}

TEST_F(ZoneScreens, EditingACommandDropsTheCommentThatNamedWhatItLoaded) {
  m.zone.commands = {cmd('M', 0, 3000, 1, 3001), cmd('G', 1, 3010, 10)};
  m.zone.commands[0].comment = "the keeper";
  m.zone.commands[1].comment = "his loaf";
  m.currentCommand = 1;
  // The G kept as it was; the M given another mobile.
  con.type("E").key(keys::kEnter).key(keys::kEnter).key(keys::kEnter).key(keys::kEnter);
  con.key(keys::kUp)
      .type("E")
      .key(keys::kEnter)
      .key(keys::kEnter)
      .answer("3001")
      .key(keys::kEnter)
      .key(keys::kEnter)
      .type("Q");
  run();
  EXPECT_EQ(m.zone.commands[1].comment, "his loaf");
  EXPECT_EQ(m.zone.commands[0].args[0], 3001);
  EXPECT_EQ(m.zone.commands[0].comment, "");
}

TEST_F(ZoneScreens, AFullZoneTakesNoMoreCommands) {
  // One short of the limit, so that the first Add fills the zone and the second is turned down.
  m.zone.commands.assign(kMaxCommands - 1, cmd('R', 0, 3000, 3100));
  con.type("A").type("R").key(keys::kEnter).answer("3001").answer("3101");
  // The second Add asks nothing, so the Q right after it already leaves the list.
  con.type("A").type("Q");
  run();
  ASSERT_EQ(m.zone.commands.size(), static_cast<std::size_t>(kMaxCommands));
  // The new command went in after the marked one, index 0, and not at the end.
  EXPECT_EQ(m.zone.commands[1].args[0], 3001);
  EXPECT_EQ(row(22), "The zone holds 1000 commands, the most a work file holds.");
}

TEST_F(ZoneScreens, TheHeaderIsCheckedAsTyped) {
  m.zone.name = "Old";
  con.type("H");
  con.type("3").answer("3100").answer("3050");  // above the top: refused
  con.type("4").answer("3049").answer("3060");  // below the bottom: refused
  con.type("2").answer("a~b").answer("*x").answer("The Grounds");
  con.type("5").answer("0").answer("1");
  con.type("6").type("1");
  con.type("Q").type("Q");
  run();
  EXPECT_EQ(m.zone.bottom, 3050);
  EXPECT_EQ(m.zone.top, 3060);
  EXPECT_EQ(m.zone.name, "The Grounds");
  EXPECT_EQ(m.zone.lifespan, 1);
  EXPECT_EQ(m.zone.resetMode, 1);
  EXPECT_TRUE(con.everShowed(8, "The bottom may not be above the top room, 3099"));
  EXPECT_TRUE(con.everShowed(8, "The top may not be below the bottom room, 3050"));
  EXPECT_TRUE(con.everShowed(8, "A ~ would end the name there for the server."));
  EXPECT_TRUE(con.everShowed(8, "A name that starts with * is read by the server as a comment."));
  EXPECT_TRUE(con.everShowed(8, "0 is not a whole number from 1 to 32767."));
}

TEST_F(ZoneScreens, TheZoneNumberIsTheVnumBaseAndTakesItsHundredRoomsAlong) {
  con.type("H").type("1").answer("327").type("Q");
  // 328 is refused since its first room, 328 x 100 = 32800, would lie above 32767, the highest
  // vnum taken. 31 gives rooms 3100 to 3199.
  con.type("H").type("1").answer("328").answer("31").type("Q").type("Q");
  run();
  // The module's vnum base and the zone's number are two fields that must change together.
  EXPECT_EQ(m.settings.vnumBase, 31);
  EXPECT_EQ(m.zone.number, 31);
  EXPECT_EQ(m.zone.bottom, 3100);
  EXPECT_EQ(m.zone.top, 3199);
  EXPECT_TRUE(con.everShowed(8, "328 is not a whole number from 0 to 327."));
  // The hint under the question is there to its end, within the 80 columns.
  EXPECT_TRUE(con.everShowed(7, "x 100 + 99.")) << row(7);
}

TEST_F(ZoneScreens, ARoomsViewShowsWhatLoadsThereAndWhatItsMobilesAreGiven) {
  placeWorld();
  loadGrounds();
  const zonfile::WorldFacts& world = knownWorld(m);
  // Commands 2 and 3 name no room; they are listed because command 1 loads their mobile in 3001.
  // The numbers are those of the whole list, so the door is still 8.
  EXPECT_EQ(roomCommandLines(m.zone, 3001, world.names()),
            (std::vector<std::string>{
                "   1 Load mobile 3000 (the keeper), at most 1, in room 3001 (The Gate)",
                "   2   give it 3010 (a loaf), at most 10",
                "   3   equip it with 3020 (a long sword): wielded, at most 10",
                "   8 Door north of room 3001 (The Gate): closed and locked",
            }));
  // The chest, the coin put in it, the bone removed and the bone loaded: commands 4 to 7.
  EXPECT_EQ(roomCommandLines(m.zone, 3005, world.names()).size(), 4u);
  m.currentCommand = 2;  // the E: the room offered is its mobile's
  // The first Enter takes the room offered, the second leaves the view, and Q leaves the list.
  con.type("R").key(keys::kEnter).key(keys::kEnter).type("Q");
  run();
  EXPECT_TRUE(con.everShowed(5, "Room 3001: The Gate"));
}

// ENTER through every question of a command gives it back as it was, its if-flag too, whether
// or not that if-flag is the usual one for its letter.
TEST_F(ZoneScreens, EnterThroughACommandKeepsEveryField) {
  struct Case {
    Command c;
    int enters;  // the kind, the if-flag, then one a number
  };
  const Case cases[] = {
      {cmd('O', 1, 3030, 1, 3005), 5}, {cmd('O', 0, 3030, 1, 3005), 5},
      {cmd('M', 1, 3000, 1, 3001), 5}, {cmd('G', 0, 3010, 10), 4},
      {cmd('G', 1, 3010, 10), 4},      {cmd('D', 0, 3001, 0, 1), 5},
      {cmd('R', 0, 3005, 3032), 4},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(1, k.c.letter) + " " + std::to_string(k.c.ifFlag));
    m.zone.commands = {k.c};
    m.currentCommand = 1;
    con.type("E");
    for (int i = 0; i < k.enters; ++i) con.key(keys::kEnter);
    con.type("Q");
    run();
    ASSERT_EQ(m.zone.commands.size(), 1u);
    EXPECT_TRUE(m.zone.commands[0].sameAs(k.c));
    EXPECT_EQ(m.zone.commands[0].ifFlag, k.c.ifFlag);
    EXPECT_EQ(con.keysLeft(), 0u);
  }
}

// A new zone number moves the room range only when it was the old number's hundred rooms.
TEST_F(ZoneScreens, ANewZoneNumberMovesOnlyTheOldNumbersHundredRooms) {
  struct Case {
    int bottom, top, newBottom, newTop;
  };
  const Case cases[] = {
      {3000, 3099, 3100, 3199},  // the old number's hundred
      {3000, 3199, 3000, 3199},  // a zone of two blocks
      {3000, 3098, 3000, 3098},  // one room short of them
      {3001, 3099, 3001, 3099},  // one room short at the bottom
      {3050, 3060, 3050, 3060},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.bottom) + "-" + std::to_string(k.top));
    m.settings.vnumBase = 30;
    m.zone.number = 30;
    m.zone.bottom = k.bottom;
    m.zone.top = k.top;
    con.type("H").type("1").answer("31").type("Q").type("Q");
    run();
    EXPECT_EQ(m.zone.number, 31);
    EXPECT_EQ(m.zone.bottom, k.newBottom);
    EXPECT_EQ(m.zone.top, k.newTop);
  }
}

// A save that cannot be finished (the disk full when the last of it is written) is no save:
// the zone still holds what no work file has, and the file there is as it was.
TEST_F(ZoneScreens, ASaveThatFailsOnItsWayIsNotSaved) {
  loadGrounds();
  con.type("zon30\r");
  saveZoneWorkFile(m);
  ASSERT_EQ(m.menuMessage, "Saved C:\\QMW\\WORK\\zon30: 10 commands.");
  const std::string earlier = test::TestDrive::readFile(drive.workDir() / "zon30");
  m.zone.commands.push_back(cmd('R', 0, 3005, 3032));
  m.menuMessage.clear();
  {
    test::FileSizeLimit limit(64);
    con.type("zon30\r");
    saveZoneWorkFile(m);
  }
  EXPECT_NE(m.menuMessage.rfind("Saved", 0), 0u) << m.menuMessage;
  EXPECT_TRUE(con.everShowed(5, "Disk Full"));
  EXPECT_TRUE(zoneHasUnsavedChanges(m));
  EXPECT_EQ(test::TestDrive::readFile(drive.workDir() / "zon30"), earlier);
  EXPECT_FALSE(m.files.isOpen(1));
  EXPECT_EQ(workDirNames(), std::vector<std::string>{"zon30"}) << "a temporary was left";

  // Nor is a recovery file that cannot be written whole said to be kept.
  {
    test::FileSizeLimit limit(64);
    std::string why;
    EXPECT_FALSE(writeRecoveryFile(m, &why));
    EXPECT_FALSE(why.empty());
  }
  EXPECT_TRUE(zoneHasUnsavedChanges(m));
  EXPECT_EQ(workDirNames(), std::vector<std::string>{"zon30"}) << "a temporary was left";
}

// A FIFO (or any file that is no plain file) named on Load File is refused, never read as an
// empty work file, and the zone stays as it was.
TEST_F(ZoneScreens, LoadFileRefusesAFifo) {
  loadGrounds();
  const auto before = m.zone.commands.size();
  ASSERT_EQ(::mkfifo((drive.workDir() / "zon31").c_str(), 0600), 0);
  con.type("zon31\r");
  for (int i = 0; i < 4; ++i) con.answer("");  // the trap's report waits for its key
  loadZoneWorkFile(m);
  EXPECT_EQ(m.zone.commands.size(), before);
  EXPECT_EQ(m.zone.number, 30);
  EXPECT_TRUE(con.everShowed(5, "Path/File access error")) << con.screen().rowText(5);
}

// A recovery file is never written over one that is there: the next name is taken, the one
// there keeps its bytes, and the temporary of the refused attempt is gone.
TEST_F(ZoneScreens, ARecoveryFileLeavesTheOneThereAndNoTemporary) {
  loadGrounds();
  ASSERT_TRUE(zoneHasUnsavedChanges(m));
  const std::string kitName = recoveryFileName(m);
  const std::string there = kitName.substr(kitName.rfind('\\') + 1);
  test::TestDrive::writeFile(drive.workDir() / there, "an earlier run's\r\n");
  EXPECT_TRUE(writeRecoveryFile(m));
  EXPECT_EQ(test::TestDrive::readFile(drive.workDir() / there), "an earlier run's\r\n");
  const std::vector<std::string> names = workDirNames();
  ASSERT_EQ(names.size(), 2u) << names.back();
  for (const std::string& name : names) EXPECT_NE(name[0], '.') << name;
  EXPECT_FALSE(zoneHasUnsavedChanges(m));
}

// The list's places at their ends: a place one past the last is no place, a zone of one
// command has nothing to move, and the header takes a bottom equal to the top.
TEST_F(ZoneScreens, PlacesAndRangesAtTheirEnds) {
  m.zone.commands = {cmd('D', 0, 3001, 0, 1), cmd('D', 0, 3002, 2, 1)};
  m.currentCommand = 0;
  con.type("G").answer("3");  // one past the last: nowhere
  con.type("M").answer("3");  // nor a place to move to
  con.type("M").answer("2");  // the last place is one
  con.type("Q");
  run();
  EXPECT_EQ(m.zone.commands[1].args[0], 3001);
  EXPECT_EQ(m.currentCommand, 1);
  EXPECT_TRUE(con.everShowed(22, "Nothing moved."));

  m.zone.commands.resize(1);
  m.currentCommand = 0;
  con.type("M").type("Q");
  run();
  EXPECT_TRUE(con.everShowed(22, "Nothing to move."));

  con.type("H").type("3").answer("3099");  // the bottom at the top: one room
  con.type("Q").type("Q");
  run();
  EXPECT_EQ(m.zone.bottom, 3099);
}

}  // namespace
}  // namespace qm
