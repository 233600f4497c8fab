// A drive C: for one real-terminal test, made as the kit's setup makes it: every file of
// data/ in C:\QMW, an empty C:\QMW\WORK. QMW_DRIVES of the programs started points at it.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "support/temp_dir.h"
#include "vterm_session.h"

namespace e2e {

inline const std::filesystem::path kBinDir = QMW_BIN_DIR;
inline const std::filesystem::path kDataDir = std::filesystem::path(QMW_SOURCE_DIR) / "data";

// A file's bytes as they stand, and a file made of the bytes given.
inline std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class KitDrive {
 public:
  explicit KitDrive(const std::string& tag) : dir_("qm-" + tag) {
    std::filesystem::create_directories(programDir() / "WORK");
    for (const auto& entry : std::filesystem::directory_iterator(kDataDir)) {
      if (entry.is_regular_file()) {
        std::filesystem::copy_file(entry.path(), programDir() / entry.path().filename());
      }
    }
  }
  KitDrive(const KitDrive&) = delete;
  KitDrive& operator=(const KitDrive&) = delete;

  const std::filesystem::path& root() const { return dir_.path(); }
  std::filesystem::path programDir() const { return root() / "C" / "QMW"; }

  // A built program alone in a directory of its own, so that a chain finds no program beside
  // it (the object module's Q then ends it). A hard link, which costs no room on the disk: a
  // program finds the programs beside it through /proc/self/exe, which names the link it was
  // started through (a symbolic link would name the build's own directory). A copy where the
  // drive is on another file system than the build.
  std::filesystem::path aloneCopyOf(const std::string& program) const {
    std::filesystem::create_directories(root() / "bin");
    std::filesystem::path copy = root() / "bin" / program;
    if (std::filesystem::exists(copy)) return copy;
    std::error_code ec;
    std::filesystem::create_hard_link(kBinDir / program, copy, ec);
    if (ec) std::filesystem::copy_file(kBinDir / program, copy);
    return copy;
  }

  // The program started in C:\QMW on this drive, with no shared flags but those given.
  Launch launch(const std::filesystem::path& program, std::vector<std::string> args = {},
                std::vector<std::pair<std::string, std::string>> env = {}) const {
    Launch l;
    l.program = program;
    l.args = std::move(args);
    l.cwd = programDir();
    l.env = {{"QMW_DRIVES", root().string()}};
    l.env.insert(l.env.end(), env.begin(), env.end());
    l.unset = {"QMW_SLOW_FLAG", "QMW_DEBUG_FLAG", "QMW_DRIVE_C"};
    for (const auto& [name, value] : env) std::erase(l.unset, name);
    return l;
  }

 private:
  qm::test::TempDir dir_;
};

}  // namespace e2e
