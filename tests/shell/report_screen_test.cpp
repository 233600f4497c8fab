// The report screen: a long report can be left at any page, and after the first error (where
// the server stops reading) problems of one kind take one line each, not a page each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"
#include "shell/report.h"
#include "support/test_drive.h"

namespace qm {
namespace {

// Up to the first error every problem is listed; from it on, the first of each kind (its words,
// whatever its numbers) with the count of the rest under it. Lines without a grade stay.
TEST(ReportScreen, FromTheFirstErrorEachKindIsSummedUp) {
  test::ModuleFixture f;
  const std::vector<ReportLine> report = {
      {"warning", ": #3001, rent: -5 is negative"},
      {"warning", ": #3002, rent: -7 is negative"},
      {"error", ": #3003, weight: 2.5 is not a whole number"},
      {"error", ": #3004, weight: 3.5 is not a whole number"},
      {"error", ": #3010, weight: 12.5 is not a whole number"},
      {"warning", ": #3011, rent: -1 is negative"},
      {"note", ": #3012, rent: -1 is negative"},
      {"warning", ": #3013, rent: -2 is negative"},
      {"error", ": #3014, alias list: empty"},
      {"", "The server will not load this file."},
  };
  f.con.answer("");
  showReport(f.m, report);
  const std::vector<std::string> expected = {
      "warning: #3001, rent: -5 is negative",
      "warning: #3002, rent: -7 is negative",
      "error: #3003, weight: 2.5 is not a whole number",
      "  ... and 2 more of this kind.",
      "warning: #3011, rent: -1 is negative",
      "  ... and 1 more of this kind.",
      "note: #3012, rent: -1 is negative",
      "error: #3014, alias list: empty",
      "The server will not load this file.",
      "Press <ENTER> to continue.",
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(f.con.screen().rowText(5 + static_cast<int>(i)), expected[i]) << i;
  }
}

// Q (either case) and ESC at a page's end end the report; any other key turns the page.
TEST(ReportScreen, QOrEscEndsTheReportAtAnyPage) {
  std::vector<ReportLine> report;
  for (int n = 1; n <= 50; ++n) report.push_back({"", "line " + std::to_string(n)});
  struct Case {
    std::string key;
    bool ends;
  };
  const Case cases[] = {
      {"Q", true}, {"q", true}, {keys::kEscape, true}, {"x", false}, {"\r", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    test::ModuleFixture f;
    f.con.key(c.key);
    if (!c.ends) f.con.key("x").answer("");
    showReport(f.m, report);
    EXPECT_EQ(f.con.keysLeft(), 0u);
    EXPECT_EQ(f.con.everShowed(5, "line 21"), !c.ends);
    EXPECT_EQ(f.con.everShowed(15, "Press <ENTER> to continue."), !c.ends);
  }
}

}  // namespace
}  // namespace qm
