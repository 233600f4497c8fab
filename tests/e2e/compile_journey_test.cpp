// The compile on a real terminal: items typed on the screens with the faults a builder can
// type, compiled; the report lists each of them and says the server will not load the file.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "kit_drive.h"

namespace e2e {
namespace {

struct TypedItem {
  std::string alias;
  std::string weight;
  std::string cost;
  // Location and modifier answers, in pairs; the "0" that ends the affects follows.
  std::vector<std::string> affects;
};

// Edits the browser's current item as a treasure (no values to ask) through every screen.
void typeItem(VtermSession& s, const TypedItem& item) {
  s.send("E");
  ASSERT_TRUE(s.waitForText(6, "Alias List: ?")) << s.screenDump();
  s.send(item.alias + "\r" + "a trinket\r" + "A trinket lies here.\r");
  ASSERT_TRUE(s.waitForText(6, "Type Flag:")) << s.screenDump();
  s.send("h");
  ASSERT_TRUE(s.waitForText(8, "Extra (Effects) Bitvector:")) << s.screenDump();
  s.send(" ");
  ASSERT_TRUE(s.waitForText(8, "Wear Bitvector:")) << s.screenDump();
  s.send("a ");
  ASSERT_TRUE(s.waitForText(6, "Weight: ?")) << s.screenDump();
  s.send(item.weight + "\r");
  ASSERT_TRUE(s.waitForText(6, "Cost (in gold): ?")) << s.screenDump();
  s.send(item.cost + "\r");
  ASSERT_TRUE(s.waitForText(6, "Rent Per Day (in gold): ?")) << s.screenDump();
  s.send("10\r");
  for (std::size_t i = 0; i + 1 < item.affects.size(); i += 2) {
    ASSERT_TRUE(s.waitForText(6, "Location Value: ?")) << s.screenDump();
    s.send(item.affects[i] + "\r");
    ASSERT_TRUE(s.waitForText(7, "Modify by Value: ?")) << s.screenDump();
    s.send(item.affects[i + 1] + "\r");
    ASSERT_TRUE(s.waitFor([&] { return s.rowText(7).empty(); })) << s.screenDump();
  }
  ASSERT_TRUE(s.waitForText(6, "Location Value: ?")) << s.screenDump();
  s.send("0\r");
  ASSERT_TRUE(s.waitForText(23, "Press +/- to scan")) << s.screenDump();
}

// The report's text, its rows joined (a problem may take two).
std::string reportText(const VtermSession& s) {
  std::string text;
  for (int row = 1; row <= 25; ++row) text += s.rowText(row) + "\n";
  return text;
}

TEST(CompileJourney, TypedFaultsAreReportedAndTheServerWillNotLoadTheFile) {
  if (!std::filesystem::exists(kBinDir / "oqmw")) GTEST_SKIP() << "oqmw is not built";
  KitDrive drive("compile");
  VtermSession s(drive.launch(drive.aloneCopyOf("oqmw")));
  ASSERT_TRUE(s.waitForText(13, "VNum Base=  100", 10s)) << s.screenDump();

  const TypedItem items[] = {
      {"", "1", "1", {}},                     // an empty alias list
      {"trinket", "2.5", "1", {}},            // a weight with a fraction
      {"gem", "1", "100000000", {}},          // stored as 1E+08
      {"ring", "1", "1", {"", ""}},           // affect answers left empty
      {"amulet", "1", "1", {"17", "minus"}},  // a modifier typed as text
  };
  s.send("e");
  ASSERT_TRUE(s.waitForText(23, "Press +/- to scan")) << s.screenDump();
  for (const TypedItem& item : items) {
    typeItem(s, item);
    if (HasFatalFailure()) return;
    s.send("+");
  }
  s.send("q");
  ASSERT_TRUE(s.waitForText(11, "(Q)uit")) << s.screenDump();

  s.send("c");
  ASSERT_TRUE(s.waitForText(3, ": CompileFile")) << s.screenDump();
  ASSERT_TRUE(s.waitForText(5, "Checked 100.obj: 4 errors, 0 warnings, 0 notes."))
      << s.screenDump();
  ASSERT_TRUE(s.waitFor([&] {
    return reportText(s).find("Press <ENTER> to continue.") != std::string::npos;
  })) << s.screenDump();
  const std::string report = reportText(s);
  EXPECT_EQ(s.rowText(7),
            "error: #10000, alias list: empty (the server's \"Null obj name\"); the server");
  // The server stops at the first error: only that one says so.
  EXPECT_EQ(s.rowText(8), "  stops at this line");
  EXPECT_EQ(s.rowText(9), "error: #10001, weight: 2.5 is not a whole number");
  EXPECT_EQ(s.rowText(10), "error: #10003, affect: the line holds nothing but blanks");
  EXPECT_EQ(s.rowText(11), "error: #10004, affect modifier: \"minus\" is not a number");
  EXPECT_EQ(report.find("#10002"), std::string::npos) << "the cost is written in digits";
  EXPECT_NE(report.find("The server will not load this file"), std::string::npos) << s.screenDump();
  EXPECT_EQ(s.fgColorIndex(7, 1), 1);  // the grade in the highlight colour
  EXPECT_EQ(s.fgColorIndex(7, 7), 6);

  s.send("\r");
  ASSERT_TRUE(s.waitForText(11, "(Q)uit")) << s.screenDump();
  const std::string file = readBytes(drive.programDir() / "100.obj");
  EXPECT_NE(file.find("#10002\r\ngem~\r\na trinket~\r\nA trinket lies here.~\r\n~\r\n8 0 1\r\n"
                      "0 0 0 0\r\n1  100000000  10\r\n#10003"),
            std::string::npos)
      << file;
  s.send("q");
  ASSERT_TRUE(s.waitForExit(10s)) << "the module did not end";
  EXPECT_EQ(s.restorationProblems(), "");
}

}  // namespace
}  // namespace e2e
