// The header screen: the zone's number, name, room range, lifespan and reset mode, each with
// its value under its key in the field menu, each checked as typed.
#include "shell/field_menu.h"
#include "shell/shell.h"
#include "zone/editor/editor.h"
#include "zone/store/store.h"
#include "zonfile/zone.h"

namespace qm {

namespace {

// Lets the builder change the zone's header one field at a time, straight in m.zone.
// editZoneHeader first sets the zone's number from the vnum base, then builds a menu whose rows
// pair a lambda that reads a field with one that calls its editor. The editors hand their limits
// and checks to asking helpers and store the answer at once. Bottom and top are checked against
// each other, so the order in which they are changed matters.
constexpr std::string_view kTitle = ": Edit Header";
constexpr long long kHighestRoom = 32767;

std::string heading(const ZoneModule& m) { return "Zone " + std::to_string(m.zone.number); }

void editNumber(ZoneModule& m) {
  const int old = static_cast<int>(m.settings.vnumBase);
  // The limit is a whole division, 32767 / 100 = 327, so number x 100 is at most 32700, still a
  // room number.
  const int n = askZoneNumber(
      m, kTitle, heading(m),
      {"Zone number", 0, kHighestRoom / 100, {},
       "Also the vnum base: the rooms are usually number x 100 to x 100 + 99."},
      old);
  // Not a plain assignment: setZoneNumber also keeps the vnum base equal to the number and moves
  // an unchanged range, 3000 to 3099 becoming 3100 to 3199 when 30 turns to 31.
  setZoneNumber(m, n);
}

// Gives the reason for refusing the name, or an empty string to accept it.
std::string nameRefusal(const std::string& name) {
  if (name.find('~') != std::string::npos) return "A ~ would end the name there for the server.";
  if (!name.empty() && name[0] == '*') {
    return "A name that starts with * is read by the server as a comment.";
  }
  // Read as unsigned, bytes from 0x80 up pass; as signed chars they would be negative and be
  // refused as control characters.
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F) return "The name is one line, without control characters.";
  }
  // Holds for an empty name as well as for one of blanks alone.
  if (name.find_first_not_of(' ') == std::string::npos) return "The zone needs a name.";
  return "";
}

void editName(ZoneModule& m) {
  m.zone.name = askUntilAccepted(
      m,
      [&] {
        drawScreenHeader(m, kTitle);
        m.con.locate(5, 1);
        m.con.print(heading(m));
        m.con.locate(6, 1);
      },
      [&] { return askKeepingLine(m, "Name: ", m.zone.name); }, nameRefusal);
}

void editBottom(ZoneModule& m) {
  // Equal ends pass, for a zone of one room. To move 3000-3099 up to 3100-3199 the top has to go
  // first, since 3100 is above 3099.
  m.zone.bottom = askZoneNumber(
      m, kTitle, heading(m),
      {"Bottom room", 0, kHighestRoom,
       [&](long long v) {
         return v > m.zone.top ? "The bottom may not be above the top room, " +
                                     std::to_string(m.zone.top) + ": the server would not boot."
                               : std::string();
       }},
      m.zone.bottom);
}

void editTop(ZoneModule& m) {
  // Moving down, the bottom has to go first: 2999 is refused while the bottom is still 3000.
  m.zone.top = askZoneNumber(
      m, kTitle, heading(m),
      {"Top room", 0, kHighestRoom,
       [&](long long v) {
         return v < m.zone.bottom ? "The top may not be below the bottom room, " +
                                        std::to_string(m.zone.bottom) +
                                        ": the server would not boot."
                                  : std::string();
       }},
      m.zone.top);
}

void editLifespan(ZoneModule& m) {
  m.zone.lifespan = askZoneNumber(
      m, kTitle, heading(m),
      {"Lifespan in minutes", 1, kHighestRoom, {},
       "The zone resets when this many minutes have passed (as its reset mode allows)."},
      m.zone.lifespan);
}

std::string_view modeName(int mode) { return zonfile::resetModeName(mode); }

void editResetMode(ZoneModule& m) {
  std::vector<Choice> choices;
  for (int mode = 0; mode <= 2; ++mode) {
    choices.push_back({std::to_string(mode), std::string(modeName(mode))});
  }
  const int now = m.zone.resetMode;
  // The choices were added in mode order, so the index picked is the mode itself. A stored mode
  // outside 0 to 2 starts the choice at 2, but stays as it is unless something is picked.
  const auto picked = pickChoice(m, kTitle, heading(m), "When does the zone reset?", choices,
                                 now >= 0 && now <= 2 ? static_cast<std::size_t>(now) : 2);
  if (picked) m.zone.resetMode = static_cast<int>(*picked);
}

std::string modeText(int mode) {
  const std::string_view name = modeName(mode);
  return std::to_string(mode) + (name.empty() ? " (acts as 1)" : " (" + std::string(name) + ")");
}

}  // namespace

void editZoneHeader(ZoneModule& m) {
  m.zone.number = static_cast<int>(m.settings.vnumBase);
  const FieldMenu menu{
      kTitle,
      [&] { return heading(m) + ", " + std::to_string(m.zone.commands.size()) + " commands"; },
      {
          {'1', "Zone Number", [&] { return std::to_string(m.zone.number); }, [&] { editNumber(m); }},
          {'2', "Name", [&] { return m.zone.name; }, [&] { editName(m); }},
          {'3', "Bottom Room", [&] { return std::to_string(m.zone.bottom); },
           [&] { editBottom(m); }, true},
          {'4', "Top Room", [&] { return std::to_string(m.zone.top); }, [&] { editTop(m); },
           true},
          {'5', "Lifespan", [&] { return std::to_string(m.zone.lifespan) + " minutes"; },
           [&] { editLifespan(m); }},
          {'6', "Reset Mode", [&] { return modeText(m.zone.resetMode); },
           [&] { editResetMode(m); }},
      }};
  runFieldMenu(m, menu);
}

}  // namespace qm
