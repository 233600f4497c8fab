// The zone editor, over the zone store, the zone-file library, the shell and the console
// model (the module's top calls into it): the command list, the screens that ask a command
// field by field, the header screen and the view of one room's commands.
#pragma once

#include <array>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zone/store/zone_module.h"
#include "zonfile/writer.h"

namespace qm {

// A command as the list says it: "Load mobile 3000 (the wizard), at most 1, in room 3001
// (The Temple Of Midgaard)"; one that waits on the command before it (its if-flag set) is
// indented under it: "  equip it with 3022 (a long sword): wielded, at most 10".
std::string commandSentence(const zonfile::Command& c, const zonfile::Names& names);

// The main menu's E: the command list, a page at a time, with its keys; Q leaves it.
void browseCommands(ZoneModule& m);
// The list's rows as they stand for a first command shown: one text a row.
std::vector<std::string> commandListRows(ZoneModule& m, int first);
inline constexpr int kListRows = 16;  // rows 6 to 21

// Asks every field of a command, one screen each; the command is changed only when every
// field was answered (ESC at a pick-list gives it up and returns false). A fresh command, or
// one whose kind changes, is offered the sound if-flag: yes for G, E and P, which act on what
// the command before them loaded, no for the others.
bool askCommand(ZoneModule& m, zonfile::Command& c, bool fresh, std::string_view heading);
// The numbers a command of that kind starts from when it was another kind before (or is new
// after one of another kind): the zone's first vnum, at most 1 for M, O and P and 100 for G
// and E, the room of the command `near` when it names one.
std::array<int, 3> usualArguments(const ZoneModule& m, char letter, const zonfile::Command& near);

// The header: the zone's number (the vnum base), name, bottom and top room, lifespan and
// reset mode, each under its key with its value, each checked as typed.
void editZoneHeader(ZoneModule& m);

// What loads in one room, and what follows each of its M (the G, E and P that go to the
// mobile), as the view shows them.
std::vector<std::string> roomCommandLines(const zonfile::Zone& zone, int room,
                                          const zonfile::Names& names);
// The view itself: the room asked (its vnum offered from the marked command), then the lines
// a page at a time.
void showRoomCommands(ZoneModule& m);

// One whole number asked on a screen of its own under `heading`, the current value offered,
// until it is from low to high and `judge` (when given) takes it.
struct ZoneNumberAsk {
  std::string_view prompt;
  long long low;
  long long high;
  // Says why a number in range is refused; "" accepts it.
  std::function<std::string(long long)> judge = {};
  std::string_view help = {};  // shown on row 7
};
int askZoneNumber(ZoneModule& m, std::string_view title, std::string_view heading,
                  const ZoneNumberAsk& f, int current);
// The number an answer is when it is a whole number (blanks around it allowed), else none.
std::optional<long long> wholeNumber(std::string_view answer);

// A choice from a list of names, one key each, on a screen of its own (`title`) under
// `heading`: the place of the choice, or nothing at ESC. ENTER alone keeps `current`.
struct Choice {
  std::string key;  // "1", "M"
  std::string label;
};
std::optional<std::size_t> pickChoice(ZoneModule& m, std::string_view title,
                                      std::string_view heading, std::string_view prompt,
                                      const std::vector<Choice>& choices, std::size_t current);

}  // namespace qm
