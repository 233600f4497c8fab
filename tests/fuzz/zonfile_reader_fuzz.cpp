// Feeds any bytes to the zone-file reader and checker, which must take them all without
// crashing, hanging or reading out of bounds. A file the server would read without a word
// must come back the same through the writer, command by command.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "terminal_bytes.h"
#include "zonfile/zonfile.h"

namespace {

using namespace qm::zonfile;

void checkProblems(const std::vector<Diagnostic>& problems) {
  for (const Diagnostic& d : problems) {
    // Every problem points into the file, and shows nothing that could steer a terminal.
    if (d.line < 1) std::abort();
    if (!qm::fuzz::terminalSafe(compilerLine(d))) std::abort();
  }
}

bool quiet(const std::vector<Diagnostic>& ds) {
  for (const Diagnostic& d : ds) {
    if (d.grade != Grade::note) return false;
  }
  return true;
}

void checkRoundTrip(const ZoneFile& file) {
  const ZoneFile again = readZoneFile(zoneFileText(file.zone), "again.zon");
  if (!quiet(again.diagnostics)) std::abort();
  const Zone& a = file.zone;
  const Zone& b = again.zone;
  if (a.number != b.number || a.bottom != b.bottom || a.top != b.top || a.lifespan != b.lifespan ||
      a.resetMode != b.resetMode) {
    std::abort();
  }
  if (a.commands.size() != b.commands.size()) std::abort();
  for (std::size_t i = 0; i < a.commands.size(); ++i) {
    if (!a.commands[i].sameAs(b.commands[i])) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const ZoneFile file = readZoneFile(bytes, "fuzz.zon");
  const auto problems = checkZoneFile(file);
  checkProblems(problems);
  // A file the server reads to its end has its S; any other file has a problem.
  if (file.endLine == 0 && !hasErrors(problems)) std::abort();
  if (quiet(file.diagnostics) && file.headerRead) checkRoundTrip(file);
  // The checks against a world and across zones take the same bytes.
  WorldFacts world;
  addRoom(world, 3001, {});
  world.objects.emplace();
  world.mobiles.emplace();
  checkZoneFiles({file, file}, world);
  return 0;
}
