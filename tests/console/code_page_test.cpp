// The glyphs of code page 437 and the UTF-8 the screen is written in.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "console/screen.h"

namespace qm {
namespace {

// The code point of one byte of code page 437 as the C library's converter has it.
char32_t iconvGlyph(iconv_t cd, unsigned char byte) {
  char in[1] = {static_cast<char>(byte)};
  char32_t out[2] = {0, 0};
  char* inp = in;
  char* outp = reinterpret_cast<char*>(out);
  std::size_t inLeft = 1, outLeft = sizeof out;
  if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<std::size_t>(-1)) return 0;
  return out[0];
}

// Printable bytes against the C library's own table; the control characters and DEL, which
// the converter leaves as controls, against the PC's symbols written out.
TEST(CodePage437, EveryByteHasThePcsGlyph) {
  iconv_t cd = iconv_open("UTF-32LE", "CP437");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1)) << "the C library cannot convert CP437";
  for (int byte = 0x20; byte <= 0xFF; ++byte) {
    if (byte == 0x7F) continue;
    SCOPED_TRACE("byte " + std::to_string(byte));
    EXPECT_EQ(static_cast<std::uint32_t>(cp437Glyph(static_cast<unsigned char>(byte))),
              static_cast<std::uint32_t>(iconvGlyph(cd, static_cast<unsigned char>(byte))));
  }
  iconv_close(cd);

  const char32_t controls[32] = {
      U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
      U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
      U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
      U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};
  for (int byte = 0; byte < 32; ++byte) {
    SCOPED_TRACE("control " + std::to_string(byte));
    EXPECT_EQ(static_cast<std::uint32_t>(cp437Glyph(static_cast<unsigned char>(byte))),
              static_cast<std::uint32_t>(controls[byte]));
  }
  EXPECT_EQ(static_cast<std::uint32_t>(cp437Glyph(0x7F)), 0x2302u);  // the house
}

TEST(Utf8, EncodesEachLengthUpToItsBoundaries) {
  struct Case {
    char32_t cp;
    std::string bytes;
  };
  const Case cases[] = {
      {U'\u0000', std::string(1, '\0')},
      {U'\u007F', "\x7F"},
      {U'\u0080', "\xC2\x80"},
      {U'\u07FF', "\xDF\xBF"},
      {U'\u0800', "\xE0\xA0\x80"},
      {U'\uFFFF', "\xEF\xBF\xBF"},
      {U'\U00010000', "\xF0\x90\x80\x80"},
      {U'\U0010FFFF', "\xF4\x8F\xBF\xBF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("U+" + std::to_string(static_cast<std::uint32_t>(c.cp)));
    EXPECT_EQ(utf8(c.cp), c.bytes);
    // And back: the screen shows the sequence as that one character.
    if (c.cp >= 0x80) {
      EXPECT_EQ(decodeForScreen(c.bytes), std::u32string(1, c.cp));
    }
  }
}

}  // namespace
}  // namespace qm
