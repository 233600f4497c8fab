// The browser's and the field menu's words for a shop's fields: what each value means to the
// players who trade there.
#include <cctype>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "shop/editor/editor.h"
#include "shpfile/checker.h"
#include "shpfile/reader.h"
#include "shpfile/writer.h"

namespace qm {

namespace {

// Turns the stored fields of a shop into short texts for the screen and changes nothing. Numbers
// are read as the trade would use them: hours become the runs when the shop is open, factors
// become the price of a 1,000-coin item, and bit sets become names. shopMessageAsRead goes
// furthest: it replays a message as the player would get it, with its price worked out by the same
// priceOfThousand that shopRateText uses. The flag names here are found by bit number, so their
// order is part of their meaning.
constexpr const char* kWithWhoNames[] = {"good",   "evil",    "neutral", "mages",
                                         "clerics", "thieves", "warriors"};
// In bit order as well: the first name is value 1, the second value 2.
constexpr const char* kShopFlagNames[] = {"WILL_START_FIGHT", "WILL_BANK_MONEY"};

std::string twoDigits(int n) {
  std::string text = std::to_string(n);
  if (text.size() < 2) text.insert(text.begin(), '0');
  return text;
}

// 1300 as "1,300".
std::string withThousands(long long n) {
  const std::string digits = std::to_string(n < 0 ? -n : n);
  std::string text = n < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever the digits still to come are a multiple of three: in 1234567, with
    // 7 digits, that is at i = 1 and i = 4, giving 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

// What a 1,000-coin item costs at the factor, for a player of the keeper's charisma.
long long priceOfThousand(std::string_view factor) {
  // strtof gives 0 for text that doesn't start with a number, so an empty factor shows a price of
  // 0.
  const float f = std::strtof(std::string(factor).c_str(), nullptr);
  // The cast drops the fraction and doesn't round: a factor of 1.2345 gives 1234.
  return static_cast<long long>(1000.0f * f);
}

}  // namespace

std::string shopHoursText(const ShopRecord& r) {
  const std::vector<int> open = shpfile::openHours(r.hours[0], r.hours[1], r.hours[2], r.hours[3]);
  if (open.empty()) return "never open";
  if (open.size() == 24) return "always open";
  std::string text = "open";
  // Joins hours that follow one another into one run: 6, 7, 8, 20 reads "open 06:00 to 08:59 and
  // 20:00 to 20:59". Hours 23 and 0 are not joined, so trade across midnight shows as two runs.
  for (std::size_t i = 0; i < open.size();) {
    std::size_t j = i;
    while (j + 1 < open.size() && open[j + 1] == open[j] + 1) ++j;
    text += (i == 0 ? " " : " and ") + twoDigits(open[i]) + ":00 to " + twoDigits(open[j]) +
            ":59";
    i = j + 1;
  }
  return text;
}

std::string shopRateText(std::string_view factor, bool keeperSells) {
  const std::string price = withThousands(priceOfThousand(factor));
  return std::string(factor) + (keeperSells ? ": a 1,000-coin item costs the player " + price
                                            : ": the keeper pays " + price + " for it");
}

std::string shopBuyTypesText(const ShopRecord& r) {
  if (r.buyTypes.empty()) return "nothing";
  std::string text;
  for (const ShopBuyType& t : r.buyTypes) {
    if (!text.empty()) text += ", ";
    // A type outside 0 to 23 has no name in the table and is shown as its number.
    text += t.type >= 0 && t.type < 24 ? shpfile::kItemTypeNames[t.type] : std::to_string(t.type);
    if (!t.keywords.empty()) text += " (" + t.keywords + ")";
  }
  return text;
}

std::string shopMessageAsRead(const ShopRecord& r, std::size_t index, std::string_view keeper) {
  const std::string& text = r.messages[index];
  // The complaint is sought in the text as the server would hold it, and before the other tests,
  // since a dropped message isn't told to anyone.
  const std::string complaint = shpfile::messageComplaint(shpfile::serverTextOf(text), index);
  if (!complaint.empty()) return "dropped: " + complaint;
  if (text.empty()) return "(the keeper says nothing)";
  if (!text.starts_with("%s")) return "(told to nobody: the player sees nothing)";
  std::string said;
  // Starts after the "%s", which is the player's name and not part of what he reads; the blanks
  // after it go too. With a factor of 1.3, message 5 as "%s That will be %d coins." reads 'That
  // will be 1300 coins.'
  std::size_t i = 2;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  for (; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 'd') {
      // The server prints the price with a plain %d: no thousands grouping.
      said += std::to_string(priceOfThousand(index == 5 ? r.buyFactor : r.sellFactor));
      // Steps over the second character of the pair, so the d, or the second % below, isn't
      // printed as well.
      ++i;
    } else if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') {
      said += '%';
      ++i;
    } else {
      // A line break in the stored message becomes a blank, to keep the text on one line.
      said += text[i] == '\n' ? ' ' : text[i];
    }
  }
  std::string teller(keeper);
  if (!teller.empty()) teller[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(teller[0])));
  return teller + " tells you, '" + said + "'";
}

std::string shopWithWhoText(long long withWho) {
  std::string text;
  for (int bit = 0; bit < 7; ++bit) {
    // The shift binds tighter than the &, so this tests one bit: 34 is 2 + 32, bits 1 and 5, and
    // reads "evil, thieves".
    if (withWho >> bit & 1) text += (text.empty() ? "" : ", ") + std::string(kWithWhoNames[bit]);
  }
  // Bits from 7 upwards are reported together and not passed over, so a stray value doesn't read
  // as "nobody".
  if (withWho >> 7 != 0) text += (text.empty() ? "" : ", ") + std::string("bits the server has no name for");
  return text.empty() ? "nobody" : text;
}

std::string shopFlagsText(long long bitvector) {
  std::string text = std::to_string(bitvector);
  for (int bit = 0; bit < 2; ++bit) {
    // The number is shown first and the names after it, so 3 reads "3 WILL_START_FIGHT
    // WILL_BANK_MONEY" and a bit without a name still shows in the number.
    if (bitvector >> bit & 1) text += " " + std::string(kShopFlagNames[bit]);
  }
  return text;
}

std::string shopTemperText(long long temper) {
  return std::to_string(temper) + (temper == 0   ? " pukes on a player who cannot pay"
                                   : temper == 1 ? " smokes his pipe"
                                                 : " does nothing more");
}

std::string namedVnums(const std::vector<long long>& vnums,
                       const std::unordered_map<long long, std::string>& names) {
  if (vnums.empty()) return "none";
  std::string text;
  for (long long v : vnums) {
    if (!text.empty()) text += ", ";
    text += "#" + std::to_string(v);
    // A vnum the known world lacks is left as its bare number, which is no sign of an error in
    // itself.
    if (const auto it = names.find(v); it != names.end()) text += " " + it->second;
  }
  return text;
}

std::string vnumListText(const std::vector<long long>& vnums) {
  if (vnums.empty()) return "none";
  std::string text;
  for (long long v : vnums) text += (text.empty() ? "#" : ", #") + std::to_string(v);
  return text;
}

}  // namespace qm
