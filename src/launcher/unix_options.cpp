#include <ostream>

#include "console/kit_version.h"
#include "launcher/launcher.h"

namespace qm {

namespace {

constexpr std::string_view kUsage =
    "Usage: qmw [/SLOW | /DEBUG]\n"
    "       qmw --help | --version\n"
    "\n"
    "The start menu of the Quillmere Workshop, a building kit for CircleMUD world files.\n"
    "It runs in a terminal of 80 columns by 25 rows (24 will do).\n"
    "\n"
    "  /SLOW      the object module pauses for a moment only\n"
    "  /DEBUG     the flag editors show their running total\n"
    "  -h, --help show this text and end\n"
    "  --version  show the kit's version and end\n"
    "\n"
    "Keys: O the object module, W world, M mobile, Z zone, Q quit.\n"
    "Drive C: is $QMW_DRIVE_C, else $QMW_DRIVES/C, else $HOME/.quillmere/C.\n"
    "See qmw(1).\n";

}  // namespace

std::optional<int> answerUnixOption(int argc, const char* const argv[], std::ostream& out,
                                    std::ostream& err) {
  if (argc < 2) return std::nullopt;
  std::string_view option = argv[1];
  if (argc == 2 && (option == "--help" || option == "-h")) {
    out << kUsage;
    return 0;
  }
  if (argc == 2 && option == "--version") {
    out << kitVersionText("qmw");
    return 0;
  }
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
