// The view of one room's commands: what loads there (mobiles, objects, doors, removals), and
// under each mobile the objects it is given and equipped with.
#include <algorithm>

#include "shell/field_menu.h"
#include "shell/report.h"
#include "shell/shell.h"
#include "zone/editor/editor.h"
#include "zone/store/store.h"

namespace qm {

using zonfile::Command;

namespace {

int roomOf(const Command& c) {
  switch (c.letter) {
    case 'M':
    case 'O':
      return c.args[2];
    case 'D':
    case 'R':
      return c.args[0];
  }
  return -2;
}

std::string numbered(std::size_t i, const std::string& text) {
  std::string n = std::to_string(i + 1);
  n.insert(0, n.size() < 4 ? 4 - n.size() : 0, ' ');
  return n + " " + text;
}

}  // namespace

std::vector<std::string> roomCommandLines(const zonfile::Zone& zone, int room,
                                          const zonfile::Names& names) {
  std::vector<std::string> lines;
  bool following = false;  // the commands after an M or O of this room that act on it
  for (std::size_t i = 0; i < zone.commands.size(); ++i) {
    const Command& c = zone.commands[i];
    if (roomOf(c) == room) {
      lines.push_back(numbered(i, commandSentence(c, names)));
      following = c.letter == 'M' || c.letter == 'O';
      continue;
    }
    if (following && zonfile::dependsOnPrevious(c.letter)) {
      std::string text = commandSentence(c, names);
      if (!text.starts_with("  ")) text = "  " + text;
      lines.push_back(numbered(i, text));
      continue;
    }
    following = false;
  }
  return lines;
}

void showRoomCommands(ZoneModule& m) {
  // The room of the marked command, or of the nearest before it that names one.
  int offered = m.zone.bottom;
  for (int i = std::min(m.currentCommand, static_cast<int>(m.zone.commands.size()) - 1); i >= 0;
       --i) {
    const int r = roomOf(m.zone.commands[static_cast<std::size_t>(i)]);
    if (r >= 0) {
      offered = r;
      break;
    }
  }
  const int room = askZoneNumber(m, ": Room Commands", "The commands of one room",
                                 {"Room vnum", 0, 32767}, offered);
  const zonfile::Names names = knownWorld(m).names();
  std::vector<std::string> lines = roomCommandLines(m.zone, room, names);
  m.screenTitle = ": Room " + std::to_string(room);
  std::vector<ReportLine> report;
  const std::optional<std::string> name = names.room ? names.room(room) : std::nullopt;
  report.push_back({"", fittedText("Room " + std::to_string(room) +
                                       (name ? ": " + zonfile::oneLine(*name) : std::string()),
                                   80)});
  if (lines.empty()) report.push_back({"", "No command loads anything there."});
  for (std::string& l : lines) report.push_back({"", fittedText(l, 80)});
  showReport(m, report);
}

}  // namespace qm
