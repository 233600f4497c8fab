// The world's entries of one kind as the browsers' find and copy take them: every entry with
// its vnum, its zone and the file that holds it, and one entry read from its file by the
// kind's own reader, for a copy into the zone in hand.
//
// Layer: the whole-world check; it reads the host's files through the shell's helpers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mobfile/reader.h"
#include "objfile/object_file.h"
#include "shpfile/reader.h"
#include "wldfile/reader.h"
#include "worldcheck/world_check.h"
#include "worldfile/found_entries.h"

namespace qm::worldcheck {

// Every entry of `kind` in the world the setting names, in the order of its index and files,
// each with the zone whose range holds it; none, with the reason, when the world cannot be
// read. Where the server keeps the first of two entries of a vnum, so does this.
std::optional<std::vector<worldfile::FoundEntry>> worldEntriesOf(std::string_view setting,
                                                                 Kind kind, std::string& why);

// The world's file of the kind that holds the vnum, cut to that one entry (the one the
// server keeps); none, with the reason, when the world cannot be read or holds no such entry.
std::optional<objfile::ObjectFile> worldObjectFile(std::string_view setting, long long vnum,
                                                   std::string& why);
std::optional<mobfile::MobileFile> worldMobileFile(std::string_view setting, long long vnum,
                                                   std::string& why);
std::optional<wldfile::RoomFile> worldRoomFile(std::string_view setting, long long vnum,
                                               std::string& why);
std::optional<shpfile::ShopFile> worldShopFile(std::string_view setting, long long vnum,
                                               std::string& why);

}  // namespace qm::worldcheck
