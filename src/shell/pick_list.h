// A list to pick one line from, a page at a time: the lines on rows 6 to 21 under a heading
// on row 5, the marked one in the highlight colour, which page on row 22 and the keys on
// row 23. Up/Down, PgUp/PgDn and Home/End move the mark; ENTER picks the marked line; Q or
// ESC leaves without one. The finds of every browser and of the zone list stand on it.
//
// Layer: the shell.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/shell.h"

namespace qm {

inline constexpr int kPickRows = 16;

// The place of the line picked, or nothing at Q or ESC (or for no lines at all). `count`
// stands on row 22 before the page ("2 entries hold wand.").
std::optional<std::size_t> pickFromList(Shell& m, std::string_view title, std::string_view heading,
                                        const std::vector<std::string>& lines,
                                        std::string_view count = {}, std::size_t marked = 0);

}  // namespace qm
