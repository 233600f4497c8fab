// The zone's shops: 100 places, each a record of the server's fields and the in-use flag. A
// shop's number is its place in the table, as a vnum is in the other modules (shop 3000 is
// place 1 of zone 30).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "shell/places.h"
#include "shpfile/shop_file.h"

namespace qm {

struct ShopBuyType {
  int type = 0;          // the item type, 0 to 23
  std::string keywords;  // the keyword expression, or empty
  bool byName = true;    // written as the type's name (as the stock files do), else its number

  bool operator==(const ShopBuyType&) const = default;
};

// The record's numbers as the server takes them; the factors as their digits, so that what
// was typed or read stands in the file as it was.
struct ShopRecord {
  bool inUse = false;  // false: the place is empty
  std::vector<long long> products;
  std::string buyFactor = "1.0";   // the keeper sells at it (the player buys)
  std::string sellFactor = "1.0";  // the keeper buys at it
  std::vector<ShopBuyType> buyTypes;
  // Lines separated by "\n".
  std::array<std::string, shpfile::kMessageCount> messages;
  long long temper = 0;
  long long bitvector = 0;
  long long keeper = -1;
  long long withWho = 0;
  std::vector<long long> rooms;
  std::array<long long, 4> hours{0, 28, 0, 0};  // open 1, close 1, open 2, close 2

  bool operator==(const ShopRecord&) const = default;
};

constexpr int kShops = kZonePlaces;

// Shops are numbered 1 to 100; they are places and never move.
class ShopTable {
 public:
  ShopRecord& operator[](int n) { return shops_.at(static_cast<std::size_t>(n)); }
  const ShopRecord& operator[](int n) const { return shops_.at(static_cast<std::size_t>(n)); }
  bool operator==(const ShopTable&) const = default;

 private:
  std::array<ShopRecord, kShops + 1> shops_{};  // slot 0 is never used
};

inline int shopNumber(float vnumBase, int n) { return placeVnum(vnumBase, n); }

// The shop as the server's file holds it, with its number; and back, for what a file brings in.
shpfile::Shop fileShop(const ShopRecord& record, int number);
ShopRecord shopRecordOf(const shpfile::Shop& shop);

// The messages a new shop starts with, as the stock shops say them.
std::array<std::string, shpfile::kMessageCount> defaultShopMessages();

}  // namespace qm
