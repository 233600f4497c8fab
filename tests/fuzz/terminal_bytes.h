// What a line of a report may hold when it reaches a builder's terminal: printable ASCII and
// UTF-8 sequences of printable characters from U+00A0 on. Never a control byte (C0, DEL, a C1
// control written in UTF-8), a broken or overlong sequence, or a surrogate: a terminal acts on
// the first kind and draws the rest as the terminal pleases. Written apart from the kit's own
// quoting, so that a fault there shows.
#pragma once

#include <cstddef>
#include <string_view>

namespace qm::fuzz {

inline bool terminalSafe(std::string_view line) {
  for (std::size_t i = 0; i < line.size();) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(line[at]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
      if (lead < 0x20 || lead == 0x7F) return false;
      ++i;
      continue;
    }
    std::size_t length = 0;
    unsigned long code = 0;
    if ((lead & 0xE0) == 0xC0) {
      length = 2;
      code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      code = lead & 0x07;
    } else {
      return false;  // a continuation byte with no lead, or no lead UTF-8 has
    }
    if (i + length > line.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((byte(i + k) & 0xC0) != 0x80) return false;
      code = code << 6 | (byte(i + k) & 0x3F);
    }
    const unsigned long shortest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (code < shortest || code < 0xA0 || code > 0x10FFFF) return false;
    if (code >= 0xD800 && code <= 0xDFFF) return false;
    i += length;
  }
  return true;
}

}  // namespace qm::fuzz
