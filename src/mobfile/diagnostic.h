// What the reader and the checker say about a mobile file, and how it is printed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qm::mobfile {

// error: the server stops its boot. warning: it logs a SYSERR line and goes on, or loads
// something other than the file seems to say. note: it loads it, but it is probably not meant.
enum class Grade { error, warning, note };

struct Diagnostic {
  Grade grade = Grade::error;
  std::string file;
  int line = 0;               // from 1; 0 for the file as a whole
  std::optional<int> vnum;    // the entry it belongs to, when there is one
  std::string field;          // in a builder's words; empty for the entry or file as a whole
  std::string text;           // never holds a control character from the file
  bool operator==(const Diagnostic&) const = default;
};

std::string_view gradeName(Grade g);

// FILE:LINE: error|warning|note: #VNUM, field: text
std::string formatDiagnostic(const Diagnostic& d);

// Bytes from a file made fit to show inside a diagnostic: quoted, control characters and
// malformed UTF-8 as \xNN, cut to a readable length.
std::string quoteBytes(std::string_view bytes, std::size_t longest = 40);

}  // namespace qm::mobfile
