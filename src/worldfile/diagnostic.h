// A problem found in a world file, in words a builder understands. The screens and the
// command line decide how to show it; the file-format libraries only find it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::worldfile {

enum class Grade {
  error,    // the server stops its boot
  warning,  // the server logs it and goes on, or loads the file quietly wrong
  note,     // legal, but probably not meant
};

struct Diagnostic {
  Grade grade = Grade::error;
  std::string file;
  int line = 0;                   // from 1; the line the server is reading when it happens
  std::optional<long long> vnum;  // the entry it belongs to, when it belongs to one
  std::string field;              // "weight", "alias list"; empty for the whole line or entry
  std::string text;               // what is wrong and what the server does about it
  bool operator==(const Diagnostic&) const = default;
};

// "error", "warning" or "note".
const char* gradeName(Grade grade);
// "weight: 2.5 is not a whole number; ..." (the field, when there is one, and the text).
std::string message(const Diagnostic& d);
// "#3004, weight: 2.5 is not a whole number; ...": one line of the compiler's report.
std::string reportLine(const Diagnostic& d);
// "30.obj:9: error: #3004: weight: 2.5 ...": the form compilers use, so editors can jump.
std::string compilerLine(const Diagnostic& d);

struct Tally {
  int errors = 0;
  int warnings = 0;
  int notes = 0;
};
Tally tally(const std::vector<Diagnostic>& problems);

// A file's bytes as a builder may see them in a problem, between two `quote` characters:
// control bytes and broken UTF-8 written as \xNN, a long text cut short with "...".
std::string quoteBytes(std::string_view bytes, char quote = '"');

}  // namespace qm::worldfile
