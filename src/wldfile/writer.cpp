/*
 * Turns rooms into room-file text: roomFileText joins the lines roomLines builds for each room,
 * with nothing checked or sorted on the way.
 */
#include "wldfile/writer.h"

#include "worldfile/text_lines.h"

namespace qm::wldfile {

namespace {

void addText(std::vector<std::string>& out, std::string_view text) {
  worldfile::addServerText(out, text);
}

}  // namespace

std::string flagWordFor(std::uint64_t flags) {
  // An empty word would leave the room line a field short for the reader.
  if (flags == 0 || flags >> 32 != 0) return std::to_string(flags);
  std::string word;
  for (int bit = 0; bit < 32; ++bit) {
    // Flags 9 has bits 0 and 3, so the word is ad.
    if (flags >> bit & 1) word += bit < 26 ? char('a' + bit) : char('A' + bit - 26);
  }
  return word;
}

std::vector<std::string> roomLines(const Room& room) {
  std::vector<std::string> out{"#" + std::to_string(room.vnum)};
  addText(out, room.name);
  addText(out, room.description);
  // Vnum 4211 gives zone 42.
  out.push_back(std::to_string(room.vnum / 100) + " " + flagWordFor(room.flags) + " " +
                std::to_string(room.sector));
  for (const Exit& x : room.exits) {
    out.push_back("D" + std::to_string(x.direction));
    // Description first, then keywords, as readExit takes them; an extra description has them the
    // other way round.
    addText(out, x.description);
    addText(out, x.keywords);
    out.push_back(std::to_string(x.doorFlag) + " " + std::to_string(x.key) + " " +
                  std::to_string(x.toRoom));
  }
  for (const ExtraDescription& x : room.extras) {
    out.emplace_back("E");
    addText(out, x.keywords);
    addText(out, x.description);
  }
  out.emplace_back("S");
  return out;
}

std::string roomFileText(const std::vector<Room>& rooms, std::string_view eol) {
  std::string text;
  for (const Room& r : rooms) {
    for (const std::string& line : roomLines(r)) text.append(line).append(eol);
  }
  // Without rooms the text is this line alone.
  return text.append("$").append(eol);
}

}  // namespace qm::wldfile
