// The drive every bench run works on: C:\QMW with the kit's data files, and in
// C:\QMW\WORK work files saved by the object module itself, with their affects files.
#pragma once

#include <filesystem>
#include <string>

namespace bench {

// The zone the bench's work files hold; its items are numbered from this times 100.
inline constexpr float kVnumBase = 30;
// 100 filled items, each with an affects file of its own.
inline const std::string kFullWorkFile = "bench";
// Every other item filled (1, 3, 5, ...), the rest empty.
inline const std::string kMixedWorkFile = "mixed";

class BenchDrive {
 public:
  // A fresh drive under the temporary directory; dataDir holds the kit's data files.
  explicit BenchDrive(const std::filesystem::path& dataDir);
  ~BenchDrive();
  BenchDrive(const BenchDrive&) = delete;
  BenchDrive& operator=(const BenchDrive&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path programDir() const { return root_ / "C" / "QMW"; }
  std::filesystem::path workDir() const { return programDir() / "WORK"; }
  // A copy of a built program alone in a directory of its own, so that its quit finds no
  // launcher to chain to.
  std::filesystem::path aloneCopyOf(const std::filesystem::path& program) const;

 private:
  std::filesystem::path root_;
};

// Runs `body` with the drive's C:\QMW as the current directory and QMW_DRIVES pointing at
// the drive, as the programs see it, and puts both back afterwards.
class OnDrive {
 public:
  explicit OnDrive(const BenchDrive& drive);
  ~OnDrive();
  OnDrive(const OnDrive&) = delete;
  OnDrive& operator=(const OnDrive&) = delete;

 private:
  std::filesystem::path oldCwd_;
  std::string oldDrives_;
  bool hadDrives_ = false;
};

}  // namespace bench
