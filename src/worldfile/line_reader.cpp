/*
 * Steps through a file's bytes as fgets would, handing out views. LineReader::piece advances the
 * position and keeps the line start and the counters in step with it; the methods that look ahead
 * only read them. TextReader takes its pieces from the caller's LineReader, so both share one
 * position.
 */
#include "worldfile/line_reader.h"

#include <cstring>

namespace qm::worldfile {

std::string_view withoutLineEnd(std::string_view s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool LineReader::piece(std::size_t buffer, Piece& out) {
  // A buffer under 2 has no room for a byte beside the C string's end; an empty piece would never
  // advance.
  if (pos_ >= bytes_.size() || buffer < 2) return false;
  const std::size_t most = buffer - 1;
  const std::size_t left = bytes_.size() - pos_;
  // Only as far as the buffer reaches: a line of megabytes costs no more than its pieces.
  const std::size_t window = left < most ? left : most;
  const void* lf = std::memchr(bytes_.data() + pos_, '\n', window);
  std::size_t end = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - bytes_.data()) + 1
                       : pos_ + window;
  out.line = line_;
  out.serverLine = ++pieces_;
  out.startsLine = pos_ == lineStart_;
  // A line of 300 bytes read with a buffer of 256 gives 255 bytes, split, then 45. Bytes that end
  // with the file just at the buffer's edge are not split.
  out.split = !lf && window == most && end < bytes_.size();
  out.bytes = bytes_.substr(pos_, end - pos_);
  const void* nul = std::memchr(out.bytes.data(), '\0', out.bytes.size());
  out.nul = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - out.bytes.data())
                : std::string_view::npos;
  pos_ = end;
  // Only an LF moves the line start, so the later pieces of a split line keep its number and have
  // startsLine false.
  if (lf) {
    ++line_;
    lineStart_ = pos_;
  }
  return true;
}

std::string_view LineReader::currentLine() const {
  std::string_view s = bytes_.substr(lineStart_);
  s = s.substr(0, s.find('\n'));
  if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
  return s;
}

std::string_view LineReader::restOfLine() const {
  const std::string_view s = bytes_.substr(pos_);
  return s.substr(0, s.find('\n'));
}

bool LineReader::lineEndsHere() const {
  for (std::size_t i = pos_; i < bytes_.size() && bytes_[i] != '\n'; ++i) {
    if (bytes_[i] != '\r') return false;
  }
  return true;
}

std::string_view TextPiece::kept() const {
  if (closes()) return seen.substr(0, tilde);
  return seen.empty() ? seen : seen.substr(0, seen.size() - 1);
}

std::string_view TextPiece::dropped() const {
  return closes() ? withoutLineEnd(seen.substr(tilde + 1)) : std::string_view();
}

std::size_t TextPiece::serverLength() const {
  if (closes()) return tilde;
  // The last byte gives way to two, CR LF: "abc" and its LF count 3 + 2 = 5.
  return seen.empty() ? 1 : seen.size() + 1;
}

TextPiece TextPiece::of(const Piece& piece) {
  TextPiece t;
  t.piece = piece;
  t.seen = piece.visible();
  t.tilde = t.seen.find('~');
  return t;
}

bool TextReader::next(TextPiece& out) {
  Piece p;
  if (!in_.piece(kTextBuffer, p)) return false;
  out = TextPiece::of(p);
  return true;
}

}  // namespace qm::worldfile
