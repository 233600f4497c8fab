// The shop editor, over the shop store, the shop-file library, the shell and the console model
// (the module's top calls into it): the browser over the table of shops, and the screens that
// edit one shop, field by field (E) or one field at a time (the field menu's keys).
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "shop/store/shop_module.h"

namespace qm {

inline constexpr std::string_view kEditShopTitle = ": Edit Shop";

// The browser starts on shop 1 and runs until Q.
void browseShops(ShopModule& m);
// D: empties the shop shown after a Y; its place and number stay.
void deleteShop(ShopModule& m, int n);

// E: every field of shop n, one screen each, in a fixed order; each answer is stored as soon
// as it is given, and the shop counts as present from the first.
void editShop(ShopModule& m, int n);
// F: every field of shop n under its key.
void shopFieldMenu(ShopModule& m, int n);

// The field screens E and the field menu share.
void editShopKeeper(ShopModule& m, int n);
void editShopRooms(ShopModule& m, int n);
void editShopHours(ShopModule& m, int n);
void editShopBuyFactor(ShopModule& m, int n);
void editShopSellFactor(ShopModule& m, int n);
void editShopProducts(ShopModule& m, int n);
void editShopBuyTypes(ShopModule& m, int n);
void editShopMessage(ShopModule& m, int n, std::size_t index);
void editShopTemper(ShopModule& m, int n);
void editShopFlags(ShopModule& m, int n);
void editShopWithWho(ShopModule& m, int n);

// The browser's words for the fields.
// "open 06:00 to 20:59 and 21:00 to 23:59", "always open", "never open".
std::string shopHoursText(const ShopRecord& r);
// "1.3: a 1,000-coin item costs 1,300"
std::string shopRateText(std::string_view factor, bool keeperSells);
// "POTION, WEAPON (sword | axe)"
std::string shopBuyTypesText(const ShopRecord& r);
// A message as the player will read it: "The keeper tells you, 'That will be 1,300 coins.'",
// or what the server makes of it when it cannot say it so.
// `keeper` is his short description when the world compiled so far has him ("the baker" reads
// "The baker tells you, ...").
std::string shopMessageAsRead(const ShopRecord& r, std::size_t index,
                              std::string_view keeper = "the keeper");
// "evil, thieves" or "nobody"
std::string shopWithWhoText(long long withWho);
// "2 WILL_BANK_MONEY"
std::string shopFlagsText(long long bitvector);
// "0 pukes on the player"
std::string shopTemperText(long long temper);
// "#3001, #3002"
std::string vnumListText(const std::vector<long long>& vnums);
// "#3009 The Bakery, #3010": each vnum with its name when the world known has one.
std::string namedVnums(const std::vector<long long>& vnums,
                       const std::unordered_map<long long, std::string>& names);

}  // namespace qm
