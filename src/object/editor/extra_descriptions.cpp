// The item's extra descriptions: the texts a player reads with "look at" one of their
// keywords. They live in the item's affects file, before its affects, and every change is
// written there at once.
#include <string>
#include <vector>

#include "console/input.h"
#include "console/keys_row.h"
#include "console/number_form.h"
#include "console/screen.h"
#include "object/editor/editor.h"
#include "object/store/affects_sections.h"
#include "object/store/item_affects.h"
#include "shell/field_menu.h"
#include "shell/report.h"
#include "shell/shell.h"
#include "shell/text_editor.h"

namespace qm {

namespace {

constexpr int kAffectsFile = 1;
constexpr int kFirstListRow = 8;
constexpr int kListRows = 12;  // rows 8 to 19; row 20 counts the rest, row 21 asks
constexpr const char* kTitle = ": Extra Descriptions";
constexpr const char* kTildeRefused =
    "A ~ would end the text there for the server: type the line without it.";

void drawHeader(ObjectModule& m) {
  m.screenTitle = kTitle;
  drawTitleBar(m);
}

// At most `columns` characters of the text as the screen shows them, so that a long line
// stays on its row.
std::string fitted(const std::string& text, std::size_t columns) {
  const std::u32string shown = decodeForScreen(text);
  std::string out;
  for (std::size_t i = 0; i < shown.size() && i < columns; ++i) out += utf8(shown[i]);
  return out;
}

void drawEntry(ObjectModule& m, int row, int number, const ExtraSection& section) {
  const std::vector<std::string> text = sectionText(section);
  std::string label = numberText(static_cast<float>(number)) + ") ";
  if (label.size() < 5) label.insert(0, 5 - label.size(), ' ');
  const std::string keywords = fitted(sectionKeywords(section), kCols - label.size());
  const std::size_t room = kCols - label.size() - decodeForScreen(keywords).size();
  m.con.locate(row, 1);
  m.con.print(label);
  useHighlightColor(m);
  m.con.print(keywords);
  useDefaultColor(m);
  if (!text.empty() && room > 2) m.con.print(fitted(": " + text.front(), room));
}

void drawList(ObjectModule& m, int item, const std::vector<ExtraSection>& extras) {
  drawHeader(m);
  m.con.locate(6, 1);
  m.con.print("Item# ");
  useHighlightColor(m);
  printNumber(m, vnumOf(m.settings.vnumBase, item));
  m.con.printLine();
  useDefaultColor(m);
  if (extras.empty()) {
    m.con.locate(kFirstListRow, 1);
    m.con.printLine("No extra descriptions.");
  }
  const int count = static_cast<int>(extras.size());
  for (int n = 1; n <= count && n <= kListRows; ++n) {
    drawEntry(m, kFirstListRow + n - 1, n, extras[static_cast<std::size_t>(n - 1)]);
  }
  if (count > kListRows) {
    m.con.locate(kFirstListRow + kListRows, 1);
    const std::string first = std::to_string(kListRows + 1);
    m.con.printLine("... and " + std::to_string(count - kListRows) + " more, numbered " + first +
                    (count == kListRows + 1 ? "" : " to " + std::to_string(count)) + ".");
  }
  m.con.locate(23, 1);
  m.con.printLine("Press A to Add, D to Delete by number, or Q to Quit.");
  m.con.locate(24, 1);
  m.con.print("V to View one whole, E to Edit one (its keywords, its text), by number.");
  showKeysRow(m.con, "ENTER and ESC do nothing here; Q returns to the browser.", kKeysRow + 1);
}

// A line typed at the cursor; one holding a "~" is refused and asked again.
std::string askLine(ObjectModule& m, const std::string& prompt) {
  for (;;) {
    std::string line = inputLine(m.con, prompt);
    if (line.find('~') == std::string::npos) return line;
    m.con.printLine(kTildeRefused);
  }
}

// The text, line by line, until a line holding only "@".
std::vector<std::string> askText(ObjectModule& m) {
  m.con.printLine("Type the text line by line; a line holding only @ ends it.");
  std::vector<std::string> text;
  for (;;) {
    std::string line = askLine(m, "");
    if (line == "@") return text;
    std::vector<std::string> longer = text;
    longer.push_back(line);
    if (textBytes(longer) >= kMaxTextBytes) {
      m.con.printLine("The text is as long as the server takes: end it with @.");
      continue;
    }
    text = std::move(longer);
  }
}

// A new extra description; false when the builder gave no keywords.
bool askExtraDescription(ObjectModule& m, ExtraSection& section) {
  drawHeader(m);
  m.con.locate(7, 1);
  m.con.printLine("Example: sign wooden");
  m.con.locate(6, 1);
  const std::string keywords = askLine(m, "Keywords (or blank to cancel): ");
  if (keywords.empty()) return false;
  // The example stays in view above the text.
  if (m.con.screen().row() == 7) m.con.locate(8, 1);
  section = extraSection(keywords, askText(m));
  return true;
}

// The number typed, when it names one of the extra descriptions; 0 otherwise.
std::size_t askNumber(ObjectModule& m, std::size_t count, const std::string& what = "Delete") {
  m.con.locate(21, 1);
  const std::string answer = inputLine(m.con, what + " number (or blank to cancel): ");
  const float n = parseNumber(answer);
  if (answer.empty() || n < 1 || n > static_cast<float>(count) || n != static_cast<int>(n)) {
    if (!answer.empty()) {
      m.con.printLine("There is no extra description " + answer + ".");
      pause(m);
    }
    return 0;
  }
  return static_cast<std::size_t>(n);
}

// The whole of one extra description, a screen at a time: its keywords, then its text.
void viewExtraDescription(ObjectModule& m, const ExtraSection& section) {
  std::vector<ReportLine> lines;
  lines.push_back({"", "Keywords: " + sectionKeywords(section)});
  lines.push_back({"", ""});
  for (const std::string& line : sectionText(section)) lines.push_back({"", line});
  m.screenTitle = kTitle;
  showReport(m, lines);
}

// The keywords offered (ENTER keeps them), then the text held in the line editor: a change
// that would put a ~ in a line, or pass what the server takes, is not made. False when the
// keywords were emptied (nothing changes).
bool editExtraDescription(ObjectModule& m, int item, ExtraSection& section) {
  drawHeader(m);
  drawKeptValuePrompt(m, "Example: sign wooden");
  std::string keywords;
  for (;;) {
    keywords = askKeepingLine(m, "Keywords: ", sectionKeywords(section));
    if (keywords.find('~') == std::string::npos) break;
    m.con.printLine(kTildeRefused);
  }
  if (keywords.empty()) return false;
  const TextEditor editor{[&m, item] {
                            drawHeader(m);
                            m.con.locate(5, 1);
                            m.con.print("Item# ");
                            useHighlightColor(m);
                            printNumber(m, vnumOf(m.settings.vnumBase, item));
                            useDefaultColor(m);
                          },
                          fittedText("Text of " + keywords, kCols - 12),
                          [](const std::string& text) -> std::string {
                            const std::vector<std::string> lines = textLines(text);
                            for (const std::string& line : lines) {
                              if (line.find('~') != std::string::npos) {
                                return "a ~ would end the text there for the server.";
                              }
                            }
                            if (textBytes(lines) >= kMaxTextBytes)
                              return "the text would pass what the server takes.";
                            return "";
                          }};
  const std::string text = editText(m, editor, joinedLines(sectionText(section)));
  section = extraSection(keywords, textLines(text));
  return true;
}

bool save(ObjectModule& m, int item, const AffectsSections& sections) {
  std::string name = m.table[item].affectsFile;
  // An item that had no affects file gets the one editing its affects would give it.
  if (name.empty()) name = affectsFileName(m.settings.vnumBase, item);
  return writeItemAffects(m, item, name, kAffectsFile, affectsLines(sections));
}

}  // namespace

void editExtraDescriptions(ObjectModule& m, int item) {
  std::vector<std::string> lines;
  drawHeader(m);
  offerUnnamedAffectsFile(m, item);
  // A file that is there and cannot be read is never written over.
  if (readItemAffects(m, item, kAffectsFile, lines) == AffectsRead::failed) return;
  AffectsSections sections = splitAffectsLines(lines);
  for (;;) {
    drawList(m, item, sections.extras);
    const std::string key = waitKey(m);
    AffectsSections changed = sections;
    if (key == "A") {
      ExtraSection section;
      if (!askExtraDescription(m, section)) continue;
      changed.extras.push_back(std::move(section));
    } else if (key == "D") {
      const std::size_t n = askNumber(m, sections.extras.size());
      if (n == 0) continue;
      changed.extras.erase(changed.extras.begin() + static_cast<std::ptrdiff_t>(n - 1));
    } else if (key == "V" || key == "E") {
      const std::size_t n = askNumber(m, sections.extras.size(), key == "V" ? "View" : "Edit");
      if (n == 0) continue;
      if (key == "V") {
        viewExtraDescription(m, sections.extras[n - 1]);
        continue;
      }
      if (!editExtraDescription(m, item, changed.extras[n - 1])) continue;
    } else if (key == "Q") {
      return;
    } else {
      continue;
    }
    // What is shown is what the file holds: a change that could not be written is none.
    if (save(m, item, changed)) sections = std::move(changed);
  }
}

}  // namespace qm
