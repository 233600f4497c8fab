// How the server's loader takes the bytes of a world file: with fgets into buffers of a fixed
// size (256 bytes for the lines it scans for numbers, 512 for the lines of a text), skipping
// blank and `*` lines where it wants a numeric line, and reading a text up to its first `~`.
// Every file kind's reader is built on this, so that it sees each file exactly as the server
// does: a line the server splits is split here at the same byte, a NUL byte hides the same
// rest of a line.
//
// Nothing is copied: pieces and lines are views into the bytes given to the LineReader,
// which must outlive them. Every step costs in proportion to the bytes it takes, however long
// the line it stands in.
//
// Layer: the world-file base; over the standard library only.
#pragma once

#include <cstddef>
#include <string_view>

namespace qm::worldfile {

// The loader's two buffers. fgets keeps one byte of each for the C string's end, so a piece
// holds at most 255 or 511 bytes, its line end included.
inline constexpr std::size_t kNumericBuffer = 256;
inline constexpr std::size_t kTextBuffer = 512;
// The most a text may hold, its line ends counted as CR LF: a text that reaches it stops
// the boot.
inline constexpr std::size_t kTextLimit = 8192;

// One fgets: the bytes up to and with the next LF, or as many as the buffer holds.
struct Piece {
  std::string_view bytes;  // as read, its LF included when it reached one
  int line = 0;            // the file line it starts on
  // The server's count of the lines read so far, this piece included: it counts each fgets,
  // so every piece of a split line is a line of its own to it.
  int serverLine = 0;
  bool split = false;      // the buffer filled before the line ended: more of the line follows
  bool startsLine = true;  // the first piece of its line
  // Where the first NUL byte stands in `bytes` (npos for none), found once as it was read.
  std::size_t nul = std::string_view::npos;
  bool endsLine() const { return !bytes.empty() && bytes.back() == '\n'; }
  // What the server's C string holds: the bytes up to the first NUL.
  std::string_view visible() const { return bytes.substr(0, nul); }
  bool hasNul() const { return nul != std::string_view::npos; }
};

// The line the server's get_line hands over: the piece's C string without the CRs and LF
// at its end.
std::string_view withoutLineEnd(std::string_view s);

// A numeric line as get_line hands it over, with what the server did not see of it.
struct NumericLine {
  std::string_view text;  // withoutLineEnd of what its C string holds
  int line = 0;
  int serverLine = 0;   // the line the server's count gives it (Piece::serverLine)
  bool split = false;   // longer than its piece: the server reads the rest as a line of its own
  bool hasNul = false;  // a NUL byte hid the rest of the piece
};

class LineReader {
 public:
  // A place in the file to come back to (after looking at a line another part must read).
  struct Mark {
    std::size_t pos = 0;
    int line = 1;
    std::size_t lineStart = 0;
    int pieces = 0;
  };

  explicit LineReader(std::string_view bytes) : bytes_(bytes) {}

  // One fgets into a buffer of `buffer` bytes (kNumericBuffer or kTextBuffer); false at the
  // end of the file.
  bool piece(std::size_t buffer, Piece& out);
  // The server's get_line: the next piece of kNumericBuffer that is neither blank (it starts
  // with CR or LF) nor a `*` comment. `out` is what get_line hands over (withoutLineEnd of
  // its visible bytes); `raw` the piece itself. `skipped`, when given, sees every piece passed
  // over on the way.
  template <class Skipped>
  bool numericLine(std::string_view& out, Piece& raw, Skipped&& skipped);
  bool numericLine(std::string_view& out, Piece& raw) {
    return numericLine(out, raw, [](const Piece&) {});
  }
  // get_line with what a reader reports of it: `split` only when more than the line end is
  // left of the line. `skipped`, when given, sees every piece passed over on the way.
  bool numericLine(NumericLine& out) {
    return numericLine(out, [](const Piece&) {});
  }
  template <class Skipped>
  bool numericLine(NumericLine& out, Skipped&& skipped);

  Mark mark() const { return {pos_, line_, lineStart_, pieces_}; }
  void rewind(Mark m) {
    pos_ = m.pos, line_ = m.line, lineStart_ = m.lineStart, pieces_ = m.pieces;
  }

  bool atEnd() const { return pos_ >= bytes_.size(); }
  bool atLineStart() const { return pos_ == lineStart_; }
  // The line the next byte belongs to.
  int line() const { return line_; }
  // The number of the file's last line, once the reader is at the end (1 for an empty file).
  int lastLine() const { return atLineStart() && line_ > 1 ? line_ - 1 : line_; }
  // The whole file line the reader stands in, without its line end (one CR and the LF).
  std::string_view currentLine() const;
  // What is left of the line the reader stands in, without its LF (its CRs are kept).
  std::string_view restOfLine() const;
  // Whether what is left of the current line is only its line end (CRs and the LF), or
  // nothing; it looks no further than the first other byte.
  bool lineEndsHere() const;
  // Every byte not read yet.
  std::string_view rest() const { return bytes_.substr(pos_); }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
  int line_ = 1;
  std::size_t lineStart_ = 0;
  int pieces_ = 0;  // the pieces read so far
};

template <class Skipped>
bool LineReader::numericLine(std::string_view& out, Piece& raw, Skipped&& skipped) {
  for (;;) {
    if (!piece(kNumericBuffer, raw)) return false;
    const char first = raw.bytes.front();
    if (first != '*' && first != '\n' && first != '\r') break;
    skipped(raw);
  }
  out = withoutLineEnd(raw.visible());
  return true;
}

template <class Skipped>
bool LineReader::numericLine(NumericLine& out, Skipped&& skipped) {
  Piece p;
  if (!numericLine(out.text, p, skipped)) return false;
  out.line = p.line;
  out.serverLine = p.serverLine;
  // A rest of nothing but the line end is skipped as a blank line.
  out.split = !p.endsLine() && !lineEndsHere();
  out.hasNul = p.hasNul();
  return true;
}

// One piece of a text as the server's fread_string takes it: up to the first `~`, or the
// whole piece with its last byte (the LF, or a byte of a line too long for the buffer)
// turned into CR LF.
struct TextPiece {
  Piece piece;
  std::string_view seen;             // piece.visible()
  std::size_t tilde = std::string_view::npos;  // where the `~` that ends the text stands
  bool closes() const { return tilde != std::string_view::npos; }
  // What the text keeps of the piece: before the `~`, or all but the last byte.
  std::string_view kept() const;
  // What the server drops after the `~`, without the line end.
  std::string_view dropped() const;
  // The bytes the server adds to its text for this piece. A piece whose C string is empty
  // (it starts with a NUL) has no last byte to put the line end over: a bare line break.
  std::size_t serverLength() const;
  // A piece read otherwise (put back by a reader that looked ahead) taken as a text's piece.
  static TextPiece of(const Piece& piece);
};

// Reads one text piece by piece:
//
//   TextReader text(in);
//   TextPiece p;
//   while (text.next(p)) { ...report p, keep p.kept()...; if (p.closes()) break; }
//   if (!p.closes()) ...the file ended inside the text, which began on text.line()...
//
// The reader's line numbers are the caller's to report; kTextLimit is the server's limit for
// the sum of the pieces' serverLength().
class TextReader {
 public:
  explicit TextReader(LineReader& in) : in_(in), line_(in.line()) {}
  bool next(TextPiece& out);
  int line() const { return line_; }

 private:
  LineReader& in_;
  int line_;
};

}  // namespace qm::worldfile
