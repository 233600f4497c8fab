// How a text goes into a world file for the server: its lines, and the ~ that ends it after
// the last. Every file kind's writer puts its texts down through this.
//
// Layer: the world-file base; over the standard library only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::worldfile {

// The text's lines (its "\n" the line breaks) with the ~ after the last; a text ending with a
// line break has its ~ alone on the line after it.
void addServerText(std::vector<std::string>& out, std::string_view text);

// A byte of a text that a player's terminal takes as a command rather than a character: a C0
// control but the tab and the line break (CR LF, LF), DEL, a C1 control in its UTF-8 form
// (0xC2 0x80 to 0x9F), or a 0x9B of its own (CSI to a terminal of 8-bit controls) that is no
// part of a UTF-8 character. The server keeps such a byte and sends it to players as it is. A NUL
// ends the server's string, and the rest of its line never reaches anyone.
struct ControlByte {
  int line = 0;      // the line the first one stands on; 0 for a text from no file
  std::string text;  // what it is and what the server does, for a warning
};
// The first such byte of `text`, which starts on `firstLine` (0 for a text from no file);
// its "\n" are the text's line breaks.
std::optional<ControlByte> firstControlByte(std::string_view text, int firstLine);

}  // namespace qm::worldfile
