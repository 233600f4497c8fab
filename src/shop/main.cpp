// sqmw: the shop module, its options or its screens on the real terminal.
#include "shell/module_terminal.h"
#include "shop/command_line.h"
#include "shop/shop.h"

int main(int argc, char** argv) {
  return qm::runModuleProgram<qm::ShopModule>("sqmw", argc, argv, qm::runShopCommandLine,
                                              qm::runShopModule);
}
