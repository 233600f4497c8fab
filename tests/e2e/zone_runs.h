// What the tests of qmw's whole-zone import and compile share: a directory of the test's own
// and the kit's programs run in it.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace e2e {

namespace zone_runs {

namespace fs = std::filesystem;

inline const fs::path kBin = QMW_BIN_DIR;
inline const fs::path kFixtureWorlds = fs::path(QMW_SOURCE_DIR) / "tests" / "fixtures" / "world";

inline std::string bytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::set<std::string> namesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
  return names;
}

// Every file under `root` by its path below it, with its bytes.
inline std::map<std::string, std::string> treeOf(const fs::path& root) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(entry.path(), root).string();
    tree[name] = entry.is_regular_file() ? bytesOf(entry.path()) : "(directory)";
  }
  return tree;
}

struct Ran {
  int status = -1;
  std::string out, err;
};

// A directory of the test's own, removed after it.
class Scratch {
 public:
  Scratch() : temp_("qm-zonerun"), root_(temp_.path()) {}
  fs::path dir(const std::string& name) const {
    fs::create_directories(root_ / name);
    return root_ / name;
  }
  // A fixture world copied here, to be written into.
  fs::path world(const std::string& fixture, const std::string& name = "lib") const {
    const fs::path into = dir(name) / "world";
    fs::copy(kFixtureWorlds / fixture / "lib" / "world", into, fs::copy_options::recursive);
    return into;
  }
  // A program of the kit run in `cwd` with `args` (each quoted), its output kept.
  Ran run(const fs::path& cwd, const std::string& program,
          const std::vector<std::string>& args) const {
    std::string command = "cd '" + cwd.string() + "' && '" + (kBin / program).string() + "'";
    for (const std::string& a : args) command += " '" + a + "'";
    command +=
        " </dev/null >'" + (root_ / "out").string() + "' 2>'" + (root_ / "err").string() + "'";
    Ran ran;
    const int raw = std::system(command.c_str());
    ran.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    ran.out = bytesOf(root_ / "out");
    ran.err = bytesOf(root_ / "err");
    return ran;
  }

 private:
  qm::test::TempDir temp_;
  fs::path root_;
};

}  // namespace zone_runs

}  // namespace e2e
