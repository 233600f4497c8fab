#include "object/command_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "object/store/store.h"
#include "support/command_run.h"
#include "support/test_drive.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::crlfLines;
using test::TestDrive;

const std::string kSword =
    crlfLines({"#3000", "sword long~", "a long sword~", "A long sword lies here.~", "~", "5 0 8193",
               "0 3 6 11", "15 5000 100", "$"});

using ::test::Ran;

// The result holds an optional status and the captured text of both streams.
Ran run(const std::vector<std::string>& args) { return ::test::runCommand(runCommandLine, args); }

class CommandLine : public ::testing::Test, public test::ModuleFixture {
 protected:
  // Files are named from the current directory, C:\QMW.
  void write(const std::string& name, const std::string& bytes) {
    // Creating the parent first lets a test name a nested file such as lib/world/obj/30.obj
    // directly.
    fs::create_directories((drive.programDir() / name).parent_path());
    TestDrive::writeFile(drive.programDir() / name, bytes);
  }
  std::string read(const std::string& name) {
    return TestDrive::readFile(drive.programDir() / name);
  }

  // Fills an item with the same sword as kSword and returns the record, so that a test can change
  // one field on it. The affects file is not set here; without one, the compiled entry has no
  // affects lines.
  ObjectRecord& sword(int item) {
    ObjectRecord& r = m.table[item];
    r.inUse = 1;
    r.aliasList = "sword long";
    r.shortDescription = "a long sword";
    r.longDescription = "A long sword lies here.";
    r.typeFlag = "5";
    r.extraFlags = "0";
    r.wearFlags = "8193";
    r.value0 = "0";
    r.value1 = "3";
    r.value2 = "6";
    r.value3 = "11";
    r.weight = " 15";
    r.cost = " 5000";
    r.rentPerDay = " 100";
    return r;
  }

  // The table saved as the kit saves it, in C:\QMW\WORK.
  void saveAs(const std::string& name) {
    // The name is queued before the call because saveWorkFile asks for it. Base and items must be
    // set by then: later changes to the table do not reach the file.
    con.answer(name);
    saveWorkFile(m);
  }
};

TEST_F(CommandLine, WithoutAnOptionTheKitStarts) {
  // An empty status means that the command line found no work of its own and the kit should start;
  // it differs from 0, which means work done.
  EXPECT_EQ(run({}).status, std::nullopt);
  EXPECT_EQ(run({"/SLOW"}).status, std::nullopt);  // the launcher's command tail
}

TEST_F(CommandLine, HelpVersionAndWrongOptions) {
  const struct {
    std::vector<std::string> args;
    int status;
    bool usageOnOut;
    bool usageOnErr;
  } cases[] = {
      {{"--help"}, 0, true, false},
      {{"-h"}, 0, true, false},
      {{"--bogus"}, 2, false, true},
      {{"--check"}, 2, false, true},      // no file to check
      {{"--compile"}, 2, false, true},    // no work file
      {{"--werror"}, 2, false, true},     // nothing to count
      {{"-o", "x.obj"}, 2, false, true},  // no compile to write
      {{"-o", "x.obj", "--check", "a.obj"}, 2, false, true},
      {{"--force"}, 2, false, true},  // nothing to import
      {{"--force", "--check", "a.obj"}, 2, false, true},
      {{"--force", "--lf"}, 2, false, true},  // nothing to write
      {{"--check", "a.obj", "--compile", "w"}, 2, false, true},
      {{"--compile", "w", "-o", "x.obj", "stray"}, 2, false, true},
      {{"--lf"}, 2, false, true},                      // no file to write
      {{"--lf", "--check", "a.obj"}, 2, false, true},  // a check writes nothing
      {{"--"}, 2, false, true},                        // no work at all
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
    const Ran r = run(c.args);
    EXPECT_EQ(r.status, c.status);
    // Help leads with the usage; a mistake is one line and where to read more.
    EXPECT_EQ(r.out.rfind("Usage: oqmw\n", 0) == 0, c.usageOnOut) << r.out;
    if (c.usageOnErr) {
      EXPECT_EQ(r.err.rfind("oqmw: ", 0), 0u) << r.err;
      EXPECT_TRUE(r.err.ends_with("\nTry 'oqmw --help'.\n")) << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
    } else {
      EXPECT_EQ(r.err, "");
    }
  }
  const Ran version = run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out,
            "oqmw (Quillmere Workshop) 3.1\n"
            "Copyright (C) 2026 the Quillmere developers.\n"
            "License MIT: <https://opensource.org/licenses/MIT>.\n"
            "This is free software: you are free to change and redistribute it.\n"
            "There is NO WARRANTY, to the extent permitted by law.\n");
  EXPECT_EQ(version.err, "");
  const Ran help = run({"--help"});
  EXPECT_EQ(help.out.find("Needs:"), std::string::npos) << help.out;
  EXPECT_EQ(help.out.find("Excludes:"), std::string::npos) << help.out;
}

// A flag without the work it goes with is named as given, not as another flag.
TEST_F(CommandLine, AFlagWithoutItsWorkIsTheFlagNamed) {
  const struct {
    std::vector<std::string> args;
    const char* complaint;
  } cases[] = {
      {{"--werror"}, "oqmw: --werror goes with --check, --compile or --import\n"},
      {{"--lf"}, "oqmw: --lf goes with --compile or --import\n"},
      {{"--lf", "--werror"}, "oqmw: --lf goes with --compile or --import\n"},
      {{"--check", "a.obj", "--lf"}, "oqmw: --lf goes with --compile or --import\n"},
      {{"--"}, "oqmw: nothing to do: give --check, --compile or --import\n"},
  };
  // When both --lf and --werror lack their work, --lf is named. A lone "--" names no flag at all,
  // so its message lists the possible work instead.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front());
    const Ran r = run(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, std::string(c.complaint) + "Try 'oqmw --help'.\n");
    EXPECT_EQ(r.out, "");
  }
}

TEST_F(CommandLine, CheckPrintsEachProblemAsCompilersDoAndExitsByTheWorst) {
  write("good.obj", kSword);
  // The same content under a name with a leading dash: it can reach the checker only behind "--".
  write("-good.obj", kSword);
  std::string bad = kSword;
  bad.replace(bad.find("15 5000 100"), 11, "2.5 5000 100");
  write("bad.obj", bad);
  std::string warned = kSword;
  // A negative weight is only a warning, so status 0 turns into 1 only with --werror.
  warned.replace(warned.find("15 5000 100"), 11, "-15 5000 100");
  write("warned.obj", warned);

  const struct {
    std::vector<std::string> args;
    int status;
    std::string out;
  } cases[] = {
      {{"--check", "good.obj"}, 0, "checked 1 file: 0 errors, 0 warnings, 0 notes\n"},
      {{"--check", "bad.obj"},
       1,
       "bad.obj:8: error: #3000: weight: 2.5 is not a whole number; the server stops at this "
       "line\nchecked 1 file: 1 error, 0 warnings, 0 notes\n"},
      {{"--check", "warned.obj"},
       0,
       "warned.obj:8: warning: #3000: weight: -15 is negative; the server logs it and goes on\n"
       "checked 1 file: 0 errors, 1 warning, 0 notes\n"},
      {{"--werror", "--check", "warned.obj"},
       1,
       "warned.obj:8: warning: #3000: weight: -15 is negative; the server logs it and goes on\n"
       "checked 1 file: 0 errors, 1 warning, 0 notes (warnings count as errors)\n"},
      // A flag may stand after the option it goes with, as the manual's synopsis shows it.
      {{"--check", "--werror", "warned.obj"},
       1,
       "warned.obj:8: warning: #3000: weight: -15 is negative; the server logs it and goes on\n"
       "checked 1 file: 0 errors, 1 warning, 0 notes (warnings count as errors)\n"},
      // After "--" a name that begins with a dash is a file, and so is a flag's name.
      {{"--check", "--", "-good.obj"}, 0, "checked 1 file: 0 errors, 0 warnings, 0 notes\n"},
      {{"--check", "good.obj", "--", "-good.obj"},
       0,
       "-good.obj:1: warning: #3000: vnum: #3000 does not come after #3000 (good.obj:1): the "
       "server assumes ascending vnums and will not find some objects\n"
       "checked 2 files: 0 errors, 1 warning, 0 notes\n"},
      {{"--check", "good.obj", "bad.obj"},
       1,
       "bad.obj:1: warning: #3000: vnum: #3000 does not come after #3000 (good.obj:1): the "
       "server assumes ascending vnums and will not find some objects\n"
       "bad.obj:8: error: #3000: weight: 2.5 is not a whole number; the server stops at this "
       "line\nchecked 2 files: 1 error, 1 warning, 0 notes\n"},
  };
  // The vnum order is followed across files: good.obj ends on #3000, so a second file that starts
  // with #3000 gets a warning naming both places. Given alone, the same file has none.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const Ran r = run(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    // Problems found in a file are the normal output of a check; the error stream stays empty for
    // them.
    EXPECT_EQ(r.err, "");
  }
}

TEST_F(CommandLine, AFileThatCannotBeReadIsStatusTwoAndTheOthersAreStillChecked) {
  write("bad.obj", crlfLines({"#3000", "~"}));
  fs::create_directory(drive.programDir() / "adir.obj");  // taken for an index's directory
  // The file with contents to check comes last, so reaching it shows that the two failures before
  // it did not end the run.
  const Ran r = run({"--check", "missing.obj", "adir.obj", "bad.obj"});
  // bad.obj has an error of its own, worth status 1; the unreadable files outrank it.
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "oqmw: cannot read missing.obj: No such file or directory\n"
            "oqmw: cannot read adir.obj/index: No such file or directory\n");
  EXPECT_NE(r.out.find("bad.obj:2: error: #3000: alias list: empty"), std::string::npos) << r.out;
  // Only files that were read are counted, so three names give "1 file".
  EXPECT_NE(r.out.find("checked 1 file: "), std::string::npos) << r.out;
}

TEST_F(CommandLine, AnIndexOrItsDirectoryChecksTheFilesItNamesInItsOrder) {
  std::string later = kSword;
  later.replace(later.find("#3000"), 5, "#3100");
  write("lib/world/obj/31.obj", later);
  write("lib/world/obj/30.obj", kSword);
  // The index lists 31 before 30, against the order of names and vnums. The warning on 30.obj
  // therefore appears only if the index order is followed.
  write("lib/world/obj/index", "31.obj\n30.obj\n$\n");
  const std::string expected =
      "lib/world/obj/30.obj:1: warning: #3000: vnum: #3000 does not come after #3100 "
      "(lib/world/obj/31.obj:1): the server assumes ascending vnums and will not find some "
      "objects\nchecked 2 files: 0 errors, 1 warning, 0 notes\n";
  // Directory and index must give the same text, including the paths, which are built from the
  // index's place and not from the form of the argument.
  for (const std::string given : {"lib/world/obj", "lib/world/obj/index"}) {
    SCOPED_TRACE(given);
    const Ran r = run({"--check", given});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, expected);
  }
  // A file named in the index but absent counts as unreadable, like one named on the command line.
  write("lib/world/obj/index", "31.obj\n32.obj\n$\n");
  EXPECT_EQ(run({"--check", "lib/world/obj"}).status, 2);
}

// The server reads its index a word at a time: blank lines, blanks about a name, CR LF and
// two names on one line name the same files.
TEST_F(CommandLine, AnIndexIsReadAWordAtATime) {
  std::string later = kSword;
  later.replace(later.find("#3000"), 5, "#3100");
  write("lib/world/obj/30.obj", kSword);
  write("lib/world/obj/31.obj", later);
  // Each form names 30.obj and then 31.obj, so the vnums ascend and no warning is due. The last
  // one also shows that "$~" ends the list as "$" does.
  for (const std::string index :
       {"30.obj\n\n31.obj\n$\n", "\n  30.obj  \n \t \n31.obj\r\n$\r\n", "30.obj 31.obj\n$~\n"}) {
    SCOPED_TRACE(index);
    write("lib/world/obj/index", index);
    const Ran r = run({"--check", "lib/world/obj"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "checked 2 files: 0 errors, 0 warnings, 0 notes\n");
  }
  // Nothing after the $ is read.
  write("lib/world/obj/index", "31.obj\n$\n30.obj\n");
  // Had 30.obj been read after the "$", there would be two files and a warning for its lower vnum.
  EXPECT_EQ(run({"--check", "lib/world/obj"}).out,
            "checked 1 file: 0 errors, 0 warnings, 0 notes\n");
}

// The builder's affects file is found whatever its letter case, and a Ctrl-Z ends it.
TEST_F(CommandLine, CompileTakesTheAffectsFileInAnyCaseAndUpToACtrlZ) {
  m.settings.vnumBase = 30;
  sword(1).affectsFile = "3000.obe";
  // The record says 3000.obe and the disk 3000.OBE, which are two different names on a
  // case-sensitive file system.
  TestDrive::writeFile(drive.workDir() / "3000.OBE", crlfLines({"A", "18 2"}));
  sword(2).affectsFile = "3001.obe";
  TestDrive::writeFile(drive.workDir() / "3001.obe", crlfLines({"A", "19 1"}) + "\x1a");
  saveAs("zone30");
  const Ran r = run({"--compile", "WORK/zone30"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "checked 1 file: 0 errors, 0 warnings, 0 notes\n");
  EXPECT_EQ(r.err, "");
  const std::string written = read("30.obj");
  // The affects must stand between the numbers of their own entry and the next vnum; for the last
  // entry, before the closing "$".
  EXPECT_NE(written.find("15  5000  100\r\nA\r\n18 2\r\n#3001\r\n"), std::string::npos) << written;
  EXPECT_NE(written.find("15  5000  100\r\nA\r\n19 1\r\n$\r\n"), std::string::npos) << written;
  // The Ctrl-Z only marks the end of the builder's file and must not be copied into the middle of
  // an object file.
  EXPECT_EQ(written.find('\x1a'), std::string::npos);
}

TEST_F(CommandLine, CompileWritesWhatTheCKeyWrites) {
  m.settings.vnumBase = 30;
  // A cost held in exponent form has to be written out in digits, as 100000000.
  sword(1).cost = " 1E+08";
  sword(2).affectsFile = "3001.obe";
  TestDrive::writeFile(drive.workDir() / "3001.obe", crlfLines({"A", "18 2"}));
  // Items 3 and 4 stay unused, so both ways of compiling also have to treat a gap alike.
  sword(5);
  saveAs("zone30");
  compileObjectFile(m);  // a clean file: no report to wait on
  const std::string byTheKey = read("30.obj");
  // Without this removal, the comparison below would pass on the old file even if the command
  // wrote nothing.
  fs::remove(drive.programDir() / "30.obj");

  const Ran r = run({"--compile", "WORK/zone30"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "checked 1 file: 0 errors, 0 warnings, 0 notes\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(read("30.obj"), byTheKey);
  // Equal files could both be wrong, so the expanded cost is checked on its own.
  EXPECT_NE(byTheKey.find("15  100000000  100\r\n"), std::string::npos);

  const Ran elsewhere = run({"--compile", "WORK/zone30", "-o", "WORK/out.obj"});
  EXPECT_EQ(elsewhere.status, 0);
  // With -o only the place changes, not the bytes.
  EXPECT_EQ(read("WORK/out.obj"), byTheKey);
}

TEST_F(CommandLine, CompileReportsTheFileAndAMissingAffectsFile) {
  m.settings.vnumBase = 30;
  sword(1).affectsFile = "3000.obe";  // never written
  sword(2).weight = " 2.5";
  saveAs("zone30");
  const Ran r = run({"--compile", "WORK/zone30"});
  EXPECT_EQ(r.status, 1);
  // No line of the object file stands for the missing affects, so the warning points to the first
  // line of the entry.
  EXPECT_EQ(r.out,
            "30.obj:1: warning: #3000: affects: the affects file 3000.obe cannot be read beside "
            "the work file: the entry has none\n"
            "30.obj:16: error: #3001: weight: 2.5 is not a whole number; the server stops at this "
            "line\nchecked 1 file: 1 error, 1 warning, 0 notes\n");
  // An error in the data does not hold back the file: it is written and status 1 tells of the
  // problem.
  EXPECT_NE(read("30.obj").find("#3001\r\n"), std::string::npos);
}

TEST_F(CommandLine, CompileOfAWorkFileThatCannotBeReadWritesNothing) {
  write("short", crlfLines({" 30 ", " 1 ", "sword"}));
  // A mobile work file long enough to be taken for an object one.
  std::string mobiles = "Quillmere mobile work file\r\n";
  for (int i = 0; i < 3000; ++i) mobiles += " 0 \r\n";
  write("mob30", mobiles);
  // Any text of 1,601 lines whose first two are numbers; and a work file whose last item's
  // in-use number is gone: each item's 16 lines start with one.
  std::string numbers = " 30 \r\n 1 \r\n";
  for (int i = 0; i < 1700; ++i) numbers += "a line of a text\r\n";
  write("notes", numbers);
  m.settings.vnumBase = 30;
  saveAs("whole");
  std::string broken = read("WORK/whole");
  std::size_t at = 0;
  for (int line = 1; line < 1586; ++line) at = broken.find("\r\n", at) + 2;
  broken.replace(at, broken.find("\r\n", at) - at, "lamp");
  write("broken", broken);
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"--compile", "notes"},
       "oqmw: cannot read notes: it is not a work file: line 18 is not the in-use number of an "
       "item\n"},
      {{"--compile", "broken"},
       "oqmw: cannot read broken: it is not a work file: line 1586 is not the in-use number of "
       "an item\n"},
      {{"--compile", "nowhere"}, "oqmw: cannot read nowhere: No such file or directory\n"},
      {{"--compile", "short"}, "oqmw: cannot read short: it is not a whole work file\n"},
      {{"--compile", "mob30"},
       "oqmw: cannot read mob30: it is a mobile work file: mqmw --compile compiles it\n"},
  };
  for (const auto& c : cases) {
    const Ran r = run(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, c.err);
  }
  EXPECT_FALSE(fs::exists(drive.programDir() / "30.obj"));
  EXPECT_FALSE(fs::exists(drive.programDir() / "0.obj"));
}

// A FIFO named for a file to read would hold the program until something wrote to it, and one
// named for the object file would be replaced by a plain file: each is refused at once.
TEST_F(CommandLine, AFifoIsNoFileToReadOrToReplace) {
  m.settings.vnumBase = 30;
  sword(1);
  // A good work file is needed for the -o case, so that the output name is the only thing left to
  // refuse.
  saveAs("zone30");
  // Asserted, because without the FIFO the cases below would test nothing but a missing file.
  ASSERT_EQ(::mkfifo((drive.programDir() / "pipe.obj").c_str(), 0644), 0);
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"--check", "pipe.obj"}, "oqmw: cannot read pipe.obj: it is not a regular file\n"},
      {{"--compile", "pipe.obj"}, "oqmw: cannot read pipe.obj: it is not a regular file\n"},
      {{"--compile", "WORK/zone30", "-o", "pipe.obj"},
       "oqmw: cannot write pipe.obj: it is not a regular file\n"},
      {{"--import", "pipe.obj", "WORK"},
       "oqmw: pipe.obj: cannot be read: it is not a regular file\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.args.back());
    const Ran r = run(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, c.err);
    // The FIFO must outlive each attempt, above all the one that names it as output.
    EXPECT_TRUE(fs::is_fifo(drive.programDir() / "pipe.obj"));
  }
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// The built program under a file-size limit (ulimit -f): the object file cannot be written,
// which the program says and ends with its status, instead of being killed by the signal the
// limit sends.
// An import writes every file before it puts any in place, so it holds them all open at once:
// 200 objects with affects are 202 files. The program makes room for them up to the hard
// limit of open files; past that it says so and imports nothing.
TEST_F(CommandLine, AnImportOfManyFilesFitsUnderTheHardLimitOfOpenFiles) {
  std::string bytes;
  for (int v = 3000; v < 3200; ++v) {
    bytes += "#" + std::to_string(v) +
             "\nsword~\na sword~\nA sword lies here.~\n~\n5 0 8193\n0 2 4 3\n8 50 5\nA\n18 1\n";
  }
  bytes += "$\n";
  const fs::path file = drive.programDir() / "many.obj";
  { std::ofstream(file, std::ios::binary) << bytes; }
  const struct {
    const char* what;
    rlim_t hard;
    int status;
    std::size_t files;
  } cases[] = {
      {"hard limit with room for all", 1024, 0, 202},
      {"hard limit below them", 128, 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path into = drive.programDir() / "into";
    fs::remove_all(into);
    fs::create_directory(into);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      rlimit limit{64, c.hard};
      setrlimit(RLIMIT_NOFILE, &limit);
      const int null = ::open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      const std::string program = std::string(QMW_TEST_PROGRAM_DIR) + "/oqmw";
      execl(program.c_str(), "oqmw", "--import", file.c_str(), into.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.status) << status;
    EXPECT_EQ(static_cast<std::size_t>(
                  std::distance(fs::directory_iterator(into), fs::directory_iterator())),
              c.files);
  }
}

// The built program under a file-size limit (ulimit -f): the object file cannot be written,
// which the program says and ends with its status, instead of being killed by the signal the
// limit sends.
TEST_F(CommandLine, AFileSizeLimitIsACannotWriteNotAKill) {
  m.settings.vnumBase = 30;
  // The first four lines of an entry alone take 61 bytes, so twenty entries go well past the limit
  // of 512 set below.
  for (int item = 1; item <= 20; ++item) sword(item);
  // The work file is saved by the parent, before any limit applies.
  saveAs("zone30");
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // An ignored signal stays ignored across exec. Restoring the default makes the program deal
    // with the signal itself, whatever the test runner had set.
    signal(SIGXFSZ, SIG_DFL);
    // Soft and hard limit are both 512 bytes. The limit covers regular files and not pipes, so the
    // error message still gets through.
    rlimit limit{512, 512};
    setrlimit(RLIMIT_FSIZE, &limit);
    // Only the error stream goes into the pipe; normal output stays where the test's own goes.
    dup2(out[1], 2);
    const std::string program = std::string(QMW_TEST_PROGRAM_DIR) + "/oqmw";
    // The relative name works because the child inherits the current directory from the test.
    execl(program.c_str(), "oqmw", "--compile", "WORK/zone30", static_cast<char*>(nullptr));
    // Reached only if the program could not be started. _exit skips the exit handlers and buffers
    // copied from the test process, and 127 cannot be mistaken for the expected 2.
    _exit(127);
  }
  // The parent must close its copy of the write end, or the loop below would never see the end of
  // the data.
  close(out[1]);
  std::string err;
  char buffer[512];
  // The global read is named explicitly because the fixture has a read of its own, which hides it.
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) {
    err.append(buffer, static_cast<std::size_t>(n));
  }
  close(out[0]);
  int status = 0;
  // Waiting comes after the pipe is drained, so a child with much to say cannot block on a full
  // pipe while the parent waits for it.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // WIFEXITED is false for a child killed by a signal, which is the outcome this test rules out.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
  EXPECT_EQ(err, "oqmw: cannot write 30.obj: File too large\n");
  EXPECT_FALSE(fs::exists(drive.programDir() / "30.obj"));
  // Counting the entries also catches a partly written file under another name.
  EXPECT_EQ(std::distance(fs::directory_iterator(drive.programDir()), fs::directory_iterator()),
            1);  // WORK alone: no temporary left
}

// Against a world, the objects the server's own code names in the zone in hand (the boards
// and the banks of zone 30) that neither the files given nor the world holds are what the
// server logs; a builder's server source names its own boards (boards.c) instead.
TEST_F(CommandLine, AgainstAWorldACodeNamedObjectTheWorldLacksIsTheServersLine) {
  const std::string world =
      (fs::path(QMW_SOURCE_DIR) / "tests" / "fixtures" / "world" / "wands" / "lib" / "world")
          .string();
  write("30.obj", kSword);
  write("12.obj",
        crlfLines({"#1200", "cup~", "a cup~", "A cup.~", "~", "13 0 a", "0 0 0 0", "1 5 0", "$"}));
  std::string board = kSword;
  board.replace(board.find("#3000"), 5, "#3099");
  write("board.obj", board);
  write("src/src/spec_assign.c", "ASSIGNOBJ(3034, bank);\n/* ASSIGNOBJ(3036, bank); */\n");
  write("src/src/boards.c",
        "struct board_info_type board_info[NUM_OF_BOARDS] = {\n"
        "  {3050, 0, 0, LVL_GOD, LIB_ETC \"board.mort\", 0},\n};\n");
  const auto lacks = [](int vnum, const char* procedure, const char* file) {
    return std::string(file) + ": warning: the world holds no object " + std::to_string(vnum) +
           ", which the server's own code gives the special procedure " + procedure +
           ": the server logs a SYSERR line that it cannot give the procedure to obj #" +
           std::to_string(vnum) + ", which does not exist, and goes on";
  };
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::vector<std::string> said;
    std::vector<std::string> notSaid;
  } cases[] = {
      {"no world", {"--check", "30.obj"}, 0, {}, {"3099", "3034"}},
      {"a world",
       {"--check", "30.obj", "--world", world},
       0,
       {lacks(3099, "gen_board", "30.obj:9"), lacks(3096, "gen_board", "30.obj:9"),
        lacks(3034, "bank", "30.obj:9"), lacks(3036, "bank", "30.obj:9")},
       {}},
      {"a world, strict",
       {"--check", "30.obj", "--world", world, "--werror"},
       1,
       {lacks(3099, "gen_board", "30.obj:9")},
       {}},
      {"one of them given",
       {"--check", "30.obj", "board.obj", "--world", world},
       0,
       {lacks(3098, "gen_board", "board.obj:9")},
       {"object 3099,"}},
      {"another zone", {"--check", "12.obj", "--world", world}, 0, {}, {"3099", "3034"}},
      {"the builder's own server",
       {"--check", "30.obj", "--world", world, "--server-src", "src"},
       0,
       {lacks(3050, "gen_board", "30.obj:9"), lacks(3034, "bank", "30.obj:9")},
       {"object 3099,", "object 3036,"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Ran r = run(c.args);
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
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
