#include "module/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "console/number_form.h"
#include "module/host_files.h"
#include "module/import_command.h"
#include "module/store/store.h"
#include "objfile/checker.h"
#include "objfile/reader.h"

namespace fs = std::filesystem;

namespace qm {

namespace {

constexpr int kClean = 0;
constexpr int kErrors = 1;
constexpr int kUnreadable = 2;  // also a wrong option

constexpr char kProgram[] = "oqmw";
constexpr char kVersionLine[] = "oqmw (Quillmere Workshop) " QMW_VERSION;

struct Options {
  std::vector<std::string> check;
  std::string compile;
  std::string output;
  bool werror = false;
  std::vector<std::string> import;  // the object file, then the directory if given
  bool force = false;
};

std::unique_ptr<CLI::App> makeApp(Options& o) {
  auto app = std::make_unique<CLI::App>(
      "The object module of the Quillmere kit. Without an option it starts the kit on the\n"
      "terminal; the options do the work that needs no screen.",
      kProgram);
  app->set_version_flag("--version", kVersionLine, "Print the version and end");
  app->get_formatter()->column_width(24);
  auto* check = app->add_option("--check", o.check,
                                "Check object files in the order given; a lib/world/obj\n"
                                "directory or its index checks the files the index names");
  check->type_name("FILE.obj")->expected(1, CLI::detail::expected_max_vector_size);
  auto* compile = app->add_option("--compile", o.compile,
                                  "Compile a work file as the C key does (its affects files\n"
                                  "beside it) and check the object file");
  compile->type_name("WORKFILE")->excludes(check);
  app->add_option("-o", o.output, "The object file --compile writes (else NN.obj here)")
      ->type_name("FILE.obj")
      ->needs(compile);
  app->add_flag("--werror", o.werror, "Count warnings as errors");
  auto* import = app->add_option("--import", o.import,
                                 "Import an object file: a work file zoneNN for each zone of its\n"
                                 "entries and their affects files, into DIR (else here)");
  import->type_name("FILE.obj [DIR]")->expected(1, 2)->excludes(check)->excludes(compile);
  app->add_flag("--force", o.force, "Let --import replace files that are there")->needs(import);
  // More work without a screen comes in as options of its own beside these.
  app->footer(
      "Problems are printed as FILE:LINE: error|warning|note: #VNUM: text.\n"
      "Exit status: 0 no error, 1 errors, 2 a file that cannot be read or a wrong option.");
  return app;
}

// A name from a file (an index) shown without its control bytes.
std::string shownName(const std::string& name) {
  std::string out;
  static const char kHex[] = "0123456789ABCDEF";
  for (char c : name) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) {
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += c;
    }
  }
  return out;
}

// Lines as the kit reads a text file: CR LF or LF, a Ctrl-Z byte ends the file.
std::vector<std::string> textLines(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\x1a'));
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

// An item's vnum for a problem, when it is a number a problem can show.
std::optional<long long> vnumAsNumber(float vnumBase, int item) {
  const double vnum = vnumOf(vnumBase, item);
  if (!(vnum > -1e15 && vnum < 1e15)) return std::nullopt;
  return static_cast<long long>(vnum);
}

class Run {
 public:
  Run(const Options& o, std::ostream& out, std::ostream& err) : o_(o), out_(out), err_(err) {}

  int check() {
    for (const std::string& given : o_.check) {
      for (const fs::path& file : filesOf(given)) checkOne(file);
    }
    return finish();
  }

  int compile() {
    std::string bytes, why;
    auto table = std::make_unique<ObjectTable>();
    float vnumBase = 0;
    if (!readHostFile(o_.compile, bytes, why)) {
      cannotRead(o_.compile, why);
      return finish();
    }
    if (!parseWorkFile(textLines(bytes), vnumBase, *table)) {
      cannotRead(o_.compile, "it is not a whole work file");
      return finish();
    }
    const fs::path target =
        o_.output.empty() ? fs::path(bareNumberText(vnumBase) + ".obj") : fs::path(o_.output);
    std::vector<objfile::Diagnostic> missing;
    const std::string written = objectFileOf(*table, vnumBase, target.string(), missing);
    if (!writeFile(target, written)) return finish();
    auto problems = objfile::checkObjectFile(objfile::readObjectFile(written, target.string()));
    problems.insert(problems.end(), missing.begin(), missing.end());
    std::stable_sort(problems.begin(), problems.end(),
                     [](const auto& a, const auto& b) { return a.line < b.line; });
    report(problems);
    ++files_;
    return finish();
  }

 private:
  const Options& o_;
  std::ostream& out_;
  std::ostream& err_;
  objfile::VnumOrder order_;
  objfile::Tally total_;
  int files_ = 0;
  bool unreadable_ = false;

  void cannotRead(const fs::path& file, const std::string& why) {
    err_ << kProgram << ": cannot read " << shownName(file.string()) << ": " << why << "\n";
    unreadable_ = true;
  }

  // A file, or every file an index names in its order (the directory holding an index
  // stands for it).
  std::vector<fs::path> filesOf(const fs::path& given) {
    std::error_code ec;
    const fs::path index = fs::is_directory(given, ec) ? given / "index" : given;
    if (index.filename() != "index") return {given};
    std::string bytes, why;
    if (!readHostFile(index, bytes, why)) {
      cannotRead(index, why);
      return {};
    }
    std::vector<fs::path> files;
    for (const std::string& line : textLines(bytes)) {
      if (line.starts_with('$')) break;
      if (!line.empty()) files.push_back(index.parent_path() / line);
    }
    return files;
  }

  void checkOne(const fs::path& file) {
    std::string bytes, why;
    if (!readHostFile(file, bytes, why)) return cannotRead(file, why);
    const std::string name = shownName(file.string());
    report(objfile::checkObjectFile(objfile::readObjectFile(bytes, name), order_));
    ++files_;
  }

  void report(const std::vector<objfile::Diagnostic>& problems) {
    for (const auto& d : problems) out_ << objfile::compilerLine(d) << "\n";
    const objfile::Tally t = objfile::tally(problems);
    total_.errors += t.errors;
    total_.warnings += t.warnings;
    total_.notes += t.notes;
  }

  static std::string counted(int n, const char* word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
  }

  int finish() {
    out_ << "checked " << counted(files_, "file") << ": " << counted(total_.errors, "error") << ", "
         << counted(total_.warnings, "warning") << ", " << counted(total_.notes, "note")
         << (o_.werror && total_.warnings > 0 ? " (warnings count as errors)" : "") << "\n";
    if (unreadable_) return kUnreadable;
    if (total_.errors > 0 || (o_.werror && total_.warnings > 0)) return kErrors;
    return kClean;
  }

  // The object file the C key writes for the table, with the affects files beside the
  // work file; an affects file that cannot be read leaves its entry without affects.
  std::string objectFileOf(const ObjectTable& table, float vnumBase, const std::string& name,
                           std::vector<objfile::Diagnostic>& missing) {
    std::string written;
    int lineNo = 1;
    for (int item = 1; item <= kItems; ++item) {
      const ObjectRecord& r = table[item];
      if (r.inUse == 0) continue;
      objfile::EntryFields entry = entryFields(r, vnumBase, item);
      if (!r.affectsFile.empty() && !readAffects(r.affectsFile, entry.sections)) {
        missing.push_back({objfile::Grade::warning, name, lineNo, vnumAsNumber(vnumBase, item),
                           "affects",
                           "the affects file " + shownName(r.affectsFile) +
                               " cannot be read beside the work file: the entry has none"});
      }
      for (const std::string& line : objfile::entryLines(entry)) {
        written += line + "\r\n";
        ++lineNo;
      }
    }
    return written + std::string(objfile::kEndLine) + "\r\n";
  }

  bool readAffects(const std::string& name, std::vector<std::string>& lines) {
    const fs::path dir = fs::path(o_.compile).parent_path();
    std::string bytes, why;
    if (!readHostFile(besideWorkFile(dir, name), bytes, why)) return false;
    lines = textLines(bytes);
    return true;
  }

  // The affects file of that name beside the work file, matched without regard to case
  // when no file has it exactly, as the kit's drives match names.
  static fs::path besideWorkFile(const fs::path& dir, const std::string& name) {
    const fs::path exact = (dir.empty() ? fs::path(".") : dir) / name;
    std::error_code ec;
    if (fs::exists(exact, ec)) return exact;
    const auto lower = [](std::string s) {
      for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
      return s;
    };
    for (fs::directory_iterator it(exact.parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
      if (lower(it->path().filename().string()) == lower(name)) return it->path();
    }
    return exact;
  }

  bool writeFile(const fs::path& target, const std::string& bytes) {
    std::string why;
    return writeHostFile(target, bytes, why) || cannotWrite(target, why);
  }

  bool cannotWrite(const fs::path& target, const std::string& why) {
    err_ << kProgram << ": cannot write " << shownName(target.string()) << ": " << why << "\n";
    unreadable_ = true;
    return false;
  }
};

// Arguments that all stand in a launcher's command tail ("/SLOW") are not options.
bool anyOption(const std::vector<std::string>& args) {
  return std::any_of(args.begin(), args.end(), [](const auto& a) { return a.starts_with('-'); });
}

// The flags, which take no value, first: CLI11 gives an option the values it needs before
// it looks at what they are, so "--check --werror a.obj" would check a file "--werror".
// A builder types a flag wherever it comes to mind, and the manual shows it after.
std::vector<std::string> flagsFirst(std::vector<std::string> args) {
  std::stable_partition(args.begin(), args.end(),
                        [](const std::string& a) { return a == "--werror" || a == "--force"; });
  return args;
}

}  // namespace

std::optional<int> runCommandLine(const std::vector<std::string>& args, std::ostream& out,
                                  std::ostream& err) {
  if (!anyOption(args)) return std::nullopt;
  Options o;
  auto app = makeApp(o);
  try {
    const std::vector<std::string> ordered = flagsFirst(args);
    std::vector<std::string> reversed(ordered.rbegin(), ordered.rend());  // as CLI11 takes them
    app->parse(reversed);
  } catch (const CLI::CallForHelp&) {
    out << app->help();
    return kClean;
  } catch (const CLI::CallForVersion& e) {
    out << e.what() << "\n";
    return kClean;
  } catch (const CLI::ParseError& e) {
    err << kProgram << ": " << e.what() << "\n" << app->help();
    return kUnreadable;
  }
  if (!o.import.empty()) {
    return runImportCommand(
        {o.import[0], o.import.size() > 1 ? o.import[1] : ".", o.force, o.werror}, out, err);
  }
  if (o.check.empty() && o.compile.empty()) {
    err << kProgram << ": --werror goes with --check, --compile or --import\n" << app->help();
    return kUnreadable;
  }
  Run run(o, out, err);
  return o.check.empty() ? run.compile() : run.check();
}

}  // namespace qm
