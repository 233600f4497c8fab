/*
 * Walks the input one character at a time and builds escaped output beside it. ASCII is settled by
 * a switch; a byte of 0x80 or more goes to utf8Length, which decodes and checks the sequence, and
 * its answer decides whether the bytes are copied whole or replaced.
 */
#include "worldmap/markup.h"

namespace qm::worldmap {

namespace {

// The length of the valid UTF-8 sequence at the start of `s` and its code point, or 0.
std::size_t utf8Length(std::string_view s, char32_t& cp) {
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = b(0);
  std::size_t n = 0;
  // 0xC0 and 0xC1 are left out because they could begin only overlong forms of ASCII.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  if (s.size() < n) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    if ((b(i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i) & 0x3F);
  }
  // Overlong forms, surrogates, code points past U+10FFFF and the two XML leaves out.
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return 0;
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF) return 0;
  return n;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

}  // namespace

std::string markupText(std::string_view bytes, std::size_t limit) {
  std::string out;
  std::size_t shown = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    // Tested while input remains, so text of exactly `limit` characters gets no dots. An escape
    // such as "&amp;" counts as one character.
    if (shown == limit) {
      out += "...";
      break;
    }
    ++shown;
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      ++i;
      switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default:
          if (c < 0x20 || c == 0x7F) {
            out += kReplacement;
          } else {
            out += static_cast<char>(c);
          }
      }
      continue;
    }
    char32_t cp = 0;
    const std::size_t n = utf8Length(bytes.substr(i), cp);
    if (n == 0 || (cp >= 0x80 && cp <= 0x9F)) {
      out += kReplacement;
      // A broken sequence costs one byte, so decoding can pick up again at the next; a C1 control
      // is well formed and is skipped whole.
      i += n == 0 ? 1 : n;
      continue;
    }
    out.append(bytes.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace qm::worldmap
