// oqmw's options: the work that needs no screen (checking object files, compiling a work
// file), for a shell or a script. Without an option the kit starts as ever.
//
// Layer: the top of the object module, beside the main menu; it calls into the store and
// the object-file format.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace qm {

// Runs the options among `args` (the arguments after the program's name), writing what
// it finds to `out` and its complaints to `err`; the exit status, or nothing when there is
// no option and the kit is to start. A launcher's command tail ("/SLOW") is no option.
std::optional<int> runCommandLine(const std::vector<std::string>& args, std::ostream& out,
                                  std::ostream& err);

}  // namespace qm
