/*
 * Turns shops into the lines of a v3 shop file and joins them into one text. shopLines lays out
 * one shop in a fixed order, with helpers that append to one vector, so the order of its calls is
 * the file format. shopFileText puts the marker first, merges the other texts with the shops by
 * line number, closes with `$~` and adds the line ends in a last step.
 */
#include "shpfile/writer.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

#include "shpfile/reader.h"
#include "worldfile/text_lines.h"

namespace qm::shpfile {

namespace {

void addComments(std::vector<std::string>& out, const Comments& comments) {
  out.insert(out.end(), comments.begin(), comments.end());
}

void addNumber(std::vector<std::string>& out, const Number& n) {
  addComments(out, n.comments);
  out.push_back(std::to_string(n.value));
}

void addList(std::vector<std::string>& out, const std::vector<ListEntry>& list,
             const Comments& end) {
  // A negative entry loses its number but keeps its comments: 5, -3, 7 comes out as 5, 7 and then
  // the closing -1, with the comments of -3 standing before the 7.
  for (const ListEntry& e : list) {
    addComments(out, e.comments);
    // A negative number would end the list here; the server keeps no such product or room.
    if (e.value >= 0) out.push_back(std::to_string(e.value));
  }
  addComments(out, end);
  out.push_back("-1");
}

void addText(std::vector<std::string>& out, std::string_view text) {
  worldfile::addServerText(out, textWithLineBreaks(text));
}

std::string fileText(const std::vector<std::string>& lines, std::string_view eol) {
  std::string out;
  for (const std::string& line : lines) {
    out += line;
    out += eol;
  }
  return out;
}

}  // namespace

bool plainDecimal(std::string_view s) {
  // The start of each run of digits is remembered so that an empty run fails: "-" and ".5" fail
  // before the point, "1." after it. "1e5" stops at the e and fails the last test, as text is left
  // over.
  std::size_t i = s.starts_with('-') ? 1 : 0;
  const std::size_t first = i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  if (i == first) return false;
  if (i < s.size() && s[i] == '.') {
    const std::size_t point = ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    if (i == point) return false;
  }
  return i == s.size();
}

std::string textWithLineBreaks(std::string_view serverText) {
  std::string lines;
  for (std::size_t i = 0; i < serverText.size(); ++i) {
    if (serverText.compare(i, 2, "\r\n") == 0) {
      // At most one CR before the pair is dropped, so "a\r\r\nb" becomes "a\nb". A CR or LF
      // standing alone is copied as it is.
      if (!lines.empty() && lines.back() == '\r') lines.pop_back();
      lines += '\n';
      ++i;
    } else {
      lines += serverText[i];
    }
  }
  return lines;
}

std::string serverTextOf(std::string_view text) {
  std::string out;
  // A CR that textWithLineBreaks dropped does not come back: the text of "a\r\r\nb" returns as
  // "a\r\nb".
  for (char c : text) c == '\n' ? out += "\r\n" : out += c;
  return out;
}

std::string factorText(const Factor& factor) {
  // Both sides are compared as floats, since a double would tell apart values that the float does
  // not. A given "1.10" with the value 1.1 is thus kept, trailing zero and all.
  const float value = static_cast<float>(factor.value);
  if (plainDecimal(factor.text) && std::strtof(factor.text.c_str(), nullptr) == value) {
    return factor.text;
  }
  char buffer[64];
  // Nine significant digits are enough to tell any two floats apart, so a finite value is matched
  // by the last round. For 1.1 the first try gives "1", which reads back as another float, and the
  // second gives "1.1".
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(buffer, nullptr) == value) break;
  }
  std::string text = buffer;
  // "1" becomes "1.0"; an exponent form such as "1e+10" is not plain and stays as it is.
  if (plainDecimal(text) && text.find('.') == std::string::npos) text += ".0";
  return text;
}

std::string buyTypeLine(const BuyType& type) {
  // The range test guards the name table: a type outside 0 to 23 is written as its number even
  // when it was given by name.
  std::string line = type.byName && type.type >= 0 && type.type < 24
                         ? std::string(kItemTypeNames[type.type])
                         : std::to_string(type.type);
  if (!type.keywords.empty()) line += " " + type.keywords;
  return line;
}

std::vector<std::string> shopLines(const Shop& shop) {
  std::vector<std::string> out;
  out.push_back("#" + (shop.number ? std::to_string(*shop.number) : std::string()) + "~");
  addList(out, shop.products, shop.productsEnd);
  addComments(out, shop.buyFactor.comments);
  out.push_back(factorText(shop.buyFactor));
  addComments(out, shop.sellFactor.comments);
  out.push_back(factorText(shop.sellFactor));
  // A negative type would end the list at its line; the keeper buys nothing by it.
  for (const BuyType& type : shop.buyTypes) {
    if (type.type >= 0) out.push_back(buyTypeLine(type));
  }
  out.push_back("-1");
  for (const Message& m : shop.messages) addText(out, m.text);
  addNumber(out, shop.temper);
  addNumber(out, shop.bitvector);
  addNumber(out, shop.keeper);
  addNumber(out, shop.withWho);
  addList(out, shop.rooms, shop.roomsEnd);
  for (const Number& hour : shop.hours) addNumber(out, hour);
  return out;
}

std::string shopFileText(const ShopFile& file, std::string_view eol) {
  std::vector<std::string> out;
  // The marker comes first, so that every shop is read in the v3 format: the file's own
  // when one stood before its first shop.
  const int firstShop = file.shops.empty() ? 0 : file.shops.front().line;
  // The size of the list stands for "no marker found", and as no index equals it, textsBefore then
  // skips nothing.
  std::size_t marker = file.otherTexts.size();
  for (std::size_t i = 0; i < file.otherTexts.size(); ++i) {
    const OtherText& t = file.otherTexts[i];
    if (t.marker && (file.shops.empty() || t.line < firstShop)) {
      marker = i;
      break;
    }
  }
  if (marker < file.otherTexts.size()) {
    addText(out, file.otherTexts[marker].text);
  } else {
    out.emplace_back(kV3Marker);
  }
  std::size_t next = 0;
  const auto textsBefore = [&](int line) {
    for (; next < file.otherTexts.size() && file.otherTexts[next].line < line; ++next) {
      if (next != marker) addText(out, file.otherTexts[next].text);
    }
  };
  for (const Shop& shop : file.shops) {
    textsBefore(shop.line);
    const std::vector<std::string> lines = shopLines(shop);
    out.insert(out.end(), lines.begin(), lines.end());
  }
  textsBefore(std::numeric_limits<int>::max());
  out.emplace_back("$~");
  return fileText(out, eol);
}

std::string shopFileText(const std::vector<Shop>& shops, std::string_view eol) {
  ShopFile file;
  file.shops = shops;
  return shopFileText(file, eol);
}

}  // namespace qm::shpfile
