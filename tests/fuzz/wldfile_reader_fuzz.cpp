// Feeds any bytes to the room-file reader and checker, which must take them all without
// crashing, hanging or reading out of bounds. A file they find nothing wrong with must come
// back the same through the writer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "terminal_bytes.h"
#include "wldfile/wldfile.h"

namespace {

using namespace qm::wldfile;

void checkProblems(const std::vector<Diagnostic>& problems) {
  for (const Diagnostic& d : problems) {
    // Every problem points into the file, and shows nothing that could steer a terminal.
    if (d.line < 1) std::abort();
    if (!qm::fuzz::terminalSafe(compilerLine(d))) std::abort();
  }
}

void checkRoundTrip(const RoomFile& file) {
  std::vector<Room> rooms;
  for (const RoomEntry& e : file.entries) rooms.push_back(e.room);
  const RoomFile again = readRoomFile(roomFileText(rooms), "again.wld");
  if (!checkRoomFile(again).empty()) std::abort();
  if (again.entries.size() != rooms.size()) std::abort();
  for (std::size_t i = 0; i < rooms.size(); ++i) {
    if (!(again.entries[i].room == rooms[i])) std::abort();
  }
  // The rooms as a table being edited are judged without lines, and judged alike.
  if (hasErrors(checkRoomFile(roomsAsFile(rooms, "table.wld")))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const RoomFile file = readRoomFile(bytes, "fuzz.wld");
  CheckContext context;
  context.zones = std::vector<ZoneRange>{{0, 0, 99}, {1, 100, 32767}};
  context.objectTypes = std::map<int, int>{{1, kKeyType}, {2, 9}};
  checkProblems(checkRoomFile(file, context));
  const auto problems = checkRoomFile(file);
  checkProblems(problems);
  // A file the server reads to its end has its closing line; any other file has a problem.
  if (file.endLine == 0 && problems.empty()) std::abort();
  if (problems.empty()) checkRoundTrip(file);
  return 0;
}
