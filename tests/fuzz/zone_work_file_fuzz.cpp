// Feeds any bytes to the zone work file's reader, which must take them all without crashing
// or reading out of bounds. A work file it takes must be written back to the same lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "zone/store/zone_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = qm::cli::textLines(bytes, false);
  qm::zonfile::Zone zone;
  qm::ZoneWorkFileProblem problem;
  if (!qm::parseZoneWorkFile(lines, zone, problem)) {
    if (problem.line < 1 || static_cast<std::size_t>(problem.line) > lines.size() + 1) std::abort();
    return 0;
  }
  if (zone.commands.size() > static_cast<std::size_t>(qm::kMaxCommands)) std::abort();
  // What was read is written as saving writes it, and reads back the same.
  qm::zonfile::Zone again;
  if (!qm::parseZoneWorkFile(qm::zoneWorkFileLines(zone), again, problem)) std::abort();
  if (qm::zoneWorkFileLines(again) != qm::zoneWorkFileLines(zone)) std::abort();
  return 0;
}
