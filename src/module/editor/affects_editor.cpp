#include "module/editor/editor.h"

namespace qm {

// Affects are not edited yet.
void editAffects(Module&, int) {}

}  // namespace qm
