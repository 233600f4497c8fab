/*
 * Checks that the bytes of a world file are read as the server's C code would take them, from
 * cutting lines into buffer-sized pieces up to the wording of a warning. The tests go up in
 * layers: a LineReader hands out pieces, a TextReader draws on that same LineReader and leaves it
 * behind the closing tilde, and the scanning functions take single lines apart. Index names, vnum
 * order, control bytes and quoting are tested on plain strings of their own. Many tests walk a
 * table of cases, so a new edge case is usually one more row. No test opens a file: the input
 * stands in the test itself.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "worldfile/diagnostic.h"
#include "worldfile/line_reader.h"
#include "worldfile/scan.h"
#include "worldfile/text_lines.h"
#include "worldfile/world_index.h"

namespace qm::worldfile {
namespace {

struct ReadPiece {
  // An owned copy, because callers pass temporary strings to piecesOf, and those are gone by the
  // time the pieces are compared.
  std::string bytes;
  int line;
  // True when the line goes on in the next piece, which happens when the buffer filled before the
  // LF was reached.
  bool split;
};

// Reads until piece() returns false and keeps what it saw. One Piece is filled again on each turn,
// so its contents must be copied out before the next call.
std::vector<ReadPiece> piecesOf(std::string_view bytes, std::size_t buffer) {
  LineReader in(bytes);
  std::vector<ReadPiece> out;
  Piece p;
  while (in.piece(buffer, p)) out.push_back({std::string(p.bytes), p.line, p.split});
  return out;
}

TEST(LineReader, CutsPiecesWhereTheBuffersFill) {
  struct Case {
    const char* what;
    // The size as fgets counts it, with one byte kept for the closing NUL: a buffer of n gives
    // pieces of at most n - 1 bytes, so the numeric buffer yields 255 and the text buffer 511.
    std::size_t buffer;
    std::size_t length;               // of the line before its LF
    std::vector<std::size_t> pieces;  // the pieces' sizes
    bool firstSplit;
  };
  // The sizes follow from the line with its LF. A length of 1100 makes 1101 bytes, cut into 511 +
  // 511 + 79. At 255 the buffer is full just before the LF, which then comes alone as a piece of
  // one byte.
  const Case cases[] = {
      {"a numeric line that fills the buffer with its LF", kNumericBuffer, 254, {255}, false},
      {"one byte more: the LF is a piece of its own", kNumericBuffer, 255, {255, 1}, true},
      {"two bytes more", kNumericBuffer, 256, {255, 2}, true},
      {"a text line that fills its buffer", kTextBuffer, 510, {511}, false},
      {"a text line one byte longer", kTextBuffer, 511, {511, 1}, true},
      {"a text line of three pieces", kTextBuffer, 1100, {511, 511, 79}, true},
  };
  for (const Case& c : cases) {
    const std::string line = std::string(c.length, 'x') + "\n";
    // The second line shows that reading picks up cleanly after a split line and that the line
    // number goes up once per LF, not once per piece.
    const std::vector<ReadPiece> got = piecesOf(line + "next\n", c.buffer);
    // ASSERT rather than EXPECT, since the loop below indexes got by the expected pieces and would
    // run past its end if there were fewer.
    ASSERT_EQ(got.size(), c.pieces.size() + 1) << c.what;
    std::string joined;
    for (std::size_t i = 0; i < c.pieces.size(); ++i) {
      EXPECT_EQ(got[i].bytes.size(), c.pieces[i]) << c.what << ", piece " << i;
      EXPECT_EQ(got[i].line, 1) << c.what;
      // Every piece of the line but its last is marked split: for three pieces that is true, true,
      // false.
      EXPECT_EQ(got[i].split, i + 1 < c.pieces.size()) << c.what << ", piece " << i;
      joined += got[i].bytes;
    }
    // Joined again, the pieces give the line byte for byte, so no byte is lost or read twice at a
    // cut.
    EXPECT_EQ(joined, line) << c.what;
    EXPECT_EQ(got.front().split, c.firstSplit) << c.what;
    EXPECT_EQ(got.back().bytes, "next\n") << c.what;
    EXPECT_EQ(got.back().line, 2) << c.what;
  }
}

TEST(LineReader, AFileWithoutItsLastLineEnd) {
  // The last line ends with the file: a full buffer there splits nothing.
  const std::vector<ReadPiece> exact = piecesOf("a\n" + std::string(255, 'y'), kNumericBuffer);
  ASSERT_EQ(exact.size(), 2u);
  EXPECT_FALSE(exact[1].split);
  EXPECT_EQ(exact[1].line, 2);
  // 256 bytes with no LF are one more than a piece holds: 255 come first and are marked split, and
  // the last y follows as a piece that the end of the file closes.
  const std::vector<ReadPiece> over = piecesOf("a\n" + std::string(256, 'y'), kNumericBuffer);
  ASSERT_EQ(over.size(), 3u);
  EXPECT_TRUE(over[1].split);
  EXPECT_EQ(over[2].bytes, "y");
  EXPECT_FALSE(over[2].split);

  LineReader in("a\nb");
  Piece p;
  while (in.piece(kNumericBuffer, p)) {
  }
  EXPECT_EQ(in.lastLine(), 2);
  LineReader ended("a\nb\n");
  while (ended.piece(kNumericBuffer, p)) {
  }
  EXPECT_EQ(ended.lastLine(), 2);
  EXPECT_EQ(LineReader("").lastLine(), 1);
}

TEST(LineReader, SeesWhatTheCStringHoldsUpToANul) {
  // The length is given because a view made from the bare literal would stop at the NUL. The piece
  // keeps its 7 bytes, while visible() ends where a C string would.
  LineReader in(std::string_view("ab\0cd\r\n", 7));
  Piece p;
  ASSERT_TRUE(in.piece(kNumericBuffer, p));
  EXPECT_TRUE(p.hasNul());
  EXPECT_EQ(p.visible(), "ab");
  EXPECT_EQ(p.bytes.size(), 7u);
  // Taking the line end off removes the LF and the whole run of CRs before it, not just one CR.
  EXPECT_EQ(withoutLineEnd("12 3\r\r\n"), "12 3");
}

TEST(LineReader, GetLineSkipsBlankAndCommentLinesOnly) {
  const std::string bytes =
      "* a comment\n"
      "\n"
      "\r\n"
      "*\n"
      " 1 2\r\n"  // a blank first, then numbers: the server reads it
      "3\n";
  LineReader in(bytes);
  std::string_view text;
  Piece raw;
  std::vector<int> skipped;
  // The callback is handed each line passed over, here 1 to 4, before the numeric line comes back.
  // A line of CR LF alone counts as blank, and so does a bare star as a comment.
  ASSERT_TRUE(in.numericLine(text, raw, [&](const Piece& s) { skipped.push_back(s.line); }));
  // The line end is gone but the leading blank stays, so positions in text still match those in
  // the file's line.
  EXPECT_EQ(text, " 1 2");
  EXPECT_EQ(raw.line, 5);
  EXPECT_EQ(skipped, (std::vector<int>{1, 2, 3, 4}));
  ASSERT_TRUE(in.numericLine(text, raw));
  EXPECT_EQ(text, "3");
  EXPECT_FALSE(in.numericLine(text, raw));
}

TEST(LineReader, KnowsTheLineItStandsIn) {
  const std::string bytes = std::string(300, 'z') + "\r\r\n" + "next\r\n";
  LineReader in(bytes);
  Piece p;
  ASSERT_TRUE(in.piece(kNumericBuffer, p));
  EXPECT_EQ(in.restOfLine(), std::string(45, 'z') + "\r\r");
  EXPECT_FALSE(in.lineEndsHere());
  EXPECT_EQ(in.currentLine().size(), 301u);  // one CR goes with the line end
  const LineReader::Mark inside = in.mark();
  ASSERT_TRUE(in.piece(kNumericBuffer, p));
  EXPECT_EQ(p.bytes, std::string(45, 'z') + "\r\r\n");
  EXPECT_TRUE(in.atLineStart());
  EXPECT_EQ(in.line(), 2);
  EXPECT_EQ(in.currentLine(), "next");
  in.rewind(inside);
  EXPECT_EQ(in.line(), 1);
  EXPECT_FALSE(in.atLineStart());

  LineReader ending("abc\r\r\n");
  // A buffer of 4 takes three bytes and so stops right before the line end. With nothing but CRs
  // and the LF left, lineEndsHere() is true even though those bytes are still unread.
  ASSERT_TRUE(ending.piece(4, p));  // "abc"
  EXPECT_TRUE(ending.lineEndsHere());
  EXPECT_EQ(ending.rest(), "\r\r\n");
}

TEST(LineReader, ALineOfMegabytesCostsNoMoreThanItsPieces) {
  // Each piece looks no further than its buffer: reading a long line is linear in it, where
  // looking for the line's end from every piece would take minutes.
  const std::string bytes = "#1\n" + std::string(16u << 20, 'a') + "\n$\n";
  // A steady clock does not jump when the system time is set, so the measured span can't be bent
  // by that.
  const auto start = std::chrono::steady_clock::now();
  LineReader in(bytes);
  Piece p;
  std::size_t pieces = 0, read = 0;
  while (in.piece(kNumericBuffer, p)) {
    ++pieces;
    read += p.bytes.size();
  }
  const auto spent = std::chrono::steady_clock::now() - start;
  // The byte count comes first: a reader that was quick because it skipped part of the line would
  // fail here. The sum is 3 + 16777216 + 1 + 2 bytes.
  EXPECT_EQ(read, bytes.size());
  // The # line, the full pieces, the line's last piece with its LF, and the $ line.
  EXPECT_EQ(pieces, 1 + (16u << 20) / 255 + 1 + 1);
  // A wide bound, meant to tell linear reading from quadratic: 16777216 letters are 65793 full
  // pieces with one letter over, and searching to the line's end from each of them would read the
  // line thousands of times.
  EXPECT_LT(spent, std::chrono::seconds(1));
}

TEST(TextReader, ReadsATextUpToItsFirstTilde) {
  const std::string bytes = "first line\r\nsecond~ and more\n#3001\n";
  const std::string file2 = "x\n" + bytes;  // the text starts on line 2
  LineReader file(file2);
  Piece skip;
  file.piece(kNumericBuffer, skip);
  TextReader text(file);
  EXPECT_EQ(text.line(), 2);
  TextPiece p;
  ASSERT_TRUE(text.next(p));
  EXPECT_FALSE(p.closes());
  EXPECT_EQ(p.kept(), "first line\r");
  // 11 kept bytes, the CR among them, plus the server's CR LF make 13.
  EXPECT_EQ(p.serverLength(), 13u);  // its LF made CR LF
  EXPECT_EQ(p.dropped(), "");
  ASSERT_TRUE(text.next(p));
  ASSERT_TRUE(p.closes());
  EXPECT_EQ(p.kept(), "second");
  // The closing piece gets no line end from the server, so its length is just the 6 bytes before
  // the tilde.
  EXPECT_EQ(p.serverLength(), 6u);
  EXPECT_EQ(p.dropped(), " and more");
  EXPECT_EQ(p.piece.line, 3);
  // What follows the tilde on its line was read as part of the closing piece, so the next read
  // from the file starts at the following line.
  ASSERT_TRUE(file.piece(kNumericBuffer, skip));
  EXPECT_EQ(skip.bytes, "#3001\n");
}

TEST(TextReader, LongLinesAndNulBytesAsTheServerSeesThem) {
  {
    // 510 bytes and the LF fill the buffer: one piece; a byte more and the LF comes alone.
    const std::string full = std::string(510, 't') + "\n~\n";
    LineReader in(full);
    TextReader text(in);
    TextPiece p;
    ASSERT_TRUE(text.next(p));
    EXPECT_FALSE(p.piece.split);
    // 510 letters and the LF, which the server turns into two bytes: 512.
    EXPECT_EQ(p.serverLength(), 512u);
    ASSERT_TRUE(text.next(p));
    EXPECT_TRUE(p.closes());
  }
  {
    const std::string over = std::string(511, 't') + "\n~\n";
    LineReader in(over);
    TextReader text(in);
    TextPiece p;
    ASSERT_TRUE(text.next(p));
    EXPECT_TRUE(p.piece.split);
    EXPECT_EQ(p.kept().size(), 510u);  // the server's CR LF goes over the last byte read
    ASSERT_TRUE(text.next(p));
    // The LF that did not fit is a piece of its own. It keeps nothing, yet still adds a CR LF, so
    // one line of the file becomes two line breaks in the server's text.
    EXPECT_EQ(p.piece.bytes, "\n");
    EXPECT_EQ(p.kept(), "");
    EXPECT_EQ(p.serverLength(), 2u);
  }
  {
    // A NUL hides the rest of the piece, a ~ behind it too; a piece that starts with one
    // has no last byte for the server's line end: it stands as a bare line break.
    LineReader in(std::string_view("ab\0~\n\0~\nc~\n", 11));
    TextReader text(in);
    TextPiece p;
    ASSERT_TRUE(text.next(p));
    EXPECT_FALSE(p.closes());
    EXPECT_EQ(p.seen, "ab");
    // Only a and b are seen, and since no LF is seen after them, CR LF goes over the b: one byte
    // kept and two added make 3.
    EXPECT_EQ(p.serverLength(), 3u);
    ASSERT_TRUE(text.next(p));
    EXPECT_FALSE(p.closes());
    EXPECT_EQ(p.kept(), "");
    EXPECT_EQ(p.serverLength(), 1u);
    ASSERT_TRUE(text.next(p));
    EXPECT_TRUE(p.closes());
    EXPECT_EQ(p.kept(), "c");
  }
  {
    const std::string open = "no end\n";
    LineReader in(open);
    TextReader text(in);
    TextPiece p;
    ASSERT_TRUE(text.next(p));
    // Without a tilde the text runs to the end of the file. next() then returns false, and no
    // piece has reported closes(), which is how a caller can tell an unclosed text.
    EXPECT_FALSE(text.next(p));
  }
}

TEST(Numbers, AsStrtolAndAtoiTakeThem) {
  struct Case {
    const char* text;
    std::int64_t value;
    std::size_t used;
    int atoi;
  };
  // value is the 64-bit result, clamped at both ends, and atoi is its low 32 bits. 4294967297 is
  // 2^32 + 1 and gives 1; INT64_MAX has all its low bits set and gives -1; INT64_MIN has none set
  // and gives 0. A sign without a digit uses no bytes at all, so used is 0 there and not 1.
  const Case cases[] = {
      {"2.5", 2, 1, 2},
      {"1E+08", 1, 1, 1},
      {" \t-12abc", -12, 5, -12},
      {"+7", 7, 2, 7},
      {"+", 0, 0, 0},
      {"- 3", 0, 0, 0},
      {"abc", 0, 0, 0},
      {"", 0, 0, 0},
      {"2147483647", 2147483647, 10, 2147483647},
      {"2147483648", 2147483648, 10, INT_MIN},
      {"-2147483648", -2147483648LL, 11, INT_MIN},
      {"-2147483649", -2147483649LL, 11, INT_MAX},
      {"4294967297", 4294967297LL, 10, 1},
      {"9223372036854775807", INT64_MAX, 19, -1},
      {"9223372036854775808", INT64_MAX, 19, -1},
      {"-9223372036854775808", INT64_MIN, 20, 0},
      {"-9223372036854775809", INT64_MIN, 20, 0},
      {"99999999999999999999999", INT64_MAX, 23, -1},
  };
  for (const Case& c : cases) {
    // A start value that no case expects, so a call that leaves used unset fails the check.
    std::size_t used = 99;
    EXPECT_EQ(strtolValue(c.text, &used), c.value) << c.text;
    EXPECT_EQ(used, c.used) << c.text;
    EXPECT_EQ(atoiValue(c.text), c.atoi) << c.text;
  }
}

TEST(Numbers, PercentDStoresTheLow32Bits) {
  struct Case {
    const char* text;
    int value;
    bool overflow;
  };
  const Case cases[] = {
      {"2147483647", INT_MAX, false},  {"2147483648", INT_MIN, true},
      {"-2147483648", INT_MIN, false}, {"-2147483649", INT_MAX, true},
      {"4294967296", 0, true},
  };
  for (const Case& c : cases) {
    Scanner sc(c.text);
    int v = 12345;
    // Starts as the opposite of what is expected, so the test passes only if integer() writes the
    // flag in both directions.
    bool over = !c.overflow;
    ASSERT_TRUE(sc.integer(v, over)) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
    EXPECT_EQ(over, c.overflow) << c.text;
  }
  Scanner none("x");
  int v = 0;
  bool over = false;
  EXPECT_FALSE(none.integer(v, over));
  // A failed conversion leaves the position where it was, so the caller can try something else at
  // the same place.
  EXPECT_EQ(none.pos(), 0u);
}

TEST(Scanner, ConversionsAsSscanfMakesThem) {
  Scanner sc("  abc\tS 12x");
  std::string_view w;
  ASSERT_TRUE(sc.word(w));
  EXPECT_EQ(w, "abc");
  char c = 0;
  // Unlike a bare %c, character() skips the tab before the S.
  ASSERT_TRUE(sc.character(c));
  EXPECT_EQ(c, 'S');
  std::int64_t n = 0;
  std::string_view digits;
  ASSERT_TRUE(sc.number(n, digits));
  EXPECT_EQ(n, 12);
  EXPECT_EQ(digits, "12");
  // A literal that does not match takes nothing, which is why the x is still there for the next
  // call.
  EXPECT_FALSE(sc.literal('+'));
  EXPECT_TRUE(sc.literal('x'));
  EXPECT_TRUE(sc.atEnd());
  EXPECT_FALSE(sc.word(w));
  EXPECT_FALSE(sc.character(c));
}

TEST(ScanLine, StopsWhereSscanfStops) {
  struct Case {
    const char* line;
    const char* format;
    std::vector<long long> values;
    // The offset at which scanning stopped. Blanks skipped before a failing %d count as read:
    // three blanks alone give 3.
    std::size_t stop;
    // True only when a conversion found no more text. A line whose last byte was used by a format
    // that is itself done, such as the first case, gives false.
    bool endOfLine;
  };
  // A blank in the format takes any run of blanks, none included, so the trailing one in the last
  // case moves stop to 8. A letter in the format must match at once: after the 1 of "1 d8+3"
  // stands a blank, so scanning stops at 1.
  const Case cases[] = {
      {"1 2 3", "%d %d %d", {1, 2, 3}, 5, false},
      {"1 2.5 3", "%d %d %d", {1, 2}, 3, false},  // %d ends at the point; the next fails there
      {"1 2", "%d %d %d", {1, 2}, 3, true},       // the line ran out
      {"   ", "%d", {}, 3, true},
      {"#3001x", "#%d", {3001}, 5, false},
      {"3001", "#%d", {}, 0, false},  // the literal does not match
      {"1d8+3", "%dd%d+%d", {1, 8, 3}, 5, false},
      {"1 d8+3", "%dd%d+%d", {1}, 1, false},  // no blank in the format: no blank skipped
      {"  7  8  ", " %d %d ", {7, 8}, 8, false},
  };
  for (const Case& c : cases) {
    const ScanResult r = scanLine(c.line, c.format);
    std::vector<long long> got;
    for (const Scanned& s : r.fields) got.push_back(s.value);
    EXPECT_EQ(got, c.values) << c.line << " / " << c.format;
    EXPECT_EQ(r.stop, c.stop) << c.line << " / " << c.format;
    EXPECT_EQ(r.endOfLine, c.endOfLine) << c.line << " / " << c.format;
  }
  const ScanResult flags = scanLine(" 5 ab 1c", " %d %s %s");
  ASSERT_EQ(flags.fields.size(), 3u);
  EXPECT_EQ(flags.fields[1].text, "ab");
  // Offsets into the line, with end one past the last byte: 1c takes up 6 and 7.
  EXPECT_EQ(flags.fields[2].begin, 6u);
  EXPECT_EQ(flags.fields[2].end, 8u);
  const ScanResult wide = scanLine("2147483647 2147483648", "%d %d");
  ASSERT_EQ(wide.fields.size(), 2u);
  EXPECT_FALSE(wide.fields[0].overflow);
  EXPECT_TRUE(wide.fields[1].overflow);
  // The field keeps the full 64-bit value beside the overflow flag, so a message can show the
  // number as written and not what %d would store.
  EXPECT_EQ(wide.fields[1].value, 2147483648LL);
}

// The result is filled in place, so each call has to clear the fields and the endOfLine of the
// call before. The second line is shorter and the third resets the flag, to catch either being
// left over.
TEST(ScanLine, AReusedResultHoldsOnlyTheLastLine) {
  ScanResult r;
  scanLine("1 2 3", "%d %d %d", r);
  scanLine("9", "%d %d", r);
  ASSERT_EQ(r.fields.size(), 1u);
  EXPECT_EQ(r.fields[0].value, 9);
  EXPECT_TRUE(r.endOfLine);
  scanLine("4", "%d", r);
  EXPECT_FALSE(r.endOfLine);
}

TEST(Words, WhatAWordTheServerWantedAsANumberIs) {
  struct Case {
    const char* word;
    NumberShape shape;
  };
  // A plain whole number is "other" too: the shapes name just those spellings that a %d would cut
  // short. 1E has no digits after the E and so is no exponent.
  const Case cases[] = {
      {"2.5", NumberShape::fraction},    {"-.5", NumberShape::fraction},
      {"5.", NumberShape::fraction},     {"1E+08", NumberShape::exponent},
      {"2.5e-3", NumberShape::exponent}, {"1E", NumberShape::other},
      {".", NumberShape::other},         {"abc", NumberShape::other},
      {"2.5x", NumberShape::other},      {"12", NumberShape::other},
  };
  for (const Case& c : cases) EXPECT_EQ(numberShape(c.word), c.shape) << c.word;
  // Offset 4 is the point inside 3.5, where a %d would have stopped. wordAt goes back to the start
  // of the word, and an offset past the end gives an empty word.
  EXPECT_EQ(wordAt("12 3.5 x", 4), "3.5");
  EXPECT_EQ(wordAt("12", 9), "");
  EXPECT_TRUE(hasNonBlank(" \t x"));
  EXPECT_FALSE(hasNonBlank(" \t\r\n\v\f"));
}

TEST(FlagWords, AsAsciiflagConvTurnsThemIntoBits) {
  struct Case {
    const char* word;
    std::uint64_t bits;
    bool digitsOnly;
    const char* wrapped;
    const char* ignored;
  };
  // a to z are bits 0 to 25 and A to Z go on from 26, taken modulo 32. L would be 37 and lands on
  // 5, Z would be 51 and lands on 19; wrapped lists each such letter once, however often it
  // occurs. A word of digits alone is the number itself, kept in 64 bits, so 4294967296 does not
  // become 0.
  const Case cases[] = {
      {"a", 1, false, "", ""},
      {"z", 1u << 25, false, "", ""},
      {"A", 1u << 26, false, "", ""},
      {"F", 1ull << 31, false, "", ""},
      {"G", 1, false, "G", ""},  // the shift wraps at 32: G is a again
      {"LZL", 1u << 5 | 1u << 19, false, "LZ", ""},
      {"abno", 1 | 2 | 1u << 13 | 1u << 14, false, "", ""},
      {"a1", 1, false, "", ""},  // digits among letters count for nothing
      {"a-b-", 3, false, "", "-"},
      {"0", 0, true, "", ""},
      {"8193", 8193, true, "", ""},
      {"4294967295", 4294967295u, true, "", ""},
      {"4294967296", 4294967296u, true, "", ""},
      {"-1", 0, false, "", "-"},
  };
  for (const Case& c : cases) {
    const FlagWord w = flagWord(c.word);
    EXPECT_EQ(w.bits, c.bits) << c.word;
    EXPECT_EQ(w.digitsOnly, c.digitsOnly) << c.word;
    EXPECT_EQ(w.wrapped, c.wrapped) << c.word;
    EXPECT_EQ(w.ignored, c.ignored) << c.word;
  }
  const FlagWord huge = flagWord("99999999999999999999");
  // A number too large for 64 bits stops at the maximum instead of wrapping.
  EXPECT_EQ(huge.number, INT64_MAX);
  EXPECT_TRUE(flagWord("a1").digits);
  EXPECT_TRUE(flagWord("a1").letters);
  EXPECT_FALSE(flagWord("123").letters);
  EXPECT_EQ(flagBit('F'), 31);
  EXPECT_EQ(flagBit('G'), 0);
  // -1 marks a character that is no flag letter; 0 would not do, as that is the bit of a.
  EXPECT_EQ(flagBit('0'), -1);
  EXPECT_EQ(flagBit('~'), -1);
}

TEST(WorldIndex, NamesTheFilesUpToTheDollarLine) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> names;
  };
  // Names are parted by any blanks, and a word that starts with $ ends the list even behind a
  // name. The Ctrl-Z literal is cut in two because \x takes every hex digit that follows and would
  // swallow the 31.
  const Case cases[] = {
      {"LF lines", "30.obj\n31.obj\n$\n", {"30.obj", "31.obj"}},
      {"CR LF lines and an empty one", "30.obj\r\n\r\n31.obj\r\n$\r\n", {"30.obj", "31.obj"}},
      {"nothing after the $ counts", "30.obj\n$\n99.obj\n", {"30.obj"}},
      {"a line that starts with $", "30.obj\n$~\n31.obj\n", {"30.obj"}},
      {"no $ and no last line end", "30.obj\n31.obj", {"30.obj", "31.obj"}},
      {"a Ctrl-Z ends the file",
       "30.obj\n\x1a"
       "31.obj\n",
       {"30.obj"}},
      {"a line of blanks and blanks about a name",
       "  30.obj \t\n \n31.obj\n$\n",
       {"30.obj", "31.obj"}},
      {"two names on a line", "30.obj 31.obj\n$\n", {"30.obj", "31.obj"}},
      {"a $ after a name on its line", "30.obj $\n31.obj\n", {"30.obj"}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(indexNames(c.bytes), c.names) << c.what;
}

TEST(WorldIndex, SaysTheLineEachNameStandsOn) {
  const std::vector<IndexEntry> got = indexEntries("30.obj\r\n\n  31.obj 32.obj\n\t\n33.obj\n$\n");
  // Must hold before the loop, which indexes the four expected entries by the size of got.
  ASSERT_EQ(got.size(), 4u);
  const std::pair<const char*, int> expected[] = {
      {"30.obj", 1}, {"31.obj", 3}, {"32.obj", 3}, {"33.obj", 5}};
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].name, expected[i].first);
    EXPECT_EQ(got[i].line, expected[i].second) << got[i].name;
  }
}

TEST(VnumOrder, SaysWhereEachVnumStandsAcrossFiles) {
  VnumOrder order;
  {
    // The order keeps the names: a name that is gone by the next file is still there.
    const std::string first = "30.mob";
    EXPECT_TRUE(order.place(3000, first, 1).rises());
    EXPECT_TRUE(order.place(3005, first, 20).rises());
  }
  // 3001 comes after 3005, so it does not rise. Here the previous and the highest are the same
  // entry; they part once a second vnum is placed out of order.
  const VnumOrder::Verdict back = order.place(3001, "31.mob", 1);
  EXPECT_FALSE(back.rises());
  ASSERT_TRUE(back.previous && back.highest);
  EXPECT_EQ(back.previous->vnum, 3005);
  EXPECT_EQ(back.previous->file, "30.mob");
  EXPECT_EQ(back.previous->line, 20);
  EXPECT_EQ(back.highest->vnum, 3005);
  EXPECT_FALSE(back.same);

  // Below the highest again: the previous entry is the one just placed, the highest stays.
  const VnumOrder::Verdict again = order.place(3000, "31.mob", 9);
  EXPECT_FALSE(again.rises());
  EXPECT_EQ(again.previous->vnum, 3001);
  EXPECT_EQ(again.previous->file, "31.mob");
  EXPECT_EQ(again.highest->vnum, 3005);
  ASSERT_TRUE(again.same);
  EXPECT_EQ(again.same->file, "30.mob");
  EXPECT_EQ(again.same->line, 1);

  // The same as the highest does not rise; one above it does.
  EXPECT_FALSE(order.place(3005, "31.mob", 12).rises());
  const VnumOrder::Verdict up = order.place(3006, "31.mob", 15);
  EXPECT_TRUE(up.rises());
  EXPECT_EQ(up.previous->vnum, 3005);
  EXPECT_FALSE(up.same);
  // A vnum placed only out of order is not among the rising ones.
  EXPECT_FALSE(order.place(3001, "32.mob", 1).same);
}

struct ControlCase {
  const char* what;
  // A std::string with its length, since some cases hold a NUL that would end a C string.
  std::string text;
  int line;           // where the first control stands (the text from line 10); 0: clean
  const char* words;  // a part of the warning
};

// The cases stand in pairs on both sides of each border: 0x1F and the blank, ~ and DEL, U+009F and
// U+00A0. 0x9B is a control only when it stands alone, not as the last byte of a UTF-8 character.
// Where a hex digit follows an escape, the literal is split or joined with +, or the escape would
// take that digit in.
const ControlCase kControls[] = {
    {"printable ASCII and a tab", "A lantern\tof brass, {worn} ~!", 0, ""},
    {"UTF-8 letters and a no-break space",
     "caf\xC3\xA9\xC2\xA0"
     "au lait",
     0, ""},
    {"LF line breaks", "one\ntwo\n", 0, ""},
    {"CR LF line breaks", "one\r\ntwo\r\n", 0, ""},
    {"a CR LF line read from a CR LF file", "one\r\r\ntwo", 0, ""},
    {"a space, the first printable byte", " ", 0, ""},
    {"US, the last C0 byte", "a\x1F", 10, "US (0x1F), a control byte"},
    {"SOH, the first C0 byte after NUL", "\x01", 10, "SOH (0x01)"},
    {"ESC of a colour sequence", "a \x1B[1;31mred\x1B[0m lamp", 10,
     "ESC (0x1B) and 1 more control byte: the server keeps them and sends them"},
    {"BEL", "ring\a", 10, "BEL (0x07), a control byte: the server keeps it and sends it"},
    {"DEL", "rub\x7F", 10, "DEL (0x7F)"},
    {"~, the last printable byte", "\x7E", 0, ""},
    {"a CR inside a line", "over\rwrite", 10, "CR (0x0D)"},
    {"a CR at the end of the text", "end\r", 10, "CR (0x0D)"},
    {"VT and FF", "a\vb\fc", 10, "VT (0x0B) and 1 more"},
    {"U+0080, the first C1", "\xC2\x80", 10, "U+0080 (0xC2 0x80)"},
    {"U+009F, the last C1", "\xC2\x9F", 10, "U+009F (0xC2 0x9F)"},
    {"CSI in UTF-8",
     "\xC2\x9B"
     "31m",
     10, "U+009B"},
    {"U+00A0 is past the C1 controls", "\xC2\xA0", 0, ""},
    {"a lone 0x9B, CSI to a terminal of 8-bit controls", "\x9B", 10, "CSI (0x9B)"},
    {"a lone 0x9B far into a long line",
     "a lantern of brass, worn\x9B"
     "2J",
     10, "CSI (0x9B)"},
    {"0x9B after a whole UTF-8 letter", "caf\xC3\xA9\x9B", 10, "CSI (0x9B)"},
    {"0x9B ending a two-byte letter",
     "\xC3\x9B"
     "tre and more letters",
     0, ""},
    {"0x9B ending a three-byte character",
     "a quote \xE2\x80\x9B"
     "here",
     0, ""},
    {"0x9B ending a four-byte character",
     "\xF0\x9F\x8E\x9B"
     " more",
     0, ""},
    {"on the third line", "one\ntwo\nth\x1Bree\n", 12, "ESC"},
    {"three lines of CR LF", "one\r\ntwo\r\nth\x1Bree", 12, "ESC"},
    {"after a NUL on its line, never sent", std::string("a\0\x1B", 3) + "b", 0, ""},
    {"after a NUL, on the next line", std::string("a\0\x1B\n\x07", 5), 11, "BEL"},
};

TEST(ControlBytes, FoundWhereATerminalWouldTakeThemAsCommands) {
  for (const ControlCase& c : kControls) {
    SCOPED_TRACE(c.what);
    const std::optional<ControlByte> found = firstControlByte(c.text, 10);
    if (c.line == 0) {
      // gtest evaluates the streamed part only when the check fails, that is when found holds a
      // value, so reading through it here is sound for a clean text too.
      EXPECT_FALSE(found) << found->text;
      continue;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(found->line, c.line);
    EXPECT_NE(found->text.find(c.words), std::string::npos) << found->text;
    EXPECT_TRUE(found->text.starts_with("holds ")) << found->text;
    EXPECT_NE(found->text.find("to players' terminals as"), std::string::npos) << found->text;
  }
}

TEST(ControlBytes, ATextFromNoFileHasNoLine) {
  // A first line of 0 stands for no file, and lines are then not counted: the ESC is on the second
  // line and still gives 0, not 1.
  const std::optional<ControlByte> found = firstControlByte("one\ntwo\x1B", 0);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->line, 0);
  EXPECT_EQ(found->text,
            "holds ESC (0x1B), a control byte: the server keeps it and sends it to players' "
            "terminals as it is");
}

// What a problem shows of a file's bytes: forty characters at most, "..." when more were there,
// a UTF-8 character counted as one, and every byte a terminal would act on as \xNN.
TEST(QuotedBytes, ShowFortyCharactersAndSayWhenThereWereMore) {
  const std::string e = "\xC3\xA9";  // é, two bytes, one character
  const struct {
    std::string bytes;
    // The whole result with its quotes. 39 letters and an é are 41 bytes but 40 characters, so
    // nothing is cut; one more z brings the dots. In a malformed sequence each byte is written out
    // on its own.
    std::string shown;
  } cases[] = {
      {std::string(40, 'z'), "'" + std::string(40, 'z') + "'"},
      {std::string(41, 'z'), "'" + std::string(40, 'z') + "...'"},
      {std::string(39, 'z') + e, "'" + std::string(39, 'z') + e + "'"},
      {std::string(39, 'z') + e + "z", "'" + std::string(39, 'z') + e + "...'"},
      {"", "''"},
      {"a\x7F"
       "b",
       "'a\\x7Fb'"},
      {"\xED\xA0\x80", "'\\xED\\xA0\\x80'"},  // a surrogate
      {"\xC2\x85"
       "x",
       "'\\xC2\\x85x'"},                               // a C1 control in UTF-8
      {"\xC2\xA0", "'\xC2\xA0'"},                      // the first printable past ASCII
      {"\xF4\x8F\xBF\xBF", "'\xF4\x8F\xBF\xBF'"},      // the last code point
      {"\xF4\x90\x80\x80", "'\\xF4\\x90\\x80\\x80'"},  // past it
      {"\xE0\x9F\xBF", "'\\xE0\\x9F\\xBF'"},           // overlong
  };
  for (const auto& c : cases) EXPECT_EQ(quoteBytes(c.bytes, '\''), c.shown);
}

}  // namespace
}  // namespace qm::worldfile
