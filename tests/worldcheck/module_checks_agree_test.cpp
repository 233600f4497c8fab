// The module checks and the whole-world check judge the same bytes the same way: a fact of the
// boot said by qmw --check is said by wqmw --check of the room index, or zqmw --check of the
// zone file with the world, in the same grade and words, and neither says more of that line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/command_run.h"
#include "world/command_line.h"
#include "worldcheck/check_command.h"
#include "zone/command_line.h"

namespace qm::worldcheck {
namespace {

namespace fs = std::filesystem;

const fs::path kClean = fs::path(QMW_FIXTURE_DIR) / "world/clean/lib/world";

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
    if (l.find(": error: ") != std::string::npos || l.find(": warning: ") != std::string::npos ||
        l.find(": note: ") != std::string::npos) {
      problems.push_back(l);
    }
  }
  return problems;
}

enum class Module { rooms, zones };

struct Row {
  const char* what;
  Module module;  // wqmw --check of the room index, or zqmw --check of `checked` with the world
  std::string checked;  // the zone file zqmw is given
  std::string file;     // the file changed
  int line;             // the line replaced; 0: the whole file
  std::vector<std::string> text;
  std::vector<std::string> said;  // all that both say of that line (after the world directory)
};

const std::string kCodeNames =
    " the server's own code names; it logs that it cannot give that room's special procedure to "
    "a room that does not exist";

const Row kRows[] = {
    {"the mortal start room renumbered",
     Module::rooms,
     "",
     "wld/30.wld",
     1,
     {"#3002"},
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
      "wld/30.wld:1: warning: no room #3063, the donation room" + kCodeNames,
      "wld/30.wld:1: warning: no room #3030, the dump" + kCodeNames,
      "wld/30.wld:1: warning: no room #3031, the pet shop" + kCodeNames}},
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
    {"an M at its max before its E", Module::zones, "zon/30.zon", "zon/30.zon", 9,
     {"M 0 3001 2 3010", "M 0 3001 1 3001"},
     {"zon/30.zon:10: warning: #30: command 5 (M): at the boot reset 1 copy of mobile 3001 "
      "exists already (max 1): it loads none, and the server skips the commands after it that "
      "wait on it"}},
};

class ModuleChecks : public ::testing::Test {
 protected:
  fs::path dir_;
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("qm_agree_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path world() const { return dir_ / "world"; }

  void change(const Row& r) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::copy(kClean, world(), fs::copy_options::recursive);
    const fs::path file = world() / r.file;
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::vector<std::string> lines = linesOf(bytes.str());
    if (r.line == 0) {
      lines = r.text;
    } else {
      ASSERT_LE(static_cast<std::size_t>(r.line), lines.size());
      lines.erase(lines.begin() + (r.line - 1));
      lines.insert(lines.begin() + (r.line - 1), r.text.begin(), r.text.end());
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (const std::string& l : lines) out << l << "\n";
  }
};

TEST_F(ModuleChecks, SayTheFactsOfTheBootAsTheWorldCheckDoes) {
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.what);
    change(r);
    std::ostringstream out, err;
    runWorldCheck(world(), false, out, err);
    const std::vector<std::string> world = problemsOf(out.str());
    const ::test::Ran module =
        r.module == Module::rooms
            ? ::test::runCommand(runWorldCommandLine, {"--check", (this->world() / "wld").string()})
            : ::test::runCommand(runZoneCommandLine,
                                 {"--check", (this->world() / r.checked).string(), "--world",
                                  this->world().string()});
    const std::vector<std::string> said = problemsOf(module.out);
    std::vector<std::string> facts;
    for (const std::string& f : r.said) facts.push_back((this->world() / f).string());
    const std::string where = facts.front().substr(0, facts.front().find(": "));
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
      EXPECT_NE(std::find(world.begin(), world.end(), l), world.end()) << l << "\n" << out.str();
    }
  }
}

}  // namespace
}  // namespace qm::worldcheck
