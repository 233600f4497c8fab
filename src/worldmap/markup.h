// Text of the world's files made safe for a page or a picture: what a file holds is bytes,
// and a browser must be handed well-formed markup whatever they are.
//
// Layer: the world map; includes nothing of ours.
#pragma once

#include <string>
#include <string_view>

namespace qm::worldmap {

// The bytes as the character data of XML or HTML: & < > " ' escaped, valid UTF-8 kept, every
// other byte above 127 shown as U+FFFD, control characters (C0, DEL and C1) shown as U+FFFD
// too, so no byte of a file reaches the reader's screen as a command. At most `limit`
// characters, the rest cut short with "...".
std::string markupText(std::string_view bytes, std::size_t limit = std::string_view::npos);

}  // namespace qm::worldmap
