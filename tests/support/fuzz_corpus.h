// The seed files of a fuzz target, for tests that want files full of faults of the project's
// own making.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace qm::test {

// The bytes of every seed file of tests/fuzz/corpus/<folder>.
inline std::vector<std::string> fuzzCorpus(const char* folder) {
  std::vector<std::string> out;
  const auto dir = std::filesystem::path(QMW_SOURCE_DIR) / "tests" / "fuzz" / "corpus" / folder;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    out.push_back(bytes.str());
  }
  return out;
}

}  // namespace qm::test
