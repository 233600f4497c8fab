// What the work files of every module share: the screen that asks for a name, the full name
// it gives, and how a file tells which module's work file it is.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "console/input.h"
#include "console/whole_file.h"
#include "shell/command_line.h"
#include "shell/shell.h"

namespace qm {

std::string askWorkFileName(Shell& m, std::string_view title) {
  m.screenTitle = std::string(title);
  drawTitleBar(m);
  m.con.locate(7, 1);
  m.con.print("Current Path: ");
  useHighlightColor(m);
  m.con.print(m.settings.workDrive);
  m.con.printLine(m.settings.workPath);
  useDefaultColor(m);
  m.con.locate(6, 1);
  return inputLine(m.con, "Filename (or blank to cancel): ");
}

bool saveWorkFileLines(Shell& m, const std::vector<std::string>& lines) {
  constexpr int kWorkFile = 1;
  const std::string name = askWorkFileName(m, ": Save File");
  if (name.empty()) return false;
  m.scratchText = workFileName(m, name);
  if (!m.opened(m.files.openWrite(kWorkFile, m.scratchText))) return false;
  for (const std::string& line : lines) {
    if (!m.files.writeLine(kWorkFile, line)) return false;
  }
  return m.files.close(kWorkFile);
}

void loadWorkFileWhole(Shell& m,
                       const std::function<void(const std::string&, const std::string&)>& import,
                       const std::function<void(const std::vector<std::string>&)>& load) {
  constexpr int kWorkFile = 1;
  const std::string name = askWorkFileName(m, ": Load File");
  if (name.empty()) return;
  m.scratchText = workFileName(m, name);
  // Opened for the trap's report of a name that is not there; then read whole.
  if (!m.opened(m.files.openRead(kWorkFile, m.scratchText))) return;
  m.files.close(kWorkFile);
  int failure = 0;
  const std::optional<std::string> bytes = hostFileBytes(m.scratchText, &failure);
  // A read that fails on its way (a device's I/O error) is reported as every failure is.
  if (!bytes) return errorTrap(m, failure);
  if (looksLikeWorldFile(*bytes)) return import(name, *bytes);
  load(cli::textLines(*bytes, false));
}

void refuseToLoad(Shell& m, const std::vector<std::string>& why) {
  std::vector<ReportLine> lines;
  for (const std::string& line : why) lines.push_back({"", line});
  lines.push_back({"", "Nothing was loaded."});
  showReport(m, lines);
}

std::string workFileName(const Shell& m, std::string_view name) {
  return m.settings.workDrive + m.settings.workPath + std::string(name);
}

bool isMobileWorkFileHeader(std::string_view firstLine) {
  return firstLine == kMobileWorkFileHeader;
}

const WorkFileOwner* workFileOwner(std::string_view firstLine) {
  static constexpr WorkFileOwner kOwners[] = {
      {kMobileWorkFileHeader, "mobile", "Mobile Module", "mqmw"},
      {kRoomWorkFileHeader, "room", "World Module", "wqmw"},
  };
  for (const WorkFileOwner& o : kOwners) {
    if (firstLine == o.header) return &o;
  }
  return nullptr;
}

std::string otherModulesWorkFile(std::string_view name, const WorkFileOwner& owner) {
  return std::string(name) + " is a " + std::string(owner.kind) + " work file: the " +
         std::string(owner.module) + " loads it.";
}

std::string compiledByItsOwner(const WorkFileOwner& owner) {
  return "it is a " + std::string(owner.kind) + " work file: " + std::string(owner.program) +
         " --compile compiles it";
}

bool looksLikeWorldFile(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    const std::string_view line = bytes.substr(0, end);
    if (line.find_first_not_of(" \t\r\f\v") != std::string_view::npos && line[0] != '*') {
      return line[0] == '#' || line[0] == '$';
    }
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return false;
}

std::optional<std::string> hostFileBytes(std::string_view fullName, int* failure) {
  const ResolvedName resolved = resolveName(fullName);
  int err = resolved.failure;
  std::string bytes;
  if (err == 0) {
    const int read = readWholeFile(resolved.path, bytes);
    err = read == 0 ? 0
          : read == kNotARegularFile || read == EISDIR ? failure::kAccessError
                                                       : failureForErrno(read);
  }
  if (failure) *failure = err;
  if (err != 0) return std::nullopt;
  return bytes;
}

}  // namespace qm
