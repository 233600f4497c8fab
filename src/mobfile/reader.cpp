#include "mobfile/reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>

#include "worldfile/line_reader.h"
#include "worldfile/scan.h"
#include "worldfile/server_lines.h"

namespace qm::mobfile {

namespace {

using worldfile::hasNonBlank;
using worldfile::isBlank;
using worldfile::LineReader;
using worldfile::Scanner;

const char* const kFlagsShape =
    "a flags line 'action-flags affect-flags alignment S-or-E', as 'ablno d 900 S'";
const char* const kStatsShape =
    "a line 'level THAC0 armour-class XdY+Z XdY+Z', as '33 0 -10 1d1+30000 2d8+18'";
const char* const kGoldShape = "a line 'gold experience', as '100 160000'";
const char* const kPositionsShape = "a line 'load-position default-position sex', as '8 8 1'";

struct Line {
  std::string_view text;  // without its line end
  int line = 0;
  LineReader::Mark before;
};

bool startsWith(std::string_view s, char c) { return !s.empty() && s.front() == c; }

// One numeric line of the entry: the sscanf format as a string of conversions ('i') and
// characters to match, and the field each conversion fills.
struct NumericLine {
  std::string_view format;
  std::vector<Field> fields;
  const char* shape;
};

// The most conversions a numeric line of an entry holds (the hit points and damage line).
constexpr std::size_t kMostNumbers = 9;

struct Numbers {
  int count = 0;
  std::array<int, kMostNumbers> values{};
  std::array<bool, kMostNumbers> overflow{};
  std::string_view lastWord;  // the last number as written, to the next blank
  std::string_view rest;      // what follows the last number
};

std::string_view upToBlank(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && !isBlank(s[i])) ++i;
  return s.substr(0, i);
}

std::string_view afterBlanks(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && isBlank(s[i])) ++i;
  return s.substr(i);
}

Numbers scanNumbers(std::string_view line, std::string_view format) {
  Scanner sc(line);
  Numbers n;
  for (char op : format) {
    if (op != 'i') {
      if (!sc.literal(op)) break;
      continue;
    }
    if (n.count == static_cast<int>(kMostNumbers)) break;
    std::int64_t v = 0;
    std::string_view digits;
    if (!sc.number(v, digits)) break;
    n.values[n.count] = static_cast<int>(v);
    n.overflow[n.count] = v != n.values[n.count];
    n.lastWord = digits;
    ++n.count;
  }
  // The last number as written runs on to the next blank.
  if (n.count > 0) n.lastWord = upToBlank(line.substr(n.lastWord.data() - line.data()));
  n.rest = sc.rest();
  return n;
}

// A fresh entry in place of `e`: assigned from a blank one, its strings and lists keep their
// room for the next entry.
void recycle(MobileEntry& e) {
  static const MobileEntry blank;
  e = blank;
}

class Reader {
 public:
  Reader(std::string_view bytes, std::string name, const MobileSink* sink)
      : in_(bytes), sink_(sink) {
    file_.name = std::move(name);
  }
  MobileFile run();

 private:
  void report(Grade g, int line, Field f, std::string text);
  void reportEntry(Grade g, int line, std::string text);
  std::optional<Line> getLine();
  void noteLineEnd(const Line& l, Field last, std::string_view lastWord, std::string_view rest,
                   std::string_view read);
  bool readEntryLine(std::string_view text, int line);
  void readEntry(int vnum, int line);
  bool readText(MobileEntry& e, Field f, std::string& out);
  bool readTexts(MobileEntry& e);
  bool readFlags(MobileEntry& e);
  std::uint64_t flagValue(std::string_view text, Field f, int line);
  bool readNumbers(MobileEntry& e, const NumericLine& shape,
                   std::initializer_list<int*> targets);
  bool readESection(MobileEntry& e);
  void readESectionLine(MobileEntry& e, const Line& l);
  void skipToEntry();
  void readIgnored(int stopLine, std::string_view stopText);
  void noteAfterEnd(int endLine);

  LineReader in_;
  const MobileSink* sink_;  // when given, each entry goes there and is not kept
  MobileEntry current_;     // the entry being read for the sink
  MobileFile file_;
  std::optional<int> vnum_;  // the entry being read
  bool endReported_ = false;
  bool quiet_ = false;  // past the end the server reads
  int lastRead_ = 0;    // the last numeric line read
  int sayAfter_ = 0;    // lines up to this one were read before, and said of then

  // What the server's reading of a line says, put to this file, entry and field; nothing
  // past the end the server reads, and nothing again for a line read a second time.
  class Said final : public worldfile::Listener {
   public:
    Said(Reader& r, Field f) : r_(r), f_(f) {}
    void say(Grade g, int line, std::string text) override {
      if (r_.quiet_ || line <= r_.sayAfter_) return;
      r_.report(g, line, f_, std::move(text));
    }

   private:
    Reader& r_;
    Field f_;
  };
  void rewind(LineReader::Mark m) {
    sayAfter_ = std::max(sayAfter_, lastRead_);
    in_.rewind(m);
  }
};

void Reader::report(Grade g, int line, Field f, std::string text) {
  file_.diagnostics.push_back({g, file_.name, line, vnum_,
                               f == Field::count ? "" : std::string(fieldName(f)),
                               std::move(text)});
}

void Reader::reportEntry(Grade g, int line, std::string text) {
  report(g, line, Field::count, std::move(text));
}

// What follows the last field the server takes from a line: the rest of a word it read only
// the start of changes the number, whole words after it are dropped without harm.
void Reader::noteLineEnd(const Line& l, Field last, std::string_view lastWord,
                         std::string_view rest, std::string_view read) {
  if (!rest.empty() && !isBlank(rest.front())) {
    report(Grade::warning, l.line, last,
           quoteBytes(lastWord) + " is not a whole number; the server reads " + std::string(read));
  } else if (hasNonBlank(rest)) {
    reportEntry(Grade::note, l.line,
                "the server ignores " + quoteBytes(afterBlanks(rest)) + " at the end of this line");
  }
}

// The server's get_line: the next piece that is not a comment or an empty line.
std::optional<Line> Reader::getLine() {
  Line l;
  worldfile::NumericLine n;
  Said said(*this, Field::count);
  if (!worldfile::readNumericLine(in_, n, said, &l.before)) return std::nullopt;
  l.text = n.text;
  l.line = lastRead_ = n.line;
  return l;
}

// The server's fread_string: pieces up to the first ~, each line break kept.
bool Reader::readText(MobileEntry& e, Field f, std::string& out) {
  e.setLine(f, in_.line());
  Said said(*this, f);
  worldfile::TextReading how;
  if (worldfile::readServerText(in_, worldfile::LineBreaks::plain, out, how, said)) return true;
  endReported_ = true;
  return false;
}

bool Reader::readTexts(MobileEntry& e) {
  Mobile& m = e.mobile;
  return readText(e, Field::aliasList, m.aliasList) &&
         readText(e, Field::shortDescription, m.shortDescription) &&
         readText(e, Field::longDescription, m.longDescription) &&
         readText(e, Field::detailedDescription, m.detailedDescription);
}

// A mobile's action and affect flags are the server's longs.
std::uint64_t Reader::flagValue(std::string_view text, Field f, int line) {
  Said said(*this, f);
  return worldfile::readFlagWord(text, worldfile::FlagWidth::longField, line, said);
}

bool Reader::readFlags(MobileEntry& e) {
  const auto l = getLine();
  if (!l) {
    report(Grade::error, in_.lastLine(), Field::actionFlags,
           std::string("the file ends here; the server wants ") + kFlagsShape);
    endReported_ = true;
    return false;
  }
  for (Field f : {Field::actionFlags, Field::affectFlags, Field::alignment, Field::type}) {
    e.setLine(f, l->line);
  }
  Scanner sc(l->text);
  std::string_view action, affect;
  int alignment = 0;
  bool over = false;
  char type = 0;
  const int count = !sc.word(action)               ? 0
                    : !sc.word(affect)             ? 1
                    : !sc.integer(alignment, over) ? 2
                    : !sc.character(type)          ? 3
                                                   : 4;
  if (count < 4) {
    static constexpr Field at[] = {Field::actionFlags, Field::affectFlags, Field::alignment,
                                   Field::type};
    report(Grade::error, l->line, at[count], quoteBytes(l->text) + " is not " + kFlagsShape);
    rewind(l->before);
    return false;
  }
  e.actionFlagsText = action;
  e.affectFlagsText = affect;
  e.mobile.actionFlags = flagValue(action, Field::actionFlags, l->line);
  e.mobile.affectFlags = flagValue(affect, Field::affectFlags, l->line);
  e.mobile.alignment = alignment;
  if (over) {
    report(Grade::warning, l->line, Field::alignment,
           "too large for the server's whole numbers; it reads " + std::to_string(alignment));
  }
  e.type = type;
  if (type != 'S' && type != 's' && type != 'E' && type != 'e') {
    report(Grade::error, l->line, Field::type,
           quoteBytes(std::string(1, type)) + " is neither S (simple) nor E (enhanced)");
    return false;
  }
  if (const std::string_view rest = sc.rest(); hasNonBlank(rest)) {
    reportEntry(Grade::note, l->line,
                "the server reads only the letter " + std::string(1, type) + " and ignores " +
                    quoteBytes(afterBlanks(rest)) + " after it");
  }
  return true;
}

bool Reader::readNumbers(MobileEntry& e, const NumericLine& shape,
                         std::initializer_list<int*> targets) {
  const auto l = getLine();
  if (!l) {
    report(Grade::error, in_.lastLine(), shape.fields.front(),
           std::string("the file ends here; the server wants ") + shape.shape);
    endReported_ = true;
    return false;
  }
  for (Field f : shape.fields) e.setLine(f, l->line);
  const Numbers n = scanNumbers(l->text, shape.format);
  if (n.count < static_cast<int>(targets.size())) {
    report(Grade::error, l->line, shape.fields[n.count],
           quoteBytes(l->text) + " is not " + shape.shape);
    rewind(l->before);
    return false;
  }
  for (std::size_t i = 0; i < targets.size(); ++i) {
    *targets.begin()[i] = n.values[i];
    if (n.overflow[i]) {
      report(Grade::warning, l->line, shape.fields[i],
             "a number too large for the server's whole numbers; it reads " +
                 std::to_string(n.values[i]));
    }
  }
  noteLineEnd(*l, shape.fields.back(), n.lastWord, n.rest, std::to_string(n.values[n.count - 1]));
  return true;
}

void Reader::readESectionLine(MobileEntry& e, const Line& l) {
  ESectionLine s;
  s.line = l.line;
  const auto colon = l.text.find(':');
  s.hasColon = colon != std::string::npos;
  s.keyword = l.text.substr(0, colon);
  if (s.hasColon) {
    std::size_t v = colon + 1;
    while (v < l.text.size() && isBlank(l.text[v])) ++v;
    s.value = l.text.substr(v);
  }
  e.eSection.push_back(s);
  if (!s.hasColon) return;
  if (const Ability* a = abilityNamed(s.keyword)) {
    const int v = worldfile::atoiValue(s.value);
    e.mobile.*a->member = v < a->low ? a->low : v > a->high ? a->high : v;
    e.setLine(a->field, l.line);
  }
}

bool Reader::readESection(MobileEntry& e) {
  while (const auto l = getLine()) {
    if (l->text == "E") {
      e.setLine(Field::eSection, l->line);
      return true;
    }
    if (startsWith(l->text, '#')) {
      report(Grade::error, l->line, Field::eSection,
             "the next entry's # line comes before the line 'E' that ends the section");
      rewind(l->before);
      return false;
    }
    readESectionLine(e, *l);
  }
  report(Grade::error, in_.lastLine(), Field::eSection,
         "the file ends before the line 'E' that ends the section");
  endReported_ = true;
  return false;
}

void Reader::readEntry(int vnum, int line) {
  MobileEntry fresh;
  MobileEntry& e = sink_ ? current_ : fresh;
  Mobile& m = e.mobile;
  m.vnum = vnum;
  e.setLine(Field::vnum, line);
  static const NumericLine stats{
      "iiiidi+iidi+i",
      {Field::level, Field::thac0, Field::armourClass, Field::hitPoints, Field::hitPoints,
       Field::hitPoints, Field::bareHandDamage, Field::bareHandDamage, Field::bareHandDamage},
      kStatsShape};
  static const NumericLine gold{"ii", {Field::gold, Field::experience}, kGoldShape};
  static const NumericLine positions{
      "iii", {Field::loadPosition, Field::defaultPosition, Field::sex}, kPositionsShape};
  e.complete = readTexts(e) && readFlags(e) &&
               readNumbers(e, stats,
                           {&m.level, &m.thac0, &m.armourClass, &m.hitPoints.number,
                            &m.hitPoints.size, &m.hitPoints.bonus, &m.bareHandDamage.number,
                            &m.bareHandDamage.size, &m.bareHandDamage.bonus}) &&
               readNumbers(e, gold, {&m.gold, &m.experience}) &&
               readNumbers(e, positions, {&m.loadPosition, &m.defaultPosition, &m.sex}) &&
               (e.type == 'S' || e.type == 's' || readESection(e));
  const bool complete = e.complete;
  if (sink_) {
    (*sink_)(e);
    recycle(e);
  } else {
    file_.entries.push_back(std::move(e));
  }
  if (!complete) skipToEntry();
}

// After a problem the server would have stopped at: on to the next line that can start an
// entry or end the file, so that the rest of the file is read too.
void Reader::skipToEntry() {
  while (true) {
    const LineReader::Mark before = in_.mark();
    const auto l = getLine();
    if (!l) return;
    if (startsWith(l->text, '#') || startsWith(l->text, '$')) {
      rewind(before);
      return;
    }
  }
}

// Past a vnum of 99999 the server reads nothing more; the entries it leaves are listed. The
// vnum that stops it is a mobile left out too when an entry's lines follow it; alone, it is
// the old end marker and loses nothing.
void Reader::readIgnored(int stopLine, std::string_view stopText) {
  quiet_ = true;
  bool stopHasEntry = false;
  while (const auto l = getLine()) {
    if (startsWith(l->text, '$')) break;
    if (startsWith(l->text, '#')) {
      file_.ignored.push_back({l->line, std::string(l->text)});
    } else if (file_.ignored.empty() && !stopHasEntry) {
      stopHasEntry = true;
      file_.ignored.push_back({stopLine, std::string(stopText)});
    }
  }
}

// The server reads nothing past the $: entries there are lost, anything else is harmless.
void Reader::noteAfterEnd(int endLine) {
  const std::string_view rest = in_.rest();
  int line = in_.line();
  std::size_t i = 0;
  if (!in_.atLineStart()) {
    i = rest.find('\n');
    if (i == std::string_view::npos) return;
    ++i, ++line;
  }
  int firstText = 0;
  int entries = 0;
  for (bool lineStart = true; i < rest.size(); ++i) {
    if (lineStart && rest[i] == '#') ++entries;
    if (!isBlank(rest[i]) && firstText == 0) firstText = line;
    lineStart = rest[i] == '\n';
    if (lineStart) ++line;
  }
  vnum_.reset();
  if (entries > 0) {
    reportEntry(Grade::warning, endLine,
                "the server stops reading at this $ and loses the " +
                    (entries == 1 ? std::string("entry") : std::to_string(entries) + " entries") +
                    " after it");
  } else if (firstText > 0) {
    reportEntry(Grade::note, firstText, "the server reads nothing after the $ line");
  }
}

// A line where an entry or the end may stand; false when reading is over.
bool Reader::readEntryLine(std::string_view text, int line) {
  if (startsWith(text, '$')) {
    file_.endLine = line;
    noteAfterEnd(line);
    return false;
  }
  if (!startsWith(text, '#')) {
    if (vnum_) {
      reportEntry(Grade::error, line,
                  "after the entry's last line the server wants the next #vnum or the $ end, "
                  "and finds " +
                      quoteBytes(text));
    } else {
      reportEntry(Grade::error, line,
                  "the file must begin with a #vnum line; the server finds " + quoteBytes(text));
    }
    skipToEntry();
    return true;
  }
  Scanner sc(text);
  int vnum = 0;
  bool over = false;
  if (!sc.literal('#') || !sc.integer(vnum, over)) {
    vnum_.reset();
    report(Grade::error, line, Field::vnum, quoteBytes(text) + " holds no vnum after its #");
    skipToEntry();
    return true;
  }
  vnum_ = vnum;
  if (over) {
    report(Grade::warning, line, Field::vnum,
           "too large for the server's whole numbers; it reads " + std::to_string(vnum));
  }
  if (vnum >= 99999) {
    file_.endLine = line;
    file_.stopVnum = vnum;
    readIgnored(line, text);
    return false;
  }
  readEntry(vnum, line);
  return true;
}

MobileFile Reader::run() {
  bool any = false;
  while (true) {
    const auto l = getLine();
    if (!l) {
      vnum_.reset();
      if (!any) {
        reportEntry(Grade::error, in_.lastLine(),
                    "the file holds no entry and no $ end; the server stops "
                    "at an empty mobile file");
      } else if (!endReported_) {
        reportEntry(Grade::error, in_.lastLine(),
                    "the file ends without the $ line that closes it");
      }
      break;
    }
    any = true;
    if (!readEntryLine(l->text, l->line)) break;
  }
  return std::move(file_);
}

}  // namespace

MobileFile readMobileFile(std::string_view bytes, std::string name) {
  return Reader(bytes, std::move(name), nullptr).run();
}

MobileFile readMobileFile(std::string_view bytes, std::string name, const MobileSink& sink) {
  return Reader(bytes, std::move(name), &sink).run();
}

}  // namespace qm::mobfile
