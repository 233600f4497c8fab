// A shop file as the server's loader reads it: its shops, every field with the line it
// stands on and the value the server takes from it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "shpfile/diagnostic.h"
#include "worldfile/misread_numbers.h"

namespace qm::shpfile {

// A builder's `*` lines that the server passed over where it wanted a number, kept with the
// line that follows them, each without its line end.
using Comments = std::vector<std::string>;

// A whole number the loader read from a line of its own.
struct Number {
  std::string text;     // the line as the server saw it
  long long value = 0;  // what the server keeps (a keeper is a 16-bit number)
  long long scanned = 0;  // the int the server's %d read, before its field held it
  int line = 0;
  bool read = false;
  Comments comments;
};

// A factor, read as a C float.
struct Factor {
  std::string text;
  double value = 0;
  int line = 0;
  bool read = false;
  Comments comments;
};

// One line of a product or room list.
struct ListEntry {
  // As written: the int the server's %d read, which ends a list when negative.
  long long value = 0;
  int line = 0;
  Comments comments;
  // The object or room the server keeps of it: its vnums are 16-bit, so 70000 is 4464.
  long long vnum() const { return worldfile::heldValue(value, worldfile::Held::shortField); }
};

// One line of the buy-type list that the server kept.
struct BuyType {
  int type = 0;
  std::string keywords;  // the keyword expression after the type, blanks trimmed
  int line = 0;
  bool byName = false;  // written as a type name, not a number
};

// How a v3 buy-type list ended.
enum class TypeListEnd {
  minusOne,     // a negative number, as meant
  blankLine,    // a blank line
  comment,      // a line that began with `*` or `;`
  unknownWord,  // a line that is neither a type name nor a number
  fileEnd,      // the file ended inside the list
};

struct Message {
  std::string text;  // as the server keeps it: lines joined by CR LF, up to the first ~
  int line = 0;
  bool read = false;
};

constexpr std::size_t kMessageCount = 7;

struct Shop {
  std::optional<long long> number;  // none when the # text holds no number
  int line = 0;                     // the line of the # text
  bool v3 = false;                  // read in the v3 format
  std::vector<ListEntry> products;
  Comments productsEnd;  // before the number that ends the list
  Factor buyFactor;   // the keeper sells at it (the player buys)
  Factor sellFactor;  // the keeper buys at it
  std::vector<BuyType> buyTypes;
  TypeListEnd typeListEnd = TypeListEnd::minusOne;
  int typeListEndLine = 0;
  std::array<Message, kMessageCount> messages;
  Number temper;
  Number bitvector;
  Number keeper;
  Number withWho;
  std::vector<ListEntry> rooms;
  Comments roomsEnd;
  std::array<Number, 4> hours;  // open 1, close 1, open 2, close 2
  bool complete = false;        // read to its last hour
};

// A text between shops that is neither a shop nor the end: the server passes over it (the
// v3.0 marker is one).
struct OtherText {
  std::string text;
  int line = 0;
  bool marker = false;  // holds v3.0
};

struct ShopFile {
  std::string name;
  std::vector<Shop> shops;  // in file order, each as far as the server read it
  std::vector<OtherText> otherTexts;
  // Problems of form met while reading, in file order.
  std::vector<Diagnostic> problems;
  int endLine = 0;  // the line of the closing $~, 0 when there is none
};

}  // namespace qm::shpfile
