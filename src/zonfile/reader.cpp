#include "zonfile/reader.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "worldfile/line_reader.h"
#include "worldfile/misread_numbers.h"
#include "worldfile/scan.h"
#include "worldfile/server_lines.h"

namespace qm::zonfile {

using worldfile::isBlank;
using worldfile::LineReader;
using worldfile::Piece;
using worldfile::scanLine;
using worldfile::ScanResult;

// Keeps the low 16 bits and reads them as signed: 32768 becomes -32768 and 65537 becomes 1. The
// checker uses it too, to tell what a number that does not fit turns into.
int heldShort(long long value) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}

// The same for 32 bits: 2147483648 becomes -2147483648.
int heldInt(long long value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value & 0xFFFFFFFF));
}

namespace {

// What the server's count of command lines takes: a line that starts in its first column
// with one of the seven letters and a blank, or that holds nothing but S.
bool countedAsCommand(std::string_view text) {
  if (text == "S") return true;
  if (text.size() < 2 || text[1] != ' ') return false;
  switch (text[0]) {
    case 'M': case 'O': case 'P': case 'G': case 'E': case 'R': case 'D': return true;
    default: return false;
  }
}

std::size_t firstNonBlank(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && isBlank(text[at])) ++at;
  return at;
}

// Why a line the parser takes differs from the count's view of it, in a builder's words.
std::string whyNotCounted(std::string_view text, bool isEnd) {
  // Meant for a line countedAsCommand has refused. A leading blank is asked first, because it
  // alone refuses the line whatever comes after; the last answer is left for a case such as "M0
  // 1".
  const std::size_t at = firstNonBlank(text);
  if (at > 0) return "it starts with a blank";
  const char c = text.empty() ? '\0' : text[0];
  if (isEnd) {
    if (c == '$') return "the commands end with $ instead of S";
    return "the S has more after it on its line";
  }
  if (c >= 'a' && c <= 'z') return "its letter is lower case";
  if (!isCommandLetter(c)) return quoteBytes(std::string(1, c), '\'') + " is no command letter";
  if (text.size() > 1 && text[1] == '\t') return "a tab follows the letter";
  return "no single blank follows the letter";
}

// A line as the server's get_line hands it over: a view into the file's bytes.
struct NumericLine {
  std::string_view text;
  int line = 0;
  int serverLine = 0;  // the line number the server's own words give it
};

class Reader {
 public:
  Reader(std::string_view bytes, std::string name) {
    file_.name = std::move(name);
    LineReader input(bytes);
    Said said(*this);
    worldfile::NumericLine line;
    while (worldfile::readNumericLine(input, line, said)) {
      lines_.push_back({line.text, line.line, line.serverLine});
    }
  }

  ZoneFile run() {
    // The order matters: compareCounts needs both totals, the end line and the number of format
    // errors, which the steps before it set.
    countCommands();
    if (file_.counted == 0) {
      say(Grade::error, lines_.empty() ? 1 : lines_.back().line, "",
          "no command line and no S: the server stops its boot (\"" + file_.name +
              " is empty!\")");
    }
    readHeader();
    readCommands();
    compareCounts();
    return std::move(file_);
  }

 private:
  void say(Grade g, int line, std::string field, std::string text) {
    file_.diagnostics.push_back(
        {g, file_.name, line, std::nullopt, std::move(field), std::move(text)});
  }

  // What the server's get_line says of the file's lines; the comments it passes over are
  // kept for the commands they stand before.
  class Said final : public worldfile::Listener {
   public:
    explicit Said(Reader& r) : r_(r) {}
    void say(Grade g, int line, std::string text) override { r_.say(g, line, "", std::move(text)); }
    void skipped(const Piece& p) override {
      if (p.bytes.front() == '*') {
        r_.skipped_.push_back({r_.lines_.size(), worldfile::withoutLineEnd(p.visible())});
      }
    }

   private:
    Reader& r_;
  };

  std::string formatError(int line, std::string_view text) const {
    return "(\"Format error in " + file_.name + ", line " + std::to_string(line) + ": " +
           quoteBytes(text, '\'') + "\")";
  }

  void countCommands() {
    // Starts after the three header lines, so a zone name such as "M street" is not counted, and
    // goes on past the S to the end of the file.
    for (std::size_t i = 3; i < lines_.size(); ++i) {
      if (countedAsCommand(lines_[i].text)) ++file_.counted;
    }
  }

  void readHeader() {
    if (lines_.empty()) return;
    const NumericLine& first = lines_[0];
    file_.numberLine = first.line;
    const ScanResult number = scanLine(first.text, "#%d");
    if (number.fields.empty()) {
      say(Grade::error, first.line, "zone number",
          quoteBytes(first.text) +
              " is not a # and the zone's number: the server stops its boot (\"Format error "
              "in " + file_.name + ", line " + std::to_string(first.serverLine) + "\")");
    } else {
      file_.writtenNumber = number.fields[0].value;
      file_.zone.number = heldShort(number.fields[0].value);
    }
    if (lines_.size() < 2) return;
    readName(lines_[1]);
    if (lines_.size() < 3) return;
    readRange(lines_[2]);
  }

  void readName(const NumericLine& l) {
    file_.nameLine = l.line;
    const std::size_t tilde = l.text.find('~');
    file_.nameHasTilde = tilde != std::string::npos;
    file_.zone.name = l.text.substr(0, tilde);
    if (file_.nameHasTilde) file_.afterTilde = l.text.substr(tilde + 1);
  }

  void readRange(const NumericLine& l) {
    file_.rangeLine = l.line;
    const ScanResult r = scanLine(l.text, " %d %d %d %d ");
    // On failure headerRead stays false and the bounds keep their defaults; the checker then
    // leaves the header alone.
    if (r.fields.size() != 4) {
      say(Grade::error, l.line, "",
          quoteBytes(l.text) +
              " is not four numbers (bottom room, top room, lifespan, reset mode): the server "
              "stops its boot (\"Format error in numeric constant line of " +
              file_.name + "\")");
      return;
    }
    file_.headerRead = true;
    // The numbers as written are kept beside the cut ones, since only they show that a value did
    // not fit.
    file_.writtenBottom = r.fields[0].value;
    file_.writtenTop = r.fields[1].value;
    file_.zone.bottom = heldShort(r.fields[0].value);
    file_.zone.top = heldShort(r.fields[1].value);
    file_.zone.lifespan = heldInt(r.fields[2].value);
    file_.zone.resetMode = heldInt(r.fields[3].value);
  }

  void readCommands() {
    // A command a line: one allocation for them all.
    if (lines_.size() > 3) file_.zone.commands.reserve(lines_.size() - 3);
    std::vector<std::string> comments;
    std::size_t i = 3;
    std::size_t nextComment = 0;
    for (; nextComment < skipped_.size() && skipped_[nextComment].before < 3; ++nextComment) {
      file_.zone.headerComments.emplace_back(skipped_[nextComment].text);
    }
    const auto commentsBefore = [&](std::size_t index) {
      for (; nextComment < skipped_.size() && skipped_[nextComment].before <= index; ++nextComment) {
        comments.emplace_back(skipped_[nextComment].text);
      }
    };
    for (; i < lines_.size(); ++i) {
      commentsBefore(i);
      const NumericLine& l = lines_[i];
      const std::size_t at = firstNonBlank(l.text);
      const char c = at < l.text.size() ? l.text[at] : '\0';
      if (c == '*') {
        comments.emplace_back(l.text.substr(at));
        continue;
      }
      if (c == 'S' || c == '$') {
        file_.endLine = l.line;
        ++file_.actual;
        if (!countedAsCommand(l.text)) differing_.push_back({l.line, l.text, whyNotCounted(l.text, true)});
        file_.zone.endComments = std::move(comments);
        ++i;
        break;
      }
      readCommand(l, at, c, comments);
    }
    if (file_.endLine == 0) {
      commentsBefore(lines_.size());
      file_.zone.endComments = std::move(comments);
      // With no command counted the server has stopped already ("is empty!").
      if (file_.counted == 0) return;
      say(Grade::error, lines_.empty() ? 1 : lines_.back().line, "",
          "the file ends before the S that ends the commands: the server stops its boot (\"" +
              file_.name + " - premature end of file\")");
      return;
    }
    for (; i < lines_.size(); ++i) {
      if (countedAsCommand(lines_[i].text)) {
        differing_.push_back({lines_[i].line, lines_[i].text,
                              "it comes after the S that ended the commands; one zone a file"});
      }
    }
  }

  void readCommand(const NumericLine& l, std::size_t at, char c,
                   std::vector<std::string>& comments) {
    const std::string_view rest = std::string_view(l.text).substr(at + (c ? 1 : 0));
    const int count = argumentCount(c);
    if (c && plainNumbers(l, rest, c, count, comments)) return;
    scanLine(rest, count == 3 ? " %d %d %d %d" : " %d %d %d", scan_);
    const ScanResult& r = scan_;
    if (c == '\0' || r.fields.size() != static_cast<std::size_t>(count + 1)) {
      say(Grade::error, l.line, "",
          c == '\0' ? "a line of blanks only among the commands: the server stops its boot " +
                          formatError(l.serverLine, l.text)
                    : quoteBytes(l.text) + ": " + quoteBytes(std::string(1, c), '\'') + " needs " +
                          std::to_string(count + 1) +
                          " numbers after its letter: the server stops its boot " +
                          formatError(l.serverLine, l.text));
      comments.clear();
      ++formatErrors_;
      return;
    }
    Command cmd;
    cmd.letter = c;
    cmd.ifFlag = heldInt(r.fields[0].value);
    for (int a = 0; a < count; ++a) {
      cmd.args[static_cast<std::size_t>(a)] = heldInt(r.fields[static_cast<std::size_t>(a + 1)].value);
    }
    misread(l.line, rest, r);
    const std::size_t after = firstNonBlankFrom(rest, r.fields.back().end);
    cmd.comment = std::string(rest.substr(after));
    cmd.commentLines = std::move(comments);
    comments.clear();
    cmd.line = l.line;
    file_.zone.commands.push_back(std::move(cmd));
    ++file_.actual;
    if (!countedAsCommand(l.text)) differing_.push_back({l.line, l.text, whyNotCounted(l.text, false)});
  }

  // The usual line: each number a sign and at most nine digits, ended by a blank or the
  // line's end, so that sscanf reads every one as written and nothing is misread. It is
  // taken at once; any other line goes through the scan. False when the line is not such.
  bool plainNumbers(const NumericLine& l, std::string_view rest, char c, int count,
                    std::vector<std::string>& comments) {
    std::array<int, 4> v{};
    std::size_t p = 0;
    const std::size_t n = rest.size();
    for (int k = 0; k <= count; ++k) {
      while (p < n && isBlank(rest[p])) ++p;
      bool negative = false;
      if (p < n && (rest[p] == '+' || rest[p] == '-')) negative = rest[p++] == '-';
      const std::size_t digits = p;
      int value = 0;
      while (p < n && rest[p] >= '0' && rest[p] <= '9' && p - digits < 9) {
        value = value * 10 + (rest[p++] - '0');
      }
      if (p == digits || (p < n && !isBlank(rest[p]))) return false;
      v[static_cast<std::size_t>(k)] = negative ? -value : value;
    }
    Command& cmd = file_.zone.commands.emplace_back();
    cmd.letter = c;
    cmd.ifFlag = v[0];
    for (int a = 0; a < count; ++a) {
      cmd.args[static_cast<std::size_t>(a)] = v[static_cast<std::size_t>(a + 1)];
    }
    cmd.comment = std::string(rest.substr(firstNonBlankFrom(rest, p)));
    cmd.commentLines = std::move(comments);
    comments.clear();
    cmd.line = l.line;
    ++file_.actual;
    if (!countedAsCommand(l.text))
      differing_.push_back({l.line, l.text, whyNotCounted(l.text, false)});
    return true;
  }

  // A number the last conversion stopped inside leaves the rest of its word to the comment:
  // "0xBB8" is room 0, "3054.5" 3054. A word that goes on in letters ("3001the keeper") is a
  // comment written close, read as meant. The if-flag's one byte is the checker's.
  void misread(int line, std::string_view rest, const ScanResult& r) {
    using worldfile::Held;
    std::vector<Held> held(r.fields.size(), Held::intField);
    for (const worldfile::Misread& m : worldfile::misreadNumbers(rest, r, held)) {
      const worldfile::Scanned& s = r.fields[m.field];
      const char next = s.end < rest.size() ? rest[s.end] : ' ';
      const bool numberShape = next == '.' || next == ',' || next == 'x' || next == 'X' ||
                               next == 'e' || next == 'E' || (next >= '0' && next <= '9');
      const bool lettersAfter = (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z');
      if (lettersAfter && !numberShape) continue;
      say(m.grade, line, m.field == 0 ? "if-flag" : "argument " + std::to_string(m.field), m.text);
    }
  }

  static std::size_t firstNonBlankFrom(std::string_view text, std::size_t at) {
    while (at < text.size() && isBlank(text[at])) ++at;
    return at;
  }

  // The server compares its count with what it read and stops on any difference; a line
  // counted one way and read the other is where such a difference comes from.
  void compareCounts() {
    // The server compares only once it has read every command to the S.
    if (file_.counted == 0 || file_.endLine == 0 || formatErrors_ > 0) return;
    // Differences can cancel out: an M line with a leading blank is read but not counted, an M
    // line after the S is counted but not read. With one of each the totals agree, and both lines
    // are reported as warnings, not errors.
    const bool fatal = file_.counted != file_.actual;
    const std::string mismatch = "(\"Zone command count mismatch for " + file_.name +
                                 ". Estimated: " + std::to_string(file_.counted) +
                                 ", Actual: " + std::to_string(file_.actual) + "\")";
    for (const Differing& d : differing_) {
      say(fatal ? Grade::error : Grade::warning, d.line, "",
          quoteBytes(d.text) + ": " + d.why + ", so the server's count of command lines " +
              "does not agree with what it reads; " +
              (fatal ? "it stops its boot " + mismatch
                     : std::string("the counts happen to come out equal, so it boots")));
    }
    if (fatal && differing_.empty()) {
      say(Grade::error, file_.endLine, "", "the server stops its boot " + mismatch);
    }
    sortByLine();
  }

  void sortByLine() {
    // The count's problems were added last and have to move up to their lines; those on one line
    // keep the order they were found in.
    std::stable_sort(file_.diagnostics.begin(), file_.diagnostics.end(),
                     [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
  }

  struct Differing {
    int line;
    std::string_view text;
    std::string why;
  };

  // A comment line the server's get_line skips, and the line it comes before.
  struct Skipped {
    std::size_t before;
    std::string_view text;
  };

  std::vector<NumericLine> lines_;
  ScanResult scan_;  // reused for every command line
  std::vector<Skipped> skipped_;
  int formatErrors_ = 0;
  std::vector<Differing> differing_;
  ZoneFile file_;
};

}  // namespace

ZoneFile readZoneFile(std::string_view bytes, std::string name) {
  return Reader(bytes, std::move(name)).run();
}

}  // namespace qm::zonfile
