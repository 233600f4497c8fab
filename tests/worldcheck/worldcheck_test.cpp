#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "world_generator.h"
#include "worldcheck/check_command.h"
#include "worldcheck/known_world.h"
#include "worldcheck/world_check.h"

namespace qm::worldcheck {
namespace {

namespace fs = std::filesystem;

const fs::path kClean = fs::path(QMW_FIXTURE_DIR) / "world/clean/lib";

// A world in memory, by the names under its world directory ("wld/30.wld").
using World = std::map<std::string, std::string>;

// A world of the fixtures by the names under its world directory.
World worldAt(const fs::path& lib) {
  World w;
  for (const auto& entry : fs::recursive_directory_iterator(lib / "world")) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    w[fs::relative(entry.path(), lib / "world").string()] = bytes.str();
  }
  return w;
}

World cleanWorld() { return worldAt(kClean); }

// The returned function keeps a reference to the world and not a copy: the world must outlive it,
// and a temporary must not be passed. A name that is not in the map is answered as missing, which
// is how a test takes a file away.
WorldFiles filesOf(const World& w) {
  return [&w](const std::string& name) {
    FileRead r;
    const auto it = w.find(name);
    if (it == w.end()) {
      r.status = FileRead::Status::missing;
    } else {
      r.bytes = it->second;
    }
    return r;
  };
}

// A CR before the LF stays in the line. A last line without its LF still counts, and a final LF
// adds no empty line.
std::vector<std::string> fileLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::stringstream in(bytes);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// The file with its line n (from 1) replaced by `text` (several lines, or none).
void replaceLine(World& w, const std::string& file, int n, const std::vector<std::string>& text) {
  std::vector<std::string> lines = fileLines(w.at(file));
  // A wrong number fails the test but does not end it; the world stays unspoiled.
  if (n < 1 || static_cast<std::size_t>(n) > lines.size()) {
    ADD_FAILURE() << file << " has no line " << n;
    return;
  }
  lines.erase(lines.begin() + (n - 1));
  lines.insert(lines.begin() + (n - 1), text.begin(), text.end());
  w[file] = joined(lines);
}

std::string problems(const WorldReport& r) {
  std::string out;
  for (const Diagnostic& d : r.problems) out += problemLine(d) + "\n";
  return out;
}

// The prefix is put before the file names in the problems; tests that pass an empty one see names
// such as "zon/30.zon".
std::string checked(const World& w) { return problems(checkWorld(filesOf(w), "lib/world/")); }

TEST(WorldCheck, FindsNothingInTheCleanWorld) {
  const WorldReport r = checkWorld(hostWorldFiles(kClean / "world"), "");
  EXPECT_EQ(problems(r), "");
  EXPECT_TRUE(r.unreadable.empty());
  EXPECT_EQ(r.files(), 7);
  // The kinds stand in a fixed order: 0 zones, 1 rooms, 2 mobiles, 3 objects, 4 shops. The tests
  // below index them by these numbers.
  EXPECT_EQ(r.kinds[1].kind, Kind::rooms);
  EXPECT_EQ(r.kinds[1].entries, 7);
  EXPECT_EQ(r.kinds[4].entries, 1);
}

// Drops the expected report's own remarks. Problem lines start with a file name, so none of them
// is lost.
std::string withoutComments(const std::string& text) {
  std::string out;
  for (const std::string& l : fileLines(text)) {
    if (!l.starts_with('#')) out += l + "\n";
  }
  return out;
}

// A world of our own with one of each mistake a builder makes across files; the expected
// report, each mistake once at its line, says beside each which of the server's rules it is.
TEST(WorldCheck, NamesEachPlantedMistakeOnceAtItsLine) {
  const fs::path world = fs::path(QMW_FIXTURE_DIR) / "world/mistakes";
  std::ifstream in(world / "expected.txt");
  std::stringstream expected;
  expected << in.rdbuf();
  std::ostringstream out, err;
  // The vnums its own server's code names, from its server source.
  const worldfile::CodeNamesScope codeNames(cli::codeNamesOfSettings(
      "", (fs::path(QMW_SERVER_SOURCES_DIR) / "mistakes").string()));
  const int status =
      reportWorld(checkWorld(hostWorldFiles(world / "lib/world"), "lib/world/"), false, out, err);
  EXPECT_EQ(out.str(), withoutComments(expected.str()));
  EXPECT_EQ(err.str(), "");
  // Nothing in it stops the server: it boots the world, logging or quietly losing each.
  EXPECT_EQ(status, 0);
}

struct Refused {
  const char* mistake;
  std::string file;
  int line;
  std::vector<std::string> text;
  std::string expected;  // the error where the server stops
};

// A world the server will not boot: the check says so at the entry where it stops.
const Refused kRefused[] = {
    {"the mortal start room renumbered",
     "wld/30.wld",
     1,
     {"#3002"},
     "lib/world/wld/30.wld:1: error: no room #3001, the mortal start room (it would come before "
     "this room); the server stops: \"Mortal start room does not exist. Change in config.c.\""},
    {"a room file of only $",
     "wld/30.wld",
     1,
     {"$", "#3001"},
     "lib/world/wld/30.wld:1: error: no room #3001, the mortal start room; the server stops: "
     "\"Mortal start room does not exist. Change in config.c.\""},
    {"a zone's top lowered below two of its rooms",
     "zon/12.zon",
     3,
     {"1200 1201 30 0"},
     "lib/world/wld/12.wld:7: error: #1204: vnum: below zone 30 (3000-3099), where the room "
     "before it went; the server stops: \"Room #1204 is below zone 1.\""},
    {"a second room in a gap between zones",
     "wld/12.wld",
     12,
     {"S", "#2500", "A~", "B~", "25 0 0", "S", "#2501", "C~", "D~", "25 0 0", "S"},
     "lib/world/wld/12.wld:18: error: #2501: vnum: below zone 30 (3000-3099), where the room "
     "before it went; the server stops: \"Room #2501 is below zone 1.\""},
    {"a room above the last zone",
     "wld/30.wld",
     40,
     {"S", "#3100", "A~", "B~", "31 0 0", "S"},
     "lib/world/wld/30.wld:41: error: #3100: vnum: above the top of the last zone; the server "
     "stops: \"Room 3100 is outside of any zone.\""},
    {"an empty text where a shop is expected",
     "shp/30.shp",
     28,
     {"~", "$~"},
     "lib/world/shp/30.shp:28: error: an empty text (~ alone) where the server expects a shop's # "
     "or the closing $~: the server crashes here"},
};

TEST(WorldCheck, SaysWhereTheServerStopsInAWorldItRefuses) {
  for (const Refused& r : kRefused) {
    SCOPED_TRACE(r.mistake);
    World w = cleanWorld();
    replaceLine(w, r.file, r.line, r.text);
    const WorldReport report = checkWorld(filesOf(w), "lib/world/");
    std::vector<std::string> errors;
    // Lesser problems may come along, since a spoiled line can upset other references; exactly one
    // has to be an error.
    for (const Diagnostic& d : report.problems) {
      if (d.grade == Grade::error) errors.push_back(problemLine(d));
    }
    ASSERT_EQ(errors.size(), 1u) << problems(report);
    EXPECT_EQ(errors[0], r.expected) << problems(report);
  }
}

struct Planted {
  const char* mistake;
  std::string file;
  int line;  // the line replaced
  std::vector<std::string> text;
  std::string expected;  // the one problem, as printed
};

// Each mistake alone in the clean world: the check names it once, at the line to change.
const Planted kShopMistakes[] = {
    {"a keeper that is no mobile",
     "shp/30.shp",
     20,
     {"3099"},
     "lib/world/shp/30.shp:20: warning: #3010: keeper: mobile #3099 does not exist: the shop has "
     "no keeper and never answers"},
    {"a product that is no object",
     "shp/30.shp",
     4,
     {"3099"},
     "lib/world/shp/30.shp:4: warning: #3010: products: object #3099 does not exist: the server "
     "drops it from the list"},
    {"a room that does not exist",
     "shp/30.shp",
     22,
     {"3010", "3099"},
     "lib/world/shp/30.shp:23: warning: #3010: rooms: room #3099 does not exist: the shop never "
     "answers there"},
    {"rooms without the keeper's",
     "shp/30.shp",
     22,
     {"3001"},
     "lib/world/shp/30.shp:22: warning: #3010: rooms: the keeper, mobile #3000, is loaded into "
     "room #3010 (lib/world/zon/30.zon:5), which the shop does not list: the shop never answers "
     "where he stands"},
    {"a keeper no zone loads",
     "zon/30.zon",
     5,
     {"M 0 3001 2 3010"},
     "lib/world/shp/30.shp:20: warning: #3010: keeper: no zone loads mobile #3000 (an M "
     "command): the shop has no keeper and never answers"},
    {"a product the zone does not give the keeper",
     "shp/30.shp",
     4,
     {"3000"},
     "lib/world/shp/30.shp:4: warning: #3010: products: no zone gives object #3000 to the keeper, "
     "mobile #3000 (a G command after his M): the shop never has it for sale"},
};

TEST(WorldCheck, NamesEachShopReferenceOnceAtItsLine) {
  for (const Planted& p : kShopMistakes) {
    SCOPED_TRACE(p.mistake);
    World w = cleanWorld();
    replaceLine(w, p.file, p.line, p.text);
    // Compares the whole output, so a mistake that draws a second problem after it fails here. A
    // new case must therefore break one thing alone.
    EXPECT_EQ(checked(w), p.expected + "\n");
  }
}

// A vnum of one file used again in a later file of the same index: said once, at the later
// one, which the server does not find.
TEST(WorldCheck, NamesAVnumUsedTwiceAcrossFilesAtItsSecondPlace) {
  const struct {
    const char* kind;
    std::string index;
    std::string file;
    std::string bytes;
  } cases[] = {
      {"rooms", "12.wld\n30.wld\n31.wld\n$\n", "wld/31.wld",
       "#3063\nAgain~\nThe donation room again.\n~\n30 d 0\nS\n$\n"},
      {"mobiles", "30.mob\n31.mob\n$\n", "mob/31.mob",
       "#3001\nguard~\nthe guard~\nA guard.\n~\nBored.\n~\nbd 0 0 S\n1 20 10 1d1+1 1d1+0\n0 0\n"
       "8 8 1\n$\n"},
      {"objects", "30.obj\n31.obj\n$\n", "obj/31.obj",
       "#3002\ncake~\na cake~\nA cake lies here.~\n~\n19 0 a\n12 0 0 0\n1 8 1\n$\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    World w = cleanWorld();
    // The first four characters are the kind's directory, as "wld/" of "wld/31.wld". The index
    // must name the new file too, or it would not belong to the world.
    w[c.file.substr(0, 4) + "index"] = c.index;
    w[c.file] = c.bytes;
    const std::vector<std::string> got = fileLines(checked(w));
    ASSERT_EQ(got.size(), 1u) << checked(w);
    // 23 characters are the prefix (10), the file (10) and ":1:" (3): the problem stands at the
    // line with the repeated vnum, not in the earlier file.
    EXPECT_EQ(got[0].substr(0, 23), "lib/world/" + c.file + ":1:");
    EXPECT_NE(got[0].find("warning"), std::string::npos);
  }
}

TEST(WorldCheck, SaysWhatTheIndexesLackAtTheirLines) {
  World w = cleanWorld();
  w["wld/index"] = "12.wld\n31.wld\n30.wld\n$\n";
  w.erase("shp/index");
  EXPECT_EQ(checked(w),
            "lib/world/wld/index:2: error: \"31.wld\" is not in the directory: the server cannot "
            "open it and stops its boot\n"
            "lib/world/shp/index: error: there is no index of the shops; the server stops its "
            "boot\n");
}

TEST(WorldCheck, SaysAMissingIndexOnce) {
  World w = cleanWorld();
  w.erase("mob/index");
  // The zone's M commands lose their mobiles, and the shop its keeper, as they would.
  const std::string report = checked(w);
  EXPECT_NE(report.find("lib/world/mob/index: error: there is no index of the mobiles; the "
                        "server stops its boot\n"),
            std::string::npos)
      << report;
  // A missing index must not be reported a second time as one that names no file.
  EXPECT_EQ(report.find("mob/index: error: the index names no file"), std::string::npos) << report;
}

TEST(WorldCheck, StopsAtAKindWithNothingToLoadButShops) {
  World w = cleanWorld();
  w["obj/index"] = "$\n";
  w["shp/index"] = "$\n";
  w["mob/30.mob"] = "$\n";
  const WorldReport r = checkWorld(filesOf(w), "");
  // The shop went with them; the zone's commands lost what they load.
  EXPECT_EQ(problems(r),
            "zon/30.zon:5: warning: #30: command 1 (M): the world holds no mobile 3000: the "
            "server disables the command at boot (\"Invalid vnum 3000, cmd disabled\")\n"
            "zon/30.zon:6: warning: #30: command 2 (G): the world holds no object 3001: the "
            "server disables the command at boot (\"Invalid vnum 3001, cmd disabled\")\n"
            "zon/30.zon:7: warning: #30: command 3 (G): the world holds no object 3002: the "
            "server disables the command at boot (\"Invalid vnum 3002, cmd disabled\")\n"
            "zon/30.zon:9: warning: #30: command 4 (M): the world holds no mobile 3001: the "
            "server disables the command at boot (\"Invalid vnum 3001, cmd disabled\")\n"
            "zon/30.zon:10: warning: #30: command 5 (E): the world holds no object 3001: the "
            "server disables the command at boot (\"Invalid vnum 3001, cmd disabled\")\n"
            "wld/30.wld:6: warning: #3001: exit east: key 3000: the world holds no object 3000; "
            "nobody can unlock the door with a key\n"
            "wld/30.wld:17: warning: #3010: exit west: key 3000: the world holds no object 3000; "
            "nobody can unlock the door with a key\n"
            "mob/index: error: the index names no file with mobiles in it: the server stops its "
            "boot (\"boot error - 0 records counted\")\n"
            "obj/index: error: the index names no file with objects in it: the server stops its "
            "boot (\"boot error - 0 records counted\")\n");
  EXPECT_EQ(r.kinds[2].tally.errors, 1);
  EXPECT_EQ(r.kinds[3].tally.errors, 1);
}

TEST(WorldCheck, SortsByTheServersOrderOfFilesThenByLine) {
  World w = cleanWorld();
  // Spoiled out of order on purpose, so that the order of the report cannot come from the order of
  // these calls. Lines must sort as numbers: as text, 23 would come before 3.
  replaceLine(w, "shp/30.shp", 22, {"3010", "3099"});
  replaceLine(w, "shp/30.shp", 3, {"3098"});
  replaceLine(w, "obj/30.obj", 24, {"-1 5 1"});
  replaceLine(w, "wld/12.wld", 5, {"12 d 12"});
  const std::vector<std::string> got = fileLines(checked(w));
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].substr(0, 20), "lib/world/wld/12.wld");
  EXPECT_EQ(got[1].substr(0, 22), "lib/world/obj/30.obj:2");
  EXPECT_EQ(got[2].substr(0, 22), "lib/world/shp/30.shp:3");
  EXPECT_EQ(got[3].substr(0, 23), "lib/world/shp/30.shp:23");
}

// The lib directory leads to the world below it, a world directory stands for itself, and one of
// its parts is neither.
TEST(WorldCheck, KnowsAWorldDirectoryOrTheLibAboveIt) {
  EXPECT_EQ(worldDirectory(kClean), kClean / "world");
  EXPECT_EQ(worldDirectory(kClean / "world"), kClean / "world");
  EXPECT_EQ(worldDirectory(kClean / "world" / "wld"), std::nullopt);
}

// The bench's world, of the size of a stock one: what the server would boot without a word,
// the check must pass without one, every entry counted.
TEST(WorldCheck, PassesTheBenchsGeneratedWorldWithoutAWord) {
  const test::TempDir temp("qm_generated_world");
  const fs::path world = temp / "world";
  bench::writeGeneratedWorld(world, 1);
  const WorldReport r = checkWorld(hostWorldFiles(world), "");
  std::string shown = problems(r);
  EXPECT_EQ(shown.substr(0, 2000), "");
  const bench::WorldCounts c = bench::worldCountsAt(1);
  EXPECT_EQ(r.kinds[0].entries, c.zones);
  EXPECT_EQ(r.kinds[1].entries, c.rooms);
  EXPECT_EQ(r.kinds[2].entries, c.mobiles);
  EXPECT_EQ(r.kinds[3].entries, c.objects);
  EXPECT_EQ(r.kinds[4].entries, c.shops);
}

struct CheckRun {
  int status;
  std::string out;
  std::string err;
};

CheckRun run(const fs::path& dir, bool werror) {
  std::ostringstream out, err;
  const int status = runWorldCheck(dir, werror, out, err);
  return {status, out.str(), err.str()};
}

// Gives each test a copy of the clean lib directory that it may damage. The seed and the test's
// name in the path keep tests that run side by side apart.
class WorldCheckCommand : public ::testing::Test {
 protected:
  fs::path dir_;
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("qm_worldcheck_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::copy(kClean, dir_, fs::copy_options::recursive);
  }
  void TearDown() override {
    // One test takes all rights from this file, so they are given back before the directory goes.
    // This form of permissions throws if the file is not there: no test may remove it.
    fs::permissions(dir_ / "world/obj/30.obj", fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }
  void write(const std::string& name, const std::string& bytes) {
    // The stream is a temporary, closed at the end of the statement, so the bytes are written out
    // before the check reads them.
    std::ofstream(dir_ / "world" / name, std::ios::binary) << bytes;
  }
};

TEST_F(WorldCheckCommand, SummarisesEachKindAndEndsCleanOverACleanWorld) {
  const CheckRun r = run(dir_, false);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // The seven files are 2 + 2 + 1 + 1 + 1; the indexes are not among them. A count of one takes
  // the singular.
  EXPECT_EQ(r.out,
            "zones: 2 files, 2 zones: 0 errors, 0 warnings, 0 notes\n"
            "rooms: 2 files, 7 rooms: 0 errors, 0 warnings, 0 notes\n"
            "mobiles: 1 file, 2 mobiles: 0 errors, 0 warnings, 0 notes\n"
            "objects: 1 file, 3 objects: 0 errors, 0 warnings, 0 notes\n"
            "shops: 1 file, 1 shop: 0 errors, 0 warnings, 0 notes\n"
            "checked 7 files: 0 errors, 0 warnings, 0 notes\n");
}

TEST_F(WorldCheckCommand, GivesTheModulesStatuses) {
  // A warning: clean, unless warnings count as errors.
  std::string shop = joined(fileLines(cleanWorld().at("shp/30.shp")));
  // Changes the shop's room from 3010 to 3099. The lines after it are part of the search because
  // 3010 alone would first match the shop's own number; only the first four characters are
  // replaced.
  shop.replace(shop.find("3010\n-1\n0\n28"), 4, "3099");
  write("shp/30.shp", shop);
  EXPECT_EQ(run(dir_, false).status, 0);
  const CheckRun strict = run(dir_, true);
  EXPECT_EQ(strict.status, 1);
  EXPECT_NE(strict.out.find("(warnings count as errors)"), std::string::npos);
  // An error.
  write("obj/30.obj", "#3000\n~\n");
  EXPECT_EQ(run(dir_, false).status, 1);
  // A file that cannot be read.
  fs::permissions(dir_ / "world/obj/30.obj", fs::perms::none);
  // A user such as root can read the file whatever its rights; then there is nothing to test and
  // the step is left out.
  if (!std::ifstream(dir_ / "world/obj/30.obj")) {
    const CheckRun unreadable = run(dir_, false);
    EXPECT_EQ(unreadable.status, 2);
    EXPECT_NE(unreadable.err.find("qmw: cannot read " + (dir_ / "world/obj/30.obj").string()),
              std::string::npos);
  }
  // No world at all.
  const CheckRun none = run(dir_ / "world" / "wld", false);
  EXPECT_EQ(none.status, 2);
  EXPECT_NE(none.err.find("is no world directory"), std::string::npos);
  // A mistyped name, or a file where the directory belongs: said as such, not as a
  // directory that lacks the world's parts.
  for (const fs::path& wrong : {dir_ / "wrold", dir_ / "world/zon/30.zon"}) {
    SCOPED_TRACE(wrong.string());
    const CheckRun missing = run(wrong, false);
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err.find("it holds none"), std::string::npos) << missing.err;
    // Of the two paths the misspelt one does not exist and the zone file does, so each must get
    // the message that fits it.
    EXPECT_NE(missing.err.find(fs::exists(wrong) ? ": not a directory" : ": no such directory"),
              std::string::npos)
        << missing.err;
  }
}

TEST_F(WorldCheckCommand, RefusesWhatIsNoRegularFileWithoutWaiting) {
  fs::remove(dir_ / "world/mob/30.mob");
  // A directory under the name of a file that the index lists: it must end in status 2 like a file
  // that cannot be read.
  fs::create_directory(dir_ / "world/mob/30.mob");
  const CheckRun r = run(dir_, false);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("30.mob: it is a directory"), std::string::npos) << r.err;
}

TEST_F(WorldCheckCommand, ShowsControlBytesOfAnIndexAsEscapes) {
  // No file has this name, so the message must quote it. The raw ESC must not reach the output,
  // where a terminal would act on it; it is shown as \x1B.
  write("shp/index", "3\x1b[2J0.shp\n$\n");
  const CheckRun r = run(dir_, false);
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
  EXPECT_NE(r.out.find("\\x1B[2J0.shp"), std::string::npos) << r.out;
}

// The shop references over neighbouring zones as real worlds hold them: a shop whose room list
// is empty while a zone loads its keeper, one whose keeper stands in a room it does not list,
// and one that sells what no zone gives. Each is said once, by its own rule, and nothing else.
TEST(WorldCheck, ShopReferencesOverNeighbouringZones) {
  struct Case {
    const char* mistake;
    int line;  // of shp/42.shp
    std::vector<std::string> text;
    std::string expected;
  };
  const Case cases[] = {
      {"no room listed, the keeper loaded",
       20,
       {},
       "lib/world/shp/42.shp:2: warning: #4201: rooms: the shop lists no room: it never answers "
       "a player anywhere\n"},
      {"the keeper in a room not listed",
       20,
       {"4200"},
       "lib/world/shp/42.shp:20: warning: #4201: rooms: the keeper, mobile #4201, is loaded into "
       "room #4210 (lib/world/zon/42.zon:5), which the shop does not list: the shop never "
       "answers where he stands\n"},
      {"a product no zone gives",
       3,
       {"4206", "-1"},
       "lib/world/shp/42.shp:3: warning: #4201: products: no zone gives object #4206 to the "
       "keeper, mobile #4201 (a G command after his M): the shop never has it for sale\n"},
      {"a product given to the keeper", 3, {"4205", "-1"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mistake);
    World w = worldAt(fs::path(QMW_FIXTURE_DIR) / "world/neighbours/lib");
    ASSERT_EQ(checked(w), "");
    replaceLine(w, "shp/42.shp", c.line, c.text);
    EXPECT_EQ(checked(w), c.expected);
  }
}

// The code-named vnums of zones a world has not, summed up on one line of the kind's index:
// one is said as the server logs it, up to six by number, more as a count of the rest.
TEST(WorldCheck, CodeNamedVnumsOfZonesTheWorldHasNotAreSummedUpOnOneLine) {
  const std::string head = "mob/index: warning: no zone of the world holds ";
  const std::string each =
      ": the server logs a SYSERR line for each that it cannot give the procedure to that mob, "
      "which does not exist, and goes on";
  const struct {
    int named;  // mobiles 5001, 5002, ... named; none held
    std::string said;
  } cases[] = {
      {0, ""},
      {1, head + "1 mobile the server's own code gives special procedures to (5001): the server "
                 "logs a SYSERR line that it cannot give the procedure to mob #5001, which does "
                 "not exist, and goes on"},
      {6, head +
              "6 mobiles the server's own code gives special procedures to (5001, 5002, 5003, "
              "5004, 5005, 5006)" +
              each},
      {7, head +
              "7 mobiles the server's own code gives special procedures to (5001, 5002, 5003, "
              "5004, 5005, 5006 and 1 more)" +
              each},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    worldfile::CodeNames names;
    for (int i = 1; i <= c.named; ++i) names.mobiles.emplace(5000 + i, "cityguard");
    names.objects.emplace(5000, "bank");  // of another kind: not counted
    const worldfile::CodeNamesScope inForce(names);
    const auto said = codeNamedOutsideZones(
        worldfile::CodeKind::mobile, [](long long) { return true; }, "mob/index");
    EXPECT_EQ(said ? problemLine(*said) : "", c.said);
  }
}

}  // namespace
}  // namespace qm::worldcheck
