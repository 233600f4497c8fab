#include "module/store/store.h"

namespace qm {

std::string workFileName(const Module& m, std::string_view name) {
  return m.settings.workDrive + m.settings.workPath + std::string(name);
}

// Saving and loading are not built yet: the main menu comes back at once.
void saveWorkFile(Module&) {}
void loadWorkFile(Module&) {}

}  // namespace qm
