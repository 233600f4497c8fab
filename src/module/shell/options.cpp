#include "module/shell/shell.h"

namespace qm {

// The Options screens are not built yet: the main menu comes back at once.
void optionsMenu(Module&) {}
void otherOptions(Module&) {}

}  // namespace qm
