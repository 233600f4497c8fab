#include "worldfile/code_names.h"

#include <gtest/gtest.h>

#include <map>

namespace qm::worldfile {
namespace {

// A server source of the files given; spec_assign.c names one board object.
std::optional<CodeNames> sourceOf(std::map<std::string, std::string> files) {
  files.try_emplace("src/spec_assign.c", "ASSIGNOBJ(3099, gen_board);\n");
  return codeNamesOfSource([&](const std::string& name) -> std::optional<std::string> {
    const auto it = files.find(name);
    if (it == files.end()) return std::nullopt;
    return it->second;
  });
}

constexpr char kStockConfig[] =
    "room_vnum mortal_start_room = 3001;\n"
    "room_vnum immort_start_room = 1204;\n"
    "room_vnum frozen_start_room = 1202;\n"
    "room_vnum donation_room_1 = 3063;\n"
    "room_vnum donation_room_2 = NOWHERE;\n"
    "room_vnum donation_room_3 = NOWHERE;\n";

// config.c's start and donation rooms are read instead of the stock ones; what it does not set
// (or sets in a way that is no number) keeps the stock value.
TEST(CodeNamesOfSource, TheConfigurationsRoomsAreRead) {
  struct Case {
    const char* name;
    std::optional<std::string> config;
    long long mortal, immortal, frozen;
    std::vector<long long> donation;
  } cases[] = {
      {"no config.c", std::nullopt, 3001, 1204, 1202, {3063}},
      {"the stock one", kStockConfig, 3001, 1204, 1202, {3063}},
      {"renumbered",
       "room_vnum mortal_start_room = 1200;\nroom_vnum immort_start_room=1201;\n"
       "room_vnum frozen_start_room =\n  1299;\nroom_vnum donation_room_1 = NOWHERE;\n"
       "room_vnum donation_room_2 = 1250;\n",
       1200,
       1201,
       1299,
       {1250}},
      {"the commented line does not count",
       "/* room_vnum mortal_start_room = 1; */\nroom_vnum mortal_start_room = 3100;\n",
       3100,
       1204,
       1202,
       {3063}},
      {"a longer name is not the setting",
       "room_vnum my_mortal_start_room = 5;\n",
       3001,
       1204,
       1202,
       {3063}},
      {"a value that is no number",
       "room_vnum mortal_start_room = START;\n",
       3001,
       1204,
       1202,
       {3063}},
      {"every donation room unset",
       "room_vnum donation_room_1 = NOWHERE;\nroom_vnum donation_room_2 = -1;\n",
       3001,
       1204,
       1202,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::map<std::string, std::string> files;
    if (c.config) files["src/config.c"] = *c.config;
    const std::optional<CodeNames> n = sourceOf(files);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->configRooms.mortalStart, c.mortal);
    EXPECT_EQ(n->configRooms.immortalStart, c.immortal);
    EXPECT_EQ(n->configRooms.frozenStart, c.frozen);
    EXPECT_EQ(n->configRooms.donation, c.donation);
  }
}

// boards.c's board objects are read, and each is an object the board procedure is given to.
TEST(CodeNamesOfSource, TheBoardsAreRead) {
  struct Case {
    const char* name;
    std::optional<std::string> boards;
    std::vector<long long> vnums;
  } cases[] = {
      {"no boards.c", std::nullopt, {3099, 3098, 3097, 3096}},
      {"two boards, one renumbered",
       "struct board_info_type board_info[NUM_OF_BOARDS] = {\n"
       "  {3099, 0, 0, LVL_GOD, LIB_ETC \"board.mort\", 0},\n"
       "  /* {3098, LVL_IMMORT, LVL_IMMORT, LVL_GRGOD, LIB_ETC \"board.immort\", 0}, */\n"
       "  {3200, LVL_IMMORT, LVL_IMMORT, LVL_GRGOD, LIB_ETC \"board.immort\", 0},\n"
       "};\n",
       {3099, 3200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::map<std::string, std::string> files;
    if (c.boards) files["src/boards.c"] = *c.boards;
    const std::optional<CodeNames> n = sourceOf(files);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->boards, c.vnums);
    for (long long v : c.vnums) {
      // Without boards.c only spec_assign.c's ASSIGNOBJ names a board (3099 here).
      const bool named = c.boards || v == 3099;
      EXPECT_EQ(codeProcedure(CodeKind::object, v, std::nullopt, &*n),
                named ? std::optional<std::string>("gen_board") : std::nullopt)
          << v;
    }
  }
  EXPECT_EQ(sourceOf({{"src/boards.c", "{3098, 0}"}})->boards,
            (std::vector<long long>{3099, 3098, 3097, 3096}))
      << "a file without board_info keeps the stock boards";
}

// The castle's mobiles are named by offset from the castle zone's bottom, once it is known.
TEST(CodeProcedure, CastleMobilesByOffsetOnceTheBottomIsKnown) {
  CodeNames n = stockCodeNames();
  EXPECT_EQ(codeProcedure(CodeKind::mobile, 15001, std::nullopt, &n), std::nullopt);
  n.castleBottom = 15000;
  struct Case {
    long long vnum;
    std::optional<std::string> procedure;
  } cases[] = {
      {15000, "CastleGuard"},
      {15001, "king_welmar"},
      {15002, std::nullopt},
      {15029, "CastleGuard"},
      {15030, std::nullopt},
      {14999, std::nullopt},
      // Named by ASSIGNMOB too, which the server assigns after the castle's.
      {15015, "thief"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(codeProcedure(CodeKind::mobile, c.vnum, std::nullopt, &n), c.procedure) << c.vnum;
  }
}

}  // namespace
}  // namespace qm::worldfile
