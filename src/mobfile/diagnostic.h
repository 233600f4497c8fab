// What the reader and the checker say about a mobile file, and how it is printed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::mobfile {

// error: the server stops its boot. warning: it logs a SYSERR line and goes on, or loads
// something other than the file seems to say. note: it loads it, but it is probably not meant.
enum class Grade { error, warning, note };

struct Diagnostic {
  Grade grade = Grade::error;
  std::string file;
  int line = 0;                   // from 1: the line the server is reading when it happens
  std::optional<long long> vnum;  // the entry it belongs to, when there is one
  std::string field;              // in a builder's words; empty for the entry or file as a whole
  std::string text;               // never holds a control character from the file
  bool operator==(const Diagnostic&) const = default;
};

// "error", "warning" or "note".
const char* gradeName(Grade g);
// "alignment: 1200 is outside ...": the field, when there is one, and the text.
std::string message(const Diagnostic& d);
// "#3004, alignment: 1200 is outside ...": one line of a report on the screen.
std::string reportLine(const Diagnostic& d);
// "30.mob:9: note: #3004: alignment: 1200 ...": the form compilers use, so editors can jump.
std::string compilerLine(const Diagnostic& d);

struct Tally {
  int errors = 0;
  int warnings = 0;
  int notes = 0;
};
Tally tally(const std::vector<Diagnostic>& problems);

// Bytes from a file made fit to show inside a diagnostic: quoted, control characters and
// malformed UTF-8 as \xNN, cut to a readable length.
std::string quoteBytes(std::string_view bytes, std::size_t longest = 40);

}  // namespace qm::mobfile
