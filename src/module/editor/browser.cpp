#include "module/editor/editor.h"
#include "module/shell/shell.h"

namespace qm {

void drawEditHeader(Module& m) {
  m.screenTitle = ": Edit Object";
  drawTitleBar(m);
}

// The browser is not built yet: the main menu comes back at once.
void browseObjects(Module&) {}
void showAffects(Module&, int) {}
void deleteItem(Module&, int) {}

}  // namespace qm
