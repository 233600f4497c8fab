// The one writer on a machine with another user: whose links it follows, and what another
// user can see of a file while it is written. The rows with two users switch to them as
// setpriv does, which only root may; elsewhere they are skipped.
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "console/files.h"
#include "console/unfinished_writes.h"
#include "console/whole_file.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace qm {
namespace {

constexpr uid_t kBuilder = 61001;
constexpr uid_t kOther = 61002;

void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}
std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `work` run by the user `uid` in a process of its own, as `setpriv --reuid --regid
// --clear-groups` would start it: its result, or -1 when the switch failed.
int runAs(uid_t uid, const std::function<int()>& work) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setresgid(uid, uid, uid) != 0 ||
        setresuid(uid, uid, uid) != 0) {
      _exit(250);
    }
    _exit(work());
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status) == 250 ? -1 : WEXITSTATUS(status);
}

class OtherUser : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "only root can act as a builder and another user";
    temp_.emplace("qmw-users");
    root_ = temp_->path();
    fs::permissions(root_, fs::perms(0755));
    home_ = made(root_ / "builder", kBuilder, 0700);
    writeBytes(home_ / "precious.txt", "the builder's own\n");
    ASSERT_EQ(chown((home_ / "precious.txt").c_str(), kBuilder, kBuilder), 0);
    made(home_ / "dir", kBuilder, 0755);
  }
  fs::path made(const fs::path& dir, uid_t owner, unsigned mode) {
    fs::create_directory(dir);
    EXPECT_EQ(chown(dir.c_str(), owner, owner), 0);
    EXPECT_EQ(chmod(dir.c_str(), mode), 0);
    return dir;
  }
  // A link made by `uid`.
  void plant(uid_t uid, const fs::path& names, const fs::path& at) {
    ASSERT_EQ(runAs(uid, [&] { return symlink(names.c_str(), at.c_str()) == 0 ? 0 : 1; }), 0);
  }
  // The builder's write of `target` through the writer every command line uses: its result.
  int builderWrites(const fs::path& target) {
    return runAs(kBuilder, [&] {
      const int err = writeWholeFile(target, "#3000\n$\n");
      return err == kUntrustedLink ? 100 : err == 0 ? 0 : 101;
    });
  }

  std::optional<test::TempDir> temp_;
  fs::path root_, home_;
};

// A link another user planted in a directory they may write picks no file of the builder's;
// the builder's own links, and in a sticky directory its owner's, are written through.
TEST_F(OtherUser, OnlyLinksNoOtherUserCanHavePlantedAreFollowed) {
  struct Case {
    const char* what;
    uid_t dirOwner;
    unsigned dirMode;
    uid_t linkOwner;
    bool directoryLink;  // the link stands for a directory on the way, not for the file
    bool followed;
  };
  const Case cases[] = {
      {"another user's link in a sticky directory", 0, 01777, kOther, false, false},
      {"another user's directory link in a sticky directory", 0, 01777, kOther, true, false},
      {"the builder's own link in a sticky directory", 0, 01777, kBuilder, false, true},
      {"the sticky directory owner's link", kOther, 01777, kOther, false, true},
      {"root's link in a sticky directory", 0, 01777, 0, false, true},
      {"a link in a drive another user made", kOther, 0777, kOther, false, false},
      {"a directory link in a drive another user made", kOther, 0755, kOther, true, false},
      {"the builder's own link in another user's directory", kOther, 0777, kBuilder, false, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path shared = made(root_ / ("shared" + std::to_string(++n)), c.dirOwner, c.dirMode);
    const fs::path target = c.directoryLink ? shared / "zone" / "precious.txt" : shared / "30.obj";
    plant(c.linkOwner, c.directoryLink ? home_ : home_ / "precious.txt",
          c.directoryLink ? shared / "zone" : shared / "30.obj");
    const int result = builderWrites(target);
    EXPECT_EQ(result, c.followed ? 0 : 100);
    EXPECT_EQ(readBytes(home_ / "precious.txt"), c.followed ? "#3000\n$\n" : "the builder's own\n");
    EXPECT_TRUE(fs::is_symlink(c.directoryLink ? shared / "zone" : shared / "30.obj"));
    EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 1)
        << "nothing left beside the link";
    writeBytes(home_ / "precious.txt", "the builder's own\n");
  }
}

// The screens' saves and the command line's refusal: the failure the trap reports, and the
// words that say why.
TEST_F(OtherUser, ARefusedLinkIsAPermissionFailureWithItsReason) {
  const fs::path drive = made(root_ / "C", kOther, 0777);
  made(drive / "WORK", kOther, 0777);
  plant(kOther, home_ / "precious.txt", drive / "WORK" / "zone30");
  const int reported = runAs(kBuilder, [&] {
    setenv("QMW_DRIVE_C", drive.c_str(), 1);
    Files files;
    int number = 0;
    files.setTrap([&number](int n) { number = n; });
    if (files.openWrite(1, "C:\\WORK\\zone30")) return 1;
    return number;
  });
  EXPECT_EQ(reported, failure::kPermissionDenied);
  EXPECT_EQ(readBytes(home_ / "precious.txt"), "the builder's own\n");
  EXPECT_NE(cli::whyNotWritten(kUntrustedLink).find("another user"), std::string::npos);
}

// What the kernel tells of the temporary while it has its hidden name: its mode (the final
// one, and the mark) is set as it is made and never changed until it is in place, so no moment
// is wider than the file, and a kill at any step leaves a file the next write knows as its own.
TEST(TemporaryMode, IsNeverChangedWhileTheTemporaryHasItsHiddenName) {
  const test::TempDir temp("qmw-mode");
  const fs::path& dir = temp.path();
  for (const unsigned mode : {0600u, 0640u, 0644u}) {
    SCOPED_TRACE(mode);
    const fs::path target = dir / "secret.obj";
    writeBytes(target, "old\n");
    ASSERT_EQ(chmod(target.c_str(), mode), 0);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, dir.c_str(), IN_ATTRIB | IN_CREATE | IN_MOVED_FROM), 0);
    const mode_t oldMask = umask(077);
    WholeFileWrite w;
    ASSERT_EQ(w.begin(target), 0);
    struct stat st {};
    ASSERT_EQ(stat(w.temporary().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode | unfinished::kWritingMark);
    const std::string hidden = w.temporary().filename();
    ASSERT_EQ(w.write("new\n"), 0);
    ASSERT_EQ(w.commit(), 0);
    umask(oldMask);
    std::vector<std::string> changed;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;) {
      for (char* p = buffer; p < buffer + n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(p);
        if ((e->mask & IN_ATTRIB) && e->len > 0 && hidden == e->name) changed.push_back(e->name);
        p += sizeof(inotify_event) + e->len;
      }
    }
    close(watch);
    EXPECT_EQ(changed, std::vector<std::string>{}) << "the temporary's mode was changed";
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode) << "the mark is off the file in place";
    EXPECT_EQ(readBytes(target), "new\n");
  }
}

// A write killed before it ends (SIGKILL gives no chance to clean up) leaves a temporary that
// the next write into the directory removes.
TEST(TemporaryMode, WhatAKillLeftTheNextWriteRemoves) {
  const test::TempDir temp("qmw-kill");
  const fs::path& dir = temp.path();
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    WholeFileWrite w;
    if (w.begin(dir / "zone30") != 0 || w.write("half") != 0) _exit(1);
    char byte = 'r';
    if (write(ready[1], &byte, 1) != 1) _exit(2);
    pause();
    _exit(3);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  close(ready[0]);
  close(ready[1]);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  EXPECT_EQ(writeWholeFile(dir / "other", "x"), 0);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"other"});
}

}  // namespace
}  // namespace qm
