/*
 * Lays out one entry as object file lines: the # line, four texts each closed by a ~, three
 * numeric lines, then the sections unchanged. The numeric and flag fields first pass through
 * digitsForExponent, which turns a whole number in exponent form into plain digits. A field it
 * can't convert exactly is written as it came.
 */
#include "objfile/writer.h"

#include <cstdint>
#include <optional>

namespace qm::objfile {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The whole number that `text` ("-1.5E+07") stands for exactly, when it is written with
// an exponent, is whole and fits 32 bits.
std::optional<std::int64_t> exponentValue(std::string_view text) {
  std::size_t i = 0;
  const bool negative = i < text.size() && text[i] == '-';
  if (negative) ++i;
  std::string digits;
  int fraction = 0;
  for (; i < text.size() && isDigit(text[i]); ++i) digits += text[i];
  if (digits.empty()) return std::nullopt;
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && isDigit(text[i]); ++i, ++fraction) digits += text[i];
  }
  if (i >= text.size() || text[i] != 'E') return std::nullopt;
  ++i;
  if (i >= text.size() || (text[i] != '+' && text[i] != '-')) return std::nullopt;
  const bool negativeExponent = text[i++] == '-';
  // At most three exponent digits, so the int below can't overflow.
  if (i >= text.size() || text.size() - i > 3) return std::nullopt;
  int exponent = 0;
  for (; i < text.size(); ++i) {
    if (!isDigit(text[i])) return std::nullopt;
    exponent = exponent * 10 + (text[i] - '0');
  }
  // For 1.5E+07 the digits are 15 with one after the point, so the scale is 7 - 1 = 6 and the
  // value 15000000.
  int scale = (negativeExponent ? -exponent : exponent) - fraction;
  // Trailing zeros cancel a negative scale: 1.50E+01 goes from 150 at -1 to 15 at 0.
  while (scale < 0 && !digits.empty() && digits.back() == '0') {
    digits.pop_back();
    ++scale;
  }
  if (scale < 0) return std::nullopt;  // a fraction remains
  constexpr std::int64_t kLimit = std::int64_t{1} << 31;
  std::int64_t value = 0;
  for (char d : digits) {
    value = value * 10 + (d - '0');
    // Checked at each digit, so the 64-bit product can't overflow. 2^31 itself passes until the
    // sign is known, since only -2^31 fits.
    if (value > kLimit) return std::nullopt;
  }
  for (; scale > 0; --scale) {
    value *= 10;
    if (value > kLimit) return std::nullopt;
  }
  if (negative) value = -value;
  if (value >= kLimit || value < -kLimit) return std::nullopt;
  return value;
}

}  // namespace

std::string digitsForExponent(std::string_view field) {
  // exponentValue takes no blank, so one leading blank is set aside and put back.
  const bool blank = field.starts_with(' ');
  const std::optional<std::int64_t> value = exponentValue(field.substr(blank ? 1 : 0));
  if (!value) return std::string(field);
  return (blank ? " " : "") + std::to_string(*value);
}

std::vector<std::string> entryLines(const EntryFields& e) {
  const auto n = [](const std::string& field) { return digitsForExponent(field); };
  std::vector<std::string> lines = {
      "#" + e.vnum,
      e.aliasList + "~",
      e.shortDescription + "~",
      e.longDescription + "~",
      e.actionDescription + "~",
      n(e.type) + " " + n(e.extraFlags) + " " + n(e.wearFlags),
      n(e.values[0]) + " " + n(e.values[1]) + " " + n(e.values[2]) + " " + n(e.values[3]),
      n(e.weight) + " " + n(e.cost) + " " + n(e.rent),
  };
  lines.insert(lines.end(), e.sections.begin(), e.sections.end());
  return lines;
}

}  // namespace qm::objfile
