// What every module's command-line options share: the parse with its help, version and
// complaints, reading and writing host files whole, names shown without their control bytes,
// and the summary line and exit status of a check.
//
// Layer: the shell; over the standard library, CLI11 and the world-file base (the index).
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
class Option;
}  // namespace CLI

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
};

// A module's options: the description, --version, --check, --compile, -o, --werror, --import
// and --force, and the footer.
std::unique_ptr<CLI::App> moduleOptions(const ModuleOptionWords& w, CommonOptions& o);

// What --version prints: the version, the copyright and the licence, as GNU tools have it.
std::string versionText(std::string_view program);
// "oqmw: what" and "Try 'oqmw --help'." on `err`; the status of a wrong option.
int usageError(std::ostream& err, std::string_view program, std::string_view what);

// Arguments that all stand in a launcher's command tail ("/SLOW") are no options.
bool anyOption(const std::vector<std::string>& args);

// Parses the arguments after the program's name. The exit status when the parse ends the run:
// --help and --version printed (0), a wrong option told on `err` in one line (2). Arguments
// after "--" are file names of the option before it, even when they begin with a dash.
std::optional<int> parseOptions(CLI::App& app, const std::vector<std::string>& args,
                                std::ostream& out, std::ostream& err, std::string_view program);

// Why `-o` cannot be the file --compile writes: it names one of the work files read (a compile
// would put the server's file in its place); empty when it names another.
std::string outputClash(const std::filesystem::path& output,
                        const std::vector<std::string>& inputs);

// The whole file; false with the reason when it cannot be read.
bool readHostFile(const std::filesystem::path& path, std::string& bytes, std::string& why);
// Written beside the target and renamed over it only when every byte is on the disk, so a
// failure leaves whatever was there.
bool writeHostFile(const std::filesystem::path& path, std::string_view bytes, std::string& why);

// Lines as the kit reads a text file: CR LF or LF (a CR at the very end, of a line cut
// short, goes too), a Ctrl-Z byte ends the file. A file read whole to give back every byte
// of its texts keeps its Ctrl-Z bytes as they are: `ctrlZEnds` false.
std::vector<std::string> textLines(std::string_view bytes, bool ctrlZEnds = true);

// A name from a file or a command line, its control bytes as \xNN.
std::string shownName(std::string_view name);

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

}  // namespace qm::cli
