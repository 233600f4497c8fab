// Puts the whole C library into a locale whose decimal mark is a comma for as long as it
// lives, as a builder's German or French desktop does. When no such locale is installed
// one is made with localedef in a directory of its own, once for every test run.
//
// Tests run as separate processes, several at once, and two of them may want the locale
// while it is being made. So the making is done under a lock on a file beside it, into a
// directory of the maker's own that is renamed into place only when localedef has finished:
// a process never sees a locale half written, and never makes one a second time.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace qm::test {

class CommaDecimalLocale {
 public:
  // The directory the made locale is kept in: one for every test run of this user (`make test`
  // gives each run a temporary directory of its own, and removes it afterwards).
  static std::string sharedDirectory() {
    return (temporaryRoot() / ("qmw-test-locales-" + std::to_string(getuid()))).string();
  }

  explicit CommaDecimalLocale(const std::string& dir = sharedDirectory()) {
    if (const char* current = std::setlocale(LC_ALL, nullptr)) old_ = current;
    if (dir == sharedDirectory() && activate()) return;  // installed on this machine
    if (!made(dir)) return;
    setenv("LOCPATH", dir.c_str(), 1);
    activate();
  }
  ~CommaDecimalLocale() { std::setlocale(LC_ALL, old_.c_str()); }
  CommaDecimalLocale(const CommaDecimalLocale&) = delete;
  CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

  // Whether the decimal mark really is a comma now.
  bool active() const { return active_; }

 private:
  static constexpr const char* kName = "de_DE.UTF-8";

  // Whether `dir` holds the whole locale, made now under the lock when it did not.
  static bool made(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(dir, ec);
    const int lock = ::open((dir + "/.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0) return false;
    bool ok = true;
    if (::flock(lock, LOCK_EX) == 0) {
      const fs::path final = fs::path(dir) / kName;
      if (!fs::exists(final)) {
        std::string building = dir + "/building-XXXXXX";
        ok = ::mkdtemp(building.data()) != nullptr;
        if (ok) {
          const std::string command = "localedef -i de_DE -f UTF-8 " + building + "/" + kName +
                                      " >/dev/null 2>&1";
          ok = std::system(command.c_str()) == 0 &&
               std::rename((building + "/" + kName).c_str(), final.c_str()) == 0;
          fs::remove_all(building, ec);
        }
      }
      ::flock(lock, LOCK_UN);
    }
    ::close(lock);
    return ok;
  }

  bool activate() {
    active_ = std::setlocale(LC_ALL, kName) != nullptr &&
              std::string(std::localeconv()->decimal_point) == ",";
    return active_;
  }
  std::string old_ = "C";
  bool active_ = false;
};

}  // namespace qm::test
