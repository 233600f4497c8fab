#include "module/store/store.h"

namespace qm {

// The compiler is not built yet: the main menu comes back at once.
void compileObjectFile(Module&) {}
void copyAffects(Module&, int) {}

}  // namespace qm
