#include "mobile/mobile.h"

namespace qm {

void runMobileModule(MobileModule& m) {
  m.programTitle = "Quillmere Workshop: Mobile Module";
  loadSettings(m);
  quitToLauncher(m);
}

void mobileMainMenu(MobileModule&) {}
void drawMobileMainMenu(MobileModule&) {}

}  // namespace qm
