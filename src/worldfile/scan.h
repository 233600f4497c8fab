// How the server's loader takes numbers and words out of a line: sscanf's %d, %s and %c,
// atoi and atol (glibc's, which saturate at the long's range), and the flag words its
// asciiflag_conv turns into bits. What these give for a fraction, an exponent, trailing text
// or a number too large is what the server keeps, so a reader built on them reads the same
// values the server does.
//
// Nothing is copied: a scanned word is a view into the scanned line.
//
// Layer: the world-file base; over the standard library only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm::worldfile {

// C isspace in the C locale.
constexpr bool isBlank(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');  // HT LF VT FF CR
}
bool hasNonBlank(std::string_view s);
// The white-space-delimited word of `line` that holds position `at` (empty past the end).
std::string_view wordAt(std::string_view line, std::size_t at);

// strtol over `s` as glibc's does it: blanks, a sign, digits; the value saturates at the
// 64-bit long's range. `used` is how many bytes it took (0 when no digit follows).
std::int64_t strtolValue(std::string_view s, std::size_t* used = nullptr);
// atoi: strtol, then the low 32 bits of it.
int atoiValue(std::string_view s);

// sscanf's conversions over one line, one at a time; each returns false when its
// conversion fails (the scan then stops, as sscanf does).
class Scanner {
 public:
  explicit Scanner(std::string_view s) : s_(s) {}
  // %d: blanks, then a number as strtol reads it. `value` is the long strtol gave (saturated),
  // `text` the bytes it took.
  bool number(std::int64_t& value, std::string_view& text);
  // %d into an int, as glibc stores it: the low 32 bits; `overflow` when they are not the
  // number written.
  bool integer(int& out, bool& overflow);
  bool word(std::string_view& out);  // %s: blanks, then the bytes up to the next blank
  bool character(char& out);         // " %c": blanks, then one byte
  bool literal(char c);              // a character of the format itself
  void skipBlanks();                 // a blank of the format: any run of white space
  bool atEnd() const { return i_ >= s_.size(); }
  // What the conversions left of the line.
  std::string_view rest() const { return s_.substr(i_); }
  std::size_t pos() const { return i_; }

 private:
  std::string_view s_;
  std::size_t i_ = 0;
};

// One conversion of scanLine: %d (a number) or %s (a word).
struct Scanned {
  std::string_view text;  // the bytes it took
  std::size_t begin = 0;
  std::size_t end = 0;
  long long value = 0;    // for a number: strtol's long, saturated
  bool overflow = false;  // for a number: outside the 32-bit int the server stores it in
};

struct ScanResult {
  std::vector<Scanned> fields;  // the conversions that succeeded, in order
  std::size_t stop = 0;         // where the scan stopped in the line
  bool endOfLine = false;       // it stopped because the line ran out
};

// sscanf(line, format, ...) for a format of blanks (any run of white space, none
// included), %d, %s and literal characters. `out` is reused, so a reader that scans line
// after line allocates nothing once it has scanned its longest format.
void scanLine(std::string_view line, std::string_view format, ScanResult& out);
ScanResult scanLine(std::string_view line, std::string_view format);

// What a word the server wanted as a whole number is, when %d stops inside it: a number
// written with a fraction ("2.5") or an exponent ("1E+08"), or something else.
enum class NumberShape { fraction, exponent, other };
NumberShape numberShape(std::string_view word);

// A flag field as asciiflag_conv reads it: a word of digits only is a decimal number (atol);
// any other word counts its letters, a to z the bits 0 to 25 and A to F the bits 26 to 31,
// and nothing else. The server's shift wraps at 32, so a capital past F sets a low bit
// again: G bit 0 (a), L bit 5 (f).
struct FlagWord {
  std::uint64_t bits = 0;   // what the server takes (for digits: the number)
  bool digitsOnly = true;   // every byte a digit (so also an empty word)
  std::int64_t number = 0;  // for digits only: atol's value, saturated at the long's range
  bool digits = false;      // some byte is a digit
  bool letters = false;     // some byte is a letter
  std::string wrapped;      // the capitals past F, each once, in order
  std::string ignored;      // the bytes that count for nothing (not letters or digits), each once
};
// The bit a flag letter sets (a capital past F wrapped round), -1 for any other byte.
int flagBit(char c);
FlagWord flagWord(std::string_view word);

}  // namespace qm::worldfile
