// The one way the kit writes a file whole, for the screens, the command line and the
// preparation of a new drive alike. The bytes go to a temporary beside the target, created
// new (never through a link, never over a file that is there), with the target's mode; only
// when every byte is on the disk is it renamed over the target. A failure on the way, or a
// signal that ends the program, removes the temporary, so the earlier file stays as it was.
// The temporary has the mode the file will have (never wider) from the moment it exists.
// A target that is a symbolic link is written through: the file it names is replaced and the
// link stays. A link is followed only when no other user can have planted it to pick which of
// the builder's files is replaced: the builder's own, root's, or in a sticky directory (as
// /tmp) the directory owner's; any other link on the way refuses the write.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qm {

// What begin() and writeWholeFile() give besides 0 and an errno value: the target is there
// and is no regular file (a FIFO, a device; a directory gives EISDIR).
constexpr int kNotARegularFile = -1;
// ... and: a link on the way to the target belongs to another user (see above).
constexpr int kUntrustedLink = -2;

// Whether a write may replace a file that is there (the drive's preparation never does).
enum class Replace { yes, no };

class WholeFileWrite {
 public:
  WholeFileWrite() = default;
  ~WholeFileWrite();  // an unfinished write is dropped
  WholeFileWrite(const WholeFileWrite&) = delete;
  WholeFileWrite& operator=(const WholeFileWrite&) = delete;

  // The temporary made for the target: 0, or an errno value, kNotARegularFile or
  // kUntrustedLink. With
  // Replace::no a target that is there (a link too, whatever it names) gives EEXIST.
  int begin(const std::filesystem::path& target, Replace replace = Replace::yes);
  // 0 or the errno value; after a failure the write is dropped.
  int write(std::string_view bytes);
  // Every byte onto the disk and the temporary in the target's place: 0 or the errno value
  // (EEXIST when the target appeared meanwhile and may not be replaced).
  int commit();
  // The temporary removed; the target as it was.
  void drop();

  bool active() const { return fd_ >= 0; }
  // The file that is replaced: the target, or the file its link names.
  const std::filesystem::path& target() const { return target_; }
  const std::filesystem::path& temporary() const { return temporary_; }

 private:
  int closeDirectory(int err);  // gives err back
  // What the *at() calls take: the held directory and a name in it, or without a descriptor
  // left for the directory, its path.
  int base() const;
  std::string at(const std::string& name) const;

  int fd_ = -1;
  int dirFd_ = -1;  // the directory the temporary and the target are in, held from begin()
  std::filesystem::path dirPath_;  // ... and its path, for when no descriptor was left for it
  std::string name_;               // the target's name in it
  unsigned finalMode_ = 0644;
  Replace replace_ = Replace::yes;
  std::filesystem::path target_;
  std::filesystem::path temporary_;
};

// The whole of `bytes` as the file `target`: 0, an errno value, kNotARegularFile or
// kUntrustedLink.
int writeWholeFile(const std::filesystem::path& target, std::string_view bytes,
                   Replace replace = Replace::yes);

// The whole of a regular file: 0, an errno value, or kNotARegularFile. Nothing waits: a
// FIFO is refused before it is read, and a read that fails (EIO) is an errno, not a throw;
// a file that does not fit in memory is ENOMEM.
int readWholeFile(const std::filesystem::path& path, std::string& bytes);

// The rest of the open file `fd` into `bytes`, which is sized from `length` (what fstat
// said) so that the file is read in place, without copies as it grows; a file longer than
// it said is read to its end all the same. 0 or an errno value.
int readToEnd(int fd, std::string& bytes, long long length);

// A file-size limit (ulimit -f) ends a write with EFBIG, reported as any failed write, instead
// of a signal that kills the program with the terminal raw and the zone unsaved.
void ignoreFileSizeSignal();

// Room for `writes` more WholeFileWrites held open at once (each holds its temporary and its
// directory until its commit): the soft limit of open files raised towards the hard limit as
// far as they need. An import writes all its files before it puts any in place; a thousand
// objects with affects are a thousand files.
void allowOpenWrites(std::size_t writes);

}  // namespace qm
