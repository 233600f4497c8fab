/*
 * Builds a module's state on a console, sends file failures to errorTrap and starts with a chainer
 * that answers every chain with file-not-found.
 */
#include "module/module.h"

#include "module/shell/shell.h"

#ifndef QMW_MAINTAINER_CONTACT
#define QMW_MAINTAINER_CONTACT "the kit's maintainer"
#endif

namespace qm {

Module::Module(Console& console) : con(console), maintainerContact(QMW_MAINTAINER_CONTACT) {
  files.setTrap([this](int number) { errorTrap(*this, number); });
  chainer = [](std::string_view, std::string_view) {
    return ChainFailure{failure::kFileNotFound, "no way to chain from here"};
  };
}

}  // namespace qm
