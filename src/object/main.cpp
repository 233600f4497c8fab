// oqmw: the object module, its options or its screens on the real terminal.
#include "object/command_line.h"
#include "object/object.h"
#include "shell/module_terminal.h"

int main(int argc, char** argv) {
  return qm::runModuleProgram<qm::ObjectModule>("oqmw", argc, argv, qm::runCommandLine,
                                                qm::runModule);
}
