// The command list: the zone's commands a page at a time, each as a sentence, the marked one
// in the highlight colour; its keys insert, add, edit, delete and move commands, and lead to
// the header screen and the view of one room.
#include <algorithm>
#include <functional>

#include "cli/count_words.h"
#include "console/keys.h"
#include "console/keys_row.h"
#include "console/number_form.h"
#include "shell/field_menu.h"
#include "shell/pick_list.h"
#include "shell/shell.h"
#include "worldfile/found_entries.h"
#include "zone/editor/editor.h"
#include "zone/store/store.h"
#include "zone/store/zone_files.h"

namespace qm {

using zonfile::Command;

namespace {

// browseCommands draws the list, waits for a key, and either moves the mark or runs an action
// whose returned text is shown at the next draw. The mark is `m.currentCommand`, an index from 0
// into `m.zone.commands`, while the screens and messages count from 1. The page shown is worked
// out from the mark, so no scroll position is kept. Whatever changes the list must leave the mark
// inside it, because the drawing and the actions index with it.
constexpr int kFirstRow = 6;
// The row just under the list, whose 16 rows from row 6 end at 21.
constexpr int kMessageRow = 22;
constexpr std::string_view kListKeys =
    "I Insert  A Add  E Edit  D Delete  M Move  H Header  R Room  G Go to  Q Quit";
constexpr std::string_view kMoveKeys = "Up Down PgUp PgDn Home End: mark another command";

int count(const ZoneModule& m) { return static_cast<int>(m.zone.commands.size()); }

void keepMarkInside(ZoneModule& m) {
  // The inner max matters for an empty list: without it the upper bound would be -1, below the
  // lower one, which std::clamp does not allow. An empty list keeps the mark at 0.
  m.currentCommand = std::clamp(m.currentCommand, 0, std::max(0, count(m) - 1));
}

std::string headLine(const ZoneModule& m) {
  const zonfile::Zone& z = m.zone;
  const int n = count(m);
  const std::string name = z.name.empty() ? "(no name yet)" : zonfile::oneLine(z.name);
  return "Zone " + bareNumberText(m.settings.vnumBase) + ", " + name + ": rooms " +
         std::to_string(z.bottom) + " to " + std::to_string(z.top) + ", " +
         countOf(n, "command", "commands");
}

// Draws the list and gives back the page's rows as drawn, so that a step of the mark needs
// only the two rows it changes and no sentence made again.
std::vector<std::string> drawList(ZoneModule& m, const std::string& message) {
  m.screenTitle = ": Zone Commands";
  drawTitleBar(m);
  m.con.locate(5, 1);
  m.con.print(fittedText(headLine(m), 80));
  const int first = m.currentCommand / kListRows * kListRows;
  std::vector<std::string> rows = commandListRows(m, first);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = kFirstRow + static_cast<int>(i);
    m.con.locate(row, 1);
    const bool marked = first + static_cast<int>(i) == m.currentCommand;
    if (marked) useHighlightColor(m);
    m.con.print(rows[i]);
    if (marked) useDefaultColor(m);
  }
  if (rows.empty()) {
    m.con.locate(kFirstRow, 1);
    m.con.print("No commands yet: I or A adds the first.");
  }
  if (!message.empty()) {
    m.con.locate(kMessageRow, 1);
    useHighlightColor(m);
    m.con.print(fittedText(message, 80));
    useDefaultColor(m);
  }
  m.con.locate(23, 1);
  m.con.print(kListKeys);
  m.con.locate(24, 1);
  m.con.print(kMoveKeys);
  showKeysRow(m.con, "ENTER edits the marked command as E does; ESC returns as Q does.",
              kKeysRow + 1);
  return rows;
}

// What a new command starts from: the kind and the vnums of the one it follows, so that a
// row of similar commands takes few keys.
Command startingFrom(const ZoneModule& m, int place) {
  Command c;
  c.letter = 'M';
  // With no command before it, a vnum base of 30 gives mobile 3000, at most 1, in the zone's
  // bottom room.
  c.args = {m.settings.vnumBase > 0 ? static_cast<int>(m.settings.vnumBase) * 100 : 0, 1,
            m.zone.bottom};
  if (place > 0) {
    // `place` is where the new command will stand, so the one it follows is at place - 1. Only the
    // letter and the arguments are taken; the if-flag and comments are not.
    const Command& before = m.zone.commands[static_cast<std::size_t>(place - 1)];
    c.letter = before.letter;
    c.args = before.args;
  }
  return c;
}

// `place` may run from 0 to the number of commands, the last meaning the end.
std::string insertAt(ZoneModule& m, int place) {
  if (count(m) >= kMaxCommands) {
    return "The zone holds " + std::to_string(kMaxCommands) +
           " commands, the most a work file holds.";
  }
  Command c = startingFrom(m, place);
  if (!askCommand(m, c, true, "New command " + std::to_string(place + 1))) {
    return "Nothing was added.";
  }
  // The command that stood here moves down one, so if its if-flag is set it now waits on the new
  // command.
  m.zone.commands.insert(m.zone.commands.begin() + place, c);
  m.currentCommand = place;
  return "";
}

std::string editMarked(ZoneModule& m) {
  if (count(m) == 0) return "No command to edit.";
  const int n = m.currentCommand;
  // A copy, so giving up leaves the list as it was.
  Command c = m.zone.commands[static_cast<std::size_t>(n)];
  std::string sentence = commandSentence(c, knownWorld(m).names());
  // A command that waits on another is indented in the list; the blanks would look wrong after the
  // number in a heading.
  sentence.erase(0, sentence.find_first_not_of(' '));
  if (!askCommand(m, c, false, "Command " + std::to_string(n + 1) + ": " + sentence)) {
    return "Nothing changed.";
  }
  Command& kept = m.zone.commands[static_cast<std::size_t>(n)];
  // A comment written for what the command loaded would name the wrong thing now.
  if (!c.sameAs(kept)) c.comment.clear();
  // Stored last, because the comparison above still needs the old values.
  kept = c;
  return "";
}

std::string deleteMarked(ZoneModule& m) {
  if (count(m) == 0) return "No command to delete.";
  const int n = m.currentCommand;
  if (!confirmed(m, ": Delete Command", "Delete command " + std::to_string(n + 1) + "? (Y/N) ")) {
    return "";
  }
  // Copied before the erase, as its comment lines are still needed afterwards.
  Command gone = m.zone.commands[static_cast<std::size_t>(n)];
  m.zone.commands.erase(m.zone.commands.begin() + n);
  // Its comment lines stay with the commands that follow.
  if (n < count(m)) {
    // After the erase, place n holds the command that followed. The lines go in front of its own,
    // which keeps them in their old order.
    auto& lines = m.zone.commands[static_cast<std::size_t>(n)].commentLines;
    lines.insert(lines.begin(), gone.commentLines.begin(), gone.commentLines.end());
  } else {
    // The last command has none after it, so its lines go ahead of the zone's closing comments.
    m.zone.endComments.insert(m.zone.endComments.begin(), gone.commentLines.begin(),
                              gone.commentLines.end());
  }
  // Deleting the fifth of five leaves the mark at 4 with places 0 to 3, so it moves back to 3.
  keepMarkInside(m);
  return "Command " + std::to_string(n + 1) + " deleted.";
}

// A place in the list typed as its number: nothing when ENTER alone or not a place.
std::optional<int> askPlace(ZoneModule& m, std::string_view title, std::string_view prompt) {
  m.screenTitle = std::string(title);
  drawTitleBar(m);
  m.con.locate(6, 1);
  const std::string answer = askKeepingText(m, prompt, "");
  std::string_view s = answer;
  while (s.starts_with(' ')) s.remove_prefix(1);
  while (s.ends_with(' ')) s.remove_suffix(1);
  int n = 0;
  // Digits alone are accepted, at most six, so the sum below cannot exceed 999999 and fits an int.
  if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  for (char c : s) n = n * 10 + (c - '0');
  if (n < 1 || n > count(m)) return std::nullopt;
  return n - 1;
}

std::string moveMarked(ZoneModule& m) {
  if (count(m) < 2) return "Nothing to move.";
  const int n = m.currentCommand;
  const std::string prompt =
      "Move command " + std::to_string(n + 1) + " to place (1 to " + std::to_string(count(m)) + ")";
  const std::optional<int> to = askPlace(m, ": Move Command", prompt);
  if (!to) return "Nothing moved.";
  Command c = std::move(m.zone.commands[static_cast<std::size_t>(n)]);
  m.zone.commands.erase(m.zone.commands.begin() + n);
  m.zone.commands.insert(m.zone.commands.begin() + *to, std::move(c));
  m.currentCommand = *to;
  return "Command " + std::to_string(n + 1) + " is now command " + std::to_string(*to + 1) + ".";
}

// The names of what a command loads, gives, puts or removes (its mobile and objects), as the
// world knows them, for finding the command by a word of them.
std::vector<std::string> loadedNames(const Command& c, const zonfile::Names& names) {
  std::vector<std::string> out;
  const auto add = [&out](const std::function<std::optional<std::string>(int)>& of, int vnum) {
    if (!of) return;
    if (std::optional<std::string> name = of(vnum)) out.push_back(std::move(*name));
  };
  switch (c.letter) {
    case 'M':
      add(names.mobile, c.args[0]);
      break;
    case 'O':
    case 'G':
    case 'E':
      add(names.object, c.args[0]);
      break;
    case 'P':
      add(names.object, c.args[0]);
      add(names.object, c.args[2]);
      break;
    case 'R':
      add(names.object, c.args[1]);
      break;
    default:
      break;
  }
  return out;
}

// G with a word: the commands whose mobile or object is named by it, listed to pick one from.
std::string findCommands(ZoneModule& m, const std::string& words) {
  const zonfile::Names names = knownWorld(m).names();
  std::vector<int> found;
  std::vector<std::string> rows;
  for (int i = 0; i < count(m); ++i) {
    for (const std::string& name :
         loadedNames(m.zone.commands[static_cast<std::size_t>(i)], names)) {
      if (!worldfile::foundBy({0, std::nullopt, "", "", name}, words)) continue;
      found.push_back(i);
      std::string number = std::to_string(i + 1);
      number.insert(0, number.size() < 4 ? 4 - number.size() : 0, ' ');
      rows.push_back(number + " " +
                     commandSentence(m.zone.commands[static_cast<std::size_t>(i)], names));
      break;
    }
  }
  if (found.empty()) return "No command loads a mobile or an object named by " + words + ".";
  const std::string counted = countOf(static_cast<long long>(found.size()), "command", "commands") +
                              " load what " + words + " names.";
  if (const std::optional<std::size_t> picked =
          pickFromList(m, ": Find Command", "     # What it does", rows, counted)) {
    m.currentCommand = found[*picked];
  }
  return "";
}

std::string goToPlace(ZoneModule& m) {
  if (count(m) == 0) return "";
  m.screenTitle = ": Go To Command";
  drawTitleBar(m);
  m.con.locate(7, 1);
  m.con.print("A number goes to that command; a word finds the commands whose mobile or object");
  m.con.locate(8, 1);
  m.con.print("it names.");
  m.con.locate(6, 1);
  const std::string prompt = "Go to command (1 to " + std::to_string(count(m)) + ") or find";
  const std::string answer = askKeepingText(m, prompt, "");
  std::string_view s = answer;
  while (s.starts_with(' ')) s.remove_prefix(1);
  while (s.ends_with(' ')) s.remove_suffix(1);
  if (s.empty()) return "";
  if (s.find_first_not_of("0123456789") != std::string_view::npos) {
    return findCommands(m, std::string(s));
  }
  if (s.size() > 6) return "";
  int n = 0;
  for (char c : s) n = n * 10 + (c - '0');
  if (n >= 1 && n <= count(m)) m.currentCommand = n - 1;
  return "";
}

// The keys that move the mark; false for any other.
bool moveMark(ZoneModule& m, const std::string& key) {
  int& c = m.currentCommand;
  if (key == keys::kUp)
    c -= 1;
  else if (key == keys::kDown)
    c += 1;
  else if (key == keys::kPgUp)
    c -= kListRows;
  else if (key == keys::kPgDn)
    c += kListRows;
  else if (key == keys::kHome)
    c = 0;
  else if (key == keys::kEnd)
    c = count(m) - 1;
  else
    return false;
  keepMarkInside(m);
  return true;
}

}  // namespace

namespace {

// The row of command `i`: the mark when it is the marked one, its number, its sentence.
std::string listRow(const ZoneModule& m, const zonfile::Names& names, int i) {
  std::string number = std::to_string(i + 1);
  number.insert(0, number.size() < 4 ? 4 - number.size() : 0, ' ');
  const std::string mark = i == m.currentCommand ? ">" : " ";
  return fittedText(
      mark + number + " " + commandSentence(m.zone.commands[static_cast<std::size_t>(i)], names),
      80);
}

// A step of the mark within the page it was on changes two rows: the one it left and the
// one it came to; the rest of the screen stands as it was drawn. The rows are the page's as
// drawn: only their mark, one byte of one glyph at the front, changes.
void redrawMarkRows(ZoneModule& m, int left, std::vector<std::string>& rows) {
  const int first = m.currentCommand / kListRows * kListRows;
  for (const int i : {left, m.currentCommand}) {
    std::string& row = rows[static_cast<std::size_t>(i - first)];
    const bool marked = i == m.currentCommand;
    row[0] = marked ? '>' : ' ';
    m.con.locate(kFirstRow + i - first, 1);
    if (marked) useHighlightColor(m);
    m.con.print(row);
    if (marked) useDefaultColor(m);
  }
}

}  // namespace

std::vector<std::string> commandListRows(ZoneModule& m, int first) {
  const zonfile::Names names = knownWorld(m).names();
  std::vector<std::string> rows;
  for (int i = first; i < count(m) && i < first + kListRows; ++i)
    rows.push_back(listRow(m, names, i));
  return rows;
}

void browseCommands(ZoneModule& m) {
  keepMarkInside(m);
  std::string message;
  bool drawn = false;  // the list stands on the screen as drawn, with no message
  int markDrawn = -1;
  std::vector<std::string> rows;  // the page's rows as they stand on the screen
  for (;;) {
    const int page = m.currentCommand / kListRows;
    if (drawn && message.empty() && page == markDrawn / kListRows) {
      if (m.currentCommand != markDrawn) redrawMarkRows(m, markDrawn, rows);
    } else {
      rows = drawList(m, message);
    }
    drawn = message.empty();
    markDrawn = m.currentCommand;
    message.clear();
    const std::string key = waitKey(m);
    if (moveMark(m, key)) continue;
    drawn = false;
    if (key == "Q" || key == keys::kEscape) return;
    if (key == "I")
      message = insertAt(m, count(m) == 0 ? 0 : m.currentCommand);
    else if (key == "A")
      message = insertAt(m, count(m) == 0 ? 0 : m.currentCommand + 1);
    else if (key == "E" || key == keys::kEnter)
      message = editMarked(m);
    else if (key == "D")
      message = deleteMarked(m);
    else if (key == "M")
      message = moveMarked(m);
    else if (key == "G")
      message = goToPlace(m);
    else if (key == "H")
      editZoneHeader(m);
    else if (key == "R")
      showRoomCommands(m);
  }
}

}  // namespace qm
