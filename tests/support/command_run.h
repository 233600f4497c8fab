// A module's command line run in the test's own process: its exit status (none when it
// would start the screens) and what it printed on each stream.
#pragma once

#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace test {

struct Ran {
  std::optional<int> status;
  std::string out;
  std::string err;
};

using CommandLineRun = std::optional<int> (*)(const std::vector<std::string>& args,
                                              std::ostream& out, std::ostream& err);

inline Ran runCommand(CommandLineRun run, const std::vector<std::string>& args) {
  std::ostringstream out, err;
  Ran r;
  r.status = run(args, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

}  // namespace test
