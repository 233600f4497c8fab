#include <ostream>

#include "launcher/launcher.h"

#ifndef QMW_VERSION
#define QMW_VERSION "unknown"
#endif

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
    "  --help     show this text and end\n"
    "  --version  show the kit's version and end\n"
    "\n"
    "Keys: O the object module, W world, M mobile, Z zone (not available), Q quit.\n"
    "Drive C: is $QMW_DRIVE_C, else $QMW_DRIVES/C, else $HOME/.quillmere/C.\n"
    "See qmw(1).\n";

}  // namespace

std::optional<int> answerUnixOption(int argc, const char* const argv[], std::ostream& out) {
  if (argc != 2) return std::nullopt;
  std::string_view option = argv[1];
  if (option == "--help") {
    out << kUsage;
    return 0;
  }
  if (option == "--version") {
    out << "qmw (Quillmere Workshop) " QMW_VERSION "\n";
    return 0;
  }
  return std::nullopt;
}

}  // namespace qm
