/*
 * Judges a zone by what the server would do with it, and returns the findings as graded
 * diagnostics. Each public check builds a ZoneCheck, whose run() looks at the header, then at
 * every command by itself, then plays the commands through as the boot reset. The copies loaded in
 * that reset are counted in a BootState: a zone checked alone starts from an empty one, while
 * checkZoneFiles() hands the same one from file to file, so a later zone meets what earlier ones
 * loaded. The door sides set by all the zones given are gathered before the first check, since a
 * later zone may set the far side of a door.
 */
#include "zonfile/checker.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>

#include "wldfile/checker.h"
#include "worldfile/references.h"
#include "worldfile/text_lines.h"

namespace qm::zonfile {

namespace {

std::string num(long long v) { return std::to_string(v); }

// A name read from another file, as a problem may show it: no control byte reaches a screen.
std::string shown(std::string_view name) {
  // quoteBytes puts a quote mark at each end; the first and last bytes are cut off again to leave
  // the bare name.
  const std::string quoted = quoteBytes(name, '"');
  return quoted.substr(1, quoted.size() - 2);
}

// Directions run from 0 to 5, so eight places a room keep the keys apart: room 3001, direction 2
// is 24010. The room is widened before it is multiplied.
long long sideKey(int room, int direction) { return static_cast<long long>(room) * 8 + direction; }

// The door sides the zones' D commands set (on a direction the server knows).
std::set<long long> doorSidesOf(const std::vector<const Zone*>& zones) {
  std::set<long long> sides;
  for (const Zone* z : zones) {
    for (const Command& c : z->commands) {
      // The state is not looked at: a D that opens a side sets it as much as one that locks it.
      // The direction must be known, as only such sides are ever looked up.
      if (c.letter == 'D' && !directionName(c.args[1]).empty())
        sides.insert(sideKey(c.args[0], c.args[1]));
    }
  }
  return sides;
}

// Both ends belong to the zone. With the bottom above the top, no room is in range.
bool inRange(const Zone& z, int room) { return room >= z.bottom && room <= z.top; }

// Checks one zone, once: run() moves the findings out. It holds references and a view of the name,
// so the zone, the world, the counts and the door sides must all outlive it. `file` is null for a
// zone that was not read from a file; there are then no line numbers and no record of what was
// written.
class ZoneCheck {
 public:
  ZoneCheck(const ZoneFile* file, const Zone& zone, std::string_view name, const WorldFacts& world,
            BootState& boot, const std::set<long long>& doorSides,
            const std::vector<const Zone*>& zones)
      : file_(file),
        zone_(zone),
        name_(name),
        world_(world),
        boot_(boot),
        doorSides_(doorSides),
        zones_(zones) {}

  std::vector<Diagnostic> run() {
    // Found before any command is checked, because mobileBefore() compares places with it.
    firstMobile_ =
        static_cast<std::size_t>(std::find_if(zone_.commands.begin(), zone_.commands.end(),
                                              [](const Command& c) { return c.letter == 'M'; }) -
                                 zone_.commands.begin());
    // The reading's own findings take the first places in `out_`; the filter below counts on that
    // to leave them alone.
    if (file_) out_ = file_->diagnostics;
    // A header that could not be read leaves no values worth judging, so its checks are passed
    // over.
    if (!file_ || file_->headerRead) header();
    for (std::size_t i = 0; i < zone_.commands.size(); ++i) command(i);
    bootReset();
    // A number the server reads otherwise than written is said by the reading; what the
    // checker notes of the number read follows from it.
    if (file_) {
      std::set<int> misread;
      for (const Diagnostic& d : file_->diagnostics) {
        if (d.grade == Grade::warning) misread.insert(d.line);
      }
      // Starts after the reading's findings, so only notes the checker added itself can be
      // removed. Its warnings and errors on a misread line stay.
      const auto first = out_.begin() + static_cast<long>(file_->diagnostics.size());
      out_.erase(std::remove_if(first, out_.end(),
                                [&](const Diagnostic& d) {
                                  return d.grade == Grade::note && misread.count(d.line);
                                }),
                 out_.end());
    }
    // Stable, so findings on one line keep the order in which they were made: the reading, the
    // command by itself, then the boot reset.
    std::stable_sort(out_.begin(), out_.end(),
                     [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
    // Where the server stops on a line, what it would have done after with that line is no
    // concern: the error alone is said.
    std::set<int> stops;
    for (const Diagnostic& d : out_) {
      if (d.grade == Grade::error && d.line > 0) stops.insert(d.line);
    }
    std::erase_if(
        out_, [&](const Diagnostic& d) { return d.grade != Grade::error && stops.count(d.line); });
    return std::move(out_);
  }

 private:
  // --- saying it ---------------------------------------------------------------------------
  void sayHeader(Grade g, int line, std::string field, std::string text) {
    out_.push_back({g, std::string(name_), line, zone_.number, std::move(field), std::move(text)});
  }
  // `i` counts from 0 and the message from 1, so the first command, an M, is shown as "command 1
  // (M)".
  void say(Grade g, std::size_t i, std::string text) {
    const Command& c = zone_.commands[i];
    out_.push_back({g, std::string(name_), c.line, zone_.number,
                    "command " + num(static_cast<long long>(i) + 1) + " (" +
                        shown(std::string(1, c.letter)) + ")",
                    std::move(text)});
  }
  int lineOr0(int line) const { return file_ ? line : 0; }

  // --- the header --------------------------------------------------------------------------
  void header() {
    const int numberLine = lineOr0(file_ ? file_->numberLine : 0);
    const int nameLine = lineOr0(file_ ? file_->nameLine : 0);
    const int rangeLine = lineOr0(file_ ? file_->rangeLine : 0);
    if (file_) {
      // A file keeps the numbers as written beside those held in the zone. Only the written ones
      // can show that a number did not fit; a zone in memory is tested by its own values.
      wrapped(numberLine, "zone number", file_->writtenNumber);
      wrapped(rangeLine, "bottom room", file_->writtenBottom);
      wrapped(rangeLine, "top room", file_->writtenTop);
    } else {
      wrapped(0, "zone number", zone_.number);
      wrapped(0, "bottom room", zone_.bottom);
      wrapped(0, "top room", zone_.top);
    }
    name(nameLine);
    if (zone_.bottom > zone_.top) {
      // Adds the written number only where it differs from the one held. A top room written as
      // 40000 is held as -25536, so a bottom of 3000 is above it, and the message has to show both
      // numbers to make sense.
      const auto wrote = [&](long long written, int held) {
        return written == held ? std::string() : " (" + num(written) + " read in 16 bits)";
      };
      sayHeader(Grade::error, rangeLine, "bottom room",
                num(zone_.bottom) +
                    wrote(file_ ? file_->writtenBottom : zone_.bottom, zone_.bottom) +
                    " is above the top room " + num(zone_.top) +
                    wrote(file_ ? file_->writtenTop : zone_.top, zone_.top) +
                    ": the server stops its boot (\"Zone " + num(zone_.number) + " bottom (" +
                    num(zone_.bottom) + ") > top (" + num(zone_.top) + ").\")");
    }
    if (zone_.lifespan <= 0) {
      sayHeader(Grade::warning, rangeLine, "lifespan",
                num(zone_.lifespan) +
                    " minutes: the server queues the zone for a reset every "
                    "minute");
    }
    if (zone_.resetMode < 0 || zone_.resetMode > 2) {
      sayHeader(Grade::warning, rangeLine, "reset mode",
                num(zone_.resetMode) +
                    " is none of 0, 1 and 2: the server resets the zone as "
                    "for 1 (when no player is in it)");
    }
  }

  // -32768 and 32767 still fit and say nothing. `written` is wider than 16 bits so that the number
  // can be tested before it is cut down.
  void wrapped(int line, const char* field, long long written) {
    if (written >= -32768 && written <= 32767) return;
    sayHeader(Grade::warning, line, field,
              num(written) + " does not fit the server's 16 bits (-32768 to 32767): it reads " +
                  num(heldShort(written)));
  }

  // A name from a file is judged by what the reading recorded about its tilde, and the method
  // returns there. A name in memory has no line yet, so the checks after that judge what the
  // server would read once it is written.
  void name(int line) {
    // The gods' zone list sends the name to their terminals as it is.
    if (auto c = worldfile::firstControlByte(zone_.name, line)) {
      sayHeader(Grade::warning, line, "name", std::move(c->text));
    }
    if (file_) {
      if (!file_->nameHasTilde) {
        sayHeader(Grade::note, line, "name", "no ~ ends it; the server takes the whole line");
      } else if (!file_->afterTilde.empty()) {
        sayHeader(Grade::warning, line, "name",
                  quoteBytes(file_->afterTilde) + " after the ~ is dropped by the server");
      }
      return;
    }
    if (zone_.name.find('~') != std::string::npos) {
      sayHeader(Grade::warning, 0, "name",
                "holds a ~: the server drops the ~ and everything after it");
    }
    if (!zone_.name.empty() && zone_.name[0] == '*') {
      sayHeader(Grade::error, 0, "name",
                "starts with *: the server skips the line as a comment, takes the next for the "
                "name and stops its boot (\"Format error in numeric constant line of " +
                    std::string(name_) + "\")");
    }
    // True for a name of blanks alone as well as for an empty one.
    if (zone_.name.find_first_not_of(' ') == std::string::npos) {
      sayHeader(Grade::note, 0, "name", "empty: the gods' zone list shows nothing for it");
    }
  }

  // --- one command, on its own and against the world ----------------------------------------
  void command(std::size_t i) {
    const Command& c = zone_.commands[i];
    // Stops here, because the arguments of an unknown letter have no meaning to check.
    if (!isCommandLetter(c.letter)) {
      say(Grade::warning, i,
          quoteBytes(std::string(1, c.letter), '\'') +
              " is no command: the server disables it at the first reset (\"Unknown cmd in "
              "reset table; cmd disabled\")");
      return;
    }
    const auto [a1, a2, a3] = c.args;
    // waits() goes by the flag as the server keeps it, in one byte: 256 is not 0 as written but
    // becomes 0 there.
    if (c.ifFlag != 0 && !c.waits()) {
      say(Grade::warning, i,
          "if-flag " + num(c.ifFlag) +
              " is kept by the server in one byte, where it is 0: the command runs even when "
              "the one before it failed");
    } else if (i == 0 && c.waits()) {
      say(Grade::warning, i,
          "if-flag " + num(c.ifFlag) +
              " on the zone's first command: a reset starts as if the command before had "
              "failed, so the server never runs it");
    }
    // A G's or E's if-flag 0 is judged by the boot reset, which knows the mobile it reaches.
    if (c.letter == 'P' && c.ifFlag == 0 && containerLoadedBefore(i)) {
      say(Grade::note, i,
          "if-flag 0: when the container's own command fails, the server still puts the "
          "object into the newest copy of it anywhere, even one a player carries");
    }
    // Commands without a max give no value here, so only those that load something are judged.
    if (const std::optional<int> max = maxOf(c); max && *max <= 0) {
      say(Grade::note, i, "max " + num(*max) + ": the server never loads it");
    }
    switch (c.letter) {
      case 'M':
        // Each pair names the kind of thing an argument refers to: here the first argument is a
        // mobile and the third a room. disabled() repeats these pairs for the boot reset, so a
        // change to one must be made in both.
        vnums(i, {{'m', a1}, {'r', a3}});
        roomInZone(i, a3);
        break;
      case 'O':
        // -1 stands for no room at all, so neither the room's existence nor the zone's range is
        // checked.
        if (a3 == -1) {
          vnums(i, {{'o', a1}});
        } else {
          vnums(i, {{'o', a1}, {'r', a3}});
        }
        if (a3 == -1) {
          say(Grade::note, i,
              "room -1: the object exists nowhere in the game and counts toward its max");
        } else {
          roomInZone(i, a3);
          pilesUp(i);
        }
        break;
      case 'G':
        vnums(i, {{'o', a1}});
        // A G that waits is left to bootReset(), which knows whether the command before it
        // succeeded; otherwise it would be reported twice. The same holds for E.
        if (!c.waits()) needsMobile(i);
        break;
      case 'E':
        vnums(i, {{'o', a1}});
        if (!c.waits()) needsMobile(i);
        if (a3 < 0 || a3 >= kWearPositions) {
          say(Grade::warning, i,
              "position " + num(a3) +
                  " is none of 0 to 17: the server loads nothing and says "
                  "so at every reset (\"invalid equipment pos number\")");
        }
        wearable(i);
        break;
      case 'P':
        // The third argument is the container, itself an object, so both vnums are looked up among
        // the objects.
        vnums(i, {{'o', a1}, {'o', a3}});
        container(i);
        break;
      case 'D':
        vnums(i, {{'r', a1}});
        roomInZone(i, a1);
        door(i);
        break;
      case 'R':
        // The R names its room first and the object second, the other way round from an O.
        vnums(i, {{'r', a1}, {'o', a2}});
        roomInZone(i, a1);
        break;
    }
  }

  // Goes by place alone, not by whether that M loads anything. Without an M in the zone,
  // `firstMobile_` is the number of commands, so this is false for every one of them.
  bool mobileBefore(std::size_t i) const { return firstMobile_ < i; }

  // A command of this zone before the P loads the P's container.
  bool containerLoadedBefore(std::size_t i) const {
    const int container = zone_.commands[i].args[2];
    // maxOf() keeps out the commands that load nothing, whose first argument may be a room with
    // the container's number; an M is excluded because its first argument is a mobile.
    return std::any_of(
        zone_.commands.begin(), zone_.commands.begin() + static_cast<long>(i),
        [&](const Command& c) { return c.letter != 'M' && maxOf(c) && c.args[0] == container; });
  }

  static std::string noMobile(char letter) {
    return letter == 'G' ? "attempt to give obj to non-existant mob"
                         : "trying to equip non-existant mob";
  }

  // The server's reset keeps the last mobile loaded for G and E; before the zone's first M
  // there is none.
  void needsMobile(std::size_t i) {
    if (mobileBefore(i)) return;
    const char letter = zone_.commands[i].letter;
    say(Grade::warning, i,
        std::string("no M comes before it: the server has no mobile to ") +
            (letter == 'G' ? "give the object to" : "equip") +
            " and disables the command for good (\"" + noMobile(letter) + "\")");
  }

  // A vnum with the kind of list it belongs to, since a mobile, an object and a room may share one
  // number.
  struct Named {
    char kind;  // m, o, r
    int vnum;
  };

  bool missing(const Named& n) const {
    switch (n.kind) {
      case 'm':
        return !world_.hasMobile(n.vnum);
      case 'o':
        return !world_.hasObject(n.vnum);
      default:
        return !world_.hasRoom(n.vnum);
    }
  }

  bool disabled(const Command& c) const {
    // bootReset() treats an unknown letter like a command with a missing vnum: it does not run,
    // and those waiting on it are skipped.
    if (!isCommandLetter(c.letter)) return true;
    const auto [a1, a2, a3] = c.args;
    switch (c.letter) {
      case 'M':
        return missing({'m', a1}) || missing({'r', a3});
      case 'O':
        return missing({'o', a1}) || (a3 != -1 && missing({'r', a3}));
      case 'G':
      case 'E':
        return missing({'o', a1});
      case 'P':
        return missing({'o', a1}) || missing({'o', a3});
      case 'D':
        return missing({'r', a1});
      case 'R':
        return missing({'r', a1}) || missing({'o', a2});
    }
    return false;
  }

  void vnums(std::size_t i, std::initializer_list<Named> named) {
    for (const Named& n : named) {
      if (!missing(n)) continue;
      const char* kind = n.kind == 'm' ? "mobile" : n.kind == 'o' ? "object" : "room";
      // When the world is not known whole, a vnum that is not found proves nothing, so it is only
      // noted as not checkable. In a whole world it is a warning.
      if (!world_.wholeWorld) {
        say(Grade::note, i, worldfile::notCheckable(kind, n.vnum));
        continue;
      }
      say(Grade::warning, i,
          worldfile::worldLacks(kind, n.vnum) +
              ": the server disables the command at boot (\"Invalid vnum " + num(n.vnum) +
              ", cmd disabled\")");
    }
  }

  void roomInZone(std::size_t i, int room) {
    // Silent when the bottom is above the top, which header() has already reported as an error and
    // which would put every room outside, and when the header was not read, as there is then no
    // range to compare with.
    if (inRange(zone_, room) || zone_.bottom > zone_.top || (file_ && !file_->headerRead)) return;
    say(Grade::note, i,
        "room " + num(room) + " is outside the zone's rooms (" + num(zone_.bottom) + " to " +
            num(zone_.top) + "); the server allows it, but the zone reaches into another");
  }

  // Copies of an object on the floor pile up to its max when nothing removes the old one.
  void pilesUp(std::size_t i) {
    const Command& c = zone_.commands[i];
    // With a max of 1 or less there can never be a second copy.
    if (c.args[1] <= 1) return;
    for (std::size_t k = 0; k < i; ++k) {
      const Command& r = zone_.commands[k];
      // The two letters order their arguments differently: the R has room then object, the O has
      // object, max, room. An R of room 3001 and object 3010 therefore answers an O of object 3010
      // in room 3001. Only commands before the O are searched.
      if (r.letter == 'R' && r.args[0] == c.args[2] && r.args[1] == c.args[0]) return;
    }
    say(Grade::note, i,
        "max " + num(c.args[1]) + " with no R of object " + num(c.args[0]) + " in room " +
            num(c.args[2]) + " before it: a copy is added at every reset until " + num(c.args[1]) +
            " exist in the game");
  }

  void wearable(std::size_t i) {
    const Command& c = zone_.commands[i];
    const int position = c.args[2];
    if (position < 0 || position >= kWearPositions) return;  // the reset says so
    const ObjectFacts* o = world_.object(c.args[0]);
    // Nothing is known of the object, so nothing can be said about its flags; vnums() has already
    // reported it as missing.
    if (!o) return;
    const std::optional<int> bit = wearBitFor(position);
    bool fits = false;
    // A position with no wear flag of its own is the light's, where the type of the object
    // decides.
    if (!bit) {
      fits = o->type == kItemLight;
    } else {
      fits = (o->wear >> *bit) & 1;
      // Position 17 is the hand that holds: these types count as holdable even without the flag.
      if (position == 17) {
        fits = fits || o->type == kItemWand || o->type == kItemStaff || o->type == kItemScroll ||
               o->type == kItemPotion || o->type == kItemLight;
      }
    }
    if (fits) return;
    say(Grade::note, i,
        "object " + num(c.args[0]) + " (" + shown(o->name) + ") cannot be " +
            (position == 0    ? std::string("used as a light: it is no LIGHT")
             : position == 16 ? std::string("wielded by a player: its wear flags lack it")
             : position == 17 ? std::string("held by a player: its wear flags lack it")
                              : "worn at " + std::string(wearPositionName(position)) +
                                    " by a player: its wear flags lack it") +
            "; the server equips the mobile with it all the same");
  }

  void container(std::size_t i) {
    const Command& c = zone_.commands[i];
    const ObjectFacts* o = world_.object(c.args[2]);
    // An object that is not known is passed over here, as vnums() speaks of it.
    if (!o || o->type == kItemContainer) return;
    say(Grade::warning, i,
        "object " + num(c.args[2]) + " (" + shown(o->name) +
            ") is no container: the server puts the object into it all the same, and no "
            "player can take it out");
  }

  void door(std::size_t i) {
    const Command& c = zone_.commands[i];
    const int room = c.args[0], direction = c.args[1], state = c.args[2];
    // A bad state does not end the check, so the direction and the exit are still looked at and a
    // command can get both warnings.
    if (state < 0 || state > 2) {
      say(Grade::warning, i,
          "state " + num(state) +
              " is none of 0 (open), 1 (closed) and 2 (locked): the server "
              "does nothing with it");
    }
    // The return below also protects the lookup in `exits`, which takes the direction as its
    // index.
    if (directionName(direction).empty()) {
      say(Grade::warning, i,
          "direction " + num(direction) +
              " is none of 0 to 5: the server disables the command "
              "(\"door does not exist, command disabled\")");
      return;
    }
    const RoomFacts* r = world_.room(room);
    if (!r) return;
    const std::optional<Exit>& exit = r->exits[static_cast<std::size_t>(direction)];
    const std::string side = std::string(directionName(direction)) + " of room " + num(room);
    if (!exit) {
      say(Grade::warning, i,
          "room " + num(room) + " has no exit " + std::string(directionName(direction)) +
              ": the server disables the command (\"door does not exist, command disabled\")");
      return;
    }
    // Only an exit that is a door goes on to otherSide(); for a plain exit the far side does not
    // matter.
    if (!exit->door) {
      say(Grade::warning, i,
          "the exit " + side +
              " is no door: the server closes it all the same and nobody "
              "can open it again");
      return;
    }
    otherSide(i, room, direction, *exit);
  }

  void otherSide(std::size_t i, int room, int direction, const Exit& exit) {
    const RoomFacts* there = world_.room(exit.toRoom);
    if (!there) return;
    const int back = oppositeDirection(direction);
    const std::optional<Exit>& reverse = there->exits[static_cast<std::size_t>(back)];
    // The two exits are one door only if the far one leads back here: north from 3001 to 3002 and
    // south from 3002 to 3001. A one-way or bent passage has no other side to set.
    if (!reverse || reverse->toRoom != room) return;
    // Looks in all the zones given, and at every place in them, so the D for the far side may come
    // before or after this one.
    if (doorSides_.count(sideKey(exit.toRoom, back))) return;
    // Another zone may set the far side; only the zones given are known.
    const bool known = std::any_of(zones_.begin(), zones_.end(),
                                   [&](const Zone* z) { return inRange(*z, exit.toRoom); });
    if (!known) return;
    say(Grade::warning, i,
        "no D sets the other side (" + std::string(directionName(back)) + " of room " +
            num(exit.toRoom) + "): the server sets one side only, and that side stays open");
  }

  // --- the reset the server runs at boot ------------------------------------------------------
  void bootReset() {
    bool last = false;
    bool mobileLoaded = false;
    bool mobileMissed = false;  // the last M that ran loaded nothing
    std::uint32_t worn = 0;     // positions used on the last mobile loaded, a bit each
    // Every command so far waited and was skipped: every reset starts so, so none of them
    // ever runs (the first command's own rule says so of it).
    bool noneRan = true;
    for (std::size_t i = 0; i < zone_.commands.size(); ++i) {
      const Command& c = zone_.commands[i];
      if (c.waits() && !last && noneRan) {
        // The first command is left out because command() has already warned about it.
        if (i > 0) {
          say(Grade::warning, i,
              "if-flag " + num(c.ifFlag) +
                  " after only commands that never run: a reset starts as if the command "
                  "before had failed, so the server never runs it");
        }
        continue;
      }
      noneRan = false;
      // `last` stays false when a command is skipped, so a whole chain of waiting commands falls
      // with the one that failed, until a command comes that does not wait.
      if (c.waits() && !last) {
        // A G or E with no M before it that waits on a failed command is skipped, not
        // disabled.
        if ((c.letter == 'G' || c.letter == 'E') && !mobileLoaded && !mobileBefore(i)) {
          say(Grade::warning, i,
              std::string("no M comes before it: the server has no mobile to ") +
                  (c.letter == 'G' ? "give the object to" : "equip") +
                  "; at the boot reset it waits on a command that failed and is skipped, and "
                  "a reset that runs it disables it for good (\"" +
                  noMobile(c.letter) + "\")");
        }
        continue;
      }
      if (disabled(c)) {
        last = false;
        // `mobileLoaded` is left alone: a mobile from an earlier M is still the one that a later G
        // or E reaches.
        if (c.letter == 'M') mobileMissed = true;
        continue;
      }
      const auto [a1, a2, a3] = c.args;
      switch (c.letter) {
        case 'M':
          last = load(boot_.mobiles, a1, a2);
          mobileMissed = !last;
          if (last) {
            mobileLoaded = true;
            // A new mobile starts with nothing worn. When the M fails, the old positions stay,
            // because later E commands then reach the mobile loaded before.
            worn = 0;
          } else {
            atMax(i);
          }
          break;
        case 'O':
          last = load(boot_.objects, a1, a2);
          if (!last) atMax(i);
          break;
        case 'G':
        case 'E':
          if (!mobileLoaded) {
            // An M stands earlier but none has loaded so far. Where no M stands earlier at all,
            // command() has warned already if this one does not wait, so only a waiting one is
            // reported below.
            if (mobileBefore(i)) {
              say(Grade::warning, i,
                  "no M before it has loaded a mobile at the boot reset: the server disables "
                  "it for good (\"" +
                      noMobile(c.letter) + "\")");
            } else if (c.waits()) {
              needsMobile(i);  // run after a command that succeeded
            }
            last = false;
            break;
          }
          if (c.ifFlag == 0) {
            say(Grade::warning, i,
                mobileMissed
                    ? "if-flag 0 after an M that loaded nothing at the boot reset: the server "
                      "gives the object to the mobile loaded before it"
                    : "if-flag 0: when the mobile's M fails (at its max), the server gives the "
                      "object to the mobile loaded before it, or disables the command for good "
                      "when there is none");
          }
          // The position has been warned about in command(). Leaving here also keeps the shift
          // below within the 32 bits of `worn`.
          if (c.letter == 'E' && (a3 < 0 || a3 >= kWearPositions)) {
            last = false;
            break;
          }
          last = load(boot_.objects, a1, a2);
          if (!last) {
            atMax(i);
          } else if (c.letter == 'E') {
            // One bit for each position: wielding at 16 sets bit 16, and a second E at 16 for the
            // same mobile finds it set. The object has been counted by load() before this test, so
            // it counts toward the max even though it is not worn.
            const std::uint32_t bit = std::uint32_t{1} << a3;
            if (worn & bit) {
              say(Grade::warning, i,
                  "the mobile already wears something at " + std::string(wearPositionName(a3)) +
                      ": the server leaves this object nowhere (\"Char is already equipped\") "
                      "and counts it toward the max");
            }
            worn |= bit;
          }
          break;
        case 'P':
          if (boot_.objects[a3] == 0) {
            say(Grade::warning, i,
                "no copy of container " + num(a3) +
                    " exists when it runs: the server loads the object into an unknown "
                    "location and disables the command (\"target obj not found\")");
            ++boot_.objects[a1];
            last = false;
            break;
          }
          last = load(boot_.objects, a1, a2);
          if (!last) atMax(i);
          break;
        case 'D':
          if (directionName(a2).empty()) {
            last = false;
            break;
          }
          // Success needs only the exit, not a door on it, and the state does not matter.
          last = world_.room(a1) == nullptr || world_.room(a1)->exits[static_cast<std::size_t>(a2)];
          break;
        case 'R':
          // Succeeds whether or not the object is there to remove, so commands that wait on an R
          // go on.
          last = true;
          break;
      }
    }
  }

  static bool load(std::unordered_map<int, int>& counts, int vnum, int max) {
    // A vnum not seen before starts at 0. With a max of 2, the first two calls succeed and the
    // third fails without counting; a max of 0 or below never loads.
    int& n = counts[vnum];
    if (n >= max) return false;
    ++n;
    return true;
  }

  // A command at its max when the boot reset reaches it loads nothing, and cuts off the
  // commands after it that wait on it (a G or E its mobile's other items, an M all of them).
  // One that nothing waits on just loads none while that many exist, as builders mean; a max
  // of 0 or below is said as such already.
  void atMax(std::size_t i) {
    const Command& c = zone_.commands[i];
    if (c.args[1] <= 0) return;
    // Only the very next command is looked at, since a chain of waiting commands has to start
    // there.
    if (i + 1 >= zone_.commands.size() || !zone_.commands[i + 1].waits()) return;
    const bool mobile = c.letter == 'M';
    // At least 1 here: the load failed with a max above 0. The count may include copies loaded by
    // zones checked earlier, and it can exceed this command's max if another command allowed more.
    const int copies = mobile ? boot_.mobiles[c.args[0]] : boot_.objects[c.args[0]];
    say(Grade::warning, i,
        "at the boot reset " + num(copies) + (copies == 1 ? " copy of " : " copies of ") +
            (mobile ? "mobile " : "object ") + num(c.args[0]) + " exist" +
            (copies == 1 ? "s" : "") + " already (max " + num(c.args[1]) +
            "): it loads none, and the server skips the commands after it that wait on it");
  }

  const ZoneFile* file_;
  const Zone& zone_;
  std::string_view name_;
  const WorldFacts& world_;
  // Shared with the zones checked before and after, so the order of the checks changes the
  // findings.
  BootState& boot_;
  const std::set<long long>& doorSides_;
  const std::vector<const Zone*>& zones_;
  std::vector<Diagnostic> out_;
  std::size_t firstMobile_ = 0;  // the place of the zone's first M; the count when none
};

// For a zone by itself: the counts start empty and the only zone known is this one, so otherSide()
// says nothing of a door that leads to a room outside its range.
std::vector<Diagnostic> checkOne(const ZoneFile* file, const Zone& zone, std::string_view name,
                                 const WorldFacts& world) {
  BootState boot;
  const std::vector<const Zone*> zones{&zone};
  const std::set<long long> sides = doorSidesOf(zones);
  return ZoneCheck(file, zone, name, world, boot, sides, zones).run();
}

// The order of the zones in the index, and the loader's walk giving each room a zone.
void checkOrder(const std::vector<ZoneFile>& files, const WorldFacts& world,
                std::vector<Diagnostic>& out) {
  for (std::size_t k = 1; k < files.size(); ++k) {
    const Zone& a = files[k - 1].zone;
    const Zone& b = files[k].zone;
    // Both headers must have been read, or one of the two ranges would be meaningless.
    if (!files[k].headerRead || !files[k - 1].headerRead) continue;
    // The ends are inclusive, so sharing a single room is already too close: after 3000 to 3099
    // the next zone must start at 3100 or above. Each zone is compared only with the one just
    // before it in the list.
    if (b.bottom <= a.top) {
      out.push_back({Grade::warning, files[k].name, files[k].rangeLine, b.number, "bottom room",
                     "rooms " + num(b.bottom) + " to " + num(b.top) + " do not come after zone " +
                         num(a.number) + "'s (" + num(a.bottom) + " to " + num(a.top) +
                         ") in the index: the server gives rooms to the first zone whose top "
                         "is not below them, so the ranges must rise"});
    }
  }
  std::map<int, std::size_t> numbers;
  for (std::size_t k = 0; k < files.size(); ++k) {
    // emplace keeps the first file that used a number, so a third zone with that number is also
    // reported against the first.
    const auto [it, fresh] = numbers.emplace(files[k].zone.number, k);
    if (!fresh) {
      out.push_back({Grade::note, files[k].name, files[k].numberLine, files[k].zone.number,
                     "zone number",
                     "zone " + num(files[k].zone.number) + " is " + files[it->second].name +
                         "'s number too; the server allows it, the gods' zone "
                         "commands see only one"});
    }
  }
  // The rooms' own walk, where the rooms' files are known: each said at its room's line.
  std::vector<wldfile::ZoneRange> ranges;
  // The ranges keep the order of the files, because the server gives a room to the first zone that
  // reaches it.
  for (const ZoneFile& f : files) {
    if (f.headerRead) ranges.push_back({f.zone.number, f.zone.bottom, f.zone.top});
  }
  wldfile::ZoneWalk walk(std::move(ranges));
  for (const RoomPlace& r : world.roomOrder) {
    // One walk takes all the rooms in the order of `roomOrder`, and gives back a finding or
    // nothing for each.
    if (std::optional<Diagnostic> d = walk.room(r.vnum, r.file, r.line))
      out.push_back(std::move(*d));
  }
}

}  // namespace

std::vector<Diagnostic> checkZoneFile(const ZoneFile& file, const WorldFacts& world) {
  return checkOne(&file, file.zone, file.name, world);
}

std::vector<Diagnostic> checkZone(const Zone& zone, std::string_view file,
                                  const WorldFacts& world) {
  return checkOne(nullptr, zone, file, world);
}

std::vector<Diagnostic> checkZoneFiles(const std::vector<ZoneFile>& files,
                                       const WorldFacts& world) {
  std::vector<const Zone*> zones;
  for (const ZoneFile& f : files) zones.push_back(&f.zone);
  // Gathered from all the files before the loop, because the first zone may have a door whose far
  // side is set in the last.
  const std::set<long long> sides = doorSidesOf(zones);
  // One count for all the files, in the order given: a mobile with a max of 1 loaded by the first
  // zone is already at its max when the second one tries.
  BootState boot;
  std::vector<Diagnostic> out;
  for (const ZoneFile& f : files) {
    std::vector<Diagnostic> one = ZoneCheck(&f, f.zone, f.name, world, boot, sides, zones).run();
    // Findings are sorted by line within a zone, and the zones follow in the order of the files;
    // what concerns the order of the zones comes at the end.
    out.insert(out.end(), one.begin(), one.end());
  }
  checkOrder(files, world, out);
  return out;
}

// Warnings and notes do not count, and an empty list has no errors. importZoneFile() refuses a
// file on this answer.
bool hasErrors(const std::vector<Diagnostic>& diagnostics) {
  return std::any_of(diagnostics.begin(), diagnostics.end(),
                     [](const Diagnostic& d) { return d.grade == Grade::error; });
}

}  // namespace qm::zonfile
