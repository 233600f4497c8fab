// What every module's command-line options share: the parse with its help, version and
// complaints, reading and writing host files whole, names shown without their control bytes,
// and the summary line and exit status of a check.
//
// Layer: the command-line helpers, below the screens; over the console model, the standard
// library, CLI11 and the world-file base (the index).
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "console/files.h"
#include "worldfile/code_names.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace qm {
struct WorkFileProblem;  // cli/work_file_lines.h
}  // namespace qm

namespace qm::cli {

constexpr int kClean = 0;
constexpr int kErrors = 1;
constexpr int kUnreadable = 2;  // also a wrong option

// What a module's options are told in: its program, the kind of file it checks and the words
// of its help.
struct ModuleOptionWords {
  std::string_view program;   // "oqmw"
  std::string_view module;    // "object"
  std::string_view fileType;  // "FILE.obj"
  std::string_view indexDir;  // "lib/world/obj"
  std::string_view compileHelp;
  std::string_view importHelp;
  std::string_view forceHelp;
  std::size_t columnWidth;
  // A usage line of the module's own work beside the common options ("--map FILE.wld ..."),
  // after the program's name; empty for none.
  std::string_view ownUsage = {};
};

// The options every module has.
struct CommonOptions {
  std::vector<std::string> check;
  std::vector<std::string> compile;  // the work files of one zone's blocks
  std::string output;
  bool werror = false;
  std::vector<std::string> import;  // the server's file, then the directory if given
  bool force = false;
  bool lf = false;  // the files for the server with LF line ends, not CR LF
  // --world DIR: the world the references are judged against; when not given, the world
  // directory of the configuration file in the current directory (empty: none).
  std::string world;
  bool worldFromSettings = false;
  // --server-src DIR: the server's source, whose tables name the vnums its code gives
  // procedures to; when not given, the configuration file's.
  std::string serverSource;
};

// The lines of the configuration file "QMW.CFG" (counted from 0) that hold the world
// directory and the server's source directory, each the whole line.
inline constexpr std::size_t kWorldLine = 7;
inline constexpr std::size_t kServerSourceLine = 8;
// The lines that hold the work directory's drive and path ("C:", "\QMW\WORK\").
inline constexpr std::size_t kWorkDriveLine = 2;
inline constexpr std::size_t kWorkPathLine = 3;
// The host directory a world or source setting names: a name with a drive ("C:\MUD\LIB")
// through the drives, any other as the host's own path (relative to the current directory).
// None for an empty setting or a drive that cannot be mapped.
std::optional<std::filesystem::path> settingDirectory(std::string_view setting);

// The world directory and the server's source as the configuration file "QMW.CFG" in the
// current directory holds them (its lines 8 and 9, each the whole line); empty when there is
// none. Filled into the options a command line did not give.
void takeSettingsFromConfiguration(CommonOptions& o);

// The work directory the modules keep their work files in, as the configuration file
// "QMW.CFG" in the current directory names it (its lines 3 and 4), else the kit's own
// C:\QMW\WORK\; `shown` gets its name as the kit shows it. None when its drive cannot be
// mapped.
std::optional<std::filesystem::path> workDirectoryOfConfiguration(std::string& shown);

// The tables of the vnums the server's code names, for the checks of a run that judges a
// world: those of the server source given (none read, and `unreadable` set with the reason on
// `err`, when its src/spec_assign.c cannot be read), else the stock server's when a world is
// given; none without either.
std::optional<worldfile::CodeNames> codeNamesOfOptions(const CommonOptions& o,
                                                       std::string_view program, std::ostream& err,
                                                       bool& unreadable);
// The same for the screens' settings, quietly: a source that cannot be read gives the stock
// server's tables.
std::optional<worldfile::CodeNames> codeNamesOfSettings(std::string_view world,
                                                        std::string_view serverSource);

// The line end of the files written for the server, as --lf chooses it.
inline std::string_view serverLineEnd(bool lf) {
  return lineEndText(lf ? LineEnds::lf : LineEnds::crlf);
}

// A module's options: the description, --version, --check, --compile, -o, --werror, --import
// and --force, and the footer.
std::unique_ptr<CLI::App> moduleOptions(const ModuleOptionWords& w, CommonOptions& o);

// What --version prints: the version, the copyright and the licence, as GNU tools have it.
std::string versionText(std::string_view program);
// "oqmw: what" and "Try 'oqmw --help'." on `err`; the status of a wrong option.
int usageError(std::ostream& err, std::string_view program, std::string_view what);

// Arguments that all stand in a launcher's command tail ("/SLOW") are no options.
bool anyOption(const std::vector<std::string>& args);

// What is wrong when the options parsed name no work, or a flag that the work named does not
// take ("--lf goes with --compile or --import"); empty when nothing is.
std::string strayFlagComplaint(const CommonOptions& o);

// Parses the arguments after the program's name. The exit status when the parse ends the run:
// --help and --version printed (0), a wrong option told on `err` in one line (2). Arguments
// after "--" are file names of the option before it, even when they begin with a dash.
std::optional<int> parseOptions(CLI::App& app, const std::vector<std::string>& args,
                                std::ostream& out, std::ostream& err, std::string_view program);

// Why `-o` cannot be the file --compile writes: it names one of the work files read (a compile
// would put the server's file in its place); empty when it names another.
std::string outputClash(const std::filesystem::path& output,
                        const std::vector<std::string>& inputs);

// Where a server file's entries start: each "#N" line (and "#N~", a shop's) with nothing but
// blanks after it, by the offset of its line and its number.
struct EntryStart {
  std::size_t offset = 0;
  long long vnum = 0;
};
std::vector<EntryStart> entryStarts(std::string_view bytes);
// The numbers of a server file's "#N" lines (and "#N~", a shop's), by the zone they fall in:
// N / 100, or N itself in a zone file (`zoneFile`), whose one "#N" is its zone.
std::map<long long, std::vector<long long>> entriesByZone(std::string_view bytes, bool zoneFile);

// Why a compile must not write `text` over `target`: the file there holds entries of zones
// the new text does not ("12.wld holds zone 12 (#1202 to #1204): writing zone 30 over it
// would lose them"); empty when it holds none, or is not there. Entries are the file's "#N"
// lines, their zones N / 100; a zone file's one "#N" is its zone (`zoneFile`).
std::string otherZonesOverwritten(const std::filesystem::path& target, std::string_view text,
                                  bool zoneFile = false);
// The zones a server file's "#N" lines fall in (for a zone file, the zones they are).
std::set<long long> entryZones(std::string_view bytes, bool zoneFile = false);
// The same words after the file's name, from the bytes the file holds (`there`): "holds zone
// 12 (...): writing zone 30 over it would lose it"; empty when it holds no other zone's.
std::string zonesLost(std::string_view there, std::string_view text, bool zoneFile = false);
// Said on `err` with "nothing written; --force writes it"; false then.
bool mayOverwrite(std::ostream& err, std::string_view program, const std::filesystem::path& target,
                  std::string_view text, bool force, bool zoneFile = false);

// The whole file; false with the reason when it cannot be read.
bool readHostFile(const std::filesystem::path& path, std::string& bytes, std::string& why);
// Written beside the target and renamed over it only when every byte is on the disk, so a
// failure leaves whatever was there.
bool writeHostFile(const std::filesystem::path& path, std::string_view bytes, std::string& why);

// Why a file could not be written, from what the one writer gave: "it is a directory", "it is
// not a regular file", or the system's words for the errno value.
std::string whyNotWritten(int failure);

// The server's files of the kinds given (".wld", ".mob": extensions in lower case, matched in
// any case) that stand in a directory, read whole, in the order of their names: where the
// modules find the world the kit has compiled so far. A file that cannot be read is passed over.
struct WorldFileRead {
  std::string extension;  // in lower case: ".wld"
  std::string name;       // the file's name in the directory
  std::string bytes;
};
std::vector<WorldFileRead> worldFilesIn(const std::filesystem::path& dir,
                                        const std::vector<std::string_view>& extensions);

// Lines as the kit reads a text file: CR LF or LF (a CR at the very end, of a line cut
// short, goes too), a Ctrl-Z byte ends the file. A file read whole to give back every byte
// of its texts keeps its Ctrl-Z bytes as they are: `ctrlZEnds` false.
std::vector<std::string> textLines(std::string_view bytes, bool ctrlZEnds = true);

// A name from a file or a command line, its control bytes as \xNN.
std::string shownName(std::string_view name);

// The given file is an index, or a directory that holds one.
bool namesAnIndex(const std::filesystem::path& given);
// A file, or every file an index names in its order (a directory that holds an index stands
// for it); an index that cannot be read is said on `err` and gives none.
std::vector<std::filesystem::path> filesOf(const std::filesystem::path& given, std::ostream& err,
                                           std::string_view program, bool& unreadable);

// The problems of every file checked, for the summary line and the exit status.
struct CheckTotals {
  int files = 0;
  int errors = 0;
  int warnings = 0;
  int notes = 0;
  bool unreadable = false;
};
// Each problem in the compilers' form on `out`, counted into the totals (for either file
// format's diagnostics).
template <class Problems>
void reportProblems(std::ostream& out, const Problems& problems, CheckTotals& totals) {
  for (const auto& d : problems) out << compilerLine(d) << "\n";
  const auto t = tally(problems);
  totals.errors += t.errors;
  totals.warnings += t.warnings;
  totals.notes += t.notes;
}
// "oqmw: cannot read FILE: why", and the run counts a file that cannot be read.
void cannotRead(std::ostream& err, std::string_view program, const std::filesystem::path& file,
                std::string_view why, CheckTotals& totals);
// The summary line on `out`, and the exit status.
int finishCheck(std::ostream& out, const CheckTotals& totals, bool werror);

// "checked 2 files: 1 error, 0 warnings, 3 notes"
std::string summaryLine(const CheckTotals& t, bool werror);
// 2 when a file could not be read, else 1 for errors (warnings too with werror), else 0.
int exitStatus(const CheckTotals& t, bool werror);

// The files --check names (a directory that holds an index stands for the files it lists, in
// its order), each read whole and handed to `take` with the name messages call it by; a file
// that cannot be read is said on `err` and counted.
void readCheckedFiles(const std::vector<std::string>& given, std::ostream& err,
                      std::string_view program, CheckTotals& totals,
                      const std::function<void(const std::string& bytes, std::string name)>& take);

// --compile of a module whose work files are lines: the work files of one zone's blocks into
// its one server file, in vnum order. The module brings the reading of one work file: its
// vnum base and its entries as the server's file spells them (each line ended by `lineEnd`,
// without the file's end line), or false with the reason it is none of its work files.
struct BlockCompile {
  std::string_view program;    // "mqmw"
  std::string_view extension;  // ".mob"
  std::string_view endLine;    // "$"
  std::function<bool(const std::string& bytes, std::string_view lineEnd, float& vnumBase,
                     std::string& entries, std::string& why)>
      entriesOf;
};
// A work file's lines for a module's --compile, or false with the reason when they are
// another module's (`ownHeader` is the module's own first line).
bool ownWorkFileLines(const std::string& bytes, std::string_view ownHeader,
                      std::vector<std::string>& lines, std::string& why);
// A server file's text without its end line and that line's end.
std::string withoutEndLine(std::string text, std::string_view lineEnd);
// The zone work file line an import reports: "work file of zone 30, 2 mobiles".
std::string zoneWorkFileSummary(long long zone, std::size_t entries, std::string_view one,
                                std::string_view many);
// How --compile reads a module's work file of one zone: its first line, the parse into the
// module's table, the words of a line that does not fit, and the table's present entries as
// the server's file spells them.
template <class Table, class Problem = WorkFileProblem>
struct WorkFileForm {
  std::string_view header;
  bool (*parse)(const std::vector<std::string>& lines, float& vnumBase, Table& table,
                Problem& problem);
  std::string (*problemLine)(const Problem& problem);
  std::string (*fileText)(float vnumBase, const Table& table, std::string_view lineEnd);
};
// A BlockCompile's reading of one work file, for a module whose work file is such a table.
template <class Table, class Problem>
bool tableEntriesOf(const WorkFileForm<Table, Problem>& form, const std::string& bytes,
                    std::string_view lineEnd, float& vnumBase, std::string& entries,
                    std::string& why) {
  auto table = std::make_unique<Table>();
  Problem problem;
  std::vector<std::string> lines;
  if (!ownWorkFileLines(bytes, form.header, lines, why)) return false;
  if (!form.parse(lines, vnumBase, *table, problem)) {
    why = form.problemLine(problem);
    return false;
  }
  entries = withoutEndLine(form.fileText(vnumBase, *table, lineEnd), lineEnd);
  return true;
}
struct CompiledFile {
  bool written = false;  // false: the run ends here, what stopped it said and counted
  std::string name;      // the file written, as messages name it
  std::string text;
};
CompiledFile compileBlocks(const CommonOptions& o, const BlockCompile& c, std::ostream& err,
                           CheckTotals& totals);

// An import's verdict once its problems are counted: the status, and when it is not clean the
// line that says the file was not imported and why ("...: not imported: the server would not
// load it").
int finishImport(std::ostream& out, const CheckTotals& totals, bool werror,
                 std::string_view source);

// A work file an import writes for one zone: its name in the directory, its lines, and what
// the line that reports it says after the name ("work file of zone 30, 2 mobiles").
struct ZoneWorkFile {
  std::string name;
  std::vector<std::string> lines;
  std::string summary;
};
// Every zone's work file in `dir` (its lines ended by CR LF), or none when one is there
// already and `force` is not given; the exit status.
// What --import writes of a file the module has read and planned: its zones' work files, the
// vnums no zone holds, and the words for none ("no mobiles").
struct ImportedZones {
  std::vector<ZoneWorkFile> files;
  std::vector<long long> belowZero;
  std::string_view nothing;
};
// The import's problems told and counted (either file format's diagnostics), its verdict, then
// the work files in the directory given (else here); the exit status.
int writeImport(std::ostream& out, std::ostream& err, const CommonOptions& o,
                std::string_view program, CheckTotals& totals, const ImportedZones& zones);
template <class Problems>
int finishImportOf(std::ostream& out, std::ostream& err, const CommonOptions& o,
                   std::string_view program, CheckTotals& totals, const Problems& problems,
                   const ImportedZones& zones) {
  reportProblems(out, problems, totals);
  totals.files = 1;
  return writeImport(out, err, o, program, totals, zones);
}

// How --import makes the work file of one zone a module's import plan holds: the name and
// lines of a zone's work file, and the words for one entry and many ("mobile", "mobiles").
template <class Table>
struct ZoneWorkFileForm {
  std::string (*name)(long long zone);
  std::vector<std::string> (*lines)(float vnumBase, const Table& table);
  std::string_view one;
  std::string_view many;
  std::string_view nothing;  // "no mobiles"
};
// The work files of a plan's zones (each with its `zone`, `table` and `vnums`), with the
// vnums below zero the plan left out.
template <class Table, class Plan>
ImportedZones importedZonesOf(const ZoneWorkFileForm<Table>& form, const Plan& plan) {
  ImportedZones zones{{}, plan.belowZero, form.nothing};
  for (const auto& zone : plan.zones) {
    zones.files.push_back({form.name(zone.zone),
                           form.lines(static_cast<float>(zone.zone), *zone.table),
                           zoneWorkFileSummary(zone.zone, zone.vnums.size(), form.one, form.many)});
  }
  return zones;
}

// Whether any of the files an import would write is there already: each is named, and that
// nothing was imported without --force.
bool filesInTheWay(std::ostream& err, std::string_view program,
                   const std::vector<std::filesystem::path>& paths);
// After the work files of several blocks of one server file: how they become that file again.
void sayBlocksJoin(std::ostream& out, std::string_view program, const std::filesystem::path& dir,
                   const std::vector<ZoneWorkFile>& files, std::string_view source);
int writeZoneWorkFiles(std::ostream& out, std::ostream& err, std::string_view program,
                       const std::filesystem::path& dir, const std::vector<ZoneWorkFile>& files,
                       bool force);

// What every module's run of its options holds: the options, the two streams and the totals,
// with the complaint of a file that cannot be read and the summary that ends a run.
class ModuleRun {
 public:
  ModuleRun(std::string_view program, const CommonOptions& o, std::ostream& out, std::ostream& err)
      : program_(program), o_(o), out_(out), err_(err) {}

 protected:
  void cannotRead(const std::string& file, const std::string& why) {
    cli::cannotRead(err_, program_, file, why, totals_);
  }
  int finish() { return finishCheck(out_, totals_, o_.werror); }
  // --import of a module that reads the server's file whole and plans it into zones: the file
  // read, its plan made, and the plan's problems and work files handed on; the exit status.
  // `problems` is called with the file and its plan.
  template <class Table, class File, class Plan, class ProblemsOf>
  int importZones(File (*read)(std::string_view bytes, std::string name),
                  Plan (*plan)(const File& file), ProblemsOf problems,
                  const ZoneWorkFileForm<Table>& form) {
    const std::string& source = o_.import.front();
    std::string bytes, why;
    if (!readHostFile(source, bytes, why)) {
      cannotRead(source, why);
      return finish();
    }
    const File file = read(bytes, shownName(source));
    const Plan planned = plan(file);
    return finishImportOf(out_, err_, o_, program_, totals_, problems(file, planned),
                          importedZonesOf(form, planned));
  }

  std::string_view program_;
  const CommonOptions& o_;
  std::ostream& out_;
  std::ostream& err_;
  CheckTotals totals_;
};

// A module's options run to their end: the exit status, or nothing when there is no option and
// the kit is to start. `Run` is the module's ModuleRun with its check, compile and import.
template <class Run>
std::optional<int> runModuleOptions(const ModuleOptionWords& w,
                                    const std::vector<std::string>& args, std::ostream& out,
                                    std::ostream& err) {
  if (!anyOption(args)) return std::nullopt;
  CommonOptions o;
  auto app = moduleOptions(w, o);
  if (auto ended = parseOptions(*app, args, out, err, w.program)) return ended;
  if (const std::string stray = strayFlagComplaint(o); !stray.empty()) {
    return usageError(err, w.program, stray);
  }
  takeSettingsFromConfiguration(o);
  bool unreadable = false;
  const worldfile::CodeNamesScope codeNames(codeNamesOfOptions(o, w.program, err, unreadable));
  if (unreadable) return kUnreadable;
  Run run(o, out, err);
  if (!o.check.empty()) return run.check();
  if (!o.compile.empty()) return run.compile();
  return run.import();
}

}  // namespace qm::cli
