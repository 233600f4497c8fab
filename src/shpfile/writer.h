// Writes shops in the server's v3 format, whichever format they were read in, as lines without
// their line ends (the caller's file layer ends them): the numbers one a line, the lists ended
// by -1, the buy types by name or number as they were given, each with its keyword
// expression, the messages ended by ~, and a builder's `*` lines before the numbers they stood
// before.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shpfile/shop_file.h"

namespace qm::shpfile {

// The text that makes a file v3 for the server; written first.
inline constexpr std::string_view kV3Marker = "CircleMUD v3.0 Shop File~";

// One shop's lines, from its # to its last hour.
std::vector<std::string> shopLines(const Shop& shop);

// A whole file: the v3 marker (the file's own, when it had one), then the shops and the other
// texts between them in the order they were read, then `$~`; every line ended by eol.
std::string shopFileText(const ShopFile& file, std::string_view eol = "\n");
// Shops alone, as a new file holds them.
std::string shopFileText(const std::vector<Shop>& shops, std::string_view eol = "\n");

// Digits as a builder writes a factor: an optional minus, digits, and a point with digits.
bool plainDecimal(std::string_view s);

// A factor as the file writes it: the digits a builder gave when they are plain and the server
// reads them as the same float, else the fewest digits that read back as that float.
std::string factorText(const Factor& factor);

// A text as the server keeps it (its lines joined by CR LF, where a line of a file with CR LF
// line ends keeps its own CR before them) with "\n" between its lines, as the kit edits it;
// and back.
std::string textWithLineBreaks(std::string_view serverText);
std::string serverTextOf(std::string_view text);

// A buy-type line: the type's name or number, then a blank and the keyword expression.
std::string buyTypeLine(const BuyType& type);

}  // namespace qm::shpfile
