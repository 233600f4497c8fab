#include "module/editor/editor.h"

namespace qm {

// Until the value screens exist, every value is set to "0".
void editTypeValues(Module& m, int item) {
  ObjectRecord& r = m.table[item];
  r.value0 = r.value1 = r.value2 = r.value3 = "0";
}

}  // namespace qm
