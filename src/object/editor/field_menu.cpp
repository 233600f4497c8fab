// The item's field menu: every field of the item shown with its value, one key a field, each
// field edited through the screens E uses with its value offered; and what the server would
// make of an answer, judged by the object-file checker on the item as it would be compiled.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/count_words.h"
#include "console/number_form.h"
#include "object/editor/editor.h"
#include "object/store/affects_sections.h"
#include "object/store/item_affects.h"
#include "object/store/store.h"
#include "objfile/checker.h"
#include "objfile/reader.h"
#include "shell/field_menu.h"

namespace qm {

namespace {

constexpr int kAffectsFile = 1;
// A bound on the passes of itemRefusal. Each further pass needs one more of the 14 listed fields
// to have been made harmless, so the passes run out by themselves before 20.
constexpr int kMostChecks = 20;

// A field of the record as the checker names it, and a value the server takes without a
// word, put in its place when another field's error would stop the reading before the one
// judged.
struct CheckedField {
  std::string_view name;
  std::string ObjectRecord::*field;
  std::string_view harmless;
};

// The names are compared as prefixes of a diagnostic's field. itemRefusal also uses the harmless
// value as a mark: a field that already holds it is not replaced again.
constexpr CheckedField kCheckedFields[] = {
    {"alias list", &ObjectRecord::aliasList, "x"},
    {"short description", &ObjectRecord::shortDescription, "x"},
    {"long description", &ObjectRecord::longDescription, "x"},
    {"action description", &ObjectRecord::actionDescription, ""},
    {"type", &ObjectRecord::typeFlag, "12"},
    {"extra flags", &ObjectRecord::extraFlags, "0"},
    {"wear flags", &ObjectRecord::wearFlags, "0"},
    {"value 0", &ObjectRecord::value0, "0"},
    {"value 1", &ObjectRecord::value1, "0"},
    {"value 2", &ObjectRecord::value2, "0"},
    {"value 3", &ObjectRecord::value3, "0"},
    {"weight", &ObjectRecord::weight, "0"},
    {"cost", &ObjectRecord::cost, "0"},
    {"rent", &ObjectRecord::rentPerDay, "0"},
};

// True when the diagnostic's field begins with the name, so text after the name does not matter:
// "value 1" is matched by "value 1" and by anything longer that starts so, but not by "value 0".
// An empty name would match every diagnostic.
bool names(std::string_view diagnosticField, std::string_view field) {
  return diagnosticField.starts_with(field);
}

// Builds an object file of this one entry in memory, each line ended in CR LF and the end line
// last, then reads and checks it. The item in the table is not touched.
std::vector<objfile::Diagnostic> checkProbe(const ObjectModule& m, int item,
                                            const ObjectRecord& probe,
                                            const std::vector<std::string>& sections) {
  objfile::EntryFields entry = entryFields(probe, m.settings.vnumBase, item);
  entry.sections = sections;
  std::string bytes;
  for (const std::string& line : objfile::entryLines(entry)) bytes += line + "\r\n";
  bytes += std::string(objfile::kEndLine) + "\r\n";
  return objfile::checkObjectFile(objfile::readObjectFile(bytes, ""));
}

// An affects file's count of a kind of section.
struct Counts {
  int affects = 0;
  int extras = 0;
};

// Any outcome but a successful read leaves both counts at 0. An affect is counted by its line
// holding exactly "A"; extra descriptions are already separated by the split.
Counts countSections(ObjectModule& m, int item) {
  std::vector<std::string> lines;
  if (readItemAffects(m, item, kAffectsFile, lines) != AffectsRead::read) return {};
  const AffectsSections s = splitAffectsLines(lines);
  Counts c;
  c.extras = static_cast<int>(s.extras.size());
  for (const std::string& line : s.others) c.affects += line == "A" ? 1 : 0;
  return c;
}

FieldMenu objectMenu(ObjectModule& m, int item, Counts& counts) {
  ObjectRecord& r = m.table[item];
  auto text = [&r](std::string ObjectRecord::*f) { return [&r, f] { return r.*f; }; };
  auto number = [&r](std::string ObjectRecord::*f) {
    return [&r, f] { return !(r.*f).empty() && (r.*f).front() == ' ' ? (r.*f).substr(1) : r.*f; };
  };
  FieldMenu menu{kEditObjectTitle,
                 [&m, item] { return "Item#  " + vnumText(m.settings.vnumBase, item); },
                 {}};
  auto add = [&menu](char key, std::string label, std::function<std::string()> value,
                     std::function<void()> edit, bool half = false,
                     std::function<std::string()> note = {}) {
    menu.fields.push_back({key, std::move(label), std::move(value), std::move(edit), half,
                           std::move(note)});
  };
  add('1', "Alias List", text(&ObjectRecord::aliasList), [&m, item] { editItemText(m, item, 0); });
  add('2', "Short Description", text(&ObjectRecord::shortDescription),
      [&m, item] { editItemText(m, item, 1); });
  add('3', "Long Description", text(&ObjectRecord::longDescription),
      [&m, item] { editItemText(m, item, 2); });
  add('4', "Action Description", text(&ObjectRecord::actionDescription),
      [&m, item] { editItemText(m, item, 3); });
  add('5', "Type Flag", [&r] {
        const std::string name = typeName(r.typeFlag);
        return name.empty() ? r.typeFlag : name + " (" + r.typeFlag + ")";
      },
      [&m, item] { chooseItemTypeKeeping(m, item); });
  add('6', "Extra Effects Bitvector",
      [&r] { return itemFlagsText(r.extraFlags, false); },
      [&m, item] { editItemFlagsKeeping(m, item, false); });
  add('7', "Wear BitVector",
      [&r] { return itemFlagsText(r.wearFlags, true); },
      [&m, item] { editItemFlagsKeeping(m, item, true); });
  const char valueKeys[] = {'8', '9', 'A', 'B'};
  std::string ObjectRecord::*values[] = {&ObjectRecord::value0, &ObjectRecord::value1,
                                         &ObjectRecord::value2, &ObjectRecord::value3};
  for (int v = 0; v < 4; ++v) {
    add(valueKeys[v], "Value " + std::to_string(v), text(values[v]),
        [&m, item, v] { editTypeValue(m, item, v); }, false,
        [&r, v] { return typeValueLabel(r.typeFlag, v); });
  }
  add('C', "Weight", number(&ObjectRecord::weight),
      [&m, item] { editWeightCostRentField(m, item, 0); }, true);
  add('D', "Cost", number(&ObjectRecord::cost), [&m, item] { editWeightCostRentField(m, item, 1); },
      true);
  add('E', "Rent Per Day", number(&ObjectRecord::rentPerDay),
      [&m, item] { editWeightCostRentField(m, item, 2); }, true);
  add('F', "Affects", [&counts] { return countOf(counts.affects, "affect", "affects"); },
      [&m, item] { editAffectsOneByOne(m, item); }, true);
  add('G', "Extra Descriptions",
      [&counts] { return countOf(counts.extras, "extra description", "extra descriptions"); },
      [&m, item] { editExtraDescriptions(m, item); });
  return menu;
}

}  // namespace

// Returns the checker's message on `field`, or an empty string when the answer can stand. If cost
// is judged while the type is in error, the first pass may report only the type; it becomes "12"
// in the copy, and the next pass can reach the cost.
std::string itemRefusal(const ObjectModule& m, int item, const ObjectRecord& probe,
                        std::string_view field, const std::vector<std::string>& sections) {
  ObjectRecord p = probe;
  for (int tries = 0; tries < kMostChecks; ++tries) {
    bool stopped = false;
    for (const objfile::Diagnostic& d : checkProbe(m, item, p, sections)) {
      if (d.grade == objfile::Grade::note) continue;
      // Warnings on the judged field refuse the answer as errors do; only notes are let through.
      if (names(d.field, field)) return objfile::message(d);
      if (d.grade != objfile::Grade::error) continue;
      // Another field stops the reading: judged with that one harmless, the answer gets
      // its own verdict.
      for (const CheckedField& f : kCheckedFields) {
        // The judged field is never replaced, as that would hide its own verdict. Skipping fields
        // already harmless makes each repeated pass differ from the last.
        if (names(d.field, f.name) && !names(field, f.name) && p.*f.field != f.harmless) {
          p.*f.field = f.harmless;
          stopped = true;
        }
      }
    }
    // Nothing was replaced, so another pass would report the same; what remains does not concern
    // the judged field.
    if (!stopped) return "";
  }
  return "";
}

// Gives the checker the number as typed when it lies outside the 32-bit range: 3000000000 is
// judged with all its digits, after a blank if the stored form has one, and a negative number goes
// without. Anything else, including text that is no whole number, is judged as stored.
std::string judgedNumberText(std::string_view typed, const std::string& stored) {
  const std::optional<long long> n = wholeNumberOf(typed);
  if (!n || (*n >= INT32_MIN && *n <= INT32_MAX)) return stored;
  return (*n >= 0 && stored.starts_with(' ') ? " " : "") + std::to_string(*n);
}

void objectFieldMenu(ObjectModule& m, int item) {
  Counts counts = countSections(m, item);
  FieldMenu menu = objectMenu(m, item, counts);
  // The counts come from the affects file, read again after each field's screens.
  // An empty item becomes present once a field of it is changed, as E makes it present.
  for (MenuField& f : menu.fields) {
    // The capture copies the field's own edit before the assignment replaces it, so the wrapper
    // calls the original and not itself.
    f.edit = [&m, item, &counts, edit = f.edit] {
      // A full copy, since the edit changes the record in place; comparing afterwards tells a kept
      // value from a changed one.
      const ObjectRecord before = m.table[item];
      edit();
      if (m.table[item] != before && m.table[item].inUse == 0) m.table[item].inUse = 1;
      // Assigned into the same object the menu's functions refer to, so the next display shows the
      // new counts.
      counts = countSections(m, item);
    };
  }
  runFieldMenu(m, menu);
}

}  // namespace qm
