/*
 * Answers the command line before the terminal is opened: main ends with the status given here, or
 * goes on to the menu when there is none. A lone --help or --version is answered first. Otherwise
 * the whole line is searched for a zone option, then a map option, then a check option, and the
 * first family found hands all the arguments to its own parser. The parsers share no state but
 * have one shape: a loop that takes the options in any order, the checks that need the whole line,
 * then the call that does the work. A mistake in the words gives a message on `err` and status 2.
 */
#include <charconv>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "console/chain.h"
#include "console/kit_version.h"
#include "launcher/launcher.h"
#include "launcher/module_rows.h"
#include "launcher/zone_compile.h"
#include "launcher/zone_import.h"
#include "worldcheck/check_command.h"
#include "worldcheck/world_pictures.h"

namespace qm {

namespace {

// Ends with an empty line, since answerUnixOption prints the keys directly after it and kUsageEnd
// after those.
constexpr std::string_view kUsage =
    "Usage: qmw [/SLOW | /DEBUG]\n"
    "       qmw --check DIR [--werror] [--html FILE] [--zone N] [--server-src DIR]\n"
    "       qmw --map-zone N [--world DIR] [-o FILE]\n"
    "       qmw --map-world [--world DIR] [-o FILE]\n"
    "       qmw --import-zone N [--world DIR] [--force] [WORKDIR]\n"
    "       qmw --compile-zone N [--world DIR] [--force] [WORKDIR]\n"
    "       qmw --help | --version\n"
    "\n"
    "The start menu of the Quillmere Workshop, a building kit for CircleMUD world\n"
    "files.\n"
    "It runs in a terminal of 80 columns by 25 rows (24 will do).\n"
    "\n"
    "  /SLOW         the object module pauses for a moment only\n"
    "  /DEBUG        the flag editors show their running total\n"
    "  --check DIR   check the whole world in DIR (lib/world, or the lib above it;\n"
    "                without DIR, the world of Other Options)\n"
    "                as the server boots it: its files and their references\n"
    "  --werror      with --check: count warnings as errors\n"
    "  --html FILE   with --check: the report also as one HTML page\n"
    "  --zone N      with --check: report zone N alone, and what names its vnums\n"
    "  --server-src DIR  with --check: the server's source, whose code names the\n"
    "                vnums it gives procedures to (else that of Other Options,\n"
    "                else the stock server's)\n"
    "  --map-zone N  draw zone N of the world as SVG (zoneN.svg)\n"
    "  --map-world   draw the world's zones and the exits between them\n"
    "                as SVG (world.svg)\n"
    "  --world DIR   the world the maps are drawn from and a zone is imported\n"
    "                from and compiled into (else the world of Other Options)\n"
    "  -o FILE       with a map: write it to FILE (- the standard output)\n"
    "  --import-zone N  import every file of zone N of the world into its work\n"
    "                files in WORKDIR (else here), all of them or none\n"
    "  --compile-zone N  compile the work files of zone N in WORKDIR (else here)\n"
    "                into the world's files and indexes, all of them or none\n"
    "  --force       with --import-zone: replace work files already there;\n"
    "                with --compile-zone: write over another zone's entries\n"
    "  -h, --help    show this text and end\n"
    "  --version     show the kit's version and end\n"
    "\n";
// Then the keys, as the module list names them, and the drive.
constexpr std::string_view kUsageEnd =
    "Drive C: is $QMW_DRIVE_C, else $QMW_DRIVES/C, else $HOME/.quillmere/C.\n"
    "See qmw(1).\n";

// --check DIR with --werror before or after it; anything else beside them is a mistake.
int answerCheck(int argc, const char* const argv[], std::ostream& out, std::ostream& err) {
  // The views point into argv, which outlives the call. The range needs argc to be at least 1, and
  // answerUnixOption has turned away anything under 2.
  std::vector<std::string_view> args(argv + 1, argv + argc);
  bool werror = false;
  std::optional<std::string_view> dir;
  std::optional<std::string> html;
  std::optional<int> zone;
  std::optional<std::string> serverSource;
  bool check = false;
  // The guards such as !html make a repeated option miss its branch and end in the last one,
  // refused with status 2. --werror has no guard and may be repeated.
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--werror") {
      werror = true;
    } else if (args[i] == "--html" && !html) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        err << "qmw: --html needs the name of the page to write\nTry 'qmw --help'.\n";
        return 2;
      }
      html = std::string(args[++i]);
    } else if (args[i] == "--zone" && !zone) {
      const std::string n = i + 1 < args.size() ? std::string(args[i + 1]) : "";
      // Digits alone, so a sign is refused, and at most nine of them: 999999999 still fits a
      // 32-bit int, while ten digits could make std::stoi throw.
      if (n.empty() || n.find_first_not_of("0123456789") != std::string::npos || n.size() > 9) {
        err << "qmw: --zone needs a zone number\nTry 'qmw --help'.\n";
        return 2;
      }
      zone = std::stoi(n);
      // Steps over the number, which the next pass would otherwise refuse as an unexpected word.
      ++i;
    } else if (args[i] == "--server-src" && !serverSource) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        err << "qmw: --server-src needs the server's source directory\nTry 'qmw --help'.\n";
        return 2;
      }
      serverSource = std::string(args[++i]);
    } else if (args[i] == "--check" && !check) {
      check = true;
      // DIR may be left out, so the next word is taken only when it does not start with a dash: in
      // "--check --werror" the second word stays an option and `dir` stays unset.
      if (i + 1 < args.size() && !args[i + 1].starts_with('-')) dir = args[++i];
    } else {
      const std::string arg(args[i]);
      err << "qmw: "
          << (arg == "--help" || arg == "-h" || arg == "--version" ? arg + " stands alone"
              : arg.starts_with('-')                               ? "unknown option " + arg
                                     : "unexpected " + arg + " after --check DIR")
          << "\nTry 'qmw --help'.\n";
      return 2;
    }
  }
  // Names one option that came without --check, in this fixed order and not that of the line:
  // "--werror --zone 5" is told about --zone. --werror can stand last without a test, because
  // every other option the loop accepts has been ruled out by then.
  if (!check) {
    err << "qmw: "
        << (html           ? "--html"
            : zone         ? "--zone"
            : serverSource ? "--server-src"
                           : "--werror")
        << " goes with --check\nTry 'qmw --help'.\n";
    return 2;
  }
  // Without DIR, the world of Other Options, as the maps take it.
  const std::string world = dir ? std::string(*dir) : worldcheck::worldOfConfiguration();
  // Empty when the configuration gives no world, and also for an empty DIR (--check ""), which
  // counts as given and so does not fall back to the configuration.
  if (world.empty()) {
    err << "qmw: --check needs a world directory (DIR, or the world of Other Options)\nTry 'qmw "
           "--help'.\n";
    return 2;
  }
  // The vnums the server's own code names, as the modules' checks take them: the source
  // given, else that of the settings, else the stock server's.
  cli::CommonOptions o;
  o.world = world;
  o.serverSource = serverSource.value_or("");
  cli::takeSettingsFromConfiguration(o);
  bool unreadable = false;
  // Not used by name, but it has to be a named object: it lives until the function returns, so
  // runWorldCheck runs within its lifetime. `unreadable` has its answer only after this line.
  const worldfile::CodeNamesScope codeNames(cli::codeNamesOfOptions(o, "qmw", err, unreadable));
  if (unreadable) return 2;
  // An empty page name stands for no --html, and an unset `zone` for a report that is not narrowed
  // to one zone.
  return worldcheck::runWorldCheck(world, werror, out, err, html.value_or(""), zone);
}

// --map-zone N or --map-world, --world DIR and -o FILE in any order.
int answerMap(int argc, const char* const argv[], std::ostream& out, std::ostream& err) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  std::optional<std::string> zone, world, output;
  // Serves to refuse a second map; which map is drawn is decided below by `zone` alone.
  bool wholeWorld = false;
  // Gives back the exit status, so that a mistake is told and ends the parse in one return.
  const auto fail = [&](const std::string& what) {
    err << "qmw: " << what << "\nTry 'qmw --help'.\n";
    return 2;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string arg(args[i]);
    const bool takesValue = arg == "--map-zone" || arg == "--world" || arg == "-o";
    // Tested once for all three options, so that the ++i in the branches below stays within
    // `args`. The value itself is not looked at, which lets "-o -" through.
    if (takesValue && i + 1 >= args.size()) return fail(arg + " needs a value");
    if (arg == "--map-zone" && !zone && !wholeWorld) {
      zone = std::string(args[++i]);
    } else if (arg == "--map-world" && !zone && !wholeWorld) {
      wholeWorld = true;
    } else if (arg == "--world" && !world) {
      world = std::string(args[++i]);
    } else if (arg == "-o" && !output) {
      output = std::string(args[++i]);
    } else if (arg == "--map-zone" || arg == "--map-world") {
      return fail("one map at a time");
    } else {
      return fail(arg.starts_with('-') ? "unknown option " + arg + " with a map"
                                       : "unexpected " + arg);
    }
  }
  if (!world) {
    const std::string configured = worldcheck::worldOfConfiguration();
    if (configured.empty()) {
      return fail("a map needs the world directory (--world DIR, or the world of Other Options)");
    }
    world = configured;
  }
  if (zone) {
    int number = -1;
    // The whole word has to be the number: "12x" stops at the x and leaves `end` short, an empty
    // word or "+5" gives an error code, and "-1" and "40000" are read but fall outside the range.
    const auto [end, ec] = std::from_chars(zone->data(), zone->data() + zone->size(), number);
    if (ec != std::errc() || end != zone->data() + zone->size() || number < 0 || number > 32767) {
      return fail("--map-zone needs a zone number from 0 to 32767, not " + *zone);
    }
    // The default name is built from the word as typed, not from the number: 007 passes 7 with the
    // name zone007.svg.
    return worldcheck::runZoneMap(*world, number, output.value_or("zone" + *zone + ".svg"), out,
                                  err);
  }
  return worldcheck::runWorldMap(*world, output.value_or("world.svg"), out, err);
}

// --import-zone N or --compile-zone N (`option`) with --world DIR, --force and the work
// directory in any order.
int answerZone(std::string_view option, int argc, const char* const argv[], std::ostream& out,
               std::ostream& err) {
  // The one zone option this run answers. The other one is unknown to the loop, so "--import-zone
  // 5 --compile-zone 6" is refused at its third word.
  const std::string flag(option);
  std::vector<std::string_view> args(argv + 1, argv + argc);
  std::optional<std::string> zone, world, dir;
  bool force = false;
  const auto fail = [&](const std::string& what) {
    err << "qmw: " << what << "\nTry 'qmw --help'.\n";
    return 2;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string arg(args[i]);
    const bool takesValue = arg == flag || arg == "--world";
    // Keeps the ++i below within `args`. Taking the value there also keeps it from being read as
    // the work directory: in "--import-zone 30 work", 30 is the zone and work the directory.
    if (takesValue && i + 1 >= args.size()) return fail(arg + " needs a value");
    if (arg == flag && !zone) {
      zone = std::string(args[++i]);
    } else if (arg == "--world" && !world) {
      world = std::string(args[++i]);
    } else if (arg == "--force" && !force) {
      force = true;
    } else if (!arg.starts_with('-') && !dir) {
      dir = arg;
    } else {
      // A known option arrives here when its guard above found it already set, hence "given
      // twice"; a word without a dash arrives when `dir` is already taken.
      return fail(arg.starts_with('-') ? arg == flag || arg == "--world" || arg == "--force"
                                             ? arg + " is given twice"
                                             : "unknown option " + arg + " with " + flag
                                       : "unexpected " + arg);
    }
  }
  int number = -1;
  const auto [end, ec] = std::from_chars(zone->data(), zone->data() + zone->size(), number);
  if (ec != std::errc() || end != zone->data() + zone->size() || number < 0 || number > 32767) {
    return fail(flag + " needs a zone number from 0 to 32767, not " + *zone);
  }
  if (!world) {
    const std::string configured = worldcheck::worldOfConfiguration();
    if (configured.empty()) {
      return fail(flag + " needs the world directory (--world DIR, or the world of Other Options)");
    }
    world = configured;
  }
  // zoneOption gives one of two names, so whatever is not the compile is the import. The program's
  // directory goes along because the compile looks there for the module programs it runs.
  if (flag == "--compile-zone") {
    return compileZone(number, *world, dir.value_or("."), force, runningProgramDir(), out, err);
  }
  return importZone(number, *world, dir.value_or("."), force, runningProgramDir(), out, err);
}

// The zone option the arguments name: --import-zone or --compile-zone, the first given.
std::optional<std::string_view> zoneOption(int argc, const char* const argv[]) {
  // The first one on the line wins and sets the option answerZone works for. The view returned
  // points into argv, not into a local.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--import-zone" || arg == "--compile-zone") return arg;
  }
  return std::nullopt;
}

// Looks at every word, not just the first, since the map options may come in any order, as in "-o
// a.svg --map-world".
bool asksForMap(int argc, const char* const argv[]) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--map-zone" || arg == "--map-world") return true;
  }
  return false;
}

// Also true for the options that only go with --check, so that "--werror" alone reaches
// answerCheck and is told what it lacks instead of being called unknown.
bool asksForCheck(int argc, const char* const argv[]) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--check" || arg == "--werror" || arg == "--html" || arg == "--zone" ||
        arg == "--server-src") {
      return true;
    }
  }
  return false;
}

}  // namespace

// The order of the tests decides who answers a mixed line: "--check DIR --map-zone 3" goes to
// answerMap, which refuses --check. A new option has to be found by one of the searches, or the
// last loop refuses it.
std::optional<int> answerUnixOption(int argc, const char* const argv[], std::ostream& out,
                                    std::ostream& err) {
  // Has to come before argv[1] is read; without arguments the menu starts.
  if (argc < 2) return std::nullopt;
  std::string_view option = argv[1];
  // Counts only as the sole argument. Beside other words it falls through to a parser or to the
  // last loop.
  if (argc == 2 && (option == "--help" || option == "-h")) {
    out << kUsage << "Keys: " << kModuleKeys << ", Q quit.\n" << kUsageEnd;
    return 0;
  }
  if (argc == 2 && option == "--version") {
    out << kitVersionText("qmw");
    return 0;
  }
  if (const auto zone = zoneOption(argc, argv)) return answerZone(*zone, argc, argv, out, err);
  if (asksForMap(argc, argv)) return answerMap(argc, argv, out, err);
  if (asksForCheck(argc, argv)) return answerCheck(argc, argv, out, err);
  // The launcher's own switches are words of its command tail (/SLOW); a dash starts an option
  // of the Unix kind, and one it does not know is a mistake, not a tail to pass on.
  for (int i = 1; i < argc; ++i) {
    // Every word is tested, so a dash after a switch, as in "/SLOW -x", is refused too.
    const std::string_view arg = argv[i];
    if (arg.starts_with('-')) {
      err << "qmw: "
          << (arg == "--help" || arg == "-h" || arg == "--version"
                  ? std::string(arg) + " stands alone"
                  : "unknown option " + std::string(arg))
          << "\nTry 'qmw --help'.\n";
      return 2;
    }
  }
  // No word starts with a dash: main opens the terminal and passes the words on as the command
  // tail, where readCommandTail ignores what is no switch.
  return std::nullopt;
}

}  // namespace qm
