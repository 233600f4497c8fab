/*
 * Carries the command line that the kit's modules share: it builds the options, puts the arguments
 * into an order CLI11 reads as meant, and does the common work of checking, compiling and
 * importing. Parsed values land in a CommonOptions, which the later steps read. Trouble is
 * gathered in a CheckTotals, from which exitStatus makes the program's status, so a step that
 * fails must mark it there. Compiling and importing both do their checks before they put a file in
 * place.
 */
#include "cli/command_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <system_error>

#include "cli/block_join.h"
#include "cli/count_words.h"
#include "cli/work_file_kinds.h"
#include "cli/work_file_lines.h"
#include "console/input.h"
#include "console/kit_version.h"
#include "console/number_form.h"
#include "console/option_run.h"
#include "console/whole_file.h"
#include "worldfile/world_index.h"

namespace fs = std::filesystem;

namespace qm::cli {

namespace {

// Help as Unix tools give it: the usage line first, then what the program is, then one row an
// option with its argument in the left column only (CLI11 would run "Excludes:" and "Needs:"
// into that column and push the text out of line).
class KitFormatter : public CLI::Formatter {
 public:
  explicit KitFormatter(std::string usage) : usage_(std::move(usage)) {}
  std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode) const override {
    std::string usage = usage_;
    // A module that checks against a world as well says so where --check is shown.
    if (app->get_option_no_throw("--world") != nullptr) {
      // The 8 is the length of "--check " with its space, so the new words land before [--werror].
      // The search needs the usage text exactly as moduleOptions spells it; without a match the
      // usage stays as it was.
      const std::size_t at = usage.find("--check [--werror]");
      if (at != std::string::npos) usage.insert(at + 8, "[--world DIR] ");
    }
    return usage + "\n" + make_description(app) + make_groups(app, CLI::AppFormatMode::Normal) +
           "\n" + make_footer(app);
  }
  std::string make_option_opts(const CLI::Option* opt) const override {
    return opt->get_option_text().empty() ? std::string() : " " + opt->get_option_text();
  }

 private:
  std::string usage_;
};

}  // namespace

std::string versionText(std::string_view program) { return kitVersionText(program); }

// Returns the status for a wrong option, so that a caller can print and return in one statement.
int usageError(std::ostream& err, std::string_view program, std::string_view what) {
  err << program << ": " << what << "\nTry '" << program << " --help'.\n";
  return kUnreadable;
}

namespace {

std::string ownUsage(const ModuleOptionWords& w, const std::string& indent) {
  return w.ownUsage.empty() ? std::string() : indent + " " + std::string(w.ownUsage) + "\n";
}

}  // namespace

// The options are bound to the fields of o by reference: o must stay alive and in place for as
// long as the app is used, and its fields hold the values once the parse has run.
std::unique_ptr<CLI::App> moduleOptions(const ModuleOptionWords& w, CommonOptions& o) {
  const std::string module(w.module);
  const std::string fileType(w.fileType);
  const std::string program(w.program);
  auto app = std::make_unique<CLI::App>(
      "The " + module +
          " module of the Quillmere kit. Without an option it starts the kit\n"
          "on the terminal; the options do the work that needs no screen.",
      program);
  // As wide as "Usage: " and the program's name, so the further usage rows line up under the
  // first.
  const std::string indent(std::string("Usage: ").size() + program.size(), ' ');
  app->formatter(std::make_shared<KitFormatter>(
      "Usage: " + program + "\n" + indent + " --check [--werror] " + fileType + "...\n" + indent +
      " --compile WORKFILE... [-o " + fileType + "] [--lf] [--werror]\n" + indent + " --import " +
      fileType + " [DIR] [--force] [--lf] [--werror]\n" + ownUsage(w, indent) + indent +
      " --help | --version\n"));
  app->set_help_flag("-h,--help", "Print this help and end");
  app->set_version_flag("--version", versionText(w.program), "Print the version and end");
  app->get_formatter()->column_width(w.columnWidth);
  auto* check = app->add_option("--check", o.check,
                                "Check " + module + " files in the order given; a\n" +
                                    std::string(w.indexDir) +
                                    " directory or its index checks\nthe files the index names");
  check->type_name(fileType)
      ->option_text(fileType + "...")
      ->expected(1, CLI::detail::expected_max_vector_size);
  auto* compile = app->add_option("--compile", o.compile, std::string(w.compileHelp));
  compile->type_name("WORKFILE")
      ->option_text("WORKFILE...")
      ->expected(1, CLI::detail::expected_max_vector_size)
      ->excludes(check);
  // From the first dot on, so "NN.obj" gives ".obj". The module's file type must contain a dot:
  // without one, substr would throw.
  const std::string extension = fileType.substr(fileType.find('.'));
  app->add_option("-o", o.output,
                  "The " + module + " file --compile writes (else NN" + extension + " here)")
      ->type_name(fileType)
      ->option_text(fileType)
      ->needs(compile);
  app->add_flag("--werror", o.werror, "Count warnings as errors");
  // One word is the file to import and a second the directory for the work files, hence at most
  // two. The excludes make CLI11 refuse a command line that asks for two kinds of work at once.
  auto* import = app->add_option("--import", o.import, std::string(w.importHelp));
  import->type_name(fileType)
      ->option_text(fileType + " [DIR]")
      ->expected(1, 2)
      ->excludes(check)
      ->excludes(compile);
  app->add_flag("--force", o.force,
                std::string(w.forceHelp) +
                    ",\nand --compile write over a file holding another\nzone's entries");
  app->add_flag(
      "--lf", o.lf,
      "Write the files for the server with LF line ends,\nas a Unix world has them (else CR LF)");
  app->add_option(
         "--server-src", o.serverSource,
         "Read the vnums the server's own code names from\nits source in DIR (else QMW.CFG's; "
         "else, with a\nworld, the stock server's)")
      ->type_name("DIR")
      ->option_text("DIR");
  app->add_option(
         "--world", o.world,
         "Judge references against the world in DIR (its\nwld, mob, obj, zon and shp; else the "
         "world\ndirectory of QMW.CFG here)")
      ->type_name("DIR")
      ->option_text("DIR");
  app->footer(
      "Problems are printed as FILE:LINE: error|warning|note: #VNUM: text.\n"
      "Exit status: 0 no error, 1 errors, 2 a file that cannot be read or a wrong\noption.\n"
      "Arguments after -- are file names, even when they begin with a dash.");
  return app;
}

// Compares the files themselves and not the spelling of their names, so another path or a link to
// a work file is caught as well. An output that does not exist yet can be no work file and gives
// an empty answer.
std::string outputClash(const fs::path& output, const std::vector<std::string>& inputs) {
  std::error_code ec;
  for (const std::string& input : inputs) {
    if (fs::equivalent(output, input, ec) && !ec) {
      return "-o " + shownName(output.string()) + " names the work file " + shownName(input) +
             ": the compile would put the server's file in its place";
    }
  }
  return "";
}

// Reports and marks the totals but does not stop anything: the caller chooses whether to go on
// with the next file.
void cannotRead(std::ostream& err, std::string_view program, const fs::path& file,
                std::string_view why, CheckTotals& totals) {
  err << program << ": cannot read " << shownName(file.string()) << ": " << why << "\n";
  totals.unreadable = true;
}

int finishCheck(std::ostream& out, const CheckTotals& totals, bool werror) {
  out << summaryLine(totals, werror) << "\n";
  return exitStatus(totals, werror);
}

// Finds the lines that open an entry: a # and digits, perhaps a ~, then nothing but blanks.
// "#3001" and "#3001~" count, "#3001 sword" does not. Each start is a byte offset into the text
// given, which holds because the text is cut only at its end, at a Ctrl-Z.
std::vector<EntryStart> entryStarts(std::string_view bytes) {
  std::vector<EntryStart> starts;
  bytes = bytes.substr(0, bytes.find('\x1a'));
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = std::min(bytes.find('\n', at), bytes.size());
    std::string_view line = bytes.substr(at, end - at);
    if (line.ends_with('\r')) line.remove_suffix(1);
    // Counts the # as well, so digits - 1 is the length of the number. On an empty line it is
    // already past the end, which is why the substr below is bounded by the line's size.
    std::size_t digits = 1;
    while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) {
      ++digits;
    }
    std::string_view rest = line.substr(std::min(digits, line.size()));
    if (rest.starts_with('~')) rest.remove_prefix(1);
    if (line.size() >= 2 && line[0] == '#' && digits > 1 &&
        rest.find_first_not_of(" \t") == std::string_view::npos) {
      starts.push_back(
          {at, std::strtoll(std::string(line.substr(1, digits - 1)).c_str(), nullptr, 10)});
    }
    // A last line without a newline has its end at the size of the text, so this steps past it and
    // the loop stops.
    at = end + 1;
  }
  return starts;
}

// In a zone file the number after the # is the zone itself; elsewhere it is an entry whose zone is
// the number divided by 100, so 3001 belongs to zone 30. The numbers of a zone stay in file order.
std::map<long long, std::vector<long long>> entriesByZone(std::string_view bytes, bool zoneFile) {
  std::map<long long, std::vector<long long>> zones;
  for (const EntryStart& e : entryStarts(bytes))
    zones[zoneFile ? e.vnum : e.vnum / 100].push_back(e.vnum);
  return zones;
}

std::set<long long> entryZones(std::string_view bytes, bool zoneFile) {
  std::set<long long> zones;
  for (const auto& [zone, vnums] : entriesByZone(bytes, zoneFile)) zones.insert(zone);
  return zones;
}

// Compares whole zones, not entries: a zone in both texts is not reported, even if it has fewer
// entries now. With #3001, #3002 and #3105 there and #3100 to be written, the answer is "holds
// zone 30 (2 entries, #3001 to #3002): writing zone 31 over it would lose it". Nothing lost gives
// an empty string.
std::string zonesLost(std::string_view there, std::string_view text, bool zoneFile) {
  const auto held = entriesByZone(there, zoneFile);
  const auto kept = entriesByZone(text, zoneFile);
  std::string lost;
  for (const auto& [zone, vnums] : held) {
    if (kept.count(zone)) continue;
    if (!lost.empty()) lost += ", ";
    lost += "zone " + std::to_string(zone);
    if (!zoneFile) {
      // First and last are by place in the file, so they are the lowest and highest just when the
      // entries are in order.
      lost += " (" + std::to_string(vnums.size()) +
              (vnums.size() == 1 ? " entry, #" : " entries, #") + std::to_string(vnums.front()) +
              (vnums.size() > 1 ? " to #" + std::to_string(vnums.back()) : std::string()) + ")";
    }
  }
  if (lost.empty()) return "";
  std::string writing;
  for (const auto& [zone, vnums] : kept) {
    writing += (writing.empty() ? "zone " : " and ") + std::to_string(zone);
  }
  // The new text may have no entries at all, and the sentence still needs an object.
  if (writing.empty()) writing = "nothing";
  // The text ", zone" appears only between two lost zones, since a range of entries has ", #"
  // instead. It therefore tells one loss from several.
  return "holds " + lost + ": writing " + writing + " over it would lose " +
         (lost.find(", zone") != std::string::npos ? "them" : "it");
}

std::string otherZonesOverwritten(const fs::path& target, std::string_view text, bool zoneFile) {
  std::string bytes, why;
  std::error_code ec;
  // A target that is missing, not a regular file or unreadable raises no objection here; what is
  // wrong with it comes out when the write is tried.
  if (!fs::is_regular_file(target, ec) || !readHostFile(target, bytes, why)) return "";
  const std::string lost = zonesLost(bytes, text, zoneFile);
  return lost.empty() ? "" : shownName(target.string()) + " " + lost;
}

// With force the target is not even read. On false the reason has already been printed, so the
// caller only has to stop.
bool mayOverwrite(std::ostream& err, std::string_view program, const fs::path& target,
                  std::string_view text, bool force, bool zoneFile) {
  if (force) return true;
  const std::string clash = otherZonesOverwritten(target, text, zoneFile);
  if (clash.empty()) return true;
  err << program << ": " << clash << "\n";
  err << program << ": nothing written; --force writes it\n";
  return false;
}

// A colon in second place marks a name with a drive letter, which resolveName turns into a host
// path. Anything else is taken as a host path as it stands. An empty setting and a drive name that
// does not resolve both give nothing.
std::optional<fs::path> settingDirectory(std::string_view setting) {
  if (setting.empty()) return std::nullopt;
  if (setting.size() >= 2 && setting[1] == ':') {
    const ResolvedName r = resolveName(setting);
    if (r.failure) return std::nullopt;
    return r.path;
  }
  return fs::path(setting);
}

// Options given on the command line win: the configuration fills only those still empty, and is
// not read when both are set. A configuration that cannot be read changes nothing.
void takeSettingsFromConfiguration(CommonOptions& o) {
  if (!o.world.empty() && !o.serverSource.empty()) return;
  const ResolvedName cfg = resolveName("QMW.CFG");
  std::string bytes, why;
  if (cfg.failure || !readHostFile(cfg.path, bytes, why)) return;
  const std::vector<std::string> lines = textLines(bytes);
  // True only when the value came from the configuration. That is how worldFromSettings tells a
  // world set there from one typed as an option.
  const auto take = [&](std::string& option, std::size_t line) {
    if (!option.empty() || lines.size() <= line) return false;
    const auto dir = settingDirectory(lines[line]);
    if (dir) option = dir->string();
    return dir.has_value();
  };
  o.worldFromSettings = take(o.world, kWorldLine);
  take(o.serverSource, kServerSourceLine);
}

// The directory's name as the user knows it goes into shown even when it does not resolve and
// nothing is returned, so a message can still name it. The default stands when the configuration
// cannot be read or is too short.
std::optional<fs::path> workDirectoryOfConfiguration(std::string& shown) {
  shown = "C:\\QMW\\WORK\\";
  const ResolvedName cfg = resolveName("QMW.CFG");
  std::string bytes, why;
  if (!cfg.failure && readHostFile(cfg.path, bytes, why)) {
    const std::vector<std::string> lines = textLines(bytes);
    // Each a text item, as the modules' settings read them.
    if (lines.size() > kWorkPathLine) {
      shown = textItem(lines[kWorkDriveLine]) + textItem(lines[kWorkPathLine]);
    }
  }
  const ResolvedName dir = resolveName(shown);
  if (dir.failure) return std::nullopt;
  return dir.path;
}

namespace {

// The reader is called once for each source file wanted. A file it cannot read is answered with
// nothing, and the reason is kept for src/spec_assign.c alone, which makes it the file an error
// message names.
std::optional<worldfile::CodeNames> sourceCodeNames(const fs::path& dir, std::string& why) {
  const auto read = [&](const std::string& name) -> std::optional<std::string> {
    std::string bytes, whyNot;
    if (!readHostFile(dir / name, bytes, whyNot)) {
      if (name == "src/spec_assign.c") why = shownName((dir / name).string()) + ": " + whyNot;
      return std::nullopt;
    }
    return bytes;
  };
  return worldfile::codeNamesOfSource(read);
}

}  // namespace

std::optional<worldfile::CodeNames> codeNamesOfOptions(const CommonOptions& o,
                                                       std::string_view program, std::ostream& err,
                                                       bool& unreadable) {
  // A source named by the user must be readable: a failure is reported and the stock names do not
  // stand in for it. Those serve only when there is a world and no source was given.
  if (!o.serverSource.empty()) {
    std::string why;
    auto names = sourceCodeNames(o.serverSource, why);
    if (!names) {
      err << program << ": cannot read the server source: " << why << "\n";
      unreadable = true;
    }
    return names;
  }
  if (!o.world.empty()) return worldfile::stockCodeNames();
  return std::nullopt;
}

// Unlike codeNamesOfOptions, this has nowhere to report to, so a source that cannot be read falls
// back to the stock names. With neither a source nor a world there are no names to judge by.
std::optional<worldfile::CodeNames> codeNamesOfSettings(std::string_view world,
                                                        std::string_view serverSource) {
  if (const auto dir = settingDirectory(serverSource)) {
    std::string why;
    if (auto names = sourceCodeNames(*dir, why)) return names;
    return worldfile::stockCodeNames();
  }
  if (!world.empty()) return worldfile::stockCodeNames();
  return std::nullopt;
}

bool anyOption(const std::vector<std::string>& args) {
  return std::any_of(args.begin(), args.end(), [](const auto& a) { return a.starts_with('-'); });
}

// To be asked after the parse; an empty answer means the options make sense together. The tests
// for --lf and --force come before the one for work because --check is work too, and "--check
// a.obj --lf" must still be refused.
std::string strayFlagComplaint(const CommonOptions& o) {
  const bool work = !o.check.empty() || !o.compile.empty() || !o.import.empty();
  // The line ends are those of files written: --check writes none.
  if (o.lf && o.compile.empty() && o.import.empty()) return "--lf goes with --compile or --import";
  if (o.force && o.compile.empty() && o.import.empty()) {
    return "--force goes with --compile or --import";
  }
  if (work) return "";
  if (o.werror) return "--werror goes with --check, --compile or --import";
  return "nothing to do: give --check, --compile or --import";
}

namespace {

// The flags, which take no value, first: CLI11 gives an option the values it needs before
// it looks at what they are, so "--check --werror a.obj" would check a file "--werror".
// A builder types a flag wherever it comes to mind, and the manual shows it after.
std::vector<std::string> flagsFirst(std::vector<std::string> args) {
  // Stable, so that the files keep the order in which they were typed, which is the order they are
  // checked in.
  std::stable_partition(args.begin(), args.end(), [](const std::string& a) {
    return a == "--werror" || a == "--force" || a == "--lf";
  });
  return args;
}

// An option that takes one value (-o FILE, --world DIR) typed right after an option that takes
// files, before its first file, goes in front of it, for the same reason: "--compile -o 30.zon
// zon30" would give --compile the work files "-o" and "30.zon", and "--check --world DIR
// 30.zon" would check "--world" and DIR. Anywhere else it stays, so a word after its value is
// still a stray one. Nothing from "--" on moves: those are file names.
std::vector<std::string> valuesFirst(const std::vector<std::string>& args) {
  std::vector<std::string> out;
  constexpr std::size_t kNone = std::string::npos;
  std::size_t waiting = kNone;  // where the option still without a file stands in out
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--") {
      out.insert(out.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
      break;
    }
    // The option needs a word after it to count as having a value. With none, or with "--" next,
    // it is passed on as it is, and CLI11 judges it.
    const bool valued = (a == "-o" || a == "--world" || a == "--server-src") &&
                        i + 1 < args.size() && args[i + 1] != "--";
    if (waiting != kNone && (valued || a.starts_with("--world=") ||
                             a.starts_with("--server-src=") || a.starts_with("-o="))) {
      const auto at = out.begin() + static_cast<std::ptrdiff_t>(waiting);
      if (valued) {
        out.insert(at, {a, args[i + 1]});
        ++i;
        // Two words now stand before the waiting option, so its place moves by two. For "--compile
        // -o 30.zon zon30" the result is "-o 30.zon --compile zon30", with the place going from 0
        // to 2.
        waiting += 2;
      } else {
        out.insert(at, a);
        ++waiting;
      }
      continue;
    }
    if (a == "--check" || a == "--compile" || a == "--import") {
      waiting = out.size();
    } else if (a != "--werror" && a != "--force" && a != "--lf") {
      // Any other word ends the wait. The three flags do not, because flagsFirst takes them out
      // from between the option and its files later.
      waiting = kNone;
    }
    out.push_back(a);
    // The value is copied along with its option, so it is never looked at as an option itself.
    if (valued) out.push_back(args[++i]);
  }
  return out;
}

}  // namespace

namespace {

// The option a file name after "--" belongs to: the last one before it that takes files.
// It is handed to CLI11 as "--check=-name.obj", the one form in which a value may begin with
// a dash.
std::vector<std::string> namesAfterTheEnd(const std::vector<std::string>& args) {
  const auto end = std::find(args.begin(), args.end(), "--");
  if (end == args.end()) return args;
  std::vector<std::string> out(args.begin(), end);
  std::string owner;
  // With several such options the last one wins: "--check a.obj -- -b.obj" becomes "--check a.obj
  // --check=-b.obj".
  for (const std::string& a : out) {
    if (a == "--check" || a == "--compile" || a == "--import" || a == "-o") owner = a;
  }
  // An option standing right before "--" gets its names from after it only.
  if (!owner.empty() && out.back() == owner) out.pop_back();
  for (auto it = std::next(end); it != args.end(); ++it) {
    // Without an option before the "--" the name is passed on bare, and CLI11 decides what to do
    // with it.
    out.push_back(owner.empty() ? *it : owner + "=" + *it);
  }
  return out;
}

// CLI11's complaint as one line of ours: "the following argument was not expected: --bogus".
std::string complaint(const CLI::ParseError& e) {
  std::string what = e.what();
  if (!what.empty() && what[0] >= 'A' && what[0] <= 'Z')
    what[0] = static_cast<char>(what[0] - 'A' + 'a');
  return what;
}

}  // namespace

// A value means the run is over and is the status to end with, after help, the version or a wrong
// option. No value means the options are filled in and the work can start.
std::optional<int> parseOptions(CLI::App& app, const std::vector<std::string>& args,
                                std::ostream& out, std::ostream& err, std::string_view program) {
  try {
    // The order matters. valuesFirst needs the "--" to know where to stop, and namesAfterTheEnd
    // then removes it. By the time the flags are moved, a file called --lf after "--check --" has
    // become "--check=--lf" and is not taken for the flag. The two catches for help and version
    // must also stay before the one for ParseError, which is their base class.
    const std::vector<std::string> ordered = flagsFirst(namesAfterTheEnd(valuesFirst(args)));
    std::vector<std::string> reversed(ordered.rbegin(), ordered.rend());  // as CLI11 takes them
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return kClean;
  } catch (const CLI::CallForVersion& e) {
    out << e.what();
    return kClean;
  } catch (const CLI::ParseError& e) {
    return usageError(err, program, complaint(e));
  }
  return std::nullopt;
}

// Only a regular file is read: opening a FIFO would hold the program until something wrote
// to it, so the open does not wait, and what it opened is looked at before reading.
bool readHostFile(const fs::path& path, std::string& bytes, std::string& why) {
  const int err = readWholeFile(path, bytes);
  if (err == 0) return true;
  // A file that does not fit is refused as one that cannot be read, for its own reason.
  why = err == EISDIR             ? "it is a directory"
        : err == kNotARegularFile ? "it is not a regular file"
        : err == ENOMEM           ? "not enough memory"
                                  : std::strerror(err);
  return false;
}

bool writeHostFile(const fs::path& path, std::string_view bytes, std::string& why) {
  // A directory, FIFO or device there is no file of the kit's, and is never replaced by one.
  const int err = writeWholeFile(path, bytes);
  if (err == 0) return true;
  why = whyNotWritten(err);
  return false;
}

std::string whyNotWritten(int failure) {
  return failure == EISDIR             ? "it is a directory"
         : failure == kNotARegularFile ? "it is not a regular file"
         : failure == kUntrustedLink
             ? "a link on the way to it belongs to another user, who may have planted it to pick "
               "the file replaced (only your own links, root's, and in a sticky directory its "
               "owner's, are followed)"
             : std::strerror(failure);
}

std::string shownName(std::string_view name) { return terminalSafe(name); }

namespace {

std::string counted(int n, const char* word) { return countOf(n, word, std::string(word) + "s"); }

}  // namespace

// Takes CR LF and LF alike. A last line without a newline counts, and a final newline adds no
// empty line: "a\r\n\r\nb" gives "a", "" and "b". With ctrlZEnds, whatever follows a Ctrl-Z is
// dropped.
std::vector<std::string> textLines(std::string_view bytes, bool ctrlZEnds) {
  if (ctrlZEnds) bytes = bytes.substr(0, bytes.find('\x1a'));
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.emplace_back(line);
    bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
  }
  return lines;
}

namespace {

fs::path indexOf(const fs::path& given) {
  std::error_code ec;
  return fs::is_directory(given, ec) ? given / "index" : given;
}

}  // namespace

// Goes by the name alone once a directory has been turned into its index, so a path ending in
// "index" counts even when no such file exists.
bool namesAnIndex(const fs::path& given) { return indexOf(given).filename() == "index"; }

// A plain file is returned as given, without a look at whether it exists. An index gives the files
// it names, sought in its own directory. An index that cannot be read gives no files and sets
// unreadable, so an empty list alone does not tell whether something failed.
std::vector<fs::path> filesOf(const fs::path& given, std::ostream& err, std::string_view program,
                              bool& unreadable) {
  const fs::path index = indexOf(given);
  if (!namesAnIndex(given)) return {given};
  std::string bytes, why;
  if (!readHostFile(index, bytes, why)) {
    err << program << ": cannot read " << shownName(index.string()) << ": " << why << "\n";
    unreadable = true;
    return {};
  }
  std::vector<fs::path> files;
  for (const std::string& name : worldfile::indexNames(bytes)) {
    files.push_back(index.parent_path() / name);
  }
  return files;
}

std::string summaryLine(const CheckTotals& t, bool werror) {
  return "checked " + counted(t.files, "file") + ": " + counted(t.errors, "error") + ", " +
         counted(t.warnings, "warning") + ", " + counted(t.notes, "note") +
         (werror && t.warnings > 0 ? " (warnings count as errors)" : "");
}

// Something unreadable outranks errors, since the check was then not complete whatever it found.
// Notes have no effect on the status.
int exitStatus(const CheckTotals& t, bool werror) {
  if (t.unreadable) return kUnreadable;
  if (t.errors > 0 || (werror && t.warnings > 0)) return kErrors;
  return kClean;
}

// A file that cannot be read is reported and passed over, so the rest are still checked, while the
// mark in totals settles the status at the end. The name handed to take is already in its form for
// messages and is not meant for opening the file.
void readCheckedFiles(const std::vector<std::string>& given, std::ostream& err,
                      std::string_view program, CheckTotals& totals,
                      const std::function<void(const std::string& bytes, std::string name)>& take) {
  for (const std::string& g : given) {
    for (const std::filesystem::path& path : filesOf(g, err, program, totals.unreadable)) {
      std::string bytes, why;
      if (!readHostFile(path, bytes, why)) {
        cannotRead(err, program, path, why, totals);
        continue;
      }
      take(bytes, shownName(path.string()));
    }
  }
}

// Refuses only a file known to belong to another module. One without a recognised header passes,
// and judging it is left to the caller. The lines are filled in either way.
bool ownWorkFileLines(const std::string& bytes, std::string_view ownHeader,
                      std::vector<std::string>& lines, std::string& why) {
  // A Ctrl-Z does not end a work file here, so the lines after one are kept.
  lines = textLines(bytes, false);
  const WorkFileOwner* owner = workFileOwner(lines);
  if (!owner || owner->header == ownHeader) return true;
  why = compiledByItsOwner(*owner);
  return false;
}

// Extensions are compared in lower case, so 30.WLD is found for ".wld"; those asked for must be
// lower case and begin with the dot. A directory that cannot be opened gives an empty list.
std::vector<WorldFileRead> worldFilesIn(const std::filesystem::path& dir,
                                        const std::vector<std::string_view>& extensions) {
  namespace fs = std::filesystem;
  const auto lowerExtension = [](const fs::path& p) {
    std::string ext = p.extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
  };
  std::error_code ec;
  std::vector<fs::path> files;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string ext = lowerExtension(it->path());
    if (std::find(extensions.begin(), extensions.end(), ext) != extensions.end() &&
        it->is_regular_file(ec)) {
      files.push_back(it->path());
    }
  }
  // A directory is listed in no fixed order, so sorting keeps the result the same from run to run.
  std::sort(files.begin(), files.end());
  std::vector<WorldFileRead> read;
  for (const fs::path& f : files) {
    WorldFileRead r{lowerExtension(f), f.filename().string(), {}};
    std::string why;
    // A file that cannot be read is left out without a word, as the function has no way to report
    // it.
    if (readHostFile(f, r.bytes, why)) read.push_back(std::move(r));
  }
  return read;
}

std::string withoutEndLine(std::string text, std::string_view lineEnd) {
  // The last line goes whatever it holds: "$" of most files, "$~" of a shop file.
  if (text.size() <= lineEnd.size()) return "";
  // The text must end with lineEnd. The search starts at the last character before that ending, so
  // it finds the one before it: in "#1\r\n$\r\n" it starts at the $, finds the break at 2 and
  // keeps four characters. A text of one line becomes empty.
  const std::size_t last = text.size() - lineEnd.size() - 1;
  const std::size_t previous = text.rfind(lineEnd, last);
  text.resize(previous == std::string::npos ? 0 : previous + lineEnd.size());
  return text;
}

std::string zoneWorkFileSummary(long long zone, std::size_t entries, std::string_view one,
                                std::string_view many) {
  return "work file of zone " + std::to_string(zone) + ", " +
         countOf(static_cast<long long>(entries), one, many);
}

// Reads and translates every work file before the target is touched, so a bad one among several
// leaves the target as it was. Every failure prints its reason, marks totals as unreadable and
// returns an empty result.
CompiledFile compileBlocks(const CommonOptions& o, const BlockCompile& c, std::ostream& err,
                           CheckTotals& totals) {
  const std::string_view lineEnd = serverLineEnd(o.lf);
  std::vector<BlockPart> parts;
  std::string single;  // one work file's own name for the file, whatever its zone number
  for (const std::string& workFile : o.compile) {
    std::string bytes, why, entries;
    float vnumBase = 0;
    if (!readHostFile(workFile, bytes, why)) {
      cannotRead(err, c.program, workFile, why, totals);
      return {};
    }
    if (!c.entriesOf(bytes, lineEnd, vnumBase, entries, why)) {
      cannotRead(err, c.program, workFile, shownName(why), totals);
      return {};
    }
    const std::optional<int> block = blockOf(vnumBase);
    // Several files are put in order by block, so each needs a valid one. A single file needs no
    // order and may have a number such as 30.5.
    if (!block && o.compile.size() > 1) {
      cannotRead(err, c.program, workFile, "its zone number is no block of a zone of several",
                 totals);
      return {};
    }
    // The 0 is reached only for a single file, where the block decides nothing.
    parts.push_back({block.value_or(0), shownName(workFile), std::move(entries)});
    if (o.compile.size() == 1) single = bareNumberText(vnumBase) + std::string(c.extension);
  }
  const JoinedBlocks joined = joinBlocks(parts, c.extension, c.endLine, lineEnd);
  // The name given with -o comes first, then the single work file's own number, then the lowest
  // block of several.
  const std::filesystem::path target = !o.output.empty() ? std::filesystem::path(o.output)
                                       : !single.empty() ? std::filesystem::path(single)
                                                         : std::filesystem::path(joined.fileName);
  std::string why = joined.refusal;
  // Has to come before the write, which would otherwise replace a work file that was just read.
  if (why.empty()) why = outputClash(target, o.compile);
  if (!why.empty()) {
    err << c.program << ": " << why << "\n";
    totals.unreadable = true;
    return {};
  }
  if (!mayOverwrite(err, c.program, target, joined.text, o.force)) {
    totals.unreadable = true;
    return {};
  }
  if (!writeHostFile(target, joined.text, why)) {
    err << c.program << ": cannot write " << shownName(target.string()) << ": " << why << "\n";
    totals.unreadable = true;
    return {};
  }
  // Counts the one file made, not the work files that went into it.
  totals.files = 1;
  return {true, shownName(target.string()), joined.text};
}

// Runs in a fixed order: the verdict on the source, the work files, then the remarks about them.
// Any status but clean ends it there, so the remarks appear only after a successful write.
// o.import must hold at least the source.
int writeImport(std::ostream& out, std::ostream& err, const CommonOptions& o,
                std::string_view program, CheckTotals& totals, const ImportedZones& zones) {
  const std::string& source = o.import.front();
  if (const int status = finishImport(out, totals, o.werror, source); status != kClean) {
    return status;
  }
  const std::filesystem::path dir =
      o.import.size() > 1 ? std::filesystem::path(o.import[1]) : std::filesystem::path(".");
  // Called even when there are no work files, so a missing directory is still reported.
  const int status = writeZoneWorkFiles(out, err, program, dir, zones.files, o.force);
  if (status != kClean) return status;
  for (long long vnum : zones.belowZero) out << belowZeroLine(vnum) << "\n";
  if (zones.files.empty())
    out << shownName(source) << ": " << zones.nothing << "; nothing written\n";
  sayBlocksJoin(out, program, dir, zones.files, source);
  return kClean;
}

int finishImport(std::ostream& out, const CheckTotals& totals, bool werror,
                 std::string_view source) {
  const int status = finishCheck(out, totals, werror);
  if (status != kClean) {
    out << shownName(source)
        << (totals.errors > 0 ? ": not imported: the server would not load it\n"
                              : ": not imported: --werror counts its warnings as errors\n");
  }
  return status;
}

bool filesInTheWay(std::ostream& err, std::string_view program,
                   const std::vector<std::filesystem::path>& paths) {
  int found = 0;
  for (const std::filesystem::path& path : paths) {
    std::error_code ec;
    // Looks at the link itself and not at what it points to, so a link whose target is gone is
    // also in the way. The loop goes on after a find so that the user sees every such file at
    // once.
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
      err << program << ": " << shownName(path.string()) << ": already there\n";
      ++found;
    }
  }
  if (found > 0)
    err << program << ": nothing imported; --force replaces " << (found == 1 ? "it" : "them")
        << "\n";
  return found > 0;
}

void sayBlocksJoin(std::ostream& out, std::string_view program, const std::filesystem::path& dir,
                   const std::vector<ZoneWorkFile>& files, std::string_view source) {
  // One work file compiles back into the server's file by itself, so there is nothing to explain.
  if (files.size() < 2) return;
  std::vector<std::string> workFiles;
  for (const ZoneWorkFile& f : files) workFiles.push_back(shownName((dir / f.name).string()));
  const std::string serverFile =
      shownName(std::filesystem::path(std::string(source)).filename().string());
  for (const std::string& line : severalBlocksNotice(program, workFiles, serverFile)) {
    out << line << "\n";
  }
}

// Needs the directory to exist and does not make it. Files in the way give the status for errors,
// while a missing directory or a failed write gives the one for unreadable.
int writeZoneWorkFiles(std::ostream& out, std::ostream& err, std::string_view program,
                       const std::filesystem::path& dir, const std::vector<ZoneWorkFile>& files,
                       bool force) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    err << program << ": " << shownName(dir.string()) << ": no such directory\n";
    return kUnreadable;
  }
  std::vector<std::filesystem::path> paths;
  for (const ZoneWorkFile& f : files) paths.push_back(dir / f.name);
  if (!force && filesInTheWay(err, program, paths)) return kErrors;
  // Every work file of the import, or none: all are written beside their places first, and
  // put in place only when every one was.
  std::vector<std::unique_ptr<WholeFileWrite>> writes;
  // The writes stay open together until the last is complete, so their number is announced before
  // the first begins.
  allowOpenWrites(files.size());
  for (const ZoneWorkFile& f : files) {
    std::string bytes;
    // Work files get CR LF whatever --lf says, as that option concerns the files for the server.
    for (const auto& line : f.lines) bytes += line + "\r\n";
    writes.push_back(std::make_unique<WholeFileWrite>());
    int failed = writes.back()->begin(dir / f.name);
    if (!failed) failed = writes.back()->write(bytes);
    if (failed) {
      err << program << ": cannot write " << shownName((dir / f.name).string()) << ": "
          << whyNotWritten(failed) << "; nothing imported\n";
      // Leaves before any commit was called, so no work file has been put in its place yet.
      return kUnreadable;
    }
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (const int failed = writes[i]->commit()) {
      err << program << ": cannot write " << shownName((dir / files[i].name).string()) << ": "
          << whyNotWritten(failed) << "\n";
      return kUnreadable;
    }
  }
  // Printed in a pass of its own after the commits, so a file is named only when all are in place.
  for (const ZoneWorkFile& f : files) {
    out << shownName((dir / f.name).string()) << ": " << f.summary << "\n";
  }
  return kClean;
}

}  // namespace qm::cli
