// The work-file loader fed any bytes as a work file. What it loads is saved and loaded
// again: the texts must come back as they were.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "console/scripted_console.h"
#include "fuzz_drive.h"
#include "object/store/object_module.h"
#include "object/store/store.h"

namespace {

void answerTheTrap(qm::ScriptedConsole& con) {
  for (int i = 0; i < 8; ++i) con.answer("");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& drive = qm::fuzz::FuzzDrive::get();
  qm::fuzz::FuzzDrive::write(drive.workDir() / "zone", data, size);

  qm::ScriptedConsole con;
  auto m = std::make_unique<qm::ObjectModule>(con);
  m->settings.programDrive = m->settings.workDrive = "C:";
  m->settings.programPath = "\\QMW\\";
  m->settings.workPath = "\\QMW\\WORK\\";
  con.answer("zone");
  answerTheTrap(con);
  try {
    qm::loadWorkFile(*m);
  } catch (const qm::ScriptExhausted&) {
    return 0;
  } catch (const qm::ModuleEnded&) {
    return 0;
  }
  if (m->files.isOpen(1)) __builtin_trap();  // a load leaves no file open

  const auto loaded = std::make_unique<qm::ObjectTable>(m->table);
  qm::ScriptedConsole again;
  auto second = std::make_unique<qm::ObjectModule>(again);
  second->settings = m->settings;
  second->table = *loaded;
  again.answer("copy").answer("copy");
  answerTheTrap(again);
  try {
    qm::saveWorkFile(*second);
    second->table = qm::ObjectTable{};
    qm::loadWorkFile(*second);
  } catch (const qm::ScriptExhausted&) {
    __builtin_trap();  // saving and loading a table the kit loaded must not fail
  }
  for (int item = 1; item <= qm::kItems; ++item) {
    for (auto text : qm::kRecordTexts) {
      if ((*loaded)[item].*text != second->table[item].*text) __builtin_trap();
    }
  }
  return 0;
}
