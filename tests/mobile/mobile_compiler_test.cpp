#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mobile/store/mobile_files.h"
#include "mobile/store/store.h"
#include "shell/shell.h"
#include "support/mobile_store_fixture.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

class MobileCompiler : public ::testing::Test, public test::MobileStoreFixture {
 protected:
  std::string compiled(const std::string& name = "30.mob") const {
    return test::TestDrive::readFile(drive.programDir() / name);
  }
};

// The E at the end of the flags line marks the form with named lines: these follow the line of
// positions and sex, and a second E closes the entry.
const std::string kGuardEntry = test::crlfLines({
    "#3000",
    "guard cityguard~",
    "the cityguard~",
    "A cityguard stands here, watching you.",
    "~",
    "He looks strong, and dangerous.",
    "~",
    "4160 0 -350 E",
    "10 20 5 3d10+100 1d8+2",
    "50 9000",
    "8 8 1",
    "BareHandAttack: 3",
    "Str: 18",
    "StrAdd: 50",
    "Cha: 3",
    "E",
});

// S marks the plain form, which stops after the line of positions and sex. A description of two
// lines keeps its ~ alone on a third.
const std::string kBakerEntry = test::crlfLines({
    "#3001",
    "baker~",
    "the baker~",
    "The baker looks at you calmly.",
    "~",
    "A fat, nice looking baker.",
    "But you can see scars.",
    "~",
    "26627 8 900 S",
    "33 0 -10 1d1+30000 2d8+18",
    "100 160000",
    "8 8 1",
});

TEST_F(MobileCompiler, WritesEveryPresentMobileInVnumOrderThenTheEnd) {
  m.table[2] = test::baker();
  m.table[1] = test::guard();
  m.table[3] = test::baker();
  m.table[3].inUse = false;  // deleted: no trace in the file
  compileMobileFile(m);
  EXPECT_EQ(compiled(), kGuardEntry + kBakerEntry + "$\r\n");
  // The count runs over the 100 slots of the zone, not over the mobiles in use, so two mobiles
  // still end at 100.
  EXPECT_EQ(con.screen().rowText(6), "Compiling Mobile  100  of 100.");
  EXPECT_NE(con.screen().rowText(3).find(": CompileFile"), std::string::npos);
  EXPECT_EQ(con.keysLeft(), 0u);  // a clean file: no report, no wait
  EXPECT_TRUE(con.delays.empty());
}

// LF chosen for the server's files: the same lines, each ending in LF alone, and a detailed
// description of several lines holds no CR for the server to keep inside it.
TEST_F(MobileCompiler, LfChosenInTheSettingsEndsEveryLineInLf) {
  m.settings.spareNumber1 = 1;
  m.table[1] = test::guard();
  m.table[2] = test::baker();
  compileMobileFile(m);
  std::string expected = kGuardEntry + kBakerEntry + "$\r\n";
  std::erase(expected, '\r');
  EXPECT_EQ(compiled(), expected);
  EXPECT_EQ(con.keysLeft(), 0u);
}

TEST_F(MobileCompiler, AnEmptyTableGivesTheEndAloneAndAnotherZoneItsOwnFile) {
  compileMobileFile(m);
  EXPECT_EQ(compiled(), "$\r\n");
  m.settings.vnumBase = 31;
  // The number is the base times 100 plus the slot less 1: 31 * 100 + 100 - 1 = 3199.
  m.table[100] = test::baker();
  compileMobileFile(m);
  EXPECT_EQ(compiled("31.mob").substr(0, 7), "#3199\r\n");
  EXPECT_EQ(compiled(), "$\r\n");  // 30.mob stays as it was
}

TEST_F(MobileCompiler, CompilingChangesNothingInTheTable) {
  m.table[1] = test::guard();
  m.table[2] = test::baker();
  const MobileTable before = m.table;
  compileMobileFile(m);
  const std::string first = compiled();
  compileMobileFile(m);
  EXPECT_EQ(compiled(), first);
  EXPECT_EQ(m.table, before);
}

// What the server would refuse is shown before the main menu comes back.
TEST_F(MobileCompiler, ReportsWhatTheServerWouldRefuse) {
  m.table[1] = test::baker();
  m.table[1].aliasList = "";
  m.table[2] = test::baker();
  m.table[2].actionFlags |= 1u << 18;  // NOTDEADYET: logged and cleared
  con.answer("");
  compileMobileFile(m);
  // An empty alias list leaves its ~ alone on the line right after the number.
  EXPECT_NE(compiled().find("#3000\r\n~\r\n"), std::string::npos);  // written all the same
  EXPECT_EQ(con.screen().rowText(5), "Checked 30.mob: 1 error, 1 warning, 0 notes.");
  EXPECT_EQ(con.screen().rowText(6), "");
  EXPECT_EQ(con.screen().rowText(7).rfind("error: #3000, alias list: empty", 0), 0u);
  // A line wider than the screen goes on indented on the next row.
  EXPECT_EQ(con.screen().rowText(8).rfind("warning: #3001, action flags: NOTDEADYET (s)", 0), 0u);
  EXPECT_EQ(con.screen().rowText(9).rfind("  ", 0), 0u);
  EXPECT_EQ(con.screen().rowText(10), "");
  EXPECT_EQ(con.screen().rowText(11),
            "The server will not load this file: it stops its boot at the first error.");
  EXPECT_EQ(con.screen().rowText(12), "Press <ENTER> to continue.");
  EXPECT_EQ(con.keysLeft(), 0u);
}

TEST_F(MobileCompiler, WarningsAloneAreReportedNotesAreNot) {
  m.table[1] = test::baker();
  m.table[1].level = 40;  // above the stock game's levels: a note
  compileMobileFile(m);
  EXPECT_EQ(con.keysLeft(), 0u);

  // The level is still 40, so the note is counted beside the new warning, and it is the warning
  // that makes the report wait.
  m.table[1].actionFlags |= (1u << 5) | (1u << 8);  // AGGRESSIVE with AGGR_EVIL
  con.answer("");
  compileMobileFile(m);
  EXPECT_EQ(con.screen().rowText(5), "Checked 30.mob: 0 errors, 1 warning, 1 note.");
  bool verdict = false;
  // The row of the verdict depends on how many rows the messages above it wrap to, so it is
  // searched for.
  for (int row = 7; row <= 24; ++row) {
    verdict |=
        con.screen().rowText(row) == "The server loads this file, but not all of it as written.";
  }
  EXPECT_TRUE(verdict);
}

TEST_F(MobileCompiler, AReportLongerThanAScreenComesAPageAtATime) {
  // Warnings, which the server reads on after, so that every one is listed; each takes two
  // rows, so nine fill the first page under the summary.
  for (int n = 1; n <= 12; ++n) {
    m.table[n] = test::baker();
    m.table[n].level = 300;
  }
  con.key("x").answer("");
  compileMobileFile(m);
  const Screen* first = nullptr;
  for (const Screen& s : con.frames) {
    if (s.rowText(25).starts_with("Press any key to continue . . .")) first = &s;
  }
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->rowText(23).rfind("warning: #3008, level: 300", 0), 0u) << first->rowText(23);
  EXPECT_EQ(con.screen().rowText(5).rfind("warning: #3009, level: 300", 0), 0u);
  EXPECT_EQ(con.keysLeft(), 0u);
}

TEST_F(MobileCompiler, AFileThatCannotBeCreatedAbortsTheCompile) {
  // A directory that already has the file's name makes creating the file fail.
  fs::create_directory(drive.programDir() / "30.mob");
  m.table[1] = test::baker();
  compileMobileFile(m);
  EXPECT_TRUE(con.everShowed(5, "Path/File access error"));
  EXPECT_NE(con.screen().rowText(6).find("Error! Aborting Compile"), std::string::npos);
  EXPECT_FALSE(m.files.isOpen(1));
}

// C against a world: the mobiles the server's own code names in the zone in hand that neither
// the zone nor the world holds are what the server logs; one the zone holds is a note.
TEST_F(MobileCompiler, CompileSaysWhatTheServerLogsOfACodeNamedMobileTheWorldLacks) {
  const std::string lacks = "warning: the world holds no mobile 3005, which the server's own";
  const auto shown = [&](const std::string& text) {
    std::vector<Screen> screens = con.frames;
    screens.push_back(con.screen());
    for (const Screen& f : screens) {
      for (int r = 1; r <= 25; ++r) {
        if (f.rowText(r).find(text) != std::string::npos) return true;
      }
    }
    return false;
  };
  const struct {
    const char* what;
    bool world;
    bool hold3005;  // the zone in hand holds mobile 3005 too
    std::string message;
    bool warned;
  } cases[] = {
      {"3005 held", true, true, "3 mobiles, 0 errors, 0 warnings, 2 notes.", false},
      // No world set: nothing is said of what the server's code names.
      {"no world", false, false, "2 mobiles, no problems.", false},
      // Last, for its report stays on the screen.
      {"3005 lacking", true, false, "2 mobiles, 0 errors, 1 warning, 1 note.", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path world = drive.programDir() / "world";
    const fs::path source = drive.programDir() / "server";
    fs::remove_all(world);
    test::TestDrive::writeFile(world / "zon" / "index", "30.zon\n$\n");
    test::TestDrive::writeFile(world / "zon" / "30.zon", "#30\nTown~\n3000 3099 15 2\nS\n$\n");
    test::TestDrive::writeFile(world / "mob" / "index", "30.mob\n$\n");
    test::TestDrive::writeFile(world / "mob" / "30.mob", "$\n");
    test::TestDrive::writeFile(source / "src" / "spec_assign.c",
                               "ASSIGNMOB(3001, receptionist);\nASSIGNMOB(3005, postmaster);\n");
    m.settings.spareText1 = c.world ? world.string() : "";
    m.settings.spareText2 = c.world ? source.string() : "";
    m.table = {};
    m.table[1] = test::guard();
    m.table[2] = test::baker();
    if (c.hold3005) m.table[6] = test::baker();
    if (c.world) con.type("\r");   // into the world's file offered
    if (c.warned) con.answer("");  // the report read
    compileMobileFile(m);
    EXPECT_EQ(con.keysLeft(), 0u);
    EXPECT_TRUE(m.menuMessage.ends_with(c.message)) << m.menuMessage;
    EXPECT_EQ(shown(lacks), c.warned);
  }
}

}  // namespace
}  // namespace qm
