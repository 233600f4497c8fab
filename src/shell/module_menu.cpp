// The main menu of a module: L, S, E, O, C and Q, the zone's vnum base below them and the
// world the kit builds for when one is set; what the last save or compile wrote, once, and the
// offer of the zone's other blocks when the work directory holds some.
#include "console/keys_row.h"
#include "shell/field_menu.h"
#include "shell/report.h"
#include "shell/shell.h"
#include "shell/zone_blocks.h"

namespace qm {

namespace {
constexpr int kWorldRow = 14;
constexpr int kMessageRow = 15;
constexpr int kBlocksRow = 17;
}  // namespace

void drawModuleMenu(Shell& m) {
  m.con.locate(6, 1);
  m.con.printLine("(L)oad a file");
  m.con.printLine("(S)ave a file");
  m.con.printLine("(E)dit a file");
  m.con.printLine("(O)ptions");
  m.con.printLine("(C)ompileFile");
  useHighlightColor(m);
  m.con.printLine("(Q)uit");
  useDefaultColor(m);
  m.con.locate(13, 1);
  m.con.print("VNum Base= ");
  useHighlightColor(m);
  printNumber(m, m.settings.vnumBase);
  m.con.printLine();
  useDefaultColor(m);
  if (!worldSetting(m.settings).empty()) {
    m.con.locate(kWorldRow, 1);
    m.con.print("World= ");
    useHighlightColor(m);
    m.con.print(fittedName(worldSetting(m.settings), 73));
    useDefaultColor(m);
  }
  if (!m.menuMessage.empty()) {
    // A long file name may take the row below it too.
    printWrapped(m, kMessageRow, m.menuMessage);
  }
  if (const std::string offer = blocksOfferText(m); !offer.empty()) {
    m.con.locate(kBlocksRow, 1);
    m.con.print(offer.substr(0, 80));
  }
  showKeysRow(m.con, kMenuKeys);
}

// The message stays only until the menu is drawn again.
void refuseMenuKey(Shell& m) {
  m.con.locate(20, 1);
  m.con.printLine("Invalid Option! Please choose another!");
  beepIfChosen(m);
  pause(m);
}

void refuseForMemory(Shell& m) {
  for (int fileNo = 1; fileNo <= 255; ++fileNo) m.files.abandon(fileNo);
  showReport(m, {{"", "Not enough memory: what that key began was given up."},
                 {"", "The zone in memory is kept."}});
}

}  // namespace qm
