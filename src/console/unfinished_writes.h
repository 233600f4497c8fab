// The temporary files of whole-file writes in progress. A signal that ends the program
// while one is being written, or an exit from anywhere, removes it: the earlier file stays
// as it was and nothing is left beside it. A temporary that a program of the kit left when
// it died without that chance (SIGKILL, a power cut) is removed by the next write into the
// same directory.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace qm::unfinished {

// The hidden name of a temporary beside `target`, made unique by this process's id and
// `serial`.
std::filesystem::path temporaryName(const std::filesystem::path& target, unsigned serial);

// Whether a directory entry's name is a temporary of the kit's, and of which process.
bool isTemporaryName(const std::string& name, long& pid);

// The mark a temporary carries while it is written: the sticky bit, which no file of a
// builder's has. The write takes it off before the file is put in place.
constexpr unsigned kWritingMark = 01000;  // S_ISVTX
// Whether a directory entry is a regular file of this user that carries the mark.
bool isMarked(const struct stat& st);

// Removes from the directory `dir` (open as `dirFd`, or AT_FDCWD to go by its path) the
// temporaries of the kit whose process no longer exists: only files of the kit's naming that
// carry the mark, so that a builder's own file is never taken.
void removeStale(int dirFd, const std::filesystem::path& dir);

// Creates a new temporary for writing beside `target`, whose directory is open as `dirFd` (or
// AT_FDCWD: by the temporary's path),
// with `mode` and the mark from its first moment (the umask takes nothing off, so no later
// change widens it), and keeps it to be removed if the program ends before the write does:
// the file descriptor, or -errno (-EEXIST when no free name was found).
int createTemporary(int dirFd, const std::filesystem::path& target, unsigned mode,
                    std::filesystem::path& temporary);
// The serial of the last temporary's name (for the tests of names that are taken).
unsigned lastSerial();
// The write is over (put in place or dropped): the temporary is no longer ours to remove.
void untrack(const std::filesystem::path& temporary);

}  // namespace qm::unfinished
