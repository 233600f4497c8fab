// wqmw: the world module, its options or its screens on the real terminal.
#include "shell/module_terminal.h"
#include "world/command_line.h"
#include "world/world.h"

int main(int argc, char** argv) {
  return qm::runModuleProgram<qm::WorldModule>("wqmw", argc, argv, qm::runWorldCommandLine,
                                               qm::runWorldModule);
}
