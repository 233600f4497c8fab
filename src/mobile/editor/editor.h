// The mobile module's editor: the browser over the table and the field screens of one
// mobile.
//
// Layer: the editor of the mobile module, over its store (mobile/store/), the shell
// (module/shell/) and the console model; nothing of the top.
#pragma once

#include "mobile/store/mobile_module.h"

namespace qm {

// The browser: steps through the table, shows every field, edits and deletes.
void browseMobiles(MobileModule& m);

// The field screens of mobile n, in their fixed order.
void editMobile(MobileModule& m, int n);

}  // namespace qm
