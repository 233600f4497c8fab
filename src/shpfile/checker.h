// Grades what the reader found, and what the server makes of each shop's content: errors
// stop its boot, warnings it logs or gets quietly wrong, notes are legal but probably not
// meant. What needs the rest of the world (keepers, products and rooms that exist, the zone
// that gives the keeper its stock) is the whole-world check's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shpfile/diagnostic.h"
#include "shpfile/shop_file.h"

namespace qm::shpfile {

// Files in the order of the server's index, so that keepers and shop numbers are judged
// across them too. Each file's problems come in the order of its lines, the files in the
// order given.
std::vector<Diagnostic> checkShopFiles(const std::vector<ShopFile>& files);
std::vector<Diagnostic> checkShopFile(const ShopFile& file);

// The first complaint the server logs when it evaluates a keyword expression of the buy-type
// list (it does so when a player offers an item), or empty when it logs none.
std::string expressionComplaint(std::string_view expression);

// The complaint the server logs about message `index` (0 to 6) as it loads it, dropping the
// message; empty when it keeps the message.
std::string messageComplaint(std::string_view text, std::size_t index);

// The hours of the game day (0 to 23) at which a shop with these four hours answers.
std::vector<int> openHours(long long open1, long long close1, long long open2, long long close2);

}  // namespace qm::shpfile
