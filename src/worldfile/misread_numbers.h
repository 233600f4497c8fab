// What the server keeps other than written of the numbers of a line it scanned with sscanf's
// %d: a conversion that stopped inside a word ("0xBEE" is read as 0, "3054.5" as 3054), and a
// number its field cannot hold (40000 in a short field is -25536). Said in one set of words
// for every file kind; a reader names the fields.
//
// Layer: the world-file base; over the standard library only.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "worldfile/diagnostic.h"
#include "worldfile/scan.h"

namespace qm::worldfile {

// The field a conversion fills, as the server declares it.
enum class Held {
  word,        // a %s: a word, no number
  intField,    // int: 32 bits
  shortField,  // sh_int, the vnums of the stock build: 16 bits
  charField,   // char or byte: 8 bits, signed
};

// The value a field keeps of a number strtol read (saturated at the long's range).
long long heldValue(long long value, Held held);

// One thing the server keeps other than written; `field` is the conversion's place, or the
// count of conversions for what follows them on the line.
struct Misread {
  std::size_t field = 0;
  Grade grade = Grade::warning;
  std::string text;
};

// What the scan of `line` leaves otherwise than written: the first conversion that stopped
// inside a word (what follows it is read from there, so nothing after it is judged); else
// each number its field does not hold; and, when `trailing` is set, a note of the bytes after
// the last conversion that the server ignores. `held` has one entry a conversion.
std::vector<Misread> misreadNumbers(std::string_view line, const ScanResult& r,
                                    const std::vector<Held>& held, bool trailing = false);
// The same for a few fields named in place ({Held::shortField}), with nothing to allocate.
std::vector<Misread> misreadNumbers(std::string_view line, const ScanResult& r,
                                    std::initializer_list<Held> held, bool trailing = false);

// "2.5 is not a whole number", "1E+08 is written with an exponent, not in digits", "\"0xBEE\" is
// not a number": a word the server wanted as a whole number.
std::string notAWholeNumber(std::string_view word);

}  // namespace qm::worldfile
