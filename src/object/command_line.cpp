#include "object/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <system_error>

#include "cli/command_line.h"
#include "cli/work_file_kinds.h"
#include "console/files.h"
#include "console/number_form.h"
#include "object/import_command.h"
#include "object/store/import.h"
#include "object/store/store.h"
#include "objfile/checker.h"
#include "objfile/reader.h"
#include "shell/shell.h"
#include "shell/zone_blocks.h"
#include "worldcheck/known_world.h"

namespace fs = std::filesystem;

namespace qm {

namespace {

constexpr char kProgram[] = "oqmw";

using Options = cli::CommonOptions;

std::unique_ptr<CLI::App> makeApp(Options& o) {
  // More work without a screen comes in as options of its own beside these.
  return cli::moduleOptions(
      {.program = kProgram,
       .module = "object",
       .fileType = "FILE.obj",
       .indexDir = "lib/world/obj",
       .compileHelp = "Compile the work files of one zone's blocks as the C key\n"
                      "does (their affects files beside them) into one object\n"
                      "file in vnum order, and check it",
       .importHelp = "Import an object file: a work file zoneNN for each\n"
                     "zone of its entries and their affects files, into\nDIR (else here)",
       .forceHelp = "Let --import replace files that are there",
       .columnWidth = 24},
      o);
}

// An item's vnum for a problem, when it is a number a problem can show.
std::optional<long long> vnumAsNumber(float vnumBase, int item) {
  const double vnum = vnumOf(vnumBase, item);
  // The bounds keep the cast within long long, and the negated form also turns a NaN away.
  if (!(vnum > -1e15 && vnum < 1e15)) return std::nullopt;
  return static_cast<long long>(vnum);
}

class Run {
 public:
  Run(const Options& o, std::ostream& out, std::ostream& err) : o_(o), out_(out), err_(err) {}

  int check() {
    if (!readWorld()) return finish();
    for (const std::string& given : o_.check) {
      for (const fs::path& file : cli::filesOf(given, err_, kProgram, totals_.unreadable)) {
        checkOne(file);
      }
    }
    if (!checked_.empty()) {
      std::vector<objfile::Diagnostic> missing;
      addMissing(checked_, missing);
      cli::reportProblems(out_, missing, totals_);
    }
    return finish();
  }

  // The work files of one zone's blocks into its one object file, in vnum order.
  int compile() {
    if (!readWorld()) return finish();
    std::vector<BlockPart> parts;
    std::vector<std::vector<objfile::Diagnostic>> missing;
    for (const std::string& workFile : o_.compile) {
      auto table = std::make_unique<ObjectTable>();
      float vnumBase = 0;
      if (!readWorkFile(workFile, vnumBase, *table)) return finish();
      const std::optional<int> block = blockOf(vnumBase);
      if (!block && o_.compile.size() > 1) {
        cannotRead(workFile, "its zone number " + bareNumberText(vnumBase) +
                                 " is no block of a zone of several");
        return finish();
      }
      missing.emplace_back();
      parts.push_back({block.value_or(0), cli::shownName(workFile),
                       entriesOf(*table, vnumBase, workFile, missing.back())});
      if (o_.compile.size() == 1) defaultName_ = bareNumberText(vnumBase) + ".obj";
    }
    JoinedBlocks joined = joinBlocks(parts, ".obj", objfile::kEndLine, lineEnd());
    if (!joined.refusal.empty()) {
      err_ << kProgram << ": " << joined.refusal << "\n";
      totals_.unreadable = true;
      return finish();
    }
    const fs::path target = !o_.output.empty()      ? fs::path(o_.output)
                            : !defaultName_.empty() ? fs::path(defaultName_)
                                                    : fs::path(joined.fileName);
    if (const std::string clash = cli::outputClash(target, o_.compile); !clash.empty()) {
      err_ << kProgram << ": " << clash << "\n";
      totals_.unreadable = true;
      return finish();
    }
    if (!cli::mayOverwrite(err_, kProgram, target, joined.text, o_.force)) {
      totals_.unreadable = true;
      return finish();
    }
    // The file replaced, as it was: what it broke into lines that the compile joins is said.
    std::string earlier, unread;
    if (!fs::is_regular_file(target) || !cli::readHostFile(target, earlier, unread))
      earlier.clear();
    if (!writeFile(target, joined.text)) return finish();
    const std::string name = cli::shownName(target.string());
    const objfile::ObjectFile compiled = objfile::readObjectFile(joined.text, name);
    auto problems = objfile::checkObjectFile(compiled);
    for (objfile::Diagnostic& d : textsJoinedSince(earlier, compiled)) {
      problems.push_back(std::move(d));
    }
    for (std::size_t i = 0; i < missing.size(); ++i) {
      for (objfile::Diagnostic d : missing[i]) {
        d.file = name;
        d.line += joined.firstLines[i] - 1;
        problems.push_back(std::move(d));
      }
    }
    std::stable_sort(problems.begin(), problems.end(),
                     [](const auto& a, const auto& b) { return a.line < b.line; });
    addMissing({compiled}, problems);
    cli::reportProblems(out_, problems, totals_);
    ++totals_.files;
    return finish();
  }

 private:
  const Options& o_;
  std::ostream& out_;
  std::ostream& err_;
  // Handed to the checker with each file in turn, so it lasts for the whole run and not for one
  // file.
  objfile::VnumOrder order_;
  cli::CheckTotals totals_;
  std::string defaultName_;  // a single work file's: its zone number, whatever it is

  void cannotRead(const fs::path& file, const std::string& why) {
    cli::cannotRead(err_, kProgram, file, why, totals_);
  }

  void checkOne(const fs::path& file) {
    std::string bytes, why;
    if (!cli::readHostFile(file, bytes, why)) return cannotRead(file, why);
    const std::string name = cli::shownName(file.string());
    cli::reportProblems(out_, objfile::checkObjectBytes(bytes, name, order_), totals_);
    if (world_) checked_.push_back(objfile::readObjectFile(bytes, name));
    ++totals_.files;
  }

  std::optional<worldcheck::KnownWorld> world_;
  std::vector<objfile::ObjectFile> checked_;  // with a world, the files checked

  // The world set, if any; false when it cannot be read (said and counted).
  bool readWorld() {
    bool failed = false;
    world_ = worldcheck::worldOfCommandLine(kProgram, o_.world, o_.worldFromSettings, err_, failed);
    if (failed) totals_.unreadable = true;
    return !failed;
  }

  // With a world: the objects of the zones in hand that the server's own code names (the
  // boards, the banks) and nothing holds, said at the end of the last file.
  void addMissing(const std::vector<objfile::ObjectFile>& files,
                  std::vector<objfile::Diagnostic>& problems) const {
    if (!world_ || files.empty()) return;
    std::set<long long> vnums;
    std::vector<std::string> names;
    for (const auto& f : files) {
      names.push_back(f.name);
      for (const auto& e : f.entries) {
        if (e.vnum) vnums.insert(*e.vnum);
      }
    }
    const auto missing = worldcheck::codeNamedMissing(worldfile::CodeKind::object, vnums, *world_,
                                                      worldcheck::fileNamesOf(names),
                                                      files.back().name, files.back().endLine);
    problems.insert(problems.end(), missing.begin(), missing.end());
  }

  int finish() { return cli::finishCheck(out_, totals_, o_.werror); }

  std::string_view lineEnd() const { return cli::serverLineEnd(o_.lf); }

  // A work file read and known for one by its first lines; false when it was said why not.
  bool readWorkFile(const std::string& workFile, float& vnumBase, ObjectTable& table) {
    std::string bytes, why;
    if (!cli::readHostFile(workFile, bytes, why)) {
      cannotRead(workFile, why);
      return false;
    }
    const std::vector<std::string> lines = cli::textLines(bytes);
    if (const WorkFileOwner* owner = workFileOwner(lines); owner && owner != &kObjectWorkFiles) {
      cannotRead(workFile, compiledByItsOwner(*owner));
    } else if (looksLikeObjectFile(bytes)) {
      cannotRead(workFile,
                 "it is an object file of the server, not a work file (--import "
                 "makes work files of it)");
    } else if (!startsAsWorkFile(lines)) {
      cannotRead(workFile, "it is not a work file: its first two lines are not numbers");
    } else if (!parseWorkFile(lines, vnumBase, table)) {
      cannotRead(workFile, "it is not a whole work file");
    } else if (const int at = lineOutOfShape(lines); at > 0) {
      cannotRead(workFile, "it is not a work file: line " + std::to_string(at) +
                               " is not the in-use number of an item");
    } else {
      return true;
    }
    return false;
  }

  // The entries the C key writes for the table, with the affects files beside the work
  // file; an affects file that cannot be read leaves its entry without affects.
  std::string entriesOf(const ObjectTable& table, float vnumBase, const std::string& workFile,
                        std::vector<objfile::Diagnostic>& missing) {
    std::string written;
    int lineNo = 1;
    for (int item = 1; item <= kItems; ++item) {
      const ObjectRecord& r = table[item];
      if (r.inUse == 0) continue;
      objfile::EntryFields entry = entryFields(r, vnumBase, item);
      // A missing affects file is only a warning: the entry is still written below. The file name
      // in the warning stays empty until compile() fills in the target's.
      if (!r.affectsFile.empty() && !readAffects(workFile, r.affectsFile, entry.sections)) {
        missing.push_back({objfile::Grade::warning, "", lineNo, vnumAsNumber(vnumBase, item),
                           "affects",
                           "the affects file " + cli::shownName(r.affectsFile) +
                               " cannot be read beside the work file: the entry has none"});
      }
      for (const std::string& line : objfile::entryLines(entry)) {
        written += line;
        written += lineEnd();
        ++lineNo;
      }
    }
    return written;
  }

  bool readAffects(const std::string& workFile, const std::string& name,
                   std::vector<std::string>& lines) {
    const fs::path dir = fs::path(workFile).parent_path();
    std::string bytes, why;
    // The reason is dropped, since the caller words its own warning; on failure lines is left as
    // it was.
    if (!cli::readHostFile(besideWorkFile(dir, name), bytes, why)) return false;
    lines = cli::textLines(bytes);
    return true;
  }

  // The affects file of that name beside the work file, matched without regard to case
  // when no file has it exactly, as the kit's drives match names.
  static fs::path besideWorkFile(const fs::path& dir, const std::string& name) {
    // A work file given by its bare name has an empty parent path; "." gives the search below a
    // directory it can list.
    const fs::path exact = (dir.empty() ? fs::path(".") : dir) / name;
    std::error_code ec;
    if (fs::exists(exact, ec)) return exact;
    // Folds the letters A to Z only, whatever the locale; other bytes must match exactly.
    const auto lower = [](std::string s) {
      for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
      return s;
    };
    // Directory order is unspecified, so when several names differ only in case, whichever is
    // listed first is taken. An error while listing ends the search without a throw.
    for (fs::directory_iterator it(exact.parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
      if (lower(it->path().filename().string()) == lower(name)) return it->path();
    }
    // Nothing matched, so the exact path goes back and reading it fails, which leads to the
    // caller's warning.
    return exact;
  }

  bool writeFile(const fs::path& target, const std::string& bytes) {
    std::string why;
    if (cli::writeHostFile(target, bytes, why)) return true;
    err_ << kProgram << ": cannot write " << cli::shownName(target.string()) << ": " << why << "\n";
    // A failed write is marked in the same flag as an input that cannot be read, so finish() sees
    // it in the totals.
    totals_.unreadable = true;
    return false;
  }
};

}  // namespace

std::optional<int> runCommandLine(const std::vector<std::string>& args, std::ostream& out,
                                  std::ostream& err) {
  if (!cli::anyOption(args)) return std::nullopt;
  Options o;
  auto app = makeApp(o);
  if (auto ended = cli::parseOptions(*app, args, out, err, kProgram)) return ended;
  if (const std::string stray = cli::strayFlagComplaint(o); !stray.empty()) {
    return cli::usageError(err, kProgram, stray);
  }
  // The world and the server source of QMW.CFG when not given: against a world the checks
  // name what the server's own code makes of the objects.
  cli::takeSettingsFromConfiguration(o);
  bool unreadable = false;
  const worldfile::CodeNamesScope codeNames(cli::codeNamesOfOptions(o, kProgram, err, unreadable));
  if (unreadable) return cli::kUnreadable;
  if (!o.import.empty()) {
    return runImportCommand(
        {o.import[0], o.import.size() > 1 ? o.import[1] : ".", o.force, o.werror, o.lf}, out, err);
  }
  Run run(o, out, err);
  return o.check.empty() ? run.compile() : run.check();
}

}  // namespace qm
