// The screens that ask one command, a field a screen: its kind, whether it waits on the
// command before it, and its numbers, each checked as typed; the vnums also against the world
// files known, and the positions, directions and door states picked by name.
#include <cctype>
#include <charconv>

#include "console/keys.h"
#include "console/keys_row.h"
#include "shell/field_menu.h"
#include "shell/shell.h"
#include "worldfile/references.h"
#include "zone/editor/editor.h"
#include "zone/store/store.h"

namespace qm {

using zonfile::Command;

namespace {

constexpr std::string_view kTitle = ": Edit Command";
constexpr int kChoiceRow = 10;
// Bounds the "at most" count as well as the vnums, so an accepted answer always fits an int.
constexpr long long kHighestVnum = 32767;

// Each redraw of a question starts here: the title bar, then the heading on row 5, cut to 80
// columns. Rows 6 and below are left to the caller.
void drawHeading(ZoneModule& m, std::string_view title, std::string_view heading) {
  m.screenTitle = std::string(title);
  drawTitleBar(m);
  m.con.locate(5, 1);
  m.con.print(fittedText(heading, 80));
}

}  // namespace

// Drops the spaces around the text, then wants all the rest to be one number: " 12 " gives 12,
// while "12a", "1 2", "+5", an empty text and a number too large for long long give nothing.
std::optional<long long> wholeNumber(std::string_view s) {
  while (s.starts_with(' ')) s.remove_prefix(1);
  while (s.ends_with(' ')) s.remove_suffix(1);
  long long v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

namespace {

// A vnum of a kind the files known hold is refused once when they do not hold it: typed
// again, it stands (the entry may be one not compiled yet).
std::function<std::string(long long)> knownVnum(ZoneModule& m, char kind, long long& refused) {
  // The function returned keeps references to the module and to the caller's refused, so it must
  // not outlive either. It remembers only the last number refused: typing 500, 501 and 500 again,
  // all unknown, is refused three times, while 500 twice in a row stands.
  return [&m, kind, &refused](long long v) -> std::string {
    const zonfile::WorldFacts& w = knownWorld(m);
    const int vnum = static_cast<int>(v);
    // A kind with no list loaded accepts every number, since nothing is known to hold against it.
    // For a room, -1 passes as nowhere; whether it may be typed at all is decided by the low
    // bound.
    const bool known = kind == 'm' ? (!w.mobiles || w.mobile(vnum))
                       : kind == 'o' ? (!w.objects || w.object(vnum))
                                     : (!w.rooms || w.room(vnum) || vnum == -1);
    if (known || refused == v) return "";
    refused = v;
    const char* noun = kind == 'm' ? "mobile" : kind == 'o' ? "object" : "room";
    std::string said = w.wholeWorld ? worldfile::worldLacks(noun, v)
                                    : std::string("no world file known holds ") + noun + " " +
                                          std::to_string(v);
    said[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(said[0])));
    return said + ": ENTER types it again to keep it.";
  };
}

int askVnum(ZoneModule& m, std::string_view heading, std::string_view prompt, char kind,
            int current, long long low = 0) {
  // Lies below both low bounds in use, 0 and -1, so no first answer can match it and slip past the
  // check.
  long long refused = -2;
  const std::string_view help = kind == 'r' && low == -1
                                    ? "A room vnum, or -1 for nowhere (the object counts all "
                                      "the same)."
                                    : "";
  return askZoneNumber(m, kTitle, heading,
                       {prompt, low, kHighestVnum, knownVnum(m, kind, refused), help}, current);
}

int askMax(ZoneModule& m, std::string_view heading, int current) {
  // The current count is raised to at least 1 so that the number offered is within range: a stored
  // 0 would otherwise be refused when ENTER keeps it.
  return askZoneNumber(m, kTitle, heading,
                   {"At most how many in the whole game", 1, kHighestVnum, {},
                    "The command loads one only while fewer exist, players' items included."},
                   std::max(current, 1));
}

std::optional<std::size_t> pickNumbered(ZoneModule& m, std::string_view heading,
                                        std::string_view prompt, int count,
                                        std::string_view (*name)(int), int current,
                                        const std::function<std::string(int)>& note = {}) {
  // Keys run 0 to 9 and then by letter, so entry 10 gets A and entry 17 gets H. The index picked
  // is itself the number the command stores.
  std::vector<Choice> choices;
  for (int i = 0; i < count; ++i) {
    std::string label(name(i));
    if (note) label += note(i);
    choices.push_back({i < 10 ? std::to_string(i) : std::string(1, static_cast<char>('A' + i - 10)),
                       label});
  }
  // pickChoice reads the current entry without a bounds check, so a stored number outside the list
  // falls back to the first entry.
  const std::size_t at = current >= 0 && current < count ? static_cast<std::size_t>(current) : 0;
  return pickChoice(m, kTitle, heading, prompt, choices, at);
}

// What is known of a room's exit, after the direction's name.
std::string exitNote(ZoneModule& m, int room, int direction) {
  // A room that is not known gets no note at all, because "(no exit)" would claim something about
  // it. The direction indexes the exits directly and must be one of the numbered directions.
  const zonfile::RoomFacts* r = knownWorld(m).room(room);
  if (!r) return "";
  const auto& e = r->exits[static_cast<std::size_t>(direction)];
  if (!e) return " (no exit)";
  return std::string(e->door ? " (a door to " : " (a passage to ") + std::to_string(e->toRoom) +
         ")";
}

// The key's first character is stored as the command's letter. A kind added here also needs its
// case in askArguments, which otherwise returns false and drops the edit, and its starting numbers
// in usualArguments.
const std::vector<Choice> kKinds = {
    {"M", "M  load a mobile into a room"},
    {"O", "O  load an object into a room"},
    {"G", "G  give an object to the mobile loaded last"},
    {"E", "E  equip the mobile loaded last with an object"},
    {"P", "P  put an object into a container"},
    {"D", "D  set the state of a door"},
    {"R", "R  remove an object lying in a room"},
};
// The order counts: askCommand takes index 0 as yes.
const std::vector<Choice> kYesNo = {
    {"Y", "Y  yes: it waits on the command before it"},
    {"N", "N  no: it runs whatever happened before it"},
};

std::string_view doorState(int s) { return zonfile::doorStateName(s); }
std::string_view direction(int d) { return zonfile::directionName(d); }
std::string_view wear(int p) { return zonfile::wearPositionName(p); }

// Where a mobile wears an object by its wear flags (a light by its type): the first position
// the server lets it be worn at; the one offered when none fits.
int wearPositionFor(ZoneModule& m, int object, int offered) {
  const zonfile::ObjectFacts* o = knownWorld(m).object(object);
  if (!o) return offered;
  if (o->type == zonfile::kItemLight) return 0;
  for (int p = 0; p < zonfile::kWearPositions; ++p) {
    // Positions without a wear flag of their own are passed over. With wear 8, where only bit 3 is
    // set, the answer is the first position whose bit is 3.
    const std::optional<int> bit = zonfile::wearBitFor(p);
    if (bit && ((o->wear >> *bit) & 1)) return p;
  }
  return offered;
}

// Returns false when a picked list is given up with ESC or the letter is unknown; the numbers
// typed before that are already stored in d, so the caller must pass a copy.
bool askArguments(ZoneModule& m, Command& d, std::string_view h, bool objectOffered) {
  // These names refer to the elements of d.args, so each assignment below changes the command
  // itself.
  auto& [a1, a2, a3] = d.args;
  switch (d.letter) {
    case 'M':
      a1 = askVnum(m, h, "Mobile vnum", 'm', a1);
      a2 = askMax(m, h, a2);
      a3 = askVnum(m, h, "Into room vnum", 'r', a3);
      return true;
    case 'O':
      a1 = askVnum(m, h, "Object vnum", 'o', a1);
      a2 = askMax(m, h, a2);
      a3 = askVnum(m, h, "Into room vnum", 'r', a3, -1);
      return true;
    case 'G':
      a1 = askVnum(m, h, "Object vnum", 'o', a1);
      a2 = askMax(m, h, a2);
      // This kind has no third number to ask, so one left from before is cleared.
      a3 = 0;
      return true;
    case 'E': {
      // Kept to tell whether the object changes: retyping the same vnum while editing leaves the
      // wear position as it was stored.
      const int before = a1;
      a1 = askVnum(m, h, "Object vnum", 'o', a1);
      a2 = askMax(m, h, a2);
      // A new object, or one just picked, is worn where its wear flags say.
      if (objectOffered || a1 != before) a3 = wearPositionFor(m, a1, a3);
      const auto at = pickNumbered(m, h, "Where does the mobile wear it?", zonfile::kWearPositions,
                                   wear, a3);
      if (!at) return false;
      a3 = static_cast<int>(*at);
      return true;
    }
    case 'P':
      a1 = askVnum(m, h, "Object vnum", 'o', a1);
      a2 = askMax(m, h, a2);
      a3 = askVnum(m, h, "Into container vnum", 'o', a3);
      return true;
    case 'D': {
      a1 = askVnum(m, h, "Room vnum", 'r', a1);
      const int room = a1;
      const auto way = pickNumbered(m, h, "Which way is the door?", zonfile::kDirections,
                                    direction, a2, [&](int dir) { return exitNote(m, room, dir); });
      if (!way) return false;
      a2 = static_cast<int>(*way);
      const auto state = pickNumbered(m, h, "What state is the door set to?", 3, doorState, a3);
      if (!state) return false;
      a3 = static_cast<int>(*state);
      return true;
    }
    case 'R':
      a1 = askVnum(m, h, "Room vnum", 'r', a1);
      a2 = askVnum(m, h, "Object vnum", 'o', a2);
      a3 = 0;
      return true;
  }
  return false;
}

}  // namespace

std::array<int, 3> usualArguments(const ZoneModule& m, char letter, const Command& near) {
  // The zone's first vnum: a base of 30 gives 3000, and an unset one gives 0.
  const int first = m.settings.vnumBase > 0 ? static_cast<int>(m.settings.vnumBase) * 100 : 0;
  // The room of the command it stands by, when it names one.
  int room = m.zone.bottom;
  // The room sits in a different place by kind: third for M and O, first for D and R. The other
  // kinds name no room, so the zone's bottom room stands.
  if (near.letter == 'M' || near.letter == 'O') room = near.args[2];
  if (near.letter == 'D' || near.letter == 'R') room = near.args[0];
  // The stock zones give and equip at most 100, so that an item is never lost for good;
  // a mobile or an object in a room is loaded once.
  switch (letter) {
    case 'M':
    case 'O':
      return {first, 1, room};
    case 'G':
      return {first, 100, 0};
    case 'E':
      return {first, 100, 0};
    case 'P':
      // Beside a command that loads an object, that object is offered as the container: next to an
      // O of 3010 in a zone of base 30, this gives 3000, 1, 3010.
      return {first, 1, near.letter == 'O' ? near.args[0] : first};
    case 'D':
      return {room, 0, 0};
    case 'R':
      return {room, first, 0};
  }
  return {first, 1, room};
}

int askZoneNumber(ZoneModule& m, std::string_view title, std::string_view heading,
                  const ZoneNumberAsk& f, int current) {
  // A refused answer is offered the next time round: ENTER alone types it again.
  std::string offered = std::to_string(current);
  const std::string answer = askUntilAccepted(
      m,
      [&] {
        drawHeading(m, title, heading);
        if (!f.help.empty()) {
          m.con.locate(7, 1);
          m.con.print(fittedText(f.help, 80));
        }
        // Comes last because the prompt is asked where the cursor stands, above the help on row 7.
        m.con.locate(6, 1);
      },
      [&] { return askKeepingText(m, f.prompt, offered); },
      [&](const std::string& typed) -> std::string {
        // The order is parse, range, then judge, so the judge sees only numbers within range;
        // knownVnum relies on that when it narrows the value to int.
        const std::optional<long long> v = wholeNumber(typed);
        const std::string range =
            "a whole number from " + std::to_string(f.low) + " to " + std::to_string(f.high);
        std::string refusal;
        if (!v) {
          refusal = "Type " + range + ".";
        } else if (*v < f.low || *v > f.high) {
          refusal = std::to_string(*v) + " is not " + range + ".";
        } else if (f.judge) {
          refusal = f.judge(*v);
        }
        // This is what lets ENTER confirm an unknown vnum: 3055 refused once is offered again, and
        // the same number comes back to knownVnum as a repeat.
        if (!refusal.empty()) offered = typed;
        return refusal;
      });
  // The accepted text has already parsed and passed the range test, so the number is there to
  // take.
  return static_cast<int>(*wholeNumber(answer));
}

// Returns the index chosen, or nothing on ESC. The list must not be empty and current must be an
// index in it. A key that matches nothing redraws the screen with a refusal.
std::optional<std::size_t> pickChoice(ZoneModule& m, std::string_view title,
                                      std::string_view heading, std::string_view prompt,
                                      const std::vector<Choice>& choices, std::size_t current) {
  std::string refusal;
  for (;;) {
    drawHeading(m, title, heading);
    m.con.locate(6, 1);
    m.con.print(fittedText(prompt, 80));
    m.con.locate(7, 1);
    m.con.print("Press its key; ENTER keeps " + choices[current].key + "; ESC gives up.");
    showRefusal(m, 8, refusal);
    // More than fit in one column go in two.
    const bool twoColumns = choices.size() > 12;
    // Rounded up so the left column takes the odd one: 13 choices stand as 7 and 6, and index 8
    // lands on the second row of the right column.
    const std::size_t perColumn = twoColumns ? (choices.size() + 1) / 2 : choices.size();
    for (std::size_t i = 0; i < choices.size(); ++i) {
      const int row = kChoiceRow + static_cast<int>(i % perColumn);
      const int col = i < perColumn ? 1 : 41;
      m.con.locate(row, col);
      if (i == current) useHighlightColor(m);
      // Labels that already begin with their key are printed as they are; others get it put in
      // front, so that each row shows what to press.
      const std::string label = choices[i].label.starts_with(choices[i].key)
                                    ? choices[i].label
                                    : choices[i].key + "  " + choices[i].label;
      // At 39 characters the left column ends before column 41, where the right one begins.
      m.con.print(fittedText(label, twoColumns ? 39 : 79));
      if (i == current) useDefaultColor(m);
    }
    showKeysRow(m.con, "ENTER keeps the choice marked; ESC gives the command up.");
    const std::string key = waitKey(m);
    if (key == keys::kEnter) return current;
    if (key == keys::kEscape) return std::nullopt;
    for (std::size_t i = 0; i < choices.size(); ++i) {
      if (choices[i].key == key) return i;
    }
    refusal = "No such choice: press one of the keys shown, ENTER or ESC.";
  }
}

bool askCommand(ZoneModule& m, Command& c, bool fresh, std::string_view heading) {
  // All the answers go into a copy, so giving up at any screen leaves the caller's command
  // untouched.
  Command d = c;
  std::size_t kind = 0;
  while (kind < kKinds.size() && kKinds[kind].key[0] != d.letter) ++kind;
  const auto picked = pickChoice(m, kTitle, heading, "Which kind of command?", kKinds,
                                 kind < kKinds.size() ? kind : 0);
  if (!picked) return false;
  d.letter = kKinds[*picked].key[0];
  const bool sound = zonfile::dependsOnPrevious(d.letter);
  // A new command or a changed kind is offered what suits its kind; an unchanged kind is offered
  // the flag it already has.
  const bool offered = fresh || d.letter != c.letter ? sound : c.ifFlag != 0;
  const auto waits = pickChoice(m, kTitle, heading, "Only if the command before it succeeded?", kYesNo,
                                offered ? 0 : 1);
  if (!waits) return false;
  d.ifFlag = *waits == 0 ? 1 : 0;
  // Another kind's numbers mean nothing to this one: it starts from its own usual ones.
  const bool ownNumbers = d.letter != c.letter;
  // c still holds the old command here and serves as the neighbour: an M into room 3001 turned
  // into an O is offered room 3001 again.
  if (ownNumbers) d.args = usualArguments(m, d.letter, c);
  // The last argument says the object was only offered, not chosen, so the wear position is worked
  // out afresh even when ENTER keeps the object.
  if (!askArguments(m, d, heading, fresh || ownNumbers)) return false;
  c = d;
  return true;
}

}  // namespace qm
