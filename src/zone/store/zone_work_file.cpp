// The zone work file: the header, the commands and every comment of the zone, in lines a
// builder can read, kept exactly, so that saving what was loaded gives the same bytes.
#include <algorithm>
#include <charconv>

#include "cli/command_line.h"
#include "shell/report.h"
#include "shell/work_files.h"
#include "zone/store/store.h"
#include "zone/store/zone_files.h"
#include "zonfile/checker.h"
#include "zonfile/writer.h"

namespace qm {

using zonfile::Command;
using zonfile::Zone;

// Only the number and the room range are set here; the other fields keep the defaults of Zone.
// Zone 30 gets rooms 3000 to 3099.
zonfile::Zone freshZone(int number) {
  Zone z;
  z.number = number;
  z.bottom = number * 100;
  z.top = number * 100 + 99;
  return z;
}

std::string zoneFileName(int number) { return std::to_string(number) + ".zon"; }
std::string zoneWorkFileName(int number) { return workFileOfZone(kZoneWorkFiles, number); }

namespace {

// Writes a list the way WorkFileReader::lines() reads it back: the count on its own line, then
// that many lines. Entries go through oneLine because one that spread over two lines would make
// the count wrong and shift everything after it. An empty list is a 0 alone.
void addLines(std::vector<std::string>& out, const std::vector<std::string>& lines) {
  out.push_back(std::to_string(lines.size()));
  for (const std::string& l : lines) out.push_back(zonfile::oneLine(l));
}

}  // namespace

// The order of the lines is the format: parseZoneWorkFile() takes the same items in the same
// order, so a field added to one must be added to the other at the same place. The command's own
// comment is written even when empty, since the reader expects a line for it.
std::vector<std::string> zoneWorkFileLines(const Zone& z) {
  std::vector<std::string> out = {std::string(kZoneWorkFileHeader), std::to_string(z.number),
                                  zonfile::oneLine(z.name)};
  out.push_back(std::to_string(z.bottom) + " " + std::to_string(z.top) + " " +
                std::to_string(z.lifespan) + " " + std::to_string(z.resetMode));
  addLines(out, z.headerComments);
  out.push_back(std::to_string(z.commands.size()));
  for (const Command& c : z.commands) {
    out.push_back(std::string(1, c.letter) + " " + std::to_string(c.ifFlag) + " " +
                  std::to_string(c.args[0]) + " " + std::to_string(c.args[1]) + " " +
                  std::to_string(c.args[2]));
    addLines(out, c.commentLines);
    out.push_back(zonfile::oneLine(c.comment));
  }
  addLines(out, z.endComments);
  return out;
}

std::string problemLine(const ZoneWorkFileProblem& problem) {
  return "line " + std::to_string(problem.line) + ": " + problem.text;
}

namespace {

// `count` whole numbers separated by single blanks, as saving writes them, and nothing else.
bool wholeNumbers(std::string_view text, std::size_t count, std::vector<int>& out) {
  out.clear();
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (std::size_t i = 0; i < count; ++i) {
    // The end is tested before the byte is read, so a line that is too short never reads past its
    // text.
    if (i > 0 && (p == end || *p++ != ' ')) return false;
    int value = 0;
    const auto [next, ec] = std::from_chars(p, end, value);
    if (ec != std::errc()) return false;
    out.push_back(value);
    p = next;
  }
  return p == end;
}

// Reads the lines of a work file in order, saying where the first that does not fit is.
class WorkFileReader {
 public:
  // Both are kept as references and must outlive the reader.
  WorkFileReader(const std::vector<std::string>& lines, ZoneWorkFileProblem& problem)
      : lines_(lines), problem_(problem) {}

  // Taking a line moves `at_` past it, so `at_` is then that line's number counted from 1, which
  // fail() uses.
  bool line(std::string& out, const char* what) {
    if (at_ >= lines_.size()) return fail(std::string("the file ends before ") + what);
    out = lines_[at_++];
    return true;
  }

  bool numbers(std::vector<int>& out, std::size_t count, const char* what) {
    std::string text;
    if (!line(text, what)) return false;
    if (!wholeNumbers(text, count, out)) return refuse(what, text);
    return true;
  }

  bool count(std::size_t& out, std::size_t most, const char* what) {
    std::vector<int> n;
    if (!numbers(n, 1, what)) return false;
    // The sign is tested before the cast, which would turn -1 into a huge count. `most` itself is
    // still accepted.
    if (n[0] < 0 || static_cast<std::size_t>(n[0]) > most) {
      return fail(std::string(what) + ": " + std::to_string(n[0]) + " is not from 0 to " +
                  std::to_string(most));
    }
    out = static_cast<std::size_t>(n[0]);
    return true;
  }

  bool lines(std::vector<std::string>& out, const char* what) {
    std::size_t n = 0;
    if (!count(n, lines_.size(), what)) return false;
    // Written as a subtraction because `at_` never passes the number of lines, so nothing can
    // wrap.
    if (n > lines_.size() - at_) return fail(std::string("the file ends inside ") + what);
    out.assign(lines_.begin() + static_cast<long>(at_),
               lines_.begin() + static_cast<long>(at_ + n));
    at_ += n;
    return true;
  }

  bool command(Command& c) {
    std::string text;
    if (!line(text, "a command")) return false;
    std::vector<int> n;
    // The length test comes first because it guards text[1] and substr(2). "M 0 3000 1 3001" gives
    // the letter M, if-flag 0 and the arguments 3000, 1 and 3001.
    if (text.size() < 2 || !zonfile::isCommandLetter(text[0]) || text[1] != ' ' ||
        !wholeNumbers(std::string_view(text).substr(2), 4, n)) {
      return refuse("the command", text);
    }
    c.letter = text[0];
    c.ifFlag = n[0];
    c.args = {n[1], n[2], n[3]};
    return lines(c.commentLines, "the command's comment lines") &&
           line(c.comment, "the command's comment");
  }

  bool atEnd() const { return at_ >= lines_.size(); }
  int lineNumber() const { return static_cast<int>(at_) + 1; }

  bool refuse(const char* what, const std::string& text) {
    return fail(std::string(what) + ": " + cli::shownName("\"" + text + "\"") +
                " is not as saving writes it");
  }
  // Returns false so that callers can pass it straight on. The line number depends on the wording:
  // a message starting with "the file ends" is about a line that was not there, so it is placed
  // one after the last line taken. Such messages must keep that start.
  bool fail(std::string why) {
    problem_.line = static_cast<int>(at_) + (why.starts_with("the file ends") ? 1 : 0);
    problem_.text = std::move(why);
    return false;
  }

 private:
  const std::vector<std::string>& lines_;
  ZoneWorkFileProblem& problem_;
  std::size_t at_ = 0;
};

}  // namespace

bool parseZoneWorkFile(const std::vector<std::string>& lines, Zone& zone,
                       ZoneWorkFileProblem& problem) {
  if (lines.empty() || lines.front() != kZoneWorkFileHeader) {
    problem = {1, "its first line is not \"" + std::string(kZoneWorkFileHeader) + "\""};
    return false;
  }
  // The reader begins at the first line again, so the header is taken a second time below, only to
  // keep the line numbers right.
  WorkFileReader in(lines, problem);
  std::string header;
  std::vector<int> n;
  // Filled apart from `zone`, which is assigned once everything has been read: a refused file
  // leaves the caller's zone as it was.
  Zone z;
  if (!in.line(header, "the header") || !in.numbers(n, 1, "the zone's number")) return false;
  z.number = n[0];
  if (!in.line(z.name, "the zone's name") ||
      !in.numbers(n, 4, "the rooms, the lifespan and the reset mode")) {
    return false;
  }
  z.bottom = n[0], z.top = n[1], z.lifespan = n[2], z.resetMode = n[3];
  std::size_t count = 0;
  if (!in.lines(z.headerComments, "the header's comment lines") ||
      !in.count(count, kMaxCommands, "the number of commands")) {
    return false;
  }
  // The count was held to kMaxCommands above, so a damaged number cannot ask for a huge list.
  z.commands.resize(count);
  for (Command& c : z.commands) {
    if (!in.command(c)) return false;
  }
  if (!in.lines(z.endComments, "the closing comment lines")) return false;
  if (!in.atEnd()) return in.fail("more follows the closing comment lines");
  zone = std::move(z);
  return true;
}

void setZoneNumber(ZoneModule& m, int number) {
  // Kept before the number is overwritten, because the test below needs it. Going from 30 to 31
  // moves rooms 3000 to 3099 to 3100 to 3199, while a range widened to 3000 to 3149 stays as it
  // is.
  const int old = m.zone.number;
  m.settings.vnumBase = static_cast<float>(number);
  m.zone.number = number;
  if (m.zone.bottom == old * 100 && m.zone.top == old * 100 + 99) {
    m.zone.bottom = number * 100;
    m.zone.top = number * 100 + 99;
  }
}

void beginZone(ZoneModule& m) {
  m.zone = freshZone(static_cast<int>(m.settings.vnumBase));
  m.currentCommand = 0;
  markZoneSaved(m);  // a fresh zone holds nothing to lose
}

namespace {

// The vnum base has to follow the new zone's number, because saving and compiling copy the base
// back over it. The mark returns to the first command, as its old place may lie beyond the new
// list.
void takeZone(ZoneModule& m, Zone zone) {
  m.zone = std::move(zone);
  m.settings.vnumBase = static_cast<float>(m.zone.number);
  m.currentCommand = 0;
}

}  // namespace

void saveZoneWorkFile(ZoneModule& m) {
  m.zone.number = static_cast<int>(m.settings.vnumBase);
  saveWorkFileLines(m, zoneWorkFileLines(m.zone), static_cast<long long>(m.zone.commands.size()),
                    "command", "commands");
}

void loadZoneWorkFile(ZoneModule& m) {
  loadWorkFileWhole(
      m,
      [&](const std::string& name, const std::string& bytes) {
        return importZoneFile(m, name, bytes);
      },
      [&](const std::vector<std::string>& lines, const std::string& fullName) {
        Zone zone;
        ZoneWorkFileProblem problem;
        if (!parseZoneWorkFile(lines, zone, problem)) {
          return refuseNotOwnWorkFile(m, fullName, problem.line == 1, problemLine(problem));
        }
        takeZone(m, std::move(zone));
        markZoneSaved(m);
        return true;
      });
}

std::vector<zonfile::Diagnostic> importProblems(const zonfile::ZoneFile& file,
                                                const zonfile::WorldFacts& world) {
  std::vector<zonfile::Diagnostic> problems = zonfile::checkZoneFile(file, world);
  if (file.zone.commands.size() > static_cast<std::size_t>(kMaxCommands)) {
    problems.push_back(
        {zonfile::Grade::error, file.name, file.zone.commands.back().line, file.zone.number, "",
         std::to_string(file.zone.commands.size()) + " commands: a work file holds at most " +
             std::to_string(kMaxCommands)});
  }
  for (const zonfile::Command& c : file.zone.commands) {
    if (zonfile::isCommandLetter(c.letter)) continue;
    problems.push_back({zonfile::Grade::error, file.name, c.line, file.zone.number, "",
                        "a work file holds only the seven commands M, O, G, E, P, D and R"});
    // One such command is enough to refuse the file, so later ones are not listed.
    break;
  }
  // Stable, so that errors come first and both groups keep the order they had.
  std::stable_partition(problems.begin(), problems.end(), [](const zonfile::Diagnostic& d) {
    return d.grade == zonfile::Grade::error;
  });
  return problems;
}

bool importZoneFile(ZoneModule& m, const std::string& name, const std::string& bytes) {
  const zonfile::ZoneFile file = zonfile::readZoneFile(bytes, cli::shownName(name));
  const std::vector<zonfile::Diagnostic> problems = importProblems(file, knownWorld(m));
  // Warnings and notes do not keep a file out, and the refusal lists errors alone. The module's
  // zone and settings are still untouched here.
  if (zonfile::hasErrors(problems)) {
    std::vector<std::string> why = {cli::shownName(name) +
                                    " is a zone file the server would not load, or that a work "
                                    "file cannot hold:"};
    for (const auto& d : problems) {
      if (d.grade == zonfile::Grade::error) why.push_back(zonfile::compilerLine(d));
    }
    refuseToLoad(m, why);
    return false;
  }
  takeZone(m, file.zone);
  m.menuMessage = "Imported zone " + std::to_string(file.zone.number) + ": " +
                  std::to_string(file.zone.commands.size()) + " commands.";
  return true;
}

}  // namespace qm
