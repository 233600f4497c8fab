// `oqmw --import`: an object file turned into work files and affects files from a shell,
// without a terminal.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

namespace qm {

struct ImportCommand {
  std::string objectFile;
  std::filesystem::path directory = ".";
  bool force = false;   // replace files that are in the way
  bool werror = false;  // warnings keep the file from being imported too
  bool lf = false;      // the affects files, which go into the server's file, end lines in LF
};

// 0 when the files were written, 1 when the file has errors (or warnings, with `werror`) or
// files are in the way,
// 2 when the object file cannot be read or a file cannot be written.
int runImportCommand(const ImportCommand& command, std::ostream& out, std::ostream& err);

}  // namespace qm
