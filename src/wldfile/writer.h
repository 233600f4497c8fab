// Writes rooms in the server's own format, one room at a time, as lines without their line ends
// (the caller's file layer ends them).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "wldfile/room.h"

namespace qm::wldfile {

// The room's lines: #vnum, the name and the description each ended by ~, the room line (the
// zone taken from the vnum, the flags as letters, the sector), each exit and extra description
// in the order the room holds them, and S.
std::vector<std::string> roomLines(const Room& room);

// A whole file: the rooms in the order given, then `$`, every line ended by eol.
std::string roomFileText(const std::vector<Room>& rooms, std::string_view eol = "\n");

// The flag word that spells room flags as the file writes them (the reading is
// worldfile::flagWord): letters (a = bit 0, A = bit 26), or 0 for none; a sum in
// digits when a bit above 31 is set, which no letter names.
std::string flagWordFor(std::uint64_t flags);

}  // namespace qm::wldfile
