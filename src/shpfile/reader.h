// Reads a shop file the way the server's loader does, in the v3 format or the older one as
// each file says. It never stops at the first problem and takes any bytes at all: after a
// problem that stops the server inside a shop it picks up at the next line that starts with
// a #, so one pass shows every problem; it returns the shops it read and the problems of
// form it met, each with its line.
#pragma once

#include <string_view>

#include "shpfile/shop_file.h"

namespace qm::shpfile {

// The type names the buy-type list is matched against, by item type number (0 to 23).
extern const char* const kItemTypeNames[24];

// `name` is the file's name as the problems should show it.
ShopFile readShopFile(std::string_view bytes, std::string_view name);

}  // namespace qm::shpfile
