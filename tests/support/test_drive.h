// A private set of drives for one test: QMW_DRIVES points at a fresh temporary directory
// with C:\QMW and C:\QMW\WORK made, and the current directory is C:\QMW while it lives.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "console/scripted_console.h"
#include "mobile/store/mobile_module.h"
#include "object/object.h"

namespace qm::test {

class TestDrive {
 public:
  TestDrive();
  ~TestDrive();
  TestDrive(const TestDrive&) = delete;
  TestDrive& operator=(const TestDrive&) = delete;

  const std::filesystem::path& root() const { return root_; }
  // Host path of a drive letter's directory.
  std::filesystem::path drive(char letter = 'C') const;
  // Host path of C:\QMW and of C:\QMW\WORK.
  std::filesystem::path programDir() const { return drive('C') / "QMW"; }
  std::filesystem::path workDir() const { return drive('C') / "QMW" / "WORK"; }

  static void writeFile(const std::filesystem::path& path, const std::string& bytes);
  static std::string readFile(const std::filesystem::path& path);

 private:
  std::filesystem::path root_;
  std::filesystem::path oldCwd_;
  std::string oldDrives_;
  bool hadDrives_ = false;
};

// The settings a test module starts with: the defaults, with the pause shortened.
void useTestSettings(Shell& m);

// A module over a scripted console with the default settings in force, as after a
// start-up without a configuration file (and without that start-up's screens).
struct ModuleFixture {
  ModuleFixture();
  TestDrive drive;
  ScriptedConsole con;
  ObjectModule m{con};
};

// The mobile module the same way, with the kit's mobile reference tables in its program
// directory.
struct MobileFixture {
  MobileFixture();
  TestDrive drive;
  ScriptedConsole con;
  MobileModule m{con};
};

// "a\r\nb\r\n" from {"a", "b"}.
std::string crlfLines(std::initializer_list<std::string> lines);

}  // namespace qm::test
