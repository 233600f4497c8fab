#include "wldfile/checker.h"

#include <algorithm>
#include <string>

#include "wldfile/writer.h"
#include "worldfile/references.h"
#include "worldfile/text_lines.h"

namespace qm::wldfile {

namespace {

bool hasWord(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) {
    return !(c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f');
  });
}

std::string exitField(const Exit& x) {
  if (x.direction >= 0 && x.direction < kDirections) {
    return "exit " + std::string(directionName(x.direction));
  }
  return "exit D" + std::to_string(x.direction);
}

std::string roomName(int vnum) { return "#" + std::to_string(vnum); }

class Judge {
 public:
  Judge(const RoomEntry& e, std::string_view file, std::vector<Diagnostic>& out)
      : e_(e), r_(e.room), file_(file), out_(out) {}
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
};

void Judge::vnum() {
  if (r_.vnum < 0) {
    say(Grade::error, e_.line, "vnum",
        "below 0, under every zone; the server stops: \"Room #" + std::to_string(r_.vnum) +
            " is below zone 0.\"");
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
    controls(at ? at->description : 0, exitField(x) + " description", x.description);
    controls(at ? at->keywords : 0, exitField(x) + " keywords", x.keywords);
  }
  for (std::size_t i = 0; i < r_.extras.size(); ++i) {
    const ExtraDescription& x = r_.extras[i];
    const ExtraLines* at = i < e_.extraLines.size() ? &e_.extraLines[i] : nullptr;
    controls(at ? at->keywords : 0, "extra description keywords", x.keywords);
    controls(at ? at->description : 0, "extra description", x.description);
  }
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
  if (fromFile() && e_.roomLine == 0) return;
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
    const bool complete = i >= e_.exitLines.size() || e_.exitLines[i].complete;
    if (!complete) continue;
    if (x.doorFlag != 0 && !isDoor(x.doorFlag)) {
      say(Grade::warning, line, field,
          "door flag " + std::to_string(x.doorFlag) +
              " is neither 0 (no door), 1 (door) nor 2 (pickproof); the server reads it as no "
              "door");
    }
    if (isDoor(x.doorFlag) && !hasWord(x.keywords)) {
      say(Grade::warning, line, field,
          "a door without keywords: \"open door\" and \"open " +
              std::string(directionName(x.direction)) + "\" both fail on the server");
    }
    if (!isDoor(x.doorFlag) && hasWord(x.keywords)) {
      say(Grade::note, line, field, "keywords on a passage, which has no door; they mean nothing");
    }
  }
}

void Judge::extras() {
  for (std::size_t i = 0; i < r_.extras.size(); ++i) {
    const bool complete = i >= e_.extraLines.size() || e_.extraLines[i].complete;
    if (complete && r_.extras[i].keywords.empty()) {
      say(Grade::error, extraKeywordsLine(i), "extra description keywords",
          "empty; the server crashes when a player looks at a word in this room");
    } else if (complete && !hasWord(r_.extras[i].keywords)) {
      say(Grade::note, extraKeywordsLine(i), "extra description keywords",
          "holds no word, so no player can look at it");
    }
  }
}

void Judge::run() {
  vnum();
  texts();
  flags();
  sector();
  exits();
  extras();
}

struct Where {
  const RoomFile* file;
  const RoomEntry* entry;
};

std::string whereIs(const Where& w, const std::string& here) {
  return "line " + std::to_string(w.entry->line) +
         (w.file->name == here ? std::string() : " of " + w.file->name);
}

class WorldJudge {
 public:
  WorldJudge(const std::vector<RoomFile>& files, const CheckContext& c) : files_(files), c_(c) {
    for (const RoomFile& f : files) {
      for (const RoomEntry& e : f.entries) rooms_.emplace(e.room.vnum, Where{&f, &e});
    }
  }

  void file(const RoomFile& f, std::vector<Diagnostic>& out);
  void wholeWorld(std::vector<Diagnostic>& out);

 private:
  void say(std::vector<Diagnostic>& out, Grade g, const RoomFile& f, int line,
           std::optional<long long> vnum, std::string field, std::string text) {
    out.push_back({g, f.name, line, vnum, std::move(field), std::move(text)});
  }
  void order(const RoomFile& f, const RoomEntry& e, std::vector<Diagnostic>& out);
  void zone(const RoomFile& f, const RoomEntry& e, std::vector<Diagnostic>& out);
  void exit(const RoomFile& f, const RoomEntry& e, std::size_t i, std::vector<Diagnostic>& out);
  void key(const RoomFile& f, const RoomEntry& e, std::size_t i, std::vector<Diagnostic>& out);
  const RoomEntry* room(int vnum) const {
    const auto it = rooms_.find(vnum);
    return it == rooms_.end() ? nullptr : it->second.entry;
  }

  const std::vector<RoomFile>& files_;
  const CheckContext& c_;
  std::multimap<int, Where> rooms_;
  std::optional<Where> last_;  // the highest room so far, in index order
  std::size_t zone_ = 0;       // where the server's walk over the zones stands
  bool zonesEnded_ = false;
};

void WorldJudge::order(const RoomFile& f, const RoomEntry& e, std::vector<Diagnostic>& out) {
  const int vnum = e.room.vnum;
  if (last_ && vnum <= last_->entry->room.vnum) {
    const auto same = rooms_.find(vnum);
    std::string text;
    if (same->second.entry != &e) {
      text = "the vnum is taken already (on " + whereIs(same->second, f.name) +
             "); the server finds only one of them";
    } else {
      text = "comes after " + roomName(last_->entry->room.vnum) + " (on " +
             whereIs(*last_, f.name) +
             "); the server wants rooms in rising order and may not find this one";
    }
    say(out, Grade::warning, f, e.line, vnum, "vnum", std::move(text));
  }
  if (!last_ || vnum > last_->entry->room.vnum) last_ = Where{&f, &e};
}

// The server gives each room to a zone by walking the zone index forward only.
void WorldJudge::zone(const RoomFile& f, const RoomEntry& e, std::vector<Diagnostic>& out) {
  const std::vector<ZoneRange>& zones = *c_.zones;
  const int vnum = e.room.vnum;
  if (zonesEnded_ || vnum < 0 || vnum > kHighestVnum) return;
  if (zones.empty()) {
    say(out, Grade::error, f, e.line, vnum, "vnum",
        "there is no zone; the server stops: \"Room " + std::to_string(vnum) +
            " is outside of any zone.\"");
    zonesEnded_ = true;
    return;
  }
  if (vnum < zones[zone_].bottom) {
    say(out, Grade::error, f, e.line, vnum, "vnum",
        "below zone " + std::to_string(zones[zone_].number) + " (" +
            std::to_string(zones[zone_].bottom) + "-" + std::to_string(zones[zone_].top) +
            "), where the room before it went; the server stops: \"Room #" +
            std::to_string(vnum) + " is below zone " + std::to_string(zone_) + ".\"");
    return;
  }
  while (vnum > zones[zone_].top) {
    if (++zone_ >= zones.size()) {
      say(out, Grade::error, f, e.line, vnum, "vnum",
          "above the top of the last zone; the server stops: \"Room " + std::to_string(vnum) +
              " is outside of any zone.\"");
      zonesEnded_ = true;
      return;
    }
  }
  if (vnum < zones[zone_].bottom) {
    say(out, Grade::warning, f, e.line, vnum, "vnum",
        "in no zone's range; the server silently gives it to zone " +
            std::to_string(zones[zone_].number) + " (" + std::to_string(zones[zone_].bottom) +
            "-" + std::to_string(zones[zone_].top) +
            "), and a second room in this gap stops its boot");
  }
}

void WorldJudge::key(const RoomFile& f, const RoomEntry& e, std::size_t i,
                     std::vector<Diagnostic>& out) {
  const Exit& x = e.room.exits[i];
  if (!c_.objectTypes || !isDoor(x.doorFlag) || x.key == -1) return;
  const int line = i < e.exitLines.size() ? e.exitLines[i].line : 0;
  const auto it = c_.objectTypes->find(x.key);
  if (it == c_.objectTypes->end()) {
    say(out, Grade::warning, f, line, e.room.vnum, exitField(x),
        "key " + std::to_string(x.key) + ": " + worldfile::worldLacks("object", x.key) +
            "; nobody can unlock the door with a key");
  } else if (it->second != kKeyType) {
    say(out, Grade::warning, f, line, e.room.vnum, exitField(x),
        "key " + std::to_string(x.key) + " is an object of type " + std::to_string(it->second) +
            ", not a KEY (18)");
  }
}

void WorldJudge::exit(const RoomFile& f, const RoomEntry& e, std::size_t i,
                      std::vector<Diagnostic>& out) {
  const Exit& x = e.room.exits[i];
  const int line = i < e.exitLines.size() ? e.exitLines[i].line : 0;
  const bool complete = i >= e.exitLines.size() || e.exitLines[i].complete;
  if (!complete || x.direction < 0 || x.direction >= kDirections || x.toRoom == -1) return;
  // A later exit the same way replaces this one on the server.
  if (exitTo(e.room, x.direction) != &x) return;
  const RoomEntry* target = room(x.toRoom);
  const std::string field = exitField(x);
  const int vnum = e.room.vnum;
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
  const int back = reverseDirection(x.direction);
  const Exit* r = exitTo(target->room, back);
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
    if (!r) {
      say(out, Grade::note, f, line, vnum, field,
          "a door on this side only: " + roomName(x.toRoom) + " has no exit " +
              std::string(directionName(back)) + ", so the door is closed on one side only");
    }
    return;
  }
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

void WorldJudge::file(const RoomFile& f, std::vector<Diagnostic>& out) {
  for (const RoomEntry& e : f.entries) {
    Judge(e, f.name, out).run();
    order(f, e, out);
    if (c_.zones) zone(f, e, out);
    for (std::size_t i = 0; i < e.room.exits.size(); ++i) {
      exit(f, e, i, out);
      key(f, e, i, out);
    }
  }
}

void WorldJudge::wholeWorld(std::vector<Diagnostic>& out) {
  if (files_.empty()) return;
  const RoomFile& f = files_.front();
  const auto missing = [&](int vnum, Grade g, std::string text) {
    if (!room(vnum)) out.push_back({g, f.name, 0, std::nullopt, "", std::move(text)});
  };
  missing(3001, Grade::error,
          "no room #3001, the mortal start room; the server stops: \"Mortal start room does not "
          "exist. Change in config.c.\"");
  missing(1204, Grade::warning,
          "no room #1204, the immortal start room; the server logs it and uses the mortal start "
          "room");
  missing(1202, Grade::warning,
          "no room #1202, the frozen start room; the server logs it and uses the mortal start "
          "room");
  for (const auto& [vnum, what] :
       {std::pair{3063, "donation room"}, std::pair{3030, "dump"}, std::pair{3031, "pet shop"}}) {
    missing(vnum, Grade::warning,
            "no room #" + std::to_string(vnum) + ", the " + what +
                " the server's own code names; it logs that it cannot give that room's special "
                "procedure to a room that does not exist");
  }
}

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

std::vector<Diagnostic> checkRoom(const Room& room, std::string_view file) {
  RoomEntry e;
  e.room = room;
  e.complete = true;
  return checkRoom(e, file);
}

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

std::vector<Diagnostic> checkRoomFiles(const std::vector<RoomFile>& files,
                                       const CheckContext& context) {
  std::vector<Diagnostic> out;
  WorldJudge judge(files, context);
  for (const RoomFile& f : files) {
    const std::size_t from = out.size();
    out.insert(out.end(), f.problems.begin(), f.problems.end());
    judge.file(f, out);
    sortByLine(out, from);
  }
  if (context.wholeWorld) judge.wholeWorld(out);
  return out;
}

std::vector<Diagnostic> checkRoomFile(const RoomFile& file, const CheckContext& context) {
  return checkRoomFiles({file}, context);
}

bool hasErrors(const std::vector<Diagnostic>& diagnostics) {
  return std::any_of(diagnostics.begin(), diagnostics.end(),
                     [](const Diagnostic& d) { return d.grade == Grade::error; });
}

}  // namespace qm::wldfile
