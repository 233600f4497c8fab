// Puts the whole C library into a locale whose decimal mark is a comma for as long as it
// lives, as a builder's German or French desktop does. When no such locale is installed
// one is made with localedef in a directory of its own, once for every test run.
#pragma once

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace qm::test {

class CommaDecimalLocale {
 public:
  CommaDecimalLocale() {
    if (const char* current = std::setlocale(LC_ALL, nullptr)) old_ = current;
    if (activate()) return;
    const std::string dir = "/tmp/qmw-test-locales-" + std::to_string(getuid());
    const std::string command =
        "localedef -i de_DE -f UTF-8 " + dir + "/de_DE.UTF-8 >/dev/null 2>&1";
    if (!std::filesystem::exists(dir + "/de_DE.UTF-8")) {
      std::filesystem::create_directories(dir);
      if (std::system(command.c_str()) != 0) return;
    }
    setenv("LOCPATH", dir.c_str(), 1);
    activate();
  }
  ~CommaDecimalLocale() { std::setlocale(LC_ALL, old_.c_str()); }
  CommaDecimalLocale(const CommaDecimalLocale&) = delete;
  CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

  // Whether the decimal mark really is a comma now.
  bool active() const { return active_; }

 private:
  bool activate() {
    active_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr &&
              std::string(std::localeconv()->decimal_point) == ",";
    return active_;
  }
  std::string old_ = "C";
  bool active_ = false;
};

}  // namespace qm::test
