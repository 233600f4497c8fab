// The module checks and the whole-world check judge the same bytes the same way: a fact of the
// boot said by qmw --check is said by wqmw --check of the room index, or zqmw --check of the
// zone file with the world, in the same grade and words, and neither says more of that line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "mobile/command_line.h"
#include "object/command_line.h"
#include "shop/command_line.h"
#include "support/command_run.h"
#include "world/command_line.h"
#include "worldcheck/check_command.h"
#include "zone/command_line.h"

namespace qm::worldcheck {
namespace {

namespace fs = std::filesystem;

// Runs a table of single edits to a clean world and compares what two checks print about each. For
// each row the fixture copies the clean world afresh, changes one file and writes a small server
// source beside it. The whole-world check then runs in-process, and the module check that the row
// selects runs through its command line. Both outputs are cut down to their problem lines and held
// against the row's expected facts at one file and line. Last, whatever the module said anywhere
// must also stand in the world check's output.
const fs::path kClean = fs::path(QMW_FIXTURE_DIR) / "world/clean/lib/world";

// Splits at line feeds and drops them. A last line without a line feed still counts, a closing
// line feed adds no empty line after it, and empty text gives no lines. So "a\n\nb\n" gives "a",
// "" and "b": empty lines inside are kept, which the rows that plant one need for their line
// numbers to hold.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// The problems a check printed, without its summary lines.
std::vector<std::string> problemsOf(const std::string& out) {
  std::vector<std::string> problems;
  for (const std::string& l : linesOf(out)) {
    // The grade is matched with its colon and space on both sides, so a summary such as "rooms: 2
    // files, 7 rooms: 0 errors, 0 warnings, 0 notes" does not count as a problem: there a number
    // comes before the word, and an s after it.
    if (l.find(": error: ") != std::string::npos || l.find(": warning: ") != std::string::npos ||
        l.find(": note: ") != std::string::npos) {
      problems.push_back(l);
    }
  }
  return problems;
}

// Selects the command line the test runs beside the world check. `rooms` gives the room module its
// whole directory without --world, while `roomFile` gives it the one changed file with --world. A
// new value needs its own case in the test's switch, or the row would run the shop check.
enum class Module { rooms, roomFile, zones, shops, mobiles, objects };

// One edit and what must be said of it. The fields are filled by position in kRows, so a field
// added or moved here changes the meaning of each row there.
struct Row {
  const char* what;
  // wqmw --check of the room index (or of the file changed, with the world), zqmw --check of
  // `checked` with the world, or sqmw, mqmw or oqmw --check of its kind's index with the world
  Module module;
  // Relative to the world directory, and read for the zones rows alone; the others leave it empty.
  // It may differ from `file`: one row lowers the top in zon/12.zon but checks zon/30.zon, and
  // expects the fact at a line of wld/12.wld.
  std::string checked;  // the zone file zqmw is given
  std::string file;     // the file changed
  // Counted from 1 in the clean file, before the change. The facts in `said` count lines after it,
  // so the two numbers can differ even within one file.
  int line;             // the line replaced; 0: the whole file
  // Takes the place of the one line and may be longer than it, which moves the later lines down.
  // With `line` 0 it is the file from its first line, so it must bring its own closing $ where the
  // row wants one.
  std::vector<std::string> text;
  // Must hold at least one fact, since the test takes the file and line to look at from the first.
  // The others must be of that same file and line, and in the order in which the checks print
  // them, because the lists are compared element by element. An @ stands for the world directory,
  // for a fact that names a second file.
  std::vector<std::string> said;  // all that both say of that line (after the world directory)
};

// The first lines of a file of the clean world, then its end.
std::vector<std::string> cleanLinesThenEnd(const std::string& file, std::size_t last) {
  // This is called while kRows is being initialised, not from inside a test, so it reads the
  // fixture itself and not the copy under the temporary directory. For the same reason kClean has
  // to be defined above kRows.
  std::ifstream in(kClean / file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::vector<std::string> lines = linesOf(bytes.str());
  lines.resize(last);
  lines.push_back("$");
  return lines;
}

// Begins with a space because it is joined straight after "the dump" or "the pet shops". It is a
// std::string so that + works with the literal before it, and it must stay above kRows, which
// reads it while being initialised.
const std::string kCodeNames =
    " the server's own code names; it logs that it cannot give that room's special procedure to "
    "a room that does not exist";

// The server source beside the world: its code names a mobile and an object of zone 30 and the
// stock server's two rooms.
const char kSpecAssign[] =
    "ASSIGNMOB(3001, receptionist);\nASSIGNOBJ(3034, bank);\nASSIGNROOM(3030, dump);\n"
    "ASSIGNROOM(3031, pet_shops);\n";

const std::string kReceptionistGone =
    "mob/30.mob:23: warning: the world holds no mobile 3001, which the server's own code gives "
    "the special procedure receptionist: the server logs a SYSERR line that it cannot give the "
    "procedure to mob #3001, which does not exist, and goes on";

// The expected numbers follow from the width the server stores. In 16 bits 40000 becomes 40000 -
// 65536 = -25536, 68537 becomes 3001 and 68546 becomes 3010; in 8 bits 256 becomes 0, and in 32
// bits 4294967296 becomes 0. The long message is 3 bytes of "%s ", 600 of x and the ~, so 604. The
// order of the rows does not matter, as each starts from a fresh copy.
const Row kRows[] = {
    // What the server's own code names: one the world holds becomes what the code makes it,
    // one it lacks is logged at boot.
    {"a code-named mobile the world holds",
     Module::mobiles,
     "",
     "mob/30.mob",
     12,
     {"#3001"},
     {"mob/30.mob:12: note: #3001: the server's own code makes this mobile the receptionist "
      "(special procedure receptionist), whatever its file says"}},
    {"a code-named mobile renumbered",
     Module::mobiles,
     "",
     "mob/30.mob",
     12,
     {"#3002"},
     {kReceptionistGone}},
    {"a code-named object the world lacks",
     Module::objects,
     "",
     "obj/30.obj",
     1,
     {"#3000"},
     {"obj/30.obj:25: warning: the world holds no object 3034, which the server's own code gives "
      "the special procedure bank: the server logs a SYSERR line that it cannot give the "
      "procedure to obj #3034, which does not exist, and goes on"}},
    {"the mortal start room renumbered",
     Module::rooms,
     "",
     "wld/30.wld",
     1,
     {"#3002"},
     {"wld/30.wld:1: error: no room #3001, the mortal start room (it would come before this "
      "room); the server stops: \"Mortal start room does not exist. Change in config.c.\""}},
    {"the mortal start room given the next room's number",
     Module::rooms,
     "",
     "wld/30.wld",
     1,
     {"#3010"},
     {"wld/30.wld:1: error: no room #3001, the mortal start room (it would come before this "
      "room); the server stops: \"Mortal start room does not exist. Change in config.c.\""}},
    {"a room file of only $",
     Module::rooms,
     "",
     "wld/30.wld",
     0,
     {"$"},
     {"wld/30.wld:1: error: no room #3001, the mortal start room; the server stops: \"Mortal "
      "start room does not exist. Change in config.c.\"",
      "wld/30.wld:1: note: no room #3063, a donation room of the server's configuration; the "
      "boot does not look for it, so nothing is logged, but what is donated has no room to go to",
      "wld/30.wld:1: warning: no room #3030, the dump" + kCodeNames,
      "wld/30.wld:1: warning: no room #3031, the pet shops" + kCodeNames}},
    // The rooms after #3030 taken out: what the server looks up above every room is said at
    // the end of the file, by the room module's check of that file as by the world's.
    {"the pet shop and the donation room taken out, the file checked alone within the world",
     Module::roomFile,
     "",
     "wld/30.wld",
     0,
     cleanLinesThenEnd("wld/30.wld", 28),
     {"wld/30.wld:29: note: no room #3063, a donation room of the server's configuration; the "
      "boot does not look for it, so nothing is logged, but what is donated has no room to go to",
      "wld/30.wld:29: warning: no room #3031, the pet shops" + kCodeNames}},
    {"the frozen start room renumbered",
     Module::rooms,
     "",
     "wld/12.wld",
     1,
     {"#1203"},
     {"wld/12.wld:1: warning: no room #1202, the frozen start room (it would come before this "
      "room); the server logs \"Warning: Frozen start room does not exist\" and uses the mortal "
      "start room"}},
    {"a zone's top lowered below two of its rooms",
     Module::zones,
     "zon/12.zon",
     "zon/12.zon",
     3,
     {"1200 1201 30 0"},
     {"wld/12.wld:7: error: #1204: vnum: below zone 30 (3000-3099), where the room before it "
      "went; the server stops: \"Room #1204 is below zone 1.\""}},
    {"the first room above a lowered top",
     Module::zones,
     "zon/12.zon",
     "zon/12.zon",
     3,
     {"1200 1201 30 0"},
     {"wld/12.wld:1: warning: #1202: vnum: in no zone's range; the server silently gives it to "
      "zone 30 (3000-3099), and a second room in this gap stops its boot"}},
    {"a zone's top lowered, seen from the zone after it",
     Module::zones,
     "zon/30.zon",
     "zon/12.zon",
     3,
     {"1200 1201 30 0"},
     {"wld/12.wld:7: error: #1204: vnum: below zone 30 (3000-3099), where the room before it "
      "went; the server stops: \"Room #1204 is below zone 1.\""}},
    {"a mobile the world lacks",
     Module::zones,
     "zon/30.zon",
     "zon/30.zon",
     5,
     {"M 0 3099 1 3010"},
     {"zon/30.zon:5: warning: #30: command 1 (M): the world holds no mobile 3099: the server "
      "disables the command at boot (\"Invalid vnum 3099, cmd disabled\")"}},
    {"an M at its max before its E",
     Module::zones,
     "zon/30.zon",
     "zon/30.zon",
     9,
     {"M 0 3001 2 3010", "M 0 3001 1 3001"},
     {"zon/30.zon:10: warning: #30: command 5 (M): at the boot reset 1 copy of mobile 3001 "
      "exists already (max 1): it loads none, and the server skips the commands after it that "
      "wait on it"}},
    // What the server stores other than written, the same in the room module and the world.
    {"an exit's room in hexadecimal",
     Module::rooms,
     "",
     "wld/30.wld",
     10,
     {"1 3000 0xBBA"},
     {"wld/30.wld:10: warning: #3001: door line: \"0xBBA\" is not a number; the server reads 0"}},
    {"an exit's room with a fraction",
     Module::rooms,
     "",
     "wld/30.wld",
     10,
     {"1 3000 3010.5"},
     {"wld/30.wld:10: warning: #3001: door line: 3010.5 is not a whole number; the server reads "
      "3010"}},
    {"a key past 16 bits",
     Module::rooms,
     "",
     "wld/30.wld",
     10,
     {"1 40000 3010"},
     {"wld/30.wld:10: warning: #3001: door line: 40000 does not fit the server's 16-bit numbers; "
      "it keeps -25536"}},
    {"a sector with a fraction",
     Module::rooms,
     "",
     "wld/30.wld",
     5,
     {"30 d 1.5"},
     {"wld/30.wld:5: warning: #3001: sector: 1.5 is not a whole number; the server reads 1"}},
    {"an empty line after the vnum",
     Module::rooms,
     "",
     "wld/30.wld",
     1,
     {"#3001", ""},
     {"wld/30.wld:2: warning: #3001: name: an empty line begins the text: the server keeps it as "
      "a line break before the text, and players see an empty line"}},
    // The door north has no other side: the server has it so, as read.
    {"an exit line D without its digit",
     Module::rooms,
     "",
     "wld/30.wld",
     6,
     {"D"},
     {"wld/30.wld:6: warning: #3001: exit north: 'D' has no direction digit after the D; the "
      "server reads it as D0, north",
      "wld/30.wld:6: note: #3001: exit north: a door on this side only: #3010 has no exit south, "
      "so the door is closed on one side only"}},
    {"an if-flag past its byte",
     Module::zones,
     "zon/30.zon",
     "zon/30.zon",
     6,
     {"G 256 3001 10"},
     {"zon/30.zon:6: warning: #30: command 2 (G): if-flag 256 is kept by the server in one byte, "
      "where it is 0: the command runs even when the one before it failed"}},
    {"an M's room in hexadecimal",
     Module::zones,
     "zon/30.zon",
     "zon/30.zon",
     5,
     {"M 0 3000 1 0xBC2"},
     {"zon/30.zon:5: warning: argument 3: \"0xBC2\" is not a number; the server reads 0",
      "zon/30.zon:5: warning: #30: command 1 (M): the world holds no room 0: the server disables "
      "the command at boot (\"Invalid vnum 0, cmd disabled\")"}},
    {"the first M commented out: its G",
     Module::zones,
     "zon/30.zon",
     "zon/30.zon",
     5,
     {"* M 0 3000 1 3010", "G 1 3001 10"},
     {"zon/30.zon:6: warning: #30: command 1 (G): if-flag 1 on the zone's first command: a reset "
      "starts as if the command before had failed, so the server never runs it"}},
    {"the first M commented out: the G after it",
     Module::zones,
     "zon/30.zon",
     "zon/30.zon",
     5,
     {"* M 0 3000 1 3010", "G 1 3001 10", "G 1 3002 20"},
     {"zon/30.zon:7: warning: #30: command 2 (G): if-flag 1 after only commands that never run: "
      "a reset starts as if the command before had failed, so the server never runs it"}},
    // The shop module and the world alike.
    {"a %% in a message",
     Module::shops,
     "",
     "shp/30.shp",
     11,
     {"%s I am 100%% broke.~"},
     {"shp/30.shp:11: warning: #3010: message 0: the server logs \"Shop #3010 has invalid format "
      "'% ' in message #0\" and drops the message: the keeper says nothing here"}},
    {"a buy factor with a comma",
     Module::shops,
     "",
     "shp/30.shp",
     6,
     {"1,15"},
     {"shp/30.shp:6: warning: #3010: buy factor: \"1,15\" is not a number as the server's %f "
      "reads it; it reads 1"}},
    {"a shop number past 16 bits",
     Module::shops,
     "",
     "shp/30.shp",
     2,
     {"#40000~"},
     {"shp/30.shp:2: warning: #-25536: shop number: 40000 does not fit the server's 16-bit "
      "numbers; it keeps -25536"}},
    {"shop bits past 32",
     Module::shops,
     "",
     "shp/30.shp",
     19,
     {"4294967296"},
     {"shp/30.shp:19: warning: #3010: shop bitvector: 4294967296 does not fit the server's 32-bit "
      "numbers; it keeps 0"}},
    {"an hour with a fraction",
     Module::shops,
     "",
     "shp/30.shp",
     25,
     {"28.5"},
     {"shp/30.shp:25: warning: #3010: close 1: 28.5 is not a whole number; the server reads 28"}},
    {"an empty line before a message",
     Module::shops,
     "",
     "shp/30.shp",
     11,
     {"", "%s Sorry, I have none of that.~"},
     {"shp/30.shp:11: warning: #3010: message 0: an empty line begins the text: the server keeps "
      "it as a line break before the text, and players see an empty line"}},
    {"a message of 604 bytes on one line",
     Module::shops,
     "",
     "shp/30.shp",
     11,
     {"%s " + std::string(600, 'x') + "~"},
     {"shp/30.shp:11: warning: #3010: message 0: this line of 604 bytes is longer than the server "
      "reads in one piece (511 bytes with its line end): it splits the line and loses a byte"}},
    {"a $~ before the last shop",
     Module::shops,
     "",
     "shp/30.shp",
     28,
     {"$~",    "#3011~", "-1",    "1.0",      "1.0",      "-1", "%s a~", "%s b~",
      "%s c~", "%s d~",  "%s e~", "%s %d f~", "%s %d g~", "0",  "2",     "3000",
      "0",     "3010",   "-1",    "0",        "28",       "0",  "0",     "$~"},
     {"shp/30.shp:28: warning: the server reads no shop after this $~: the shop after it (from "
      "line 29) is not loaded"}},
    // The mobile and object modules and the world alike: the server's byte fields are
    // signed, a drink container is raised to its contents, an empty line is kept.
    {"a mobile's hit dice below zero",
     Module::mobiles,
     "",
     "mob/30.mob",
     9,
     {"10 15 5 -2d8+100 1d4+2"},
     {"mob/30.mob:9: note: #3000: hit points: -2d8+100 holds a negative number; the server loads "
      "it as it is"}},
    {"a mobile's sex past its byte",
     Module::mobiles,
     "",
     "mob/30.mob",
     11,
     {"8 8 256"},
     {"mob/30.mob:11: warning: #3000: sex: 256: the server stores 0 (it keeps the sex in 8 bits, "
      "-128 to 127)"}},
    {"an empty line before a long description's ~",
     Module::mobiles,
     "",
     "mob/30.mob",
     5,
     {"", "~"},
     {"mob/30.mob:5: warning: #3000: long description: an empty line before the ~ that ends the "
      "text: the server keeps it, and players see an empty line after the text"}},
    {"an object's type -1",
     Module::objects,
     "",
     "obj/30.obj",
     6,
     {"-1 0 a"},
     {"obj/30.obj:6: note: #3000: type: -1 is not an item type of the server (1 to 23)"}},
    {"a drink container lighter than its contents",
     Module::objects,
     "",
     "obj/30.obj",
     18,
     {"bread water~", "a loaf of bread~", "A loaf of bread lies here.~", "~", "17 0 a", "60 50 0 0",
      "-3 5 1"},
     {"obj/30.obj:24: warning: #3002: weight: -3 is below the contents, value 1 (50): the server "
      "raises it to 55"}},
    // A shop's lists hold the server's 16-bit vnums: 68537 is object 3001, which the zone gives
    // the keeper, and 68546 room 3010, where the zone loads him.
    {"the keeper loaded into a room the shop does not list",
     Module::shops,
     "",
     "shp/30.shp",
     22,
     {"3011"},
     {"shp/30.shp:22: warning: #3010: rooms: room #3011 does not exist: the shop never answers "
      "there",
      "shp/30.shp:22: warning: #3010: rooms: the keeper, mobile #3000, is loaded into room #3010 "
      "(@/zon/30.zon:5), which the shop does not list: the shop never answers where he stands"}},
    {"a product past 16 bits",
     Module::shops,
     "",
     "shp/30.shp",
     3,
     {"68537"},
     {"shp/30.shp:3: warning: #3010: products: 68537 does not fit the server's 16-bit numbers; "
      "it keeps 3001"}},
    {"a room past 16 bits",
     Module::shops,
     "",
     "shp/30.shp",
     22,
     {"68546"},
     {"shp/30.shp:22: warning: #3010: rooms: 68546 does not fit the server's 16-bit numbers; it "
      "keeps 3010"}},
    {"a product that wraps to no object",
     Module::shops,
     "",
     "shp/30.shp",
     3,
     {"40000"},
     {"shp/30.shp:3: warning: #3010: products: 40000 does not fit the server's 16-bit numbers; "
      "it keeps -25536, which is no object: the server drops it from the list"}},
    {"a room that wraps to no room",
     Module::shops,
     "",
     "shp/30.shp",
     22,
     {"3010", "40000"},
     {"shp/30.shp:23: warning: #3010: rooms: 40000 does not fit the server's 16-bit numbers; it "
      "keeps -25536, which is no room: the shop never answers there"}},
};

class ModuleChecks : public ::testing::Test {
 protected:
  fs::path dir_;
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("qm_agree_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // Clears what an earlier run may have left under the same name; a directory that is not there
    // is no error.
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The copy that a row may change. The server source lies beside it in dir_ / "source", outside
  // the world, so the copy holds nothing but the fixture's files and the row's edit.
  fs::path world() const { return dir_ / "world"; }

  // Builds the row's world from nothing: clean copy, server source, then the edit. It returns void
  // because ASSERT_LE needs that in a helper.
  void change(const Row& r) {
    // One test walks through the whole table, so SetUp runs once for many rows. Without this the
    // edit of the row before would remain, and fs::copy, which is not told to overwrite, would
    // fail on the files already there.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::copy(kClean, world(), fs::copy_options::recursive);
    fs::create_directories(dir_ / "source/src");
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before either check reads it. The directories above it must exist by then, as
    // opening a stream creates none.
    std::ofstream(dir_ / "source/src/spec_assign.c") << kSpecAssign;
    const fs::path file = world() / r.file;
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::vector<std::string> lines = linesOf(bytes.str());
    if (r.line == 0) {
      lines = r.text;
    } else {
      // Guards the erase below, which needs an existing line. On failure it leaves this method
      // only: the test goes on with the row over the unchanged copy, so the failures that follow
      // come from the row's line number and not from the checks.
      ASSERT_LE(static_cast<std::size_t>(r.line), lines.size());
      lines.erase(lines.begin() + (r.line - 1));
      lines.insert(lines.begin() + (r.line - 1), r.text.begin(), r.text.end());
    }
    // Emptying the file here loses nothing, as its old bytes are already in `lines`. The stream
    // closes when the method returns, so the checks see the complete file.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (const std::string& l : lines) out << l << "\n";
  }
};

TEST_F(ModuleChecks, SayTheFactsOfTheBootAsTheWorldCheckDoes) {
  for (const Row& r : kRows) {
    // One test covers the table, so this name is what tells a failing row from the others. The
    // comparisons below use EXPECT, which lets the remaining rows run after a failure.
    SCOPED_TRACE(r.what);
    change(r);
    std::ostringstream out, err;
    {
      // qmw --check takes the same source as the modules.
      const worldfile::CodeNamesScope codeNames(
          cli::codeNamesOfSettings("", (dir_ / "source").string()));
      // The false keeps warnings from counting as errors. The status returned is left aside, as
      // the rows mix errors, warnings and notes and only the printed problems are compared. The
      // enclosing braces end the scope of the code names before the module runs, so a module that
      // needs them is given --server-src itself.
      runWorldCheck(world(), false, out, err);
    }
    // From here on this name hides the fixture's method world(), so the directory has to be
    // written this->world() in the rest of the loop body.
    const std::vector<std::string> world = problemsOf(out.str());
    // A lambda called on the spot, so that the result can be const although a switch chooses the
    // command.
    const ::test::Ran module = [&] {
      switch (r.module) {
        case Module::rooms:
          // No --world here: the room module has to reach its facts from the room directory and
          // the server source alone, and still use the world check's words.
          return ::test::runCommand(runWorldCommandLine,
                                    {"--check", (this->world() / "wld").string(), "--server-src",
                                     (dir_ / "source").string()});
        // Here the module gets one file, and the rest of the world through --world. It uses the
        // changed file itself, not `checked`.
        case Module::roomFile:
          return ::test::runCommand(
              runWorldCommandLine,
              {"--check", (this->world() / r.file).string(), "--world", this->world().string(),
               "--server-src", (dir_ / "source").string()});
        case Module::zones:
          // Neither the zone module nor the shop module below is given the server source, while
          // the world check has it. The world check may therefore say more elsewhere, which the
          // last comparison allows, but not at the line of the row's facts.
          return ::test::runCommand(
              runZoneCommandLine,
              {"--check", (this->world() / r.checked).string(), "--world", this->world().string()});
        case Module::mobiles:
          // The server source beside the world, for the module and the world check alike.
          return ::test::runCommand(
              runMobileCommandLine,
              {"--check", (this->world() / "mob").string(), "--world", this->world().string(),
               "--server-src", (dir_ / "source").string()});
        case Module::objects:
          // As for the mobiles.
          return ::test::runCommand(
              runCommandLine, {"--check", (this->world() / "obj").string(), "--world",
                               this->world().string(), "--server-src", (dir_ / "source").string()});
        case Module::shops:
          // Leaves the switch for the return after it, which runs the shop check over the shp
          // directory with --world.
          break;
      }
      return ::test::runCommand(runShopCommandLine, {"--check", (this->world() / "shp").string(),
                                                     "--world", this->world().string()});
    }();
    const std::vector<std::string> said = problemsOf(module.out);
    std::vector<std::string> facts;
    // Each fact after the world directory; an @ in its text stands for the directory too.
    for (const std::string& f : r.said) {
      // The checks print the path they were given in front of each problem, so "wld/30.wld:1:
      // error: ..." has to become a line that begins with the copy's directory. Joining as a path
      // puts the separator in; the text after it is kept as it is.
      std::string fact = (this->world() / f).string();
      for (std::size_t at; (at = fact.find('@')) != std::string::npos;) {
        // So "(@/zon/30.zon:5)" in the keeper's fact becomes the full path of the copied zone
        // file, as the check prints it. The loop runs until no @ is left.
        fact.replace(at, 1, this->world().string());
      }
      facts.push_back(fact);
    }
    // Cuts at the first colon followed by a space. In "wld/30.wld:1: error: ..." the colon before
    // the 1 has no space after it, so what remains is the path and the line number.
    const std::string where = facts.front().substr(0, facts.front().find(": "));
    // The world check and the module go through the same comparison against the row's facts, so a
    // wording changed in both at once still fails here.
    for (const auto& [who, lines] : {std::pair{"qmw", world}, std::pair{"module", said}}) {
      SCOPED_TRACE(who);
      std::vector<std::string> there;
      for (const std::string& l : lines) {
        if (l.starts_with(where + ": ")) there.push_back(l);
      }
      // The facts, and nothing else of that line.
      EXPECT_EQ(there, facts) << out.str() << module.out;
    }
    // What the module says, the world check says too.
    for (const std::string& l : said) {
      // One direction only: the world check covers the other kinds too and may say things this
      // module cannot know. The whole printed line has to match, so a different grade, line number
      // or wording fails, at any line and not just the row's own.
      EXPECT_NE(std::find(world.begin(), world.end(), l), world.end()) << l << "\n" << out.str();
    }
  }
}

}  // namespace
}  // namespace qm::worldcheck
