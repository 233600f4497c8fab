/*
 * Turns a world check's report into one self-contained HTML page, with links between each problem
 * and the entries its text names. Page::build first finds where the named rooms, mobiles and
 * objects stand, then writes the summary, the problems grouped by zone and file, and finally the
 * named entries with links back. Writing a problem records its anchor under the entries it names,
 * and the last section is made from those records, so the order of the steps matters. File
 * contents come through the WorldFiles callback and are split into lines once per file.
 */
#include "worldcheck/html_report.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "worldfile/world_index.h"
#include "worldmap/markup.h"
#include "zonfile/reader.h"

namespace qm::worldcheck {

namespace {

using worldmap::markupText;

constexpr int kContext = 2;  // lines shown before and after a problem's line

std::string num(long long n) { return std::to_string(n); }

std::string_view gradeWord(Grade g) { return worldfile::gradeName(g); }

// A file's lines, split as the checkers count them: LF ends a line, a CR before it is none
// of the text.
std::vector<std::string> linesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : bytes) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(std::move(line));
      // A moved-from string has no promised content, so it is cleared before the next line is
      // gathered.
      line.clear();
    } else {
      line += c;
    }
  }
  // A last line without LF still counts. "a\r\nb" gives "a" and "b", "a\n" gives just "a", and an
  // empty file gives no lines.
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

// The name of a file under the world directory ("wld/30.wld"), from its name in a problem.
std::string underWorld(const std::string& shown, std::string_view prefix) {
  // A name outside the prefix is returned unchanged, so later lookups simply use it as it stands.
  if (shown.starts_with(prefix)) return shown.substr(prefix.size());
  return shown;
}

// The zone a file belongs to by its name ("wld/30.wld" is zone 30's); none for an index or
// a file whose name holds no number.
std::optional<long long> zoneOfFile(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  std::size_t i = 0;
  while (i < base.size() && std::isdigit(static_cast<unsigned char>(base[i]))) ++i;
  // The digits must be the whole name or end at a dot: "30.wld" gives 30, while "30a.wld" and
  // "index" give none. More than nine digits are refused too, which keeps std::stoll within range.
  if (i == 0 || i > 9 || (i < base.size() && base[i] != '.')) return std::nullopt;
  return std::stoll(base.substr(0, i));
}

std::string anchorOf(const std::string& file, int line) {
  std::string a = "at-";
  for (char c : file) a += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
  return a + "-" + num(line);
}

// An entry another problem's words name: "room 3100", "object 3102", or "#3001" of the
// problem's own kind.
struct Mention {
  std::string dir;  // "wld", "mob", "obj"
  long long vnum = 0;
  // The order is needed because mentions are keys of the maps and the set below; it also sorts the
  // last section by directory and then by vnum.
  bool operator<(const Mention& o) const { return std::tie(dir, vnum) < std::tie(o.dir, o.vnum); }
};

// Collects the entries a text names, in the order they stand there and with repeats kept. `ownDir`
// is the directory a bare "#3001" refers to.
std::vector<Mention> mentionsIn(const std::string& text, const std::string& ownDir) {
  std::vector<Mention> out;
  // The bare "#" stands for the problem's own kind, shown by its empty directory.
  static const std::pair<std::string_view, std::string_view> kWords[] = {
      {"room ", "wld"}, {"room #", "wld"}, {"mobile ", "mob"}, {"mobile #", "mob"},
      {"object ", "obj"}, {"object #", "obj"}, {"#", ""}};
  for (std::size_t i = 0; i < text.size(); ++i) {
    for (const auto& [word, dir] : kWords) {
      if (text.compare(i, word.size(), word) != 0) continue;
      std::size_t j = i + word.size(), k = j;
      while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k])) && k - j < 9) ++k;
      // A word without digits after it is no mention, and the next word is tried. In "room #3001",
      // "room " fails at the '#', then "room #" matches and gives room 3001.
      if (k == j) continue;
      const std::string d = dir.empty() ? ownDir : std::string(dir);
      // A bare number in a zone or shop file's problem is dropped here, since entries are looked
      // up just in these three directories.
      if (d == "wld" || d == "mob" || d == "obj") out.push_back({d, std::stoll(text.substr(j, k - j))});
      // Going on after the number keeps the '#' of "mobile #3001" from being read a second time as
      // an entry of the problem's own kind.
      i = k;
      break;
    }
  }
  return out;
}

class Page {
 public:
  // The report and the callback are held by reference and must outlive the page; the prefix and
  // the title are copied.
  Page(const WorldReport& r, const WorldFiles& f, std::string_view prefix, std::string_view title)
      : r_(r), files_(f), prefix_(prefix), title_(title) {}

  std::string build() {
    // This has to come first, because problem() makes a link only for an entry whose place is
    // already known.
    locateEntries();
    // In this order: the other ends are known once every problem has been written.
    std::string body = summary();
    body += problems();
    body += otherEnds();
    std::string out =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>Check of " +
        markupText(title_, 80) + "</title>\n<style>\n" + std::string(kStyle) + "</style>\n</head>\n<body>\n";
    out += "<h1>Check of " + markupText(title_, 120) + "</h1>\n";
    out += body + "</body>\n</html>\n";
    return out;
  }

 private:
  static constexpr std::string_view kStyle =
      "body { font-family: 'DejaVu Sans', 'Liberation Sans', Arial, sans-serif; margin: 24px; "
      "color: #212121; background: #ffffff; }\n"
      "table.summary { border-collapse: collapse; margin-bottom: 24px; }\n"
      "table.summary th, table.summary td { border: 1px solid #9e9e9e; padding: 4px 10px; "
      "text-align: right; }\n"
      "table.summary th:first-child, table.summary td:first-child { text-align: left; }\n"
      "td.errors { background: #ffcdd2; } td.warnings { background: #ffe0b2; } "
      "td.notes { background: #e3f2fd; }\n"
      "h2 { border-bottom: 2px solid #3949ab; margin-top: 32px; }\n"
      "div.problem { margin: 10px 0 14px 0; padding: 6px 10px; border-left: 6px solid #9e9e9e; }\n"
      "div.error { border-left-color: #c62828; } div.warning { border-left-color: #ef6c00; } "
      "div.note { border-left-color: #1565c0; }\n"
      "span.grade { font-weight: bold; text-transform: uppercase; margin-right: 8px; }\n"
      "div.error span.grade { color: #c62828; } div.warning span.grade { color: #ef6c00; } "
      "div.note span.grade { color: #1565c0; }\n"
      "pre { background: #f5f5f5; padding: 4px 8px; margin: 6px 0 0 0; overflow-x: auto; }\n"
      "pre span.here { background: #fff59d; display: inline-block; min-width: 100%; }\n"
      "p.ends { margin: 4px 0 0 0; font-size: 90%; }\n";

  const WorldReport& r_;
  const WorldFiles& files_;
  std::string prefix_;
  std::string title_;
  // Holds an empty list for a file that could not be read, so the callback is not asked for it
  // again.
  std::map<std::string, std::vector<std::string>> lines_;  // by name under the world
  std::map<Mention, std::pair<std::string, int>> entries_;  // entry -> file under world, line
  // Filled before any entry is looked for, so that entries_ takes in just what some problem names
  // and not the whole world.
  std::set<Mention> mentioned_;
  // Filled by problem() only for mentions found in entries_, which is what lets otherEnds() look
  // them up without a check.
  std::map<Mention, std::vector<std::string>> mentionedBy_;  // anchors of problems naming it

  // The reference stays good while other files are added, because a std::map does not move its
  // elements.
  const std::vector<std::string>& fileLines(const std::string& name) {
    auto it = lines_.find(name);
    if (it != lines_.end()) return it->second;
    const FileRead f = files_(name);
    return lines_.emplace(name, f.status == FileRead::Status::read ? linesOf(f.bytes)
                                                                    : std::vector<std::string>{})
        .first->second;
  }

  // "wld/30.wld" gives "wld". A name without a slash is returned whole, since substr then runs to
  // the end.
  static std::string dirOf(const std::string& name) { return name.substr(0, name.find('/')); }

  // Where each mentioned room, mobile and object stands: the # line that starts it.
  void locateEntries() {
    for (const Diagnostic& d : r_.problems) {
      for (const Mention& m : mentionsIn(d.text, dirOf(underWorld(d.file, prefix_)))) {
        mentioned_.insert(m);
      }
    }
    // When no problem names an entry, no index or entry file is read for this step.
    if (mentioned_.empty()) return;
    for (std::string dir : {"wld", "mob", "obj"}) {
      const FileRead index = files_(dir + "/index");
      if (index.status != FileRead::Status::read) continue;
      // The files searched are those the index lists, so an entry in an unlisted file gets no
      // link.
      for (const std::string& file : worldfile::indexNames(index.bytes)) {
        const std::string name = dir + "/" + file;
        const std::vector<std::string>& lines = fileLines(name);
        for (std::size_t i = 0; i < lines.size(); ++i) {
          const std::string& l = lines[i];
          // A '#' without a digit after it starts no entry.
          if (l.size() < 2 || l[0] != '#' || !std::isdigit(static_cast<unsigned char>(l[1]))) continue;
          std::size_t k = 1;
          while (k < l.size() && k < 10 && std::isdigit(static_cast<unsigned char>(l[k]))) ++k;
          // The loop stops at position 10, so at most nine digits after the '#' are converted.
          const Mention m{dir, std::stoll(l.substr(1, k - 1))};
          // emplace leaves an existing key alone, so a vnum that stands twice is linked to its
          // first place. Lines are counted from 1, hence i + 1.
          if (mentioned_.count(m)) entries_.emplace(m, std::pair{name, static_cast<int>(i + 1)});
        }
      }
    }
  }

  std::string summary() {
    std::string s = "<table class=\"summary\">\n<tr><th>kind</th><th>files</th><th>entries</th>"
                    "<th>errors</th><th>warnings</th><th>notes</th></tr>\n";
    worldfile::Tally all;
    int files = 0, entries = 0;
    for (const KindSummary& k : r_.kinds) {
      s += "<tr><td>" + std::string(kindName(k.kind)) + "</td><td>" + num(k.files) + "</td><td>" +
           num(k.entries) + "</td>" + cells(k.tally) + "</tr>\n";
      all.errors += k.tally.errors;
      all.warnings += k.tally.warnings;
      all.notes += k.tally.notes;
      files += k.files;
      entries += k.entries;
    }
    // The bottom row is counted from the problems themselves, so it includes those that belong to
    // no kind's row.
    const worldfile::Tally t = worldfile::tally(r_.problems);
    s += "<tr><th>the world</th><th>" + num(files) + "</th><th>" + num(entries) + "</th>" +
         cells(t, "th") + "</tr>\n</table>\n";
    if (!r_.unreadable.empty()) {
      s += "<p>Files that could not be read:</p>\n<ul>\n";
      for (const std::string& u : r_.unreadable) s += "<li>" + markupText(u) + "</li>\n";
      s += "</ul>\n";
    }
    if (r_.problems.empty()) s += "<p class=\"clean\">No problems: the server boots this world as written.</p>\n";
    return s;
  }

  static std::string cells(const worldfile::Tally& t, std::string_view tag = "td") {
    const auto cell = [&](int n, std::string_view cls) {
      // The class, and with it the colour, is given only to a count above zero, so a 0 stays
      // plain.
      return "<" + std::string(tag) + (n ? " class=\"" + std::string(cls) + "\"" : std::string()) +
             ">" + num(n) + "</" + std::string(tag) + ">";
    };
    return cell(t.errors, "errors") + cell(t.warnings, "warnings") + cell(t.notes, "notes");
  }

  std::string zoneTitle(std::optional<long long> zone) {
    if (!zone) return "The world's indexes and whole files";
    std::string t = "Zone " + num(*zone);
    // The zone's name is looked for in the file named after its number. If that cannot be read, or
    // holds no name, the heading is the number alone.
    const FileRead f = files_("zon/" + num(*zone) + ".zon");
    if (f.status == FileRead::Status::read) {
      const zonfile::ZoneFile z = zonfile::readZoneFile(f.bytes, "");
      if (z.headerRead && !z.zone.name.empty()) t += ": " + markupText(z.zone.name, 80);
    }
    return t;
  }

  std::string context(const std::string& name, int line) {
    // A problem of a whole file has no line to show, and a file that could not be read has no
    // text; both give an empty string.
    if (line <= 0) return "";
    const std::vector<std::string>& lines = fileLines(name);
    if (lines.empty()) return "";
    std::string s = "<pre>";
    const int first = std::max(1, line - kContext);
    const int last = std::min(static_cast<int>(lines.size()), line + kContext);
    for (int i = first; i <= last; ++i) {
      std::string l = markupText(lines[static_cast<std::size_t>(i - 1)], 160);
      std::string number = num(i);
      // Numbers are right-aligned to six characters, so "42" gets four spaces. The test keeps the
      // unsigned subtraction from wrapping when a number is longer.
      number.insert(0, number.size() < 6 ? 6 - number.size() : 0, ' ');
      const std::string row = number + "  " + l;
      s += i == line ? "<span class=\"here\">" + row + "</span>\n" : row + "\n";
    }
    return s + "</pre>";
  }

  std::string problems() {
    // Grouped by zone, then by file; within a file, in the check's order (by line).
    std::map<std::optional<long long>, std::map<std::string, std::vector<const Diagnostic*>>> groups;
    std::vector<std::string> fileOrder;
    for (const Diagnostic& d : r_.problems) {
      const std::string name = underWorld(d.file, prefix_);
      // The group without a zone comes first, as an empty optional sorts before a filled one. The
      // pointers refer to the report's own list, which is not changed while the page is built.
      groups[zoneOfFile(name)][d.file].push_back(&d);
    }
    std::string s;
    for (const auto& [zone, byFile] : groups) {
      s += "<h2 id=\"zone-" + (zone ? num(*zone) : std::string("world")) + "\">" + zoneTitle(zone) +
           "</h2>\n";
      for (const auto& [file, list] : byFile) {
        const std::string name = underWorld(file, prefix_);
        s += "<h3>" + markupText(file) + "</h3>\n";
        for (const Diagnostic* d : list) s += problem(*d, name);
      }
    }
    return s;
  }

  std::string problem(const Diagnostic& d, const std::string& name) {
    // The running number makes the id unique even when two problems stand on the same line of the
    // same file.
    const std::string anchor = anchorOf(name, d.line) + "-" + num(++counter_);
    std::string s = "<div class=\"problem " + std::string(gradeWord(d.grade)) + "\" id=\"" + anchor +
                    "\">";
    s += "<span class=\"grade\">" + std::string(gradeWord(d.grade)) + "</span>";
    if (d.line > 0) s += "line " + num(d.line) + ": ";
    if (d.vnum) s += "#" + num(*d.vnum) + ": ";
    s += markupText(worldfile::message(d));
    std::string ends;
    for (const Mention& m : mentionsIn(d.text, dirOf(name))) {
      const auto at = entries_.find(m);
      // No link is made for an entry whose place is unknown, nor for the problem's own entry: a
      // problem of #3001 in "wld/30.wld" that names room 3001 would only point at itself.
      if (at == entries_.end() || (at->second.first == name && d.vnum && *d.vnum == m.vnum)) continue;
      // This must be the same text as the id above, since otherEnds() links back through it.
      mentionedBy_[m].push_back(anchor);
      ends += (ends.empty() ? "" : ", ") + std::string("<a href=\"#entry-") + m.dir + "-" +
              num(m.vnum) + "\">" + markupText(prefix_ + at->second.first) + ":" +
              num(at->second.second) + " (#" + num(m.vnum) + ")</a>";
    }
    if (!ends.empty()) s += "<p class=\"ends\">The other end: " + ends + "</p>";
    return s + context(name, d.line) + "</div>\n";
  }

  // The entries problems name in other files, each with its lines and links back.
  std::string otherEnds() {
    if (mentionedBy_.empty()) return "";
    std::string s = "<h2 id=\"other-ends\">Entries the problems name</h2>\n";
    for (const auto& [m, anchors] : mentionedBy_) {
      // The lookup cannot fail, because problem() records a mention only after finding it in
      // entries_.
      const auto& [file, line] = entries_.at(m);
      // The id must be built as the link in problem() is, "entry-wld-3001" for room 3001, or the
      // links would lead nowhere.
      s += "<div class=\"problem entry\" id=\"entry-" + m.dir + "-" + num(m.vnum) + "\">";
      s += markupText(prefix_ + file) + ":" + num(line) + " #" + num(m.vnum) + ", named by ";
      for (std::size_t i = 0; i < anchors.size(); ++i) {
        // The problems are numbered from 1 anew for each entry; these numbers are not the running
        // ones in the anchors.
        s += (i ? ", " : "") + std::string("<a href=\"#") + anchors[i] + "\">problem " + num(i + 1) +
             "</a>";
      }
      s += context(file, line) + "</div>\n";
    }
    return s;
  }

  int counter_ = 0;
};

}  // namespace

std::string htmlReport(const WorldReport& report, const WorldFiles& files,
                       std::string_view shownPrefix, std::string_view title) {
  // The page lives just for this expression, so the references it keeps to the report and the
  // callback stay valid throughout.
  return Page(report, files, shownPrefix, title).build();
}

}  // namespace qm::worldcheck
