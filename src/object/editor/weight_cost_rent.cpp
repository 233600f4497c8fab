// Weight, cost and rent: three numbers, one screen each, stored in the number-to-text
// form with its leading blank.
#include <string>

#include "console/input.h"
#include "console/number_form.h"
#include "object/editor/editor.h"

namespace qm {

namespace {

// The prompt on row 6, its example below it on row 7; the answer replaces the field.
void askNumber(ObjectModule& m, const std::string& example, const std::string& prompt,
               std::string& field) {
  drawEditHeader(m);
  m.con.locate(7, 1);
  m.con.printLine(example);
  m.con.locate(6, 1);
  field = numberText(inputNumber(m.con, prompt));
}

}  // namespace

void editWeightCostRent(ObjectModule& m, int item) {
  ObjectRecord& r = m.table[item];
  askNumber(m, "Example: 15 (Beats me...CM Docs said 15 for a shield...)", "Weight: ", r.weight);
  askNumber(m, "Example: 5000", "Cost (in gold): ", r.cost);
  askNumber(m, "Example: 5000", "Rent Per Day (in gold): ", r.rentPerDay);
}

}  // namespace qm
