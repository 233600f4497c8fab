// What the work files of every module share: the screen that asks for a name, the full name
// it gives, and how a file tells which module's work file it is.
#include <algorithm>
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
  // Row 6 is asked last, though it lies above the path, so that the path is already on the screen
  // while the name is typed.
  m.con.locate(6, 1);
  return inputLine(m.con, "Filename (or blank to cancel): ");
}

bool saveWorkFileLines(Shell& m, const std::vector<std::string>& lines) {
  constexpr int kWorkFile = 1;
  const std::string name = askWorkFileName(m, ": Save File");
  if (name.empty()) return false;
  m.scratchText = workFileName(m, name);
  // The first line to be saved stands for this module's header: lines that start with the mobile
  // header may replace an existing mobile work file, but not a room one.
  const std::string kind =
      otherModulesWorkFileKind(m.scratchText, lines.empty() ? "" : lines.front());
  // Must come before openWrite, so that a refused save never opens the other module's file for
  // writing. refuseToReplace takes the file's name from scratchText.
  if (!kind.empty()) {
    refuseToReplace(m, kind);
    return false;
  }
  if (!m.opened(m.files.openWrite(kWorkFile, m.scratchText))) return false;
  for (const std::string& line : lines) {
    // The file layer has reported the failure and given the file up, so there is nothing to close
    // here.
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

namespace {

// A line of a number alone, blanks around it, as an object work file's first two lines are
// (" 30 ", then the first item's in-use " 1 ").
bool numberAlone(std::string_view line) {
  const std::size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) return false;
  line = line.substr(start, line.find_last_not_of(' ') - start + 1);
  // Accepts the characters of a printed number, exponent form included, without parsing it. The
  // digit test below turns away a line such as "-" or "." that holds no number.
  return std::all_of(line.begin(), line.end(), [](char c) {
           return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'E';
         }) &&
         std::any_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string otherModulesWorkFileKind(std::string_view fullName, std::string_view ownHeader) {
  const std::optional<std::string> bytes = hostFileBytes(fullName);
  // A file that cannot be read has no kind to protect; the save goes on, and openWrite meets
  // whatever is wrong with the name.
  if (!bytes) return "";
  // Only the first two lines matter, so the start of the file is enough however long it is.
  const std::vector<std::string> lines = cli::textLines(bytes->substr(0, 512), false);
  if (lines.empty()) return "";
  if (const WorkFileOwner* owner = workFileOwner(lines.front())) {
    return owner->header == ownHeader ? "" : std::string(owner->kind);
  }
  // Object work files have no header to match, so they are known by two number lines, such as " 30
  // " and " 1 ". An empty ownHeader means the object module is asking, and the file is then its
  // own.
  const bool object = lines.size() >= 2 && numberAlone(lines[0]) && numberAlone(lines[1]);
  return object && !ownHeader.empty() ? "object" : "";
}

void refuseToReplace(Shell& m, std::string_view kind) {
  // Gives "an object" but "a mobile" and "a room".
  const std::string article = kind.starts_with('o') ? "an " : "a ";
  showReport(m, {{"", m.scratchText + " is " + article + std::string(kind) +
                          " work file: saving here would replace it."},
                 {"", "Nothing was saved."}});
}

std::string workFileName(const Shell& m, std::string_view name) {
  // Joined with no separator added, so workPath has to end in a backslash: "C:", "\QMW\WORK\" and
  // "zone41" give "C:\QMW\WORK\zone41".
  return m.settings.workDrive + m.settings.workPath + std::string(name);
}

bool isMobileWorkFileHeader(std::string_view firstLine) {
  return firstLine == kMobileWorkFileHeader;
}

const WorkFileOwner* workFileOwner(std::string_view firstLine) {
  // Static, because the caller gets a pointer into this table and uses it after the return.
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
  // The fixed "a" suits the kinds in the table, mobile and room; a kind that starts with a vowel
  // would need "an".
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
    // The carriage return is among the blanks so that an empty line ending in CR LF is skipped.
    // For "* note", an empty line and "#3000", the third line decides and the answer is true.
    // Reading line[0] needs the blank test first, since an empty line has no first character.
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
    // A directory or another name that is not a regular file becomes an access error; other system
    // errors are mapped by failureForErrno.
    err = read == 0 ? 0
          : read == kNotARegularFile || read == EISDIR ? failure::kAccessError
                                                       : failureForErrno(read);
  }
  // Set on success too, to 0. It is nonzero exactly when nothing is returned, which
  // loadWorkFileWhole relies on when it hands the number to the trap.
  if (failure) *failure = err;
  if (err != 0) return std::nullopt;
  return bytes;
}

}  // namespace qm
