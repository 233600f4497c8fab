// Writes object-file entries in the server's format. The kit's compiler writes every entry
// through here, so that what the kit writes and what the reader reads are one format.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace qm::objfile {

// One entry's fields as texts, written as they are, but for numbers in exponent form.
struct EntryFields {
  std::string vnum;  // the digits after the #
  std::string aliasList;
  std::string shortDescription;
  std::string longDescription;
  std::string actionDescription;
  std::string type;
  std::string extraFlags;
  std::string wearFlags;
  std::array<std::string, 4> values;
  std::string weight;
  std::string cost;
  std::string rent;
  // The E and A sections, line by line, written unchanged after the numbers.
  std::vector<std::string> sections;
};

// The lines of one entry, without their line ends.
std::vector<std::string> entryLines(const EntryFields& entry);

// The line that closes an object file.
inline constexpr std::string_view kEndLine = "$";

// A number field spelled with digits when it is in exponent form, whole and within the
// server's 32-bit integers (" 1E+08" gives " 100000000"); any other text as it is. A
// leading blank stays.
std::string digitsForExponent(std::string_view field);

}  // namespace qm::objfile
