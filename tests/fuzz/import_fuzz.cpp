// Feeds any bytes to the import as the kit takes an object file in: whatever the reader makes
// of them, every entry lands on an item of its zone and every text fits a work file's line.
// The same bytes, as the lines of an affects file, keep every line when the extra
// descriptions are put before the affects, and split the same way again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "object/store/affects_sections.h"
#include "object/store/import.h"
#include "objfile/reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  (void)qm::looksLikeObjectFile(bytes);
  const qm::ImportPlan plan = qm::planImport(qm::objfile::readObjectFile(bytes, "fuzz.obj"));
  for (const qm::ImportedZone& zone : plan.zones) {
    for (long long vnum : zone.vnums) {
      if (qm::zoneOf(vnum) != zone.zone) std::abort();
      const int item = qm::itemOf(vnum);
      if (item < 1 || item > qm::kItems || (*zone.table)[item].inUse != 1) std::abort();
    }
    const auto lines = qm::workFileLines(static_cast<float>(zone.zone), *zone.table);
    if (lines.size() != 1601) std::abort();
    // A line break inside a field would shift every line after it.
    for (const auto& line : lines) {
      if (line.find('\n') != std::string::npos) std::abort();
    }
  }
  std::vector<std::string> lines;
  for (std::size_t at = 0; at <= bytes.size();) {
    const std::size_t end = std::min(bytes.find('\n', at), bytes.size());
    lines.emplace_back(bytes.substr(at, end - at));
    at = end + 1;
  }
  const qm::AffectsSections sections = qm::splitAffectsLines(lines);
  const std::vector<std::string> written = qm::affectsLines(sections);
  if (written.size() != lines.size()) std::abort();
  const qm::AffectsSections again = qm::splitAffectsLines(written);
  if (again.extras != sections.extras || again.others != sections.others) std::abort();
  return 0;
}
