/*
 * Builds a throwaway drive in a fresh temporary directory, fills it with the data files and two
 * generated work files, and points the process at it for a scope. The constructor sets the root,
 * makes the directories, copies the data and then enters an OnDrive, so that the module's own
 * settings and save routines run there. OnDrive changes the environment and current directory of
 * the whole process, so its scopes must nest.
 */
#include "bench_drive.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "console/number_form.h"
#include "console/scripted_console.h"
#include "object/store/object_module.h"
#include "object/store/store.h"
#include "shell/work_files.h"

namespace fs = std::filesystem;

namespace bench {

namespace {

std::string affectsFileOf(int item) { return "b" + std::to_string(item) + ".aff"; }

// An item as a builder would leave it: every text filled, the number fields in the form
// the editor writes them.
qm::ObjectRecord filledItem(int item) {
  const std::string n = std::to_string(item);
  qm::ObjectRecord r;
  r.inUse = 1;
  r.aliasList = "sword blade steel" + n;
  r.shortDescription = "a steel sword numbered " + n;
  r.longDescription = "A steel sword numbered " + n + " lies here, gleaming.";
  r.actionDescription = "You swing the sword in a wide arc.";
  // Light, weapon, armour, other, trash: types the server implements, with values it takes
  // as they are, so that the compile has nothing to report.
  static const char* const kTypes[] = {"1", "5", "9", "12", "13"};
  // The remainder picks the type: item 1 gets "5", item 4 gets "13" and item 5 comes round to "1".
  r.typeFlag = kTypes[item % 5];
  r.extraFlags = "ab";
  r.wearFlags = "an";
  r.value0 = qm::numberText(static_cast<float>(item % 7));
  r.value1 = qm::numberText(2);
  r.value2 = qm::numberText(static_cast<float>(item % 5 + 3));
  r.value3 = qm::numberText(3);
  r.weight = qm::numberText(static_cast<float>(item % 9 + 1));
  r.cost = qm::numberText(static_cast<float>(item * 10));
  r.rentPerDay = qm::numberText(static_cast<float>(item));
  r.affectsFile = affectsFileOf(item);
  return r;
}

// The name comes from affectsFileOf, as does the record's affectsFile field, so the record and the
// file on disk agree. Channel 1 is closed before returning, which frees it for the next item.
void writeAffectsFile(qm::ObjectModule& m, int item) {
  const std::string name = qm::workFileName(m, affectsFileOf(item));
  if (!m.files.openWrite(1, name)) throw std::runtime_error("cannot write " + name);
  for (const char* line : {"A", "18 2", "A", "19 1"}) m.files.writeLine(1, line);
  if (!m.files.close(1)) throw std::runtime_error("cannot write " + name);
}

// The answer is queued first because the save takes its file name from the console.
void saveAs(qm::ScriptedConsole& con, qm::ObjectModule& m, const std::string& name) {
  con.answer(name);
  qm::saveWorkFile(m);
}

// The work files, saved through the module's own Save.
void saveWorkFiles() {
  qm::ScriptedConsole con;
  qm::ObjectModule m(con);
  m.chainShared.slowFlag = 1;
  qm::loadSettings(m);
  m.settings.vnumBase = kVnumBase;
  for (int item = 1; item <= qm::kItems; ++item) {
    m.table[item] = filledItem(item);
    writeAffectsFile(m, item);
  }
  saveAs(con, m, kFullWorkFile);
  // The full file has to be saved before this loop, which empties the even items in the same
  // table.
  for (int item = 2; item <= qm::kItems; item += 2) m.table[item] = qm::ObjectRecord{};
  saveAs(con, m, kMixedWorkFile);
}

}  // namespace

BenchDrive::BenchDrive(const fs::path& dataDir) {
  // mkdtemp writes the chosen name over the X's, so this must be a writable array.
  char templ[] = "/tmp/qm-bench-XXXXXX";
  if (!mkdtemp(templ)) throw std::runtime_error("mkdtemp failed");
  root_ = templ;
  fs::create_directories(workDir());
  for (const auto& entry : fs::directory_iterator(dataDir)) {
    if (entry.is_regular_file())
      fs::copy_file(entry.path(), programDir() / entry.path().filename());
  }
  OnDrive here(*this);
  saveWorkFiles();
}

// With QMW_BENCH_KEEP set the drive stays, callgrind's files in it, for a closer look.
BenchDrive::~BenchDrive() {
  if (std::getenv("QMW_BENCH_KEEP")) {
    std::fprintf(stderr, "the bench's drive is kept in %s\n", root_.c_str());
    return;
  }
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  fs::remove_all(root_, ec);
}

fs::path BenchDrive::aloneCopyOf(const fs::path& program) const {
  fs::create_directories(root_ / "bin");
  const fs::path copy = root_ / "bin" / program.filename();
  // Overwriting lets the same program be copied more than once in a run.
  fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
  return copy;
}

OnDrive::OnDrive(const BenchDrive& drive) : oldCwd_(fs::current_path()) {
  // The value is copied into a string before setenv, which may invalidate the pointer from getenv.
  if (const char* d = getenv("QMW_DRIVES")) {
    hadDrives_ = true;
    oldDrives_ = d;
  }
  setenv("QMW_DRIVES", drive.root().c_str(), 1);
  unsetenv("QMW_DRIVE_C");
  fs::current_path(drive.programDir());
}

OnDrive::~OnDrive() {
  std::error_code ec;
  fs::current_path(oldCwd_, ec);
  if (hadDrives_) {
    setenv("QMW_DRIVES", oldDrives_.c_str(), 1);
  } else {
    unsetenv("QMW_DRIVES");
  }
}

}  // namespace bench
