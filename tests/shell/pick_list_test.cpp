#include "shell/pick_list.h"

#include <gtest/gtest.h>

#include "console/keys.h"
#include "console/scripted_console.h"

namespace qm {
namespace {

struct Lister : Shell {
  explicit Lister(Console& c) : Shell(c) {
    programTitle = "Test";
    programVersion = "v1";
  }
};

std::vector<std::string> numbered(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

// Sixteen lines are one page; the seventeenth starts a second. The keys move the mark within
// the lines and stop at either end; ENTER picks the marked one, Q and ESC pick none.
TEST(PickFromList, PagesOfSixteenAndTheKeysStopAtTheEnds) {
  struct Case {
    int lines;
    std::vector<std::string> keys;
    std::optional<std::size_t> picked;
    const char* page;  // row 22 as the list was left
  } cases[] = {
      {16, {keys::kEnd, keys::kEnter}, 15, "2 found  Page 1 of 1"},
      {17, {keys::kEnd, keys::kEnter}, 16, "2 found  Page 2 of 2"},
      {17, {keys::kPgDn, keys::kEnter}, 16, "2 found  Page 2 of 2"},
      {17, {keys::kPgDn, keys::kPgDn, keys::kDown, keys::kEnter}, 16, "2 found  Page 2 of 2"},
      {17, {keys::kPgDn, keys::kPgUp, keys::kEnter}, 0, "2 found  Page 1 of 2"},
      {17, {keys::kUp, keys::kHome, keys::kEnter}, 0, "2 found  Page 1 of 2"},
      {17, {keys::kDown, keys::kDown, keys::kUp, keys::kEnter}, 1, "2 found  Page 1 of 2"},
      {33, {keys::kEnd, keys::kPgUp, keys::kEnter}, 16, "2 found  Page 2 of 3"},
      {17, {keys::kDown, "Q"}, std::nullopt, "2 found  Page 1 of 2"},
      {17, {keys::kPgDn, keys::kEscape}, std::nullopt, "2 found  Page 2 of 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lines) + " lines, picked " +
                 (c.picked ? std::to_string(*c.picked) : "none"));
    ScriptedConsole con;
    Lister m{con};
    for (const std::string& k : c.keys) con.key(k);
    EXPECT_EQ(pickFromList(m, ": Find", "Heading", numbered(c.lines), "2 found"), c.picked);
    EXPECT_EQ(con.keysLeft(), 0u);
    EXPECT_EQ(con.screen().rowText(22), c.page);
    EXPECT_EQ(con.screen().rowText(5), "Heading");
  }
}

// The second page of 17 lines holds the last line alone; the marked line stands out.
TEST(PickFromList, ThePageShownHoldsItsLinesOnly) {
  ScriptedConsole con;
  Lister m{con};
  con.key(keys::kEnd).type("Q");
  EXPECT_EQ(pickFromList(m, ": Find", "Heading", numbered(17)), std::nullopt);
  const Screen& s = con.screen();
  EXPECT_EQ(s.rowText(6), "> line 17");
  EXPECT_EQ(s.rowText(7), "");
  EXPECT_EQ(s.rowText(22), "Page 2 of 2");
  ScriptedConsole first;
  Lister n{first};
  first.key(keys::kDown).type("Q");
  pickFromList(n, ": Find", "Heading", numbered(17));
  EXPECT_EQ(first.screen().rowText(6), "  line 1");
  EXPECT_EQ(first.screen().rowText(7), "> line 2");
  EXPECT_EQ(first.screen().rowText(21), "  line 16");
  EXPECT_EQ(first.screen().rowText(22), "Page 1 of 2");
}

TEST(PickFromList, NoLinesPicksNothingAndWaitsForNoKey) {
  ScriptedConsole con;
  Lister m{con};
  EXPECT_EQ(pickFromList(m, ": Find", "Heading", {}), std::nullopt);
}

}  // namespace
}  // namespace qm
