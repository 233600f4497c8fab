#include <gtest/gtest.h>

#include "object/editor/editor.h"
#include "support/test_drive.h"

namespace qm {
namespace {

using test::ModuleFixture;

TEST(WeightCostRent, AnswersStoredInTheNumberToTextForm) {
  struct Case {
    std::string typed;
    std::string stored;
  } cases[] = {
      {"15", " 15"}, {"5000", " 5000"}, {"-10", "-10"}, {"0", " 0"},     {"2.5", " 2.5"},
      {"007", " 7"}, {"", " 0"},        {"abc", " 0"},  {"  42", " 42"}, {"3 pounds", " 3"},
      // Whole numbers within the server's 32-bit integers keep every digit.
      {"123456789", " 123456789"}, {"2147483647", " 2147483647"},
      {"2147483648", " 2.147484E+09"}, {"-2147483648", "-2147483648"},
  };
  for (const auto& c : cases) {
    ModuleFixture f;
    ObjectRecord& r = f.m.table[1];
    r.weight = r.cost = r.rentPerDay = " 99";
    f.con.answer(c.typed).answer(c.typed).answer(c.typed);
    editWeightCostRent(f.m, 1);
    EXPECT_EQ(r.weight, c.stored) << "typed \"" << c.typed << "\"";
    EXPECT_EQ(r.cost, c.stored) << "typed \"" << c.typed << "\"";
    EXPECT_EQ(r.rentPerDay, c.stored) << "typed \"" << c.typed << "\"";
    EXPECT_EQ(f.con.keysLeft(), 0u);
  }
}

TEST(WeightCostRent, EachFieldHasItsOwnScreen) {
  ModuleFixture f;
  f.m.screenTitle = ": Main Menu";
  f.con.answer("15").answer("5000").answer("-10");
  editWeightCostRent(f.m, 1);
  EXPECT_EQ(f.m.table[1].weight, " 15");
  EXPECT_EQ(f.m.table[1].cost, " 5000");
  EXPECT_EQ(f.m.table[1].rentPerDay, "-10");

  // Frame 0 is the screen before the first clear; frames 1 and 2 are the weight and cost
  // screens as they were left, and the rent screen is the one still shown.
  ASSERT_EQ(f.con.frames.size(), 3u);
  const Screen* screens[] = {&f.con.frames[1], &f.con.frames[2], &f.con.screen()};
  const char* prompts[] = {"Weight: ? 15", "Cost (in gold): ? 5000",
                           "Rent Per Day (in gold): ? -10"};
  const char* examples[] = {"Example: 15 (Beats me...CM Docs said 15 for a shield...)",
                            "Example: 5000", "Example: 5000"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(screens[i]->rowText(3).find(": Edit Object"), std::string::npos);
    EXPECT_EQ(screens[i]->rowText(6), prompts[i]);
    EXPECT_EQ(screens[i]->rowText(7), examples[i]);
    EXPECT_EQ(screens[i]->colorAt(6, 1), 3);
  }
}

}  // namespace
}  // namespace qm
