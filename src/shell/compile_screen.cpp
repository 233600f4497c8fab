#include "shell/compile_screen.h"

#include <algorithm>
#include <filesystem>

#include "cli/count_words.h"
#include "console/files.h"
#include "console/input.h"
#include "console/number_form.h"
#include "worldfile/world_index.h"

namespace qm {

namespace {

constexpr int kServerFile = 1;

// Under the trap's report: the file could not be created, or a write to it failed and the
// file was given up, so nothing more can go into it.
void abortCompile(Shell& m) { m.con.printLine("Error! Aborting Compile"); }

// A host path as a name the files take: on the drive whose directory holds it ("C:\MUD\..."),
// else relative to the current directory.
std::string nameOfHostPath(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path full = fs::weakly_canonical(fs::absolute(path, ec), ec);
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    const std::optional<fs::path> root = driveRoot(letter);
    if (!root) continue;
    const fs::path canonicalRoot = fs::weakly_canonical(*root, ec);
    if (ec || canonicalRoot.empty()) continue;
    const fs::path inside = full.lexically_relative(canonicalRoot);
    if (inside.empty() || *inside.begin() == "..") continue;
    std::string name = std::string(1, letter) + ":";
    for (const fs::path& part : inside) {
      if (part != ".") name += "\\" + part.string();
    }
    return name;
  }
  return full.lexically_relative(fs::current_path(ec)).string();
}

}  // namespace

std::optional<std::string> worldFileOfZone(const Shell& m, std::string_view extension,
                                           long long zone, bool zoneFile) {
  namespace fs = std::filesystem;
  const std::string& setting = worldSetting(m.settings);
  if (setting.empty()) return std::nullopt;
  const std::string kind(extension.substr(extension.starts_with('.') ? 1 : 0));
  std::string file = std::to_string(zone) + std::string(extension);
  // A zone the world holds already keeps the name its index gives its file.
  if (const std::optional<fs::path> dir = cli::settingDirectory(setting)) {
    std::string index, bytes, why;
    if (cli::readHostFile(*dir / kind / "index", index, why)) {
      for (const std::string& name : worldfile::indexNames(index)) {
        // Only a file of the kind's own directory is offered to be written.
        if (name.empty() || name == ".." || name.find_first_of("/\\") != std::string::npos) {
          continue;
        }
        if (cli::readHostFile(*dir / kind / name, bytes, why) &&
            cli::entryZones(bytes, zoneFile).count(zone)) {
          file = name;
          break;
        }
      }
    }
  }
  return worldFileName(m, kind, file);
}

std::string worldFileName(const Shell& m, std::string_view kind, std::string_view file) {
  const std::string& setting = worldSetting(m.settings);
  if (setting.size() >= 2 && setting[1] == ':') {
    return setting + (setting.ends_with('\\') ? "" : "\\") + std::string(kind) + "\\" +
           std::string(file);
  }
  return nameOfHostPath(std::filesystem::path(setting) / kind / file);
}

std::string compiledLine(std::string_view fileName, int entries, std::string_view one,
                         std::string_view many, const ProblemCounts& t) {
  const std::string found = t.errors + t.warnings + t.notes == 0
                                ? std::string("no problems")
                                : countOf(t.errors, "error", "errors") + ", " +
                                      countOf(t.warnings, "warning", "warnings") + ", " +
                                      countOf(t.notes, "note", "notes");
  return "Compiled " + fullNameShown(fileName) + ": " + countOf(entries, one, many) + ", " + found +
         ".";
}

bool blockWorkFileRefused(Shell& m, const std::string& name, const std::string& why) {
  showReport(m, {{"", name + " " + why + "."}, {"", "Nothing was compiled."}});
  return false;
}

namespace {

// With a world set, the file is asked for, the world's own file of the zone offered: ENTER
// alone writes into the world, a name typed writes there instead, blank compiles nothing.
std::string askCompileTarget(Shell& m, const std::string& offered, const std::string& here) {
  m.con.locate(7, 1);
  m.con.print("Offered: the world's file of the zone; " + here + " alone writes " +
              fullNameShown(here) + ".");
  m.con.locate(24, 1);
  m.con.print("ENTER alone keeps the name shown; typing replaces it; ESC erases it.");
  m.con.locate(6, 1);
  m.con.print("Compile into (or blank to cancel): ");
  return readLine(m.con, std::string_view(offered).substr(0, kMaxLine));
}

// The last part of a name, as the checks call the file ("30.wld").
std::string lastPartOf(const std::string& name) {
  const std::size_t at = name.find_last_of("\\/:");
  return at == std::string::npos ? name : name.substr(at + 1);
}

// A file that holds entries of zones the text does not is written over only when the builder
// answers Y to the question that says what would be lost.
bool mayWriteOver(Shell& m, const std::string& target, const std::string& text, bool zoneFile) {
  const ResolvedName resolved = resolveName(target);
  std::error_code ec;
  if (resolved.failure != 0 || !std::filesystem::is_regular_file(resolved.path, ec)) return true;
  const std::optional<std::string> there = hostFileBytes(target);
  if (!there) return true;
  const std::string lost = cli::zonesLost(*there, text, zoneFile);
  if (lost.empty()) return true;
  drawTitleBar(m);
  m.con.locate(6, 1);
  for (const std::string& row : wrappedRows(fullNameShown(target) + " " + lost + ".")) {
    m.con.printLine(row);
  }
  m.con.printLine("");
  m.con.printLine("Write over it all the same? (y/N)");
  if (waitKey(m) == "Y") return true;
  m.menuMessage = "Nothing was compiled: " + fullNameShown(target) + " holds another zone.";
  return false;
}

}  // namespace

void compileOnScreen(Shell& m, const CompileSteps& c, const std::vector<NeighbourBlock>& others) {
  m.screenTitle = ": CompileFile";
  drawTitleBar(m);
  // A zone of several blocks is one file, named by its lowest block.
  int lowest = blockOf(m.settings.vnumBase).value_or(0);
  for (const NeighbourBlock& other : others) lowest = std::min(lowest, other.block);
  const std::string fileName =
      (others.empty() ? bareNumberText(m.settings.vnumBase) : std::to_string(lowest)) +
      std::string(c.extension);
  std::string target = fileName;
  if (const std::optional<std::string> world =
          worldFileOfZone(m, c.extension, lowest, c.zoneFile)) {
    target = askCompileTarget(m, *world, fileName);
    if (target.find_first_not_of(' ') == std::string::npos) return;
    drawTitleBar(m);
  }
  m.scratchText = target;
  if (!m.opened(m.files.openWrite(kServerFile, m.scratchText))) return abortCompile(m);
  // Held while the parts are made, so that a file they read that fails is reported and this
  // one still open; nothing is written into it before all of them were made.
  m.files.hold(kServerFile);
  const std::string_view eol = lineEndText(serverLineEnds(m.settings));
  std::vector<BlockPart> parts;
  int entries = 0;
  const bool made = c.parts(eol, parts, entries);
  m.files.hold(kServerFile, false);
  if (!made) return m.files.abandon(kServerFile);
  if (c.ready && !c.ready(target)) return m.files.abandon(kServerFile);
  // A file whose one part ends it (a zone file's lines end in "S" and "$") is that part.
  const std::string text = c.endLine.empty() && parts.size() == 1
                               ? parts.front().entries
                               : joinBlocks(parts, c.extension, c.endLine, eol).text;
  if (!mayWriteOver(m, target, text, c.zoneFile)) return m.files.abandon(kServerFile);
  m.files.setLineEnds(kServerFile, serverLineEnds(m.settings));
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find(eol, at);
    if (!m.files.writeLine(kServerFile, text.substr(at, end - at))) return abortCompile(m);
    at = end + eol.size();
  }
  if (!m.files.close(kServerFile)) return abortCompile(m);
  // Against a world, the checks also name what the server's own code makes of the vnums.
  const worldfile::CodeNamesScope codeNames(
      cli::codeNamesOfSettings(worldSetting(m.settings), serverSourceSetting(m.settings)));
  const std::string checkedName = lastPartOf(target);
  const std::vector<worldfile::Diagnostic> problems = c.check(text, checkedName);
  const ProblemCounts counts = problemCountsOf(problems);
  if (counts.errors > 0 || counts.warnings > 0) {
    m.screenTitle = ": CompileFile";
    showCheckReport(m, checkedName, counts, reportLinesOf(problems));
  }
  m.menuMessage = compiledLine(target, entries, c.one, c.many, counts);
}

}  // namespace qm
