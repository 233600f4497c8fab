// An object file as the server's loader reads it: its entries, every field with the line
// it stands on and the value the server takes from it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "objfile/diagnostic.h"

namespace qm::objfile {

struct TextField {
  std::string value;  // as the server keeps it: lines joined by CR LF, up to the first ~
  int line = 0;       // the line it starts on
  bool read = false;  // a ~ closed it before the file ended
};

struct NumberField {
  std::string text;  // the characters the server took for it
  long long value = 0;
  int line = 0;
  bool read = false;
  // The 32-bit integer the server keeps.
  std::int32_t held() const { return static_cast<std::int32_t>(value); }
};

struct FlagField {
  std::string text;  // the word as it stands in the line
  std::uint64_t bits = 0;
  int line = 0;
  bool read = false;
};

struct ExtraDescription {
  int line = 0;  // the E line
  TextField keywords;
  TextField description;
};

struct Affect {
  int line = 0;  // the A line
  NumberField location;
  NumberField modifier;
};

struct ObjectEntry {
  std::optional<long long> vnum;  // none when the # line holds no number
  int line = 0;
  TextField aliasList;
  TextField shortDescription;
  TextField longDescription;
  TextField actionDescription;
  NumberField type;
  FlagField extraFlags;
  FlagField wearFlags;
  std::array<NumberField, 4> values;
  NumberField weight;
  NumberField cost;
  NumberField rent;
  std::vector<ExtraDescription> extras;
  std::vector<Affect> affects;
  bool numbersRead = false;  // all three numeric lines read in full
};

struct ObjectFile {
  std::string name;
  std::vector<ObjectEntry> entries;  // the entries the server reads, in file order
  // Problems of form met while reading, in file order.
  std::vector<Diagnostic> problems;
  int endLine = 0;  // the line of the closing $, 0 when there is none
};

}  // namespace qm::objfile
