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

// A sequence of no key goes whole, so its bytes never reach a prompt as typed characters; a
// byte that cannot belong to one leaves ESC a key of its own and the rest as typed. Each
// range's first and last byte, and the bytes just outside it.
TEST(KeyDecoder, SequencesOfNoKeyAreDroppedWholeUpToTheirLastByte) {
  const DecodeCase cases[] = {
      {"ending in ~", "a\x1b[99~b", {"a", "b"}},
      {"ending in ~ with a modifier", "a\x1b[3;5~b", {"a", "b"}},
      {"with a ? parameter", "a\x1b[?1;2cb", {"a", "b"}},
      {"parameter 0, the first", "\x1b[0nb", {"b"}},
      {"an intermediate blank, the first", "\x1b[2 qb", {"b"}},
      {"intermediate /, the last", "\x1b[2/qb", {"b"}},
      {"final @, the first", "\x1b[1@b", {"b"}},
      {"final ~, the last", "\x1b[1;2~b", {"b"}},
      {"DEL is no final byte", "\x1b[1\x7f", {keys::kEscape, "[", "1", keys::kBackspace}},
      {"a control byte is no final byte", "\x1b[1\x1f", {keys::kEscape, "[", "1", "\x1f"}},
      {"ESC O and a letter", "a\x1bOxb", {"a", "b"}},
      {"ESC O @, the first", "\x1bO@b", {"b"}},
      {"ESC O ~, the last", "\x1bO~b", {"b"}},
      {"ESC O ?, below the first", "\x1bO?", {keys::kEscape, "O", "?"}},
      {"ESC O DEL, past the last", "\x1bO\x7f", {keys::kEscape, "O", keys::kBackspace}},
      {"keypad ENTER without the terminal's own", "\x1bOM", {keys::kEnter}},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decodeKeys(c.bytes), c.keys);
  }
}

TEST(KeyDecoder, UTF8IsTakenWholeUpToItsLimits) {
  const DecodeCase cases[] = {
      {"the lowest lead of two", "\xc2\x80", {"\xc2\x80"}},
      {"below it: overlong", "\xc1\x80", {"\xc1", "\x80"}},
      {"the highest continuation", "\xc3\xbf", {"\xc3\xbf"}},
      {"past it", "\xc3\xc0", {"\xc3", "\xc0"}},
      {"the lowest of three", "\xe0\xa0\x80", {"\xe0\xa0\x80"}},
      {"overlong of three", "\xe0\x9f\x80", {"\xe0", "\x9f", "\x80"}},
      {"the last before the surrogates", "\xed\x9f\xbf", {"\xed\x9f\xbf"}},
      {"the lowest of four", "\xf0\x90\x80\x80", {"\xf0\x90\x80\x80"}},
      {"overlong of four", "\xf0\x8f\x80\x80", {"\xf0", "\x8f", "\x80", "\x80"}},
      {"U+10FFFF", "\xf4\x8f\xbf\xbf", {"\xf4\x8f\xbf\xbf"}},
      {"a lead past F4", "\xf5\x80\x80\x80", {"\xf5", "\x80", "\x80", "\x80"}},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decodeKeys(c.bytes), c.keys);
  }
}

// A sequence of no key split over two reads is still dropped whole.
TEST(KeyDecoder, WaitsForTheRestOfASplitSequenceOfNoKey) {
  KeyDecoder d(commonKeySequences());
  d.feed("\x1b[?1;");
  EXPECT_FALSE(d.hasKey());
  EXPECT_TRUE(d.waitingForMore());
  d.feed("2c");
  EXPECT_FALSE(d.hasKey());
  EXPECT_FALSE(d.waitingForMore());
  // Also where no sequence of a key starts with ESC O to hold it back.
  for (const KeySequences& known : {commonKeySequences(), KeySequences{}}) {
    KeyDecoder o(known);
    o.feed("\x1bO");
    EXPECT_TRUE(o.waitingForMore());
    o.feed("x");
    EXPECT_FALSE(o.hasKey());
    EXPECT_FALSE(o.waitingForMore());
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

// Sequences that share their first bytes: the longest the bytes begin with is the key, the
// first given of the same bytes wins, and bytes that begin a longer one wait for the rest.
TEST(KeyDecoder, TheLongestKnownSequenceAtTheFrontIsTheKey) {
  const KeySequences known = {{"\x1b[1~", "one~"},
                              {"\x1b[1", "one"},
                              {"\x1b[1;5A", "one;5A"},
                              {"\x1b[1~", "again"},
                              {"\x1bz", "z"}};
  struct Case {
    const char* name;
    std::string bytes;
    Keys keys;
    bool waiting;
  };
  const Case cases[] = {
      {"longest of three", "\x1b[1~", {"one~"}, false},
      {"longest, six bytes", "\x1b[1;5A", {"one;5A"}, false},
      {"front of two longer", "\x1b[1", {}, true},
      {"front of one longer", "\x1b[1;5", {}, true},
      {"shorter, then a character", "\x1b[1x", {"one", "x"}, false},
      {"past the longer one", "\x1b[1;5B", {"one", ";", "5", "B"}, false},
      {"two bytes", "\x1bz", {"z"}, false},
      {"two bytes of no key", "\x1by", {keys::kEscape, "y"}, false},
  };
  for (const Case& c : cases) {
    KeyDecoder d(known);
    d.feed(c.bytes);
    Keys got;
    while (d.hasKey()) got.push_back(d.takeKey());
    EXPECT_EQ(got, c.keys) << c.name;
    EXPECT_EQ(d.waitingForMore(), c.waiting) << c.name;
  }
}

}  // namespace
}  // namespace qm
