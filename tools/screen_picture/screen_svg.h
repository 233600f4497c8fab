// A picture of the screen model as SVG: the kit's 16 colours on a dark background, one
// cell of a terminal's monospaced font per character.
#pragma once

#include <string>
#include <string_view>

#include "console/screen.h"

namespace qm {

// `title` is the picture's own title, for readers who cannot see it.
std::string screenSvg(const Screen& screen, std::string_view title);

}  // namespace qm
