// The zone module's start-up and main menu: the one place that calls into its store and its
// editor.
#include "console/key_menu.h"
#include "shell/shell.h"
#include "zone/editor/editor.h"
#include "zone/store/store.h"
#include "zone/zone.h"

namespace qm {

namespace {

// Options may change the vnum base, which is the zone's number.
void zoneOptions(ZoneModule& m) {
  m.zone.number = static_cast<int>(m.settings.vnumBase);
  optionsMenu(m);
  setZoneNumber(m, static_cast<int>(m.settings.vnumBase));
}

}  // namespace

void zoneMainMenu(ZoneModule& m) {
  // The keys in the order the menu lists them.
  static const KeyAction<ZoneModule> keys[] = {
      {"L", thenStay<loadZoneWorkFile>}, {"S", thenStay<saveZoneWorkFile>},
      {"E", thenStay<browseCommands>},   {"O", thenStay<zoneOptions>},
      {"C", thenStay<compileZoneFile>},  {"Q", quitKey},
  };
  runModuleMenu(m, keys);
}

void runZoneModule(ZoneModule& m) {
  startModule(m, "Quillmere Workshop: Zone Module", "v1.0");
  beginZone(m);
  zoneMainMenu(m);
}

}  // namespace qm
