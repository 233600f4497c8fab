#include "module/editor/editor.h"

namespace qm {

// Reference tables are not listed yet.
void showReferenceTable(Module&, std::string_view) {}

}  // namespace qm
