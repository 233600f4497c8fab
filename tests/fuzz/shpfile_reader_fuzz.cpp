// Feeds any bytes to the shop-file reader and checker, which must take them all without
// crashing, hanging or reading out of bounds, and must always say something about them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "shpfile/checker.h"
#include "shpfile/reader.h"
#include "terminal_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const qm::shpfile::ShopFile file = qm::shpfile::readShopFile(bytes, "fuzz.shp");
  const auto problems = qm::shpfile::checkShopFile(file);
  for (const auto& d : problems) {
    // Every problem points into the file, and shows nothing that could steer a terminal.
    if (d.line < 1) std::abort();
    if (!qm::fuzz::terminalSafe(qm::shpfile::compilerLine(d))) std::abort();
  }
  // A file the server reads to its end has its closing line; any other file has an error.
  if (file.endLine == 0 && qm::shpfile::tally(problems).errors == 0) std::abort();
  return 0;
}
