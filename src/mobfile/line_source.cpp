/*
 * Cuts a byte buffer into fgets-sized pieces and scans words and numbers out of one line.
 * PieceReader moves a single offset forward; its line number and line start change only when a
 * piece ends in '\n', so the parts of a split line share a number. Scanner moves an index over its
 * own line in the same way, and its integers go through strtolValue, as atoiValue's do. The views
 * point into the caller's bytes, which must outlive them.
 */
#include "mobfile/line_source.h"

#include <limits>

namespace qm::mobfile::detail {

std::string_view Piece::text() const { return bytes.substr(0, bytes.find('\0')); }

bool Piece::hasZeroByte() const { return bytes.find('\0') != std::string_view::npos; }

std::optional<Piece> PieceReader::next(std::size_t buffer) {
  if (atEnd()) return std::nullopt;
  // Needs a buffer of at least 2: with 1 the piece is empty and the position never moves. With
  // 256, a line of 300 bytes comes as 255 marked split, then 45.
  const std::size_t most = buffer - 1;
  const std::size_t lf = bytes_.find('\n', pos_);
  std::size_t end = lf == std::string_view::npos ? bytes_.size() : lf + 1;
  Piece p;
  p.line = line_;
  if (end - pos_ > most) {
    end = pos_ + most;
    p.split = true;
  }
  p.bytes = bytes_.substr(pos_, end - pos_);
  pos_ = end;
  if (!p.bytes.empty() && p.bytes.back() == '\n') {
    ++line_;
    lineStart_ = pos_;
  }
  return p;
}

std::string_view PieceReader::currentLine() const {
  std::string_view s = bytes_.substr(lineStart_);
  s = s.substr(0, s.find('\n'));
  if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
  return s;
}

std::string_view stripLineEnd(std::string_view s) {
  s = s.substr(0, s.find('\0'));
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void Scanner::skipBlanks() {
  while (i_ < s_.size() && isBlank(s_[i_])) ++i_;
}

bool Scanner::word(std::string& out) {
  skipBlanks();
  const std::size_t start = i_;
  while (i_ < s_.size() && !isBlank(s_[i_])) ++i_;
  out = std::string(s_.substr(start, i_ - start));
  return i_ > start;
}

bool Scanner::integer(int& out, bool& overflow) {
  skipBlanks();
  std::size_t used = 0;
  const std::int64_t v = strtolValue(s_.substr(i_), &used);
  if (used == 0) return false;
  i_ += used;
  // Keeps the low 32 bits and still succeeds: 4294967297 gives 1 with overflow set.
  out = static_cast<int>(v);
  overflow = v != out;
  return true;
}

bool Scanner::character(char& out) {
  skipBlanks();
  if (i_ >= s_.size()) return false;
  out = s_[i_++];
  return true;
}

bool Scanner::literal(char c) {
  if (i_ >= s_.size() || s_[i_] != c) return false;
  ++i_;
  return true;
}

std::int64_t strtolValue(std::string_view s, std::size_t* used) {
  std::size_t i = 0;
  while (i < s.size() && isBlank(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  const std::size_t digits = i;
  // Counted towards the negative end, which holds one more than the positive.
  constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
  std::int64_t v = 0;
  bool saturated = false;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    const int d = s[i] - '0';
    // Division rounds towards zero, so at v = -922337203685477580 a digit 8 still fits and a 9
    // saturates. Later digits still count as used.
    if (v < (lowest + d) / 10) saturated = true;
    if (!saturated) v = v * 10 - d;
  }
  if (i == digits) {
    if (used) *used = 0;
    return 0;
  }
  if (used) *used = i;
  if (saturated) return negative ? lowest : std::numeric_limits<std::int64_t>::max();
  if (!negative) return v == lowest ? std::numeric_limits<std::int64_t>::max() : -v;
  return v;
}

int atoiValue(std::string_view s) { return static_cast<int>(strtolValue(s)); }

}  // namespace qm::mobfile::detail
