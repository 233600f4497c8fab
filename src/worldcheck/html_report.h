// The check of a world as one HTML page: a summary by kind and grade, then every problem
// grouped by zone and file, each with its grade, the server's reaction in the checker's
// words, the lines of the file around it, and links between the two ends of a problem that
// names an entry of another file. Plain HTML and CSS, no script; the same world gives the
// same bytes.
//
// Layer: the whole-world check.
#pragma once

#include <string>
#include <string_view>

#include "worldcheck/world_check.h"

namespace qm::worldcheck {

// `files` are the world's files as the check read them, `shownPrefix` what the report's
// problems put before each file's name ("lib/world/"), and `title` the world as the builder
// named it.
std::string htmlReport(const WorldReport& report, const WorldFiles& files,
                       std::string_view shownPrefix, std::string_view title);

}  // namespace qm::worldcheck
