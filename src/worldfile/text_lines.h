// How a text goes into a world file for the server: its lines, and the ~ that ends it after
// the last. Every file kind's writer puts its texts down through this.
//
// Layer: the world-file base; over the standard library only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm::worldfile {

// The text's lines (its "\n" the line breaks) with the ~ after the last; a text ending with a
// line break has its ~ alone on the line after it.
void addServerText(std::vector<std::string>& out, std::string_view text);

}  // namespace qm::worldfile
