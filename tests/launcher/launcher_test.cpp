/*
 * Runs the launcher from a start tail and scripted keys to the chain it asks for, then compares
 * the screen, beeps, request and failure with what is expected. A LauncherRun ties a scripted
 * console to a launcher whose chain function records its arguments and fails, so control returns
 * to the test instead of passing to a module. When the keys run out the console throws
 * ScriptExhausted, which is how a test stops at the standing menu. The Unix option tests need no
 * launcher: they pass an argv and two string streams to answerUnixOption and compare status,
 * output and error text, some of them over fixture worlds on disk.
 */
#include "launcher/launcher.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "console/files.h"
#include "console/keys.h"
#include "console/scripted_console.h"
#include "support/test_drive.h"

namespace qm {
namespace {

// One chain the launcher asked for.
struct ChainCall {
  std::string program;
  std::string tail;
  // Empty when the launcher passed no shared flags at all, which is different from passing flags
  // that are both 0.
  std::optional<ChainShared> shared;
};

// A launcher over the scripted console whose chains are recorded and always fail, as a
// chain to a program that is not installed does.
struct LauncherRun {
  // The chain function captures this and writes to calls, so a LauncherRun has to stay where it
  // was built: a copy or move would leave the launcher recording into the old object.
  explicit LauncherRun(LauncherBuild build)
      : launcher(con, build,
                 [this](std::string_view program, std::string_view tail,
                        const std::optional<ChainShared>& shared) {
                   // The arguments arrive as views, so they are copied into strings; the record is
                   // read after the call has returned.
                   calls.push_back({std::string(program), std::string(tail), shared});
                   return ChainFailure{failure::kFileNotFound, "no such module program"};
                 }) {}

  // Queues the keys before starting, one key per character. It returns once a chain has failed; if
  // the keys run out first, ScriptExhausted passes through to the caller.
  LauncherEnd run(std::string_view tail, std::string_view keys) {
    con.type(keys);
    return runLauncher(launcher, tail);
  }

  // Members are constructed in the order declared, and the launcher's constructor is given con, so
  // con has to stand before launcher.
  ScriptedConsole con;
  std::vector<ChainCall> calls;
  Launcher launcher;
};

// Letter case and leading blanks do not matter, but anything after the switch spoils it: "  /SLOW"
// sets the slow flag, while "/SLOW " with its trailing blank sets nothing. A tab does not count as
// a blank.
TEST(LauncherTail, OnlyATailThatIsExactlyOneSwitchSetsItsFlag) {
  struct Case {
    std::string tail;
    float slow;
    float debug;
  } cases[] = {
      {"/slow", 1, 0},        {"  /SLOW", 1, 0}, {"/Slow", 1, 0},   {"/SLOW ", 0, 0},
      {"/SLOW /DEBUG", 0, 0}, {"x", 0, 0},       {"", 0, 0},        {"/debug", 0, 1},
      {"   ", 0, 0},          {"/SLOWER", 0, 0}, {"\t/SLOW", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("tail \"" + c.tail + "\"");
    // The site build is used because it passes the flags along in the shared record, where they
    // can be read; the beta build passes none.
    LauncherRun site(LauncherBuild::kSite);
    // Any module key would do here: a chain is needed for the flags to be recorded.
    site.run(c.tail, "O");
    // ASSERT rather than EXPECT, since the lines below index calls[0] and look into its optional.
    ASSERT_EQ(site.calls.size(), 1u);
    ASSERT_TRUE(site.calls[0].shared.has_value());
    EXPECT_EQ(site.calls[0].shared->slowFlag, c.slow);
    EXPECT_EQ(site.calls[0].shared->debugFlag, c.debug);
  }
}

TEST(LauncherTail, FlagsThatCameWithAChainStayInForce) {
  LauncherRun site(LauncherBuild::kSite);
  // The flags stand in the order slow, debug. Starting from {1, 0}, the tail "/DEBUG" adds the
  // second without clearing the first, so both are 1 in the next chain.
  site.launcher.chainShared = {1, 0};  // back from a module started with the slow switch
  site.run("/DEBUG", "Q");
  ASSERT_EQ(site.calls.size(), 1u);
  EXPECT_EQ(site.calls[0].shared->slowFlag, 1);
  EXPECT_EQ(site.calls[0].shared->debugFlag, 1);

  LauncherRun other(LauncherBuild::kSite);
  other.launcher.chainShared = {1, 1};
  other.run("/SLOW /DEBUG", "Q");  // a tail that is no switch clears nothing either
  EXPECT_EQ(other.calls[0].shared->slowFlag, 1);
  EXPECT_EQ(other.calls[0].shared->debugFlag, 1);
}

// The program's name is left out and the arguments are joined by one blank with nothing trimmed.
// An empty argument still gets its separator, so "" and "/SLOW" become " /SLOW", and a quoted
// "/SLOW " keeps the trailing blank that stops it from being a switch.
TEST(LauncherTail, ProgramArgumentsJoinIntoOneTail) {
  struct Case {
    std::vector<const char*> argv;
    std::string tail;
  } cases[] = {
      {{"qmw"}, ""},
      {{"qmw", "/SLOW"}, "/SLOW"},
      {{"qmw", "/SLOW", "/DEBUG"}, "/SLOW /DEBUG"},
      {{"qmw", "/SLOW "}, "/SLOW "},
      {{"qmw", "", "/SLOW"}, " /SLOW"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(commandTail(static_cast<int>(c.argv.size()), c.argv.data()), c.tail);
  }
}

TEST(LauncherMenu, SiteScreen) {
  LauncherRun site(LauncherBuild::kSite);
  // With no keys given, the launcher draws the whole menu and then fails on its first read, so the
  // exception marks a finished screen. The console belongs to site and can still be examined
  // afterwards.
  EXPECT_THROW(site.run("", ""), ScriptExhausted);
  const Screen& s = site.con.screen();

  const std::string title = "Welcome to the Quillmere Workshop!";
  EXPECT_EQ(s.rowText(3), std::string(22, ' ') + title);  // column (80 - 34) / 2 = 23
  EXPECT_EQ(s.colorAt(3, 23), 7);
  EXPECT_EQ(s.rowText(5), "Please choose an option:");
  EXPECT_EQ(s.colorAt(5, 1), 7);
  EXPECT_EQ(s.rowText(6), "");

  struct Line {
    int row;
    std::string text;
    int color;
  } lines[] = {
      {7, "W)orld Quillmere", 3}, {8, "O)bject Quillmere", 3},
      {9, "Z)one Quillmere", 3},  {10, "M)obile Quillmere", 3},
      {11, "S)hop Quillmere", 3}, {12, "Q)uit", 3},
  };
  for (const Line& line : lines) {
    EXPECT_EQ(s.rowText(line.row), line.text);
    EXPECT_EQ(s.colorAt(line.row, 1), line.color) << line.text;
  }
  EXPECT_EQ(s.rowText(13), "");
  EXPECT_EQ(s.rowText(21), QMW_CREDIT_LINE);
  EXPECT_EQ(s.colorAt(21, 1), 3);
  // Text drawn a row away from the title (2, 4), the menu (14) or the credit line (20, 22) would
  // show here; rows 6 and 13 are checked above.
  for (int row : {1, 2, 4, 14, 20, 22, 25}) EXPECT_EQ(s.rowText(row), "") << "row " << row;
}

// The site title's 34 characters leave an even margin, so this title is the one that tests the
// rounding.
TEST(LauncherMenu, BetaTitleRoundsItsHalfColumnUp) {
  LauncherRun beta(LauncherBuild::kBeta);
  EXPECT_THROW(beta.run("/SLOW", ""), ScriptExhausted);
  // 41 characters: (80 - 41) / 2 = 19.5 becomes column 20.
  EXPECT_EQ(beta.con.screen().rowText(3),
            std::string(19, ' ') + "Welcome to the Quillmere Workshop! (BETA)");
  EXPECT_EQ(beta.con.screen().colorAt(3, 20), 7);
  EXPECT_EQ(beta.con.screen().rowText(9), "Z)one Quillmere");
}

TEST(LauncherKeys, EachModuleKeyChainsAtOnceInEitherCase) {
  struct Case {
    std::string key;
    std::string program;
  } cases[] = {
      {"W", "wqmw.pbc"}, {"w", "wqmw.pbc"}, {"O", "oqmw.pbc"}, {"o", "oqmw.pbc"},
      {"M", "mqmw.pbc"}, {"m", "mqmw.pbc"}, {"Q", "bqmw.pbc"}, {"q", "bqmw.pbc"},
      {"Z", "zqmw.pbc"}, {"z", "zqmw.pbc"}, {"S", "sqmw.pbc"}, {"s", "sqmw.pbc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("key " + c.key);
    LauncherRun site(LauncherBuild::kSite);
    // The X is left for after the chain: a failed chain reads no more keys.
    LauncherEnd end = site.run("", c.key + "X");
    // A second record would mean that the launcher went on reading after the failed chain and took
    // the X or asked again.
    ASSERT_EQ(site.calls.size(), 1u);
    EXPECT_EQ(site.calls[0].program, c.program);
    EXPECT_EQ(site.calls[0].tail, "");
    EXPECT_EQ(site.con.beeps, 0);
    // The key is kept in upper case however it was typed, so "w" is held as "W". std::toupper
    // returns an int, hence the cast before a one-character string is made.
    EXPECT_EQ(site.launcher.lastKey, std::string(1, static_cast<char>(std::toupper(c.key[0]))));
    EXPECT_EQ(end.target, c.program);
    // The number is the one LauncherRun's chain function gave, which shows that the failure is
    // handed back to the caller.
    EXPECT_EQ(end.failure.number, failure::kFileNotFound);
    EXPECT_EQ(site.con.keysLeft(), 1u);
  }
}

TEST(LauncherKeys, AnyOtherKeyBeepsOnceWithTheMenuLeftStanding) {
  struct Case {
    std::string name;
    std::vector<std::string> keys;
    int beeps;
  } cases[] = {
      {"X", {"X"}, 1},
      {"ENTER", {keys::kEnter}, 1},
      {"F1", {keys::f(1)}, 1},  // scan keys match nothing
      {"Up", {keys::kUp}, 1},
      {"X, 1, Y", {"X", "1", "Y"}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LauncherRun site(LauncherBuild::kSite);
    // Keys go in one by one through key() and not through run(), because a scan key is a single
    // key made of more than one byte, and type() takes a plain string of characters.
    for (const std::string& key : c.keys) site.con.key(key);
    EXPECT_THROW(runLauncher(site.launcher, ""), ScriptExhausted);
    EXPECT_EQ(site.con.beeps, c.beeps);
    EXPECT_TRUE(site.calls.empty());
    EXPECT_EQ(site.con.frames.size(), 1u);  // cleared once, never redrawn
    EXPECT_EQ(site.con.screen().rowText(9), "Z)one Quillmere");
    EXPECT_EQ(site.con.screen().rowText(21), QMW_CREDIT_LINE);
  }
}

TEST(LauncherKeys, BeepsComeBeforeTheChainThatFollows) {
  LauncherRun site(LauncherBuild::kSite);
  // Y, X and 1 match nothing and beep, giving 3; the z then chains.
  site.run("", "YX1z");
  EXPECT_EQ(site.con.beeps, 3);
  ASSERT_EQ(site.calls.size(), 1u);
  EXPECT_EQ(site.calls[0].program, "zqmw.pbc");
}

// The beta build hands the slow switch on in the chain's tail, in upper case however it was typed.
// Q is the exception: with the switch set it goes to "bqmw.PBC" with an empty tail, and the
// extension's case is compared exactly. "/DEBUG" is not passed on, and "/SLOW " is no switch here
// either.
TEST(LauncherBeta, SlowSwitchChoosesTheTargetsThatCarryIt) {
  struct Case {
    std::string tail;
    std::string key;
    std::string program;
    std::string chainTail;
  } cases[] = {
      {"/SLOW", "W", "wqmw.pbc", "/SLOW"}, {"/slow", "o", "oqmw.pbc", "/SLOW"},
      {"/SLOW", "M", "mqmw.pbc", "/SLOW"}, {"/SLOW", "S", "sqmw.pbc", "/SLOW"},
      {"/SLOW", "Q", "bqmw.PBC", ""},
      {"", "O", "oqmw.pbc", ""},           {"", "Q", "bqmw.pbc", ""},
      {"/DEBUG", "O", "oqmw.pbc", ""},     {"/SLOW ", "O", "oqmw.pbc", ""},
      {"/SLOW", "Z", "zqmw.pbc", "/SLOW"}, {"", "z", "zqmw.pbc", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("tail \"" + c.tail + "\", key " + c.key);
    LauncherRun beta(LauncherBuild::kBeta);
    beta.launcher.chainShared = {1, 1};  // whatever arrived, the beta build passes nothing
    LauncherEnd end = beta.run(c.tail, c.key);
    ASSERT_EQ(beta.calls.size(), 1u);
    EXPECT_EQ(beta.calls[0].program, c.program);
    EXPECT_EQ(beta.calls[0].tail, c.chainTail);
    EXPECT_FALSE(beta.calls[0].shared.has_value());
    EXPECT_EQ(end.target, c.program);
  }
}

// The line is built as target, message, then number and its description in brackets, with the
// message's first letter lowered ("Strange" becomes "strange"). Where the message is empty, or
// says the same as the description as for 70, "cannot be started" takes its place.
TEST(LauncherReport, OneLineNamingTheTargetAndTheFailure) {
  struct Case {
    std::string target;
    ChainFailure failure;
    std::string line;
  } cases[] = {
      {"bqmw.pbc",
       {53, "no such module program"},
       "bqmw.pbc: no such module program (53, file not found)"},
      {"oqmw.pbc",
       {70, "Permission denied"},
       "oqmw.pbc: cannot be started (70, permission denied)"},
      {"oqmw.pbc",
       {75, "Exec format error"},
       "oqmw.pbc: exec format error (75, path/file access error)"},
      {"mqmw.pbc", {76, ""}, "mqmw.pbc: cannot be started (76, path not found)"},
      {"wqmw.pbc", {99, "Strange"}, "wqmw.pbc: strange (99, unknown failure)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chainFailureReport({c.target, c.failure}), c.line);
  }
}

TEST(LauncherUnixOptions, HelpAndVersionAloneAnswerADashIsAnOptionAndTheRestIsTheCommandTail) {
  struct Case {
    std::vector<const char*> args;
    // No value means that no option was answered and the launcher should start with its tail; 0 is
    // an answered option and 2 a mistake on the command line.
    std::optional<int> status;
    std::string output;  // the first line only
    std::string error;   // the whole of it
  } cases[] = {
      {{"--version"}, 0, "qmw (Quillmere Workshop) 3.1", ""},
      {{"--help"}, 0, "Usage: qmw [/SLOW | /DEBUG]", ""},
      {{"-h"}, 0, "Usage: qmw [/SLOW | /DEBUG]", ""},
      {{}, std::nullopt, "", ""},
      {{"/SLOW"}, std::nullopt, "", ""},
      {{"slow", "/DEBUG"}, std::nullopt, "", ""},
      {{"--HELP"}, 2, "", "qmw: unknown option --HELP\nTry 'qmw --help'.\n"},
      {{"/SLOW", "-x"}, 2, "", "qmw: unknown option -x\nTry 'qmw --help'.\n"},
      {{"--help", "/SLOW"}, 2, "", "qmw: --help stands alone\nTry 'qmw --help'.\n"},
  };
  for (const Case& c : cases) {
    // Options are looked for after argv[0], so a program name has to come first.
    std::vector<const char*> argv{"qmw"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(commandTail(static_cast<int>(argv.size()), argv.data()));
    std::ostringstream out, err;
    EXPECT_EQ(answerUnixOption(static_cast<int>(argv.size()), argv.data(), out, err), c.status);
    // With no output find gives npos, and substr then returns the whole empty string, so rows that
    // expect nothing need no special case.
    std::string first = out.str().substr(0, out.str().find('\n'));
    EXPECT_EQ(first, c.output);
    EXPECT_EQ(err.str(), c.error);
  }
}

// --check DIR and --werror in either order; what does not fit them is a mistake, status 2.
TEST(LauncherUnixOptions, CheckTakesOneWorldDirectoryAndWerror) {
  const std::string clean = std::string(QMW_FIXTURE_DIR) + "/world/clean/lib";
  // This world gives 18 warnings in all, yet zone 12 reports 3 and zone 30 reports 14, so at least
  // one warning lies outside both reports.
  const std::string mistakes = std::string(QMW_FIXTURE_DIR) + "/world/mistakes/lib";
  // The test worlds' server sources: neighbours' names nothing.
  const std::string mistakesSource = std::string(QMW_SERVER_SOURCES_DIR) + "/mistakes";
  const std::string nothing = std::string(QMW_SERVER_SOURCES_DIR) + "/neighbours";
  const std::string missing = std::string(QMW_SERVER_SOURCES_DIR) + "/no_such_source";
  struct Case {
    std::vector<std::string> args;
    // Warnings alone leave the status at 0; --werror turns the same findings into 1. A mistake in
    // the arguments, an unreadable server source or a zone the world lacks gives 2.
    int status;
    std::string lastLine;  // of the output
    std::string error;
  } cases[] = {
      // The stock server's code names vnums of zones 12 and 30 that this world lacks.
      {{"--check", clean}, 0, "checked 7 files: 0 errors, 28 warnings, 2 notes", ""},
      // A server whose code names nothing logs nothing for it.
      {{"--check", clean, "--server-src", nothing}, 0,
       "checked 7 files: 0 errors, 0 warnings, 0 notes", ""},
      {{"--server-src", nothing, "--check", clean}, 0,
       "checked 7 files: 0 errors, 0 warnings, 0 notes", ""},
      {{"--check", clean, "--server-src", missing}, 2, "",
       "qmw: cannot read the server source: " + missing +
           "/src/spec_assign.c: No such file or directory\n"},
      {{"--check", clean, "--server-src"}, 2, "",
       "qmw: --server-src needs the server's source directory\nTry 'qmw --help'.\n"},
      {{"--server-src", nothing}, 2, "", "qmw: --server-src goes with --check\nTry 'qmw --help'.\n"},
      {{"--check", mistakes, "--server-src", mistakesSource}, 0,
       "checked 9 files: 0 errors, 18 warnings, 4 notes", ""},
      {{"--check", mistakes, "--werror", "--server-src", mistakesSource}, 1,
       "checked 9 files: 0 errors, 18 warnings, 4 notes (warnings count as errors)", ""},
      {{"--werror", "--check", mistakes, "--server-src", mistakesSource}, 1,
       "checked 9 files: 0 errors, 18 warnings, 4 notes (warnings count as errors)", ""},
      {{"--check"}, 2, "", "qmw: --check needs a world directory (DIR, or the world of Other Options)\nTry 'qmw --help'.\n"},
      {{"--check", "--werror"}, 2, "",
       "qmw: --check needs a world directory (DIR, or the world of Other Options)\nTry 'qmw --help'.\n"},
      {{"--werror"}, 2, "", "qmw: --werror goes with --check\nTry 'qmw --help'.\n"},
      {{"--check", clean, clean}, 2, "",
       "qmw: unexpected " + clean + " after --check DIR\nTry 'qmw --help'.\n"},
      {{"--check", clean, "--check", clean}, 2, "",
       "qmw: unknown option --check\nTry 'qmw --help'.\n"},
      {{"--check", clean, "-x"}, 2, "", "qmw: unknown option -x\nTry 'qmw --help'.\n"},
      {{"--help", "--check", clean}, 2, "", "qmw: --help stands alone\nTry 'qmw --help'.\n"},
      // One zone: its own problems, and those of other files that name its vnums.
      {{"--check", mistakes, "--zone", "12", "--server-src", mistakesSource}, 0,
       "checked 9 files: 0 errors, 3 warnings, 0 notes", ""},
      {{"--zone", "30", "--check", mistakes, "--server-src", mistakesSource}, 0,
       "checked 9 files: 0 errors, 14 warnings, 4 notes", ""},
      {{"--check", mistakes, "--zone", "77"}, 2, "",
       "qmw: zone 77 is not in the world: no zone file of " + mistakes + "/world/zon holds it\n"},
      {{"--check", mistakes, "--zone", "x"}, 2, "",
       "qmw: --zone needs a zone number\nTry 'qmw --help'.\n"},
      {{"--zone", "12"}, 2, "", "qmw: --zone goes with --check\nTry 'qmw --help'.\n"},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv{"qmw"};
    // These pointers lead into the strings of c.args, so c has to be a reference to the table's
    // row and the row must outlive the call.
    for (const std::string& a : c.args) argv.push_back(a.c_str());
    SCOPED_TRACE(commandTail(static_cast<int>(argv.size()), argv.data()));
    std::ostringstream out, err;
    EXPECT_EQ(answerUnixOption(static_cast<int>(argv.size()), argv.data(), out, err), c.status);
    std::string text = out.str();
    // Dropping the final newline lets rfind find the one before the last line: "a\nb\n" becomes
    // "a\nb" and yields "b". With a single line or none, rfind gives npos, and npos + 1 wraps to
    // 0, which takes the whole text.
    if (!text.empty()) text.pop_back();
    EXPECT_EQ(text.substr(text.rfind('\n') + 1), c.lastLine);
    EXPECT_EQ(err.str(), c.error);
  }
}

// Without --server-src the check takes the server source of QMW.CFG in the current directory
// (its line 9), as the modules' checks do; --server-src given wins.
TEST(LauncherUnixOptions, CheckTakesTheServerSourceOfTheSettings) {
  const std::string fixtures = std::string(QMW_FIXTURE_DIR) + "/world/";
  const std::string sources = std::string(QMW_SERVER_SOURCES_DIR) + "/";
  const std::string clean = fixtures + "clean/lib";
  const struct {
    const char* what;
    // Written as the ninth line of the settings file; left empty, it selects the stock server's
    // source.
    std::string line9;
    std::vector<std::string> args;
    std::string lastLine;
  } cases[] = {
      {"no source set: the stock server's",
       "",
       {"--check", clean},
       "checked 7 files: 0 errors, 28 warnings, 2 notes"},
      {"a source that names nothing",
       sources + "neighbours",
       {"--check", clean},
       "checked 7 files: 0 errors, 0 warnings, 0 notes"},
      {"--server-src given wins",
       sources + "neighbours",
       {"--check", clean, "--server-src", sources + "mistakes"},
       "checked 7 files: 0 errors, 3 warnings, 2 notes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new drive for each row, made before the option is answered, because the settings are
    // looked for in the current directory. A row thus cannot see the server source of the row
    // before it.
    test::TestDrive drive;
    test::TestDrive::writeFile(
        drive.programDir() / "QMW.CFG",
        test::crlfLines({"C:", "\\QMW\\", "C:", "\\QMW\\WORK\\", " 0 ", " 0 ", " 0 ", "", c.line9,
                         " 0 ", " 3 ", " 4 ", " 30 "}));
    std::vector<const char*> argv{"qmw"};
    for (const std::string& a : c.args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    EXPECT_EQ(answerUnixOption(static_cast<int>(argv.size()), argv.data(), out, err), 0);
    std::string text = out.str();
    if (!text.empty()) text.pop_back();
    // The counts tell which source was used: 28 warnings for the stock server, 0 for neighbours
    // and 3 for mistakes. The last row would show 0 if the settings won over --server-src.
    EXPECT_EQ(text.substr(text.rfind('\n') + 1), c.lastLine) << text;
    EXPECT_EQ(err.str(), "");
  }
}

// Compares the whole text, where the table of options above looks no further than the first line.
TEST(LauncherUnixOptions, VersionNamesTheCopyrightAndTheLicence) {
  const char* argv[] = {"qmw", "--version"};
  std::ostringstream out, err;
  EXPECT_EQ(answerUnixOption(2, argv, out, err), 0);
  EXPECT_EQ(out.str(),
            "qmw (Quillmere Workshop) 3.1\n"
            "Copyright (C) 2026 the Quillmere developers.\n"
            "License MIT: <https://opensource.org/licenses/MIT>.\n"
            "This is free software: you are free to change and redistribute it.\n"
            "There is NO WARRANTY, to the extent permitted by law.\n");
}

}  // namespace
}  // namespace qm
