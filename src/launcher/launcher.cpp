#include "launcher/launcher.h"

#include <array>
#include <cmath>
#include <utility>

#include "console/key_menu.h"
#include "console/keys_row.h"
#include "console/letter_case.h"
#include "launcher/module_rows.h"

#ifndef QMW_CREDIT_LINE
#define QMW_CREDIT_LINE "Quillmere Workshop"
#endif

namespace qm {

namespace {

struct MenuEntry {
  std::string_view key;
  std::string_view line;
  int color;
  // The program file the key chains to; an empty one only beeps.
  std::string_view target;
  std::string_view betaSlowTarget;
};

// The modules' rows as cmake/modules.cmake lists them, the beta build's slow targets with the
// switch in their tail; then Q, which the quit module answers.
template <std::size_t... I>
constexpr std::array<MenuEntry, sizeof...(I) + 1> moduleTable(std::index_sequence<I...>) {
  return {{{kModuleRows[I].key, kModuleRows[I].line, kModuleRows[I].color,
            kModuleRows[I].programFile, kModuleRows[I].betaSlowTarget}...,
           {"Q", "Q)uit", 3, "bqmw.pbc", "bqmw.PBC"}}};
}

constexpr auto kModuleTable = moduleTable(std::make_index_sequence<kModuleRows.size()>{});

constexpr int kTitleRow = 3;
constexpr int kFirstMenuRow = 7;
constexpr int kCreditRow = 21;
// The rows about the zone in hand: a row left blank after Q)uit, then at most as many as fit
// above the credit line with a blank row between.
constexpr int kFirstZoneRow = kFirstMenuRow + static_cast<int>(kModuleTable.size()) + 1;
constexpr int kLastZoneRow = kCreditRow - 2;
constexpr int kTextColor = 7;
constexpr int kCreditColor = 3;

std::string_view withoutLeadingBlanks(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

std::string_view titleOf(LauncherBuild build) {
  return build == LauncherBuild::kBeta ? "Welcome to the Quillmere Workshop! (BETA)"
                                       : "Welcome to the Quillmere Workshop!";
}

// Centred with the half column of an odd-length title rounded up.
int titleColumn(std::string_view title) {
  return static_cast<int>(std::lround((kCols - static_cast<double>(title.size())) / 2));
}

std::string_view targetOf(const Launcher& l, const MenuEntry& entry) {
  return l.build == LauncherBuild::kBeta && l.betaSlowFlag ? entry.betaSlowTarget : entry.target;
}

// A target such as "oqmw.pbc /SLOW" is the program file and, after the first blank, its
// command tail.
LauncherEnd chainToTarget(Launcher& l, std::string_view target) {
  std::size_t blank = target.find(' ');
  std::string_view program = target.substr(0, blank);
  std::string_view tail = blank == std::string_view::npos ? "" : target.substr(blank + 1);
  std::optional<ChainShared> shared;
  if (l.build == LauncherBuild::kSite) shared = l.chainShared;
  return {std::string(program), l.chain(program, tail, shared)};
}

}  // namespace

Launcher::Launcher(Console& console, LauncherBuild build, LauncherChain chain)
    : con(console), build(build), chain(std::move(chain)), creditLine(QMW_CREDIT_LINE) {}

std::string commandTail(int argc, const char* const argv[]) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

// Only a tail that is exactly one switch counts; a flag is only ever set here, never
// cleared, so one that came back with a chain from a module stays in force.
void readCommandTail(Launcher& l, std::string_view tail) {
  std::string upper = upperCased(withoutLeadingBlanks(tail));
  if (l.build == LauncherBuild::kBeta) {
    if (upper == "/SLOW") l.betaSlowFlag = true;
    return;
  }
  if (upper == "/SLOW") l.chainShared.slowFlag = 1;
  if (upper == "/DEBUG") l.chainShared.debugFlag = 1;
}

void drawLauncherMenu(Launcher& l) {
  l.con.cls();
  l.con.setColor(kTextColor);
  std::string_view title = titleOf(l.build);
  l.con.locate(kTitleRow, titleColumn(title));
  l.con.printLine(title);
  l.con.locate(5, 1);
  l.con.printLine("Please choose an option:");
  l.con.printLine(" ");
  int row = kFirstMenuRow;
  for (const MenuEntry& entry : kModuleTable) {
    l.con.locate(row++, 1);
    l.con.setColor(entry.color);
    l.con.printLine(entry.line);
  }
  l.con.setColor(kTextColor);
  for (std::size_t i = 0;
       i < l.zoneRows.size() && kFirstZoneRow + static_cast<int>(i) <= kLastZoneRow; ++i) {
    l.con.locate(kFirstZoneRow + static_cast<int>(i), 1);
    l.con.print(std::string_view(l.zoneRows[i]).substr(0, kCols));
  }
  l.con.setColor(kCreditColor);
  l.con.locate(kCreditRow, 1);
  l.con.printLine(l.creditLine);
  l.con.setColor(kTextColor);
  showKeysRow(l.con, kMenuKeys);
}

LauncherEnd runLauncher(Launcher& l, std::string_view tail) {
  readCommandTail(l, tail);
  drawLauncherMenu(l);
  for (;;) {
    l.lastKey = upperCased(l.con.nextKey());
    const MenuEntry* entry = findKey(kModuleTable, l.lastKey);
    if (entry && !targetOf(l, *entry).empty()) return chainToTarget(l, targetOf(l, *entry));
    // A module without a program file beeps for itself, then once more as any other key.
    if (entry) l.con.beep();
    l.con.beep();
  }
}

}  // namespace qm
