// A folder of a test's own under the temporary directory ($TMPDIR when it is set, as `make
// test` sets it to a folder of the build, else /tmp), removed with everything in it when the
// object goes: also when the test fails an assertion or throws.
#pragma once

#include <filesystem>
#include <string>

namespace qm::test {

// $TMPDIR when it names a directory, else /tmp.
std::filesystem::path temporaryRoot();

// Everything under `path` removed, also what a test left without write permission.
void removeTree(const std::filesystem::path& path);

class TempDir {
 public:
  // A new folder named `prefix` and six characters of its own (mkdtemp).
  explicit TempDir(const std::string& prefix);
  ~TempDir() { removeTree(path_); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace qm::test
