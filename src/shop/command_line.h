// sqmw's options: the work that needs no screen (checking shop files, compiling a work file,
// importing a shop file into work files), for a shell or a script. Without an option the kit
// starts as ever.
//
// Layer: the top of the shop module, beside its main menu; it calls into the shop store, the
// shop-file format and the shell's options layer.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace qm {

// Runs the options among `args` (the arguments after the program's name), writing what it
// finds to `out` and its complaints to `err`; the exit status, or nothing when there is no
// option and the kit is to start. A launcher's command tail ("/SLOW") is no option.
std::optional<int> runShopCommandLine(const std::vector<std::string>& args, std::ostream& out,
                                      std::ostream& err);

}  // namespace qm
