/*
 * Judges rooms and reports, as graded diagnostics, what the server would make of them. Judge looks
 * at one room's own values; WorldJudge looks at links between rooms, zone ranges and the rooms
 * that configuration or code names. checkRoomFiles runs both, while checkRoomsAlone and
 * checkRoomLinks each run one half, the latter on the smaller records that linksOf makes. In
 * WorldJudge the order of calls counts: wholeWorld comes first, because it notes rooms that order
 * must then pass over, and the rooms follow in load order, because the highest room and the zone
 * walk carry over from room to room.
 */
#include "wldfile/checker.h"

#include <algorithm>
#include <set>
#include <string>
#include <tuple>

#include "wldfile/writer.h"
#include "worldfile/code_names.h"
#include "worldfile/scan.h"
#include "worldfile/references.h"
#include "worldfile/text_lines.h"

namespace qm::wldfile {

namespace {

// Keywords made up of blanks count as none: " \n" gives false, and so does an empty text.
bool hasWord(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) {
    return !(c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f');
  });
}

// A direction out of range is named by its number, as in "exit D7", so directionName is asked only
// for directions it has.
std::string exitField(int direction) {
  if (direction >= 0 && direction < kDirections) {
    return "exit " + std::string(directionName(direction));
  }
  return "exit D" + std::to_string(direction);
}

std::string exitField(const Exit& x) { return exitField(x.direction); }

// The exit the server keeps of a room the given way: the last of the file's exits that way.
const ExitLink* linkTo(const RoomLinks& room, int direction) {
  const ExitLink* found = nullptr;
  for (const ExitLink& x : room.exits) {
    if (x.direction == direction) found = &x;
  }
  return found;
}

std::string roomName(int vnum) { return "#" + std::to_string(vnum); }

class Judge {
 public:
  // `walked`: the loader's walk over the zone index judges the vnum, with the zone's place.
  Judge(const RoomEntry& e, std::string_view file, std::vector<Diagnostic>& out,
        bool walked = false)
      : e_(e), r_(e.room), file_(file), out_(out), walked_(walked) {}
  void run();

 private:
  void say(Grade g, int line, std::string field, std::string text) {
    out_.push_back({g, std::string(file_), line, r_.vnum, std::move(field), std::move(text)});
  }
  bool fromFile() const { return e_.line > 0; }
  int exitLine(std::size_t i) const { return i < e_.exitLines.size() ? e_.exitLines[i].line : 0; }
  int extraKeywordsLine(std::size_t i) const {
    return i < e_.extraLines.size() ? e_.extraLines[i].keywords : 0;
  }
  void vnum();
  void texts();
  void writtenText(int line, const std::string& field, const std::string& text);
  void controls(int line, const std::string& field, const std::string& text);
  void flags();
  void sector();
  void exits();
  void extras();

  const RoomEntry& e_;
  const Room& r_;
  std::string_view file_;
  std::vector<Diagnostic>& out_;
  bool walked_;
};

void Judge::vnum() {
  // The zone walk reports such a vnum itself, so judging it here too would say the same problem
  // twice.
  if (walked_) return;
  if (r_.vnum < 0) {
    say(Grade::error, e_.line, "vnum",
        "below 0, under every zone; the server stops (\"Room #" + std::to_string(r_.vnum) +
            " is below zone K.\", K the place in the zone index of the zone the room before "
            "it went to)");
  } else if (r_.vnum > kHighestVnum) {
    say(Grade::error, e_.line, "vnum",
        "above 32767, the highest vnum the server holds; it stops: \"Room " +
            std::to_string(r_.vnum) + " is outside of any zone.\"");
  }
}

// A text that is to be written: what the server would make of it once in the file (the file
// is counted as the kit writes it, with CR LF).
void Judge::writtenText(int line, const std::string& field, const std::string& text) {
  if (text.find('~') != std::string::npos) {
    say(Grade::error, line, field, "holds a ~, where the server would end the text");
  }
  std::size_t start = 0;
  // The <= lets the last line be measured even without a line break after it. For "ab\ncd" start
  // goes 0, 3, 6, and 6 is past the size of 5, which ends the loop. Only the first line that is
  // too long is reported.
  while (start <= text.size()) {
    std::size_t lf = text.find('\n', start);
    if (lf == std::string::npos) lf = text.size();
    if (lf - start > kTextLineLimit) {
      say(Grade::warning, line, field,
          "a line of it is longer than the 509 characters the server reads of a text line at "
          "once; it would break the line and lose a character");
      break;
    }
    start = lf + 1;
  }
  if (serverTextLength(text) >= kTextLimit) {
    say(Grade::error, line, field,
        "over the 8,192 bytes the server holds of one text (with the line breaks the kit "
        "writes)");
  }
}

void Judge::controls(int line, const std::string& field, const std::string& text) {
  if (auto c = worldfile::firstControlByte(text, line)) {
    say(Grade::warning, c->line, field, std::move(c->text));
  }
}

void Judge::texts() {
  // In a file's room a text counts as read once the line of the part after it is known. Without
  // this, a room that breaks off early would also be blamed for empty texts that were not reached.
  const bool nameRead = !fromFile() || e_.descriptionLine > 0;
  const bool descriptionRead = !fromFile() || e_.roomLine > 0;
  if (nameRead && r_.name.empty()) {
    say(Grade::warning, e_.nameLine, "name", "empty; the server shows players \"(null)\"");
  }
  if (descriptionRead && r_.description.empty()) {
    say(Grade::warning, e_.descriptionLine, "description",
        "empty; the server shows players \"(null)\"");
  }
  controls(e_.nameLine, "name", r_.name);
  controls(e_.descriptionLine, "description", r_.description);
  for (std::size_t i = 0; i < r_.exits.size(); ++i) {
    const Exit& x = r_.exits[i];
    const ExitLines* at = i < e_.exitLines.size() ? &e_.exitLines[i] : nullptr;
    // The exit's field is named only for a text that holds a control.
    for (const auto& [line, text, part] :
         {std::tuple{at ? at->description : 0, &x.description, " description"},
          std::tuple{at ? at->keywords : 0, &x.keywords, " keywords"}}) {
      if (auto c = worldfile::firstControlByte(*text, line)) {
        say(Grade::warning, c->line, exitField(x) + part, std::move(c->text));
      }
    }
  }
  for (std::size_t i = 0; i < r_.extras.size(); ++i) {
    const ExtraDescription& x = r_.extras[i];
    const ExtraLines* at = i < e_.extraLines.size() ? &e_.extraLines[i] : nullptr;
    controls(at ? at->keywords : 0, "extra description keywords", x.keywords);
    controls(at ? at->description : 0, "extra description", x.description);
  }
  // What follows asks whether a text would survive being put into a file, a question only for
  // rooms that are still to be written.
  if (fromFile()) return;
  writtenText(0, "name", r_.name);
  writtenText(0, "description", r_.description);
  for (const Exit& x : r_.exits) {
    writtenText(0, exitField(x) + " description", x.description);
    writtenText(0, exitField(x) + " keywords", x.keywords);
  }
  for (const ExtraDescription& x : r_.extras) {
    writtenText(0, "extra description keywords", x.keywords);
    writtenText(0, "extra description", x.description);
  }
}

void Judge::flags() {
  // With no room line the flags were not read, so their value says nothing about the file.
  if (fromFile() && e_.roomLine == 0) return;
  // Bits below kNamedFlags are ordinary and pass in silence. The letters run a to z for bits 0 to
  // 25 and A to F for 26 to 31, so bit 27 is shown as "bit 27 (B)"; from 32 up a bit has no letter
  // and only its number is given.
  for (int bit = kNamedFlags; bit < 64; ++bit) {
    if (!(r_.flags >> bit & 1)) continue;
    const std::string letter = bit < 26   ? std::string(1, char('a' + bit))
                               : bit < 32 ? std::string(1, char('A' + bit - 26))
                                          : std::string();
    const std::string which =
        "bit " + std::to_string(bit) + (letter.empty() ? "" : " (" + letter + ")");
    if (isReservedFlag(bit)) {
      say(Grade::warning, e_.roomLine, "room flags",
          which + " is " + std::string(roomFlagName(bit)) +
              ", which the server sets for itself; a file must not set it");
    } else {
      say(Grade::warning, e_.roomLine, "room flags",
          which + " has no name (0 through 15 are known); the server logs \"unknown room flag, "
                  "bit " + std::to_string(bit) + "\"");
    }
  }
}

void Judge::sector() {
  if (fromFile() && e_.roomLine == 0) return;
  if (r_.sector < 0 || r_.sector >= kSectors) {
    say(Grade::warning, e_.roomLine, "sector",
        std::to_string(r_.sector) +
            " is no sector (0 INSIDE to 9 UNDERWATER); the server shows it as UNDEFINED and "
            "reads its movement cost from outside its table");
  }
}

void Judge::exits() {
  // Each direction has three states: -1 for not seen, 0 for seen without a known line, and above 0
  // for the line it was seen on. The tests below therefore use >= 0 for "seen" and > 0 for "line
  // can be named".
  std::vector<int> seenAt(kDirections, -1);
  for (std::size_t i = 0; i < r_.exits.size(); ++i) {
    const Exit& x = r_.exits[i];
    const int line = exitLine(i);
    const std::string field = exitField(x);
    if (x.direction < 0 || x.direction >= kDirections) {
      say(Grade::error, line, field,
          "D" + std::to_string(x.direction) +
              " is no direction (D0 north to D5 down); the server writes the exit past the "
              "room's six and corrupts its memory or crashes");
      // The rest of the loop indexes seenAt and asks for names by direction, so a direction out of
      // range must not get past here.
      continue;
    }
    if (seenAt[x.direction] >= 0) {
      say(Grade::warning, line, field,
          "a second exit " + std::string(directionName(x.direction)) +
              (seenAt[x.direction] > 0 ? " (the first is on line " +
                                             std::to_string(seenAt[x.direction]) + ")"
                                       : std::string()) +
              "; the server keeps only the later one");
    }
    seenAt[x.direction] = line;
    if (i < e_.exitLines.size()) {
      // A value of 0 alone cannot tell "D0" from a D with no digit after it; the count of
      // characters used can.
      std::size_t used = 0;
      worldfile::strtolValue(e_.exitLines[i].directionText, &used);
      if (used == 0) {
        say(Grade::warning, line, field,
            quoteBytes("D" + e_.exitLines[i].directionText) +
                " has no direction digit after the D; the server reads it as D0, north");
      }
    }
    // An exit without a line record counts as whole. One that breaks off in the file has door
    // values that cannot be relied on, so the door checks leave it out.
    const bool complete = i >= e_.exitLines.size() || e_.exitLines[i].complete;
    if (!complete) continue;
    if (x.doorFlag != 0 && !isDoor(x.doorFlag)) {
      say(Grade::warning, line, field,
          "door flag " + std::to_string(x.doorFlag) +
              " is neither 0 (no door), 1 (door) nor 2 (pickproof); the server reads it as no "
              "door");
    }
    if (isDoor(x.doorFlag) && !hasWord(x.keywords)) {
      const std::string way = std::string(directionName(x.direction));
      say(Grade::warning, line, field,
          "a door without keywords: \"open " + way +
              "\" fails on the server, only a word with the direction opens it (\"open door " +
              way + "\"), and \"look " + way + "\" never says it is closed");
    }
    // A door flag read as no door is said above; its keywords follow from it.
    if (x.doorFlag == 0 && hasWord(x.keywords)) {
      say(Grade::note, line, field, "keywords on a passage, which has no door; they mean nothing");
    }
  }
}

void Judge::extras() {
  for (std::size_t i = 0; i < r_.extras.size(); ++i) {
    const bool complete = i >= e_.extraLines.size() || e_.extraLines[i].complete;
    // Empty must be tested before blank, since an empty text holds no word either: empty is the
    // error that crashes the server, while blanks alone earn just a note.
    if (complete && r_.extras[i].keywords.empty()) {
      say(Grade::error, extraKeywordsLine(i), "extra description keywords",
          "empty; the server crashes when a player looks at a word in this room");
    } else if (complete && !hasWord(r_.extras[i].keywords)) {
      say(Grade::note, extraKeywordsLine(i), "extra description keywords",
          "holds no word, so no player can look at it");
    }
  }
}

// The steps do not depend on one another. Their order is the order of the diagnostics, which the
// stable sort by line later keeps for those on the same line.
void Judge::run() {
  if (const auto procedure = worldfile::codeProcedure(worldfile::CodeKind::room, r_.vnum)) {
    say(Grade::note, e_.line, "", worldfile::codeNamedNote(worldfile::CodeKind::room, *procedure));
  }
  vnum();
  texts();
  flags();
  sector();
  exits();
  extras();
}

}  // namespace

// Follows the loader room by room. The zone reached is kept between calls and only moves forward,
// so each room must be passed once and in load order. After a stop nothing more is reported,
// because the server would not get to later rooms.
std::optional<Diagnostic> ZoneWalk::room(int vnum, const std::string& file, int line) {
  if (stopped_) return std::nullopt;
  const auto stop = [&](std::string text) {
    stopped_ = true;
    return Diagnostic{Grade::error, file, line, vnum, "vnum", std::move(text)};
  };
  const auto range = [&](const ZoneRange& z) {
    return "zone " + std::to_string(z.number) + " (" + std::to_string(z.bottom) + "-" +
           std::to_string(z.top) + ")";
  };
  if (zones_.empty()) {
    return stop("there is no zone; the server stops: \"Room " + std::to_string(vnum) +
                " is outside of any zone.\"");
  }
  // This comes before the walk moves on, so it compares with the zone the earlier rooms led to.
  // After a room in zone 200-299, a room 150 stops here even if an earlier zone covers it.
  if (vnum < zones_[zone_].bottom) {
    return stop("below " + range(zones_[zone_]) +
                (first_ ? ", the first zone of the index" : ", where the room before it went") +
                "; the server stops: \"Room #" + std::to_string(vnum) + " is below zone " +
                std::to_string(zone_) + ".\"");
  }
  first_ = false;
  while (vnum > zones_[zone_].top) {
    // When the zones run out, zone_ is left one past the last; stopped_ keeps later calls from
    // indexing with it.
    if (++zone_ >= zones_.size()) {
      return stop("above the top of the last zone; the server stops: \"Room " +
                  std::to_string(vnum) + " is outside of any zone.\"");
    }
  }
  // True only when the walk has just jumped over a gap. With zones 0-99 and 200-299, room 150
  // moves the walk to the second zone and gets this warning; a room 160 after it is then below the
  // zone already reached and stops the boot.
  if (vnum < zones_[zone_].bottom) {
    return Diagnostic{Grade::warning, file, line, vnum, "vnum",
                      "in no zone's range; the server silently gives it to " +
                          range(zones_[zone_]) + ", and a second room in this gap stops its boot"};
  }
  return std::nullopt;
}

namespace {

// Points to a room and its file without owning them, so it is valid only while the vector of files
// stays in place.
struct Where {
  const RoomFileLinks* file;
  const RoomLinks* entry;
};

std::string whereIs(const Where& w, const std::string& here) {
  return "line " + std::to_string(w.entry->line) +
         (w.file->name == here ? std::string() : " of " + w.file->name);
}

// Judges rooms against each other. It keeps references and pointers into the files it is given,
// and rooms and files are told apart by address, so that vector must neither change nor be swapped
// for a copy while the judge or its results are in use.
class WorldJudge {
 public:
  WorldJudge(const std::vector<RoomFileLinks>& files, const CheckContext& c)
      : files_(files), c_(c) {
    // Both tables take every room, repeated vnums included: rooms_ answers by number whatever the
    // order, and loaded_ keeps the order of loading for the server's kind of search.
    for (const RoomFileLinks& f : files) {
      for (const RoomLinks& e : f.rooms) {
        rooms_.emplace(e.vnum, Where{&f, &e});
        loaded_.push_back(Where{&f, &e});
      }
    }
    if (c.zones) walk_.emplace(*c.zones);
  }

  // The checks between rooms of one room of a file, in the order of its lines.
  void room(const RoomFileLinks& f, const RoomLinks& e, std::vector<Diagnostic>& out);
  // Problems of the whole world, each with the file it is said in.
  using Placed = std::vector<std::pair<const RoomFileLinks*, Diagnostic>>;
  void wholeWorld(Placed& out);
  const RoomLinks* found(int vnum) const;

 private:
  void say(std::vector<Diagnostic>& out, Grade g, const RoomFileLinks& f, int line,
           std::optional<long long> vnum, std::string field, std::string text) {
    out.push_back({g, f.name, line, vnum, std::move(field), std::move(text)});
  }
  void order(const RoomFileLinks& f, const RoomLinks& e, std::vector<Diagnostic>& out);
  void zone(const RoomFileLinks& f, const RoomLinks& e, std::vector<Diagnostic>& out);
  void exit(const RoomFileLinks& f, const RoomLinks& e, const ExitLink& x,
            std::vector<Diagnostic>& out);
  void key(const RoomFileLinks& f, const RoomLinks& e, const ExitLink& x,
           std::vector<Diagnostic>& out);
  void lookedUp(int vnum, Grade g, const std::string& what, const std::string& does,
                Placed& out);
  // Finds a room wherever it stands in the files, while found succeeds only where the server's own
  // search would. Exits are checked with this one, so a room out of order does not make the exits
  // to it look broken.
  const RoomLinks* room(int vnum) const {
    const auto it = rooms_.find(vnum);
    return it == rooms_.end() ? nullptr : it->second.entry;
  }

  const std::vector<RoomFileLinks>& files_;
  const CheckContext& c_;
  std::multimap<int, Where> rooms_;
  std::vector<Where> loaded_;  // the server's table of rooms, in the order it loads them
  std::set<const RoomLinks*> missed_;  // rooms the server looks up and, out of order, misses
  std::optional<Where> last_;  // the highest room so far, in index order
  // Set only when the context brings the zones; zone uses it untested, so room must ask first.
  std::optional<ZoneWalk> walk_;
};

void WorldJudge::order(const RoomFileLinks& f, const RoomLinks& e, std::vector<Diagnostic>& out) {
  const int vnum = e.vnum;
  // The comparison is with the highest room so far, not the one just before. After 100, 300, 150,
  // 200 both 150 and 200 are reported as coming after 300. Rooms in missed_ are passed over, since
  // lookedUp has reported them already.
  if (last_ && vnum <= last_->entry->vnum && !missed_.count(&e)) {
    const auto same = rooms_.find(vnum);
    std::string text;
    // If the table gives another room for this number, the number is used twice; if it gives this
    // very room, only its place is out of order.
    if (same->second.entry != &e) {
      text = "the vnum is taken already (on " + whereIs(same->second, f.name) +
             "); the server finds only one of them";
    } else {
      text = "comes after " + roomName(last_->entry->vnum) + " (on " + whereIs(*last_, f.name) +
             "); the server wants rooms in rising order and may not find this one";
    }
    say(out, Grade::warning, f, e.line, vnum, "vnum", std::move(text));
  }
  if (!last_ || vnum > last_->entry->vnum) last_ = Where{&f, &e};
}

void WorldJudge::zone(const RoomFileLinks& f, const RoomLinks& e, std::vector<Diagnostic>& out) {
  if (std::optional<Diagnostic> d = walk_->room(e.vnum, f.name, e.line)) {
    out.push_back(std::move(*d));
  }
}
void WorldJudge::key(const RoomFileLinks& f, const RoomLinks& e, const ExitLink& x,
                     std::vector<Diagnostic>& out) {
  // Without the table of object types nothing can be said about a key, and -1 names no object to
  // look up.
  if (!c_.objectTypes || !isDoor(x.doorFlag) || x.key == -1) return;
  const int line = x.line;
  const auto it = c_.objectTypes->find(x.key);
  if (it == c_.objectTypes->end()) {
    say(out, Grade::warning, f, line, e.vnum, exitField(x.direction),
        "key " + std::to_string(x.key) + ": " + worldfile::worldLacks("object", x.key) +
            "; nobody can unlock the door with a key");
  } else if (it->second != kKeyType) {
    say(out, Grade::warning, f, line, e.vnum, exitField(x.direction),
        "key " + std::to_string(x.key) + " is an object of type " + std::to_string(it->second) +
            ", not a KEY (18)");
  }
}

void WorldJudge::exit(const RoomFileLinks& f, const RoomLinks& e, const ExitLink& x,
                      std::vector<Diagnostic>& out) {
  const int line = x.line;
  if (!x.complete || x.direction < 0 || x.direction >= kDirections || x.toRoom == -1) return;
  // A later exit the same way replaces this one on the server.
  if (!x.kept) return;
  const RoomLinks* target = room(x.toRoom);
  const std::string field = exitField(x.direction);
  const int vnum = e.vnum;
  // How sure the message is depends on what is known. A room in worldRooms exists, so nothing is
  // said, though its exits cannot be compared. If the world's rooms are known and it is not among
  // them, that is a warning; if they are not known, it is just a note.
  if (!target) {
    if (c_.worldRooms && c_.worldRooms->count(x.toRoom)) return;
    if (c_.worldRooms || c_.wholeWorld) {
      say(out, Grade::warning, f, line, vnum, field,
          "leads to " + roomName(x.toRoom) + ", but " + worldfile::worldLacks("room", x.toRoom) +
              "; the server turns it into an exit to nowhere");
    } else {
      say(out, Grade::note, f, line, vnum, field,
          "leads to " + roomName(x.toRoom) + ": " + worldfile::notCheckable("room", x.toRoom));
    }
    return;
  }
  // A room the server stops inside says nothing sure about its other exits.
  if (!target->complete || !e.complete) return;
  // If room 10 leads north to 20, the exit south of 20 is looked up. Leading to 10 makes the pair
  // match, leading elsewhere gives the note below, and having no such exit matters only when this
  // side has a door.
  const int back = reverseDirection(x.direction);
  const ExitLink* r = linkTo(*target, back);
  const bool leadsBack = r && r->toRoom == vnum;
  const std::string there = roomName(x.toRoom) + "'s exit " + std::string(directionName(back));
  if (r && !leadsBack) {
    say(out, Grade::note, f, line, vnum, field,
        "leads to " + roomName(x.toRoom) + ", but " + there + " leads to " +
            (r->toRoom == -1 ? std::string("nowhere") : roomName(r->toRoom)) +
            ", not back here");
  }
  if (!isDoor(x.doorFlag)) return;
  if (!leadsBack) {
    // An exit back that leads elsewhere has been reported above, so only a missing one is reported
    // here.
    if (!r) {
      say(out, Grade::note, f, line, vnum, field,
          "a door on this side only: " + roomName(x.toRoom) + " has no exit " +
              std::string(directionName(back)) + ", so the door is closed on one side only");
    }
    return;
  }
  // Seen from the passage side the check has already returned for want of a door, so a mixed pair
  // is reported once, on the side with the door.
  if (!isDoor(r->doorFlag)) {
    say(out, Grade::warning, f, line, vnum, field,
        "a door whose other side, " + there +
            ", is a passage: closing the door seals that exit, which can then never be opened "
            "from there");
    return;
  }
  // A door whose two sides both are doors is judged once, from the lower room (or direction).
  if (x.toRoom < vnum || (x.toRoom == vnum && back < x.direction)) return;
  if (r->doorFlag != x.doorFlag || r->key != x.key) {
    say(out, Grade::note, f, line, vnum, field,
        "the two sides of the door differ: here " + std::string(doorKindName(x.doorFlag)) +
            " with key " + std::to_string(x.key) + ", " + there + " " +
            std::string(doorKindName(r->doorFlag)) + " with key " + std::to_string(r->key));
  }
}

// Must be called once for each room, in load order, since order and zone both move state forward
// that the next room is judged by.
void WorldJudge::room(const RoomFileLinks& f, const RoomLinks& e, std::vector<Diagnostic>& out) {
  order(f, e, out);
  if (walk_) zone(f, e, out);
  for (const ExitLink& x : e.exits) {
    exit(f, e, x, out);
    key(f, e, x, out);
  }
}

// The server's real_room: a bisection of its table of rooms in the order it loaded them, which
// finds a room only where the vnums rise around it.
const RoomLinks* WorldJudge::found(int vnum) const {
  if (loaded_.empty()) return nullptr;
  long bot = 0, top = static_cast<long>(loaded_.size()) - 1;
  for (;;) {
    // The bounds are signed because top can fall to -1 when the first room is above vnum. Then mid
    // is (0 - 1) / 2, which truncates to 0, so the index stays valid and the test of bot against
    // top ends the loop.
    const long mid = (bot + top) / 2;
    const int at = loaded_[static_cast<std::size_t>(mid)].entry->vnum;
    if (at == vnum) return loaded_[static_cast<std::size_t>(mid)].entry;
    if (bot >= top) return nullptr;
    if (at > vnum) {
      top = mid - 1;
    } else {
      bot = mid + 1;
    }
  }
}

// A room the server looks up by number and does not find: said where the builder mends it, at
// a room of that number the search misses, else where the room would stand (the first room
// above it, or the end of the last file).
void WorldJudge::lookedUp(int vnum, Grade g, const std::string& what, const std::string& does,
                          Placed& out) {
  if (found(vnum)) return;
  const std::string room = "room #" + std::to_string(vnum) + ", " + what;
  for (const Where& w : loaded_) {
    if (w.entry->vnum == vnum) {
      // Noted so that order does not warn a second time about the same room being out of place.
      missed_.insert(w.entry);
      out.push_back({w.file, {g, w.file->name, w.entry->line, vnum, "vnum",
                     room + ", is out of the rising order of the rooms: the server's search "
                            "does not find it; " + does}});
      return;
    }
  }
  for (const Where& w : loaded_) {
    if (w.entry->vnum > vnum) {
      out.push_back({w.file, {g, w.file->name, w.entry->line, std::nullopt, "",
                              "no " + room + " (it would come before this room); " + does}});
      return;
    }
  }
  const RoomFileLinks& last = files_.back();
  out.push_back({&last,
                 {g, last.name, last.endLine, std::nullopt, "",
                  worldfile::roomLackedText(vnum, what, does)}});
}

void WorldJudge::wholeWorld(Placed& out) {
  // lookedUp may fall back on the last file, so there has to be one.
  if (files_.empty()) return;
  // The rooms of the configuration and of the server's own code in force (those of a
  // builder's server source), else the stock server's.
  const worldfile::CodeNames& names = worldfile::codeNamesOrStock();
  for (const worldfile::ConfiguredRoom& r : worldfile::configuredRooms(names)) {
    lookedUp(static_cast<int>(r.vnum), r.grade, r.what, r.does, out);
  }
  for (const auto& [vnum, procedure] : names.rooms) {
    const worldfile::ConfiguredRoom r = worldfile::codeNamedRoom(vnum, procedure);
    lookedUp(static_cast<int>(r.vnum), r.grade, r.what, r.does, out);
  }
}

// Sorts only from the given index on, so the diagnostics of earlier files stay where they are.
// Being stable, it keeps the order of those that share a line.
void sortByLine(std::vector<Diagnostic>& d, std::size_t from) {
  std::stable_sort(d.begin() + static_cast<std::ptrdiff_t>(from), d.end(),
                   [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
}

}  // namespace

std::vector<Diagnostic> checkRoom(const RoomEntry& entry, std::string_view file) {
  std::vector<Diagnostic> out;
  Judge(entry, file, out).run();
  return out;
}

// A bare room has no line numbers, so it is judged as one to be written, and its texts also get
// the checks for ~, line length and total size.
std::vector<Diagnostic> checkRoom(const Room& room, std::string_view file) {
  RoomEntry e;
  e.room = room;
  e.complete = true;
  return checkRoom(e, file);
}

// The entries are marked complete and get no line records, so the checks treat every exit and
// extra in them as whole.
RoomFile roomsAsFile(const std::vector<Room>& rooms, std::string name) {
  RoomFile f;
  f.name = std::move(name);
  for (const Room& r : rooms) {
    RoomEntry& e = f.entries.emplace_back();
    e.room = r;
    e.complete = true;
  }
  return f;
}

// Copies just what the checks between rooms need and leaves the texts behind. Rooms come out in
// the order of the entries, one for one; checkRoomFiles relies on this when it uses one index for
// both.
RoomFileLinks linksOf(const RoomFile& file) {
  RoomFileLinks links;
  links.name = file.name;
  links.endLine = file.endLine;
  links.rooms.reserve(file.entries.size());
  for (const RoomEntry& e : file.entries) {
    RoomLinks& r = links.rooms.emplace_back();
    r.vnum = e.room.vnum;
    r.line = e.line;
    r.complete = e.complete;
    r.exits.reserve(e.room.exits.size());
    for (std::size_t i = 0; i < e.room.exits.size(); ++i) {
      const Exit& x = e.room.exits[i];
      // The last value, kept, compares addresses: it is true only for the exit that exitTo picks
      // for that direction. This works because x is a reference into the same room; a copy would
      // never match.
      r.exits.push_back({x.direction, x.toRoom, x.doorFlag, x.key,
                         i < e.exitLines.size() ? e.exitLines[i].line : 0,
                         i >= e.exitLines.size() || e.exitLines[i].complete,
                         exitTo(e.room, x.direction) == &x});
    }
  }
  return links;
}

// Begins with the problems the reader found and leaves the result unsorted. zonesKnown should be
// true only if a zone walk judges the vnums elsewhere, as it switches off their check here.
std::vector<Diagnostic> checkRoomsAlone(const RoomFile& file, bool zonesKnown) {
  std::vector<Diagnostic> out = file.problems;
  for (const RoomEntry& e : file.entries) Judge(e, file.name, out, zonesKnown).run();
  return out;
}

// Gives only the diagnostics between rooms; neither the reader's problems nor those of single
// rooms are in the result.
std::vector<Diagnostic> checkRoomLinks(const std::vector<RoomFileLinks>& files,
                                       const CheckContext& context) {
  std::vector<Diagnostic> out;
  WorldJudge judge(files, context);
  WorldJudge::Placed whole;
  if (context.wholeWorld) judge.wholeWorld(whole);
  for (const RoomFileLinks& f : files) {
    const std::size_t from = out.size();
    for (const RoomLinks& e : f.rooms) judge.room(f, e, out);
    // Each whole-world problem belongs to one file, so it is moved out once and sorted in with
    // that file's others.
    for (auto& [in, d] : whole) {
      if (in == &f) out.push_back(std::move(d));
    }
    sortByLine(out, from);
  }
  return out;
}

std::vector<Diagnostic> checkRoomFiles(const std::vector<RoomFile>& files,
                                       const CheckContext& context) {
  std::vector<Diagnostic> out;
  std::vector<RoomFileLinks> links;
  links.reserve(files.size());
  for (const RoomFile& f : files) links.push_back(linksOf(f));
  // Built only after links is filled, since it keeps pointers into that vector and a later growth
  // would leave them dangling.
  WorldJudge judge(links, context);
  WorldJudge::Placed whole;
  if (context.wholeWorld) judge.wholeWorld(whole);
  for (std::size_t k = 0; k < files.size(); ++k) {
    const RoomFile& f = files[k];
    const std::size_t from = out.size();
    out.insert(out.end(), f.problems.begin(), f.problems.end());
    for (std::size_t r = 0; r < f.entries.size(); ++r) {
      Judge(f.entries[r], f.name, out, context.zones.has_value()).run();
      judge.room(links[k], links[k].rooms[r], out);
    }
    for (auto& [in, d] : whole) {
      // The placed problems point into links, not into files, so the address to compare with is
      // that of the links record.
      if (in == &links[k]) out.push_back(std::move(d));
    }
    sortByLine(out, from);
  }
  return out;
}

std::vector<Diagnostic> checkRoomFile(const RoomFile& file, const CheckContext& context) {
  return checkRoomFiles({file}, context);
}

// Warnings and notes do not count, and an empty list has no errors.
bool hasErrors(const std::vector<Diagnostic>& diagnostics) {
  return std::any_of(diagnostics.begin(), diagnostics.end(),
                     [](const Diagnostic& d) { return d.grade == Grade::error; });
}

}  // namespace qm::wldfile
