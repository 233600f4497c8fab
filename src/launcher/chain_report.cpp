// The launcher's last words when a module program cannot be started. Leaving the kit with
// Q where no quit module is installed ends here too, so the line has to read well.
#include <map>

#include "console/files.h"
#include "launcher/launcher.h"

namespace qm {

namespace {

// What a chain's failure numbers mean.
std::string_view meaningOf(int number) {
  static const std::map<int, std::string_view> meanings = {
      {failure::kFileNotFound, "file not found"},
      {failure::kPathNotFound, "path not found"},
      {failure::kPermissionDenied, "permission denied"},
      {failure::kAccessError, "path/file access error"},
      {failure::kDeviceIO, "device I/O error"},
  };
  auto found = meanings.find(number);
  return found == meanings.end() ? "unknown failure" : found->second;
}

// The host's words start with a capital ("Exec format error"); in the middle of the line
// they read better without it.
std::string inLineCase(std::string_view reason) {
  std::string text(reason);
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] + 32);
  return text;
}

}  // namespace

std::string chainFailureReport(const LauncherEnd& end) {
  std::string meaning(meaningOf(end.failure.number));
  std::string reason = inLineCase(end.failure.reason);
  if (reason.empty() || reason == meaning) reason = "cannot be started";
  return end.target + ": " + reason + " (" + std::to_string(end.failure.number) + ", " + meaning +
         ")";
}

}  // namespace qm
