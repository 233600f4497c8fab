/*
 * Builds throwaway drive trees for tests and sets up modules to run in them. TestDrive redirects
 * the whole process through its environment and current directory, so two live at once would share
 * that state. The fixtures declare their drive first, so the tree exists before the module is
 * constructed and outlasts it.
 */
#include "support/test_drive.h"

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/temp_dir.h"

namespace qm::test {

TestDrive::TestDrive() {
  std::string templ = (temporaryRoot() / "qmw-test-XXXXXX").string();
  if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
  root_ = templ;
  oldCwd_ = std::filesystem::current_path();
  if (const char* d = getenv("QMW_DRIVES")) {
    hadDrives_ = true;
    oldDrives_ = d;
  }
  setenv("QMW_DRIVES", root_.c_str(), 1);
  for (char c = 'A'; c <= 'Z'; ++c) {
    std::string name = std::string("QMW_DRIVE_") + c;
    unsetenv(name.c_str());
  }
  // The work directory lies inside the program directory, so this one call makes both, and the
  // next line needs the latter to exist.
  std::filesystem::create_directories(workDir());
  std::filesystem::current_path(programDir());
}

TestDrive::~TestDrive() {
  // The error code keeps a failed return from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::current_path(oldCwd_, ec);
  // The flag tells a variable that was set but empty from one that was unset.
  if (hadDrives_) {
    setenv("QMW_DRIVES", oldDrives_.c_str(), 1);
  } else {
    unsetenv("QMW_DRIVES");
  }
  removeTree(root_);
}

std::filesystem::path TestDrive::drive(char letter) const { return root_ / std::string(1, letter); }

void TestDrive::writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

std::string TestDrive::readFile(const std::filesystem::path& path) {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void useTestSettings(Shell& m) {
  Settings& s = m.settings;
  s.programDrive = "C:";
  s.programPath = "\\QMW\\";
  s.workDrive = "C:";
  s.workPath = "\\QMW\\WORK\\";
  s.defaultColor = 3;
  s.highlightColor = 4;
  s.vnumBase = 100;
  m.chainShared.slowFlag = 1;
}

ModuleFixture::ModuleFixture() {
  m.programTitle = "Quillmere Workshop: Object Module";
  m.programVersion = "v3.1 (BETA)";
  useTestSettings(m);
}

MobileFixture::MobileFixture() {
  m.programTitle = "Quillmere Workshop: Mobile Module";
  m.programVersion = "v1.0";
  useTestSettings(m);
  // The module is already constructed here, so its constructor cannot have seen these tables.
  for (const char* table : {"Positions.txt", "Sex.txt", "Attacks.txt"}) {
    auto kit = std::filesystem::path(QMW_SOURCE_DIR) / "data" / table;
    TestDrive::writeFile(drive.programDir() / table, TestDrive::readFile(kit));
  }
}

std::string crlfLines(std::initializer_list<std::string> lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

}  // namespace qm::test
