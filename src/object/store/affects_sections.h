// The sections of an item's affects file. Besides the affects ("A" and its location and
// modifier line) the file holds the item's extra descriptions: "E", the keyword list ended
// by "~", then the text lines, the last ended by "~". They are the server's own sections,
// so the compiler copies the file into the object file as it stands.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm {

// One extra description as its lines stand in the file, "E" first.
using ExtraSection = std::vector<std::string>;

struct AffectsSections {
  std::vector<ExtraSection> extras;  // in file order
  std::vector<std::string> others;   // the affects, and any other line, in file order
};

// The bare name of an item's affects file: the vnum's digits and ".obe".
std::string affectsFileName(float vnumBase, int item);

// Splits the lines of an affects file. An "E" whose texts the file ends inside is no
// section: its lines stay with the others, so nothing of the file is lost.
AffectsSections splitAffectsLines(const std::vector<std::string>& lines);
// The lines to write: the extra descriptions first, then the others.
std::vector<std::string> affectsLines(const AffectsSections& sections);

// A new section from a keyword list and the text's lines (none for an empty text), its "~"
// on a line of its own after them.
ExtraSection extraSection(std::string_view keywords, const std::vector<std::string>& text);
// The keyword list and the text's lines of a section, each without its "~".
std::string sectionKeywords(const ExtraSection& section);
std::vector<std::string> sectionText(const ExtraSection& section);

// A text must stay below this many bytes as the server holds it, else its boot stops.
constexpr std::size_t kMaxTextBytes = 8192;
// The bytes the server holds of a text written with CR LF and its "~" on the line after it:
// each line keeps its CR and gets the CR LF the server puts in place of its LF.
std::size_t textBytes(const std::vector<std::string>& text);

}  // namespace qm
