// qmw: the kit's start menu. It reads one switch from its command tail, draws the menu and
// hands control to the chosen module program by chaining to it.
//
// Layer: the launcher, over the console model only; it knows a module by its program file.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/chain.h"
#include "console/console.h"

namespace qm {

// The two builds differ in the title, in how the slow flag reaches a module, and in the
// targets they chain to with it.
enum class LauncherBuild { kSite, kBeta };

#ifdef QMW_BETA
inline constexpr LauncherBuild kThisLauncherBuild = LauncherBuild::kBeta;
#else
inline constexpr LauncherBuild kThisLauncherBuild = LauncherBuild::kSite;
#endif

// Chains to a program file with its command tail and the values that travel along (none
// from the beta build); returns only when the chain failed.
using LauncherChain = std::function<ChainFailure(std::string_view program, std::string_view tail,
                                                 const std::optional<ChainShared>& shared)>;

struct Launcher {
  Launcher(Console& console, LauncherBuild build, LauncherChain chain);

  Console& con;
  LauncherBuild build;
  LauncherChain chain;
  std::string creditLine;
  // The values a site build passes on: those that arrived with the chain that started
  // it, plus the one its switch sets.
  ChainShared chainShared;
  // The beta build's own slow flag: it selects the targets that carry "/SLOW".
  bool betaSlowFlag = false;
  // The last key read, upper-cased.
  std::string lastKey;
  // The rows about the zone in hand, shown below the modules' rows; none for none.
  std::vector<std::string> zoneRows;
};

// How the launcher ended: the target it could not start, and why.
struct LauncherEnd {
  std::string target;
  ChainFailure failure;
};

// The program's arguments as one command tail.
std::string commandTail(int argc, const char* const argv[]);
// Sets the flags the tail names; a tail that is no switch sets nothing.
void readCommandTail(Launcher& l, std::string_view tail);
void drawLauncherMenu(Launcher& l);
// Reads the tail, draws the menu and answers keys until a chain happens; it returns only
// when a chain failed.
LauncherEnd runLauncher(Launcher& l, std::string_view tail);
// The one line the launcher leaves on standard error when a chain failed.
std::string chainFailureReport(const LauncherEnd& end);

// A Unix user's --help (-h) or --version, given as the only argument: the answer goes to `out`
// and the exit status is returned. Any other argument starting with a dash is a wrong option,
// told on `err` in one line (2). Anything else is the launcher's command tail (nullopt).
std::optional<int> answerUnixOption(int argc, const char* const argv[], std::ostream& out,
                                    std::ostream& err);

}  // namespace qm
