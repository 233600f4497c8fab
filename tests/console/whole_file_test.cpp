// The one way the kit writes a file whole, at its limits: long names, many saves before a
// signal, names already taken, links, modes, and the drive's preparation.
#include "console/whole_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "console/files.h"
#include "console/kit_data.h"
#include "console/unfinished_writes.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace qm {
namespace {

void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}
std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
std::vector<std::string> entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class WholeFile : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = temp_.path();
    dir_ = root_ / "C";
    fs::create_directory(dir_);
    if (const char* v = std::getenv("QMW_DRIVES")) oldDrives_ = v;
    setenv("QMW_DRIVES", root_.c_str(), 1);
    files_.setTrap([this](int number) {
      reported_.push_back(number);
      files_.closeForTrap();
    });
  }
  void TearDown() override {
    if (oldDrives_.empty()) {
      unsetenv("QMW_DRIVES");
    } else {
      setenv("QMW_DRIVES", oldDrives_.c_str(), 1);
    }
  }
  // A save through the file numbers, as the screens make it.
  bool save(const std::string& name, const std::string& line = "saved") {
    reported_.clear();
    if (!files_.openWrite(1, "C:\\" + name)) return false;
    return files_.writeLine(1, line) && files_.close(1);
  }

  test::TempDir temp_{"qmw-whole"};
  fs::path root_, dir_;
  std::string oldDrives_;
  Files files_;
  std::vector<int> reported_;
};

// The temporary's name leaves room for the longest name a directory holds.
TEST_F(WholeFile, NamesUpToTheLongestAFileCanHaveAreSaved) {
  for (std::size_t length = 241; length <= 256; ++length) {
    SCOPED_TRACE(length);
    const std::string name(length, 'z');
    const bool fits = length <= 255;
    EXPECT_EQ(save(name), fits);
    EXPECT_EQ(reported_, fits ? std::vector<int>{} : std::vector<int>{failure::kBadFileName});
    EXPECT_EQ(writeWholeFile(dir_ / ("cli" + name.substr(3)), "bytes"), fits ? 0 : ENAMETOOLONG);
    EXPECT_EQ(entries(dir_).size(), fits ? 2u : 0u) << "nothing left beside them";
    fs::remove_all(dir_);
    fs::create_directory(dir_);
  }
}

// Slots for the temporaries a signal must remove are given back after every save: the
// seventeenth, and a write while sixteen others are open, are still removed by a signal.
TEST_F(WholeFile, ASignalAfterManySavesStillLeavesNoTemporary) {
  for (int openBefore : {0, 16, 63}) {
    SCOPED_TRACE(openBefore);
    writeBytes(dir_ / "zone", "earlier\r\n");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Files files;
      for (int i = 0; i < 16; ++i) {
        if (!files.openWrite(1, "C:\\zone") || !files.writeLine(1, "a save") || !files.close(1))
          _exit(10);
      }
      for (int i = 0; i < openBefore; ++i) {
        if (!files.openWrite(10 + i, "C:\\other" + std::to_string(i))) _exit(11);
      }
      if (!files.openWrite(1, "C:\\zone")) _exit(12);
      for (int i = 0; i < 5000; ++i) files.writeLine(1, "a line of the new file, long enough");
      char byte = 'r';
      if (write(ready[1], &byte, 1) != 1) _exit(13);
      pause();
      _exit(14);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(ready[0]);
    close(ready[1]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(entries(dir_), std::vector<std::string>{"zone"});
    EXPECT_EQ(readBytes(dir_ / "zone"), "a save\r\n");
  }
}

// A dead process of this one's number may have left its temporaries: the names are passed
// over, whatever their number, and nothing of them is removed, as they may be a builder's.
TEST_F(WholeFile, NamesTakenByAnEarlierProcessOfTheSameNumberDoNotBlockASave) {
  const unsigned next = unfinished::lastSerial() + 1;
  for (unsigned serial = next; serial < next + 150; ++serial) {
    writeBytes(unfinished::temporaryName(dir_ / "zone", serial), "left");
  }
  EXPECT_TRUE(save("zone")) << reported_.size();
  EXPECT_EQ(readBytes(dir_ / "zone"), "saved\r\n");
  EXPECT_EQ(entries(dir_).size(), 151u);
  EXPECT_EQ(readBytes(unfinished::temporaryName(dir_ / "zone", next)), "left");
}

// What a dead process left is swept once per directory and run: an import of thousands of
// files into one directory lists it once, not before every file. A directory made again
// after its removal (the same inode, as a file system may give it) is a new one to sweep.
TEST_F(WholeFile, StaleTemporariesAreSweptOncePerDirectoryAndRun) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(0);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  // A temporary of a process that has ended, marked as the writer marks its own.
  const auto leave = [&](const fs::path& dir) {
    const fs::path name =
        dir / ("." + std::string("zone") + ".qmw-" + std::to_string(child) + "-1");
    writeBytes(name, "left");
    ::chmod(name.c_str(), 0644 | unfinished::kWritingMark);
    return name;
  };
  const struct {
    const char* what;
    bool madeAgain;  // the directory removed and made again before the second write
    bool leftAfter;
  } cases[] = {
      {"the same directory, written again", false, true},
      {"a directory made again in its place", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = root_ / (std::string("D") + (c.madeAgain ? "1" : "2"));
    fs::create_directory(dir);
    const fs::path first = leave(dir);
    EXPECT_EQ(writeWholeFile(dir / "a", "x"), 0);
    EXPECT_FALSE(fs::exists(first)) << "the first write sweeps";
    if (c.madeAgain) {
      fs::remove_all(dir);
      fs::create_directory(dir);
    }
    const fs::path second = leave(dir);
    EXPECT_EQ(writeWholeFile(dir / "b", "x"), 0);
    EXPECT_EQ(fs::exists(second), c.leftAfter);
  }
}

// Through a link the file it names is written and the link stays; the file keeps its mode;
// a link that names a file not there yet makes that file.
// The descriptors this process holds below `limit`: the numbers a new one can take.
int descriptorsBelow(int limit) {
  int n = 0;
  for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
    n += std::stoi(e.path().filename().string()) < limit ? 1 : 0;
  }
  return n - 1;  // the listing's own, the lowest number free
}

// Writes held open at once into one directory hold one descriptor for it between them, so
// that as many as the descriptors left, less that one, are begun; one more is refused, and
// none of them leaves a descriptor behind.
TEST_F(WholeFile, WritesIntoOneDirectoryShareItsDescriptor) {
  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  constexpr int kLimit = 64;
  const int held = descriptorsBelow(kLimit);
  const int left = kLimit - held;
  for (const auto& [writes, allBegun] : {std::pair{left - 1, true}, std::pair{left, false}}) {
    SCOPED_TRACE(writes);
    struct rlimit lowered = saved;
    lowered.rlim_cur = kLimit;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
    std::vector<WholeFileWrite> open(static_cast<std::size_t>(writes));
    int begun = 0;
    for (int k = 0; k < writes; ++k) {
      if (open[static_cast<std::size_t>(k)].begin(dir_ / ("f" + std::to_string(k))) == 0) ++begun;
    }
    setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(begun, allBegun ? writes : writes - 1);
    for (int k = 0; k < begun; ++k) {
      WholeFileWrite& w = open[static_cast<std::size_t>(k)];
      ASSERT_EQ(w.write("x"), 0);
      ASSERT_EQ(w.commit(), 0);
      EXPECT_TRUE(fs::is_regular_file(dir_ / ("f" + std::to_string(k))));
    }
    open.clear();
    EXPECT_EQ(descriptorsBelow(kLimit), held);
    for (int k = 0; k < writes; ++k) fs::remove(dir_ / ("f" + std::to_string(k)));
  }
}

TEST_F(WholeFile, ASaveThroughALinkWritesTheFileItNames) {
  fs::create_directory(dir_ / "real");
  writeBytes(dir_ / "real" / "zone30", "old\r\n");
  fs::permissions(dir_ / "real" / "zone30", fs::perms(0640));
  fs::create_symlink("real/zone30", dir_ / "zone30");
  fs::create_symlink(dir_ / "real" / "later", dir_ / "later");
  fs::create_symlink("zone30", dir_ / "twice");
  EXPECT_TRUE(save("zone30", "screens"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "zone30"));
  EXPECT_EQ(readBytes(dir_ / "real" / "zone30"), "screens\r\n");
  EXPECT_EQ(fs::status(dir_ / "real" / "zone30").permissions(), fs::perms(0640));
  std::string why;
  EXPECT_TRUE(cli::writeHostFile(dir_ / "twice", "command line", why)) << why;
  EXPECT_TRUE(fs::is_symlink(dir_ / "twice"));
  EXPECT_EQ(readBytes(dir_ / "real" / "zone30"), "command line");
  EXPECT_EQ(fs::status(dir_ / "real" / "zone30").permissions(), fs::perms(0640));
  EXPECT_TRUE(save("later"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "later"));
  EXPECT_EQ(readBytes(dir_ / "real" / "later"), "saved\r\n");
  EXPECT_EQ(entries(dir_), (std::vector<std::string>{"later", "real", "twice", "zone30"}));
  EXPECT_EQ(entries(dir_ / "real"), (std::vector<std::string>{"later", "zone30"}));
}

// A link planted where a temporary would go is never followed: the write takes another name
// and the file the link names is untouched.
TEST_F(WholeFile, ALinkAtATemporarysNameIsNeverFollowed) {
  writeBytes(root_ / "outside", "not the kit's");
  const unsigned next = unfinished::lastSerial() + 1;
  for (unsigned serial = next; serial < next + 5; ++serial) {
    fs::create_symlink(root_ / "outside", unfinished::temporaryName(dir_ / "30.obj", serial));
  }
  // The name the command line's own writer used to take.
  fs::create_symlink(root_ / "outside",
                     dir_ / (".30.obj.qmw-" + std::to_string(::getpid())));
  std::string why;
  EXPECT_TRUE(cli::writeHostFile(dir_ / "30.obj", "#3000\r\n$\r\n", why)) << why;
  EXPECT_EQ(readBytes(dir_ / "30.obj"), "#3000\r\n$\r\n");
  EXPECT_EQ(readBytes(root_ / "outside"), "not the kit's");
  EXPECT_EQ(entries(dir_).size(), 7u);
}

// A write that fails or is given up leaves nothing beside the file; with Replace::no a name
// that is there, a link too, is left alone.
TEST_F(WholeFile, FailuresAndNamesInTheWayLeaveEverythingAsItWas) {
  writeBytes(dir_ / "cfg", "mine");
  fs::create_symlink(root_ / "nowhere", dir_ / "dangling");
  EXPECT_EQ(writeWholeFile(dir_ / "cfg", "kit's", Replace::no), EEXIST);
  EXPECT_EQ(writeWholeFile(dir_ / "dangling", "kit's", Replace::no), EEXIST);
  EXPECT_FALSE(fs::exists(root_ / "nowhere"));
  EXPECT_EQ(readBytes(dir_ / "cfg"), "mine");
  fs::create_directory(dir_ / "dir");
  EXPECT_EQ(writeWholeFile(dir_ / "dir", "x"), EISDIR);
  ASSERT_EQ(mkfifo((dir_ / "pipe").c_str(), 0644), 0);
  EXPECT_EQ(writeWholeFile(dir_ / "pipe", "x"), kNotARegularFile);
  {
    WholeFileWrite w;
    ASSERT_EQ(w.begin(dir_ / "cfg"), 0);
    EXPECT_EQ(w.write("half"), 0);
    EXPECT_EQ(entries(dir_).size(), 5u);  // the temporary beside them
  }
  EXPECT_EQ(entries(dir_), (std::vector<std::string>{"cfg", "dangling", "dir", "pipe"}));
  EXPECT_EQ(readBytes(dir_ / "cfg"), "mine");
}

// The first start of a program on a fresh drive: a link planted at the name the copy was once
// made under, or at the name of a file, is never written through.
TEST_F(WholeFile, ADrivesPreparationWritesNothingThroughALink) {
  const fs::path data = root_ / "share";
  fs::create_directory(data);
  writeBytes(data / "QMW.CFG", "defaults\r\n");
  writeBytes(data / "spells.txt", "spells\r\n");
  fs::create_directories(dir_ / "QMW");
  writeBytes(root_ / "victim", "someone's");
  fs::create_symlink(root_ / "victim", dir_ / "QMW" / ".QMW.CFG.new");
  fs::create_symlink(root_ / "victim", dir_ / "QMW" / "spells.txt");
  prepareDriveC(data);
  EXPECT_EQ(readBytes(root_ / "victim"), "someone's");
  EXPECT_EQ(readBytes(dir_ / "QMW" / "QMW.CFG"), "defaults\r\n");
  EXPECT_FALSE(fs::is_symlink(dir_ / "QMW" / "QMW.CFG"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "QMW" / "spells.txt"));
  EXPECT_EQ(entries(dir_ / "QMW"),
            (std::vector<std::string>{".QMW.CFG.new", "QMW.CFG", "WORK", "spells.txt"}));
}

// A replaced file keeps the permissions it had, whatever the umask would give a new one; a new
// file gets the umask's.
TEST_F(WholeFile, AReplacedFileKeepsItsModeAndANewOneTakesTheUmasks) {
  const mode_t oldMask = ::umask(022);
  writeBytes(dir_ / "private.zon", "old");
  fs::permissions(dir_ / "private.zon", fs::perms(0600));
  EXPECT_EQ(writeWholeFile(dir_ / "private.zon", "new"), 0);
  EXPECT_EQ(writeWholeFile(dir_ / "fresh.zon", "new"), 0);
  ::umask(oldMask);
  EXPECT_EQ(readBytes(dir_ / "private.zon"), "new");
  EXPECT_EQ(fs::status(dir_ / "private.zon").permissions(), fs::perms(0600));
  EXPECT_EQ(fs::status(dir_ / "fresh.zon").permissions(), fs::perms(0644));
}

// A path that climbs out of a directory with ".." lands where the directories on the way say,
// not below the directory it climbed out of.
TEST_F(WholeFile, APathThroughDotDotWritesInTheDirectoryItNames) {
  fs::create_directory(dir_ / "sub");
  EXPECT_EQ(writeWholeFile(dir_ / "sub" / ".." / "30.zon", "#30\r\n"), 0);
  EXPECT_EQ(readBytes(dir_ / "30.zon"), "#30\r\n");
  EXPECT_TRUE(fs::is_empty(dir_ / "sub"));
}

// Which names in a directory are the kit's temporaries, and whose: only such a name is ever
// removed by a later write's clean-up, so a file of the builder's that merely looks like one
// must not be taken for one.
TEST(TemporaryNames, OnlyTheKitsOwnPatternNamesAWritersProcess) {
  struct Case {
    const char* name;
    bool temporary;
    long pid;
  };
  const Case cases[] = {
      {".30.zon.qmw-123-4", true, 123},
      {".a.qmw-7-1", true, 7},
      {"30.zon.qmw-123-4", false, 0},     // not hidden: the builder's own file
      {".30.zon.qmw--4", false, 0},       // no process number
      {".30.zon.qmw-123", false, 0},      // no serial
      {".30.zon.qmw-123-", false, 0},     // a serial of nothing
      {".30.zon.qmw-123-4-5", false, 0},  // one part too many
      {".30.zon.qmw-12x-4", false, 0},
      {".qmw-123-4", false, 0},  // the mark with no file's name before it
      {".30.zon.qmw-0-4", false, 0},
  };
  for (const Case& c : cases) {
    long pid = 0;
    EXPECT_EQ(unfinished::isTemporaryName(c.name, pid), c.temporary) << c.name;
    if (c.temporary) {
      EXPECT_EQ(pid, c.pid) << c.name;
    }
  }
}

// A file-size limit makes a write fail as a full disk does, once the program ignores the
// signal the limit sends: the command line says it cannot write and ends in order.
TEST(FileSizeSignal, ALimitIsAFailedWriteForTheProgram) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_DFL);
    ignoreFileSizeSignal();
    rlimit limit{16, 16};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string tmpl = (test::temporaryRoot() / "qmw-fsize-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) _exit(20);
    const int err = writeWholeFile(fs::path(tmpl) / "big", std::string(4096, 'x'));
    const bool clean = fs::is_empty(tmpl);
    fs::remove_all(tmpl);
    _exit(err == EFBIG && clean ? 0 : 21);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
}  // namespace qm
