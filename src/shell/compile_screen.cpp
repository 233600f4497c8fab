#include "shell/compile_screen.h"

#include <algorithm>

#include "cli/count_words.h"
#include "console/files.h"
#include "console/number_form.h"

namespace qm {

namespace {

constexpr int kServerFile = 1;

// Under the trap's report: the file could not be created, or a write to it failed and the
// file was given up, so nothing more can go into it.
void abortCompile(Shell& m) { m.con.printLine("Error! Aborting Compile"); }

}  // namespace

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

void compileOnScreen(Shell& m, const CompileSteps& c, const std::vector<NeighbourBlock>& others) {
  m.screenTitle = ": CompileFile";
  drawTitleBar(m);
  // A zone of several blocks is one file, named by its lowest block.
  int lowest = blockOf(m.settings.vnumBase).value_or(0);
  for (const NeighbourBlock& other : others) lowest = std::min(lowest, other.block);
  const std::string fileName =
      (others.empty() ? bareNumberText(m.settings.vnumBase) : std::to_string(lowest)) +
      std::string(c.extension);
  m.scratchText = fileName;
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
  if (c.ready && !c.ready(fileName)) return m.files.abandon(kServerFile);
  // A file whose one part ends it (a zone file's lines end in "S" and "$") is that part.
  const std::string text = c.endLine.empty() && parts.size() == 1
                               ? parts.front().entries
                               : joinBlocks(parts, c.extension, c.endLine, eol).text;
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
  const std::vector<worldfile::Diagnostic> problems = c.check(text, fileName);
  const ProblemCounts counts = problemCountsOf(problems);
  if (counts.errors > 0 || counts.warnings > 0) {
    m.screenTitle = ": CompileFile";
    showCheckReport(m, fileName, counts, reportLinesOf(problems));
  }
  m.menuMessage = compiledLine(fileName, entries, c.one, c.many, counts);
}

}  // namespace qm
