// zqmw: the zone module, its options or its screens on the real terminal.
#include "shell/module_terminal.h"
#include "zone/command_line.h"
#include "zone/zone.h"

int main(int argc, char** argv) {
  return qm::runModuleProgram<qm::ZoneModule>("zqmw", argc, argv, qm::runZoneCommandLine,
                                              qm::runZoneModule);
}
