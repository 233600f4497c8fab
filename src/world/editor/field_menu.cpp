// The room's field menu: every field of the room shown with its value, one key a field, each
// edited through the screen E uses for it; the six exits each under a key of their own.
#include <string>

#include "shell/field_menu.h"
#include "world/editor/editor.h"

namespace qm {

namespace {

// A single line is shown whole, with or without its closing newline; further text adds the dots.
// "A hall.\n" gives "A hall." and "A hall.\nDusty.\n" gives "A hall. ...".
std::string firstLine(const std::string& text) {
  const std::size_t lf = text.find('\n');
  const std::string first = text.substr(0, lf);
  if (lf == std::string::npos || lf + 1 == text.size()) return first;
  return first + " ...";
}

std::string exitValue(const WorldModule& m, int n, int direction) {
  const wldfile::Exit* x = wldfile::exitTo(m.table[n], direction);
  if (!x) return "-";
  std::string text = x->toRoom == -1 ? std::string("nowhere") : "#" + std::to_string(x->toRoom);
  text += " " + std::string(wldfile::doorKindName(x->doorFlag));
  if (const std::string sides = exitSides(m, n, direction); !sides.empty()) text += ", " + sides;
  return text;
}

}  // namespace

void roomFieldMenu(WorldModule& m, int n) {
  RoomRecord& r = m.table[n];
  // Set before the menu opens, so the room counts as present even when no field is then changed.
  r.inUse = true;
  FieldMenu menu{kEditRoomTitle,
                 [&m, n] { return "Room#  " + std::to_string(roomVnum(m.settings.vnumBase, n)); },
                 {}};
  auto add = [&menu](char key, std::string label, std::function<std::string()> value,
                     std::function<void()> edit, bool half = false) {
    menu.fields.push_back({key, std::move(label), std::move(value), std::move(edit), half});
  };
  // The value functions read the record through a reference, so each call gives the field as it
  // then stands, edits included.
  add('1', "Name", [&r] { return r.name; }, [&m, n] { editRoomNameKeeping(m, n); });
  add('2', "Description", [&r] { return firstLine(r.description); },
      [&m, n] { editRoomDescription(m, n); });
  add('3', "Room Flags", [&r] { return roomFlagsText(r.flags); },
      [&m, &r] { editRoomFlags(m, r); });
  add('4', "Sector",
      [&r] { return std::to_string(r.sector) + " " + std::string(wldfile::sectorName(r.sector)); },
      [&m, &r] { editRoomSector(m, r); });
  // Indexed by direction, so it needs one key for each of them; 1 to 4 and B are taken by the
  // other fields.
  static constexpr char kExitKeys[] = {'5', '6', '7', '8', '9', 'A'};
  for (int d = 0; d < wldfile::kDirections; ++d) {
    std::string label = "Exit " + std::string(wldfile::directionName(d));
    // Index 5 is the first letter after "Exit ", made a capital by ASCII arithmetic: 'n' becomes
    // 'N'. This works only for names that start with a small letter.
    label[5] = static_cast<char>(label[5] - 'a' + 'A');
    // d is captured by value, since these functions are still called after the loop has ended.
    add(kExitKeys[d], label, [&m, n, d] { return exitValue(m, n, d); },
        [&m, n, d] { editExit(m, n, d); }, true);
  }
  add('B', "Extra Descriptions", [&r] { return std::to_string(r.extras.size()); },
      [&m, n] { editRoomExtras(m, n); });
  runFieldMenu(m, menu);
}

}  // namespace qm
