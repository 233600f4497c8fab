// How the server's loader takes bytes off an object file: pieces of a line of a fixed
// size, the lines it skips, and the way it scans numbers and words out of a line. The
// reader is built on these so that it sees each file exactly as the server does.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qm::worldfile {

// The loader reads numeric lines in pieces of 255 bytes and text lines in pieces of 511.
inline constexpr std::size_t kNumericPiece = 255;
inline constexpr std::size_t kTextPiece = 511;

struct Piece {
  std::string bytes;  // as read, its line end included when it reached one
  int line = 0;       // the file line it starts on
  bool endsLine() const { return !bytes.empty() && bytes.back() == '\n'; }
  // The piece as the loader's string functions see it: up to its first NUL byte.
  std::string_view visible() const;
  bool hasNul() const { return visible().size() != bytes.size(); }
};

struct NumericLine {
  std::string text;  // its line end taken off, up to a NUL byte
  int line = 0;
  bool split = false;  // longer than one piece: the rest of it is read as a line
  bool hasNul = false;
};

class LoaderInput {
 public:
  explicit LoaderInput(std::string_view bytes) : bytes_(bytes) {}

  // Up to `size` bytes, ending after the first line end; false at the end of the file.
  bool piece(std::size_t size, Piece& out);
  // The next line that is neither blank nor a * comment, read as a numeric line. The
  // comment lines skipped on the way are added to `comments` when it is given.
  bool numericLine(NumericLine& out, std::vector<NumericLine>* comments = nullptr);
  bool atEnd() const { return pos_ >= bytes_.size(); }
  // Whether what is left of the current line is only its line end (or nothing).
  bool lineEndsHere() const;
  // The line the next byte belongs to (the last line once the file is read).
  int line() const { return line_; }
  int lastLine() const { return lastLine_; }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
  int line_ = 1;
  int lastLine_ = 1;
};

// One conversion of a scan: %d (a number) or %s (a word).
struct Scanned {
  std::string text;  // the characters it took
  std::size_t begin = 0;
  std::size_t end = 0;
  long long value = 0;  // for a number, held within the range of the server's long
  bool overflow = false;
};

struct ScanResult {
  std::vector<Scanned> fields;  // the conversions that succeeded, in order
  std::size_t stop = 0;         // where the scan stopped in the line
  bool endOfLine = false;       // it stopped because the line ran out
};

// Scans a line with a format of blanks (any run of white space, none included), %d, %s and
// literal characters, as the C library's scanf does.
ScanResult scanLine(std::string_view line, std::string_view format);

bool isBlank(char c);
// The white-space-delimited word of `line` that holds position `at`.
std::string_view wordAt(std::string_view line, std::size_t at);

}  // namespace qm::worldfile
