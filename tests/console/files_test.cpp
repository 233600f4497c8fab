/*
 * Runs the DOS-style file layer against real directories, links, pipes, signals and process
 * limits, so what is checked is the state of the disk as well as the return values. The fixture
 * points the drive variables at a temporary tree and installs a trap that records failure numbers.
 * Most tests then follow one path: put bytes on disk with the helpers, act through numbered files,
 * and compare the reported numbers, the file contents and the sorted directory listing. The
 * listing matters because a write goes to a hidden temporary beside its target and replaces the
 * target at the close. The trap runs inside the failing call and may close files there, so tests
 * that go on using a file after a failure first switch that closing off.
 */
#include "console/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace qm {
namespace {

// Binary mode keeps CR LF, Ctrl-Z and NUL bytes exactly as given. The stream closes on return, so
// the content can be read by name straight afterwards.
void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A file that can't be opened reads as an empty string, so an empty result alone does not show
// that the file exists.
std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Hidden names are included, which is how a leftover temporary shows up. Directory order is
// unspecified, hence the sort; it goes by bytes, so a leading dot comes before letters and
// capitals before small letters.
std::vector<std::string> entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Sets an environment variable for one test and puts back what was there.
class EnvVar {
 public:
  // The value is copied into a string because the pointer from getenv may stop being valid once
  // the variable is changed.
  explicit EnvVar(std::string name) : name_(std::move(name)) {
    if (const char* v = std::getenv(name_.c_str())) old_ = v;
  }
  // An unset variable is removed again rather than set to empty. Nested guards on one name restore
  // correctly as long as the inner one is destroyed first, as happens when a test body's local
  // guard covers a variable the fixture already holds.
  ~EnvVar() {
    if (old_) {
      setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  void set(const std::string& value) { setenv(name_.c_str(), value.c_str(), 1); }
  void unset() { unsetenv(name_.c_str()); }

 private:
  std::string name_;
  // Empty when the variable did not exist, which is different from existing with an empty value.
  std::optional<std::string> old_;
};

// Every test gets its own drives directory with drive C made; the trap records each
// number and, like the module's trap, closes files 1 to 3.
class FilesTest : public ::testing::Test {
 protected:
  // Clears the 26 per-letter variables so that settings of the machine running the tests can't
  // redirect a drive, then sets the common root. Only C gets a directory, which leaves the other
  // letters valid but not ready until a test makes them.
  void SetUp() override {
    drives_ = temp_.path();
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      env_.emplace_back(std::string("QMW_DRIVE_") + letter).unset();
    }
    // This guard must stay the last one added: the drive root test reaches it through env_.back().
    env_.emplace_back("QMW_DRIVES").set(drives_);
    fs::create_directory(c());
    oldCwd_ = fs::current_path();
    // The number is recorded before the files are closed. The flag is read at each call, so a test
    // can change it at any point after the setup.
    files_.setTrap([this](int number) {
      reported_.push_back(number);
      if (trapCloses_) files_.closeForTrap();
    });
  }
  // Runs before the members are destroyed, so the process has left the temporary tree by the time
  // temp_ goes away.
  void TearDown() override { fs::current_path(oldCwd_); }

  fs::path c() const { return drives_ / "C"; }

  // Asks atEnd before each read because a read at the end is itself a failure that enters the
  // trap. A normal pass over a file therefore adds nothing to reported_.
  std::vector<std::string> readAll(int fileNo) {
    std::vector<std::string> lines;
    std::string line;
    while (!files_.atEnd(fileNo) && files_.readLine(fileNo, line)) lines.push_back(line);
    return lines;
  }

  // Declared before files_, so it is destroyed after it and the directory outlives the open files.
  test::TempDir temp_{"qmw-files"};
  fs::path drives_;
  fs::path oldCwd_;
  // A deque leaves its elements in place when it grows at the end. A vector would copy them and
  // destroy the old ones, and each of those destructors would put the old environment back in the
  // middle of the setup.
  std::deque<EnvVar> env_;
  Files files_;
  std::vector<int> reported_;
  // Set to false by tests that look at a file after a failure; with the closing on, the first
  // failure would take files 1 to 3 away.
  bool trapCloses_ = true;
};

// Walks down the order of precedence: a letter's own variable, then the common root, then a
// directory under HOME. Letters count in either case, and a character that is no letter has no
// root.
TEST_F(FilesTest, DriveRootFollowsTheEnvironment) {
  EXPECT_EQ(driveRoot('c'), drives_ / "C");
  EXPECT_EQ(driveRoot('Z'), drives_ / "Z");
  EXPECT_EQ(driveRoot('5'), std::nullopt);
  EXPECT_EQ(driveRoot('\\'), std::nullopt);

  EnvVar ownD("QMW_DRIVE_D");
  ownD.set("/srv/world");
  EXPECT_EQ(driveRoot('d'), fs::path("/srv/world"));
  EXPECT_EQ(driveRoot('C'), drives_ / "C");

  EnvVar home("HOME");
  home.set("/nowhere/home");
  // HOME is consulted only once the common root is gone. The guard still holds the original value
  // and restores it at the end.
  env_.back().unset();  // QMW_DRIVES
  EXPECT_EQ(driveRoot('C'), fs::path("/nowhere/home/.quillmere/C"));
}

TEST_F(FilesTest, ResolvesDosNamesWithoutRegardToCase) {
  fs::create_directories(c() / "qmw" / "Work");
  writeBytes(c() / "qmw" / "Work" / "zone30", "");
  fs::create_directories(c() / "Both");
  fs::create_directories(c() / "both");
  fs::create_directories(drives_ / "D" / "lib");

  struct Case {
    std::string name;
    fs::path expected;
  };
  const Case cases[] = {
      {"C:\\QMW\\WORK\\zone30", c() / "qmw" / "Work" / "zone30"},
      {"c:/qmw//WORK\\\\ZONE30", c() / "qmw" / "Work" / "zone30"},
      {"C:\\QMW\\WORK\\New.Obj", c() / "qmw" / "Work" / "New.Obj"},
      {"C:\\QMW\\NEWDIR\\File", c() / "qmw" / "NEWDIR" / "File"},
      {"C:\\both", c() / "both"},
      {"C:\\Both", c() / "Both"},
      {"C:\\BOTH", c() / "Both"},
      {"d:LIB", drives_ / "D" / "lib"},
      {"C:\\..\\..\\qmw", c() / "qmw"},
  };
  for (const auto& tc : cases) {
    const ResolvedName r = resolveName(tc.name);
    EXPECT_EQ(r.failure, 0) << tc.name;
    EXPECT_EQ(r.path, tc.expected) << tc.name;
  }
}

// Nothing of a name is kept from one open to the next: each finds the file as it is on the
// disk at that moment, whatever was renamed, replaced or removed since.
TEST_F(FilesTest, EachOpenFindsTheFileAsItIsOnTheDiskNow) {
  // The cases are steps of one story: each changes the disk as the one before left it, so they
  // can't be reordered or run alone. For example, removing B1.AFF gives "first" again because
  // B1.Aff from the earlier rename is still there.
  const fs::path qmw = c() / "QMW";
  fs::create_directories(qmw / "WORK");
  writeBytes(qmw / "WORK" / "b1.aff", "first\r\n");
  struct Case {
    std::string change;
    std::function<void()> onDisk;
    std::string firstLine;  // empty: the open fails with `failure`
    int failure = 0;
  };
  const Case cases[] = {
      {"as made", [] {}, "first"},
      {"file renamed in another case",
       [&] { fs::rename(qmw / "WORK" / "b1.aff", qmw / "WORK" / "B1.Aff"); }, "first"},
      {"directory renamed in another case", [&] { fs::rename(qmw / "WORK", qmw / "work"); },
       "first"},
      {"a file of the exact name beside it",
       [&] { writeBytes(qmw / "work" / "B1.AFF", "exact\r\n"); }, "exact"},
      {"that file removed", [&] { fs::remove(qmw / "work" / "B1.AFF"); }, "first"},
      {"file removed", [&] { fs::remove(qmw / "work" / "B1.Aff"); }, "", failure::kFileNotFound},
      {"file back", [&] { writeBytes(qmw / "work" / "b1.aff", "again\r\n"); }, "again"},
      {"directory removed", [&] { fs::remove_all(qmw / "work"); }, "", failure::kPathNotFound},
      {"drive removed", [&] { fs::remove_all(c()); }, "", failure::kDriveNotReady},
      {"drive back",
       [&] {
         fs::create_directories(qmw / "WORK");
         writeBytes(qmw / "WORK" / "B1.AFF", "last\r\n");
       },
       "last"},
  };
  for (const auto& tc : cases) {
    tc.onDisk();
    reported_.clear();
    const bool opened = files_.openRead(1, "C:\\QMW\\WORK\\B1.AFF");
    EXPECT_EQ(opened, !tc.firstLine.empty()) << tc.change;
    if (opened) {
      EXPECT_EQ(readAll(1), std::vector<std::string>{tc.firstLine}) << tc.change;
      files_.close(1);
    }
    // A failed open must report exactly one number and a successful one none; the clear before
    // each open keeps the steps apart.
    EXPECT_EQ(reported_, tc.failure ? std::vector<int>{tc.failure} : std::vector<int>{})
        << tc.change;
  }
}

// A plain relative name starts at the current directory, while a leading backslash means the root
// of the drive that directory lies on.
TEST_F(FilesTest, ResolvesNamesWithoutDriveFromTheCurrentDirectory) {
  fs::create_directories(c() / "qmw" / "Work");
  fs::create_directories(drives_ / "D" / "sub" / "deeper");
  fs::create_directories(drives_ / "elsewhere");

  fs::current_path(c() / "qmw");
  // The expected path is built from current_path() because the system may spell it differently
  // from c(), for instance when the temporary directory is reached through a symbolic link.
  EXPECT_EQ(resolveName("work\\zone30").path, fs::current_path() / "Work" / "zone30");
  EXPECT_EQ(resolveName("\\QMW").path, c() / "qmw");

  fs::current_path(drives_ / "D" / "sub" / "deeper");
  EXPECT_EQ(resolveName("\\SUB\\x").path, drives_ / "D" / "sub" / "x");

  // A drive mapped inside another one is the drive of what lies below it, whichever
  // letters they have.
  EnvVar ownA("QMW_DRIVE_A");
  ownA.set((drives_ / "D").string());
  EnvVar ownB("QMW_DRIVE_B");
  ownB.set((drives_ / "D" / "sub").string());
  // The current directory lies below both A, which is D's directory, and B, which is D's sub. The
  // deeper root decides, so the result is sub/x and not x directly under D.
  EXPECT_EQ(resolveName("\\x").path, drives_ / "D" / "sub" / "x");

  fs::current_path(drives_ / "elsewhere");
  // This directory is on no mapped drive, and the name falls back to drive C.
  EXPECT_EQ(resolveName("\\QMW").path, c() / "qmw");
}

// Separates three refusals: a drive character that is no letter, a letter whose directory is
// missing, and a character not allowed in a name. The last is decided before the drive is looked
// at, as "*:\a" shows: it is a bad name, not an unknown drive. The NUL case is joined from
// std::string pieces because a plain literal would end at the NUL.
TEST_F(FilesTest, RefusesNamesThatCannotBeMapped) {
  struct Case {
    std::string name;
    int failure;
  };
  const Case cases[] = {
      {"5:\\QMW", failure::kNoSuchDrive},
      {"[:x", failure::kNoSuchDrive},
      {"E:\\QMW", failure::kDriveNotReady},
      {"C:\\a*b", failure::kBadFileName},
      {"C:\\a?b", failure::kBadFileName},
      {"C:\\<b", failure::kBadFileName},
      {"C:\\a>", failure::kBadFileName},
      {"C:\\a|b", failure::kBadFileName},
      {"C:\\\"a\"", failure::kBadFileName},
      {"C:\\a\tb", failure::kBadFileName},
      {"C:\\a"s + '\0' + "b", failure::kBadFileName},
      {"C:\\a:b", failure::kBadFileName},
      {"*:\\a", failure::kBadFileName},
      {"", failure::kBadFileName},
  };
  for (const auto& tc : cases) EXPECT_EQ(resolveName(tc.name).failure, tc.failure) << tc.name;
}

TEST_F(FilesTest, FailedOpensReportTheirNumberAndLeaveTheFileClosed) {
  fs::create_directory(c() / "dir");
  writeBytes(c() / "plain", "text\r\n");
  writeBytes(c() / "locked", "old\r\n");
  fs::permissions(c() / "locked", fs::perms::owner_read | fs::perms::group_read);
  // One component of 300 bytes, above the 255 that common Linux file systems accept, so the
  // refusal comes from the length and not from a character.
  const std::string tooLong = "C:\\" + std::string(300, 'a');

  struct Case {
    bool writing;
    std::string name;
    int failure;
  };
  const Case cases[] = {
      {false, "C:\\missing", failure::kFileNotFound},
      {false, "C:\\nodir\\file", failure::kPathNotFound},
      {true, "C:\\nodir\\file", failure::kPathNotFound},
      {false, "C:\\plain\\file", failure::kPathNotFound},
      {true, "C:\\plain\\file", failure::kPathNotFound},
      {false, "5:\\file", failure::kNoSuchDrive},
      {true, "5:\\file", failure::kNoSuchDrive},
      {false, "E:\\file", failure::kDriveNotReady},
      {true, "E:\\file", failure::kDriveNotReady},
      {false, "C:\\DIR", failure::kAccessError},
      {true, "C:\\DIR", failure::kAccessError},
      {true, "C:\\dir\\", failure::kAccessError},
      {true, "C:\\locked", failure::kAccessError},
      {false, "C:\\a?", failure::kBadFileName},
      {true, "C:\\a?", failure::kBadFileName},
      {false, tooLong, failure::kBadFileName},
      {true, tooLong, failure::kBadFileName},
  };
  // File number 1 serves every case, so a failed open that left it occupied would also spoil the
  // cases after it.
  for (const auto& tc : cases) {
    reported_.clear();
    const bool opened = tc.writing ? files_.openWrite(1, tc.name) : files_.openRead(1, tc.name);
    EXPECT_FALSE(opened) << tc.name;
    EXPECT_EQ(reported_, std::vector<int>{tc.failure}) << tc.name;
    EXPECT_FALSE(files_.isOpen(1)) << tc.name;
  }
  // Refused writes must leave no trace: the locked file keeps its text, and neither a new file nor
  // a temporary has appeared.
  EXPECT_EQ(readBytes(c() / "locked"), "old\r\n");
  EXPECT_EQ(entries(c()), (std::vector<std::string>{"dir", "locked", "plain"}));
}

// A FIFO, a device or a directory is no file of the kit's: refused at once, and left as it is.
TEST_F(FilesTest, ANameThatIsNotARegularFileIsRefusedAtOnce) {
  // Opening a pipe for reading normally blocks until a writer arrives, which is the hang this test
  // guards against.
  ASSERT_EQ(mkfifo((c() / "pipe").c_str(), 0644), 0);
  fs::create_directory(c() / "dir");
  EnvVar devices("QMW_DRIVE_D");
  // Gives a device to read even where mknod is not permitted. The writing case for a device uses
  // just the node in the test's own directory, so no write is aimed at /dev.
  devices.set("/dev");
  // A device node of the test's own where the system allows one; /dev/null otherwise.
  const bool ownDevice = mknod((c() / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;

  // Should an open wait for a writer, this one comes after a while and lets it go on.
  std::atomic<bool> done{false};
  // Waits up to 40 times 50 ms, about 2 seconds, before offering a writer. That is past the 1000
  // ms allowed below, so a blocked open fails its time check and does not hang the run. No ASSERT
  // may stand between here and the join: its early return would destroy a running thread and end
  // the process.
  std::thread unblocker([&] {
    for (int i = 0; i < 40 && !done; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    while (!done) {
      // Without O_NONBLOCK this open would itself wait for a reader. With it, the call fails at
      // once when nobody is reading and the loop tries again.
      const int fd = ::open((c() / "pipe").c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });

  struct Case {
    bool writing;
    std::string name;
  };
  std::vector<Case> cases = {{false, "C:\\pipe"},
                             {true, "C:\\pipe"},
                             {false, "C:\\dir"},
                             {true, "C:\\dir"},
                             {false, "D:\\null"}};
  if (ownDevice) {
    cases.push_back({false, "C:\\null"});
    cases.push_back({true, "C:\\null"});
  }
  for (const auto& tc : cases) {
    SCOPED_TRACE(std::string(tc.writing ? "writing " : "reading ") + tc.name);
    reported_.clear();
    const auto start = std::chrono::steady_clock::now();
    const bool opened = tc.writing ? files_.openWrite(1, tc.name) : files_.openRead(1, tc.name);
    const auto waited = std::chrono::steady_clock::now() - start;
    // Comes before the checks so that an open that wrongly succeeded still frees the number for
    // the next case.
    files_.close(1);
    EXPECT_FALSE(opened);
    EXPECT_EQ(reported_, std::vector<int>{failure::kAccessError});
    EXPECT_LT(waited, std::chrono::milliseconds(1000));
  }
  // Must precede the join, since the helper thread loops until it sees this flag.
  done = true;
  unblocker.join();
  EXPECT_TRUE(fs::is_fifo(c() / "pipe"));
  if (ownDevice) {
    EXPECT_TRUE(fs::is_character_file(c() / "null"));
  }
  EXPECT_EQ(entries(c()), ownDevice ? (std::vector<std::string>{"dir", "null", "pipe"})
                                    : (std::vector<std::string>{"dir", "pipe"}));
}

// A process that is writing a file when a signal comes: the signal ends it (or, ignored,
// lets the write finish), and the earlier file is all that is left beside the new one.
TEST_F(FilesTest, ASignalDuringAWriteLeavesNoTemporaryBehind) {
  // What the process does with the signal before it opens the file: the default action, a handler
  // that exits with 3, or ignoring it. Each leads to a different exit status below.
  enum class Before { kDefault, kOwnHandler, kIgnored };
  const struct {
    int sig;
    Before before;
    const char* name;
  } cases[] = {{SIGTERM, Before::kDefault, "SIGTERM"},
               {SIGHUP, Before::kDefault, "SIGHUP"},
               {SIGINT, Before::kOwnHandler, "SIGINT to a handler of the program's own"},
               {SIGHUP, Before::kIgnored, "SIGHUP ignored"}};
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    writeBytes(c() / "zone", "earlier\r\n");
    // Two pipes fix the order of events: the child says on ready that its lines are written, and
    // waits on go before it closes the file.
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit on each path, so it doesn't run the fixture's cleanup on the
    // directory the parent is still using. Codes 10 to 13 tell which of its steps failed.
    if (child == 0) {
      // The disposition is set before the file is opened, so the write has to respect a handler or
      // an ignored signal that is already there.
      if (tc.before == Before::kOwnHandler) signal(tc.sig, [](int) { _exit(3); });
      if (tc.before == Before::kIgnored) signal(tc.sig, SIG_IGN);
      Files files;
      if (!files.openWrite(1, "C:\\zone")) _exit(10);
      // 5000 lines of 35 characters plus CR LF make 185,000 bytes, with the file still open when
      // the signal arrives.
      for (int i = 0; i < 5000; ++i) files.writeLine(1, "a line of the new file, long enough");
      char byte = 'r';
      if (write(ready[1], &byte, 1) != 1) _exit(11);
      if (read(go[0], &byte, 1) != 1) _exit(12);
      _exit(files.close(1) ? 0 : 13);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    kill(child, tc.sig);
    // Gives the signal time to act before the next byte lets the child close its file; otherwise
    // the close might win and the new content would be in place.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The child may be dead by now. The parent still holds the reading end, so this write succeeds
    // and raises no SIGPIPE; that is why the pipe ends are closed only after the wait.
    ASSERT_EQ(write(go[1], "g", 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);

    // Holds for each disposition: whether the child was killed, left through its handler or
    // finished, no temporary remains.
    EXPECT_EQ(entries(c()), std::vector<std::string>{"zone"});
    switch (tc.before) {
      case Before::kDefault:
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == tc.sig) << status;
        EXPECT_EQ(readBytes(c() / "zone"), "earlier\r\n");
        break;
      case Before::kOwnHandler:
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status;
        EXPECT_EQ(readBytes(c() / "zone"), "earlier\r\n");
        break;
      case Before::kIgnored:
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(readBytes(c() / "zone").substr(0, 10), "a line of ");
        break;
    }
  }
}

// What a program of the kit left when it died without the chance to clean up is removed by
// the next write into that directory: a file of the kit's naming, of a process that no longer
// runs, that still carries the mark of a temporary being written. Anything else stays, however
// close its name comes: a builder's own file is never taken.
TEST_F(FilesTest, AWriteRemovesTheTemporariesOfProgramsThatNoLongerRun) {
  // A child that exits at once supplies a process number that was real and is no longer running.
  const pid_t gone = fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) _exit(0);
  // Until it is waited for, an ended child still occupies its number and would count as existing.
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  const std::string dead = std::to_string(gone);
  fs::create_directory(c() / "other");
  // The mark is the sticky bit, added to the permissions the file already has.
  const auto marked = [&](const std::string& name) {
    writeBytes(c() / name, "half a file");
    fs::permissions(c() / name, fs::perms::sticky_bit, fs::perm_options::add);
  };
  // Marked, of the kit's naming but for one thing each.
  const std::vector<std::string> keptMarked = {
      ".zone.qmw-1-3",               // its process runs
      ".zone.qmw-" + dead + "-x",    // not of the kit's naming
      "zone.qmw-" + dead + "-1",     // not hidden
      ".zone.qmw-" + dead + "-2-9",  // not of the kit's naming
      ".qmw-" + dead + "-1",         // no target's name before the mark
      ".zone.qmw--1",                // no process
      ".zone.qmw-" + dead + "-",     // no serial
      ".zone.qmw-0-1",               // no process has the number 0
  };
  // Of the kit's naming and of a dead process, without the mark: the builder's own.
  const std::vector<std::string> keptPlain = {".zone.qmw-" + dead + "-8",
                                              ".notes.qmw-" + dead + "-1"};
  // The second name belongs to another target than the zone written below, so the clean-up covers
  // the directory and not just leftovers of the same file. It also shows that a target's name may
  // contain dots.
  const std::vector<std::string> stale = {".zone.qmw-" + dead + "-7",
                                          ".QMW.CFG.qmw-" + dead + "-1"};
  for (const auto& name : keptMarked) marked(name);
  for (const auto& name : keptPlain) writeBytes(c() / name, "mine");
  for (const auto& name : stale) marked(name);
  // A link and a directory of a stale temporary's name are no temporaries either.
  fs::create_symlink(c() / "other", c() / (".link.qmw-" + dead + "-1"));
  fs::create_directory(c() / (".dir.qmw-" + dead + "-1"));
  // Marked and stale in every respect but its place: the clean-up must not go down into
  // subdirectories.
  writeBytes(c() / "other" / (".zone.qmw-" + dead + "-7"), "elsewhere");
  fs::permissions(c() / "other" / (".zone.qmw-" + dead + "-7"), fs::perms::sticky_bit,
                  fs::perm_options::add);

  ASSERT_TRUE(files_.openWrite(1, "C:\\zone"));
  ASSERT_TRUE(files_.writeLine(1, "new"));
  ASSERT_TRUE(files_.close(1));

  // Everything made above except the stale names, plus the new zone. It is sorted because
  // entries() returns sorted names.
  std::vector<std::string> expected = keptMarked;
  expected.insert(expected.end(), keptPlain.begin(), keptPlain.end());
  expected.insert(expected.end(),
                  {"zone", "other", ".link.qmw-" + dead + "-1", ".dir.qmw-" + dead + "-1"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(entries(c()), expected);
  EXPECT_EQ(entries(c() / "other"), std::vector<std::string>{".zone.qmw-" + dead + "-7"});
  // What is put in place carries no mark of its own.
  EXPECT_EQ(fs::status(c() / "zone").permissions() & fs::perms::sticky_bit, fs::perms::none);
}

// The numbers are written out instead of using the named constants, so a changed constant is
// noticed here. Several host errors share a number: a full disk, a file too big and an exceeded
// quota each give 61.
TEST(FailureNumbers, EachHostErrorHasItsNumber) {
  const struct {
    int err;
    const char* name;
    int number;
  } cases[] = {
      {ENOENT, "ENOENT", 53},
      {ENOTDIR, "ENOTDIR", 76},
      {ELOOP, "ELOOP", 76},
      {EACCES, "EACCES", 70},
      {EPERM, "EPERM", 70},
      {EROFS, "EROFS", 70},
      {ETXTBSY, "ETXTBSY", 70},
      {EBUSY, "EBUSY", 70},
      {EISDIR, "EISDIR", 75},
      {ENOSPC, "ENOSPC", 61},
      {EFBIG, "EFBIG", 61},
      {EDQUOT, "EDQUOT", 61},
      {ENAMETOOLONG, "ENAMETOOLONG", 64},
      {EMFILE, "EMFILE", 67},
      {ENFILE, "ENFILE", 67},
      {EIO, "EIO", 57},
      {ENXIO, "ENXIO", 57},
      {EINVAL, "EINVAL", 57},
  };
  for (const auto& c : cases) EXPECT_EQ(failureForErrno(c.err), c.number) << c.name;
}

TEST_F(FilesTest, FileNumbersMustBeOpenAndUsedOnce) {
  // Otherwise the first refused call would close file 1, and the checks that it survives would
  // fail.
  trapCloses_ = false;
  writeBytes(c() / "a", "first\r\nsecond\r\n");
  ASSERT_TRUE(files_.openRead(1, "C:\\a"));

  std::string line = "kept";
  EXPECT_FALSE(files_.readLine(2, line));
  EXPECT_TRUE(files_.atEnd(2));
  EXPECT_FALSE(files_.writeLine(2, "x"));
  EXPECT_TRUE(files_.close(2));  // closing a number that is not open is no failure
  EXPECT_FALSE(files_.openRead(1, "C:\\a"));
  EXPECT_FALSE(files_.openWrite(1, "C:\\b"));
  EXPECT_FALSE(files_.openRead(0, "C:\\a"));
  // Six refusals: readLine, atEnd and writeLine on the unopened 2, two opens of the busy 1, and an
  // open of number 0. atEnd answers true and still reports, while close reports nothing.
  EXPECT_EQ(reported_, std::vector<int>(6, failure::kFileNotOpen));
  EXPECT_EQ(line, "kept");

  // The file that was open is untouched by the refused second open.
  EXPECT_EQ(readAll(1), (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(files_.close(1));
  EXPECT_FALSE(fs::exists(c() / "b"));
}

// Using a file the wrong way is reported but does not spoil it: the write to 2 can still be closed
// and puts an empty file in place, since no line was accepted.
TEST_F(FilesTest, AFileIsReadOrWrittenNotBoth) {
  trapCloses_ = false;
  writeBytes(c() / "a", "line\r\n");
  ASSERT_TRUE(files_.openRead(1, "C:\\a"));
  ASSERT_TRUE(files_.openWrite(2, "C:\\b"));
  std::string line;
  EXPECT_FALSE(files_.writeLine(1, "x"));
  EXPECT_FALSE(files_.readLine(2, line));
  EXPECT_EQ(reported_, std::vector<int>(2, failure::kBadFileMode));
  EXPECT_TRUE(files_.close(2));
  EXPECT_EQ(readBytes(c() / "a"), "line\r\n");
  EXPECT_EQ(readBytes(c() / "b"), "");
}

TEST_F(FilesTest, ReadingPastTheEndIsReportedAndLeavesTheLine) {
  trapCloses_ = false;
  writeBytes(c() / "a", "only\r\n");
  ASSERT_TRUE(files_.openRead(1, "C:\\a"));
  std::string line;
  ASSERT_TRUE(files_.readLine(1, line));
  EXPECT_EQ(line, "only");
  // Being at the end after the last line is a normal state and enters no trap; just the further
  // read below does.
  EXPECT_TRUE(files_.atEnd(1));
  EXPECT_TRUE(reported_.empty());

  line = "kept";
  EXPECT_FALSE(files_.readLine(1, line));
  EXPECT_EQ(line, "kept");
  EXPECT_EQ(reported_, std::vector<int>{failure::kReadPastEnd});
  EXPECT_TRUE(files_.isOpen(1));
}

TEST_F(FilesTest, ReadingTakesEitherLineEndAndStopsAtCtrlZ) {
  // Long enough that a line can't fit in one 32,768-byte block and has to be put together from
  // several.
  const std::string longLine(100000, 'x');
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  // A CR is dropped before an LF or at the very end of the file and is data elsewhere, as in
  // "a\rb". Ctrl-Z ends the file: text before it on its line still counts as a line, but right
  // after a line end it adds no empty one. In the last two cases the 32,768-byte boundary falls
  // after 32,767 letters and the CR, and then after 32,766 letters and CR LF.
  const Case cases[] = {
      {"", {}},
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"one\ntwo", {"one", "two"}},
      {"one\r\n\ntwo\n\r\nfive", {"one", "", "two", "", "five"}},
      {"a\rb\r\n", {"a\rb"}},
      {"last\r", {"last"}},
      {"kept\r\n\x1a"
       "dropped\r\n",
       {"kept"}},
      {"cut\x1a"
       "dropped",
       {"cut"}},
      {"\x1a"
       "nothing",
       {}},
      {"\xff\x80\xc3\xa9"s + '\0' + "\x01\r\n", {"\xff\x80\xc3\xa9"s + '\0' + "\x01"}},
      {longLine + "\r\n" + longLine, {longLine, longLine}},
      {longLine + "\r\n\x1a" + longLine, {longLine}},
      // A line end split between two reads, and a Ctrl-Z that starts the second one.
      {std::string(32767, 'y') + "\r\nnext", {std::string(32767, 'y'), "next"}},
      {std::string(32766, 'z') + "\r\n\x1a" + "dropped", {std::string(32766, 'z')}},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    writeBytes(c() / "in", cases[i].bytes);
    // The file was written as "in", so each case also passes through the lookup that ignores case.
    ASSERT_TRUE(files_.openRead(1, "C:\\IN")) << i;
    EXPECT_EQ(readAll(1), cases[i].lines) << "case " << i;
    // Stays true after a Ctrl-Z even though more bytes follow it on the disk.
    EXPECT_TRUE(files_.atEnd(1)) << i;
    EXPECT_TRUE(files_.close(1)) << i;
  }
  EXPECT_TRUE(reported_.empty());
}

TEST_F(FilesTest, WritesEachLineWithCrLfAndReplacesTheFileOnClose) {
  writeBytes(c() / "Zone30", "an older and longer content\r\n");
  // Mode 0640, set explicitly so that the check after the close shows the replacement took over
  // the old file's permissions.
  fs::permissions(c() / "Zone30",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Spelled in another case than the file on disk; the close must replace Zone30 and keep its
  // spelling, not add a second file.
  ASSERT_TRUE(files_.openWrite(1, "c:\\ZONE30"));
  EXPECT_TRUE(files_.writeLine(1, "one"));
  EXPECT_TRUE(files_.writeLine(1, ""));
  EXPECT_TRUE(files_.writeLine(1, "\xff\x01 two"));

  // Until the close the old file is what a reader finds; the new text waits beside it.
  EXPECT_EQ(readBytes(c() / "Zone30"), "an older and longer content\r\n");
  const auto during = entries(c());
  // An ASSERT because the next line indexes the list. The dot sorts first, so entry 0 is the
  // temporary.
  ASSERT_EQ(during.size(), 2u);
  EXPECT_EQ(during[0][0], '.');

  EXPECT_TRUE(files_.close(1));
  EXPECT_EQ(readBytes(c() / "Zone30"), "one\r\n\r\n\xff\x01 two\r\n");
  EXPECT_EQ(entries(c()), std::vector<std::string>{"Zone30"});
  EXPECT_EQ(fs::status(c() / "Zone30").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_TRUE(reported_.empty());
}

// A close whose last step, the rename into place, fails (a directory came where the file was
// while it was written) fails, and takes the temporary away with it.
TEST_F(FilesTest, ACloseWhoseRenameFailsLeavesNoTemporary) {
  writeBytes(c() / "zone30", "the earlier save\r\n");
  ASSERT_TRUE(files_.openWrite(1, "C:\\zone30"));
  ASSERT_TRUE(files_.writeLine(1, "new"));
  // The swap happens after the open has accepted the name, so the trouble first shows at the
  // close. A file can't be renamed over a directory.
  fs::remove(c() / "zone30");
  fs::create_directory(c() / "zone30");
  writeBytes(c() / "zone30" / "inside", "x");
  EXPECT_FALSE(files_.close(1));
  EXPECT_FALSE(files_.isOpen(1));
  // Checks that there was one report without fixing which number it carries.
  EXPECT_EQ(reported_.size(), 1u);
  EXPECT_EQ(entries(c()), std::vector<std::string>{"zone30"});
  EXPECT_EQ(entries(c() / "zone30"), std::vector<std::string>{"inside"});
}

// A file whose mode bits say nobody writes it is not replaced, whoever runs the kit.
TEST_F(FilesTest, AFileReadOnlyByItsModeIsNotReplaced) {
  // Mode 0440 must be refused and mode 0600 accepted. A privileged user could write both, so the
  // refusal has to come from the mode bits and not from a failed system call.
  for (const fs::perms mode : {fs::perms::owner_read | fs::perms::group_read,
                               fs::perms::owner_read | fs::perms::owner_write}) {
    SCOPED_TRACE(static_cast<int>(mode));
    writeBytes(c() / "zone30", "the earlier save\r\n");
    fs::permissions(c() / "zone30", mode);
    reported_.clear();
    const bool readOnly = (mode & fs::perms::owner_write) == fs::perms::none;
    const bool opened = files_.openWrite(1, "C:\\zone30");
    EXPECT_EQ(opened, !readOnly);
    if (opened) {
      EXPECT_TRUE(files_.writeLine(1, "new"));
      EXPECT_TRUE(files_.close(1));
    }
    EXPECT_EQ(reported_, readOnly ? std::vector<int>{failure::kAccessError} : std::vector<int>{});
    EXPECT_EQ(readBytes(c() / "zone30"), readOnly ? "the earlier save\r\n" : "new\r\n");
    // Makes the file writable again so that writeBytes can refill it on the next pass; an ordinary
    // user could not truncate it at mode 0440.
    fs::permissions(c() / "zone30", fs::perms::owner_all);
  }
}

TEST_F(FilesTest, AbandonedWriteKeepsTheOldFile) {
  writeBytes(c() / "cfg", "old\r\n");
  ASSERT_TRUE(files_.openWrite(2, "C:\\cfg"));
  ASSERT_TRUE(files_.writeLine(2, "new"));
  // Unlike a close, this discards the new text at once and leaves the target as it was.
  files_.abandon(2);
  EXPECT_FALSE(files_.isOpen(2));
  EXPECT_EQ(readBytes(c() / "cfg"), "old\r\n");
  EXPECT_EQ(entries(c()), std::vector<std::string>{"cfg"});
}

TEST_F(FilesTest, AWriteThatFailsHalfWayKeepsTheOldFile) {
  // Each line takes 39 characters plus CR LF, 41 bytes. 200 lines make 8,200 bytes, over the 4,096
  // limit yet still buffered, so the failure waits for the close; 5000 lines make 205,000 bytes
  // and fail during the writing.
  struct Case {
    int lines;
    bool failsInWrite;  // or only when the last lines are flushed at the close
    bool trapCloses;
  };
  const Case cases[] = {
      {200, false, true}, {5000, true, true}, {200, false, false}, {5000, true, false}};
  for (const auto& tc : cases) {
    SCOPED_TRACE(testing::Message() << tc.lines << " lines, trap closes: " << tc.trapCloses);
    writeBytes(c() / "zone30", "the earlier save\r\n");
    reported_.clear();
    trapCloses_ = tc.trapCloses;
    bool written = true;
    bool closed = false;
    {
      // The inner block bounds the limit's life, so it is over before the checks and before the
      // next case writes its file.
      test::FileSizeLimit limit(4096);
      if (files_.openWrite(1, "C:\\zone30")) {
        // Stops at the first failed line. A further write would go to a closed file and add a
        // second number to reported_.
        for (int i = 0; i < tc.lines && written; ++i) {
          written = files_.writeLine(1, "a line of some forty bytes of text.....");
        }
        if (written) closed = files_.close(1);
      }
    }
    EXPECT_EQ(written, !tc.failsInWrite);
    EXPECT_FALSE(closed);
    EXPECT_EQ(reported_, std::vector<int>{failure::kDiskFull});
    // Must hold with the trap's closing switched off too, so the failing call has to drop the file
    // and its temporary by itself.
    EXPECT_FALSE(files_.isOpen(1));
    EXPECT_EQ(readBytes(c() / "zone30"), "the earlier save\r\n");
    EXPECT_EQ(entries(c()), std::vector<std::string>{"zone30"});
  }
}

TEST_F(FilesTest, RunningOutOfFileHandlesIsReported) {
  writeBytes(c() / "a", "x\r\n");
  rlimit old{};
  // dup returns the lowest free descriptor, which is closed again at once to learn its number.
  getrlimit(RLIMIT_NOFILE, &old);
  // With the limit at the lowest free descriptor no further one can be had.
  const int lowestFree = dup(0);
  ASSERT_GE(lowestFree, 0);
  ::close(lowestFree);
  // Copying the old limits keeps the hard limit unchanged, so the soft one can be raised again
  // without privileges. A limit of N allows descriptors 0 to N-1: if 5 is the lowest free, a limit
  // of 5 leaves 0 to 4, which are taken.
  rlimit tight = old;
  tight.rlim_cur = static_cast<rlim_t>(lowestFree);
  setrlimit(RLIMIT_NOFILE, &tight);
  const bool readOpened = files_.openRead(1, "C:\\a");
  const bool writeOpened = files_.openWrite(2, "C:\\a");
  // Restored before any check, since listing the directory needs a descriptor of its own. The
  // results are kept in variables until then.
  setrlimit(RLIMIT_NOFILE, &old);

  EXPECT_FALSE(readOpened);
  EXPECT_FALSE(writeOpened);
  EXPECT_EQ(reported_, std::vector<int>(2, failure::kTooManyFiles));
  EXPECT_EQ(entries(c()), std::vector<std::string>{"a"});
}

// Four files show the four outcomes of a trap: the held one stays open, the unfinished write is
// dropped, the plain reader is closed, and number 4 lies outside the 1 to 3 that a trap closes.
TEST_F(FilesTest, TrapClosesUnheldFilesAndDropsUnfinishedWrites) {
  writeBytes(c() / "held", "h1\r\nh2\r\n");
  writeBytes(c() / "out", "old out\r\n");
  writeBytes(c() / "third", "t1\r\n");
  writeBytes(c() / "fourth", "f1\r\n");
  ASSERT_TRUE(files_.openRead(1, "C:\\held"));
  ASSERT_TRUE(files_.openWrite(2, "C:\\out"));
  ASSERT_TRUE(files_.openRead(3, "C:\\third"));
  ASSERT_TRUE(files_.openRead(4, "C:\\fourth"));
  files_.hold(1);
  std::string line;
  ASSERT_TRUE(files_.readLine(1, line));
  ASSERT_TRUE(files_.writeLine(2, "new out"));

  files_.closeForTrap();

  EXPECT_TRUE(files_.isOpen(1));
  EXPECT_FALSE(files_.isOpen(2));
  EXPECT_FALSE(files_.isOpen(3));
  EXPECT_TRUE(files_.isOpen(4));
  // The held file keeps its position as well: "h1" was read before the trap and "h2" comes next.
  EXPECT_TRUE(files_.readLine(1, line));
  EXPECT_EQ(line, "h2");
  EXPECT_EQ(readBytes(c() / "out"), "old out\r\n");
  EXPECT_EQ(entries(c()), (std::vector<std::string>{"fourth", "held", "out", "third"}));

  // Released, the file goes with the next close.
  files_.hold(1, false);
  files_.closeForTrap();
  EXPECT_FALSE(files_.isOpen(1));
  EXPECT_TRUE(reported_.empty());
}

// The failing call loses its own file while the trap runs, so the read must not rely on that file
// still being open when the trap returns.
TEST_F(FilesTest, AFailureElsewhereDropsAnUnfinishedWriteThroughTheTrap) {
  writeBytes(c() / "out", "old out\r\n");
  writeBytes(c() / "in", "one\r\n");
  ASSERT_TRUE(files_.openWrite(1, "C:\\out"));
  ASSERT_TRUE(files_.openRead(2, "C:\\in"));
  std::string line;
  ASSERT_TRUE(files_.writeLine(1, "new"));
  ASSERT_TRUE(files_.readLine(2, line));

  // The failing read enters the trap, which closes both files from inside the read.
  EXPECT_FALSE(files_.readLine(2, line));
  // Checked before the refused write below, which would add a number of its own.
  EXPECT_EQ(reported_, std::vector<int>{failure::kReadPastEnd});
  EXPECT_FALSE(files_.isOpen(1));
  EXPECT_FALSE(files_.isOpen(2));
  EXPECT_FALSE(files_.writeLine(1, "more"));
  EXPECT_EQ(readBytes(c() / "out"), "old out\r\n");
  EXPECT_EQ(entries(c()), (std::vector<std::string>{"in", "out"}));
}

}  // namespace
}  // namespace qm
