// Feeds any bytes to the mobile-file reader and checker, which must take them all without
// crashing, hanging or reading out of bounds. A file they find nothing wrong with must come
// back the same through the writer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "mobfile/mobfile.h"
#include "terminal_bytes.h"

namespace {

using namespace qm::mobfile;

void checkProblems(const std::vector<Diagnostic>& problems) {
  for (const Diagnostic& d : problems) {
    // Every problem points into the file, and shows nothing that could steer a terminal.
    if (d.line < 1) std::abort();
    if (!qm::fuzz::terminalSafe(compilerLine(d))) std::abort();
  }
}

void checkRoundTrip(const MobileFile& file) {
  std::vector<Mobile> mobiles;
  for (const MobileEntry& e : file.entries) mobiles.push_back(e.mobile);
  const MobileFile again = readMobileFile(mobileFileText(mobiles), "again.mob");
  if (!checkMobileFile(again).empty()) std::abort();
  if (again.entries.size() != mobiles.size()) std::abort();
  for (std::size_t i = 0; i < mobiles.size(); ++i) {
    if (!(again.entries[i].mobile == mobiles[i])) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const MobileFile file = readMobileFile(bytes, "fuzz.mob");
  const auto problems = checkMobileFile(file);
  checkProblems(problems);
  // A file the server reads to its end has its closing line; any other file has a problem.
  if (file.endLine == 0 && problems.empty()) std::abort();
  if (problems.empty()) checkRoundTrip(file);
  // Read and judged an entry at a time, the file gets the same problems.
  qm::worldfile::VnumOrder order;
  if (checkMobileBytes(bytes, "fuzz.mob", order) != problems) std::abort();
  return 0;
}
