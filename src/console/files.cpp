#include "console/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "console/letter_case.h"
#include "console/whole_file.h"

namespace fs = std::filesystem;

namespace qm {

namespace {

constexpr char kCtrlZ = 26;
constexpr std::size_t kBufferSize = 32 * 1024;
constexpr int kLowestFileNo = 1;
constexpr int kHighestFileNo = 255;

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A name DOS would refuse. The colon is allowed only as the drive's.
bool hasRefusedCharacter(std::string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c < 32) return true;
    switch (c) {
      case '*':
      case '?':
      case '<':
      case '>':
      case '|':
      case '"':
        return true;
      case ':':
        if (i != 1) return true;
        break;
      default:
        break;
    }
  }
  return false;
}

std::string homeDirectory() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return ".";
}

bool isDirectory(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

std::vector<std::string> splitComponents(std::string_view rest) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= rest.size()) {
    std::size_t end = start;
    while (end < rest.size() && !isSeparator(rest[end])) ++end;
    if (end > start) parts.emplace_back(rest.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// The component as it exists in dir: exact first, else the first of the entries that match
// without regard to case (sorted, so the choice does not depend on directory order), else
// as written, which is how a new file gets its name.
std::string matchComponent(const fs::path& dir, const std::string& component) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(dir / component, ec))) return component;
  std::string best;
  forEachNameIn(dir, [&](std::string_view entry) {
    if (sameIgnoringCase(entry, component) && (best.empty() || entry < best)) best = entry;
  });
  return best.empty() ? component : best;
}

// "." dropped, ".." taking away the component before it; ".." never climbs above a
// drive's root, as on a PC, and off a drive it is left to the host.
std::vector<std::string> withoutDots(const std::vector<std::string>& components, bool onDrive) {
  std::vector<std::string> kept;
  for (const std::string& component : components) {
    if (component == ".") continue;
    if (component == "..") {
      if (!kept.empty() && kept.back() != "..") {
        kept.pop_back();
      } else if (!onDrive) {
        kept.push_back(component);
      }
      continue;
    }
    kept.push_back(component);
  }
  return kept;
}

// Whether `inner` is `outer` or lies below it (both absolute and canonical).
bool isWithin(const fs::path& inner, const fs::path& outer) {
  auto o = outer.begin();
  auto i = inner.begin();
  for (; o != outer.end(); ++o, ++i) {
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

// The drive whose root holds the current directory; the deepest root wins when drives nest.
char driveOfCurrentDirectory() {
  std::error_code ec;
  const fs::path cwd = fs::current_path(ec);
  if (ec) return 'C';
  char best = 'C';
  std::size_t bestDepth = 0;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const auto root = driveRoot(letter);
    if (!root) continue;
    const fs::path canonicalRoot = fs::canonical(*root, ec);
    if (ec || !isWithin(cwd, canonicalRoot)) continue;
    const auto depth =
        static_cast<std::size_t>(std::distance(canonicalRoot.begin(), canonicalRoot.end()));
    if (depth > bestDepth) {
      best = letter;
      bestDepth = depth;
    }
  }
  return best;
}

}  // namespace

int failureForErrno(int err) {
  switch (err) {
    case ENOENT:
      return failure::kFileNotFound;
    case ENOTDIR:
    case ELOOP:
      return failure::kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EBUSY:
      return failure::kPermissionDenied;
    case EISDIR:
      return failure::kAccessError;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return failure::kDiskFull;
    case ENAMETOOLONG:
      return failure::kBadFileName;
    case EMFILE:
    case ENFILE:
      return failure::kTooManyFiles;
    default:
      return failure::kDeviceIO;
  }
}

namespace {

// A missing file is "not found" only when the directory it should be in exists.
int failureForMissing(const fs::path& p) {
  fs::path parent = p.parent_path();
  if (parent.empty()) parent = ".";
  return isDirectory(parent) ? failure::kFileNotFound : failure::kPathNotFound;
}

int failureForOpen(int err, const fs::path& p) {
  return err == ENOENT ? failureForMissing(p) : failureForErrno(err);
}

}  // namespace

std::optional<fs::path> driveRoot(char letter) {
  if (!isAsciiLetter(letter)) return std::nullopt;
  const char upper = upperLetter(letter);
  const std::string variable = std::string("QMW_DRIVE_") + upper;
  if (const char* own = std::getenv(variable.c_str()); own && *own) return fs::path(own);
  if (const char* drives = std::getenv("QMW_DRIVES"); drives && *drives) {
    return fs::path(drives) / std::string(1, upper);
  }
  return fs::path(homeDirectory()) / ".quillmere" / std::string(1, upper);
}

// The names as the system gives them: no path is made for each entry.
bool forEachNameIn(const fs::path& dir, const std::function<void(std::string_view)>& each) {
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return false;
  for (;;) {
    errno = 0;
    const dirent* e = ::readdir(d);
    if (e == nullptr) break;
    const std::string_view name = e->d_name;
    if (name != "." && name != "..") each(name);
  }
  const bool whole = errno == 0;
  ::closedir(d);
  return whole;
}

ResolvedName resolveName(std::string_view name) {
  ResolvedName result;
  if (name.empty() || hasRefusedCharacter(name)) {
    result.failure = failure::kBadFileName;
    return result;
  }

  fs::path base;
  std::string_view rest = name;
  bool onDrive = true;
  char letter = 0;
  if (name.size() >= 2 && name[1] == ':') {
    letter = name[0];
    rest = name.substr(2);
  } else if (isSeparator(name[0])) {
    letter = driveOfCurrentDirectory();
  } else {
    onDrive = false;
  }

  if (onDrive) {
    const auto root = driveRoot(letter);
    if (!root) {
      result.failure = failure::kNoSuchDrive;
      return result;
    }
    base = *root;
  } else {
    std::error_code ec;
    base = fs::current_path(ec);
  }

  const std::vector<std::string> components = withoutDots(splitComponents(rest), onDrive);
  // Nearly always every component exists as written: one look at the whole path tells, and
  // the drive's directories need no look of their own. The look is made on every call, so
  // a file renamed or removed since the last one is found as it is now.
  if (!components.empty()) {
    fs::path asWritten = base;
    for (const auto& c : components) asWritten /= c;
    struct stat st {};
    if (::lstat(asWritten.c_str(), &st) == 0) {
      result.path = std::move(asWritten);
      return result;
    }
  }
  if (onDrive && !isDirectory(base)) {
    result.failure = failure::kDriveNotReady;
    return result;
  }
  result.path = base;
  for (const auto& component : components) {
    result.path /= matchComponent(result.path, component);
  }
  return result;
}

std::string fullNameShown(std::string_view name) {
  if (name.empty() || (name.size() >= 2 && name[1] == ':')) return std::string(name);
  std::error_code ec;
  const fs::path cwd = fs::current_path(ec);
  const char letter = driveOfCurrentDirectory();
  const auto root = driveRoot(letter);
  if (ec || !root) return std::string(name);
  const fs::path canonicalRoot = fs::canonical(*root, ec);
  if (ec || !isWithin(cwd, canonicalRoot)) return std::string(name);
  std::string full = std::string(1, letter) + ":";
  for (const fs::path& part : cwd.lexically_relative(canonicalRoot)) {
    if (part != ".") full += "\\" + part.string();
  }
  if (isSeparator(name.front())) return full.substr(0, 2) + std::string(name);
  // A name that climbs out of the drive (a world kept elsewhere on the machine) is no name on
  // the drive: the builder reads the whole path it leads to.
  const fs::path host = (cwd / fs::path(std::string(name))).lexically_normal();
  if (!isWithin(host, canonicalRoot)) return fs::weakly_canonical(host, ec).string();
  return full + "\\" + std::string(name);
}

struct Files::OpenFile {
  int fd = -1;
  bool writing = false;
  bool held = false;
  // Reading: no byte is left before the end or a Ctrl-Z (or the device failed).
  bool ended = false;
  std::string buffer;  // writing: lines not yet written
  std::string_view lineEnd = lineEndText(LineEnds::crlf);
  // Reading: the bytes of the last read, [pos, size) not yet taken. Made once per file and
  // never cleared: each read only overwrites it.
  std::unique_ptr<char[]> data;
  std::size_t size = 0;
  std::size_t pos = 0;
  WholeFileWrite write;  // writing: the temporary that replaces the target on close

  ~OpenFile() {
    if (fd >= 0) ::close(fd);
  }

  // The bytes not yet taken.
  std::string_view unread() const { return {data.get() + pos, size - pos}; }

  // 1 when a byte is ready, 0 at the end, -errno when reading failed.
  int fill() {
    if (pos < size) return 1;
    if (ended) return 0;
    if (!data) data = std::make_unique_for_overwrite<char[]>(kBufferSize);
    pos = size = 0;
    ssize_t n;
    do {
      n = ::read(fd, data.get(), kBufferSize);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
      ended = true;
      return n < 0 ? -errno : 0;
    }
    size = static_cast<std::size_t>(n);
    // Whatever follows a Ctrl-Z is not part of the file's text.
    if (const auto z = unread().find(kCtrlZ); z != std::string_view::npos) {
      size = z;
      ended = true;
      if (size == 0) return 0;
    }
    return 1;
  }

  // The buffered lines onto the disk's file; 0 or the errno.
  int flush() {
    const int err = write.write(buffer);
    buffer.clear();
    return err;
  }
};

Files::Files() = default;

// Whatever is still being written is dropped: only close() puts a file in place.
Files::~Files() = default;

bool Files::fail(int number) {
  // The trap may replace itself or close files (this one too): call a copy, and let the
  // caller return at once without touching the file again.
  if (Trap trap = trap_) trap(number);
  return false;
}

Files::OpenFile* Files::find(int fileNo) {
  const auto it = open_.find(fileNo);
  return it == open_.end() ? nullptr : it->second.get();
}

bool Files::isOpen(int fileNo) const { return open_.count(fileNo) != 0; }

bool Files::openRead(int fileNo, std::string_view name) {
  if (fileNo < kLowestFileNo || fileNo > kHighestFileNo || find(fileNo)) {
    return fail(failure::kFileNotOpen);
  }
  const ResolvedName resolved = resolveName(name);
  if (resolved.failure) return fail(resolved.failure);

  // Without waiting: a FIFO would otherwise hold the open until something wrote to it.
  const int fd = ::open(resolved.path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return fail(failureForOpen(errno, resolved.path));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(failure::kAccessError);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  auto file = std::make_unique<OpenFile>();
  file->fd = fd;
  open_[fileNo] = std::move(file);
  return true;
}

bool Files::openWrite(int fileNo, std::string_view name) {
  if (fileNo < kLowestFileNo || fileNo > kHighestFileNo || find(fileNo)) {
    return fail(failure::kFileNotOpen);
  }
  const ResolvedName resolved = resolveName(name);
  if (resolved.failure) return fail(resolved.failure);

  const fs::path& target = resolved.path;
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) {
    // A directory, FIFO or device is no file of the kit's, and must not be replaced by one.
    if (!S_ISREG(st.st_mode)) return fail(failure::kAccessError);
    // Read-only by its mode bits, so the check holds for a user who could write anyway.
    if ((st.st_mode & 0222) == 0) return fail(failure::kAccessError);
  } else if (errno != ENOENT) {
    return fail(failureForErrno(errno));
  } else if (const int missing = failureForMissing(target); missing != failure::kFileNotFound) {
    return fail(missing);
  }

  auto file = std::make_unique<OpenFile>();
  if (const int err = file->write.begin(target)) {
    if (err == kNotARegularFile || err == EISDIR || err == EEXIST) {
      return fail(failure::kAccessError);
    }
    if (err == kUntrustedLink) return fail(failure::kPermissionDenied);
    return fail(failureForOpen(err, target));
  }
  file->writing = true;
  open_[fileNo] = std::move(file);
  return true;
}

bool Files::readLine(int fileNo, std::string& line) {
  OpenFile* f = find(fileNo);
  if (!f) return fail(failure::kFileNotOpen);
  if (f->writing) return fail(failure::kBadFileMode);

  int r = f->fill();
  if (r == 0) return fail(failure::kReadPastEnd);
  if (r < 0) return fail(failureForErrno(-r));

  std::string text;
  for (;;) {
    const std::string_view unread = f->unread();
    const auto newline = unread.find('\n');
    if (newline != std::string_view::npos) {
      text.append(unread.substr(0, newline));
      f->pos += newline + 1;
      break;
    }
    text.append(unread);
    f->pos = f->size;
    r = f->fill();
    if (r == 0) break;  // the last line, without a line end
    if (r < 0) return fail(failureForErrno(-r));
  }
  if (!text.empty() && text.back() == '\r') text.pop_back();
  line = std::move(text);
  return true;
}

bool Files::atEnd(int fileNo) {
  OpenFile* f = find(fileNo);
  if (!f) {
    fail(failure::kFileNotOpen);
    return true;
  }
  if (f->writing) {
    fail(failure::kBadFileMode);
    return true;
  }
  const int r = f->fill();
  // A failing device counts as the end too, so that a reading loop stops.
  if (r < 0) {
    fail(failureForErrno(-r));
    return true;
  }
  return r == 0;
}

bool Files::writeLine(int fileNo, std::string_view text) {
  OpenFile* f = find(fileNo);
  if (!f) return fail(failure::kFileNotOpen);
  if (!f->writing) return fail(failure::kBadFileMode);

  f->buffer.append(text);
  f->buffer.append(f->lineEnd);
  if (f->buffer.size() < kBufferSize) return true;
  if (const int err = f->flush()) {
    // The save cannot be completed: drop it now, so the old file is what remains.
    open_.erase(fileNo);
    return fail(failureForErrno(err));
  }
  return true;
}

void Files::setLineEnds(int fileNo, LineEnds ends) {
  if (OpenFile* f = find(fileNo)) f->lineEnd = lineEndText(ends);
}

bool Files::close(int fileNo) {
  const auto it = open_.find(fileNo);
  // Closing a number that is not open does nothing, so a routine can close its files on
  // every way out, also after the trap has closed them.
  if (it == open_.end()) return true;
  std::unique_ptr<OpenFile> f = std::move(it->second);
  open_.erase(it);
  if (!f->writing) return true;

  int err = f->flush();
  if (!err) err = f->write.commit();
  if (err) {
    f.reset();  // removes the temporary; the old file stays
    return fail(failureForErrno(err));
  }
  return true;
}

void Files::abandon(int fileNo) { open_.erase(fileNo); }

void Files::hold(int fileNo, bool held) {
  if (OpenFile* f = find(fileNo)) f->held = held;
}

void Files::closeForTrap() {
  for (int fileNo = 1; fileNo <= 3; ++fileNo) {
    const auto it = open_.find(fileNo);
    if (it != open_.end() && !it->second->held) open_.erase(it);
  }
}

}  // namespace qm
