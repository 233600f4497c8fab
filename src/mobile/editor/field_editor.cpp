// The mobile's field screens in their fixed order, and its texts: each asked on row 6 with
// an example on row 7, and asked again, with the reason on row 8, when the server could not
// load what was typed.
#include <optional>
#include <string>

#include "console/input.h"
#include "mobfile/checker.h"
#include "mobile/editor/editor.h"
#include "shell/field_menu.h"
#include "shell/shell.h"
#include "shell/text_editor.h"

namespace qm {

namespace {

constexpr int kMostDetailLines = 40;

// What the server's loader would refuse in a text of the mobile: the checker's word on it,
// or nothing. `named` puts the field's name before it.
std::string textRefusal(const MobileModule& m, int n, mobfile::Field field, bool named = true) {
  const mobfile::Mobile mobile = fileMobile(m.table[n], mobileVnum(m.settings.vnumBase, n));
  for (const mobfile::Diagnostic& d : mobfile::checkMobile(mobile)) {
    if (d.grade == mobfile::Grade::error && d.field == mobfile::fieldName(field)) {
      return named ? d.field + ": " + d.text : d.text;
    }
  }
  return "";
}

struct TextScreen {
  std::string_view prompt;
  std::string_view example;
  std::string MobileRecord::*text;
  mobfile::Field field;
  bool oneAnswer;  // read as the input of one answer, not the whole line
};

constexpr TextScreen kTextScreens[] = {
    {"Alias List: ", "Example: baker fat", &MobileRecord::aliasList, mobfile::Field::aliasList,
     true},
    {"Short Description: ", "Example: the baker", &MobileRecord::shortDescription,
     mobfile::Field::shortDescription, false},
    {"Long Description: ", "Example: The baker looks at you calmly.",
     &MobileRecord::longDescription, mobfile::Field::longDescription, false},
};

void askText(MobileModule& m, int n, const TextScreen& s) {
  std::string& text = m.table[n].*s.text;
  std::string refusal;
  do {
    drawMobileHeader(m);
    m.con.locate(7, 1);
    m.con.printLine(s.example);
    showRefusal(m, 8, refusal);
    m.con.locate(6, 1);
    text = s.oneAnswer ? inputText(m.con, s.prompt) : inputLine(m.con, s.prompt);
    refusal = textRefusal(m, n, s.field);
  } while (!refusal.empty());
}

// The detailed description typed line by line from the first line given, until a line
// holding only @ or the 40th line.
void typeDetailLines(MobileModule& m, int n, const std::string* first = nullptr) {
  std::string& text = m.table[n].detailedDescription;
  text.clear();
  for (int lines = 0; lines < kMostDetailLines;) {
    std::string line = first ? *first : readLine(m.con);
    first = nullptr;
    if (line == "@") return;
    const std::size_t before = text.size();
    text += line + "\n";
    if (std::string refusal = textRefusal(m, n, mobfile::Field::detailedDescription, false);
        !refusal.empty()) {
      text.resize(before);
      useHighlightColor(m);
      m.con.printLine("Line not kept: " + refusal);
      useDefaultColor(m);
      beepIfChosen(m);
      continue;
    }
    ++lines;
  }
}

int linesIn(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  return lines + (text.empty() || text.back() == '\n' ? 0 : 1);
}

void drawTextScreen(MobileModule& m, const TextScreen& s) {
  drawMobileHeader(m);
  m.con.locate(7, 1);
  m.con.printLine(s.example);
  m.con.locate(6, 1);
}

void drawDetailScreen(MobileModule& m) {
  drawMobileHeader(m);
  m.con.locate(7, 1);
  m.con.printLine("Example: A fat, nice looking baker.");
  m.con.printLine("Type it line by line; a line holding only @ ends it (at most 40 lines).");
  m.con.locate(6, 1);
  m.con.printLine("Detailed Description:");
  m.con.locate(10, 1);
}

}  // namespace

void editMobileTexts(MobileModule& m, int n) {
  // A text the mobile holds is offered (ENTER alone keeps it); a new one is typed.
  for (std::size_t i = 0; i < std::size(kTextScreens); ++i) {
    if ((m.table[n].*kTextScreens[i].text).empty()) {
      askText(m, n, kTextScreens[i]);
    } else {
      editMobileTextKeeping(m, n, static_cast<int>(i));
    }
  }
}

// The lines go into the field as they are typed, from row 10 down; a line the server could
// not take is taken out again, and the builder types it anew below the reason.
void editDetailedDescription(MobileModule& m, int n) {
  if (!m.table[n].detailedDescription.empty()) return editDetailedDescriptionKeeping(m, n);
  drawDetailScreen(m);
  typeDetailLines(m, n);
}

// A description held goes to the line editor; the server's refusals and the 40 lines hold
// for every change made there.
void editDetailedDescriptionKeeping(MobileModule& m, int n) {
  std::string& text = m.table[n].detailedDescription;
  if (text.empty()) {
    // None held: ENTER alone on the first line keeps it so.
    drawDetailScreen(m);
    const std::string line = readLine(m.con);
    if (!line.empty()) typeDetailLines(m, n, &line);
    return;
  }
  TextEditor editor{[&m] { drawMobileHeader(m); }, "Detailed Description",
                    [&m, n](const std::string& changed) -> std::string {
                      if (linesIn(changed) > kMostDetailLines) {
                        return "the description holds at most 40 lines.";
                      }
                      MobileRecord probe = m.table[n];
                      probe.detailedDescription = changed;
                      return mobileRefusal(m, n, probe, mobfile::Field::detailedDescription);
                    }};
  text = editText(m, editor, text);
}

void editMobileTextKeeping(MobileModule& m, int n, int which) {
  const TextScreen& s = kTextScreens[which];
  std::string& text = m.table[n].*s.text;
  text = askUntilAccepted(
      m, [&] { drawTextScreen(m, s); },
      [&] {
        return s.oneAnswer ? askKeepingText(m, s.prompt, text) : askKeepingLine(m, s.prompt, text);
      },
      [&](const std::string& answer) -> std::string {
        if (answer == text) return "";
        MobileRecord probe = m.table[n];
        probe.*s.text = answer;
        return mobileRefusal(m, n, probe, s.field);
      });
}

std::string mobileRefusal(const MobileModule& m, int n, const MobileRecord& probe,
                          mobfile::Field field) {
  const mobfile::Mobile mobile = fileMobile(probe, mobileVnum(m.settings.vnumBase, n));
  for (const mobfile::Diagnostic& d : mobfile::checkMobile(mobile)) {
    if (d.grade != mobfile::Grade::note && d.field == mobfile::fieldName(field)) {
      return worldfile::message(d);
    }
  }
  return "";
}

void editMobile(MobileModule& m, int n) {
  MobileRecord& r = m.table[n];
  const bool present = r.inUse;
  r.inUse = true;
  editMobileTexts(m, n);
  // A mobile already present has its fields offered, as the field menu offers them (an empty
  // detailed description kept by ENTER alone); a new one's are typed anew.
  if (present) {
    editDetailedDescriptionKeeping(m, n);
    editActionFlagsKeeping(m, r);
    editAffectFlagsKeeping(m, r);
    editMobileNumbersKeeping(m, n);
    editAbilitiesKeeping(m, n);
    return;
  }
  editDetailedDescription(m, n);
  editActionFlags(m, r);
  editAffectFlags(m, r);
  editMobileNumbers(m, r);
  editAbilities(m, r);
}

}  // namespace qm
