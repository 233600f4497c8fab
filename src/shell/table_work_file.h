// L of a module whose work file is a table of places (cli/work_file_lines.h).
//
// Layer: the shell.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cli/work_file_lines.h"
#include "shell/recovery.h"
#include "shell/work_files.h"

namespace qm {

// L's taking of a table work file's lines: read aside by `parse`, so that lines that are no
// whole work file (refused with where and why) leave the zone in memory as it was; taken, the
// table and the vnum base are the file's, and the zone is the one saved.
template <class Table>
bool takeTableWorkFile(Shell& m, Table& table, const std::vector<std::string>& lines,
                       const std::string& fullName,
                       bool (*parse)(const std::vector<std::string>&, float&, Table&,
                                     WorkFileProblem&),
                       std::string (*problemLine)(const WorkFileProblem&)) {
  auto read = std::make_unique<Table>();
  float vnumBase = 0;
  WorkFileProblem problem;
  if (!parse(lines, vnumBase, *read, problem)) {
    return refuseNotOwnWorkFile(m, fullName, problem.line == 1, problemLine(problem));
  }
  table = std::move(*read);
  m.settings.vnumBase = vnumBase;
  markZoneSaved(m);
  return true;
}

}  // namespace qm
