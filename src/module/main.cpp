// oqmw: the object module, its options or its screens on the real terminal.
#include "module/command_line.h"
#include "module/module.h"
#include "module/shell/module_terminal.h"

int main(int argc, char** argv) {
  return qm::runModuleProgram<qm::ObjectModule>("oqmw", argc, argv, qm::runCommandLine,
                                                qm::runModule);
}
