#include "worldfile/text_lines.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace qm::worldfile {

// Appends to `out` without clearing it: "a\nb" adds "a" and "b~", "a\n" adds "a" and "~", and an
// empty text adds just "~".
void addServerText(std::vector<std::string>& out, std::string_view text) {
  std::size_t start = 0;
  while (true) {
    const std::size_t lf = text.find('\n', start);
    if (lf == std::string_view::npos) {
      out.emplace_back(std::string(text.substr(start)) + "~");
      return;
    }
    out.emplace_back(text.substr(start, lf - start));
    start = lf + 1;
  }
}

namespace {

constexpr std::array<const char*, 32> kC0Names = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
    "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SUB", "ETB", "CAN", "EM",  "SS",  "ESC", "FS",  "GS",  "RS",  "US"};

std::string hex(unsigned char c) {
  char out[8];
  std::snprintf(out, sizeof out, "0x%02X", c);
  return out;
}

// The byte 0x9B on its own is CSI to a terminal that takes 8-bit controls: the start of a
// command sequence. As the last byte of a UTF-8 character ("›" is 0xE2 0x80 0xBA, "Û" 0xC3 0x9B)
// it is part of that character.
bool insideUtf8(std::string_view text, std::size_t i) {
  for (std::size_t back = 1; back <= 3 && back <= i; ++back) {
    const auto b = static_cast<unsigned char>(text[i - back]);
    if ((b & 0xC0) == 0x80) continue;
    const std::size_t length = b >= 0xC2 && b <= 0xDF   ? 2
                               : b >= 0xE0 && b <= 0xEF ? 3
                               : b >= 0xF0 && b <= 0xF4 ? 4
                                                        : 0;
    return length > back;
  }
  return false;
}

// The length of the control at `i` (0 when there is none there). Most bytes are printable
// and cost one comparison.
std::size_t controlLength(std::string_view text, std::size_t i) {
  const auto c = static_cast<unsigned char>(text[i]);
  if (c == 0x9B) return insideUtf8(text, i) ? 0 : 1;
  if (c >= 0x20 && c != 0x7F && c != 0xC2) return 0;
  if (c == '\t' || c == '\n') return 0;
  if (c == '\r') {
    // Part of a line break when only CRs stand between it and the LF.
    std::size_t after = i + 1;
    while (after < text.size() && text[after] == '\r') ++after;
    if (after < text.size() && text[after] == '\n') return 0;
    return 1;
  }
  if (c == 0xC2) {
    if (i + 1 >= text.size()) return 0;
    const auto next = static_cast<unsigned char>(text[i + 1]);
    return next >= 0x80 && next <= 0x9F ? 2 : 0;
  }
  return 1;  // a C0 control or DEL
}

// The name of the control at `i`, which controlLength found.
std::string controlName(std::string_view text, std::size_t i) {
  const auto c = static_cast<unsigned char>(text[i]);
  if (c < 0x20) return std::string(kC0Names[c]) + " (" + hex(c) + ")";
  if (c == 0x7F) return "DEL (0x7F)";
  if (c == 0x9B) return "CSI (0x9B)";
  const auto next = static_cast<unsigned char>(text[i + 1]);
  char code[8];
  std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(next));
  return std::string("U+") + code + " (0xC2 " + hex(next) + ")";
}

// Whether any of the eight bytes of `w` may start a control: below 0x20, DEL, 0xC2 or 0x9B. A
// word without one, most of a text, costs a few operations for its eight bytes.
bool mayHoldControl(std::uint64_t w) {
  constexpr std::uint64_t ones = 0x0101010101010101u, highs = 0x8080808080808080u;
  const auto hasZero = [](std::uint64_t v) { return (v - ones) & ~v & highs; };
  const std::uint64_t below = (w - ones * 0x20) & ~w & highs;
  return below || hasZero(w ^ (ones * 0x7F)) || hasZero(w ^ (ones * 0xC2)) ||
         hasZero(w ^ (ones * 0x9B));
}

}  // namespace

std::optional<ControlByte> firstControlByte(std::string_view text, int firstLine) {
  std::optional<ControlByte> found;
  std::size_t at = 0;  // where the first stands
  std::size_t more = 0;
  const std::size_t size = text.size();
  for (std::size_t i = 0; i < size; ++i) {
    if (i + 8 <= size) {
      std::uint64_t w;
      std::memcpy(&w, text.data() + i, 8);
      if (!mayHoldControl(w)) {
        i += 7;
        continue;
      }
    }
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != 0x7F && c != 0xC2 && c != 0x9B) continue;
    if (c == '\0') {
      // The server's string ends here; what follows on the line is not sent.
      i = text.find('\n', i);
      if (i == std::string_view::npos) break;
      continue;
    }
    const std::size_t length = controlLength(text, i);
    if (length == 0) continue;
    if (!found) {
      found = ControlByte{0, controlName(text, i)};
      at = i;
    } else {
      ++more;
    }
    i += length - 1;
  }
  if (found && firstLine > 0) {
    found->line = firstLine + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
  }
  if (!found) return found;
  const char* them = more == 0 ? "it" : "them";
  found->text =
      "holds " + found->text +
      (more == 0   ? std::string(", a control byte")
       : more == 1 ? std::string(" and 1 more control byte")
                   : " and " + std::to_string(more) + " more control bytes") +
      ": the server keeps " + them + " and sends " + them +
      (more == 0 ? " to players' terminals as it is" : " to players' terminals as they are");
  return found;
}

}  // namespace qm::worldfile
