#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "launcher/launcher.h"
#include "mobile/command_line.h"
#include "object/command_line.h"
#include "support/command_run.h"
#include "world/command_line.h"
#include "zone/command_line.h"

namespace qm {
namespace {

// The kit's terminal has 80 columns: a help line longer than that breaks in the middle of a
// word and the option columns no longer line up.
void expectEveryLineFits(const std::string& text) {
  EXPECT_FALSE(text.empty());
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(line.size(), 80u) << line;
  }
}

TEST(HelpWidth, EveryProgramsHelpFitsEightyColumns) {
  const struct {
    const char* program;
    ::test::CommandLineRun run;
  } modules[] = {{"oqmw", runCommandLine},
                 {"mqmw", runMobileCommandLine},
                 {"wqmw", runWorldCommandLine},
                 {"zqmw", runZoneCommandLine}};
  for (const auto& m : modules) {
    SCOPED_TRACE(m.program);
    const ::test::Ran r = ::test::runCommand(m.run, {"--help"});
    EXPECT_EQ(r.status, 0);
    expectEveryLineFits(r.out);
  }
  const char* const argv[] = {"qmw", "--help"};
  std::ostringstream out, err;
  EXPECT_EQ(answerUnixOption(2, argv, out, err), 0);
  expectEveryLineFits(out.str());
}

}  // namespace
}  // namespace qm
