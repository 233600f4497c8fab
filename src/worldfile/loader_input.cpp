/*
 * Takes a file's bytes apart in two stages: piece() cuts them into bounded pieces, from which
 * numericLine picks the lines to hand over, and scanLine then matches one such line against a
 * format. piece() alone moves the position and the line counter, and the look-ahead for a split
 * line starts from where it stopped. The scanning functions keep no state of their own; they pass
 * a position along, which a failed number leaves unmoved.
 */
#include "worldfile/loader_input.h"

#include <climits>

namespace qm::worldfile {

std::string_view Piece::visible() const {
  std::string_view all(bytes);
  return all.substr(0, all.find('\0'));
}

// A line longer than `size` comes out over several calls under one line number, since only a piece
// ending in LF moves line_ on: 300 bytes and an LF at size 255 give pieces of 255 and 46 bytes.
// True means at least one byte was taken, which numericLine relies on when it looks at bytes[0].
bool LoaderInput::piece(std::size_t size, Piece& out) {
  if (pos_ >= bytes_.size() || size == 0) return false;
  out.line = line_;
  std::size_t end = pos_;
  while (end < bytes_.size() && end - pos_ < size) {
    if (bytes_[end++] == '\n') break;
  }
  out.bytes.assign(bytes_.substr(pos_, end - pos_));
  pos_ = end;
  lastLine_ = line_;
  if (out.endsLine()) ++line_;
  return true;
}

bool LoaderInput::lineEndsHere() const {
  for (std::size_t i = pos_; i < bytes_.size() && bytes_[i] != '\n'; ++i) {
    if (bytes_[i] != '\r') return false;
  }
  return true;
}

namespace {

// `input` must still stand right after `p`, because the split test looks at the bytes that follow
// it.
void takeLine(LoaderInput& input, const Piece& p, NumericLine& out) {
  std::string_view text = p.visible();
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  out.text.assign(text);
  out.line = p.line;
  // A rest of nothing but the line end is skipped as a blank line.
  out.split = !p.endsLine() && !input.lineEndsHere();
  out.hasNul = p.hasNul();
}

}  // namespace

// The first byte alone decides, so a line of spaces is handed over as numeric, and the tail of an
// overlong comment is judged as a line by itself.
bool LoaderInput::numericLine(NumericLine& out, std::vector<NumericLine>* comments) {
  Piece p;
  while (true) {
    if (!piece(kNumericPiece, p)) return false;
    if (p.bytes[0] == '*') {
      if (comments) takeLine(*this, p, comments->emplace_back());
      continue;
    }
    if (p.bytes[0] != '\n' && p.bytes[0] != '\r') break;
  }
  takeLine(*this, p, out);
  return true;
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// With `at` on a blank, this gives the word ending just before it: position 2 of "ab cd" gives
// "ab".
std::string_view wordAt(std::string_view line, std::size_t at) {
  if (at >= line.size()) return {};
  std::size_t begin = at;
  while (begin > 0 && !isBlank(line[begin - 1])) --begin;
  std::size_t end = at;
  while (end < line.size() && !isBlank(line[end])) ++end;
  return line.substr(begin, end - begin);
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

void skipBlanks(std::string_view line, std::size_t& at) {
  while (at < line.size() && isBlank(line[at])) ++at;
}

// %d: an optional sign and at least one digit; the value saturates as strtol's does.
bool scanNumber(std::string_view line, std::size_t& at, Scanned& out) {
  std::size_t p = at;
  bool negative = false;
  if (p < line.size() && (line[p] == '+' || line[p] == '-')) negative = line[p++] == '-';
  if (p >= line.size() || !isDigit(line[p])) return false;
  unsigned long long magnitude = 0;
  const unsigned long long limit = negative ? 1ULL + LLONG_MAX : LLONG_MAX;
  for (; p < line.size() && isDigit(line[p]); ++p) {
    const unsigned digit = static_cast<unsigned>(line[p] - '0');
    // Tested before multiplying, so that magnitude never passes limit; later digits are still
    // consumed but change nothing.
    if (magnitude > (limit - digit) / 10) {
      out.overflow = true;
      magnitude = limit;
    } else if (!out.overflow) {
      magnitude = magnitude * 10 + digit;
    }
  }
  if (!negative) {
    out.value = static_cast<long long>(magnitude);
  } else {
    // A magnitude of 2^63 does not fit a positive long long, so it is mapped to LLONG_MIN instead
    // of being negated.
    out.value = magnitude > LLONG_MAX ? LLONG_MIN : -static_cast<long long>(magnitude);
  }
  if (out.value > INT_MAX || out.value < INT_MIN) out.overflow = true;
  out.begin = at;
  out.end = p;
  out.text.assign(line.substr(at, p - at));
  at = p;
  return true;
}

void scanWord(std::string_view line, std::size_t& at, Scanned& out) {
  std::size_t p = at;
  while (p < line.size() && !isBlank(line[p])) ++p;
  out.begin = at;
  out.end = p;
  out.text.assign(line.substr(at, p - at));
  at = p;
}

}  // namespace

// "12 abc" against "%d %d" gives one field, 12, and stops at 3 with endOfLine false, as text was
// left.
ScanResult scanLine(std::string_view line, std::string_view format) {
  ScanResult r;
  std::size_t at = 0;
  for (std::size_t f = 0; f < format.size(); ++f) {
    const char c = format[f];
    if (isBlank(c)) {
      skipBlanks(line, at);
      continue;
    }
    if (c == '%' && f + 1 < format.size()) {
      const char conversion = format[++f];
      skipBlanks(line, at);
      if (at >= line.size()) {
        r.endOfLine = true;
        break;
      }
      Scanned s;
      if (conversion == 'd') {
        if (!scanNumber(line, at, s)) break;
      } else {
        scanWord(line, at, s);
      }
      r.fields.push_back(std::move(s));
      continue;
    }
    if (at >= line.size()) {
      r.endOfLine = true;
      break;
    }
    if (line[at] != c) break;
    ++at;
  }
  r.stop = at;
  return r;
}

}  // namespace qm::worldfile
