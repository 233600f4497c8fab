#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mobfile/mobfile.h"

namespace qm::mobfile {
namespace {

Mobile cook() {
  Mobile m;
  m.vnum = 3005;
  m.aliasList = "cook fat";
  m.shortDescription = "the fat cook";
  m.longDescription = "A fat cook stirs a pot here.";
  m.detailedDescription = "He is covered in flour.\n  And smiles.\n";
  m.actionFlags = 2 + 8 + 4096;
  m.affectFlags = 0;
  m.alignment = -350;
  m.level = 12;
  m.thac0 = 15;
  m.armourClass = 4;
  m.hitPoints = {3, 10, 40};
  m.bareHandDamage = {1, 6, -2};
  m.gold = 30;
  m.experience = 2000;
  m.loadPosition = 8;
  m.defaultPosition = 6;
  m.sex = 1;
  return m;
}

std::string joined(const std::vector<std::string>& ls) {
  std::string s;
  for (const auto& l : ls) s += l + "\n";
  return s;
}

TEST(MobileWriter, ASimpleMobileInTheServersFormat) {
  EXPECT_EQ(joined(mobileLines(cook())),
            "#3005\n"
            "cook fat~\n"
            "the fat cook~\n"
            "A fat cook stirs a pot here.\n"
            "~\n"
            "He is covered in flour.\n"
            "  And smiles.\n"
            "~\n"
            "4106 0 -350 S\n"
            "12 15 4 3d10+40 1d6+-2\n"
            "30 2000\n"
            "8 6 1\n");
}

TEST(MobileWriter, AnEnhancedMobileHasItsSectionInTheServersOrder) {
  Mobile m = cook();
  m.longDescription += "\n";  // already with its line break: not doubled
  m.detailedDescription = "";
  m.charisma = 7;
  m.strengthAdd = 0;
  m.bareHandAttack = 0;
  EXPECT_EQ(joined(mobileLines(m)),
            "#3005\n"
            "cook fat~\n"
            "the fat cook~\n"
            "A fat cook stirs a pot here.\n"
            "~\n"
            "~\n"
            "4106 0 -350 E\n"
            "12 15 4 3d10+40 1d6+-2\n"
            "30 2000\n"
            "8 6 1\n"
            "BareHandAttack: 0\n"
            "StrAdd: 0\n"
            "Cha: 7\n"
            "E\n");
}

TEST(MobileWriter, AWholeFileEndsWithDollarInTheLineEndAsked) {
  Mobile a = cook();
  a.detailedDescription = "Flour.";  // no line break: the ~ ends the last line
  EXPECT_EQ(mobileFileText({a}, "\r\n"),
            "#3005\r\ncook fat~\r\nthe fat cook~\r\nA fat cook stirs a pot here.\r\n~\r\n"
            "Flour.~\r\n4106 0 -350 S\r\n12 15 4 3d10+40 1d6+-2\r\n30 2000\r\n8 6 1\r\n$\r\n");
  EXPECT_EQ(mobileFileText({}), "$\n");
}

// Files of our own making, read, written and read again: every field as it was.
TEST(MobileWriter, ReadWriteReadKeepsEveryField) {
  const std::string files[] = {
      // simple and enhanced, letter and digit flags, multi-line and empty texts, a gap
      "#3000\nbaker~\nthe baker~\nThe baker.\n~\nA fat baker.\n\n  Scarred.\n~\n"
      "ablno dk 900 S\n33 0 -10 1d1+30000 2d8+18\n100 160000\n8 8 1\n"
      "#3007\nguard city~\nthe guard~\nA guard stands here.\n~\n~\n"
      "26627 262152 -1000 E\n* the guard's abilities\n10 10 5 2d6+20 1d4+1\n0 5000\n"
      "8 8 2\nStr: 18\nStrAdd: 75\nBareHandAttack: 3\ncon: 25\nE\n"
      "#3099\nx~\nx~\nx\n~\nlast line without a break~\n0 0 0 s\n0 20 10 0d0+0 0d0+0\n0 0\n"
      "0 0 0\n$\n",
      // the same shapes with CR LF, a tilde on the last text line, no line end before EOF
      "#100\r\nrat~\r\na rat~\r\nA rat scurries.\r\n~\r\nSmall.~\r\nc 0 0 e\r\n"
      "1 20 10 1d4+1 1d2+0\r\n0 1\r\n8 8 0\r\nDex: 3\r\nWis: 25\r\nInt: 12\r\nCha: 9\r\nE\r\n$",
  };
  for (const std::string& file : files) {
    const MobileFile first = readMobileFile(file, "in.mob");
    ASSERT_TRUE(checkMobileFile(first).empty());
    std::vector<Mobile> mobiles;
    for (const auto& e : first.entries) mobiles.push_back(e.mobile);
    const std::string written = mobileFileText(mobiles);
    const MobileFile second = readMobileFile(written, "out.mob");
    EXPECT_TRUE(checkMobileFile(second).empty()) << written;
    ASSERT_EQ(second.entries.size(), first.entries.size());
    for (std::size_t i = 0; i < mobiles.size(); ++i) {
      EXPECT_EQ(differences(second.entries[i].mobile, mobiles[i]), std::vector<std::string_view>{})
          << "entry " << i;
    }
    // And once in the server's format, written again byte for byte.
    std::vector<Mobile> again;
    for (const auto& e : second.entries) again.push_back(e.mobile);
    EXPECT_EQ(mobileFileText(again), written);
  }
}

TEST(MobileWriter, WhatTheEditorMakesReadsBackAsMade) {
  Mobile m = cook();
  m.longDescription += "\n";
  m.strength = 3;
  m.wisdom = 25;
  const MobileFile f = readMobileFile(mobileFileText({m}, "\r\n"), "30.mob");
  // Notes: the negative damage bonus, and the cook sitting by default loaded standing.
  EXPECT_EQ(checkMobileFile(f).size(), 2u);
  ASSERT_EQ(f.entries.size(), 1u);
  EXPECT_EQ(differences(f.entries[0].mobile, m), std::vector<std::string_view>{});
  EXPECT_EQ(f.entries[0].type, 'E');
}

}  // namespace
}  // namespace qm::mobfile
