#include "mobile/editor/editor.h"

namespace qm {

void browseMobiles(MobileModule&) {}
void editMobile(MobileModule&, int) {}

}  // namespace qm
