// The program directory's text files (reference tables and the like), listed for the builder
// as they stand.
#include <string>

#include "shell/shell.h"

namespace qm {

namespace {

// The module works with files 1 and 2. The listing takes the one the caller is not holding
// open, so that it never disturbs the caller's file (the affects file stays open while its
// screen shows the affects table).
int freeFileNumber(const Shell& m) { return m.files.isOpen(1) ? 2 : 1; }

void listLines(Shell& m, int fileNo) {
  std::string line;
  while (!m.files.atEnd(fileNo)) {
    if (!m.files.readLine(fileNo, line)) return;
    m.con.printLine(line);
  }
}

}  // namespace

void listProgramFile(Shell& m, std::string_view fileName, std::string_view shownName) {
  // The trap redraws the screen when the open fails; the failure line then goes where the
  // table would have stood, below the prompts the caller prints above it.
  const int startRow = m.con.screen().row();
  const int startCol = m.con.screen().col();

  const std::string directory = m.settings.programDrive + m.settings.programPath;
  const int fileNo = freeFileNumber(m);
  m.scratchText = directory + std::string(fileName);
  if (!m.opened(m.files.openRead(fileNo, m.scratchText))) {
    m.con.locate(startRow, startCol);
    m.con.printLine("Cannot find file: " + directory + std::string(shownName));
    return;
  }
  listLines(m, fileNo);
  m.files.close(fileNo);
}

}  // namespace qm
