// The object browser against a world: C copies an object of another zone, read from the
// world's file that holds it, into the zone in hand; G finds objects by a word of their names
// in the zone in hand and across the world.
#include <gtest/gtest.h>

#include <filesystem>

#include "console/keys.h"
#include "object/editor/editor.h"
#include "object/store/store.h"
#include "support/screen_text.h"
#include "support/test_drive.h"

namespace qm {
namespace {

using test::ModuleFixture;
using test::TestDrive;

const std::filesystem::path kWands = std::filesystem::path(QMW_SOURCE_DIR) / "tests" / "fixtures" /
                                     "world" / "wands" / "lib" / "world";

// The object module with zone 30 in hand, item 1 an oak wand, and the world of wands set.
struct WandsWorld : ModuleFixture {
  WandsWorld() {
    m.settings.vnumBase = 30;
    m.settings.spareText1 = kWands.string();
    m.table[1].inUse = 1;
    m.table[1].aliasList = "wand oak";
    m.table[1].shortDescription = "an oak wand";
    m.table[1].typeFlag = "3";
  }
  bool everShowed(const std::string& text) const {
    std::vector<Screen> screens = con.frames;
    screens.push_back(con.screen());
    for (const Screen& f : screens) {
      for (int r = 1; r <= 25; ++r) {
        if (f.rowText(r).find(text) != std::string::npos) return true;
      }
    }
    return false;
  }
};

struct WorldCopyTest : ::testing::Test, WandsWorld {};

// The world's 3105 (zone 31) onto item 10 (3009): every field as an import reads it, and its
// extra description and affect in the copy's own affects file.
TEST_F(WorldCopyTest, CopyFromAnotherZoneTakesTheWorldsEntryAndItsAffects) {
  con.type("C").answer("3105").answer("3009").type("Q");
  browseObjects(m);
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_EQ(m.currentItem, 10);
  const ObjectRecord& r = m.table[10];
  EXPECT_EQ(r.inUse, 1);
  EXPECT_EQ(r.aliasList, "wand gnarled");
  EXPECT_EQ(r.shortDescription, "a gnarled wand");
  EXPECT_EQ(r.longDescription, "A gnarled wand lies here.");
  EXPECT_EQ(r.typeFlag, "3");
  EXPECT_EQ(r.value0, "12");
  EXPECT_EQ(r.value3, "30");
  EXPECT_EQ(r.cost, " 500");
  EXPECT_EQ(r.affectsFile, "3009.obe");
  EXPECT_EQ(TestDrive::readFile(drive.workDir() / "3009.obe"),
            test::crlfLines(
                {"E", "wand gnarled~", "The wand is twisted like an old root.", "~", "A", "12 5"}));
  EXPECT_TRUE(everShowed("Copy Item 3105 of zone 31 onto?"));
}

// What C takes when a world is set: ENTER alone the item shown, a vnum of the zone that item,
// a vnum of the world's other zones the world's; one the world lacks is refused and asked again.
TEST_F(WorldCopyTest, CopyFromAsksWhatToCopy) {
  struct Case {
    const char* name;
    std::vector<std::string> answers;
    int place;
    const char* shortDescription;
    const char* refusal;
  } cases[] = {
      {"ENTER alone: the one shown", {"", "3020"}, 21, "an oak wand", nullptr},
      {"a vnum of the zone", {"3000", "3021"}, 22, "an oak wand", nullptr},
      {"the world's", {"3106", "3022"}, 23, "a staff of wands", nullptr},
      {"one the world lacks",
       {"3107", "3106", "3023"},
       24,
       "a staff of wands",
       "The world holds no item 3107."},
      {"no vnum", {"wand", "3105", "3024"}, 25, "a gnarled wand", "wand is no vnum"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WandsWorld f;
    f.con.type("C");
    for (const std::string& a : c.answers) f.con.answer(a);
    f.con.type("Q");
    browseObjects(f.m);
    EXPECT_EQ(f.con.keysLeft(), 0u);
    EXPECT_EQ(f.m.currentItem, c.place);
    EXPECT_EQ(f.m.table[c.place].shortDescription, c.shortDescription);
    if (c.refusal) {
      EXPECT_TRUE(f.everShowed(c.refusal));
    }
  }
}

// Without a world C asks only where to copy the item shown, as it always did.
TEST_F(WorldCopyTest, WithoutAWorldCopyAsksOnlyOnto) {
  m.settings.spareText1.clear();
  con.type("C").answer("3005").type("Q");
  browseObjects(m);
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_EQ(m.table[6].shortDescription, "an oak wand");
  EXPECT_FALSE(everShowed("Copy from?"));
}

// G and a word: the items whose alias list or short description holds it as a whole word, in
// the zone in hand (item 1, 3000) and in the world's other zones; the world's own 3000 is
// the zone in hand's and is not listed again.
TEST_F(WorldCopyTest, GoToAWordListsTheItemsThatHoldIt) {
  struct Case {
    const char* words;
    std::vector<std::string> rows;  // the list's rows from row 6, or the refusal on row 8
  } cases[] = {
      {"wand",
       {">   3000  zone 30    in hand       an oak wand",
        "    3105  zone 31    31.obj        a gnarled wand"}},
      {"WAND",
       {">   3000  zone 30    in hand       an oak wand",
        "    3105  zone 31    31.obj        a gnarled wand"}},
      {"gnarled wand", {">   3105  zone 31    31.obj        a gnarled wand"}},
      {"wands", {">   3106  zone 31    31.obj        a staff of wands"}},
      {"root", {"Nothing in the world holds the word root."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    WandsWorld f;
    f.con.type("G").answer(c.words);
    const bool listed = c.rows.front().starts_with(">");
    if (listed) {
      f.con.type("Q");
    } else {
      f.con.answer("");
    }
    f.con.type("Q");
    browseObjects(f.m);
    EXPECT_EQ(f.con.keysLeft(), 0u);
    const Screen* shown = nullptr;
    for (const Screen& s : f.con.frames) {
      if (s.rowText(3).ends_with(listed ? ": Find" : ": Go To")) shown = &s;
    }
    ASSERT_NE(shown, nullptr);
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(shown->rowText(listed ? 6 + static_cast<int>(i) : 8), c.rows[i]);
    }
    if (listed) {
      EXPECT_EQ(shown->rowText(5), "    Vnum  Zone       Where         Short Description");
      EXPECT_EQ(shown->rowText(6 + static_cast<int>(c.rows.size())), "");
    }
  }
}

// The item picked: one of the zone in hand is shown; one of another zone is said where it
// stands, and C there copies it into the zone.
TEST_F(WorldCopyTest, AnItemFoundIsShownOrOfferedForACopy) {
  m.currentItem = 40;
  con.type("G").answer("wand").key(keys::kEnter).type("Q");
  browseObjects(m);
  EXPECT_EQ(m.currentItem, 1);

  WandsWorld f;
  f.con.type("G").answer("wand").key(keys::kDown).key(keys::kEnter);
  f.con.type("C").answer("3050").type("Q");
  browseObjects(f.m);
  EXPECT_EQ(f.con.keysLeft(), 0u);
  EXPECT_TRUE(f.everShowed("Item 3105, a gnarled wand, of zone 31 (31.obj of the world)."));
  EXPECT_EQ(f.m.currentItem, 51);
  EXPECT_EQ(f.m.table[51].aliasList, "wand gnarled");
}

// A world set that cannot be read: the zone in hand is still searched, and the list says why
// the world's entries are not among them.
TEST_F(WorldCopyTest, AWorldThatCannotBeReadLeavesTheZoneInHandFound) {
  m.settings.spareText1 = (drive.programDir() / "no-such-world").string();
  con.type("G").answer("wand").type("Q").type("Q");
  browseObjects(m);
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_TRUE(everShowed(">   3000  zone 30    in hand       an oak wand"));
  EXPECT_TRUE(everShowed("1 entry holds wand. The world set cannot be read.  Page 1 of 1"));
}

// A vnum of another zone typed at G says where it stands too; one the world lacks is refused.
TEST_F(WorldCopyTest, GoToAVnumOfAnotherZoneSaysWhereItIs) {
  con.type("G").answer("3106").type("x").type("Q");
  browseObjects(m);
  EXPECT_TRUE(everShowed("Item 3106, a staff of wands, of zone 31 (31.obj of the world)."));
  EXPECT_EQ(m.currentItem, 1);

  WandsWorld f;
  f.con.type("G").answer("3199").answer("").type("Q");
  browseObjects(f.m);
  EXPECT_EQ(f.con.keysLeft(), 0u);
  EXPECT_TRUE(f.everShowed("The world holds no item 3199."));
}

// C against the world: the objects the server's own code names in the zone (its boards and
// banks) that neither the zone nor the world holds are what the server logs.
TEST_F(WorldCopyTest, CompileSaysWhatTheServerLogsOfACodeNamedObjectTheWorldLacks) {
  const std::filesystem::path world = drive.programDir() / "world";
  std::filesystem::copy(kWands, world, std::filesystem::copy_options::recursive);
  m.settings.spareText1 = world.string();
  ObjectRecord& r = m.table[1];
  r.longDescription = "An oak wand lies here.";
  r.extraFlags = "0";
  r.wearFlags = "1";
  r.value0 = "10";
  r.value1 = "3";
  r.value2 = "3";
  r.value3 = "30";
  r.weight = " 1";
  r.cost = " 300";
  r.rentPerDay = " 30";
  m.table[100] = r;           // 3099, the mortal board
  con.type("\r");             // into the world's file offered
  con.type("\r").type("\r");  // the report read, a page at a time
  compileObjectFile(m);
  EXPECT_EQ(con.keysLeft(), 0u);
  EXPECT_TRUE(m.menuMessage.ends_with(": 2 objects, 0 errors, 5 warnings, 1 note."))
      << m.menuMessage;
  EXPECT_TRUE(everShowed("the world holds no object 3098, which the server's own code gives"));
  EXPECT_FALSE(everShowed("the world holds no object 3099,"));
}

}  // namespace
}  // namespace qm
