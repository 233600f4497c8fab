#include "console/whole_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "console/unfinished_writes.h"

namespace fs = std::filesystem;

namespace qm {

namespace {

constexpr int kMostLinks = 40;  // as the kernel, before ELOOP

// Whether a link may be followed: a link that another user may have planted in a directory
// they can write could name any file of the builder's, and a write through it would replace
// that file. The builder's own links and root's are followed; in a sticky directory (as /tmp)
// also the directory owner's, as the kernel's protected-symlinks rule has it.
bool mayFollow(const struct stat& link, const struct stat& dir) {
  if (link.st_uid == ::geteuid() || link.st_uid == 0) return true;
  return (dir.st_mode & S_ISVTX) != 0 && link.st_uid == dir.st_uid;
}

std::vector<std::string> componentsOf(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Where a write lands: the directory that holds the target (every link on the way resolved)
// and the target's name in it; the directory is held open when a descriptor is left for it, so
// that nothing renamed on the way after the look changes where the file goes.
struct Place {
  int dirFd = -1;  // -1: none was left (ulimit -n); the directory is then named by its path
  fs::path dir;
  std::string name;
};

std::string joined(const std::vector<std::string>& names) {
  std::string path = "/";
  for (const std::string& n : names) path += (path.size() > 1 ? "/" : "") + n;
  return path;
}

// Walks to the target one name at a time, following each link on the way (and the target's
// own when `followLast`) if mayFollow allows it: 0, an errno value or kUntrustedLink.
int findPlace(const fs::path& target, bool followLast, Place& place) {
  std::error_code ec;
  const fs::path absolute = target.is_absolute() ? target : fs::current_path(ec) / target;
  if (ec) return ec.value();
  std::deque<std::string> todo;
  for (auto& part : componentsOf(absolute.native())) todo.push_back(std::move(part));
  std::vector<std::string> walked;  // the real directories from the root
  struct stat holder {};            // the last of them
  if (::lstat("/", &holder) != 0) return errno;
  int links = 0;
  while (!todo.empty()) {
    const std::string name = std::move(todo.front());
    todo.pop_front();
    if (name == ".") continue;
    if (name == "..") {
      if (!walked.empty()) walked.pop_back();
      if (::lstat(joined(walked).c_str(), &holder) != 0) return errno;
      continue;
    }
    const bool last = todo.empty();
    const std::string here = joined(walked);
    const std::string path = here + (here.size() > 1 ? "/" : "") + name;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
      if (errno != ENOENT || !last) return errno;
    } else if (S_ISLNK(st.st_mode) && (!last || followLast)) {
      if (!mayFollow(st, holder)) return kUntrustedLink;
      if (++links > kMostLinks) return ELOOP;
      std::string text(PATH_MAX, '\0');
      const ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
      if (n < 0) return errno;
      text.resize(static_cast<std::size_t>(n));
      if (text.empty()) return ENOENT;
      std::vector<std::string> parts = componentsOf(text);
      todo.insert(todo.begin(), parts.begin(), parts.end());
      if (text.front() == '/') {
        walked.clear();
        if (::lstat("/", &holder) != 0) return errno;
      }
      continue;
    } else if (!last) {
      if (!S_ISDIR(st.st_mode)) return ENOTDIR;
      walked.push_back(name);
      holder = st;
      continue;
    }
    place.dir = here;
    place.name = name;
    // Held open, and the same directory the walk looked at (nothing was swapped for a link
    // meanwhile), or else not held when no descriptor is left.
    place.dirFd = ::open(here.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (place.dirFd < 0) return errno == EMFILE || errno == ENFILE ? 0 : errno;
    struct stat opened {};
    if (::fstat(place.dirFd, &opened) != 0 || opened.st_dev != holder.st_dev ||
        opened.st_ino != holder.st_ino) {
      ::close(place.dirFd);
      place.dirFd = -1;
      return kUntrustedLink;
    }
    return 0;
  }
  // The path ends at a directory ("/", "dir/..").
  return EISDIR;
}

// After the rename the directory entry itself must reach the disk for the save to last.
void syncDirectory(int base, const std::string& dot) {
  const int fd = ::openat(base, dot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The temporary into the target's place without replacing anything there: EEXIST if a file
// came meanwhile.
int putInPlaceAlone(int base, const char* temporary, const char* target) {
  if (::renameat2(base, temporary, base, target, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the rename that refuses to replace: a hard link does the same.
  if (::linkat(base, temporary, base, target, 0) != 0) return errno;
  ::unlinkat(base, temporary, 0);
  return 0;
}

mode_t currentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

}  // namespace

namespace {

// The directories the writes hold, each by one descriptor however many writes are in it: an
// import writes thousands of files into one directory before it puts any in place, and a
// descriptor each for the directory would double what it needs. Each is the directory its
// write's walk opened (the same device and inode), so no write takes another's.
struct HeldDirectory {
  dev_t dev = 0;
  ino_t ino = 0;
  int fd = -1;
  int writes = 0;
};

std::vector<HeldDirectory>& heldDirectories() {
  static std::vector<HeldDirectory> held;
  return held;
}

// The descriptor a write keeps for the directory `fd` opens: one already held for it (and
// `fd` closed), or `fd` itself, held from now on.
int shareDirectory(int fd) {
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) return fd;
  for (HeldDirectory& h : heldDirectories()) {
    if (h.dev == st.st_dev && h.ino == st.st_ino) {
      ::close(fd);
      ++h.writes;
      return h.fd;
    }
  }
  heldDirectories().push_back({st.st_dev, st.st_ino, fd, 1});
  return fd;
}

void releaseDirectory(int fd) {
  auto& held = heldDirectories();
  for (auto it = held.begin(); it != held.end(); ++it) {
    if (it->fd != fd) continue;
    if (--it->writes == 0) {
      ::close(fd);
      held.erase(it);
    }
    return;
  }
  ::close(fd);
}

}  // namespace

WholeFileWrite::~WholeFileWrite() { drop(); }

int WholeFileWrite::begin(const fs::path& target, Replace replace) {
  drop();
  replace_ = replace;
  Place place;
  if (const int err = findPlace(target, replace == Replace::yes, place)) return err;
  dirFd_ = shareDirectory(place.dirFd);
  dirPath_ = place.dir;
  name_ = place.name;
  target_ = place.dir / place.name;
  struct stat st {};
  bool exists = false;
  if (::fstatat(base(), at(name_).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    if (replace == Replace::no) return closeDirectory(EEXIST);
    if (S_ISDIR(st.st_mode)) return closeDirectory(EISDIR);
    // A link left here is one that names nothing (findPlace followed every other).
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return closeDirectory(kNotARegularFile);
    exists = S_ISREG(st.st_mode);
  } else if (errno != ENOENT) {
    return closeDirectory(errno);
  }
  // The replacement keeps the old file's permissions; a new file gets the umask's.
  finalMode_ = exists ? st.st_mode & 07777 & ~unfinished::kWritingMark : 0666 & ~currentUmask();
  // A hidden name beside the target, so the rename stays on one file system.
  unfinished::removeStale(base(), dirPath_);
  int fd = unfinished::createTemporary(base(), target_, finalMode_, temporary_);
  if ((fd == -EMFILE || fd == -ENFILE) && dirFd_ >= 0) {
    // The directory's descriptor was the last one: the write goes on by the directory's name.
    closeDirectory(0);
    fd = unfinished::createTemporary(base(), target_, finalMode_, temporary_);
  }
  if (fd < 0) {
    temporary_.clear();
    return closeDirectory(-fd);
  }
  fd_ = fd;
  return 0;
}

int WholeFileWrite::base() const { return dirFd_ >= 0 ? dirFd_ : AT_FDCWD; }

std::string WholeFileWrite::at(const std::string& name) const {
  return dirFd_ >= 0 ? name : (dirPath_ / name).string();
}

int WholeFileWrite::closeDirectory(int err) {
  if (dirFd_ >= 0) releaseDirectory(dirFd_);
  dirFd_ = -1;
  return err;
}

int WholeFileWrite::write(std::string_view bytes) {
  if (fd_ < 0) return EBADF;
  const char* data = bytes.data();
  std::size_t size = bytes.size();
  while (size > 0) {
    const ssize_t n = ::write(fd_, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      drop();
      return err;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

int WholeFileWrite::commit() {
  if (fd_ < 0) return EBADF;
  // The temporary keeps its mark through every step until it is in place, so a kill or a
  // power cut on the way leaves a file the next write knows for one to remove.
  int err = 0;
  if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) err = errno;
  const std::string temporaryName = at(temporary_.filename());
  const std::string name = at(name_);
  if (!err) {
    if (replace_ == Replace::yes) {
      if (::renameat(base(), temporaryName.c_str(), base(), name.c_str()) != 0) err = errno;
    } else {
      err = putInPlaceAlone(base(), temporaryName.c_str(), name.c_str());
    }
  }
  if (err) {
    ::unlinkat(base(), temporaryName.c_str(), 0);
  } else {
    // In place: the mark comes off, which only narrows the mode. The bytes are on the disk
    // already, so a failure of this last step or of the close loses nothing.
    ::fchmod(fd_, finalMode_);
    syncDirectory(base(), at("."));
  }
  ::close(fd_);
  fd_ = -1;
  unfinished::untrack(temporary_);
  temporary_.clear();
  closeDirectory(0);
  return err;
}

void WholeFileWrite::drop() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    unfinished::untrack(temporary_);
    temporary_.clear();
  }
  closeDirectory(0);
}

int writeWholeFile(const fs::path& target, std::string_view bytes, Replace replace) {
  WholeFileWrite w;
  if (const int err = w.begin(target, replace)) return err;
  if (const int err = w.write(bytes)) return err;
  return w.commit();
}

int readWholeFile(const fs::path& path, std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const bool directory = S_ISDIR(st.st_mode);
    ::close(fd);
    return directory ? EISDIR : kNotARegularFile;
  }
  int err = 0;
  try {
    err = readToEnd(fd, bytes, st.st_size);
  } catch (const std::bad_alloc&) {
    std::string().swap(bytes);
    err = ENOMEM;
  }
  ::close(fd);
  return err;
}

int readToEnd(int fd, std::string& bytes, long long length) {
  // One byte more than the length, so that the end is seen by a read that gives nothing.
  std::size_t have = 0;
  bytes.resize(length > 0 ? static_cast<std::size_t>(length) + 1 : 4096);
  for (;;) {
    if (have == bytes.size()) bytes.resize(bytes.size() * 2);
    const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
    if (n == 0) break;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      bytes.clear();
      return err;
    }
    have += static_cast<std::size_t>(n);
  }
  bytes.resize(have);
  return 0;
}

void ignoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

void allowOpenWrites(std::size_t writes) {
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  // Two descriptors a write, and room for what the program holds besides.
  const rlim_t wanted = static_cast<rlim_t>(writes) * 2 + 64;
  if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= wanted) return;
  limit.rlim_cur =
      limit.rlim_max == RLIM_INFINITY || limit.rlim_max > wanted ? wanted : limit.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace qm
