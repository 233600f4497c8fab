#include "console/whole_file.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "console/unfinished_writes.h"

namespace fs = std::filesystem;

namespace qm {

namespace {

// The file a chain of links ends at (the link itself when it is none); a link that names a
// file not there yet ends at that name.
fs::path throughLinks(const fs::path& target) {
  fs::path p = target;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    std::error_code ec;
    const fs::path next = fs::read_symlink(p, ec);
    if (ec) break;
    p = next.is_absolute() ? next : p.parent_path() / next;
  }
  std::error_code ec;
  const fs::path real = fs::weakly_canonical(p, ec);
  return ec ? p : real;
}

// After the rename the directory entry itself must reach the disk for the save to last.
void syncDirectory(const fs::path& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The temporary into the target's place without replacing anything there: EEXIST if a file
// came meanwhile.
int putInPlaceAlone(const fs::path& temporary, const fs::path& target) {
  if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
    return 0;
  }
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the rename that refuses to replace: a hard link does the same.
  if (::link(temporary.c_str(), target.c_str()) != 0) return errno;
  ::unlink(temporary.c_str());
  return 0;
}

}  // namespace

WholeFileWrite::~WholeFileWrite() { drop(); }

int WholeFileWrite::begin(const fs::path& target, Replace replace) {
  drop();
  replace_ = replace;
  struct stat lst {};
  if (replace == Replace::no && ::lstat(target.c_str(), &lst) == 0) return EEXIST;
  target_ = replace == Replace::yes ? throughLinks(target) : target;
  struct stat st {};
  bool exists = false;
  if (::stat(target_.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (!S_ISREG(st.st_mode)) return kNotARegularFile;
    exists = true;
  } else if (errno != ENOENT) {
    return errno;
  }
  // A hidden name beside the target, so the rename stays on one file system.
  unfinished::removeStale(target_.parent_path());
  const int fd = unfinished::createTemporary(target_, temporary_);
  if (fd < 0) {
    temporary_.clear();
    return -fd;
  }
  fd_ = fd;
  // The replacement keeps the old file's permissions; a new file gets the umask's. Until it
  // is in place it carries the mark of a temporary being written.
  struct stat made {};
  finalMode_ = exists ? st.st_mode & 07777 : (::fstat(fd_, &made) == 0 ? made.st_mode & 0777 : 0644);
  ::fchmod(fd_, (finalMode_ & 0777) | unfinished::kWritingMark);
  return 0;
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
  int err = 0;
  if (::fchmod(fd_, finalMode_) != 0) err = errno;
  if (!err && ::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) err = errno;
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && !err && errno != EINTR) err = errno;
  if (!err) {
    if (replace_ == Replace::yes) {
      if (::rename(temporary_.c_str(), target_.c_str()) != 0) err = errno;
    } else {
      err = putInPlaceAlone(temporary_, target_);
    }
  }
  if (err) {
    ::unlink(temporary_.c_str());
  } else {
    syncDirectory(target_.parent_path());
  }
  unfinished::untrack(temporary_);
  temporary_.clear();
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
  bytes.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      return err;
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return 0;
}

void ignoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

}  // namespace qm
