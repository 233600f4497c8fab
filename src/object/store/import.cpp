#include "object/store/import.h"

#include <cstdint>
#include <limits>
#include <map>
#include <utility>

#include "console/number_form.h"
#include "object/store/affects_sections.h"
#include "objfile/reader.h"
#include "shell/recovery.h"
#include "shell/work_files.h"

namespace qm {

namespace {

using objfile::Diagnostic;
using objfile::Grade;
using objfile::ObjectEntry;
using objfile::TextField;

// The lines of a text as the server keeps it: each line of the file ended by CR LF in
// place of its LF, so a line that ended in CR LF keeps a CR of its own before them. A line
// the server read as empty (it starts with a NUL byte) leaves an LF alone: a line all the same,
// never a line break inside one.
std::vector<std::string> textLines(const std::string& value) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = value.find('\n', start);
    std::string line = value.substr(start, end == std::string::npos ? end : end - start);
    for (int cr = 0; end != std::string::npos && cr < 2 && line.ends_with('\r'); ++cr) {
      line.pop_back();
    }
    lines.push_back(std::move(line));
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

// The lines of a text joined by blanks, as a work file holds it.
std::string joinedByBlanks(const std::vector<std::string>& lines) {
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) joined += (i ? " " : "") + lines[i];
  return joined;
}

// A section's text as its lines, the last ended by "~".
void appendText(std::vector<std::string>& out, const std::string& value) {
  std::vector<std::string> lines = textLines(value);
  lines.back() += "~";
  out.insert(out.end(), lines.begin(), lines.end());
}

class EntryImport {
 public:
  EntryImport(const std::string& fileName, const ObjectEntry& e, std::vector<Diagnostic>& notes)
      : fileName_(fileName), e_(e), notes_(notes) {}

  ObjectRecord record(long long zone, int item, AffectsFileText& affects) {
    ObjectRecord r;
    r.inUse = 1;
    r.aliasList = text(e_.aliasList, "alias list");
    r.shortDescription = text(e_.shortDescription, "short description");
    r.longDescription = text(e_.longDescription, "long description");
    r.actionDescription = text(e_.actionDescription, "action description");
    r.typeFlag = std::to_string(e_.type.value);
    r.extraFlags = std::to_string(e_.extraFlags.bits);
    r.wearFlags = std::to_string(e_.wearFlags.bits);
    std::string* values[] = {&r.value0, &r.value1, &r.value2, &r.value3};
    for (std::size_t i = 0; i < 4; ++i) *values[i] = importedNumber(e_.values[i].value, false);
    r.weight = importedNumber(e_.weight.value, true);
    r.cost = importedNumber(e_.cost.value, true);
    r.rentPerDay = importedNumber(e_.rent.value, true);
    if (!e_.extras.empty() || !e_.affects.empty()) {
      affects.name = affectsFileName(static_cast<float>(zone), item);
      affects.lines = sections();
      r.affectsFile = affects.name;
    }
    return r;
  }

 private:
  // A work file holds one line a text: the lines of a longer one are joined by blanks,
  // and the builder is told.
  std::string text(const TextField& field, const char* name) {
    const std::vector<std::string> lines = textLines(field.value);
    if (lines.size() == 1) return lines.front();
    const std::string joined = joinedByBlanks(lines);
    notes_.push_back(
        {Grade::note, fileName_, field.line, e_.vnum, name,
         std::to_string(lines.size()) + " lines joined: a work file holds one line a text"});
    return joined;
  }

  // The affects file: the extra descriptions, then the affects, each in its order.
  std::vector<std::string> sections() const {
    std::vector<std::string> lines;
    for (const auto& x : e_.extras) {
      lines.push_back("E");
      appendText(lines, x.keywords.value);
      appendText(lines, x.description.value);
    }
    for (const auto& a : e_.affects) {
      lines.push_back("A");
      lines.push_back(std::to_string(a.location.value) + " " + std::to_string(a.modifier.value));
    }
    return lines;
  }

  const std::string& fileName_;
  const ObjectEntry& e_;
  std::vector<Diagnostic>& notes_;
};

}  // namespace

long long zoneOf(long long vnum) {
  // Rounded down, so that a negative vnum would still fall in a zone whose items hold it.
  return vnum / 100 - (vnum % 100 < 0 ? 1 : 0);
}

int itemOf(long long vnum) { return static_cast<int>(vnum - zoneOf(vnum) * 100 + 1); }

std::string importedNumber(long long value, bool withBlank) {
  // The form holds seven significant digits; the compiler spells an exponent form with
  // digits again only within the server's 32-bit integers.
  const bool fits = value >= std::numeric_limits<std::int32_t>::min() &&
                    value <= std::numeric_limits<std::int32_t>::max();
  if (fits) {
    const std::string form = numberText(static_cast<float>(value));
    if (static_cast<double>(parseNumber(form)) == static_cast<double>(value)) {
      return withBlank || form[0] != ' ' ? form : form.substr(1);
    }
  }
  const std::string digits = std::to_string(value);
  return withBlank && value >= 0 ? " " + digits : digits;
}

std::vector<Diagnostic> textsJoinedSince(std::string_view earlierBytes,
                                         const objfile::ObjectFile& compiled) {
  std::vector<Diagnostic> problems;
  const objfile::ObjectFile earlier = objfile::readObjectFile(earlierBytes, "");
  std::map<long long, const ObjectEntry*> earlierOf;
  for (const ObjectEntry& e : earlier.entries) {
    if (e.vnum) earlierOf.try_emplace(*e.vnum, &e);  // the server keeps the first
  }
  using Text = TextField ObjectEntry::*;
  const std::pair<Text, const char*> texts[] = {
      {&ObjectEntry::aliasList, "alias list"},
      {&ObjectEntry::shortDescription, "short description"},
      {&ObjectEntry::longDescription, "long description"},
      {&ObjectEntry::actionDescription, "action description"}};
  for (const ObjectEntry& e : compiled.entries) {
    const auto at = e.vnum ? earlierOf.find(*e.vnum) : earlierOf.end();
    if (at == earlierOf.end()) continue;
    for (const auto& [text, name] : texts) {
      const std::vector<std::string> before = textLines((at->second->*text).value);
      const std::vector<std::string> now = textLines((e.*text).value);
      // A text the builder has changed since is the builder's, however it stands.
      if (before.size() < 2 || now.size() != 1 || now.front() != joinedByBlanks(before)) continue;
      problems.push_back({Grade::warning, compiled.name, (e.*text).line, e.vnum, name,
                          "the work file holds it on one line: the compiled text joins its " +
                              std::to_string(before.size()) +
                              " lines with blanks, where the file it replaces broke them"});
    }
  }
  return problems;
}

ImportPlan planImport(const objfile::ObjectFile& file) {
  ImportPlan plan;
  std::map<long long, std::size_t> zoneIndex;
  std::map<long long, int> seenAt;  // vnum: the line of its entry
  for (const ObjectEntry& e : file.entries) {
    if (!e.vnum) continue;  // the checker has said why; such a file is never imported
    const long long vnum = *e.vnum;
    if (const auto seen = seenAt.find(vnum); seen != seenAt.end()) {
      plan.problems.push_back({Grade::error, file.name, e.line, vnum, "",
                               "the same vnum as the entry on line " +
                                   std::to_string(seen->second) +
                                   "; a work file holds one item a vnum"});
      continue;
    }
    seenAt[vnum] = e.line;
    const long long zone = zoneOf(vnum);
    auto [at, added] = zoneIndex.try_emplace(zone, plan.zones.size());
    if (added) {
      plan.zones.emplace_back();
      plan.zones.back().zone = zone;
    }
    ImportedZone& z = plan.zones[at->second];
    AffectsFileText affects;
    const int item = itemOf(vnum);
    (*z.table)[item] = EntryImport(file.name, e, plan.problems).record(zone, item, affects);
    if (!affects.name.empty()) z.affectsFiles.push_back(std::move(affects));
    ++z.objects;
    z.vnums.push_back(vnum);
  }
  return plan;
}

std::vector<std::string> workFileLines(float vnumBase, const ObjectTable& table) {
  std::vector<std::string> lines{printedNumber(vnumBase)};
  for (int item = 1; item <= kItems; ++item) {
    const ObjectRecord& r = table[item];
    lines.push_back(printedNumber(r.inUse));
    for (auto text : kRecordTexts) lines.push_back(r.*text);
  }
  return lines;
}

std::string zoneWorkFileName(long long zone) { return workFileOfZone(kObjectWorkFiles, zone); }

ObjectModule::ObjectModule(Console& console) : Shell(console) {
  blockWorkFile = [](int block) { return zoneWorkFileName(block); };
  blockFileExtension = ".obj";
  workFileLines = [this] { return qm::workFileLines(settings.vnumBase, table); };
  firstEntryLine = 1;
  recoveryName = "zone.recovered";
  ownWorkFiles = &kObjectWorkFiles;
  markZoneSaved(*this);
}

bool looksLikeObjectFile(std::string_view bytes) { return looksLikeWorldFile(bytes); }

}  // namespace qm
