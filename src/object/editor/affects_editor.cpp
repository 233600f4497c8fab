#include <optional>
#include <tuple>
#include <utility>

#include "console/input.h"
#include "console/keys.h"
#include "console/keys_row.h"
#include "console/number_form.h"
#include "shell/field_menu.h"
#include "object/editor/editor.h"
#include "object/store/affects_sections.h"
#include "object/store/item_affects.h"
#include "shell/shell.h"

namespace qm {

namespace {

constexpr int kAffectsFile = 1;
constexpr int kEarlierFile = 2;
constexpr int kMaxAffects = 6;

// An add offers no value to keep, so its row 24 says how the prompts take their answers.
constexpr std::string_view kAddAffectHelp =
    "Type the number and ENTER; ENTER alone at Location Value adds none; ESC erases.";
// A on a full list: the server's boot stops at a seventh affect.
constexpr std::string_view kAffectsFull =
    "6 affects: the server takes no more. Delete one first, or change one.";

// One pass: the screen, then the two answers. False when the editor ends: by the
// builder's choice, or because the record could not be written (`written` is then false).
bool addAffect(ObjectModule& m, int pass, bool& written) {
  drawEditHeader(m);
  showReferenceTable(m, "Affects.txt");
  m.con.locate(8, 1);
  m.con.printLine("Add Affect: Choose 1-24 from table, or 0 to Quit adding affects. (6 Max)");
  if (pass > kMaxAffects) return false;
  m.con.locate(6, 1);
  const std::string location = inputText(m.con, "Location Value: ");
  if (location == "0") return false;
  m.con.locate(7, 1);
  const std::string modifier = inputText(m.con, "Modify by Value: ");
  if (modifier == "0") return false;
  written = m.files.writeLine(kAffectsFile, "A") &&
            m.files.writeLine(kAffectsFile, location + " " + modifier);
  return written;
}

// The file of this run could not be made whole, and an earlier run's file of the same name
// may still be there: the item must not go on naming affects the builder replaced.
void forgetAffects(ObjectModule& m, ObjectRecord& r) {
  r.affectsFile.clear();
  m.con.printLine("Error! No Affects kept for this item");
  pause(m);
}

// An affect of the file: its "A" line's place among the other lines, and its line of location
// and modifier.
struct AffectAt {
  std::size_t line;  // the index of its "A" in the others
};

std::vector<AffectAt> affectsIn(const AffectsSections& s) {
  std::vector<AffectAt> found;
  for (std::size_t i = 0; i + 1 < s.others.size(); ++i) {
    if (s.others[i] == "A") found.push_back({i});
  }
  return found;
}

std::pair<std::string, std::string> affectWords(const std::string& line) {
  const std::size_t start = line.find_first_not_of(' ');
  if (start == std::string::npos) return {"", ""};
  const std::size_t gap = line.find(' ', start);
  if (gap == std::string::npos) return {line.substr(start), ""};
  const std::size_t second = line.find_first_not_of(' ', gap);
  return {line.substr(start, gap - start), second == std::string::npos ? "" : line.substr(second)};
}

void drawAffectsList(ObjectModule& m, int item, const AffectsSections& s,
                     std::string_view notice = {}) {
  drawScreenHeader(m, ": Affects");
  m.con.locate(6, 1);
  m.con.print("Item# ");
  useHighlightColor(m);
  m.con.print(" " + vnumText(m.settings.vnumBase, item));
  useDefaultColor(m);
  const std::vector<AffectAt> affects = affectsIn(s);
  if (affects.empty()) {
    m.con.locate(8, 1);
    m.con.print("No affects.");
  }
  for (std::size_t n = 0; n < affects.size() && n < 12; ++n) {
    const auto [location, modifier] = affectWords(s.others[affects[n].line + 1]);
    m.con.locate(8 + static_cast<int>(n), 1);
    m.con.print(" " + std::to_string(n + 1) + ") Location ");
    useHighlightColor(m);
    m.con.print(location);
    useDefaultColor(m);
    m.con.print(", modify by ");
    useHighlightColor(m);
    m.con.print(modifier);
    useDefaultColor(m);
  }
  if (!notice.empty()) showRefusal(m, 21, notice);
  m.con.locate(23, 1);
  m.con.print("Press A to Add, 1-6 to Change one, D to Delete by number, or Q to Quit.");
  showKeysRow(m.con, "ENTER and ESC leave as Q does, the affects kept as listed.");
}

// The location and modifier of one affect, each offered as it stands: the screen E adds an
// affect on, asked again with the checker's reason. False when an add was given no location.
bool askAffect(ObjectModule& m, int item, const AffectsSections& s,
               std::optional<std::size_t> index, std::string& line) {
  const bool adding = !index;
  std::string location, modifier;
  std::tie(location, modifier) = affectWords(line);
  std::string typed;
  const auto draw = [&] {
    drawEditHeader(m);
    showReferenceTable(m, "Affects.txt");
    m.con.locate(7, 1);
    m.con.print(adding ? "Add Affect: Choose 1-24 from table (ENTER alone: add none)."
                       : "Change Affect: Choose 1-24 from table.");
    m.con.locate(6, 1);
  };
  const auto judge = [&](const std::string& candidate, std::string_view field) -> std::string {
    AffectsSections probe = s;
    if (index) {
      probe.others[*index] = candidate;
    } else {
      probe.others.push_back("A");
      probe.others.push_back(candidate);
    }
    return itemRefusal(m, item, m.table[item], field, affectsLines(probe));
  };
  const std::string_view help = adding ? kAddAffectHelp : kKeptValueHelp;
  location = askUntilAccepted(
      m, draw, [&] { return askKeepingText(m, "Location Value: ", location); },
      [&](const std::string& answer) -> std::string {
        if (adding && answer.empty()) return "";
        return judge(answer + " " + (modifier.empty() ? "0" : modifier), "affect location");
      },
      help);
  if (adding && location.empty()) return false;
  modifier = askUntilAccepted(
      m, draw, [&] { return askKeepingText(m, "Modify by Value: ", modifier); },
      [&](const std::string& answer) { return judge(location + " " + answer, "affect modifier"); },
      help);
  line = location + " " + modifier;
  return true;
}

// The number typed for an affect of the list; 0 for none.
std::size_t askAffectNumber(ObjectModule& m, std::size_t count) {
  m.con.locate(21, 1);
  const std::string answer = inputLine(m.con, "Delete number (or blank to cancel): ");
  const float n = parseNumber(answer);
  if (answer.empty() || n < 1 || n > static_cast<float>(count) || n != static_cast<int>(n)) {
    return 0;
  }
  return static_cast<std::size_t>(n);
}

}  // namespace

void editAffectsOneByOne(ObjectModule& m, int item) {
  std::vector<std::string> lines;
  drawScreenHeader(m, ": Affects");
  offerUnnamedAffectsFile(m, item);
  if (readItemAffects(m, item, kAffectsFile, lines) == AffectsRead::failed) return;
  AffectsSections sections = splitAffectsLines(lines);
  std::string_view notice;
  for (;;) {
    drawAffectsList(m, item, sections, notice);
    notice = {};
    const std::string key = waitKey(m);
    const std::vector<AffectAt> affects = affectsIn(sections);
    AffectsSections changed = sections;
    if (key == "Q" || key == keys::kEscape || key == keys::kEnter) return;
    if (key == "A") {
      if (affects.size() >= kMaxAffects) {
        notice = kAffectsFull;
        continue;
      }
      std::string line;
      if (!askAffect(m, item, sections, std::nullopt, line)) continue;
      changed.others.push_back("A");
      changed.others.push_back(line);
    } else if (key == "D") {
      const std::size_t n = askAffectNumber(m, affects.size());
      if (n == 0) continue;
      const auto at = changed.others.begin() + static_cast<std::ptrdiff_t>(affects[n - 1].line);
      changed.others.erase(at, at + 2);
    } else if (key.size() == 1 && key[0] >= '1' &&
               static_cast<std::size_t>(key[0] - '0') <= affects.size()) {
      const std::size_t at = affects[static_cast<std::size_t>(key[0] - '1')].line + 1;
      askAffect(m, item, sections, at, changed.others[at]);
    } else {
      continue;
    }
    // What is shown is what the file holds: a change that could not be written is none.
    std::string name = m.table[item].affectsFile;
    if (name.empty()) name = affectsFileName(m.settings.vnumBase, item);
    if (writeItemAffects(m, item, name, kAffectsFile, affectsLines(changed))) {
      sections = std::move(changed);
    }
  }
}

void editAffects(ObjectModule& m, int item) {
  ObjectRecord& r = m.table[item];
  // The item's extra descriptions share its affects file and outlive this run: only the
  // affects are typed anew. A file that is there and cannot be read is not replaced.
  std::vector<std::string> earlier;
  offerUnnamedAffectsFile(m, item);
  if (readItemAffects(m, item, kEarlierFile, earlier) == AffectsRead::failed) return;
  const std::vector<ExtraSection> extras = splitAffectsLines(earlier).extras;
  r.affectsFile = affectsFileName(m.settings.vnumBase, item);
  m.scratchText = m.settings.workDrive + m.settings.workPath + r.affectsFile;
  if (!m.opened(m.files.openWrite(kAffectsFile, m.scratchText))) return forgetAffects(m, r);
  m.files.setLineEnds(kAffectsFile, serverLineEnds(m.settings));
  // Held, so that a table that cannot be listed does not close the file on its way out
  // through the trap: the affects typed after it are still written.
  m.files.hold(kAffectsFile);
  bool written = true;
  for (const ExtraSection& e : extras) {
    for (const std::string& line : e) written = written && m.files.writeLine(kAffectsFile, line);
  }
  int pass = 1;
  while (written && addAffect(m, pass, written)) ++pass;
  // A failed write has been reported and its file given up; closing it is then a no-op.
  if (!m.files.close(kAffectsFile) || !written) forgetAffects(m, r);
}

}  // namespace qm
