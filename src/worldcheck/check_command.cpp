/*
 * Runs the check of a whole world directory for the command line, prints its problems and turns
 * them into an exit status. runWorldCheck finds the world directory, wraps it in a WorldFiles
 * callback, has checkWorld judge it, narrows the report to one zone when asked, prints it through
 * reportWorld and may then write the HTML page. checkGivenWithinWorld is the other way in: it
 * judges files given by a module within a world and adds the results to the caller's totals. Both
 * print problems through problemLine.
 */
#include "worldcheck/check_command.h"

#include <cctype>
#include <system_error>

#include "cli/count_words.h"
#include "cli/command_line.h"
#include "worldcheck/known_world.h"
#include "worldcheck/html_report.h"

namespace fs = std::filesystem;

namespace qm::worldcheck {

namespace {

bool holdsAKind(const fs::path& dir) {
  // The error code overload keeps an unreadable path from throwing; such a path counts as holding
  // no directory of that kind.
  std::error_code ec;
  for (Kind k : kBootOrder) {
    if (fs::is_directory(dir / std::string(kindDirectory(k)), ec)) return true;
  }
  return false;
}

std::string_view entryWord(Kind k) {
  switch (k) {
    case Kind::zones: return "zone";
    case Kind::rooms: return "room";
    case Kind::mobiles: return "mobile";
    case Kind::objects: return "object";
    case Kind::shops: return "shop";
  }
  return "";
}

}  // namespace

// A file that cannot be read is reported and left out, and the remaining ones are still judged.
// Errors, warnings and notes are added to what `totals` holds, while its file count is replaced by
// the number of files read here.
void checkGivenWithinWorld(std::string_view program, const fs::path& world, Kind kind,
                           const std::vector<std::string>& check, std::ostream& out,
                           std::ostream& err, cli::CheckTotals& totals) {
  std::vector<GivenFile> given;
  for (const std::string& g : check) {
    for (const fs::path& path : cli::filesOf(g, err, program, totals.unreadable)) {
      std::string bytes, why;
      if (!cli::readHostFile(path, bytes, why)) {
        cli::cannotRead(err, program, path, why, totals);
        continue;
      }
      given.push_back({path.string(), std::move(bytes)});
    }
  }
  std::string prefix = world.string();
  // File names are appended directly to the prefix, so it must end in a slash; one already there
  // is not doubled.
  if (!prefix.ends_with('/')) prefix += '/';
  const WorldReport report =
      checkWithinWorld(hostWorldFiles(world), cli::shownName(prefix), kind, given);
  for (const std::string& u : report.unreadable) {
    err << program << ": cannot read " << cli::shownName(u) << "\n";
    totals.unreadable = true;
  }
  for (const auto& d : report.problems) out << problemLine(d) << "\n";
  const auto t = worldfile::tally(report.problems);
  totals.errors += t.errors;
  totals.warnings += t.warnings;
  totals.notes += t.notes;
  totals.files = static_cast<int>(given.size());
}

std::optional<fs::path> worldDirectory(const fs::path& given) {
  // The directory itself is tried first, so its `world` directory counts only when it holds none
  // of the kinds.
  if (holdsAKind(given)) return given;
  if (holdsAKind(given / "world")) return given / "world";
  return std::nullopt;
}

WorldFiles hostWorldFiles(const fs::path& world) {
  // The path is captured by value because the callback outlives this call and may outlive the
  // caller's path.
  return [world](const std::string& name) {
    FileRead r;
    const fs::path path = world / name;
    std::error_code ec;
    // A file is missing only when the host says so without an error. If the question itself fails,
    // the read below is tried, and its failure is kept as unreadable with a reason.
    if (!fs::exists(path, ec) && !ec) {
      r.status = FileRead::Status::missing;
      return r;
    }
    if (!cli::readHostFile(path, r.bytes, r.why)) r.status = FileRead::Status::unreadable;
    return r;
  };
}

std::string problemLine(const Diagnostic& d) {
  if (d.line > 0) return worldfile::compilerLine(d);
  // A problem of a whole file, as compilers print one: without a line.
  Diagnostic atLine = d;
  // A line of 1 makes the printed form predictable, "wld/index:1: error: x". Skipping the name's
  // length plus 2 characters drops "wld/index:1", and the name is put back before ": error: x".
  atLine.line = 1;
  const std::string line = worldfile::compilerLine(atLine);
  return d.file + line.substr(d.file.size() + 2);
}

std::string kindSummaryLine(const KindSummary& k) {
  const std::string many(kindName(k.kind));
  std::string one(entryWord(k.kind));
  return many + ": " + countOf(k.files, "file", "files") + ", " +
         countOf(k.entries, one, many) + ": " + countOf(k.tally.errors, "error", "errors") +
         ", " + countOf(k.tally.warnings, "warning", "warnings") + ", " +
         countOf(k.tally.notes, "note", "notes");
}

namespace {

// Whether a problem's text names a vnum from bottom to top ("#3001", "room 3001").
bool namesVnumIn(const std::string& text, int bottom, int top) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) continue;
    // A number counts only at the start of the text or after '#' or a space. With 3000 to 3099,
    // "room 3001" matches, while the 3001 in "x3001" is passed over.
    const bool start = i == 0 || text[i - 1] == '#' || text[i - 1] == ' ';
    std::size_t end = i;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    // At most nine digits are converted, which std::stoll can always hold; a longer run is skipped
    // whole.
    if (start && end - i <= 9) {
      const long long v = std::stoll(text.substr(i, end - i));
      if (v >= bottom && v <= top) return true;
    }
    i = end;
  }
  return false;
}

}  // namespace

WorldReport zoneReport(const WorldReport& report, int zone, int bottom, int top) {
  // The copy keeps the file counts, entry counts and unreadable files of the whole world; only the
  // problems and each kind's tally are rebuilt below.
  WorldReport one = report;
  one.problems.clear();
  for (KindSummary& k : one.kinds) k.tally = {};
  // The slash and the dot keep zone 3 from taking "/30.wld" or "/13.wld" for its own file.
  const std::string stem = "/" + std::to_string(zone) + ".";
  for (const Diagnostic& d : report.problems) {
    const bool zoneFile = d.file.find("/zon/") != std::string::npos;
    // In a zone file the problem's vnum is compared with the zone's number, elsewhere with its
    // range of rooms. For zone 30 with rooms 3000 to 3099, 30 fits in a zone file and 3001 in a
    // room file.
    const bool ofZone = zoneFile ? d.vnum && *d.vnum == zone
                                 : d.vnum && *d.vnum >= bottom && *d.vnum <= top;
    const bool itsFile = d.file.find(stem) != std::string::npos ||
                         d.file.rfind(std::to_string(zone) + ".", 0) == 0;
    if (!ofZone && !itsFile && !namesVnumIn(d.text, bottom, top)) continue;
    for (KindSummary& k : one.kinds) {
      // The kind is found by its directory, either inside the path or at its start. A problem
      // under no kind's directory stays in the list but enters no kind's tally.
      if (d.file.find("/" + std::string(kindDirectory(k.kind)) + "/") == std::string::npos &&
          d.file.rfind(std::string(kindDirectory(k.kind)) + "/", 0) != 0) {
        continue;
      }
      if (d.grade == Grade::error) ++k.tally.errors;
      if (d.grade == Grade::warning) ++k.tally.warnings;
      if (d.grade == Grade::note) ++k.tally.notes;
    }
    one.problems.push_back(d);
  }
  return one;
}

int runWorldCheck(const fs::path& given, bool werror, std::ostream& out, std::ostream& err,
                  const std::string& htmlOutput, std::optional<int> zone) {
  std::error_code ec;
  if (!fs::is_directory(given, ec)) {
    err << "qmw: " << cli::shownName(given.string())
        << (fs::exists(given, ec) ? ": not a directory\n" : ": no such directory\n");
    return cli::kUnreadable;
  }
  const std::optional<fs::path> world = worldDirectory(given);
  if (!world) {
    err << "qmw: " << cli::shownName(given.string())
        << " is no world directory: it holds none of zon, wld, mob, obj and shp, nor a world "
           "directory that does\n";
    return cli::kUnreadable;
  }
  std::string prefix = world->string();
  if (!prefix.ends_with('/')) prefix += '/';
  const WorldFiles files = hostWorldFiles(*world);
  const std::string shownPrefix = cli::shownName(prefix);
  WorldReport report = checkWorld(files, shownPrefix);
  // The zone's range of vnums stands in its zone file's header, so the zone files are read for it.
  // `found` points into `known`, so it may be used only inside this block.
  if (zone) {
    std::string why;
    const std::optional<KnownWorld> known = readKnownWorld(*world, why);
    const zonfile::ZoneFile* found = nullptr;
    if (known) {
      for (const zonfile::ZoneFile& f : known->zones) {
        // A zone file whose header could not be read has no number to compare. If several files
        // hold the number, the last one gives the range.
        if (f.headerRead && f.zone.number == *zone) found = &f;
      }
    }
    if (!found) {
      err << "qmw: zone " << *zone << " is not in the world: no zone file of "
          << cli::shownName(prefix) << "zon holds it\n";
      return cli::kUnreadable;
    }
    report = zoneReport(report, *zone, found->zone.bottom, found->zone.top);
  }
  // The report is printed before the page is attempted, so a page that cannot be written still
  // leaves the problems on `out`; only the status changes.
  const int status = reportWorld(report, werror, out, err);
  if (htmlOutput.empty()) return status;
  std::string why;
  if (!cli::writeHostFile(htmlOutput, htmlReport(report, files, shownPrefix, cli::shownName(given.string())),
                          why)) {
    err << "qmw: " << cli::shownName(htmlOutput) << " not written: " << why << "\n";
    return cli::kUnreadable;
  }
  return status;
}

int reportWorld(const WorldReport& report, bool werror, std::ostream& out, std::ostream& err) {
  cli::CheckTotals totals;
  for (const Diagnostic& d : report.problems) out << problemLine(d) << "\n";
  const worldfile::Tally t = worldfile::tally(report.problems);
  totals.errors = t.errors;
  totals.warnings = t.warnings;
  totals.notes = t.notes;
  for (const std::string& u : report.unreadable) {
    err << "qmw: cannot read " << cli::shownName(u) << "\n";
    totals.unreadable = true;
  }
  for (const KindSummary& k : report.kinds) out << kindSummaryLine(k) << "\n";
  totals.files = report.files();
  return cli::finishCheck(out, totals, werror);
}

}  // namespace qm::worldcheck
