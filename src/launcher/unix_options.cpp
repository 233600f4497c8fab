#include <ostream>
#include <string>
#include <vector>

#include "console/kit_version.h"
#include "launcher/launcher.h"
#include "launcher/module_rows.h"
#include "worldcheck/check_command.h"

namespace qm {

namespace {

constexpr std::string_view kUsage =
    "Usage: qmw [/SLOW | /DEBUG]\n"
    "       qmw --check DIR [--werror]\n"
    "       qmw --help | --version\n"
    "\n"
    "The start menu of the Quillmere Workshop, a building kit for CircleMUD world\n"
    "files.\n"
    "It runs in a terminal of 80 columns by 25 rows (24 will do).\n"
    "\n"
    "  /SLOW         the object module pauses for a moment only\n"
    "  /DEBUG        the flag editors show their running total\n"
    "  --check DIR   check the whole world in DIR (lib/world, or the lib above it)\n"
    "                as the server boots it: its files and their references\n"
    "  --werror      with --check: count warnings as errors\n"
    "  -h, --help    show this text and end\n"
    "  --version     show the kit's version and end\n"
    "\n";
// Then the keys, as the module list names them, and the drive.
constexpr std::string_view kUsageEnd =
    "Drive C: is $QMW_DRIVE_C, else $QMW_DRIVES/C, else $HOME/.quillmere/C.\n"
    "See qmw(1).\n";

// --check DIR with --werror before or after it; anything else beside them is a mistake.
int answerCheck(int argc, const char* const argv[], std::ostream& out,
                               std::ostream& err) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  bool werror = false;
  std::optional<std::string_view> dir;
  bool check = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--werror") {
      werror = true;
    } else if (args[i] == "--check" && !check) {
      check = true;
      if (i + 1 < args.size() && !args[i + 1].starts_with('-')) dir = args[++i];
    } else {
      const std::string arg(args[i]);
      err << "qmw: "
          << (arg == "--help" || arg == "-h" || arg == "--version" ? arg + " stands alone"
              : arg.starts_with('-')                                ? "unknown option " + arg
                                                                    : "unexpected " + arg + " after --check DIR")
          << "\nTry 'qmw --help'.\n";
      return 2;
    }
  }
  if (!check) {
    err << "qmw: --werror goes with --check\nTry 'qmw --help'.\n";
    return 2;
  }
  if (!dir) {
    err << "qmw: --check needs a world directory (DIR)\nTry 'qmw --help'.\n";
    return 2;
  }
  return worldcheck::runWorldCheck(std::string(*dir), werror, out, err);
}

bool asksForCheck(int argc, const char* const argv[]) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--check" || arg == "--werror") return true;
  }
  return false;
}

}  // namespace

std::optional<int> answerUnixOption(int argc, const char* const argv[], std::ostream& out,
                                    std::ostream& err) {
  if (argc < 2) return std::nullopt;
  std::string_view option = argv[1];
  if (argc == 2 && (option == "--help" || option == "-h")) {
    out << kUsage << "Keys: " << kModuleKeys << ", Q quit.\n" << kUsageEnd;
    return 0;
  }
  if (argc == 2 && option == "--version") {
    out << kitVersionText("qmw");
    return 0;
  }
  if (asksForCheck(argc, argv)) return answerCheck(argc, argv, out, err);
  // The launcher's own switches are words of its command tail (/SLOW); a dash starts an option
  // of the Unix kind, and one it does not know is a mistake, not a tail to pass on.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with('-')) {
      err << "qmw: " << (arg == "--help" || arg == "-h" || arg == "--version"
                             ? std::string(arg) + " stands alone"
                             : "unknown option " + std::string(arg))
          << "\nTry 'qmw --help'.\n";
      return 2;
    }
  }
  return std::nullopt;
}

}  // namespace qm
