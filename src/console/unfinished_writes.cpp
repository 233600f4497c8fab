#include "console/unfinished_writes.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace qm::unfinished {

namespace {

constexpr const char* kMark = ".qmw-";

// What a signal handler may read: fixed slots, each filled before it is marked in use.
struct Slot {
  char path[PATH_MAX];
  volatile sig_atomic_t owner;  // the process that writes it; 0 for a free slot
};
Slot gSlots[64];
int gTracked = 0;

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction gPrevious[std::size(kEndingSignals)];
bool gInstalled = false;

// Safe in a signal handler: unlink and getpid only. A forked child never removes the
// temporaries of the process it was forked from.
void removeOwn() {
  const pid_t self = ::getpid();
  for (Slot& slot : gSlots) {
    if (slot.owner == self) {
      ::unlink(slot.path);
      slot.owner = 0;
    }
  }
}

int signalIndex(int sig) {
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    if (kEndingSignals[i] == sig) return static_cast<int>(i);
  }
  return -1;
}

// Removes the temporaries, then lets the signal do what it did before: the program's
// own handler (which gives the terminal back and ends the program), or the default end.
extern "C" void onEndingSignal(int sig, siginfo_t* info, void* context) {
  const int i = signalIndex(sig);
  if (i < 0) return;
  const struct sigaction& previous = gPrevious[i];
  removeOwn();
  if (previous.sa_flags & SA_SIGINFO) {
    previous.sa_sigaction(sig, info, context);
    return;
  }
  if (previous.sa_handler != SIG_DFL) {
    previous.sa_handler(sig);
    return;
  }
  ::signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(sig);
}

void install() {
  struct sigaction action {};
  action.sa_sigaction = onEndingSignal;
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int sig : kEndingSignals) sigaddset(&action.sa_mask, sig);
  // An ignored signal stays ignored: it ends nothing, so it removes nothing either.
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    sigaction(kEndingSignals[i], nullptr, &gPrevious[i]);
    if (!(gPrevious[i].sa_flags & SA_SIGINFO) && gPrevious[i].sa_handler == SIG_IGN) continue;
    sigaction(kEndingSignals[i], &action, nullptr);
  }
  gInstalled = true;
}

// Puts back what was there, unless someone else has put a handler of their own since.
void uninstall() {
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    struct sigaction current {};
    sigaction(kEndingSignals[i], nullptr, &current);
    if ((current.sa_flags & SA_SIGINFO) && current.sa_sigaction == onEndingSignal) {
      sigaction(kEndingSignals[i], &gPrevious[i], nullptr);
    }
  }
  gInstalled = false;
}

// Signals are held off while the slots and handlers change.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : kEndingSignals) sigaddset(&set, sig);
    sigprocmask(SIG_BLOCK, &set, &old_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &old_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t old_;
};

bool processExists(long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH; }

}  // namespace

fs::path temporaryName(const fs::path& target, unsigned serial) {
  return target.parent_path() / ("." + target.filename().string().substr(0, 64) + kMark +
                                 std::to_string(::getpid()) + "-" + std::to_string(serial));
}

bool isTemporaryName(const std::string& name, long& pid) {
  if (name.size() < 2 || name[0] != '.') return false;
  const std::size_t mark = name.rfind(kMark);
  if (mark == std::string::npos || mark == 0) return false;
  const std::string tail = name.substr(mark + std::strlen(kMark));
  const std::size_t dash = tail.find('-');
  if (dash == 0 || dash == std::string::npos || dash + 1 == tail.size()) return false;
  if (tail.find_first_not_of("0123456789-") != std::string::npos ||
      tail.find('-', dash + 1) != std::string::npos) {
    return false;
  }
  pid = std::strtol(tail.c_str(), nullptr, 10);
  return pid > 0;
}

bool isMarked(const struct stat& st) {
  return S_ISREG(st.st_mode) && (st.st_mode & kWritingMark) != 0 && st.st_uid == ::geteuid();
}

namespace {

// The directories swept in this run, each known by its file system, inode and birth, so that
// a directory removed and made again under the same inode is swept again. What a process
// that died left is gone after the first sweep; what one dies leaving later waits for the
// next run. Without a birth time every write sweeps.
struct Swept {
  dev_t dev;
  ino_t ino;
  long long born;
  long born_ns;
  bool operator==(const Swept&) const = default;
};
std::vector<Swept> gSwept;

bool sweptBefore(int dirFd, const fs::path& dir) {
  struct statx sx {};
  const bool byPath = dirFd == AT_FDCWD;
  if (::statx(dirFd, byPath ? dir.c_str() : "", byPath ? 0 : AT_EMPTY_PATH, STATX_INO | STATX_BTIME,
              &sx) != 0 ||
      !(sx.stx_mask & STATX_BTIME)) {
    return false;
  }
  const Swept here{makedev(sx.stx_dev_major, sx.stx_dev_minor), sx.stx_ino, sx.stx_btime.tv_sec,
                   static_cast<long>(sx.stx_btime.tv_nsec)};
  for (const Swept& s : gSwept) {
    if (s == here) return true;
  }
  gSwept.push_back(here);
  return false;
}

}  // namespace

void removeStale(int dirFd, const fs::path& dir) {
  // A whole import writes its files one after another into a directory: one sweep of it
  // serves them all.
  if (sweptBefore(dirFd, dir)) return;
  const bool byPath = dirFd == AT_FDCWD;
  const auto at = [&](const char* name) { return byPath ? (dir / name).string() : name; };
  // A directory of its own to read, so that the held one stays where it is.
  const int listed = ::openat(dirFd, at(".").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listed < 0) return;
  DIR* entries = ::fdopendir(listed);
  if (!entries) {
    ::close(listed);
    return;
  }
  const long self = ::getpid();
  while (const dirent* entry = ::readdir(entries)) {
    long pid = 0;
    if (!isTemporaryName(entry->d_name, pid) || pid == self) continue;
    const std::string name = at(entry->d_name);
    struct stat st {};
    if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !isMarked(st)) continue;
    if (!processExists(pid)) ::unlinkat(dirFd, name.c_str(), 0);
  }
  ::closedir(entries);
}

namespace {

// Called with the signals held, so that none comes between the file's creation and this.
void track(const fs::path& temporary) {
  const std::string& text = temporary.native();
  if (text.size() >= PATH_MAX) return;  // left for the next write's clean-up
  for (Slot& slot : gSlots) {
    if (slot.owner != 0) continue;
    std::memcpy(slot.path, text.c_str(), text.size() + 1);
    slot.owner = ::getpid();
    if (gTracked++ == 0 && !gInstalled) install();
    static const bool atExit = std::atexit(removeOwn) == 0;
    (void)atExit;
    return;
  }
}

}  // namespace

namespace {
unsigned gSerial = 0;
}  // namespace

unsigned lastSerial() { return gSerial; }

int createTemporary(int dirFd, const fs::path& target, unsigned mode, fs::path& temporary) {
  SignalsHeld held;
  const mode_t umaskBefore = ::umask(0);
  int result = -EEXIST;
  // A name that is taken (a file of the builder's, or one a dead process of the same number
  // left) is passed over, never removed: the next serial is tried.
  for (int attempt = 0; attempt < 100000; ++attempt) {
    temporary = temporaryName(target, ++gSerial);
    const std::string name = dirFd == AT_FDCWD ? temporary.string() : temporary.filename().string();
    const int fd =
        ::openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                 (mode & 0777) | kWritingMark);
    if (fd >= 0) {
      track(temporary);
      result = fd;
      break;
    }
    if (errno != EEXIST) {
      result = -errno;
      break;
    }
  }
  ::umask(umaskBefore);
  return result;
}

void untrack(const fs::path& temporary) {
  SignalsHeld held;
  const pid_t self = ::getpid();
  for (Slot& slot : gSlots) {
    if (slot.owner == self && temporary.native() == slot.path) {
      slot.owner = 0;
      if (--gTracked == 0 && gInstalled) uninstall();
      return;
    }
  }
}

}  // namespace qm::unfinished
