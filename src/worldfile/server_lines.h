// The server's three readings of a world file's lines, each with what it makes of the bytes
// said once, in one set of words for every file kind: a text up to `~` (fread_string), a
// numeric line (get_line) and a flag word (asciiflag_conv) as the field it fills holds it. A
// file kind's reader calls these for its entry's fields and adds only its layout: which line
// comes where, and the field and entry each problem belongs to.
//
// Layer: the world-file base; over the standard library only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "worldfile/diagnostic.h"
#include "worldfile/line_reader.h"

namespace qm::worldfile {

// Where a reading tells what the server does with what it read; the reader puts its file,
// entry and field to it.
class Listener {
 public:
  virtual void say(Grade grade, int line, std::string text) = 0;
  // A blank or `*` line that get_line passed over on its way to a numeric line.
  virtual void skipped(const Piece&) {}

 protected:
  ~Listener() = default;
};

// A listener that puts what the reading says to one field of a reader that records its
// problems as `problem(grade, line, field, text)`, for readers that need nothing more.
template <class Reader>
class FieldListener final : public Listener {
 public:
  FieldListener(Reader& reader, const char* field) : reader_(reader), field_(field) {}
  void say(Grade grade, int line, std::string text) override {
    reader_.problem(grade, line, field_, std::move(text));
  }

 private:
  Reader& reader_;
  const char* field_;
};

// How a text's line breaks are kept: as the server holds them (its CR LF over the last byte
// of each piece), or each as one "\n", the CRs before a file's LF dropped with it.
enum class LineBreaks { server, plain };

// What the reading of one text found besides its bytes.
struct TextReading {
  int line = 0;           // where it begins
  int lastLine = 0;       // where the `~` that ends it stands
  bool closed = false;    // a `~` ended it; false when the file ended first
  bool tooLong = false;   // it grew past what the server holds, which stops the boot
  std::size_t length = 0; // the bytes the server's string holds of it
};

// fread_string: pieces of 511 bytes up to the first `~`, their bytes into `value` (emptied
// first). `first`, when given, is a piece a reader already took from `in` (looking ahead)
// that the text begins with. False when the file ends inside the text, which is said.
// `seen`: players see the text, so an empty line that begins or ends it is said.
bool readServerText(LineReader& in, LineBreaks form, std::string& value, TextReading& out,
                    Listener& listener, const Piece* first = nullptr, bool seen = true);

// get_line: the next line that is neither blank nor a `*` comment, what its 255-byte
// buffer and its C string leave of it said. `before`, when given, is where the line begins,
// for a reader that gives it back. False at the end of the file (nothing is said).
bool readNumericLine(LineReader& in, NumericLine& out, Listener& listener,
                     LineReader::Mark* before = nullptr);

// The width the server declares for the field a flag word fills: `int` or `long` (64 bits).
enum class FlagWidth { intField, longField };

// asciiflag_conv's long, as the field holds it: an `int` keeps its low 32 bits (given here as
// their unsigned value), a `long` all 64. Words that the server reads otherwise than they
// look are said.
std::uint64_t readFlagWord(std::string_view word, FlagWidth width, int line, Listener& listener);

}  // namespace qm::worldfile
