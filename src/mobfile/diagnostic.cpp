/*
 * Turns diagnostics into lines of text, counts them by grade, and quotes raw file bytes for use in
 * a message. reportLine and compilerLine both build on message and differ in what they put before
 * it.
 */
#include "mobfile/diagnostic.h"

#include <cstdio>

namespace qm::mobfile {

namespace {

std::string hexByte(unsigned char c) {
  // Room for the backslash, the x, two digits and the closing zero.
  char buf[5];
  std::snprintf(buf, sizeof buf, "\\x%02X", c);
  return buf;
}

// Length of the well-formed UTF-8 sequence at the start of s, or 0. The C1 controls
// (U+0080 to U+009F) count as malformed: a terminal may act on them.
std::size_t utf8Length(std::string_view s) {
  // Reads the first byte at once, so s must not be empty.
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = b(0);
  std::size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
  if (n == 0 || s.size() < n) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    if ((b(i) & 0xC0) != 0x80) return 0;
  }
  if (c == 0xC2 && b(1) < 0xA0) return 0;
  // Second bytes that continuation alone would let through: E0 and F0 here refuse overlong forms,
  // ED refuses the surrogates from U+D800, and F4 refuses values above U+10FFFF.
  if (c == 0xE0 && b(1) < 0xA0) return 0;
  if (c == 0xED && b(1) >= 0xA0) return 0;
  if (c == 0xF0 && b(1) < 0x90) return 0;
  if (c == 0xF4 && b(1) >= 0x90) return 0;
  return n;
}

}  // namespace

const char* gradeName(Grade g) {
  switch (g) {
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
  // Tests for a vnum being present, so a vnum of 0 is still shown.
  if (!d.vnum) return message(d);
  return "#" + std::to_string(*d.vnum) + ", " + message(d);
}

std::string compilerLine(const Diagnostic& d) {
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

std::string quoteBytes(std::string_view bytes, std::size_t longest) {
  std::string out = "'";
  std::size_t shown = 0;
  std::size_t i = 0;
  // The limit counts characters shown, not bytes: a UTF-8 sequence or a hex escape counts as one.
  // With a limit of 3, 'abcd' becomes 'abc...'.
  while (i < bytes.size() && shown < longest) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
      ++i;
    } else if (std::size_t n = c >= 0x80 ? utf8Length(bytes.substr(i)) : 0; n > 0) {
      out.append(bytes.substr(i, n));
      i += n;
    } else {
      out += hexByte(c);
      ++i;
    }
    ++shown;
  }
  out += i < bytes.size() ? "...'" : "'";
  return out;
}

}  // namespace qm::mobfile
