// Weight, cost and rent: three numbers, one screen each, stored in the number-to-text
// form with its leading blank; a whole number keeps every digit.
#include <string>

#include "console/input.h"
#include "console/number_form.h"
#include "object/editor/editor.h"
#include "shell/field_menu.h"

namespace qm {

namespace {

struct NumberScreen {
  std::string_view example;
  std::string_view prompt;
  std::string ObjectRecord::*field;
  std::string_view checked;  // the field as the checker names it
};

constexpr NumberScreen kScreens[] = {
    {"Example: 15 (Beats me...CM Docs said 15 for a shield...)", "Weight: ", &ObjectRecord::weight,
     "weight"},
    {"Example: 5000", "Cost (in gold): ", &ObjectRecord::cost, "cost"},
    {"Example: 5000", "Rent Per Day (in gold): ", &ObjectRecord::rentPerDay, "rent"},
};

void drawScreen(ObjectModule& m, const NumberScreen& s) {
  drawEditHeader(m);
  m.con.locate(7, 1);
  m.con.printLine(s.example);
  m.con.locate(6, 1);
}

// The prompt on row 6, its example below it on row 7; the answer replaces the field.
void askNumber(ObjectModule& m, const NumberScreen& s, std::string& field) {
  drawScreen(m, s);
  field = typedNumberText(inputLine(m.con, std::string(s.prompt) + "? "));
}

}  // namespace

void editWeightCostRent(ObjectModule& m, int item) {
  ObjectRecord& r = m.table[item];
  for (const NumberScreen& s : kScreens) askNumber(m, s, r.*s.field);
}

void editWeightCostRentField(ObjectModule& m, int item, int which) {
  const NumberScreen& s = kScreens[which];
  std::string& field = m.table[item].*s.field;
  // The field is offered as the builder reads it, without the number form's blank.
  const std::string shown = !field.empty() && field.front() == ' ' ? field.substr(1) : field;
  std::string typed;
  field = askUntilAccepted(
      m, [&] { drawScreen(m, s); },
      [&] {
        typed = askKeepingText(m, s.prompt, shown);
        return typed == shown ? field : typedNumberText(typed);
      },
      [&](const std::string& answer) -> std::string {
        if (answer == field) return "";
        ObjectRecord probe = m.table[item];
        probe.*s.field = judgedNumberText(typed, answer);
        return itemRefusal(m, item, probe, s.checked);
      });
}

}  // namespace qm
