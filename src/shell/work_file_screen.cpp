// What the work files of every module share on the screens: the screen that asks for a name,
// the full name it gives, saving and loading a work file's lines, and the refusals of a file
// another module keeps.
#include <filesystem>

#include "cli/count_words.h"
#include "console/input.h"
#include "console/letter_case.h"
#include "console/whole_file.h"
#include "cli/command_line.h"
#include "shell/recovery.h"
#include "shell/report.h"
#include "shell/recovery.h"
#include "shell/work_files.h"
#include "shell/zone_blocks.h"

namespace qm {

namespace {

// Saving and loading share this one file number; the load closes it again before it reads the
// bytes by name.
constexpr int kWorkFile = 1;
constexpr std::string_view kOfferedNameHelp =
    "ENTER alone keeps the name shown; typing replaces it; ESC erases it.";

}  // namespace

// Returns the line as typed, neither checked nor joined to the work directory. An empty answer
// means cancel, and the callers here return on it before they touch a file.
std::string askWorkFileName(Shell& m, std::string_view title, std::string_view offered) {
  m.screenTitle = std::string(title);
  drawTitleBar(m);
  m.con.locate(7, 1);
  m.con.print("Current Path: ");
  useHighlightColor(m);
  m.con.print(m.settings.workDrive);
  m.con.printLine(m.settings.workPath);
  useDefaultColor(m);
  if (!offered.empty()) {
    m.con.locate(24, 1);
    m.con.print(kOfferedNameHelp);
  }
  // The question is printed last, though its row is above the others, so that the cursor stands
  // right behind it when readLine starts.
  m.con.locate(6, 1);
  m.con.print("Filename (or blank to cancel): ");
  return readLine(m.con, offered.substr(0, kMaxLine));
}

// A file that cannot be read gives none, just as one without an owner does, so the caller goes on
// and a real fault shows when it opens the name itself.
const WorkFileOwner* otherModuleOfFile(const Shell& m, std::string_view fullName) {
  const std::optional<std::string> bytes = hostFileBytes(fullName);
  if (!bytes) return nullptr;
  // Only the first 512 bytes are split into lines, so the owner has to be recognisable from the
  // head of the file.
  const WorkFileOwner* owner = workFileOwner(cli::textLines(bytes->substr(0, 512), false));
  // Owners are compared by address: m.ownWorkFiles must point at the very object workFileOwner
  // returns, or a module would be refused its own files.
  return owner == m.ownWorkFiles ? nullptr : owner;
}

// The file named in the report is the one in m.scratchText, so the caller must put the full name
// there first, as writeWorkFileLines does.
void refuseToReplace(Shell& m, const WorkFileOwner& owner) {
  showReport(m, {{"", otherModulesWorkFile(m.scratchText, owner)},
                 {"", "Saving here would replace it."},
                 {"", "Nothing was saved."}});
}

void saveWorkFileLines(Shell& m, const std::vector<std::string>& lines, long long entries,
                       std::string_view one, std::string_view many) {
  const std::string name = askWorkFileName(m, ": Save File", m.workFileInHand);
  if (name.empty()) return;
  saveWorkFileAs(m, name, lines, entries, one, many);
}

bool writeWorkFileLines(Shell& m, const std::string& name, const std::vector<std::string>& lines) {
  m.scratchText = workFileName(m, name);
  if (const WorkFileOwner* owner = otherModuleOfFile(m, m.scratchText)) {
    refuseToReplace(m, *owner);
    return false;
  }
  if (!m.opened(m.files.openWrite(kWorkFile, m.scratchText))) return false;
  for (const std::string& line : lines) {
    if (!m.files.writeLine(kWorkFile, line)) return false;
  }
  // The close counts as part of the writing: saveWorkFileAs marks the zone saved on this answer
  // alone.
  return m.files.close(kWorkFile);
}

bool saveWorkFileAs(Shell& m, const std::string& name, const std::vector<std::string>& lines,
                    long long entries, std::string_view one, std::string_view many) {
  if (!writeWorkFileLines(m, name, lines)) return false;
  // Reached only after a whole write, so a refused or failed save leaves the name in hand, the
  // saved mark and the menu message alone.
  m.workFileInHand = name;
  markZoneSaved(m);
  m.menuMessage = "Saved " + fullNameShown(workFileName(m, name)) + ": " +
                  countOf(entries, one, many) + ".";
  return true;
}

// Sorts the file in a fixed order: a server's file goes to `import`, another module's work file is
// refused, and what remains goes to `load`, which must itself refuse lines it does not know. The
// name in hand changes only when one of the two callbacks returns true.
void loadWorkFileWhole(Shell& m,
                       const std::function<bool(const std::string&, const std::string&)>& import,
                       const std::function<bool(const std::vector<std::string>& lines,
                                                const std::string& fullName)>& load) {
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
  if (looksLikeWorldFile(*bytes)) {
    if (import(name, *bytes)) importedZoneInHand(m);
    return;
  }
  const std::vector<std::string> lines = cli::textLines(*bytes, false);
  if (refuseOtherModulesWorkFile(m, lines)) return;
  // The full name is built afresh, so `load` holds a string of its own even if it puts something
  // else into m.scratchText.
  if (load(lines, workFileName(m, name))) workFileTaken(m, name);
}

// False means only that no other module owns the lines; they may still be no work file at all,
// which is left to the module's own reading.
bool refuseOtherModulesWorkFile(Shell& m, const std::vector<std::string>& lines) {
  const WorkFileOwner* owner = workFileOwner(lines);
  if (!owner || owner == m.ownWorkFiles) return false;
  refuseToLoad(m, {otherModulesWorkFile(m.scratchText, *owner)});
  return true;
}

// The result is false in every case, so that a module's `load` can return this call directly. With
// a kind of "shop" the text reads "is not a shop work file:" for a bad first line and "is not a
// whole shop work file:" for a later one.
bool refuseNotOwnWorkFile(Shell& m, const std::string& fullName, bool firstLine,
                          const std::string& problem) {
  const std::string kind = m.ownWorkFiles ? std::string(m.ownWorkFiles->kind) + " " : "";
  refuseToLoad(m, {cli::shownName(fullName) + " is not a" + (firstLine ? " " : " whole ") + kind +
                       "work file:",
                   problem + "."});
  return false;
}

void refuseToLoad(Shell& m, const std::vector<std::string>& why) {
  std::vector<ReportLine> lines;
  for (const std::string& line : why) lines.push_back({"", line});
  lines.push_back({"", "Nothing was loaded."});
  showReport(m, lines);
}

void workFileTaken(Shell& m, const std::string& name) {
  // The recovery file is written again at the next end: S keeps its work in the zone's own
  // work file.
  if (isRecoveryFileName(m, name)) return importedZoneInHand(m);
  m.workFileInHand = name;
}

void importedZoneInHand(Shell& m) {
  const std::optional<int> block = blockOf(m.settings.vnumBase);
  // Without a block for the vnum base, or without work files of the module's own, the name becomes
  // empty and the next save offers none.
  m.workFileInHand = block && m.ownWorkFiles ? workFileOfZone(*m.ownWorkFiles, *block) : "";
}

std::vector<std::filesystem::path> compiledWorldDirectories(const Shell& m) {
  namespace fs = std::filesystem;
  std::vector<fs::path> dirs;
  const ResolvedName work = resolveName(m.settings.workDrive + m.settings.workPath);
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  if (!work.failure) dirs.push_back(work.path);
  // When the two directories cannot be compared, equivalent gives false and the current directory
  // is added all the same; at worst one directory is listed twice.
  if (!ec && (work.failure || !fs::equivalent(work.path, here, ec))) dirs.push_back(here);
  return dirs;
}

// The parts are joined as they stand with no separator added, so workPath has to end in one.
std::string workFileName(const Shell& m, std::string_view name) {
  return m.settings.workDrive + m.settings.workPath + std::string(name);
}

std::optional<std::string> hostFileBytes(std::string_view fullName, int* failure) {
  const ResolvedName resolved = resolveName(fullName);
  int err = resolved.failure;
  std::string bytes;
  if (err == 0) {
    const int read = readWholeFile(resolved.path, bytes);
    // A directory or other special file is turned into an access error here, since
    // kNotARegularFile is no errno value that failureForErrno could be given.
    err = read == 0                                    ? 0
          : read == kNotARegularFile || read == EISDIR ? failure::kAccessError
                                                       : failureForErrno(read);
  }
  if (failure) *failure = err;
  // An empty file is a success and gives an empty string; only a failure gives nothing.
  if (err != 0) return std::nullopt;
  return bytes;
}

}  // namespace qm
