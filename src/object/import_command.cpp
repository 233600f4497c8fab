#include "object/import_command.h"

#include <algorithm>
#include <memory>
#include <system_error>
#include <vector>

#include "cli/count_words.h"
#include "console/files.h"
#include "console/whole_file.h"
#include "cli/command_line.h"
#include "shell/zone_blocks.h"
#include "object/store/import.h"
#include "objfile/checker.h"
#include "objfile/reader.h"

namespace fs = std::filesystem;

namespace qm {

namespace {

struct OutputFile {
  fs::path path;
  std::vector<std::string> lines;
  std::string what;  // said after the name when it is written
  std::string_view lineEnd = "\r\n";
  bool isWorkFile = false;
};

std::string bytesOf(const OutputFile& f) {
  std::string bytes;
  for (const std::string& line : f.lines) {
    bytes += line;
    bytes += f.lineEnd;
  }
  return bytes;
}

// Every file of the import, or none: each is written beside its place first, and only when all
// were written are they put in place, the affects files before the work files that name them.
bool writeAll(const std::vector<OutputFile>& files, std::ostream& err) {
  std::vector<std::unique_ptr<WholeFileWrite>> writes;
  allowOpenWrites(files.size());
  for (const OutputFile& f : files) {
    writes.push_back(std::make_unique<WholeFileWrite>());
    int failed = writes.back()->begin(f.path);
    if (!failed) failed = writes.back()->write(bytesOf(f));
    if (failed) {
      err << "oqmw: " << cli::shownName(f.path.string())
          << ": cannot be written: " << cli::whyNotWritten(failed)
          << "; nothing imported\n";
      return false;  // every temporary goes with its write
    }
  }
  for (const bool workFiles : {false, true}) {
    for (std::size_t i = 0; i < files.size(); ++i) {
      if (files[i].isWorkFile != workFiles) continue;
      if (const int failed = writes[i]->commit()) {
        err << "oqmw: " << cli::shownName(files[i].path.string())
            << ": cannot be written: " << cli::whyNotWritten(failed) << "\n";
        return false;
      }
    }
  }
  return true;
}

// Work files are the kit's own and end their lines in CR LF; affects files go into the server's
// file as they are, so they end as the server's files are to end.
std::vector<OutputFile> outputFiles(const ImportPlan& plan, const fs::path& dir, LineEnds ends) {
  std::vector<OutputFile> files;
  for (const ImportedZone& z : plan.zones) {
    files.push_back({dir / zoneWorkFileName(z.zone),
                     workFileLines(static_cast<float>(z.zone), *z.table),
                     "work file of zone " + std::to_string(z.zone) + ", " +
                         countOf(z.objects, "object", "objects"),
                     "\r\n", true});
    for (const AffectsFileText& a : z.affectsFiles) {
      files.push_back({dir / a.name, a.lines, "affects file", lineEndText(ends)});
    }
  }
  return files;
}

// The problems of the grades up to `worst` (errors come first, notes last).
void printProblems(const std::vector<objfile::Diagnostic>& problems, std::ostream& out,
                   objfile::Grade worst) {
  for (const objfile::Diagnostic& d : problems) {
    if (d.grade <= worst) out << objfile::compilerLine(d) << '\n';
  }
}

}  // namespace

int runImportCommand(const ImportCommand& command, std::ostream& out, std::ostream& err) {
  std::string bytes, why;
  if (!cli::readHostFile(command.objectFile, bytes, why)) {
    err << "oqmw: " << cli::shownName(command.objectFile) << ": cannot be read: " << why << '\n';
    return 2;
  }
  const objfile::ObjectFile file = objfile::readObjectFile(bytes, cli::shownName(command.objectFile));
  std::vector<objfile::Diagnostic> problems = objfile::checkObjectFile(file);
  const ImportPlan plan = planImport(file);
  problems.insert(problems.end(), plan.problems.begin(), plan.problems.end());
  std::stable_sort(problems.begin(), problems.end(),
                   [](const auto& a, const auto& b) { return a.line < b.line; });
  const objfile::Tally t = objfile::tally(problems);
  // The same summary line as every module's import, and after it the verdict.
  cli::CheckTotals totals;
  totals.files = 1;
  totals.errors = t.errors;
  totals.warnings = t.warnings;
  totals.notes = t.notes;
  if (t.errors > 0 || (command.werror && t.warnings > 0)) {
    printProblems(problems, out, command.werror ? objfile::Grade::warning : objfile::Grade::error);
    return cli::finishImport(out, totals, command.werror, command.objectFile);
  }
  printProblems(problems, out, objfile::Grade::note);
  out << cli::summaryLine(totals, command.werror) << '\n';

  std::error_code ec;
  if (!fs::is_directory(command.directory, ec)) {
    err << "oqmw: " << cli::shownName(command.directory.string()) << ": no such directory\n";
    return 2;
  }
  const std::vector<OutputFile> files = outputFiles(plan, command.directory, command.lf ? LineEnds::lf : LineEnds::crlf);
  if (!command.force) {
    std::vector<fs::path> paths;
    for (const OutputFile& f : files) paths.push_back(f.path);
    if (cli::filesInTheWay(err, "oqmw", paths)) return 1;
  }
  if (!writeAll(files, err)) return 2;
  for (const OutputFile& f : files) out << cli::shownName(f.path.string()) << ": " << f.what << '\n';
  if (files.empty()) out << cli::shownName(command.objectFile) << ": no objects; nothing written\n";
  if (plan.zones.size() > 1) {
    std::vector<std::string> workFiles;
    for (const ImportedZone& z : plan.zones) {
      workFiles.push_back(cli::shownName((command.directory / zoneWorkFileName(z.zone)).string()));
    }
    const std::string serverFile = cli::shownName(fs::path(command.objectFile).filename().string());
    for (const std::string& line : severalBlocksNotice("oqmw", workFiles, serverFile)) {
      out << line << '\n';
    }
  }
  return 0;
}

}  // namespace qm
