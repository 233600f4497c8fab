// The room's field screens in their fixed order: each asked on row 6 with an example on row 7,
// and asked again, with the reason on row 8, when the server could not take what was typed.
#include <string>

#include "console/input.h"
#include "console/number_form.h"
#include "shell/field_menu.h"
#include "shell/flag_editor.h"
#include "shell/shell.h"
#include "shell/text_editor.h"
#include "world/editor/editor.h"

namespace qm {

namespace {

// The flags a builder sets, each under its file letter (a = bit 0); the server keeps the
// rest for itself.
constexpr Flag kRoomFlagTable[] = {
    letterFlag('A', "DARK"),      letterFlag('B', "DEATH"),   letterFlag('C', "NOMOB"),
    letterFlag('D', "INDOORS"),   letterFlag('E', "PEACEFUL"), letterFlag('F', "SOUNDPROOF"),
    letterFlag('G', "NOTRACK"),   letterFlag('H', "NOMAGIC"), letterFlag('I', "TUNNEL"),
    letterFlag('J', "PRIVATE"),   letterFlag('K', "GODROOM"),
};

// Why the server could not hold a text line: empty when it can.
std::string lineRefusal(std::string_view line) {
  if (line.find('~') != std::string_view::npos) return "a ~ would end the text there";
  // A line of exactly the limit still passes; one character more is refused.
  if (line.size() > wldfile::kTextLineLimit) {
    return "the line is longer than the 509 characters the server reads of a text line";
  }
  return "";
}

// A whole number from low to high; asked again with the range when it is none.
int askWhole(WorldModule& m, std::string_view prompt, std::string_view example, int low,
             int high, int held, const std::vector<std::string>& table = {}) {
  bool refused = false;
  for (;;) {
    drawRoomHeader(m);
    m.con.locate(7, 1);
    m.con.printLine(example);
    if (refused) {
      showRefusal(m, 8,
                   "Type a whole number from " + std::to_string(low) + " to " +
                      std::to_string(high) + ".");
    }
    int row = 9;
    for (const std::string& line : table) {
      m.con.locate(row++, 1);
      m.con.printLine(line);
    }
    showKeysRow(m.con, kKeptValueHelp);
    m.con.locate(6, 1);
    const std::string answer = askKeepingLine(m, prompt, std::to_string(held));
    const std::optional<long long> value = wholeNumberOf(answer);
    if (value && *value >= low && *value <= high) return static_cast<int>(*value);
    refused = true;
  }
}

}  // namespace

std::string typeTextLines(WorldModule& m, std::string_view what, const std::string& held) {
  std::string text;
  for (bool first = true;; first = false) {
    std::string line = readLine(m.con);
    if (first && line.empty()) return held;
    if (line == "@") return text;
    std::string refusal = lineRefusal(line);
    if (refusal.empty() && wldfile::serverTextLength(text + line + "\n") >= wldfile::kTextLimit) {
      refusal = std::string(what) + " would pass the 8,191 bytes the server holds";
    }
    if (refusal.empty()) {
      text += line + "\n";
      continue;
    }
    useHighlightColor(m);
    m.con.printLine("Line not kept: " + refusal + ".");
    useDefaultColor(m);
    beepIfChosen(m);
  }
}

std::string editRoomText(WorldModule& m, std::string_view label, std::string_view what,
                         const std::string& held, bool mayBeEmpty) {
  TextEditor editor{[&m] { drawRoomHeader(m); }, std::string(label),
                    [what, mayBeEmpty](const std::string& text) -> std::string {
                      for (const std::string& line : textLines(text)) {
                        if (std::string why = lineRefusal(line); !why.empty()) return why + ".";
                      }
                      if (wldfile::serverTextLength(text) >= wldfile::kTextLimit) {
                        return std::string(what) + " would pass the 8,191 bytes the server holds.";
                      }
                      if (!mayBeEmpty && text.empty()) {
                        return "it cannot be empty: the server shows an empty one as \"(null)\".";
                      }
                      return "";
                    }};
  return editText(m, editor, held);
}

void editRoomNameKeeping(WorldModule& m, int n) {
  std::string& name = m.table[n].name;
  // A copy, because name refers into the table. The table keeps the old name until
  // askUntilAccepted has returned the new one.
  const std::string held = name;
  name = askUntilAccepted(
      m,
      [&m] {
        drawRoomHeader(m);
        drawKeptValuePrompt(m, "Example: The Mossy Landing");
      },
      [&m, &held] { return askKeepingLine(m, "Name: ", held); },
      [](const std::string& answer) -> std::string {
        // An empty answer passes this test, as it has no ~ and no length, and is caught by the
        // next one.
        if (const std::string refusal = lineRefusal(answer); !refusal.empty()) {
          return "Not kept: " + refusal + ".";
        }
        if (answer.empty()) return "It cannot be empty: the server shows an empty one as \"(null)\".";
        return "";
      });
}

void editRoomDescription(WorldModule& m, int n) {
  std::string refusal;
  if (const std::string held = m.table[n].description; !held.empty()) {
    m.table[n].description = editRoomText(m, "Description", "the description", held, false);
    return;
  }
  for (;;) {
    const std::string held = m.table[n].description;
    drawRoomHeader(m);
    m.con.locate(6, 1);
    m.con.printLine("Description:");
    m.con.printLine("Example: You stand on a landing of worn stone.  Steps lead down.");
    m.con.printLine(held.empty()
                        ? "Line by line; @ alone ends it. The server holds 8,191 bytes (a line "
                          "break is 3)."
                        : "Line by line; @ alone ends it; ENTER alone first keeps the text held.");
    showRefusal(m, 9, refusal);
    m.con.locate(10, 1);
    m.table[n].description = typeTextLines(m, "the description", held);
    if (!m.table[n].description.empty()) return;
    refusal = "It cannot be empty: the server shows an empty one as \"(null)\".";
  }
}

void editRoomFlags(WorldModule& m, RoomRecord& r) {
  m.screenTitle = kEditRoomTitle;
  // The screen starts from the flags held; what the server reserves, or has no name for,
  // stays as the file had it: the checker says so.
  r.flags = editBitvectorFrom(m, {"Room Flags:", kRoomFlagTable}, r.flags);
}

void editRoomSector(WorldModule& m, RoomRecord& r) {
  std::vector<std::string> table;
  for (int s = 0; s < wldfile::kSectors; ++s) {
    table.push_back(std::to_string(s) + "  " + std::string(wldfile::sectorName(s)));
  }
  r.sector = askWhole(m, "Sector: ", "Example: 1 (a city street)", 0, wldfile::kSectors - 1,
                      r.sector, table);
}

void editRoom(WorldModule& m, int n) {
  RoomRecord& r = m.table[n];
  r.inUse = true;
  editRoomNameKeeping(m, n);
  editRoomDescription(m, n);
  editRoomFlags(m, r);
  editRoomSector(m, r);
  editExits(m, n);
}

namespace {

void drawExtrasList(WorldModule& m, const RoomRecord& r) {
  drawRoomHeader(m);
  m.con.locate(8, 1);
  m.con.printLine("Extra Descriptions:");
  int row = 9;
  // Rows 9 to 21 show the first 13 entries. Later ones are not drawn, but editRoomExtras still
  // takes their numbers.
  for (std::size_t i = 0; i < r.extras.size() && row < 22; ++i, ++row) {
    m.con.locate(row, 1);
    m.con.print(std::to_string(i + 1) + ") ");
    useHighlightColor(m);
    m.con.print(r.extras[i].keywords.substr(0, kCols - 5));
    useDefaultColor(m);
  }
  m.con.locate(6, 1);
}

// One extra description: its keywords (blank takes it out), then its text.
// One extra description: its keywords (the ones held offered; never empty: the server crashes
// on looking at a word in a room with an empty list), then its text (ENTER alone on the first
// line keeps the text held).
void editExtra(WorldModule& m, RoomRecord& r, std::size_t i) {
  const std::string held = r.extras[i].keywords;
  const std::string keywords = askUntilAccepted(
      m,
      [&m] {
        drawRoomHeader(m);
        m.con.locate(7, 1);
        m.con.printLine("Example: steps stair");
        m.con.locate(6, 1);
      },
      [&m, &held] { return askKeepingLine(m, "Keywords: ", held); },
      [](const std::string& answer) -> std::string {
        if (answer.find_first_not_of(' ') == std::string::npos) {
          return "Keywords cannot be empty: the server crashes when a player looks at a word here.";
        }
        if (const std::string refusal = lineRefusal(answer); !refusal.empty()) {
          return "Not kept: " + refusal + ".";
        }
        return "";
      });
  r.extras[i].keywords = keywords;
  if (const std::string held = r.extras[i].description; !held.empty()) {
    r.extras[i].description =
        editRoomText(m, "Text shown by look at " + keywords.substr(0, 40), "the text", held, true);
    return;
  }
  drawRoomHeader(m);
  m.con.locate(6, 1);
  m.con.printLine("Text shown by look at " + keywords.substr(0, 50) + ":");
  m.con.printLine(r.extras[i].description.empty()
                      ? "Line by line; @ alone ends it."
                      : "Line by line; @ alone ends it; ENTER alone first keeps the text held.");
  m.con.locate(9, 1);
  r.extras[i].description = typeTextLines(m, "the text", r.extras[i].description);
}

}  // namespace

void editRoomExtras(WorldModule& m, int n) {
  RoomRecord& r = m.table[n];
  for (;;) {
    drawExtrasList(m, r);
    // A adds at once, as the object's extra descriptions do; a number or D and a number is
    // typed on from its first key.
    m.con.print("Number to edit, A to add, D and a number to delete, ENTER to end: ");
    showKeysRow(m.con, "ENTER, ESC or Q ends the extra descriptions, as they stand.");
    const std::string key = waitKey(m);
    if (key == "\r" || key == "\x1b" || key == "Q") return;
    const std::string answer = key == "A" ? key : readLineAfter(m.con, key);
    if (answer.empty()) continue;
    const bool drop = answer.front() == 'D' || answer.front() == 'd';
    const std::optional<long long> number = wholeNumberOf(drop ? answer.substr(1) : answer);
    const bool listed =
        number && *number >= 1 && *number <= static_cast<long long>(r.extras.size());
    if (answer == "A" || answer == "a") {
      r.extras.emplace_back();
      editExtra(m, r, r.extras.size() - 1);
    } else if (listed && drop) {
      r.extras.erase(r.extras.begin() + static_cast<std::ptrdiff_t>(*number - 1));
    } else if (listed) {
      editExtra(m, r, static_cast<std::size_t>(*number - 1));
    }
  }
}

}  // namespace qm
