#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"

namespace qm {
namespace {

using Keys = std::vector<std::string>;

struct DecodeCase {
  const char* name;
  std::string bytes;
  Keys keys;
};

TEST(KeyDecoder, BytesBecomeKeyTexts) {
  const DecodeCase cases[] = {
      {"letters and digits", "aZ5", {"a", "Z", "5"}},
      {"ENTER both ways", "\r\n", {keys::kEnter, keys::kEnter}},
      {"BACKSPACE both ways", "\x08\x7f", {keys::kBackspace, keys::kBackspace}},
      {"Ctrl-S and Ctrl-Q", "\x13\x11", {"\x13", "\x11"}},
      {"cursor keys in both modes", "\x1b[A\x1bOD", {keys::kUp, keys::kLeft}},
      {"function keys",
       "\x1bOP\x1b[21~\x1b[24~\x1b[[E",
       {keys::f(1), keys::f(10), keys::f(12), keys::f(5)}},
      {"editing keys",
       "\x1b[2~\x1b[3~\x1b[5~\x1b[6~\x1b[1~\x1b[4~",
       {keys::kInsert, keys::kDelete, keys::kPgUp, keys::kPgDn, keys::kHome, keys::kEnd}},
      {"a sequence of no key is dropped whole", "a\x1b[1;5Ab", {"a", "b"}},
      {"ESC alone", "\x1b", {keys::kEscape}},
      {"ESC before a letter", "\x1bx", {keys::kEscape, "x"}},
      {"ESC before ESC and a sequence", "\x1b\x1b[B", {keys::kEscape, keys::kDown}},
      {"a sequence cut short", "\x1b[1;", {keys::kEscape, "[", "1", ";"}},
      {"UTF-8 of two, three and four bytes",
       "\xc3\xa9\xe2\x94\x80\xf0\x9f\x98\x80",
       {"\xc3\xa9", "\xe2\x94\x80", "\xf0\x9f\x98\x80"}},
      {"a Latin-1 byte among ASCII", "caf\xe9 au", {"c", "a", "f", "\xe9", " ", "a", "u"}},
      {"a lead byte without its rest", "\xc3x", {"\xc3", "x"}},
      {"overlong form", "\xc0\xaf", {"\xc0", "\xaf"}},
      {"surrogate", "\xed\xa0\x80", {"\xed", "\xa0", "\x80"}},
      {"past U+10FFFF", "\xf4\x90\x80\x80", {"\xf4", "\x90", "\x80", "\x80"}},
      {"a character cut short at the end", "\xe2\x94", {"\xe2", "\x94"}},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decodeKeys(c.bytes), c.keys);
  }
}

// A key's bytes may come in more than one read: the decoder waits for the rest.
TEST(KeyDecoder, WaitsForTheRestOfASplitKey) {
  KeyDecoder d(commonKeySequences());
  d.feed("\x1b");
  EXPECT_FALSE(d.hasKey());
  EXPECT_TRUE(d.waitingForMore());
  d.feed("[");
  EXPECT_FALSE(d.hasKey());
  d.feed("A\xe2\x94");
  ASSERT_TRUE(d.hasKey());
  EXPECT_EQ(d.takeKey(), keys::kUp);
  EXPECT_FALSE(d.hasKey());
  d.feed("\x80");
  ASSERT_TRUE(d.hasKey());
  EXPECT_EQ(d.takeKey(), "\xe2\x94\x80");
  EXPECT_FALSE(d.waitingForMore());

  // Nothing more came: ESC is the key ESC.
  d.feed("\x1b");
  d.flush();
  ASSERT_TRUE(d.hasKey());
  EXPECT_EQ(d.takeKey(), keys::kEscape);
  EXPECT_FALSE(d.waitingForMore());
}

// The terminal's own sequences, from terminfo, come first.
TEST(KeyDecoder, TheTerminalsOwnSequencesComeFirst) {
  KeySequences own = {{"\x1b[11~", keys::kHome}};
  KeySequences common = commonKeySequences();
  own.insert(own.end(), common.begin(), common.end());
  EXPECT_EQ(decodeKeys("\x1b[11~\x1b[12~", own), (Keys{keys::kHome, keys::f(2)}));
}

}  // namespace
}  // namespace qm
