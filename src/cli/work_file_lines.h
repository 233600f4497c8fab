// The lines a work file is made of, whichever module's: whole numbers on lines of their own,
// texts as a count of lines and the lines, and the reader that takes them back in order and
// says where the first line that does not fit is. A module lists its record's fields once and
// both saving and loading go through that list.
//
// Layer: the command-line helpers, for the screens and the command lines alike; over the
// standard library only.
#pragma once

#include <charconv>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "console/number_form.h"

namespace qm {

// A whole number as a number line has it: a blank or a minus, the digits, a blank.
template <class Int>
std::string wholeNumberLine(Int value) {
  // Written in place: a start turns every place of its table into lines.
  char text[24];
  text[0] = ' ';
  char* const end = std::to_chars(text + 1, text + sizeof text - 1, value).ptr;
  *end = ' ';
  const char* const begin = text[1] == '-' ? text + 1 : text;
  return std::string(begin, static_cast<std::size_t>(end + 1 - begin));
}

// An optional number: its line, or an empty line when it is unset.
std::string optionalLine(const std::optional<int>& value);

// A text as a count of lines and the lines: its line breaks separate them, so a text that
// ends with a line break ends with an empty line; an empty text has none.
void addTextLines(std::vector<std::string>& lines, const std::string& text);

struct WorkFileProblem {
  int line = 0;    // from 1; the line after the last when the file ends too soon
  int record = 0;  // the record it is in, when it is in one
  std::string text;
};
// "line 17, mobile 1: the level: \"33a\" is not a whole number" (`record` names the record).
std::string problemLine(const WorkFileProblem& problem, std::string_view record);

// Vnums are whole zones of 100: a vnum's zone, and its place in the zone (1 to 100).
inline long long zoneOfVnum(long long vnum) { return vnum / 100; }
inline int placeInZone(long long vnum) { return static_cast<int>(vnum % 100) + 1; }
// What an import leaves out, as its report and its command line say it:
// "Left out: #-5, a vnum below 0, which no zone holds."
std::string belowZeroLine(long long vnum);
// "Left out: 2 mobiles of zone 31 (#3100 to #3105); a work file holds one zone."
std::string leftOutLine(std::string_view one, std::string_view many, long long zone,
                        const std::vector<long long>& vnums);

// A zone an import of a server file brings in: its table with the entries in their places.
template <class Table>
struct ImportZone {
  long long zone = 0;  // the work file's vnumBase
  std::unique_ptr<Table> table = std::make_unique<Table>();
  std::vector<long long> vnums;  // of its entries, in file order
};
// The zones of a server file, in the order of their first entries.
template <class Table, class Diagnostic>
struct ImportPlan {
  std::vector<ImportZone<Table>> zones;
  std::vector<long long> belowZero;  // vnums no zone holds, left out
  // What the work files cannot hold as the file has it (a vnum twice: one place for two
  // entries), as errors.
  std::vector<Diagnostic> problems;
};

// A table work file's lines: its header line, the zone's number (the vnum base, printed as
// numbers are printed), then the record of each of the `places` in order, as `add` writes one.
template <class Table, class AddRecord>
std::vector<std::string> tableWorkFileLines(std::string_view header, float vnumBase,
                                            const Table& table, int places, AddRecord add) {
  std::vector<std::string> lines = {std::string(header), printedNumber(vnumBase)};
  for (int n = 1; n <= places; ++n) add(lines, table[n]);
  return lines;
}
// The same lines read back, each record by `read` from a fresh one; false when they are no
// whole work file of that header, with where and why in `problem` (and the record it is in).
template <class Table, class ReadRecord>
bool parseTableWorkFile(const std::vector<std::string>& lines, std::string_view header, int places,
                        ReadRecord read, float& vnumBase, Table& table, WorkFileProblem& problem);

// Plans an import entry by entry, in file order: an entry's vnum and line give the place in
// its zone's table to fill, or nothing when it is left out (a vnum below zero, or a vnum a
// second time, which is an error: one place for two entries).
template <class Table, class Diagnostic>
class ImportPlanner {
 public:
  using Place = decltype(&std::declval<Table&>()[1]);
  // "room": "the same vnum as the room on line 3; a work file holds one room a vnum" (a
  // shop's `key` is its number).
  ImportPlanner(std::string fileName, std::string_view sameAs, std::string_view entry,
                std::string_view key = "vnum")
      : fileName_(std::move(fileName)), sameAs_(sameAs), entry_(entry), key_(key) {}

  // An entry the work files cannot hold for a reason of the module's own, as an error.
  void refuse(Diagnostic problem) { plan_.problems.push_back(std::move(problem)); }

  Place place(long long vnum, int line) {
    if (vnum < 0) {
      plan_.belowZero.push_back(vnum);
      return nullptr;
    }
    if (const auto seen = seenAt_.find(vnum); seen != seenAt_.end()) {
      plan_.problems.push_back({decltype(Diagnostic{}.grade)::error, fileName_, line, vnum, "",
                                "the same " + std::string(key_) + " as the " +
                                    std::string(sameAs_) + " on line " +
                                    std::to_string(seen->second) + "; a work file holds one " +
                                    std::string(entry_) + " a " + std::string(key_)});
      return nullptr;
    }
    seenAt_[vnum] = line;
    ImportZone<Table>& zone = zoneFor(zoneOfVnum(vnum));
    zone.vnums.push_back(vnum);
    return &(*zone.table)[placeInZone(vnum)];
  }
  ImportPlan<Table, Diagnostic> take() { return std::move(plan_); }

 private:
  ImportZone<Table>& zoneFor(long long zone) {
    for (ImportZone<Table>& z : plan_.zones) {
      if (z.zone == zone) return z;
    }
    plan_.zones.emplace_back();
    plan_.zones.back().zone = zone;
    return plan_.zones.back();
  }

  ImportPlan<Table, Diagnostic> plan_;
  std::string fileName_;
  std::string_view sameAs_;
  std::string_view entry_;
  std::string_view key_;
  std::map<long long, int> seenAt_;
};

// Reads the lines of a work file in order, saying where the first that does not fit is.
class WorkFileReader {
 public:
  WorkFileReader(const std::vector<std::string>& lines, WorkFileProblem& problem)
      : lines_(lines), problem_(problem) {}

  bool line(std::string& out, const char* what);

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

  bool optional(std::optional<int>& out, const char* what);
  bool text(std::string& out, const char* what);

  bool fail(const char* what, const std::string& text, const char* why);
  bool fail(std::string why);

 private:
  const std::vector<std::string>& lines_;
  WorkFileProblem& problem_;
  std::size_t at_ = 0;
};

template <class Table, class ReadRecord>
bool parseTableWorkFile(const std::vector<std::string>& lines, std::string_view header, int places,
                        ReadRecord read, float& vnumBase, Table& table, WorkFileProblem& problem) {
  if (lines.empty() || lines.front() != header) {
    problem = {1, 0, "its first line is not \"" + std::string(header) + "\""};
    return false;
  }
  WorkFileReader in(lines, problem);
  std::string line;
  if (!in.line(line, "the header") || !in.line(line, "the zone's number")) return false;
  vnumBase = parseNumber(line);
  for (int n = 1; n <= places; ++n) {
    table[n] = {};
    if (!read(in, table[n])) {
      problem.record = n;
      return false;
    }
  }
  return true;
}

}  // namespace qm
