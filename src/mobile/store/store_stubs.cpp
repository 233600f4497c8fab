// Placeholders for the work-file and compiler routines until they are built: each says so and
// waits for a key, leaving the table as it was.
#include "mobile/store/store.h"

namespace qm {

namespace {
void notYet(MobileModule& m, const char* what) {
  m.con.cls();
  drawTitleBar(m);
  m.con.locate(5, 1);
  m.con.print(std::string(what) + " is not built yet.");
  pause(m);
}
}  // namespace

void saveMobileWorkFile(MobileModule& m) { notYet(m, "Saving a work file"); }
void loadMobileWorkFile(MobileModule& m) { notYet(m, "Loading a work file"); }
void compileMobileFile(MobileModule& m) { notYet(m, "Compiling"); }

}  // namespace qm
