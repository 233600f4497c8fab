/*
 * Turns a problem into text, with or without its file, line and grade in front, and counts a list
 * of problems by grade.
 */
#include "objfile/diagnostic.h"

namespace qm::objfile {

const char* gradeName(Grade grade) {
  switch (grade) {
    case Grade::error:
      return "error";
    case Grade::warning:
      return "warning";
    case Grade::note:
      return "note";
  }
  // Reached only by a value outside the three enumerators, which then reads as the gravest grade.
  return "error";
}

std::string message(const Diagnostic& d) {
  return d.field.empty() ? d.text : d.field + ": " + d.text;
}

std::string reportLine(const Diagnostic& d) {
  if (!d.vnum) return message(d);
  return "#" + std::to_string(*d.vnum) + ", " + message(d);
}

std::string compilerLine(const Diagnostic& d) {
  std::string line = d.file + ":" + std::to_string(d.line) + ": " + gradeName(d.grade) + ": ";
  // A problem without a vnum leaves out the # part.
  if (d.vnum) line += "#" + std::to_string(*d.vnum) + ": ";
  return line + message(d);
}

Tally tally(const std::vector<Diagnostic>& problems) {
  Tally t;
  for (const Diagnostic& d : problems) {
    if (d.grade == Grade::error) ++t.errors;
    if (d.grade == Grade::warning) ++t.warnings;
    if (d.grade == Grade::note) ++t.notes;
  }
  return t;
}

}  // namespace qm::objfile
