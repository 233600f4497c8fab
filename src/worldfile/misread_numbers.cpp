/*
 * Compares the numbers a scan took from a line with what the server's fields would hold, and words
 * the differences. Both misreadNumbers overloads hand their fields to misread as a pointer and a
 * count; it walks the conversions in order and narrows each number with heldValue.
 */
#include "worldfile/misread_numbers.h"

#include <algorithm>

namespace qm::worldfile {

// Keeps the low bits of the value and reads them as signed: 70000 in a short field gives 70000 -
// 65536 = 4464, and 200 in a char field gives 200 - 256 = -56.
long long heldValue(long long value, Held held) {
  switch (held) {
    case Held::word:
      return value;
    case Held::intField:
      return static_cast<int>(static_cast<unsigned long long>(value) & 0xFFFFFFFFull);
    case Held::shortField:
      return static_cast<short>(static_cast<unsigned long long>(value) & 0xFFFFull);
    case Held::charField:
      return static_cast<signed char>(static_cast<unsigned long long>(value) & 0xFFull);
  }
  return value;
}

std::string notAWholeNumber(std::string_view word) {
  switch (numberShape(word)) {
    case NumberShape::exponent:
      return std::string(word) + " is written with an exponent, not in digits";
    case NumberShape::fraction:
      return std::string(word) + " is not a whole number";
    case NumberShape::other:
      break;
  }
  return quoteBytes(word) + " is not a number";
}

namespace {

const char* bitsOf(Held held) {
  switch (held) {
    case Held::shortField:
      return "16";
    case Held::charField:
      return "8";
    default:
      return "32";
  }
}

// `held` has `count` entries; a field past them is an int.
std::vector<Misread> misread(std::string_view line, const ScanResult& r, const Held* held,
                             std::size_t count, bool trailing) {
  std::vector<Misread> out;
  for (std::size_t i = 0; i < r.fields.size(); ++i) {
    const Scanned& s = r.fields[i];
    const Held h = i < count ? held[i] : Held::intField;
    // A word has no number to judge, so bitsOf is never asked about one.
    if (h == Held::word) continue;
    // A conversion that took its number up to a blank or the line's end is read as written;
    // one that stopped inside a word leaves the rest of the word.
    std::size_t wordEnd = s.end;
    while (wordEnd < line.size() && !isBlank(line[wordEnd])) ++wordEnd;
    const std::string_view word = line.substr(s.begin, wordEnd - s.begin);
    // In "12abc 7" the number ends at 2 but its word at 5, so the whole "12abc" is reported as
    // read as 12.
    if (wordEnd != s.end) {
      const bool last = i + 1 == r.fields.size();
      out.push_back({i, Grade::warning,
                     notAWholeNumber(word) + "; the server reads " +
                         std::to_string(heldValue(s.value, h)) +
                         (last ? "" : " and the rest of the line out of place")});
      // Leaving here also skips the note on trailing bytes, since the rest of this word would be
      // among them.
      return out;
    }
    const long long kept = heldValue(s.value, h);
    // A number cut to the long's limit can still fit: where that limit is 2147483647, an int field
    // keeps it unchanged and only the overflow flag tells.
    if (kept != s.value || s.overflow) {
      out.push_back({i, Grade::warning,
                     std::string(s.text) + " does not fit the server's " + bitsOf(h) +
                         "-bit numbers; it keeps " + std::to_string(kept)});
    }
  }
  // substr throws when its start lies past the end, so the stop is held to the line's length.
  const std::string_view rest = line.substr(std::min(r.stop, line.size()));
  if (trailing && hasNonBlank(rest)) {
    out.push_back({r.fields.size(), Grade::note,
                   "the server ignores " + quoteBytes(rest) + " at the end of this line"});
  }
  return out;
}

}  // namespace

std::vector<Misread> misreadNumbers(std::string_view line, const ScanResult& r,
                                    const std::vector<Held>& held, bool trailing) {
  return misread(line, r, held.data(), held.size(), trailing);
}

std::vector<Misread> misreadNumbers(std::string_view line, const ScanResult& r,
                                    std::initializer_list<Held> held, bool trailing) {
  return misread(line, r, held.begin(), held.size(), trailing);
}

}  // namespace qm::worldfile
