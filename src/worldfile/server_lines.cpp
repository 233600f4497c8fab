#include "worldfile/server_lines.h"

#include <algorithm>

#include "worldfile/scan.h"

namespace qm::worldfile {

namespace {

constexpr char kStringTooLarge[] =
    "the text grows past the 8,192 bytes the server holds; the server stops: "
    "\"fread_string: string too large\"";
constexpr char kFormatError[] =
    "the file ends inside this text: no ~ closes it; the server stops: "
    "\"fread_string: format error\"";

// The text's bytes for one piece that does not end it, in the form asked for.
void addLine(std::string& value, const TextPiece& t, LineBreaks form) {
  if (t.seen.empty()) {
    // Nothing before the NUL: the server's line end stands alone.
    value += '\n';
    return;
  }
  std::string_view content = t.kept();
  if (form == LineBreaks::server) {
    value.append(content).append("\r\n");
    return;
  }
  if (t.seen.back() == '\n') {
    while (!content.empty() && content.back() == '\r') content.remove_suffix(1);
  }
  value.append(content);
  value += '\n';
}

// The line the reader stands in, by its length, for a line the server splits.
std::string longLine(const LineReader& in) {
  return "this line of " + std::to_string(in.currentLine().size()) + " bytes";
}

}  // namespace

bool readServerText(LineReader& in, LineBreaks form, std::string& value, TextReading& out,
                    Listener& listener, const Piece* first, bool seen) {
  value.clear();
  out.line = first ? first->line : in.line();
  out.lastLine = 0;
  out.closed = false;
  out.tooLong = false;
  out.length = 0;
  Piece p;
  int emptyLine = 0;  // the text's last line so far was empty: where it stands
  for (bool given = first != nullptr, starts = true;; given = false, starts = false) {
    if (given) {
      p = *first;
    } else if (!in.piece(kTextBuffer, p)) {
      break;
    }
    const TextPiece t = TextPiece::of(p);
    // An empty line is a line break of the text, which players see as an empty line.
    const bool empty = seen && p.startsLine && p.endsLine() && !t.closes() &&
                       withoutLineEnd(p.visible()).empty() && !p.hasNul();
    if (empty && starts) {
      listener.say(Grade::warning, p.line,
                   "an empty line begins the text: the server keeps it as a line break before "
                   "the text, and players see an empty line");
    }
    if (t.closes() && t.kept().empty() && p.startsLine && emptyLine > 0) {
      listener.say(Grade::warning, emptyLine,
                   "an empty line before the ~ that ends the text: the server keeps it, and "
                   "players see an empty line after the text");
    }
    emptyLine = empty && !starts ? p.line : 0;
    if (!t.closes()) {
      if (t.seen.empty()) {
        listener.say(Grade::warning, p.line,
                     "a text line that starts with a NUL byte: the server reads the line as "
                     "empty, writes a CR before the start of its buffer and keeps a bare line "
                     "break");
      } else if (p.hasNul()) {
        listener.say(Grade::warning, p.line,
                     "a NUL byte: the server loses what follows it on this line, and the byte "
                     "before it goes under the server's line break");
      }
      // A line split into pieces is said once, at its first.
      if (p.split && p.startsLine) {
        listener.say(Grade::warning, p.line,
                     longLine(in) +
                         " is longer than the server reads in one piece (511 bytes with its line "
                         "end): it splits the line and loses a byte");
      }
    } else if (p.split && p.startsLine) {
      listener.say(Grade::warning, p.line,
                   longLine(in) +
                       " is longer than the server reads in one piece (511 bytes with its line "
                       "end): the text ends at its ~, and the server reads the rest of the line "
                       "as what comes next");
    } else if (const std::string_view dropped = t.dropped(); hasNonBlank(dropped)) {
      listener.say(Grade::warning, p.line,
                   "a ~ inside the text ends it here; the server loses " + quoteBytes(dropped) +
                       " after it");
    }
    const std::size_t adds = t.serverLength();
    if (!out.tooLong && out.length + adds >= kTextLimit) {
      out.tooLong = true;
      listener.say(Grade::error, p.line, kStringTooLarge);
    }
    out.length += adds;
    if (t.closes()) {
      value.append(t.kept());
      out.lastLine = p.line;
      out.closed = true;
      return true;
    }
    addLine(value, t, form);
  }
  listener.say(Grade::error, out.line, kFormatError);
  return false;
}

bool readNumericLine(LineReader& in, NumericLine& out, Listener& listener,
                     LineReader::Mark* before) {
  // A piece that leaves more of its line than the line end: the server reads the rest as
  // a line of its own, whether it kept the piece or passed over it.
  const auto noteSplit = [&](const Piece& p) {
    if (p.endsLine() || in.lineEndsHere()) return false;
    if (p.startsLine) {
      listener.say(Grade::warning, p.line,
                   longLine(in) +
                       " is longer than the 255 bytes the server reads of a numeric line: it "
                       "reads the rest as a line of its own");
    }
    return true;
  };
  if (before) *before = in.mark();
  Piece p;
  const auto skipped = [&](const Piece& s) {
    noteSplit(s);
    listener.skipped(s);
    if (before) *before = in.mark();
  };
  if (!in.numericLine(out.text, p, skipped)) return false;
  out.line = p.line;
  out.serverLine = p.serverLine;
  out.split = noteSplit(p);
  out.hasNul = p.hasNul();
  if (out.hasNul) {
    listener.say(Grade::warning, p.line, "a NUL byte: the server reads nothing after it");
  }
  return true;
}

std::uint64_t readFlagWord(std::string_view word, FlagWidth width, int line, Listener& listener) {
  const FlagWord w = flagWord(word);
  const bool wide = width == FlagWidth::longField;
  const std::uint64_t held = wide ? w.bits : w.bits & 0xFFFFFFFFu;
  if (w.digitsOnly) {
    // atol saturates at the long's end; an int keeps the low 32 bits of what atol gave.
    const std::size_t zeros = std::min(word.find_first_not_of('0'), word.size() - 1);
    const bool saturated = std::to_string(w.number) != word.substr(zeros);
    if (saturated || held != w.bits) {
      listener.say(Grade::warning, line,
                   quoteBytes(word) + " is a sum too large for the server's " +
                       (wide ? "64" : "32") + " bits of flags: it keeps " +
                       std::to_string(held));
    }
    return held;
  }
  if (!w.wrapped.empty()) {
    std::string wrapped;
    for (char c : w.wrapped) {
      const int bit = flagBit(c);
      wrapped += (wrapped.empty() ? "" : ", ") + std::string(1, c) + " sets bit " +
                 std::to_string(bit) + " (" + char('a' + bit) + ")";
    }
    listener.say(Grade::warning, line,
                 quoteBytes(word) +
                     " holds capitals past F: the server counts them round from a again, so " +
                     wrapped);
  }
  if (w.digits && w.letters) {
    listener.say(Grade::warning, line,
                 quoteBytes(word) + " mixes digits and letters: the server counts only the letters");
  } else if (!w.ignored.empty()) {
    // Without digits the letters stand as written; with digits beside them the number is lost.
    listener.say(w.digits ? Grade::warning : Grade::note, line,
                 quoteBytes(word) +
                     " holds characters that are not flag letters (a to z, A to F): the server "
                     "ignores them" +
                     (w.digits ? ", and the digits with them: it keeps " + std::to_string(held)
                               : std::string()));
  }
  return held;
}

}  // namespace qm::worldfile
