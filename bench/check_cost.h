// What a module's --check costs for each entry of a long file: instructions counted by
// callgrind and the heap at its peak found by DHAT, both deterministic, over generated files
// of 100 and of 10,000 entries. Per entry: (cost of 10,000 - cost of 100) / 9,900, so that the
// program's start and end fall out.
#pragma once

#include <filesystem>
#include <string>

namespace bench {

struct CheckCost {
  double instructions = -1;  // per entry; -1 when a run failed
  double peakHeapBytes = -1;
};

// A file of `entries` objects (each with an extra description and an affect) or mobiles, the
// vnums rising from 1000, all of them clean.
std::string objectFileOf(int entries);
std::string mobileFileOf(int entries);

// Runs `program --check` under valgrind on the two files, written in `dir` with the name's
// extension `ext` ("obj", "mob").
CheckCost checkCost(const std::filesystem::path& valgrind, const std::filesystem::path& program,
                    const std::filesystem::path& dir, const std::string& ext,
                    std::string (*fileOf)(int));

}  // namespace bench
