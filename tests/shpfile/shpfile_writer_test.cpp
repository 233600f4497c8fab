#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shpfile/checker.h"
#include "shpfile/reader.h"
#include "shpfile/writer.h"

namespace qm::shpfile {
namespace {

namespace fs = std::filesystem;

std::string fixture(const std::string& name) {
  std::ifstream in(fs::path(QMW_SOURCE_DIR) / "tests" / "fixtures" / "shops" / name,
                   std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string withLineEnds(const std::string& bytes, const std::string& eol) {
  std::string out;
  for (char c : bytes) c == '\n' ? out += eol : out += c;
  return out;
}

// What the server takes from a shop, field by field, as one text to compare.
std::string served(const Shop& s) {
  std::ostringstream out;
  out << "#" << (s.number ? std::to_string(*s.number) : "-") << " products";
  for (const ListEntry& e : s.products) out << ' ' << e.value;
  out << " factors " << static_cast<float>(s.buyFactor.value) << ' '
      << static_cast<float>(s.sellFactor.value) << " types";
  for (const BuyType& t : s.buyTypes) out << " [" << t.type << ' ' << t.keywords << ']';
  for (const Message& m : s.messages) out << " msg[" << m.text << ']';
  out << " temper " << s.temper.value << " flags " << s.bitvector.value << " keeper "
      << s.keeper.value << " with " << s.withWho.value << " rooms";
  for (const ListEntry& e : s.rooms) out << ' ' << e.value;
  out << " hours";
  for (const Number& h : s.hours) out << ' ' << h.value;
  out << (s.complete ? "" : " incomplete");
  return out.str();
}

std::vector<std::string> served(const ShopFile& f) {
  std::vector<std::string> out;
  for (const Shop& s : f.shops) out.push_back(served(s));
  return out;
}

std::vector<std::string> verdicts(const ShopFile& f) {
  std::vector<std::string> out;
  for (const Diagnostic& d : checkShopFile(f)) out.push_back(std::string(gradeName(d.grade)) + " " + d.field + ": " + d.text);
  return out;
}

// Every fixture, whatever its format, reads back from what the writer made as the server read
// the original: the same shops with the same fields, the same words of the checker, in v3.
TEST(ShopWriter, WhatItWritesTheServerReadsAsTheOriginal) {
  for (const char* name : {"v3.shp", "old.shp", "old_as_v3.shp"}) {
    SCOPED_TRACE(name);
    for (const char* eol : {"\n", "\r\n"}) {
      SCOPED_TRACE(eol[0] == '\r' ? "CR LF" : "LF");
      const ShopFile original = readShopFile(withLineEnds(fixture(name), eol), name);
      ASSERT_GE(original.shops.size(), 2u);
      const std::string written = shopFileText(original, eol);
      const ShopFile again = readShopFile(written, name);
      EXPECT_EQ(served(again), served(original)) << written;
      EXPECT_EQ(verdicts(again), verdicts(original)) << written;
      for (const Shop& s : again.shops) EXPECT_TRUE(s.v3);
      // Written once more, nothing moves.
      EXPECT_EQ(shopFileText(again, eol), written);
    }
  }
}

// A v3 file in the writer's own layout comes back byte for byte, its comments where the builder
// put them; the older format comes out as the same shops in v3.
TEST(ShopWriter, WritesTheV3LayoutByteForByte) {
  struct Case {
    const char* in;
    const char* want;
  };
  for (const Case& c : {Case{"v3.shp", "v3.shp"}, Case{"old.shp", "old_as_v3.shp"}}) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(shopFileText(readShopFile(fixture(c.in), c.in)), fixture(c.want));
  }
}

// The texts between shops that the server passes over stay in their place; the file's marker
// goes first.
TEST(ShopWriter, KeepsTheTextsBetweenShopsAndPutsTheMarkerFirst) {
  const std::string shop =
      "-1\n1.0\n1.0\n-1\n%s a~\n%s b~\n%s c~\n%s d~\n%s e~\n%s f~\n%s g~\n0\n0\n1\n0\n2\n-1\n"
      "0\n28\n0\n0\n";
  struct Case {
    std::string in;
    std::string want;
  };
  const Case cases[] = {
      {"CircleMUD v3.0 Shop File~\n#1~\n" + shop + "$~\n",
       "CircleMUD v3.0 Shop File~\n#1~\n" + shop + "$~\n"},
      {"Shops of the town~\nMy v3.0 shops~\n#1~\n" + shop + "Between\nshops~\n#2~\n" + shop +
           "$~\n",
       "My v3.0 shops~\nShops of the town~\n#1~\n" + shop + "Between\nshops~\n#2~\n" + shop +
           "$~\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(shopFileText(readShopFile(c.in, "1.shp")), c.want);
}

TEST(ShopWriter, WritesAFactorAsTheServerReadsItBack) {
  struct Case {
    const char* text;
    const char* want;
  };
  const Case cases[] = {
      {"1.3", "1.3"},         {"1.00", "1.00"}, {"2", "2"},       {"1.5e0", "1.5"},
      {"0x1p0", "1.0"},       {"2.50 junk", "2.5"}, {"-0.25", "-0.25"}, {".5", "0.5"},
      {"1e-1", "0.1"},        {"0.100000001", "0.100000001"}, {"1.2345e0", "1.2345"},
  };
  for (const Case& c : cases) {
    const std::string bytes = std::string("v3.0~\n#1~\n-1\n") + c.text + "\n1\n-1\n";
    const ShopFile f = readShopFile(bytes, "1.shp");
    ASSERT_EQ(f.shops.size(), 1u);
    EXPECT_EQ(factorText(f.shops[0].buyFactor), c.want) << c.text;
  }
}

// A buy type as it was given: by name or by number, with its keyword expression after one
// blank; a word joined to the type's name comes apart as the server reads it.
TEST(ShopWriter, WritesABuyTypeByNameOrNumber) {
  struct Case {
    BuyType type;
    const char* want;
  };
  const Case cases[] = {
      {{5, "", 0, true}, "WEAPON"},
      {{17, "", 0, true}, "LIQ CONTAINER"},
      {{9, "shield | helm", 0, true}, "ARMOR shield | helm"},
      {{9, "shield", 0, false}, "9 shield"},
      {{23, "", 0, true}, "FOUNTAIN"},
      {{24, "", 0, true}, "24"},
      {{5, "S", 0, true}, "WEAPON S"},
  };
  for (const Case& c : cases) EXPECT_EQ(buyTypeLine(c.type), c.want);
}

// The older format's unused slots (-1) are not written; a negative number the server keeps in
// a list of that format would end a v3 list early, and is no product, room or type it trades.
TEST(ShopWriter, LeavesOutWhatWouldEndAV3ListEarly) {
  const std::string old =
      "#7~\n-5\n70\n-1\n-1\n71\n1.0\n1.0\n-3\n5\n-1\n-1\n-1\n%s a~\n%s b~\n%s c~\n%s d~\n%s e~\n"
      "%s f~\n%s g~\n0\n0\n7\n0\n-2\n0\n28\n0\n0\n$~\n";
  const ShopFile again = readShopFile(shopFileText(readShopFile(old, "7.shp")), "7.shp");
  ASSERT_EQ(again.shops.size(), 1u);
  const Shop& s = again.shops[0];
  EXPECT_TRUE(s.complete);
  ASSERT_EQ(s.products.size(), 2u);
  EXPECT_EQ(s.products[0].value, 70);
  EXPECT_EQ(s.products[1].value, 71);
  ASSERT_EQ(s.buyTypes.size(), 1u);
  EXPECT_EQ(s.buyTypes[0].type, 5);
  EXPECT_TRUE(s.rooms.empty());
  EXPECT_EQ(s.messages[0].text, "%s a");
}

// Vnum 0 is a product and a room like any other: only a negative number ends a list.
TEST(ShopWriter, KeepsAProductAndARoomNumberedZero) {
  const std::string v3 =
      "CircleMUD v3.0 Shop File~\n#7~\n0\n-1\n1.0\n1.0\n-1\n%s a~\n%s b~\n%s c~\n%s d~\n"
      "%s e~\n%s f~\n%s g~\n0\n0\n7\n0\n0\n-1\n0\n28\n0\n0\n$~\n";
  const ShopFile again = readShopFile(shopFileText(readShopFile(v3, "7.shp")), "7.shp");
  ASSERT_EQ(again.shops.size(), 1u);
  EXPECT_EQ(served(again.shops[0]), served(readShopFile(v3, "7.shp").shops[0]));
  ASSERT_EQ(again.shops[0].products.size(), 1u);
  ASSERT_EQ(again.shops[0].rooms.size(), 1u);
  EXPECT_EQ(again.shops[0].rooms[0].value, 0);
}

}  // namespace
}  // namespace qm::shpfile
