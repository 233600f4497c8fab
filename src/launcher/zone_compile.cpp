#include "launcher/zone_compile.h"

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "console/chain.h"
#include "launcher/zone_files.h"
#include "worldcheck/check_command.h"
#include "worldcheck/world_check.h"
#include "worldcheck/world_pictures.h"
#include "worldfile/world_index.h"
#include "zonfile/reader.h"

namespace qm {

namespace {

namespace fs = std::filesystem;

// One kind's part of the compile: where it goes, what compiles into it, and what came out.
struct KindCompile {
  const ZoneFileKind* kind = nullptr;
  std::string targetName;  // as the index names it
  fs::path target;
  fs::path shownTarget;  // under the world directory as given
  bool exists = false;
  bool indexed = false;
  std::vector<std::string> workFiles;
  std::string lineEnd;
  std::unique_ptr<RunDirectory> beside;  // in the target's directory, for the renames
  fs::path compiled;
  std::string text;
  bool changed = true;
  // A new file's place in the index: its new bytes, and the name it goes before (empty: the
  // end).
  std::optional<std::string> index;
  std::string before;
  // The world's files that hold the zone's entries of this kind, when there are several: the
  // compiled text goes back into them, each entry into the file it came from.
  std::vector<std::string> sources;
  // Each file written: its name, where it goes, where it waits, and its text.
  struct Part {
    std::string name;
    fs::path target, shownTarget, staged;
    std::string text;
    bool exists = false;
    bool changed = true;  // of several files, one whose entries are as they were is kept
  };
  std::vector<Part> parts;
};

std::string shown(const fs::path& path) { return cli::shownName(path.string()); }

bool readsCrLf(const fs::path& file) {
  std::string bytes, why;
  return cli::readHostFile(file, bytes, why) && bytes.find("\r\n") != std::string::npos;
}

// The lowest vnum a file's text holds (a zone file: its bottom room), none when it holds none.
std::optional<long long> firstVnum(const std::string& text, bool zoneFile) {
  if (zoneFile) {
    const zonfile::ZoneFile z = zonfile::readZoneFile(text, "");
    if (!z.headerRead) return std::nullopt;
    return z.zone.bottom;
  }
  const auto zones = cli::entriesByZone(text, false);
  std::optional<long long> lowest;
  for (const auto& [zone, vnums] : zones) {
    for (long long v : vnums) lowest = lowest ? std::min(*lowest, v) : v;
  }
  return lowest;
}

// The index with the new file's name on a line of its own, before the first file whose
// vnums start above the new one's (the server reads the files of an index as one rising run
// of vnums, and the zones in rising ranges), else before the "$" that ends it.
std::string withNewName(const fs::path& dir, const std::string& indexBytes, const std::string& name,
                        std::optional<long long> first, bool zoneFile, std::string& before) {
  const std::string lineEnd = indexBytes.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  const std::vector<worldfile::IndexEntry> entries = worldfile::indexEntries(indexBytes);
  int atLine = 0;
  for (const worldfile::IndexEntry& e : entries) {
    std::string bytes, why;
    if (!first || !cli::readHostFile(dir / e.name, bytes, why)) continue;
    const std::optional<long long> theirs = firstVnum(bytes, zoneFile);
    if (theirs && *theirs > *first) {
      atLine = e.line;
      before = e.name;
      break;
    }
  }
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < indexBytes.size();) {
    const std::size_t end = indexBytes.find('\n', at);
    const std::size_t next = end == std::string::npos ? indexBytes.size() : end + 1;
    lines.push_back(indexBytes.substr(at, next - at));
    at = next;
  }
  if (atLine == 0) {
    const int from = entries.empty() ? 1 : entries.back().line;
    for (int l = from; l <= static_cast<int>(lines.size()); ++l) {
      const std::string& text = lines[static_cast<std::size_t>(l - 1)];
      const std::size_t word = text.find_first_not_of(" \t\r\n");
      if (word != std::string::npos && text[word] == '$') {
        atLine = l;
        break;
      }
    }
  }
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (static_cast<int>(i) + 1 == atLine) out += name + lineEnd;
    out += lines[i];
  }
  // An index without its "$": the name, then the end the server reads to.
  if (atLine == 0) {
    if (!out.empty() && !out.ends_with('\n')) out += lineEnd;
    out += name + lineEnd + "$" + lineEnd;
  }
  return out;
}

// The compiled text of a zone's entries split into the files they came from, whose lowest
// vnums are `firsts`: each entry to the file whose lowest vnum is the highest not above its
// own (the first file takes those below them all), each part ended by the text's end line.
// None when the entries or the files do not rise, as the server reads them.
std::optional<std::vector<std::string>> splitIntoFiles(const std::string& text,
                                                       const std::vector<long long>& firsts) {
  if (!std::is_sorted(firsts.begin(), firsts.end()) ||
      std::adjacent_find(firsts.begin(), firsts.end()) != firsts.end()) {
    return std::nullopt;
  }
  const std::vector<cli::EntryStart> starts = cli::entryStarts(text);
  const std::size_t endAt = endLineOffset(text);
  std::vector<std::string> parts(firsts.size());
  parts.front() = text.substr(0, starts.empty() ? endAt : starts.front().offset);
  for (std::size_t i = 0; i < starts.size(); ++i) {
    if (i > 0 && starts[i].vnum <= starts[i - 1].vnum) return std::nullopt;
    const std::size_t end = i + 1 < starts.size() ? starts[i + 1].offset : endAt;
    if (end < starts[i].offset) return std::nullopt;
    std::size_t file = 0;
    while (file + 1 < firsts.size() && firsts[file + 1] <= starts[i].vnum) ++file;
    parts[file] += text.substr(starts[i].offset, end - starts[i].offset);
  }
  for (std::string& part : parts) part += text.substr(endAt);
  return parts;
}

std::string joinedNames(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& n : names) joined += (joined.empty() ? "" : " ") + cli::shownName(n);
  return joined;
}

// A file name an index gives that stays in its directory.
bool plainName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

// The mode the file replaced had, given to the one that takes its place.
void keepMode(const fs::path& from, const fs::path& to) {
  struct stat st {};
  if (stat(from.c_str(), &st) == 0) chmod(to.c_str(), st.st_mode & 07777);
}

}  // namespace

int compileZone(int zone, const fs::path& given, const fs::path& workDir, bool force,
                const fs::path& programDir, std::ostream& out, std::ostream& err) {
  const std::optional<fs::path> found = worldcheck::openWorld(given, err);
  if (!found) return cli::kUnreadable;
  std::error_code ec;
  const fs::path world = fs::absolute(*found, ec);
  if (!fs::is_directory(workDir, ec)) {
    err << "qmw: " << shown(workDir) << ": no such directory\n";
    return cli::kUnreadable;
  }
  // The modules run in directories of their own: every path they are given is whole.
  const RunDirectory scratch(fs::absolute(workDir, ec), "compile");
  if (scratch.dir().empty()) {
    err << "qmw: cannot write in " << shown(workDir) << "; nothing written\n";
    return cli::kUnreadable;
  }
  const auto refuse = [&](int status) {
    err << "qmw: zone " << zone << " not compiled; nothing written\n";
    return status;
  };
  // The zone file first: its room range says which blocks the other kinds' work files hold.
  std::vector<const ZoneFileKind*> order;
  for (const ZoneFileKind& k : kZoneFileKinds) {
    if (k.zoneFile)
      order.insert(order.begin(), &k);
    else
      order.push_back(&k);
  }
  std::optional<int> bottom, top;
  std::vector<KindCompile> kinds;
  std::vector<std::string> untouched;  // the world's files of the zone no work file is for
  for (const ZoneFileKind* kind : order) {
    KindCompile c;
    c.kind = kind;
    const fs::path dir = world / kind->directory;
    const fs::path shownDir = *found / kind->directory;
    const ZoneFilesFound of = zoneFilesOf(world, *kind, zone);
    if (of.names.size() > 1 && kind->zoneFile) {
      err << "qmw: " << shown(shownDir / "index") << " names " << of.names.size()
          << " files whose zone number is " << zone << " (" << joinedNames(of.names)
          << "); a zone has one zone file\n";
      return refuse(cli::kErrors);
    }
    for (const std::string& name : of.names) {
      if (!plainName(name)) {
        err << "qmw: " << shown(shownDir / "index") << " names " << cli::shownName(name)
            << ", which is not in " << shown(shownDir) << "\n";
        return refuse(cli::kUnreadable);
      }
    }
    if (of.names.size() > 1) c.sources = of.names;
    c.targetName = of.names.empty() ? std::to_string(zone) + kind->extension : of.names.front();
    c.target = dir / c.targetName;
    c.shownTarget = *found / kind->directory / c.targetName;
    c.exists = fs::is_regular_file(c.target, ec);
    c.indexed = of.indexed;
    std::string targetBytes, why;
    if (c.exists) cli::readHostFile(c.target, targetBytes, why);
    // The zone's entries in several files: read as one, as the server reads its index.
    std::vector<std::string> sourceTexts;
    for (const std::string& name : c.sources) {
      std::string bytes;
      if (!cli::readHostFile(dir / name, bytes, why)) {
        err << "qmw: cannot read " << shown(shownDir / name) << ": " << why << "\n";
        return refuse(cli::kUnreadable);
      }
      sourceTexts.push_back(std::move(bytes));
    }
    if (!c.sources.empty()) targetBytes = joinedServerFiles(sourceTexts);
    // The blocks of the zone's range and those the world's file holds now.
    std::set<long long> blocks = {zone};
    if (!kind->zoneFile) {
      for (const auto& [block, vnums] : cli::entriesByZone(targetBytes, false))
        blocks.insert(block);
      if (top) {
        for (long long b = zone + 1; b <= *top / 100; ++b) blocks.insert(b);
      }
    }
    for (long long b : blocks) {
      const std::string name = workFileOfZone(*kind->owner, b);
      if (fs::is_regular_file(workDir / name, ec)) c.workFiles.push_back(name);
    }
    if (c.workFiles.empty()) {
      if (c.exists) untouched.push_back(shown(c.shownTarget));
      if (kind->zoneFile && c.exists) {
        const zonfile::ZoneFile z = zonfile::readZoneFile(targetBytes, "");
        if (z.headerRead) bottom = z.zone.bottom, top = z.zone.top;
      }
      continue;
    }
    if (!fs::is_directory(dir, ec)) {
      err << "qmw: " << shown(shownDir) << ": no such directory\n";
      return refuse(cli::kUnreadable);
    }
    const std::optional<fs::path> program = findChainTarget(kind->program, programDir);
    if (!program) {
      err << "qmw: cannot find " << kind->program << "\n";
      return refuse(cli::kUnreadable);
    }
    // The world's own line ends: the file's, else its index's; LF as the server writes them.
    const bool crlf =
        c.exists ? targetBytes.find("\r\n") != std::string::npos : readsCrLf(dir / "index");
    std::vector<std::string> lineEnds;
    if (!crlf) lineEnds.push_back("--lf");
    c.beside = std::make_unique<RunDirectory>(dir, "compile");
    if (c.beside->dir().empty()) {
      err << "qmw: cannot write in " << shown(shownDir) << "\n";
      return refuse(cli::kUnreadable);
    }
    c.compiled = c.beside->dir() / c.targetName;
    std::vector<std::string> args = {"--compile"};
    args.insert(args.end(), c.workFiles.begin(), c.workFiles.end());
    args.insert(args.end(), {"-o", c.compiled.string(), "--world", world.string()});
    args.insert(args.end(), lineEnds.begin(), lineEnds.end());
    const ModuleRan ran = runModule(*program, args, workDir, scratch.dir());
    if (ran.status != 0 || !cli::readHostFile(c.compiled, c.text, why)) {
      out << renamedIn(ran.said, shown(c.compiled), shown(c.shownTarget));
      err << renamedIn(ran.complained, shown(c.compiled), shown(c.shownTarget));
      err << "qmw: " << kind->program << " did not compile " << joinedNames(c.workFiles) << "\n";
      return refuse(ran.status > 0 ? ran.status : cli::kUnreadable);
    }
    if (kind->zoneFile) {
      const zonfile::ZoneFile z = zonfile::readZoneFile(c.text, "");
      if (z.headerRead) bottom = z.zone.bottom, top = z.zone.top;
    }
    // What the world's file compiles to through the same module, imported and compiled again:
    // when the work files give the same, nothing of the zone changed, and the file stays as
    // it is, its own spelling kept.
    if (c.exists) {
      c.changed = !c.sources.empty() || c.text != targetBytes;
      const fs::path again = scratch.dir() / kind->directory;
      const fs::path files = again / "files";
      // Several files are imported as one, as qmw --import-zone brought them in, under the
      // first one's name, which the module's check leaves out of the world.
      const fs::path source = c.sources.empty() ? c.target : again / "joined" / c.targetName;
      if (c.changed && fs::create_directories(files, ec) &&
          (c.sources.empty() || (fs::create_directories(source.parent_path(), ec) &&
                                 cli::writeHostFile(source, targetBytes, why)))) {
        const ModuleRan imported = runModule(
            *program, {"--import", source.string(), "--world", world.string()}, files, again);
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(files, ec)) {
          names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        if (imported.status == 0 && !names.empty()) {
          const fs::path reference = again / c.targetName;
          std::vector<std::string> back = {"--compile"};
          back.insert(back.end(), names.begin(), names.end());
          back.insert(back.end(), {"-o", reference.string(), "--world", world.string()});
          back.insert(back.end(), lineEnds.begin(), lineEnds.end());
          std::string referenceText;
          if (runModule(*program, back, files, again).status == 0 &&
              cli::readHostFile(reference, referenceText, why)) {
            c.changed = referenceText != c.text;
          }
        }
      }
    }
    if (!c.changed || c.sources.empty()) {
      c.parts.push_back({c.targetName, c.target, c.shownTarget, c.compiled, c.text, c.exists});
    } else {
      // Each entry back into the file it came from.
      std::vector<long long> firsts;
      for (const std::string& t : sourceTexts) {
        const std::optional<long long> first = firstVnum(t, false);
        if (first) firsts.push_back(*first);
      }
      const auto split = firsts.size() == sourceTexts.size()
                             ? splitIntoFiles(c.text, firsts)
                             : std::optional<std::vector<std::string>>();
      if (!split) {
        err << "qmw: cannot tell which of " << joinedNames(c.sources) << " each entry of "
            << joinedNames(c.workFiles)
            << " goes back into: their vnums do not rise from file to file\n";
        return refuse(cli::kErrors);
      }
      for (std::size_t i = 0; i < c.sources.size(); ++i) {
        c.parts.push_back({c.sources[i], dir / c.sources[i], shownDir / c.sources[i],
                           c.beside->dir() / c.sources[i], (*split)[i], true,
                           (*split)[i] != sourceTexts[i]});
      }
    }
    kinds.push_back(std::move(c));
  }
  if (kinds.empty()) {
    std::vector<std::string> names;
    for (const ZoneFileKind& k : kZoneFileKinds) names.push_back(workFileOfZone(*k.owner, zone));
    err << "qmw: " << shown(workDir) << " holds no work file of zone " << zone << " ("
        << joinedNames(names) << ")\n";
    return refuse(cli::kErrors);
  }
  // Another zone's entries in a file written over are lost: said, and refused without --force.
  bool clashes = false;
  for (const KindCompile& c : kinds) {
    if (!c.changed || force) continue;
    for (const KindCompile::Part& part : c.parts) {
      if (!part.changed) continue;
      const std::string clash =
          cli::otherZonesOverwritten(part.shownTarget, part.text, c.kind->zoneFile);
      if (clash.empty()) continue;
      err << "qmw: " << clash << "\n";
      clashes = true;
    }
  }
  if (clashes) {
    err << "qmw: zone " << zone << " not compiled; nothing written; --force writes it\n";
    return cli::kErrors;
  }
  // A new file joins its kind's index where the server needs it.
  std::map<std::string, std::string> overlay;  // the world's files as they will be
  for (KindCompile& c : kinds) {
    if (!c.changed) continue;
    const std::string dir = c.kind->directory;
    for (const KindCompile::Part& part : c.parts) {
      if (part.changed) overlay[dir + "/" + part.name] = part.text;
    }
    if (c.indexed) continue;
    std::string bytes, why;
    const fs::path index = world / dir / "index";
    if (fs::exists(index, ec) && !cli::readHostFile(index, bytes, why)) {
      err << "qmw: cannot read " << shown(*found / dir / "index") << ": " << why << "\n";
      return refuse(cli::kUnreadable);
    }
    c.index = withNewName(world / dir, bytes, c.targetName, firstVnum(c.text, c.kind->zoneFile),
                          c.kind->zoneFile, c.before);
    overlay[dir + "/index"] = *c.index;
  }
  // The zone within the world as it will be, as the boot reads it: an error stops it all.
  const bool anyWritten = !overlay.empty();
  if (anyWritten) {
    const worldcheck::WorldFiles host = worldcheck::hostWorldFiles(world);
    const worldcheck::WorldFiles files = [&](const std::string& name) {
      const auto it = overlay.find(name);
      if (it == overlay.end()) return host(name);
      worldcheck::FileRead r;
      r.bytes = it->second;
      return r;
    };
    std::string prefix = found->string();
    if (!prefix.ends_with('/')) prefix += '/';
    const worldcheck::WorldReport whole = worldcheck::checkWorld(files, cli::shownName(prefix));
    const worldcheck::WorldReport report = worldcheck::zoneReport(
        whole, zone, bottom.value_or(zone * 100), top.value_or(zone * 100 + 99));
    for (const worldfile::Diagnostic& d : report.problems)
      out << worldcheck::problemLine(d) << "\n";
    if (const int errors = worldfile::tally(report.problems).errors; errors > 0) {
      err << "qmw: the check of zone " << zone << " within the world as it would be finds "
          << errors << (errors == 1 ? " error" : " errors") << "\n";
      return refuse(cli::kErrors);
    }
  }
  // Every file is ready beside its place: all of them go in.
  for (KindCompile& c : kinds) {
    if (!c.changed) continue;
    if (c.index) {
      const fs::path index = world / c.kind->directory / "index";
      const fs::path staged = c.beside->dir() / "index";
      std::string why;
      if (!cli::writeHostFile(staged, *c.index, why)) {
        err << "qmw: cannot write " << shown(*found / c.kind->directory / "index") << ": " << why
            << "\n";
        return refuse(cli::kUnreadable);
      }
      keepMode(index, staged);
    }
    for (const KindCompile::Part& part : c.parts) {
      if (!part.changed) continue;
      std::string why;
      if ((c.parts.size() > 1 || part.staged != c.compiled) &&
          !cli::writeHostFile(part.staged, part.text, why)) {
        err << "qmw: cannot write " << shown(part.shownTarget) << ": " << why << "\n";
        return refuse(cli::kUnreadable);
      }
      if (part.exists) keepMode(part.target, part.staged);
    }
  }
  int written = 0;
  for (KindCompile& c : kinds) {
    if (!c.changed) continue;
    for (const KindCompile::Part& part : c.parts) {
      if (!part.changed) continue;
      fs::rename(part.staged, part.target, ec);
      if (ec) {
        err << "qmw: cannot write " << shown(part.shownTarget) << ": " << ec.message() << "\n";
        return cli::kUnreadable;
      }
      ++written;
    }
    if (c.index) fs::rename(c.beside->dir() / "index", world / c.kind->directory / "index", ec);
    if (ec) {
      err << "qmw: cannot write " << shown(*found / c.kind->directory / "index") << ": "
          << ec.message() << "\n";
      return cli::kUnreadable;
    }
  }
  for (const KindCompile& c : kinds) {
    std::vector<fs::path> compiled;
    for (const std::string& name : c.workFiles) compiled.push_back(workDir / name);
    timedAsTheWorldsFile(c.target, compiled);
  }
  int unchanged = 0;
  for (const KindCompile& c : kinds) {
    const fs::path dir = *found / c.kind->directory;
    if (!c.changed) {
      const std::vector<std::string> names =
          c.sources.empty() ? std::vector<std::string>{c.targetName} : c.sources;
      for (const std::string& name : names) {
        ++unchanged;
        out << shown(dir / name) << ": unchanged: " << joinedNames(c.workFiles)
            << (c.workFiles.size() == 1 ? " compiles" : " compile")
            << (names.size() > 1 ? " to what these files hold\n" : " to what it holds\n");
      }
      continue;
    }
    for (const KindCompile::Part& part : c.parts) {
      if (!part.changed) {
        ++unchanged;
        out << shown(part.shownTarget) << ": unchanged: its entries in " << joinedNames(c.workFiles)
            << " are as it holds them\n";
        continue;
      }
      out << shown(part.shownTarget) << ": written from " << joinedNames(c.workFiles)
          << (c.parts.size() > 1 ? " (the entries it held)" : "")
          << (part.exists ? "" : " (a new file)") << "\n";
    }
    if (!c.index) continue;
    out << shown(dir / "index") << ": " << cli::shownName(c.targetName) << " added "
        << (c.before.empty() ? "at the end" : "before " + cli::shownName(c.before)) << "\n";
    if (fs::exists(world / c.kind->directory / "index.mini", ec)) {
      out << shown(dir / "index.mini") << ": left as it is: the mini world keeps its own files\n";
    }
  }
  for (const std::string& name : untouched) {
    out << name << ": left as it is: no work file of it here\n";
  }
  out << "qmw: zone " << zone << " compiled into " << shown(*found) << ": " << written
      << (written == 1 ? " file" : " files") << " written, " << unchanged << " unchanged\n";
  return 0;
}

}  // namespace qm
