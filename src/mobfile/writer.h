// Writes mobiles in the server's own format, one entry at a time, as lines without their line
// ends (the caller's file layer ends them).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "mobfile/mobile.h"

namespace qm::mobfile {

// The entry's lines: #vnum, the four texts each ended by ~ (the long description with its
// line break before the ~), the flags as decimal sums with S or E, the three numeric lines,
// and the E section when an ability or the bare-hand attack is set.
std::vector<std::string> mobileLines(const Mobile& m);

// A whole file: the entries in the order given, then `$`, every line ended by eol.
std::string mobileFileText(const std::vector<Mobile>& mobiles, std::string_view eol = "\n");

}  // namespace qm::mobfile
