// One private drive C: for the whole of a fuzz run: QMW_DRIVES points at a temporary
// directory with C:\QMW and C:\QMW\WORK, and the current directory is C:\QMW. Made on
// first use and removed when the run ends.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace qm::fuzz {

class FuzzDrive {
 public:
  static FuzzDrive& get() {
    static FuzzDrive drive;
    return drive;
  }
  std::filesystem::path programDir() const { return root_ / "C" / "QMW"; }
  std::filesystem::path workDir() const { return programDir() / "WORK"; }

  static void write(const std::filesystem::path& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  ~FuzzDrive() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

 private:
  FuzzDrive() {
    // In memory where there is such a place: every save is flushed to the disk, and a
    // real disk would make each run a hundred times slower.
    std::string templ = std::filesystem::is_directory("/dev/shm") ? "/dev/shm/qmw-fuzz-XXXXXX"
                                                                  : "/tmp/qmw-fuzz-XXXXXX";
    if (!mkdtemp(templ.data())) abort();
    root_ = templ;
    setenv("QMW_DRIVES", root_.c_str(), 1);
    std::filesystem::create_directories(workDir());
    std::filesystem::current_path(programDir());
  }
  std::filesystem::path root_;
};

}  // namespace qm::fuzz
