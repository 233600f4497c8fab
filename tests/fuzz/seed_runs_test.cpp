// Every fuzz target's own checks, run by the ordinary suite over the seed files the target
// keeps (tests/fuzz/corpus/<target>/ or corpus/<target without _fuzz>/), and over no bytes at
// all as libFuzzer begins. A check that fails ends the target as it would end a fuzz run (an
// abort or a trap), and with it this test; under `make check` the sanitizers watch it too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Each target's entry point, renamed for this program (see tests/CMakeLists.txt).
#define QM_FUZZ_TARGET(name) extern "C" int qm_fuzz_##name(const std::uint8_t*, std::size_t);
#include "fuzz_targets.inc"
#undef QM_FUZZ_TARGET

namespace {

struct Target {
  const char* name;
  int (*entry)(const std::uint8_t*, std::size_t);
};

const Target kTargets[] = {
#define QM_FUZZ_TARGET(name) {#name, qm_fuzz_##name},
#include "fuzz_targets.inc"
#undef QM_FUZZ_TARGET
};

// The seed folder as `make fuzz` finds it.
std::filesystem::path seedFolder(const std::string& target) {
  const auto corpus = std::filesystem::path(QMW_SOURCE_DIR) / "tests" / "fuzz" / "corpus";
  if (std::filesystem::is_directory(corpus / target)) return corpus / target;
  const std::string suffix = "_fuzz";
  if (target.ends_with(suffix)) return corpus / target.substr(0, target.size() - suffix.size());
  return corpus / target;
}

struct SeedRuns : ::testing::TestWithParam<Target> {};

TEST_P(SeedRuns, EverySeedFilePassesTheTargetsOwnChecks) {
  const Target& target = GetParam();
  const auto folder = seedFolder(target.name);
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder << " holds no seed files";
  std::vector<std::filesystem::path> seeds;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file()) seeds.push_back(entry.path());
  }
  ASSERT_FALSE(seeds.empty()) << folder << " holds no seed files";
  std::sort(seeds.begin(), seeds.end());

  static const std::uint8_t kNone[1] = {0};
  target.entry(kNone, 0);
  for (const auto& seed : seeds) {
    std::ifstream in(seed, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    // Said before the run: a failed check ends this program before a test could say more.
    std::fprintf(stderr, "%s: %s\n", target.name, seed.filename().c_str());
    target.entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
}

INSTANTIATE_TEST_SUITE_P(FuzzTargets, SeedRuns, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
