// Feeds any bytes to the object-file reader and checker, which must take them all without
// crashing, hanging or reading out of bounds, and must always say something about them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "objfile/checker.h"
#include "objfile/reader.h"
#include "terminal_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const qm::objfile::ObjectFile file = qm::objfile::readObjectFile(bytes, "fuzz.obj");
  const auto problems = qm::objfile::checkObjectFile(file);
  for (const auto& d : problems) {
    // Every problem points into the file, and shows nothing that could steer a terminal.
    if (d.line < 1) std::abort();
    if (!qm::fuzz::terminalSafe(qm::objfile::compilerLine(d))) std::abort();
  }
  // A file the server reads in full has its closing line; any other file has a problem.
  if (file.endLine == 0 && problems.empty()) std::abort();
  // Read and checked an entry at a time, the file gets the same problems.
  qm::objfile::VnumOrder order;
  if (qm::objfile::checkObjectBytes(bytes, "fuzz.obj", order) != problems) std::abort();
  return 0;
}
