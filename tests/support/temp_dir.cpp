#include "support/temp_dir.h"

#include <stdlib.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace qm::test {

namespace fs = std::filesystem;

fs::path temporaryRoot() {
  std::error_code ec;
  const fs::path root = fs::temp_directory_path(ec);
  return ec ? fs::path("/tmp") : root;
}

void removeTree(const fs::path& path) {
  if (path.empty()) return;
  std::error_code ec;
  fs::remove_all(path, ec);
  if (!ec) return;
  // A folder a test made unwritable keeps its files from a user other than root: opened up
  // first, then removed.
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
  for (auto it = fs::recursive_directory_iterator(path, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    if (it->is_directory(ec) && !it->is_symlink(ec)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
  }
  fs::remove_all(path, ec);
}

TempDir::TempDir(const std::string& prefix) {
  std::string name = (temporaryRoot() / (prefix + "-XXXXXX")).string();
  if (!::mkdtemp(name.data())) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + name);
  }
  path_ = name;
}

}  // namespace qm::test
