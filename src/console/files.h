// Files and drives. A program names its files as on a PC (C:\QMW\WORK\zone30); this
// layer maps drive letters to host directories, reads and writes text files line by line
// under file numbers, and reports every failure by its number to the program's trap
// before it returns a failed result.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

namespace failure {
constexpr int kFileNotOpen = 52;
constexpr int kFileNotFound = 53;
constexpr int kBadFileMode = 54;  // reading a file opened for writing, or the reverse
constexpr int kDeviceIO = 57;
constexpr int kDiskFull = 61;
constexpr int kReadPastEnd = 62;
constexpr int kBadFileName = 64;
constexpr int kTooManyFiles = 67;
constexpr int kNoSuchDrive = 68;
constexpr int kPermissionDenied = 70;
constexpr int kDriveNotReady = 71;
constexpr int kAccessError = 75;
constexpr int kPathNotFound = 76;
}  // namespace failure

// The failure number of a host error (an errno value).
int failureForErrno(int err);

// Host directory of a drive letter: $QMW_DRIVE_<L>, else $QMW_DRIVES/<L>, else
// $HOME/.quillmere/<L>. Empty when the letter is not A to Z.
std::optional<std::filesystem::path> driveRoot(char letter);

struct ResolvedName {
  std::filesystem::path path;  // the host path (valid when failure is 0)
  int failure = 0;             // 64, 68 or 71 when the name cannot be mapped
};
// Maps a full name to a host path. Backslashes (and slashes) separate directories; each
// component that does not exist as written is matched without regard to case. A name
// without a drive is relative to the current directory; one starting with "\" is on the
// drive that holds the current directory (C: when none does).
ResolvedName resolveName(std::string_view name);

// Calls `each` with every name a directory holds ("." and ".." left out), as the system
// gives them; false when the directory cannot be listed to its end.
bool forEachNameIn(const std::filesystem::path& dir,
                   const std::function<void(std::string_view)>& each);

// A name as the builder reads it in a message: one without a drive gets the drive and the
// directories of the current directory ("30.obj" in C:\QMW is "C:\QMW\30.obj"); off every
// drive it stays as it is.
std::string fullNameShown(std::string_view name);

// How the lines of a file being written end. The kit's own files always end in CR LF; the
// files for the server may end in LF alone, as a Unix world's files do.
enum class LineEnds { crlf, lf };
constexpr std::string_view lineEndText(LineEnds ends) {
  return ends == LineEnds::lf ? "\n" : "\r\n";
}

class Files {
 public:
  using Trap = std::function<void(int failure)>;

  Files();
  ~Files();
  Files(const Files&) = delete;
  Files& operator=(const Files&) = delete;

  // The trap is called with the failure number before a failing operation returns.
  void setTrap(Trap trap) { trap_ = std::move(trap); }

  bool openRead(int fileNo, std::string_view name);
  // Writing goes to a temporary file beside the target; close() puts it in place, so a
  // file that was there survives any failure on the way.
  bool openWrite(int fileNo, std::string_view name);

  // One line without its CR LF or LF; a Ctrl-Z byte ends the file. Past the end: 62.
  bool readLine(int fileNo, std::string& line);
  // True at the end of the file (and when the file is not open: 52 is reported).
  bool atEnd(int fileNo);
  // The text and CR LF (or the line end set for the file).
  bool writeLine(int fileNo, std::string_view text);
  // The line end of every line written to an open file from now on; CR LF until set.
  void setLineEnds(int fileNo, LineEnds ends);
  // Ends a file. A file being written is flushed and renamed over the target here.
  // Closing a number that is not open does nothing.
  bool close(int fileNo);
  // Ends a file being written without keeping anything of it.
  void abandon(int fileNo);
  bool isOpen(int fileNo) const;

  // A held file stays open when the trap closes the module's files. The mark belongs to
  // the open file: it ends when the file is closed, and a number not open is not marked.
  void hold(int fileNo, bool held = true);
  // The trap's close of files 1 to 3: unfinished writes are dropped, held files stay.
  void closeForTrap();

 private:
  struct OpenFile;
  bool fail(int number);
  OpenFile* find(int fileNo);

  Trap trap_;
  std::map<int, std::unique_ptr<OpenFile>> open_;
};

}  // namespace qm
