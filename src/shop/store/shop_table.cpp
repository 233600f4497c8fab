/*
 * Converts a shop between the table's editable record and the shop-file library's form, and
 * supplies the messages of a new shop. fileShop goes out to the file and shopRecordOf comes back
 * from one, so a field added to one belongs in the other or it is lost on the way. The number
 * travels apart from the record, since the place in the table stands for it.
 */
#include "shop/store/shop_table.h"

#include "shpfile/writer.h"

namespace qm {

namespace {

shpfile::Number numberOf(long long value) {
  shpfile::Number n;
  n.value = value;
  n.text = std::to_string(value);
  n.read = true;
  return n;
}

// The text is kept beside the value, so 1.30 keeps its digits while comparisons use the float.
// strtof gives 0 for text that does not start with a number, so the digits have to be vetted
// before this point.
shpfile::Factor factorOf(const std::string& text) {
  shpfile::Factor f;
  f.text = text;
  f.value = std::strtof(text.c_str(), nullptr);
  f.read = true;
  return f;
}

}  // namespace

shpfile::Shop fileShop(const ShopRecord& r, int number) {
  shpfile::Shop s;
  s.number = number;
  s.v3 = true;
  s.complete = true;
  for (long long p : r.products) s.products.push_back({p, 0, {}});
  s.buyFactor = factorOf(r.buyFactor);
  s.sellFactor = factorOf(r.sellFactor);
  for (const ShopBuyType& t : r.buyTypes) s.buyTypes.push_back({t.type, t.keywords, 0, t.byName});
  for (std::size_t i = 0; i < shpfile::kMessageCount; ++i) {
    // The 0 is the line, as this shop was not read from a file, and true marks the message as
    // read: checkMessages passes over unread ones.
    s.messages[i] = {shpfile::serverTextOf(r.messages[i]), 0, true};
  }
  s.temper = numberOf(r.temper);
  s.bitvector = numberOf(r.bitvector);
  s.keeper = numberOf(r.keeper);
  s.withWho = numberOf(r.withWho);
  for (long long room : r.rooms) s.rooms.push_back({room, 0, {}});
  for (std::size_t i = 0; i < 4; ++i) s.hours[i] = numberOf(r.hours[i]);
  return s;
}

ShopRecord shopRecordOf(const shpfile::Shop& s) {
  ShopRecord r;
  r.inUse = true;
  // What the server keeps of each list: a negative entry of the older format is no product,
  // room or type it trades.
  for (const shpfile::ListEntry& e : s.products) {
    if (e.value >= 0) r.products.push_back(e.value);
  }
  r.buyFactor = shpfile::factorText(s.buyFactor);
  r.sellFactor = shpfile::factorText(s.sellFactor);
  for (const shpfile::BuyType& t : s.buyTypes) {
    if (t.type >= 0) r.buyTypes.push_back({t.type, t.keywords, t.byName});
  }
  for (std::size_t i = 0; i < shpfile::kMessageCount; ++i) {
    r.messages[i] = shpfile::textWithLineBreaks(s.messages[i].text);
  }
  r.temper = s.temper.value;
  r.bitvector = s.bitvector.value;
  r.keeper = s.keeper.value;
  r.withWho = s.withWho.value;
  for (const shpfile::ListEntry& e : s.rooms) {
    if (e.value >= 0) r.rooms.push_back(e.value);
  }
  for (std::size_t i = 0; i < 4; ++i) r.hours[i] = s.hours[i].value;
  return r;
}

// The position is the message's number. Only 5 and 6 hold %d, the two where messageComplaint
// accepts a price, and the %s and blank at the start are what checkMessages looks for.
std::array<std::string, shpfile::kMessageCount> defaultShopMessages() {
  return {"%s Sorry, I have none of that.", "%s You do not have that.",
          "%s I do not buy those.",         "%s I cannot afford that.",
          "%s You cannot afford that.",     "%s That will be %d coins.",
          "%s Here are %d coins."};
}

}  // namespace qm
