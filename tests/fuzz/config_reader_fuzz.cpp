// The configuration reader fed any bytes as QMW.CFG.
#include <cstddef>
#include <cstdint>

#include "console/scripted_console.h"
#include "fuzz_drive.h"
#include "shell/shell.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& drive = qm::fuzz::FuzzDrive::get();
  qm::fuzz::FuzzDrive::write(drive.programDir() / "QMW.CFG", data, size);

  qm::ScriptedConsole con;
  qm::Shell m(con);
  for (int i = 0; i < 16; ++i) con.answer("");
  try {
    qm::loadSettings(m);
  } catch (const qm::ScriptExhausted&) {
    return 0;
  } catch (const qm::ModuleEnded&) {
    return 0;
  }
  if (m.files.isOpen(1)) __builtin_trap();         // the reader leaves no file open
  if (m.settings.vnumBase == 0) __builtin_trap();  // a base of 0 is mended on reading
  return 0;
}
