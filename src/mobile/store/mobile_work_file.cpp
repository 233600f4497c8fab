// The mobile work file: the whole table and the zone's number, in lines a builder can read,
// every text and number kept exactly, so that saving what was loaded gives the same bytes.
#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>
#include <type_traits>

#include "console/number_form.h"
#include "mobile/store/mobile_files.h"
#include "mobile/store/store.h"
#include "shell/command_line.h"
#include "shell/recovery.h"
#include "shell/shell.h"

namespace qm {

namespace {

constexpr int kWorkFile = 1;

// A whole number as a number line has it: a blank or a minus, the digits, a blank.
template <class Int>
std::string wholeNumberLine(Int value) {
  if constexpr (std::is_signed_v<Int>) {
    if (value < 0) return std::to_string(value) + " ";
  }
  return " " + std::to_string(value) + " ";
}

std::vector<std::string> splitAtLineBreaks(std::string_view text) {
  std::vector<std::string> pieces;
  for (;;) {
    const std::size_t end = text.find('\n');
    pieces.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) return pieces;
    text.remove_prefix(end + 1);
  }
}

std::string optionalLine(const std::optional<int>& value) {
  return value ? wholeNumberLine(*value) : std::string();
}

// A text as a count of lines and the lines: its line breaks separate them, so a text that
// ends with a line break ends with an empty line; an empty text has none.
void addText(std::vector<std::string>& lines, const std::string& text) {
  std::vector<std::string> pieces;
  if (!text.empty()) pieces = splitAtLineBreaks(text);
  lines.push_back(wholeNumberLine(pieces.size()));
  lines.insert(lines.end(), pieces.begin(), pieces.end());
}

// The fields of a record after its in-use line, in the order of the file, each with the
// words a problem names it by: the one list both saving and loading go through.
template <class Record, class Visit>
bool visitFields(Record& r, Visit&& v) {
  return v(r.aliasList, "the alias list") && v(r.shortDescription, "the short description") &&
         v(r.longDescription, "the long description") &&
         v(r.detailedDescription, "the detailed description") &&
         v(r.actionFlags, "the action flags") && v(r.affectFlags, "the affect flags") &&
         v(r.alignment, "the alignment") && v(r.level, "the level") && v(r.thac0, "the THAC0") &&
         v(r.armourClass, "the armour class") && v(r.hitPoints.number, "the hit points' X") &&
         v(r.hitPoints.size, "the hit points' Y") && v(r.hitPoints.bonus, "the hit points' Z") &&
         v(r.bareHandDamage.number, "the bare-hand damage's X") &&
         v(r.bareHandDamage.size, "the bare-hand damage's Y") &&
         v(r.bareHandDamage.bonus, "the bare-hand damage's Z") && v(r.gold, "the gold") &&
         v(r.experience, "the experience") && v(r.loadPosition, "the load position") &&
         v(r.defaultPosition, "the default position") && v(r.sex, "the sex") &&
         v(r.bareHandAttack, "the bare-hand attack") && v(r.strength, "the strength") &&
         v(r.strengthAdd, "the strength add") && v(r.intelligence, "the intelligence") &&
         v(r.wisdom, "the wisdom") && v(r.dexterity, "the dexterity") &&
         v(r.constitution, "the constitution") && v(r.charisma, "the charisma");
}

void addRecord(std::vector<std::string>& lines, const MobileRecord& r) {
  lines.push_back(wholeNumberLine(r.inUse ? 1 : 0));
  visitFields(r, [&](const auto& field, const char*) {
    using Field = std::decay_t<decltype(field)>;
    if constexpr (std::is_same_v<Field, std::string>) {
      addText(lines, field);
    } else if constexpr (std::is_same_v<Field, std::optional<int>>) {
      lines.push_back(optionalLine(field));
    } else {
      lines.push_back(wholeNumberLine(field));
    }
    return true;
  });
}

}  // namespace

std::string problemLine(const WorkFileProblem& problem) {
  return "line " + std::to_string(problem.line) +
         (problem.mobile ? ", mobile " + std::to_string(problem.mobile) : "") + ": " + problem.text;
}

std::vector<std::string> mobileWorkFileLines(float vnumBase, const MobileTable& table) {
  std::vector<std::string> lines = {std::string(kMobileWorkFileHeader), printedNumber(vnumBase)};
  for (int n = 1; n <= kMobiles; ++n) addRecord(lines, table[n]);
  return lines;
}

namespace {

// Reads the lines of a work file in order, saying where the first that does not fit is.
class WorkFileReader {
 public:
  WorkFileReader(const std::vector<std::string>& lines, WorkFileProblem& problem)
      : lines_(lines), problem_(problem) {}

  bool line(std::string& out, const char* what) {
    if (at_ >= lines_.size()) return fail(std::string("the file ends before ") + what);
    out = lines_[at_++];
    return true;
  }

  template <class Int>
  bool number(Int& out, const char* what, bool optional = false, bool* present = nullptr) {
    std::string text;
    if (!line(text, what)) return false;
    std::string_view s = text;
    while (s.starts_with(' ')) s.remove_prefix(1);
    while (s.ends_with(' ')) s.remove_suffix(1);
    if (optional && s.empty()) return *present = false, true;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (ec == std::errc::result_out_of_range) return fail(what, text, "is out of range");
    if (ec != std::errc() || end != s.data() + s.size() || s.empty())
      return fail(
          what, text,
          std::is_signed_v<Int> ? "is not a whole number" : "is not a whole number of 0 or more");
    if (present) *present = true;
    return true;
  }

  bool optional(std::optional<int>& out, const char* what) {
    int value = 0;
    bool present = false;
    if (!number(value, what, true, &present)) return false;
    out = present ? std::optional<int>(value) : std::nullopt;
    return true;
  }

  bool text(std::string& out, const char* what) {
    std::size_t count = 0;
    if (!number(count, what)) return false;
    if (count > lines_.size() - at_) return fail(std::string("the file ends inside ") + what);
    out.clear();
    for (std::size_t i = 0; i < count; ++i) {
      if (i > 0) out += '\n';
      out += lines_[at_++];
    }
    return true;
  }

  bool fail(const char* what, const std::string& text, const char* why) {
    return fail(std::string(what) + ": \"" + text + "\" " + why);
  }
  bool fail(std::string why) {
    problem_.line = static_cast<int>(at_) + (why.starts_with("the file ends") ? 1 : 0);
    problem_.text = std::move(why);
    return false;
  }

 private:
  const std::vector<std::string>& lines_;
  WorkFileProblem& problem_;
  std::size_t at_ = 0;
};

bool readRecord(WorkFileReader& in, MobileRecord& r) {
  long long inUse = 0;
  if (!in.number(inUse, "the in-use flag")) return false;
  r.inUse = inUse != 0;
  return visitFields(r, [&](auto& field, const char* what) {
    using Field = std::decay_t<decltype(field)>;
    if constexpr (std::is_same_v<Field, std::string>) {
      return in.text(field, what);
    } else if constexpr (std::is_same_v<Field, std::optional<int>>) {
      return in.optional(field, what);
    } else {
      return in.number(field, what);
    }
  });
}

}  // namespace

bool parseMobileWorkFile(const std::vector<std::string>& lines, float& vnumBase, MobileTable& table,
                         WorkFileProblem& problem) {
  if (lines.empty() || !isMobileWorkFileHeader(lines.front())) {
    problem = {1, 0, "its first line is not \"" + std::string(kMobileWorkFileHeader) + "\""};
    return false;
  }
  WorkFileReader in(lines, problem);
  std::string line;
  if (!in.line(line, "the header") || !in.line(line, "the zone's number")) return false;
  vnumBase = parseNumber(line);
  for (int n = 1; n <= kMobiles; ++n) {
    table[n] = MobileRecord{};
    if (!readRecord(in, table[n])) {
      problem.mobile = n;
      return false;
    }
  }
  return true;
}

namespace {

// An object work file starts with its zone's number.
bool looksLikeObjectWorkFile(const std::vector<std::string>& lines) {
  if (lines.empty()) return false;
  std::string_view first = lines.front();
  while (first.starts_with(' ')) first.remove_prefix(1);
  return !first.empty() &&
         (std::isdigit(static_cast<unsigned char>(first[0])) || first[0] == '-' || first[0] == '.');
}

// What the Load File screen could not take; the table and vnumBase are as they were.
void refuseToLoad(MobileModule& m, const std::vector<std::string>& why) {
  std::vector<ReportLine> lines;
  for (const std::string& line : why) lines.push_back({"", line});
  lines.push_back({"", "Nothing was loaded."});
  showReport(m, lines);
}

void loadWorkFileLines(MobileModule& m, const std::vector<std::string>& lines) {
  auto table = std::make_unique<MobileTable>();
  float vnumBase = 0;
  WorkFileProblem problem;
  if (parseMobileWorkFile(lines, vnumBase, *table, problem)) {
    m.table = std::move(*table);
    m.settings.vnumBase = vnumBase;
    markZoneSaved(m);
  } else if (problem.line == 1 && looksLikeObjectWorkFile(lines)) {
    refuseToLoad(m, {m.scratchText + " is an object work file: the Object Module loads it."});
  } else {
    refuseToLoad(m, {m.scratchText + " is not a" + (problem.line == 1 ? "" : " whole") +
                         " mobile work file:",
                     problemLine(problem) + "."});
  }
}

}  // namespace

void saveMobileWorkFile(MobileModule& m) {
  const std::string name = askWorkFileName(m, ": Save File");
  if (name.empty()) return;
  m.scratchText = workFileName(m, name);
  if (!m.opened(m.files.openWrite(kWorkFile, m.scratchText))) return;
  // Only a file written whole is put in place: a failure on the way keeps the one there.
  for (const std::string& line : mobileWorkFileLines(m.settings.vnumBase, m.table)) {
    if (!m.files.writeLine(kWorkFile, line)) return;
  }
  if (!m.files.close(kWorkFile)) return;
  markZoneSaved(m);
  int present = 0;
  for (int n = 1; n <= kMobiles; ++n) present += m.table[n].inUse ? 1 : 0;
  m.menuMessage = "Saved " + fullNameShown(m.scratchText) + ": " + std::to_string(present) +
                  (present == 1 ? " mobile." : " mobiles.");
}

void loadMobileWorkFile(MobileModule& m) {
  const std::string name = askWorkFileName(m, ": Load File");
  if (name.empty()) return;
  m.scratchText = workFileName(m, name);
  // Opened for the trap's report of a name that is not there; then read whole, so that
  // every byte of a text comes back as it was saved.
  if (!m.opened(m.files.openRead(kWorkFile, m.scratchText))) return;
  m.files.close(kWorkFile);
  const std::optional<std::string> bytes = hostFileBytes(m.scratchText);
  if (!bytes) return refuseToLoad(m, {m.scratchText + " cannot be read."});
  if (looksLikeWorldFile(*bytes)) return importMobileFile(m, name, *bytes);
  loadWorkFileLines(m, cli::textLines(*bytes, false));
}

}  // namespace qm
