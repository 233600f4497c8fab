/*
 * Runs the mqmw command line with lists of arguments and checks its status, its two output streams
 * and the files it leaves. The data goes round in a circle: --import turns a mobile file into one
 * work file a zone, --compile turns a work file back into a mobile file, and --check reads the
 * result. Status 0 means done, 1 that a file's contents or an existing work file stopped it, and 2
 * a wrong option or something that could not be read or found. Most tests make their input by
 * editing one small good text, so a failure comes from the one thing changed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "mobfile/mobile.h"
#include "mobfile/reader.h"
#include "mobile/command_line.h"
#include "mobile/store/mobile_files.h"
#include "support/command_run.h"
#include "support/mobile_store_fixture.h"
#include "support/test_drive.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

using Result = ::test::Ran;

Result run(const std::vector<std::string>& args) {
  return ::test::runCommand(runMobileCommandLine, args);
}

// Examples are read from the source tree wherever the test runs; results go elsewhere, so the
// fixtures stay unchanged.
fs::path fixture(const std::string& name) {
  return fs::path(QMW_SOURCE_DIR) / "tests" / "fixtures" / "mobiles" / name;
}

// Names given to path(), write() and read() are taken from the test's own directory. Output for
// which a test names no place is looked for in fs::current_path() instead, which the drive also
// sets.
class MobileCommandLine : public ::testing::Test {
 protected:
  test::TestDrive drive;  // a private directory, and the current one
  fs::path dir() const { return drive.root(); }
  std::string path(const std::string& name) const { return (dir() / name).string(); }
  void write(const std::string& name, const std::string& bytes) const {
    test::TestDrive::writeFile(dir() / name, bytes);
  }
  std::string read(const std::string& name) const {
    return test::TestDrive::readFile(dir() / name);
  }

  // A work file of zone 30 with the baker in its first place.
  std::string bakerWorkFile() const {
    MobileTable table;
    table[1] = test::baker();
    // Emptied so that this is the same mobile as kBakerFile, whose second lone ~ is an empty
    // description; the compile test compares the two byte for byte.
    table[1].detailedDescription = "";
    std::string bytes;
    for (const auto& line : mobileWorkFileLines(30, table)) bytes += line + "\r\n";
    return bytes;
  }
};

const char kBakerFile[] =
    "#3000\nbaker~\nthe baker~\nThe baker looks at you calmly.\n~\n~\n"
    "ablno d 900 S\n33 0 -10 1d1+30000 2d8+18\n100 160000\n8 8 1\n$\n";

TEST_F(MobileCommandLine, NoOptionStartsTheKitAndTheVersionAndHelpAnswer) {
  EXPECT_FALSE(run({}).status);
  EXPECT_FALSE(run({"/SLOW"}).status);  // a launcher's command tail

  const Result version = run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.substr(0, version.out.find('\n')), "mqmw (Quillmere Workshop) 3.1");
  EXPECT_NE(version.out.find("\nLicense MIT"), std::string::npos) << version.out;

  const Result help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  // rfind from position 0 can match at the start or nowhere, so a result of 0 means that the text
  // begins with these words. The tests below use it the same way.
  EXPECT_EQ(help.out.rfind("Usage: mqmw\n", 0), 0u) << help.out;
  EXPECT_EQ(help.out.find("Needs:"), std::string::npos) << help.out;
  EXPECT_EQ(help.out.find("Excludes:"), std::string::npos) << help.out;
  for (const char* option : {"--check", "--compile", "-o", "--import", "--force", "--werror"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(help.err, "");
}

// A wrong option, or one without what it goes with, gives one line on stderr and 2.
TEST_F(MobileCommandLine, AWrongOptionGivesOneLineAndTwo) {
  write("ok.mob", kBakerFile);
  // The file named is a good one, so the 2 comes from the options alone: an unknown name, a
  // missing value, a flag without the work it goes with, an argument too many for --import, two
  // works at once, or no work at all.
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},
      {"--check"},
      {"-o", "x.mob"},
      {"-o", "x.mob", "--check", path("ok.mob")},
      {"-o", "x.mob", "--import", path("ok.mob")},
      {"--force"},
      {"--force", "--check", path("ok.mob")},
      {"--werror"},
      {"--import", path("ok.mob"), "--force", "extra", "more"},
      {"--check", path("ok.mob"), "--compile", "w"},
      {"--lf"},
      {"--lf", "--check", path("ok.mob")},
      {"--"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
    const Result r = run(args);
    EXPECT_EQ(r.status, 2);
    // One line of what is wrong, and where to read more: not the whole help.
    EXPECT_EQ(r.err.rfind("mqmw: ", 0), 0u);
    // The first line break must be the one just before the hint, so the message is a single line.
    // The hint has 19 characters with its own break: a message of 30 makes 50 in all, and 50 - 19
    // - 1 = 30 is where the first break stands.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - std::string("Try 'mqmw --help'.\n").size() - 1)
        << r.err;
    EXPECT_TRUE(r.err.ends_with("\nTry 'mqmw --help'.\n")) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

TEST_F(MobileCommandLine, AFlagWithoutItsWorkIsTheFlagNamed) {
  write("ok.mob", kBakerFile);
  EXPECT_EQ(run({"--lf"}).err, "mqmw: --lf goes with --compile or --import\nTry 'mqmw --help'.\n");
  EXPECT_EQ(run({"--check", path("ok.mob"), "--lf"}).err,
            "mqmw: --lf goes with --compile or --import\nTry 'mqmw --help'.\n");
  EXPECT_EQ(run({"--werror"}).err,
            "mqmw: --werror goes with --check, --compile or --import\nTry 'mqmw --help'.\n");
  // A lone -- ends the options without naming any work, so the missing work is reported and no
  // flag is blamed.
  EXPECT_EQ(run({"--"}).err,
            "mqmw: nothing to do: give --check, --compile or --import\nTry 'mqmw --help'.\n");
}

TEST_F(MobileCommandLine, CheckPrintsEachProblemASummaryAndItsStatus) {
  write("ok.mob", kBakerFile);
  std::string warned = kBakerFile;
  warned.replace(warned.find("ablno"), 5, "abfino");  // AGGRESSIVE with AGGR_EVIL
  write("warned.mob", warned);
  std::string broken = kBakerFile;
  broken.replace(broken.find(" S\n"), 3, " X\n");
  write("broken.mob", broken);

  Result r = run({"--check", path("ok.mob")});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "checked 1 file: 0 errors, 0 warnings, 0 notes\n");

  r = run({"--check", path("broken.mob"), path("ok.mob")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out.rfind(path("broken.mob") + ":7: error: #3000: type: ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("checked 2 files: 1 error, "), std::string::npos);

  struct Case {
    std::vector<std::string> args;
    int status;
  };
  // A file that cannot be read gives 2 even beside a good one. Warnings leave the status at 0
  // until --werror makes it 1; that flag may stand before or after --check and changes nothing for
  // a file without warnings.
  const Case cases[] = {
      {{"--check", path("warned.mob")}, 0},
      {{"--check", path("warned.mob"), "--werror"}, 1},
      {{"--werror", "--check", path("ok.mob")}, 0},
      {{"--check", path("missing.mob"), path("ok.mob")}, 2},
      {{"--check", dir().string()}, 2},  // a directory without an index
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    EXPECT_EQ(run(c.args).status, c.status);
  }
  r = run({"--check", path("warned.mob"), "--werror"});
  EXPECT_NE(r.out.find("1 warning, 0 notes (warnings count as errors)\n"), std::string::npos);
  r = run({"--check", path("missing.mob")});
  EXPECT_EQ(r.err.rfind("mqmw: cannot read " + path("missing.mob") + ": ", 0), 0u);
}

TEST_F(MobileCommandLine, CheckReadsTheFilesAnIndexNamesInItsOrder) {
  fs::create_directories(dir() / "mob");
  write("mob/30.mob", kBakerFile);
  std::string later = kBakerFile;
  // Replaces the four digits after the #. The index names 30.mob first, so 2999 is read after 3000
  // and the warning appears; reading the files in order of name would give none.
  later.replace(1, 4, "2999");
  write("mob/29.mob", later);
  // Read a word at a time, as the server reads it: a blank line and blanks about a name.
  write("mob/index", "30.mob\n\n  \n 29.mob \r\n$\n");
  const Result r = run({"--check", path("mob")});
  EXPECT_EQ(r.status, 0);  // out of order is a warning
  EXPECT_NE(r.out.find("29.mob:1: warning: #2999: vnum: comes after #3000"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("checked 2 files:"), std::string::npos);
}

TEST_F(MobileCommandLine, CompileWritesTheZonesFileOrTheOneNamedAndChecksIt) {
  write("mob30", bakerWorkFile());
  // Without -o the output is named after the zone, 30.mob, and goes to the current directory.
  Result r = run({"--compile", path("mob30")});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "checked 1 file: 0 errors, 0 warnings, 0 notes\n");
  std::string expected = kBakerFile;
  // The compiled file has its flags as numbers. The letters a, b, l, n and o are bits 0, 1, 11, 13
  // and 14: 1 + 2 + 2048 + 8192 + 16384 = 26627. The d is bit 3, so 8.
  expected.replace(expected.find("ablno d"), 7, "26627 8");
  std::string crlf;
  // Lines end in CR LF unless --lf is given, so the expected text is converted here, and the plain
  // one is kept for the --lf run.
  for (char c : expected) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(test::TestDrive::readFile(fs::current_path() / "30.mob"), crlf);

  r = run({"--compile", path("mob30"), "-o", path("other.mob")});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(read("other.mob"), crlf);

  // --lf: the lines as a Unix world's files end them.
  r = run({"--compile", path("mob30"), "-o", path("unix.mob"), "--lf"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(read("unix.mob"), expected);

  MobileTable bad;
  bad[1] = test::baker();
  bad[1].aliasList = "";
  std::string bytes;
  for (const auto& line : mobileWorkFileLines(30, bad)) bytes += line + "\r\n";
  write("bad30", bytes);
  r = run({"--compile", path("bad30"), "-o", path("bad.mob")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out.rfind(path("bad.mob") + ":2: error: #3000: alias list: empty", 0), 0u) << r.out;
}

TEST_F(MobileCommandLine, CompileOfWhatIsNoMobileWorkFileIsTwo) {
  // This begins with numbers and has no title line such as a mobile work file starts with. The
  // message must send the user to oqmw, not just call the file unreadable.
  write("objects", " 30 \r\n 0 \r\n");
  const std::string whole = bakerWorkFile();
  // The searched line has 7 characters with its CR LF, so the cut falls right after the gold and
  // the experience is the first field missing.
  write("short", whole.substr(0, whole.find(" 100 \r\n") + 7));  // up to the gold
  struct Case {
    std::string file;
    std::string err;
  };
  const Case cases[] = {
      {"objects", "it is an object work file: oqmw --compile compiles it"},
      {"short", ", mobile 1: the file ends before the experience"},
      {"missing", "cannot read "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Result r = run({"--compile", path(c.file), "-o", path("out.mob")});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    // A compile that ends with 2 must not leave an output file behind, not even a partly written
    // one.
    EXPECT_FALSE(fs::exists(dir() / "out.mob"));
  }
}

TEST_F(MobileCommandLine, ImportWritesAWorkFileAZoneAndReplacesNothingWithoutForce) {
  fs::create_directories(dir() / "work");
  const std::string work = path("work");
  Result r = run({"--import", fixture("two_zones_lf.mob").string(), work});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(work + "/mob31: work file of zone 31, 2 mobiles\n"), std::string::npos);
  EXPECT_NE(r.out.find(work + "/mob32: work file of zone 32, 1 mobile\n"), std::string::npos);
  const std::string mob31 = read("work/mob31");
  EXPECT_EQ(mob31.rfind("Quillmere mobile work file\r\n 31 \r\n", 0), 0u);

  // Now mob31 is as imported and mob32 holds something else. Both must be reported in one run, and
  // the text mine must survive: when any target exists, nothing is written for any zone.
  write("work/mob32", "mine");
  r = run({"--import", fixture("two_zones_lf.mob").string(), work});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "mqmw: " + work + "/mob31: already there\nmqmw: " + work +
                       "/mob32: already there\nmqmw: nothing imported; --force replaces them\n");
  EXPECT_EQ(read("work/mob32"), "mine");

  r = run({"--import", fixture("two_zones_lf.mob").string(), work, "--force"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(read("work/mob31"), mob31);
  EXPECT_EQ(read("work/mob32").rfind("Quillmere mobile work file\r\n 32 \r\n", 0), 0u);
}

TEST_F(MobileCommandLine, ImportRefusesAFileTheServerWouldNotLoad) {
  std::string broken = kBakerFile;
  broken.replace(broken.find("baker~"), 6, "~");
  write("broken.mob", broken);
  Result r = run({"--import", path("broken.mob")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find(":2: error: #3000: alias list: empty"), std::string::npos);
  EXPECT_NE(r.out.find(path("broken.mob") + ": not imported: the server would not load it\n"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(fs::current_path() / "mob30"));

  write("ok.mob", kBakerFile);
  // A target directory that does not exist is not made for the user; it ends the run with 2, as a
  // missing input does.
  r = run({"--import", path("ok.mob"), path("nosuch")});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "mqmw: " + path("nosuch") + ": no such directory\n");
  r = run({"--import", path("missing.mob")});
  EXPECT_EQ(r.status, 2);

  // A vnum below 0 belongs to no zone: the server loads it nowhere, and it is said so.
  std::string negative = kBakerFile;
  // Makes the vnum line #-5. Leaving that mobile out is no failure, so the status stays 0, but as
  // it was the file's only one no work file results.
  negative.replace(1, 4, "-5");
  write("negative.mob", negative);
  r = run({"--import", path("negative.mob"), dir().string()});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Left out: #-5, a vnum below 0, which no zone holds.\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(": no mobiles; nothing written\n"), std::string::npos);

  r = run({"--import", path("ok.mob")});  // into the current directory
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(fs::exists(fs::current_path() / "mob30"));
}

// The server loads a file with warnings: under --werror it is the option that keeps it out.
TEST_F(MobileCommandLine, ImportUnderWerrorSaysWhyAFileWithWarningsIsRefused) {
  std::string warned = kBakerFile;
  warned.replace(warned.find("ablno"), 5, "fi");  // AGGRESSIVE with AGGR_EVIL: logged
  write("warned.mob", warned);
  const Result r = run({"--import", path("warned.mob"), dir().string(), "--werror"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(
      r.out.find(path("warned.mob") + ": not imported: --werror counts its warnings as errors\n"),
      std::string::npos)
      << r.out;
  // The two reasons must not be mixed up: this file has warnings and no errors, so the message may
  // not say that the server would refuse it.
  EXPECT_EQ(r.out.find("the server would not load it"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(dir() / "mob30"));
}

// A work file has one place a vnum: a file holding a vnum twice would lose one of the two.
TEST_F(MobileCommandLine, ImportRefusesAVnumTwice) {
  std::string twice = std::string(kBakerFile).substr(0, sizeof kBakerFile - 3) + kBakerFile;
  // Searching from 20 passes over the first entry's baker~ at 6 and at 17 and finds the second
  // entry's alias list. The two entries now differ, so keeping either one would lose the other's
  // text.
  twice.replace(twice.find("baker~", 20), 6, "cook~");
  write("twice.mob", twice);
  const fs::path work = dir() / "work";
  fs::create_directory(work);
  Result r = run({"--import", path("twice.mob"), work.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find(":11: error: #3000: the same vnum as the entry on line 1"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(": not imported: the server would not load it\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(work / "mob30"));
}

// Import, compile, read both: the server gets back every field of every mobile.
TEST_F(MobileCommandLine, ImportThenCompileGivesBackEveryField) {
  struct Case {
    const char* file;
    std::vector<long long> zones;
    const char* tally;  // the zone's mobile loaded dead that stands by default is a note
  };
  const Case cases[] = {{"zone30_crlf.mob", {30}, ": 0 errors, 0 warnings, 1 note\n"},
                        {"two_zones_lf.mob", {31, 32}, ": 0 errors, 0 warnings, 0 notes\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path work = dir() / (std::string(c.file) + ".work");
    fs::create_directories(work);
    ASSERT_EQ(run({"--import", fixture(c.file).string(), work.string()}).status, 0);

    std::vector<std::string> compiled;
    std::vector<mobfile::Mobile> back;
    // The zones are listed in rising order, so the mobiles read back from their separate files
    // line up with the original entries by index.
    for (long long zone : c.zones) {
      const std::string mob = (work / (std::to_string(zone) + ".mob")).string();
      const std::string workFile = (work / ("mob" + std::to_string(zone))).string();
      ASSERT_EQ(run({"--compile", workFile, "-o", mob}).status, 0);
      compiled.push_back(mob);
      for (auto& e : mobfile::readMobileFile(test::TestDrive::readFile(mob), mob).entries)
        back.push_back(e.mobile);
    }
    const auto original =
        mobfile::readMobileFile(test::TestDrive::readFile(fixture(c.file)), c.file);
    // An ASSERT, because the loop below uses the size of back to index the original entries.
    ASSERT_EQ(back.size(), original.entries.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
      SCOPED_TRACE(back[i].vnum);
      EXPECT_EQ(mobfile::differences(back[i], original.entries[i].mobile),
                std::vector<std::string_view>{});
    }
    std::vector<std::string> check = {"--check"};
    check.insert(check.end(), compiled.begin(), compiled.end());
    const Result r = run(check);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(c.tally), std::string::npos) << r.out;
  }
}

// A new zone 12 beside a world: the server's own code makes mobile 1200 a receptionist and 1201
// a postmaster, and logs that it cannot give 1202 its procedure when no file holds it. A
// server source read instead of the stock tables names what it names, its comments aside.
TEST_F(MobileCommandLine, AgainstAWorldTheMobilesTheServersCodeNamesAreSaid) {
  const std::string world = (fs::path(QMW_SOURCE_DIR) / "tests" / "fixtures" / "world" /
                             "across_zones" / "lib" / "world")
                                .string();
  const auto mobile = [](int vnum) {
    return "#" + std::to_string(vnum) +
           "\nclerk~\nthe clerk~\nA clerk waits.\n~\n~\nb 0 0 S\n1 20 9 1d4+2 1d2+0\n0 0\n8 8 1\n";
  };
  write("12.mob", mobile(1200) + mobile(1201) + "$\n");
  write("13.mob", mobile(1300) + "$\n");
  const std::string receptionist =
      "12.mob:1: note: #1200: the server's own code makes this mobile the receptionist (special "
      "procedure receptionist), whatever its file says";
  const std::string janitorMissing =
      "12.mob:21: warning: the world holds no mobile 1202, which the server's own code gives the "
      "special procedure janitor: the server logs a SYSERR line that it cannot give the "
      "procedure to mob #1202, which does not exist, and goes on";
  // Differs from the stock tables: 1201 is a bank clerk here, 1202 stands in a comment and must
  // not count, 1203 is new, and 1200 is not named, so its note has to disappear.
  write("src/src/spec_assign.c",
        "void assign_mobiles(void)\n{\n  ASSIGNMOB(1201, bank_clerk);\n"
        "  /* ASSIGNMOB(1202, janitor); */\n  ASSIGNMOB(1203, janitor);\n}\n");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::vector<std::string> said;
    std::vector<std::string> notSaid;
  };
  // A named mobile that the file holds gives a note, and one missing from the file's own zone
  // gives a warning, which is why --werror turns the 12.mob run into 1. A --server-src without
  // spec_assign.c ends with 2 and does not fall back on the stock tables.
  const Case cases[] = {
      {"no world", {"--check", path("12.mob")}, 0, {}, {"#1200", "1202"}},
      {"a world", {"--check", path("12.mob"), "--world", world}, 0,
       {receptionist, "#1201: the server's own code makes this mobile the postmaster",
        janitorMissing},
       {}},
      // Zone 13's file says nothing of what the code names in zone 12.
      {"a world, another zone", {"--check", path("13.mob"), "--world", world}, 0, {},
       {"1202", "receptionist"}},
      {"a world, strict", {"--check", path("12.mob"), "--world", world, "--werror"}, 1,
       {janitorMissing}, {}},
      {"the builder's own server",
       {"--check", path("12.mob"), "--world", world, "--server-src", path("src")}, 0,
       {"#1201: the server's own code makes this mobile the bank clerk (special procedure "
        "bank_clerk)",
        "the world holds no mobile 1203, which the server's own code gives the special "
        "procedure janitor"},
       {"#1200", "1202"}},
      {"a server source without its table",
       {"--check", path("12.mob"), "--world", world, "--server-src", path("none")}, 2, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result r = run(c.args);
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    // Takes the private directory out of the output, so that the expected texts can begin with the
    // bare file name; the extra 1 is for the slash.
    for (std::size_t at; (at = r.out.find(dir().string() + "/")) != std::string::npos;)
      r.out.erase(at, dir().string().size() + 1);
    for (const std::string& s : c.said) EXPECT_NE(r.out.find(s), std::string::npos) << s << "\n" << r.out;
    for (const std::string& s : c.notSaid) EXPECT_EQ(r.out.find(s), std::string::npos) << s << "\n" << r.out;
  }
  // The tables of a run end with it: the next run without a world says nothing of them.
  EXPECT_EQ(run({"--check", path("12.mob")}).out.find("#1200"), std::string::npos);
}

// The castle's mobiles are named by offset from the bottom of the castle's zone (150, or the
// Z_KINGS_C of a builder's castle.c) when the world has that zone; one it lacks is the line
// assign_kings_castle() logs. Without the castle's zone nothing is said of them.
TEST_F(MobileCommandLine, TheCastlesMobilesAreNamedWhenTheWorldHasTheCastle) {
  const auto mobile = [](int vnum) {
    return "#" + std::to_string(vnum) +
           "\nguard~\nthe guard~\nA guard waits.\n~\n~\nb 0 0 S\n1 20 9 1d4+2 1d2+0\n0 0\n8 8 1\n";
  };
  write("castle/zon/index", "150.zon\n151.zon\n$\n");
  write("castle/zon/150.zon", "#150\nThe Castle~\n15000 15099 15 2\nS\n$\n");
  write("castle/zon/151.zon", "#151\nThe Keep~\n15100 15199 15 2\nS\n$\n");
  write("none/zon/index", "12.zon\n$\n");
  write("none/zon/12.zon", "#12\nThe Hall~\n1200 1299 15 2\nS\n$\n");
  write("150.mob", mobile(15001) + "$\n");
  write("151.mob", mobile(15100) + "$\n");
  // A source directory without this table would end the run with 2. Its one line names mobile 1,
  // which lies outside the zones checked here.
  write("src/src/spec_assign.c", "ASSIGNMOB(1, puff);\n");
  // Moves the castle to zone 151 and names one offset: 15100 + 2 = 15102 is the mobile found
  // missing, and nothing may be said of zone 150.
  write("src/src/castle.c", "#define Z_KINGS_C 151\ncastle_mob_spec(2, tim);\n");
  const std::string king =
      "150.mob:1: note: #15001: the server's own code makes this mobile the king welmar (special "
      "procedure king_welmar), whatever its file says";
  const auto lacks = [](const char* file, int vnum, const char* procedure) {
    return std::string(file) + ": warning: the world holds no mobile " + std::to_string(vnum) +
           ", which the castle's code gives the special procedure " + procedure +
           ": the server logs a SYSERR line that assign_kings_castle() cannot find mob #" +
           std::to_string(vnum) + ", and goes on";
  };
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> said;
    // Pieces such as mob #15001 match the warning for a missing mobile, not the king's note, which
    // has note: #15001. So the first case can demand the note and still rule out the warning.
    std::vector<std::string> notSaid;
  } cases[] = {
      {"the castle's zone in the world",
       {"--check", path("150.mob"), "--world", path("castle")},
       {king, lacks("150.mob:11", 15000, "CastleGuard"), lacks("150.mob:11", 15029, "CastleGuard")},
       {"mob #15001", "mob #15002", "mob #15030"}},
      {"no castle zone",
       {"--check", path("150.mob"), "--world", path("none")},
       {},
       {"king", "assign_kings_castle"}},
      {"the builder's castle",
       {"--check", path("151.mob"), "--world", path("castle"), "--server-src", path("src")},
       {lacks("151.mob:11", 15102, "tim")},
       {"mob #15100", "mob #15000", "CastleGuard"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result r = run(c.args);
    // Missing castle mobiles are warnings, so without --werror the status is 0 in all three cases.
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    for (std::size_t at; (at = r.out.find(dir().string() + "/")) != std::string::npos;)
      r.out.erase(at, dir().string().size() + 1);
    for (const std::string& said : c.said) {
      EXPECT_NE(r.out.find(said), std::string::npos) << said << "\n" << r.out;
    }
    for (const std::string& no : c.notSaid) {
      EXPECT_EQ(r.out.find(no), std::string::npos) << no << "\n" << r.out;
    }
  }
}

}  // namespace
}  // namespace qm
