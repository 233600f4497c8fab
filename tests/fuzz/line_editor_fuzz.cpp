// The line editor fed random keys from a random place on the screen: a byte 0 and the byte
// after it make a scan key, a UTF-8 sequence is one key, any other byte a key of its own.
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/input.h"
#include "console/keys.h"
#include "console/scripted_console.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  qm::ScriptedConsole con;
  con.cls();
  con.locate(1 + data[0] % qm::kRows, 1 + data[1] % qm::kCols);
  std::size_t typed = 0;  // bytes of printable keys given
  for (std::size_t i = 2; i < size;) {
    std::size_t n = 1;
    if (data[i] == 0 && i + 1 < size) {
      n = 2;
    } else if (data[i] >= 0xC2 && data[i] <= 0xF4) {
      const std::size_t want = data[i] >= 0xF0 ? 4 : data[i] >= 0xE0 ? 3 : 2;
      while (n < want && i + n < size && (data[i + n] & 0xC0) == 0x80) ++n;
    }
    std::string key(reinterpret_cast<const char*>(data + i), n);
    if (key != qm::keys::kEnter) {
      con.key(key);
      typed += key.size();
    }
    i += n;
  }
  con.key(qm::keys::kEnter);
  const std::string line = qm::readLine(con);
  if (line.size() > 255 || line.size() > typed) __builtin_trap();
  if (line.find('\r') != std::string::npos) __builtin_trap();  // ENTER ends, never enters
  const qm::Screen& screen = con.screen();
  if (screen.row() < 1 || screen.row() > qm::kRows || screen.col() != 1) __builtin_trap();
  if (con.keysLeft() != 0) __builtin_trap();
  return 0;
}
