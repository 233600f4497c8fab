/*
 * Turns a failure number into words on the screen and decides how the program goes on. The trap
 * notes the number and closes the files before it draws anything, then looks the number up in one
 * table. A number found there leaves a sentinel behind, while one not found may end the module by
 * an exception.
 */
#include <map>

#include "console/input.h"
#include "console/letter_case.h"
#include "shell/shell.h"

namespace qm {

namespace {

// The failures a builder can do something about; each leaves the sentinel for the
// operation that opened the file.
const std::map<int, std::string>& knownFailures() {
  static const std::map<int, std::string> messages = {
      {failure::kDriveNotReady, "Disk NOT ready"},
      {failure::kDiskFull, "Disk Full"},
      {failure::kDeviceIO, "Device I/O error"},
      {failure::kBadFileName, "Bad File Name"},
      {failure::kPermissionDenied, "Permission Denied"},
      {failure::kAccessError, "Path/File access error"},
      {failure::kPathNotFound, "Path NOT found"},
      {failure::kFileNotFound, "File Not Found!"},
  };
  return messages;
}

}  // namespace

std::string failureText(int number) {
  const auto known = knownFailures().find(number);
  return known != knownFailures().end() ? known->second : "ErrorLevel " + std::to_string(number);
}

void errorTrap(Shell& m, int number) {
  m.lastFailure = number;
  m.files.closeForTrap();
  drawTitleBar(m);
  auto known = knownFailures().find(number);
  if (known != knownFailures().end()) {
    m.con.printLine(known->second);
    // Only this branch sets scratchText; after an unknown number it still holds what it held
    // before.
    m.scratchText = kFailureSentinel;
  } else {
    m.con.printLine("UnDefined Error. Contact " + m.maintainerContact);
    m.con.print("ErrorLevel= ");
    printNumber(m, static_cast<float>(number));
    m.con.printLine();
    std::string answer = inputText(m.con, "Press <ENTER> to continue. (or 'END')");
    // END in upper or lower case leaves here by the throw; other answers go on to the pause below,
    // a second stop.
    if (upperCased(answer) == "END") throw ModuleEnded{0};
  }
  pause(m);
}

}  // namespace qm
