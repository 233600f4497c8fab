// mqmw: the mobile module, its options or its screens on the real terminal.
#include "mobile/command_line.h"
#include "mobile/mobile.h"
#include "shell/module_terminal.h"

int main(int argc, char** argv) {
  return qm::runModuleProgram<qm::MobileModule>("mqmw", argc, argv, qm::runMobileCommandLine,
                                                qm::runMobileModule);
}
