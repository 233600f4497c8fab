// The server reads its files with fgets into fixed buffers and parses the lines with sscanf;
// these are the same two steps over bytes in memory, so that a line the server splits or a
// number it reads short is read here the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qm::mobfile::detail {

// The numeric lines' buffer and the texts' buffer: fgets keeps one byte for the end.
constexpr std::size_t kLineBuffer = 256;
constexpr std::size_t kTextBuffer = 512;

// One fgets: the bytes up to and with the next '\n', or as many as the buffer holds.
struct Piece {
  std::string_view bytes;
  int line = 0;        // the file line it starts on
  bool split = false;  // the buffer filled before the line ended
  // What the server's C string holds: the bytes up to a zero byte.
  std::string_view text() const;
  bool hasZeroByte() const;
};

class PieceReader {
 public:
  struct Mark {
    std::size_t pos = 0;
    int line = 1;
    std::size_t lineStart = 0;
  };

  explicit PieceReader(std::string_view bytes) : bytes_(bytes) {}
  std::optional<Piece> next(std::size_t buffer);
  Mark mark() const { return {pos_, line_, lineStart_}; }
  void rewind(Mark m) { pos_ = m.pos, line_ = m.line, lineStart_ = m.lineStart; }
  bool atEnd() const { return pos_ >= bytes_.size(); }
  bool atLineStart() const { return pos_ == lineStart_; }
  // The number of the file's last line, once the reader is at the end.
  int lastLine() const { return atLineStart() && line_ > 1 ? line_ - 1 : line_; }
  int line() const { return line_; }
  // The whole file line the reader stands in, without its line end.
  std::string_view currentLine() const;
  std::string_view rest() const { return bytes_.substr(pos_); }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
  int line_ = 1;
  std::size_t lineStart_ = 0;
};

// The line get_line hands over: its C string without the CR and LF at its end.
std::string_view stripLineEnd(std::string_view s);
bool isBlank(char c);  // C isspace

// sscanf's conversions over one line. Each returns false when its conversion fails.
class Scanner {
 public:
  explicit Scanner(std::string_view s) : s_(s) {}
  bool word(std::string& out);             // %s
  bool integer(int& out, bool& overflow);  // %d: out as glibc stores it in an int
  bool character(char& out);               // " %c"
  bool literal(char c);                    // a character of the format itself
  // What the conversions left of the line.
  std::string_view rest() const { return s_.substr(i_); }

 private:
  void skipBlanks();
  std::string_view s_;
  std::size_t i_ = 0;
};

// atoi and atol as glibc computes them: strtol saturating at the long's range, atoi then
// keeping the low 32 bits.
std::int64_t strtolValue(std::string_view s, std::size_t* used = nullptr);
int atoiValue(std::string_view s);

}  // namespace qm::mobfile::detail
