/*
 * Reads and replaces whole regular files through POSIX calls, giving false and the reason in why
 * on failure. Reading judges the type on the descriptor it has opened, then collects bytes up to
 * the end. Writing fills a temporary file, syncs it and renames it over the target, and removes it
 * if a step fails.
 */
#include "module/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;

namespace qm {

namespace {

const char* notAFile(mode_t mode) {
  return S_ISDIR(mode) ? "it is a directory" : "it is not a regular file";
}

bool failed(std::string& why, int err) {
  why = std::strerror(err);
  return false;
}

}  // namespace

bool readHostFile(const fs::path& path, std::string& bytes, std::string& why) {
  // Without waiting: opening a FIFO would otherwise block until something wrote to it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return failed(why, errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = notAFile(st.st_mode);
    ::close(fd);
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // Cleared only now, so a failed open or a wrong file type leaves the caller's bytes alone.
  bytes.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Kept before close, which may change errno.
      const int err = errno;
      ::close(fd);
      why = std::string("it cannot be read to its end: ") + std::strerror(err);
      return false;
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

bool writeHostFile(const fs::path& path, std::string_view bytes, std::string& why) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    why = notAFile(st.st_mode);
    return false;
  }
  // Beside the target, because rename cannot cross file systems: a/b.obj in process 42 goes
  // through a/.b.obj.qmw-42.
  const fs::path temporary =
      path.parent_path() / ("." + path.filename().string() + ".qmw-" + std::to_string(::getpid()));
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return failed(why, errno);
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  int err = 0;
  // A write may take only part of the bytes; after EINTR the same bytes are tried again.
  while (left > 0 && !err) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno != EINTR) err = errno;
    if (n > 0) {
      p += n;
      left -= static_cast<std::size_t>(n);
    }
  }
  // EINVAL means the file does not support syncing, which is no failure here.
  if (!err && ::fsync(fd) != 0 && errno != EINVAL) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  if (!err && ::rename(temporary.c_str(), path.c_str()) != 0) err = errno;
  if (err) {
    ::unlink(temporary.c_str());
    return failed(why, err);
  }
  return true;
}

}  // namespace qm
