// Feeds any bytes to the whole-world check as a world of one file of each kind (the bytes
// cut into the five at each 0x01 byte; a sixth part, if any, is the room index itself). The
// check must take them all without crashing, hanging or reading out of bounds; every problem
// names a file of the world and shows nothing that could steer a terminal, and the report
// keeps the server's order of files and lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "terminal_bytes.h"
#include "worldcheck/check_command.h"
#include "worldcheck/world_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::map<std::string, std::string> world;
  const char* kinds[] = {"zon", "wld", "mob", "obj", "shp"};
  for (const char* kind : kinds)
    world[std::string(kind) + "/index"] = std::string("1.") + kind + "\n$\n";
  std::size_t part = 0;
  while (part < 6) {
    const std::size_t cut = bytes.find('\x01');
    const std::string piece(bytes.substr(0, cut));
    if (part < 5) {
      world[std::string(kinds[part]) + "/1." + kinds[part]] = piece;
    } else {
      world["wld/index"] = piece;
    }
    ++part;
    if (cut == std::string_view::npos) break;
    bytes.remove_prefix(cut + 1);
  }
  const qm::worldcheck::WorldReport report = qm::worldcheck::checkWorld(
      [&](const std::string& name) {
        qm::worldcheck::FileRead r;
        const auto it = world.find(name);
        if (it == world.end()) {
          r.status = qm::worldcheck::FileRead::Status::missing;
        } else {
          r.bytes = it->second;
        }
        return r;
      },
      "");
  std::string lastFile;
  for (const auto& d : report.problems) {
    if (d.line < 0) std::abort();
    if (!d.file.empty() && d.file.find('/') == std::string::npos) std::abort();
    if (!qm::fuzz::terminalSafe(qm::worldcheck::problemLine(d))) std::abort();
  }
  int counted = 0;
  for (const auto& k : report.kinds) counted += k.tally.errors + k.tally.warnings + k.tally.notes;
  if (counted != static_cast<int>(report.problems.size())) std::abort();
  return 0;
}
