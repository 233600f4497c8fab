/*
 * Puts diagnostics into words and makes raw file bytes fit to show. message joins field and text,
 * and reportLine and compilerLine build on it by adding the vnum and, for the latter, file, line
 * and grade. quoteBytes stands apart: it relies on printableSequence to decide which UTF-8 may
 * pass unescaped.
 */
#include "worldfile/diagnostic.h"

namespace qm::worldfile {

namespace {

// The length of the UTF-8 sequence at the start of `s` for a printable character from
// U+00A0 on, or 0 when it is none.
std::size_t printableSequence(std::string_view s) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  // Reads the first byte unchecked, so `s` must not be empty.
  const unsigned char lead = b(0);
  const std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4
                             : lead >= 0xE0               ? 3
                             : lead >= 0xC2               ? 2
                                                          : 0;
  // Leads from 0xF5 up fall into the three-byte case above and are turned away here.
  if (length == 0 || lead > 0xF4 || s.size() < length) return 0;
  // The mask keeps the lead's payload bits, 0x1F for two bytes. C3 A9 gives 3, then 3 << 6 | 0x29
  // = 0xE9, a printable character of length 2.
  unsigned long code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((b(i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (b(i) & 0x3F);
  }
  // Indexed by length: the smallest code each may carry, which rules out overlong forms. For two
  // bytes it is 0xA0 rather than 0x80, so the control characters U+0080 to U+009F are refused too.
  const unsigned long least[] = {0, 0, 0xA0, 0x800, 0x10000};
  if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

const char* gradeName(Grade grade) {
  switch (grade) {
    case Grade::error:
      return "error";
    case Grade::warning:
      return "warning";
    case Grade::note:
      return "note";
  }
  return "error";
}

std::string message(const Diagnostic& d) {
  return d.field.empty() ? d.text : d.field + ": " + d.text;
}

std::string reportLine(const Diagnostic& d) {
  if (!d.vnum) return message(d);
  return "#" + std::to_string(*d.vnum) + ", " + message(d);
}

std::string compilerLine(const Diagnostic& d) {
  // problemLine cuts the line number out by position, so the text must go on starting with
  // FILE:LINE.
  std::string line = d.file + ":" + std::to_string(d.line) + ": " + gradeName(d.grade) + ": ";
  if (d.vnum) line += "#" + std::to_string(*d.vnum) + ": ";
  return line + message(d);
}

Tally tally(const std::vector<Diagnostic>& problems) {
  Tally t;
  for (const Diagnostic& d : problems) {
    if (d.grade == Grade::error) ++t.errors;
    if (d.grade == Grade::warning) ++t.warnings;
    if (d.grade == Grade::note) ++t.notes;
  }
  return t;
}

std::string quoteBytes(std::string_view bytes, char quote) {
  constexpr std::size_t kShown = 40;
  static const char kHex[] = "0123456789ABCDEF";
  std::string out(1, quote);
  std::size_t i = 0;
  // The limit counts characters shown, not bytes: a whole UTF-8 sequence or one \xNN counts as
  // one.
  for (std::size_t shown = 0; i < bytes.size() && shown < kShown; ++shown) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x20 && c < 0x7F) {
      out += bytes[i++];
    } else if (const std::size_t n = c >= 0x80 ? printableSequence(bytes.substr(i)) : 0; n > 0) {
      out += bytes.substr(i, n);
      i += n;
    } else {
      // Control bytes and broken sequences never reach a terminal as they are.
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
      ++i;
    }
  }
  // Exactly 40 characters with nothing behind them get no dots.
  if (i < bytes.size()) out += "...";
  return out + quote;
}

}  // namespace qm::worldfile
