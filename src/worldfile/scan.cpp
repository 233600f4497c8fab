/*
 * Takes words, numbers and flag bits out of one line by the rules of C's scanning functions.
 * strtolValue parses the digits for atoiValue, Scanner and flagWord. Scanner holds one position
 * that moves only forward; scanLine drives it through a format, stops at the first part that does
 * not fit and records where. The words returned are views, so the line's bytes must outlive them.
 */
#include "worldfile/scan.h"

#include <climits>
#include <limits>

namespace qm::worldfile {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool hasNonBlank(std::string_view s) {
  for (char c : s) {
    if (!isBlank(c)) return true;
  }
  return false;
}

// On the blank right after a word this still gives that word: position 2 of "ab cd" gives "ab".
// Between two blanks it gives an empty view.
std::string_view wordAt(std::string_view line, std::size_t at) {
  if (at >= line.size()) return {};
  std::size_t begin = at;
  while (begin > 0 && !isBlank(line[begin - 1])) --begin;
  std::size_t end = at;
  while (end < line.size() && !isBlank(line[end])) ++end;
  return line.substr(begin, end - begin);
}

std::int64_t strtolValue(std::string_view s, std::size_t* used) {
  const char* const begin = s.data();
  const char* const end = begin + s.size();
  const char* p = begin;
  while (p < end && isBlank(*p)) ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  const char* const digits = p;
  // Nineteen digits never pass the unsigned 64 bits; only a longer number is watched.
  const char* const safe = end - digits > 19 ? digits + 19 : end;
  std::uint64_t v = 0;
  while (p < safe && isDigit(*p)) v = v * 10 + static_cast<unsigned>(*p++ - '0');
  bool saturated = false;
  while (p < end && isDigit(*p)) saturated = true, ++p;
  // A sign without digits counts as nothing read, so the caller's position stays before the sign.
  if (p == digits) {
    if (used) *used = 0;
    return 0;
  }
  if (used) *used = static_cast<std::size_t>(p - begin);
  // The negative end holds one more than the positive.
  constexpr std::uint64_t highest = std::numeric_limits<std::int64_t>::max();
  if (saturated || v > highest + (negative ? 1 : 0)) {
    return negative ? std::numeric_limits<std::int64_t>::min() : static_cast<std::int64_t>(highest);
  }
  // Negating while unsigned lets the lowest value, whose magnitude no int64_t holds, through
  // without signed overflow.
  return negative ? static_cast<std::int64_t>(0 - v) : static_cast<std::int64_t>(v);
}

int atoiValue(std::string_view s) { return static_cast<int>(strtolValue(s)); }

void Scanner::skipBlanks() {
  while (i_ < s_.size() && isBlank(s_[i_])) ++i_;
}

bool Scanner::number(std::int64_t& value, std::string_view& text) {
  // Skipping first makes `used`, and so `text`, start at the sign or digit. The blanks stay
  // consumed even when no number follows.
  skipBlanks();
  std::size_t used = 0;
  value = strtolValue(std::string_view(s_.data() + i_, s_.size() - i_), &used);
  if (used == 0) return false;
  text = s_.substr(i_, used);
  i_ += used;
  return true;
}

bool Scanner::integer(int& out, bool& overflow) {
  std::int64_t v = 0;
  std::string_view text;
  if (!number(v, text)) return false;
  out = static_cast<int>(v);
  // 4294967297 is stored as 1, which differs from v, so it is flagged.
  overflow = v != out;
  return true;
}

bool Scanner::word(std::string_view& out) {
  skipBlanks();
  const std::size_t start = i_;
  while (i_ < s_.size() && !isBlank(s_[i_])) ++i_;
  out = s_.substr(start, i_ - start);
  return i_ > start;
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

void scanLine(std::string_view line, std::string_view format, ScanResult& r) {
  r.fields.clear();
  r.endOfLine = false;
  Scanner sc(line);
  for (std::size_t f = 0; f < format.size(); ++f) {
    const char c = format[f];
    if (isBlank(c)) {
      sc.skipBlanks();
      continue;
    }
    if (c == '%' && f + 1 < format.size()) {
      const char conversion = format[++f];
      // Blanks go before the end test, so a line with only blanks left counts as run out. With "%d
      // %d", "5 " stops at 2 with endOfLine set; "5 x" also stops at 2, but with it clear.
      sc.skipBlanks();
      if (sc.atEnd()) {
        r.endOfLine = true;
        break;
      }
      const std::size_t begin = sc.pos();
      std::string_view text;
      std::int64_t v = 0;
      if (conversion == 'd') {
        if (!sc.number(v, text)) break;
      } else {
        sc.word(text);
      }
      // A word leaves v at 0, so its overflow is false.
      r.fields.push_back({text, begin, sc.pos(), v, v > INT_MAX || v < INT_MIN});
      continue;
    }
    if (sc.atEnd()) {
      r.endOfLine = true;
      break;
    }
    if (!sc.literal(c)) break;
  }
  r.stop = sc.pos();
}

ScanResult scanLine(std::string_view line, std::string_view format) {
  ScanResult r;
  scanLine(line, format, r);
  return r;
}

NumberShape numberShape(std::string_view word) {
  std::size_t i = 0;
  if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
  const std::size_t start = i;
  while (i < word.size() && isDigit(word[i])) ++i;
  // Digits on both sides of the point are counted together, so "2." and ".5" are fractions but "."
  // is not.
  std::size_t digits = i - start;
  if (i < word.size() && word[i] == '.') {
    const std::size_t point = ++i;
    while (i < word.size() && isDigit(word[i])) ++i;
    digits += i - point;
  }
  if (digits == 0) return NumberShape::other;
  const bool exponent = i < word.size() && (word[i] == 'E' || word[i] == 'e');
  if (!exponent) {
    // A plain whole number such as "12" has no point and is `other`.
    return i == word.size() && word.find('.') != std::string_view::npos ? NumberShape::fraction
                                                                         : NumberShape::other;
  }
  ++i;
  if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
  const std::size_t expDigits = i;
  while (i < word.size() && isDigit(word[i])) ++i;
  return i == word.size() && i > expDigits ? NumberShape::exponent : NumberShape::other;
}

int flagBit(char c) {
  if (c >= 'a' && c <= 'z') return c - 'a';
  if (c >= 'A' && c <= 'Z') return (26 + (c - 'A')) % 32;
  return -1;
}

FlagWord flagWord(std::string_view word) {
  FlagWord w;
  for (char c : word) {
    if (const int bit = flagBit(c); bit >= 0) {
      // The 64-bit one keeps F, bit 31, from spreading into the upper half by sign extension.
      w.bits |= std::uint64_t{1} << bit;
      w.letters = true;
      if (c > 'F' && c <= 'Z' && w.wrapped.find(c) == std::string::npos) w.wrapped += c;
    } else if (isDigit(c)) {
      w.digits = true;
    } else if (w.ignored.find(c) == std::string::npos) {
      w.ignored += c;
    }
    w.digitsOnly = w.digitsOnly && isDigit(c);
  }
  // The number replaces the bits: "12" sets bits 2 and 3. "-5" is not digits only, so its bits
  // stay 0.
  if (w.digitsOnly) {
    w.number = strtolValue(word);
    w.bits = static_cast<std::uint64_t>(w.number);
  }
  return w;
}

}  // namespace qm::worldfile
