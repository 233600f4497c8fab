#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "worldcheck/check_command.h"
#include "worldcheck/world_check.h"

namespace qm::worldcheck {
namespace {

namespace fs = std::filesystem;

const fs::path kClean = fs::path(QMW_FIXTURE_DIR) / "world/clean/lib";

// A world in memory, by the names under its world directory ("wld/30.wld").
using World = std::map<std::string, std::string>;

World cleanWorld() {
  World w;
  for (const auto& entry : fs::recursive_directory_iterator(kClean / "world")) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    w[fs::relative(entry.path(), kClean / "world").string()] = bytes.str();
  }
  return w;
}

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
  lines.erase(lines.begin() + (n - 1));
  lines.insert(lines.begin() + (n - 1), text.begin(), text.end());
  w[file] = joined(lines);
}

std::string problems(const WorldReport& r) {
  std::string out;
  for (const Diagnostic& d : r.problems) out += problemLine(d) + "\n";
  return out;
}

std::string checked(const World& w) { return problems(checkWorld(filesOf(w), "lib/world/")); }

TEST(WorldCheck, FindsNothingInTheCleanWorld) {
  const WorldReport r = checkWorld(hostWorldFiles(kClean / "world"), "");
  EXPECT_EQ(problems(r), "");
  EXPECT_TRUE(r.unreadable.empty());
  EXPECT_EQ(r.files(), 7);
  EXPECT_EQ(r.kinds[1].kind, Kind::rooms);
  EXPECT_EQ(r.kinds[1].entries, 7);
  EXPECT_EQ(r.kinds[4].entries, 1);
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
    {"a keeper that is no mobile", "shp/30.shp", 20, {"3099"},
     "lib/world/shp/30.shp:20: warning: #3010: keeper: mobile #3099 does not exist: the shop has "
     "no keeper and never answers"},
    {"a product that is no object", "shp/30.shp", 4, {"3099"},
     "lib/world/shp/30.shp:4: warning: #3010: products: object #3099 does not exist: the server "
     "drops it from the list"},
    {"a room that does not exist", "shp/30.shp", 22, {"3099"},
     "lib/world/shp/30.shp:22: warning: #3010: rooms: room #3099 does not exist: the shop never "
     "answers there"},
};

TEST(WorldCheck, NamesEachShopReferenceOnceAtItsLine) {
  for (const Planted& p : kShopMistakes) {
    SCOPED_TRACE(p.mistake);
    World w = cleanWorld();
    replaceLine(w, p.file, p.line, p.text);
    EXPECT_EQ(checked(w), p.expected + "\n");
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

TEST(WorldCheck, StopsAtAKindWithNothingToLoadButShops) {
  World w = cleanWorld();
  w["obj/index"] = "$\n";
  w["shp/index"] = "$\n";
  w["mob/30.mob"] = "$\n";
  const WorldReport r = checkWorld(filesOf(w), "");
  // The shop's keeper and products went with them.
  EXPECT_EQ(problems(r),
            "wld/30.wld:6: warning: #3001: exit east: key 3000 is no object in the files checked; "
            "nobody can unlock the door with a key\n"
            "wld/30.wld:17: warning: #3010: exit west: key 3000 is no object in the files checked; "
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
  replaceLine(w, "shp/30.shp", 22, {"3099"});
  replaceLine(w, "shp/30.shp", 3, {"3098"});
  replaceLine(w, "obj/30.obj", 24, {"-1 5 1"});
  replaceLine(w, "wld/12.wld", 5, {"12 d 12"});
  const std::vector<std::string> got = fileLines(checked(w));
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].substr(0, 20), "lib/world/wld/12.wld");
  EXPECT_EQ(got[1].substr(0, 22), "lib/world/obj/30.obj:2");
  EXPECT_EQ(got[2].substr(0, 22), "lib/world/shp/30.shp:3");
  EXPECT_EQ(got[3].substr(0, 23), "lib/world/shp/30.shp:22");
}

TEST(WorldCheck, KnowsAWorldDirectoryOrTheLibAboveIt) {
  EXPECT_EQ(worldDirectory(kClean), kClean / "world");
  EXPECT_EQ(worldDirectory(kClean / "world"), kClean / "world");
  EXPECT_EQ(worldDirectory(kClean / "world" / "wld"), std::nullopt);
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
    fs::permissions(dir_ / "world/obj/30.obj", fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }
  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / "world" / name, std::ios::binary) << bytes;
  }
};

TEST_F(WorldCheckCommand, SummarisesEachKindAndEndsCleanOverACleanWorld) {
  const CheckRun r = run(dir_, false);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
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
}

TEST_F(WorldCheckCommand, RefusesWhatIsNoRegularFileWithoutWaiting) {
  fs::remove(dir_ / "world/mob/30.mob");
  fs::create_directory(dir_ / "world/mob/30.mob");
  const CheckRun r = run(dir_, false);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("30.mob: it is a directory"), std::string::npos) << r.err;
}

TEST_F(WorldCheckCommand, ShowsControlBytesOfAnIndexAsEscapes) {
  write("shp/index", "3\x1b[2J0.shp\n$\n");
  const CheckRun r = run(dir_, false);
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
  EXPECT_NE(r.out.find("\\x1B[2J0.shp"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace qm::worldcheck
