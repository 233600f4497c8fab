#include "objfile/reader.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "objfile/diagnostic.h"
#include "worldfile/line_reader.h"
#include "worldfile/misread_numbers.h"
#include "worldfile/scan.h"
#include "worldfile/server_lines.h"

namespace qm::objfile {

using worldfile::hasNonBlank;
using worldfile::isBlank;
using worldfile::kNumericBuffer;
using worldfile::LineReader;
using worldfile::NumberShape;
using worldfile::NumericLine;
using worldfile::Piece;
using worldfile::scanLine;
using worldfile::Scanned;
using worldfile::ScanResult;
using worldfile::withoutLineEnd;
using worldfile::wordAt;

namespace {

constexpr long long kEndOfFileVnum = 99999;
constexpr std::size_t kMostAffects = 6;
constexpr char kStops[] = "; the server stops at this line";

// The names of a numeric line's fields, in their order.
struct Names {
  const char* const* names;
  std::size_t count;
  const char* operator[](std::size_t i) const { return names[i]; }
  std::size_t size() const { return count; }
};

using worldfile::notAWholeNumber;

// A fresh entry in place of `e`: assigned from a blank one, its strings and lists keep their
// room for the next entry.
void recycle(ObjectEntry& e) {
  static const ObjectEntry blank;
  e = blank;
}

class Reader {
 public:
  Reader(std::string_view bytes, std::string_view name, const EntrySink* sink)
      : in_(bytes), empty_(bytes.empty()), sink_(sink) {
    file_.name = name;
  }

  ObjectFile run() {
    NumericLine line;
    bool haveLine = false;
    bool anyLine = false;
    bool strayRun = false;  // a stray line was just reported: the lines after it are not
    for (;;) {
      if (!haveLine && !nextNumericLine(line)) return endWithoutDollar(anyLine);
      anyLine = true;
      haveLine = false;
      if (line.text.starts_with('$')) {
        file_.endLine = line.line;
        noteEntriesAfterEnd(line.line);
        return std::move(file_);
      }
      const bool stray = !line.text.starts_with('#');
      if (stray && !strayRun) {
        problem(Grade::error, line.line, "",
                quoteBytes(line.text) + " is neither an entry's #vnum nor the closing $" + kStops);
      }
      strayRun = stray;
      if (stray) continue;
      scanLine(line.text, "#%d", vnumScan_);
      const ScanResult& vnum = vnumScan_;
      if (!vnum.fields.empty() && vnum.fields[0].overflow) vnumAsStored(line);
      if (!vnum.fields.empty() && vnum.fields[0].value >= kEndOfFileVnum) {
        return endAtLastVnum(line);
      }
      haveLine = readEntry(line, vnum);
      if (sink_) {
        (*sink_)(current_);
        recycle(current_);
      }
      // An entry ends without a next line only where the file itself ended.
      if (!haveLine) return std::move(file_);
    }
  }

 private:
  LineReader in_;
  ScanResult scan_;      // reused for every numeric line
  ScanResult vnumScan_;  // and for every # line
  const bool empty_;
  const EntrySink* sink_;  // when given, each entry goes there and is not kept
  ObjectEntry current_;    // the entry being read for the sink
  ObjectFile file_;
  std::optional<long long> vnum_;
  bool stoppedForGood_ = false;  // the file ended where the server stops reading it

  void problem(Grade grade, int line, std::string field, std::string text) {
    file_.problems.push_back({grade, file_.name, line, vnum_, std::move(field), std::move(text)});
  }

  // What the server's reading of a line says, put to this file, entry and field.
  using Said = worldfile::FieldListener<Reader>;
  friend Said;

  bool nextNumericLine(NumericLine& line) {
    Said said(*this, "");
    return worldfile::readNumericLine(in_, line, said);
  }

  ObjectFile endWithoutDollar(bool anyLine) {
    if (!anyLine) {
      const char* what = empty_ ? "the file is empty" : "the file holds no entry and no $";
      problem(Grade::error, 1, "", what + std::string(kStops));
    } else if (!stoppedForGood_) {
      problem(Grade::error, in_.lastLine(), "",
              std::string("the file ends without the closing $ line") + kStops);
    }
    return std::move(file_);
  }

  // The loader returns at the $: the entries after it are never read.
  void noteEntriesAfterEnd(int endLine) {
    int entries = 0;
    Piece p;
    bool lineStart = true;
    while (in_.piece(kNumericBuffer, p)) {
      if (lineStart && p.bytes[0] == '#') ++entries;
      lineStart = p.endsLine();
    }
    if (entries == 0) return;
    vnum_ = std::nullopt;
    problem(Grade::warning, endLine, "",
            "the server stops reading at this $ and loses the " +
                (entries == 1 ? std::string("entry") : std::to_string(entries) + " entries") +
                " after it");
  }

  // A vnum the server's int cannot hold (2^31 or more) is read as its low 32 bits: from then
  // on the entry has that vnum, and the checker judges it as the server then does.
  void vnumAsStored(const NumericLine& line) {
    Scanned& field = vnumScan_.fields[0];
    const int stored = static_cast<int>(field.value);
    vnum_ = stored;
    const std::string said = std::string(field.text) +
                             " is too large for the server's whole numbers; it reads " +
                             std::to_string(stored);
    problem(Grade::warning, line.line, "vnum", said);
    field.value = stored;
  }

  // A vnum of 99999 or more is the server's own end of a file: it reads nothing more.
  ObjectFile endAtLastVnum(const NumericLine& line) {
    const ScanResult& vnum = vnumScan_;
    vnum_ = vnum.fields[0].value;
    problem(Grade::warning, line.line, "vnum",
            std::to_string(vnum.fields[0].value) +
                " is 99999 or more: the server ends the file here and reads neither this entry "
                "nor any after it");
    Piece p;
    while (in_.piece(kNumericBuffer, p)) {
      if (p.bytes[0] != '#') continue;
      const ScanResult later = scanLine(withoutLineEnd(p.visible()), "#%d");
      vnum_ = later.fields.empty() ? std::nullopt : std::optional(later.fields[0].value);
      problem(Grade::warning, p.line, "",
              "the server never reads this entry: it stopped reading the file at line " +
                  std::to_string(line.line));
    }
    return std::move(file_);
  }

  // The entry of a # line, in the file's entries; true when it ended at a line that the
  // caller must take next (the next entry's # or the closing $), left in `line`.
  bool readEntry(NumericLine& line, const ScanResult& vnum) {
    ObjectEntry& e = sink_ ? current_ : file_.entries.emplace_back();
    e.line = line.line;
    if (vnum.fields.empty()) {
      vnum_ = std::nullopt;
      problem(Grade::error, line.line, "vnum",
              quoteBytes(line.text) + " has no number after the #" + kStops);
    } else {
      e.vnum = vnum_ = vnum.fields[0].value;
    }
    return readFields(e, line);
  }

  bool readFields(ObjectEntry& e, NumericLine& next) {
    if (!readText(e.aliasList, "alias list")) return false;
    if (e.aliasList.value.empty()) {
      problem(Grade::error, e.aliasList.line, "alias list",
              std::string("empty (the server's \"Null obj name\")") + kStops);
    }
    if (!readText(e.shortDescription, "short description")) return false;
    if (!readText(e.longDescription, "long description")) return false;
    if (!readText(e.actionDescription, "action description")) return false;
    if (!readNumbers(e)) return false;
    return readSections(e, next);
  }

  bool readText(TextField& f, const char* field) {
    Said said(*this, field);
    worldfile::TextReading how;
    const bool closed =
        worldfile::readServerText(in_, worldfile::LineBreaks::server, f.value, how, said);
    f.line = how.line;
    if (!closed) {
      stoppedForGood_ = true;
      return false;
    }
    f.read = true;
    return true;
  }

  // The three numeric lines; false when the file ended before them.
  bool readNumbers(ObjectEntry& e) {
    const std::vector<Scanned>& got = scan_.fields;
    bool whole = true;
    NumericLine line;
    if (!numericLineOrEnd(line, "type, extra flags and wear flags")) return false;
    whole &= scanFields(line, " %d %s %s", "type, extra flags and wear flags",
                        {"type", "extra flags", "wear flags"});
    takeNumber(e.type, got, 0, line.line);
    takeFlags(e.extraFlags, got, 1, line.line, "extra flags");
    takeFlags(e.wearFlags, got, 2, line.line, "wear flags");

    if (!numericLineOrEnd(line, "values")) return false;
    whole &=
        scanFields(line, "%d %d %d %d", "values", {"value 0", "value 1", "value 2", "value 3"});
    for (std::size_t i = 0; i < e.values.size(); ++i) takeNumber(e.values[i], got, i, line.line);

    if (!numericLineOrEnd(line, "weight, cost and rent")) return false;
    whole &= scanFields(line, "%d %d %d", "weight, cost and rent", {"weight", "cost", "rent"});
    takeNumber(e.weight, got, 0, line.line);
    takeNumber(e.cost, got, 1, line.line);
    takeNumber(e.rent, got, 2, line.line);
    e.numbersRead = whole;
    return true;
  }

  bool numericLineOrEnd(NumericLine& line, const char* what) {
    if (nextNumericLine(line)) return true;
    problem(Grade::error, in_.lastLine(), what,
            std::string("the file ends before this line") + kStops);
    stoppedForGood_ = true;
    return false;
  }

  static void takeNumber(NumberField& f, const std::vector<Scanned>& got, std::size_t i, int line) {
    f.line = line;
    if (i >= got.size()) return;
    f.text.assign(got[i].text);
    f.value = got[i].value;
    f.read = true;
  }

  void takeFlags(FlagField& f, const std::vector<Scanned>& got, std::size_t i, int line,
                 const char* field) {
    f.line = line;
    if (i >= got.size()) return;
    f.text.assign(got[i].text);
    f.read = true;
    f.bits = flagBits(f.text, line, field);
  }

  // The object's extra and wear flags are the server's ints.
  std::uint64_t flagBits(std::string_view word, int line, const char* field) {
    Said said(*this, field);
    return worldfile::readFlagWord(word, worldfile::FlagWidth::intField, line, said);
  }

  // Scans one numeric line and says what the server makes of it; true when it reads the
  // line in full.
  bool scanFields(const NumericLine& line, std::string_view format, const char* what,
                  std::initializer_list<const char*> names) {
    const Names field{names.begin(), names.size()};
    scanLine(line.text, format, scan_);
    const ScanResult& r = scan_;
    if (r.fields.empty() && r.endOfLine) {
      problem(Grade::error, line.line, what,
              std::string("the line holds nothing but blanks") + kStops);
      return false;
    }
    if (r.fields.size() < field.size()) {
      reportShortLine(line, r, field);
      return false;
    }
    reportMisreadLine(line, r, field);
    return true;
  }

  void reportShortLine(const NumericLine& line, const ScanResult& r, const Names& field) {
    const std::string_view text = line.text;
    const std::size_t n = r.fields.size();
    if (r.endOfLine) {
      problem(Grade::error, line.line, field[n],
              "missing (the line holds " + std::to_string(n) + " of its " +
                  std::to_string(field.size()) + " fields)" + kStops);
      return;
    }
    // A conversion that stopped inside a word left the rest of that word for the next.
    const bool insideWord = n > 0 && r.stop > 0 && !isBlank(text[r.stop - 1]);
    const std::size_t culprit = insideWord ? n - 1 : n;
    const std::string_view word = wordAt(text, insideWord ? r.stop - 1 : r.stop);
    problem(Grade::error, line.line, field[culprit], notAWholeNumber(word) + kStops);
  }

  void reportMisreadLine(const NumericLine& line, const ScanResult& r,
                         const Names& field) {
    const std::vector<worldfile::Held> held(r.fields.size(), worldfile::Held::intField);
    for (const worldfile::Misread& m : worldfile::misreadNumbers(line.text, r, held, true)) {
      problem(m.grade, line.line, m.field < field.size() ? field[m.field] : "", m.text);
    }
  }

  bool readSections(ObjectEntry& e, NumericLine& next) {
    bool strayRun = false;
    for (;;) {
      NumericLine line;
      if (!nextNumericLine(line)) {
        problem(Grade::error, in_.lastLine(), "",
                std::string("the file ends without the closing $ line") + kStops);
        stoppedForGood_ = true;
        return false;
      }
      const char first = line.text.empty() ? '\0' : line.text[0];
      if (first == '#' || first == '$') {
        next = std::move(line);
        return true;
      }
      const bool stray = first != 'E' && first != 'A';
      if (stray && !strayRun) reportStrayLine(line);
      strayRun = stray;
      if (first == 'E' && !readExtra(e, line.line)) return false;
      if (first == 'A' && !readAffect(e, line.line)) return false;
    }
  }

  void reportStrayLine(const NumericLine& line) {
    if (line.text == "0") {
      problem(Grade::error, line.line, "",
              std::string("a line holding 0 after the weight line: an entry without affects ends "
                          "at its weight, cost and rent") +
                  kStops);
      return;
    }
    problem(Grade::error, line.line, "",
            quoteBytes(line.text) + " starts with none of E, A, # or $" + kStops);
  }

  bool readExtra(ObjectEntry& e, int line) {
    ExtraDescription x;
    x.line = line;
    const bool read = readText(x.keywords, "extra description keywords") &&
                      readText(x.description, "extra description");
    e.extras.push_back(std::move(x));
    return read;
  }

  bool readAffect(ObjectEntry& e, int line) {
    if (e.affects.size() >= kMostAffects) {
      problem(Grade::error, line, "affects",
              std::string("a seventh affect: the server takes at most 6") + kStops);
    }
    Affect a;
    a.line = line;
    NumericLine values;
    if (!nextNumericLine(values)) {
      problem(Grade::error, line, "affect",
              std::string("the file ends after the A, before its location and modifier") + kStops);
      stoppedForGood_ = true;
      return false;
    }
    const std::vector<Scanned>& got = scan_.fields;
    scanFields(values, " %d %d ", "affect", {"affect location", "affect modifier"});
    takeNumber(a.location, got, 0, values.line);
    takeNumber(a.modifier, got, 1, values.line);
    e.affects.push_back(std::move(a));
    return true;
  }
};

}  // namespace

ObjectFile readObjectFile(std::string_view bytes, std::string_view name) {
  return Reader(bytes, name, nullptr).run();
}

ObjectFile readObjectFile(std::string_view bytes, std::string_view name, const EntrySink& sink) {
  return Reader(bytes, name, &sink).run();
}

}  // namespace qm::objfile
