/*
 * Turns the bytes of a room file into entries and a list of problems, going on past the places
 * where the server would stop. run() opens an entry at each # line and has readRoom fill it: name,
 * description, room line, then the D, E and S sections. A read method that returns false has
 * already reported the problem that ends the room, and run() then has skipToEntry look for the
 * next # or $ line. Texts are read straight from in_ and the other lines through nextLine, so a
 * line given back in pending_ must be taken before a text is read.
 */
#include "wldfile/reader.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "worldfile/line_reader.h"
#include "worldfile/scan.h"

namespace qm::wldfile {

using worldfile::atoiValue;
using worldfile::hasNonBlank;
using worldfile::isBlank;
using worldfile::kNumericBuffer;
using worldfile::kTextBuffer;
using worldfile::LineReader;
using worldfile::NumericLine;
using worldfile::TextPiece;
using worldfile::TextReader;
using worldfile::Piece;
using worldfile::scanLine;
using worldfile::ScanResult;

namespace {

// Compared before an entry is made, so a room with such a number is never among the entries.
constexpr long long kEndOfFileVnum = 99999;
constexpr char kRoomLineShape[] = "the room line 'zone flags sector', as '42 ad 0'";
constexpr char kDoorLineShape[] = "the door line 'door-flag key to-room', as '1 4299 4211'";

using worldfile::withoutLineEnd;

// Ends the text of an error with the server's own message; the grade is still the caller's to
// give.
std::string stops(std::string_view serverSays) {
  return "; the server stops: \"" + std::string(serverSays) + "\"";
}


class Reader {
 public:
  // empty_ is settled here so that run() can tell a file of no bytes from one that holds no line
  // to read.
  Reader(std::string_view bytes, std::string name) : in_(bytes), empty_(bytes.empty()) {
    file_.name = std::move(name);
  }
  RoomFile run();

 private:
  // A problem carries vnum_ as it stands at the call, so vnum_ has to be set or cleared before
  // reporting.
  void problem(Grade g, int line, std::string field, std::string text) {
    file_.problems.push_back({g, file_.name, line, vnum_, std::move(field), std::move(text)});
  }
  bool nextLine(NumericLine& line);
  bool readText(std::string& out, int& line, const char* field);
  bool readRoom(RoomEntry& e);
  bool readRoomLine(RoomEntry& e);
  std::uint64_t flagBits(std::string_view word, int line);
  bool readSections(RoomEntry& e);
  bool readExit(RoomEntry& e, const NumericLine& dLine);
  bool readExtra(RoomEntry& e, const NumericLine& eLine);
  void skipToEntry();
  void endAtLastVnum(const NumericLine& line, long long vnum);
  void noteAfterEnd();

  LineReader in_;
  const bool empty_;
  RoomFile file_;
  // The last vnum read. It stays set after the room's S line, because the message for a # without
  // a number quotes it, and is empty before the first room.
  std::optional<long long> vnum_;
  bool fileEnded_ = false;  // the file ended where the server stops for good
  // The last text line reported as too long: its further pieces carry the same line number and are
  // not reported again.
  int longTextLine_ = 0;
  std::optional<NumericLine> pending_;  // a line read ahead and given back
};

// A line given back returns before the checks, since its split and NUL warnings were reported when
// it was first read. At the end of the file this returns false without a problem, and the caller
// reports what is missing.
bool Reader::nextLine(NumericLine& line) {
  if (pending_) {
    line = std::move(*pending_);
    pending_.reset();
    return true;
  }
  if (!in_.numericLine(line)) return false;
  if (line.split) {
    problem(Grade::warning, line.line, "",
            "this line is longer than the 255 bytes the server reads of a numeric line: it "
            "reads the rest as a line of its own");
  }
  if (line.hasNul) {
    problem(Grade::warning, line.line, "", "a NUL byte: the server reads nothing after it");
  }
  return true;
}

// The server's fread_string: pieces up to the first ~, a line break kept for each piece.
bool Reader::readText(std::string& out, int& line, const char* field) {
  // Taken before the first piece, so that it is the line the text begins on, which the problems
  // about the text as a whole use.
  line = in_.line();
  // The size of out would not do for this: out drops the CR of a line end, while the server's
  // count comes from serverLength().
  std::size_t length = 0;  // as the server counts it
  bool tooLong = false;
  TextReader text(in_);
  TextPiece t;
  while (text.next(t)) {
    const Piece& p = t.piece;
    const std::string_view seen = t.seen;
    if (p.hasNul()) {
      problem(Grade::warning, p.line, field, "a NUL byte: the server reads no further on this line");
    }
    // A piece without a line end is normal at the end of the file; anywhere else the line was cut.
    if (!p.endsLine() && !in_.atEnd() && p.line != longTextLine_) {
      longTextLine_ = p.line;
      problem(Grade::warning, p.line, field,
              "this line is longer than the server reads in one piece (511 bytes with its line "
              "end): it splits the line and loses a byte");
    }
    std::size_t adds = 0;
    // The closing piece adds no line break: "abc~" gives "abc", while "abc" with the ~ alone on
    // the next line gives "abc\n".
    if (t.closes()) {
      adds = t.serverLength();
      out.append(t.kept());
      if (hasNonBlank(t.dropped())) {
        problem(Grade::warning, p.line, field,
                "a ~ inside the text ends it here; the server loses " + quoteBytes(t.dropped()) +
                    " after it");
      }
    } else if (seen.empty()) {
      problem(Grade::error, p.line, field,
              "a text line that starts with a NUL byte, which the server cannot read");
      continue;
    } else {
      // The server puts its line break over the last byte it read: the LF, or a byte of a
      // line too long for it.
      std::string_view content = t.kept();
      // Only a CR before a real LF belongs to the line end; where a long line was cut, it is part
      // of the text.
      if (seen.back() == '\n') {
        while (!content.empty() && content.back() == '\r') content.remove_suffix(1);
      }
      out.append(content);
      out += '\n';
      adds = t.serverLength();
    }
    // A length of 8,191 still passes and 8,192 does not. Reading goes on to the ~ all the same, so
    // that skipToEntry does not take a line of this text that begins with # or $ for an entry.
    if (!tooLong && length + adds >= kTextLimit) {
      tooLong = true;
      problem(Grade::error, line, field,
              "the text grows past the 8,192 bytes the server holds" +
                  stops("fread_string: string too large"));
    }
    length += adds;
    if (t.closes()) return !tooLong;
  }
  problem(Grade::error, line, field,
          "the file ends inside this text: no ~ closes it (it begins on line " +
              std::to_string(line) + ")" + stops("fread_string: format error"));
  fileEnded_ = true;
  return false;
}

// The loader's reading of a flag word: digits alone are a decimal sum; else a to z are the bits
// 0 to 25 and A to F the bits 26 to 31, and nothing else counts.
std::uint64_t Reader::flagBits(std::string_view word, int line) {
  // Both forms can name the same flags: "9" and "ad" each set bits 0 and 3 (1 + 8).
  const worldfile::FlagWord w = worldfile::flagWord(word);
  // Capitals past F stand for no flag: they set a bit only by the shift's wrapping round.
  const bool others = !w.ignored.empty() || !w.wrapped.empty();
  const bool letters = std::any_of(word.begin(), word.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'F');
  });
  // A plain sum is judged by its size alone. Any other word gets at most one warning, and mixed
  // digits and letters come first, so further odd characters in such a word are not reported
  // apart.
  if (w.digits && w.digitsOnly) {
    if (w.number > 0xFFFFFFFFLL) {
      problem(Grade::warning, line, "room flags",
              quoteBytes(word) + " is a sum too large for the server's flags");
    }
    return w.bits;
  }
  if (w.digits && letters) {
    problem(Grade::warning, line, "room flags",
            quoteBytes(word) + " mixes digits and letters: the server counts only the letters");
  } else if (others) {
    problem(Grade::warning, line, "room flags",
            quoteBytes(word) +
                " holds characters that are not flag letters (a to z, A to F): the server "
                "ignores them or may read them as any bits");
  }
  return w.bits;
}

bool Reader::readRoomLine(RoomEntry& e) {
  const std::string vnum = std::to_string(e.room.vnum);
  NumericLine line;
  if (!nextLine(line)) {
    problem(Grade::error, in_.lastLine(), "room line",
            std::string("the file ends before ") + kRoomLineShape +
                stops("Expecting roomflags/sector type of room #" + vnum + " but file ended!"));
    fileEnded_ = true;
    return false;
  }
  e.roomLine = line.line;
  const ScanResult r = scanLine(line.text, " %d %s %d ");
  // All three fields are needed: "42 ad" gives only two. The line is given back because it may be
  // the # line of the next room, which skipToEntry must still see.
  if (r.fields.size() < 3) {
    problem(Grade::error, line.line, "room line",
            quoteBytes(line.text) + " is not " + kRoomLineShape +
                stops("Format error in roomflags/sector type of room #" + vnum));
    pending_ = std::move(line);
    return false;
  }
  e.flagsText = r.fields[1].text;
  e.room.flags = flagBits(e.flagsText, line.line);
  e.room.sector = static_cast<int>(r.fields[2].value);
  // A room holds no zone, so nothing is lost by an overflow here and a note will do. The sector's
  // value is kept, so its overflow is a warning.
  if (r.fields[0].overflow) {
    problem(Grade::note, line.line, "zone",
            "too large for the server's whole numbers; the server ignores the zone number");
  }
  if (r.fields[2].overflow) {
    problem(Grade::warning, line.line, "sector",
            "a number too large for the server's whole numbers; it reads " +
                std::to_string(e.room.sector));
  }
  return true;
}

// The exit and its lines are pushed even when reading fails, so that room.exits and exitLines keep
// matching by index. Parts not reached keep their defaults: without a door line, key and toRoom
// stay -1 and the door's line stays 0.
bool Reader::readExit(RoomEntry& e, const NumericLine& dLine) {
  Exit x;
  ExitLines l;
  l.line = dLine.line;
  // The caller has seen the D, so there is at least one byte to cut off. The number is kept as
  // read, even outside 0 to 5.
  l.directionText = dLine.text.substr(1);
  x.direction = atoiValue(l.directionText);
  const std::string field = "exit D" + l.directionText;
  const bool texts = readText(x.description, l.description, "exit description") &&
                     readText(x.keywords, l.keywords, "door keywords");
  bool whole = texts;
  if (texts) {
    NumericLine door;
    const std::string serverSays =
        "Format error, room #-1, direction D" + std::to_string(x.direction);
    if (!nextLine(door)) {
      problem(Grade::error, in_.lastLine(), "door line",
              std::string("the file ends before ") + kDoorLineShape + stops(serverSays));
      fileEnded_ = true;
      whole = false;
    } else {
      l.door = door.line;
      const ScanResult r = scanLine(door.text, " %d %d %d ");
      if (r.fields.size() < 3) {
        problem(Grade::error, door.line, "door line",
                quoteBytes(door.text) + " is not " + kDoorLineShape + stops(serverSays));
        pending_ = std::move(door);
        whole = false;
      } else {
        x.doorFlag = static_cast<int>(r.fields[0].value);
        x.key = static_cast<int>(r.fields[1].value);
        x.toRoom = static_cast<int>(r.fields[2].value);
        for (const auto& f : r.fields) {
          if (f.overflow) {
            problem(Grade::warning, door.line, "door line",
                    quoteBytes(f.text) + " is too large for the server's whole numbers");
          }
        }
      }
    }
  }
  l.complete = whole;
  e.room.exits.push_back(std::move(x));
  e.exitLines.push_back(std::move(l));
  return whole;
}

// As with exits, the description is pushed even when one of its texts fails, to keep extras and
// extraLines in step. Of the E line only its number is used; what follows the E is not looked at.
bool Reader::readExtra(RoomEntry& e, const NumericLine& eLine) {
  ExtraDescription x;
  ExtraLines l;
  l.line = eLine.line;
  l.complete = readText(x.keywords, l.keywords, "extra description keywords") &&
               readText(x.description, l.description, "extra description");
  e.room.extras.push_back(std::move(x));
  e.extraLines.push_back(l);
  return l.complete;
}

// Exits and extra descriptions may come in any order until the S. The letter must be a capital and
// the first byte of the line, so "d1" is an error.
bool Reader::readSections(RoomEntry& e) {
  const std::string serverSays =
      "Format error in room #" + std::to_string(e.room.vnum) + " (expecting D/E/S)";
  NumericLine line;
  while (nextLine(line)) {
    const char first = line.text.empty() ? '\0' : line.text[0];
    if (first == 'D') {
      if (!readExit(e, line)) return false;
    } else if (first == 'E') {
      if (!readExtra(e, line)) return false;
    } else if (first == 'S') {
      e.endLine = line.line;
      if (hasNonBlank(std::string_view(line.text).substr(1))) {
        problem(Grade::warning, line.line, "",
                quoteBytes(line.text) +
                    " starts with S, which ends the room; the server ignores the rest of it");
      }
      return true;
    } else {
      // A # or $ here means that the S line was left out. Giving the line back lets the next room
      // start from it, so that only this room is incomplete.
      const bool next = first == '#' || first == '$';
      problem(Grade::error, line.line, "",
              (next ? std::string("the room has no S line before ") + quoteBytes(line.text)
                    : quoteBytes(line.text) + " is neither an exit (D), an extra description (E) "
                                             "nor the room's end (S)") +
                  stops(serverSays));
      pending_ = std::move(line);
      return false;
    }
  }
  problem(Grade::error, in_.lastLine(), "",
          "the file ends before the room's S line" + stops(serverSays));
  fileEnded_ = true;
  return false;
}

bool Reader::readRoom(RoomEntry& e) {
  // The parts are read in the order of the file, and the && ends the room at the first one that
  // fails; those after it keep their defaults.
  Room& r = e.room;
  return readText(r.name, e.nameLine, "name") &&
         readText(r.description, e.descriptionLine, "description") && readRoomLine(e) &&
         readSections(e);
}

// After a problem the server would have stopped at: on to the next line that can start a room
// or end the file, so that the rest of the file is read too.
void Reader::skipToEntry() {
  // A line given back by the failed read is looked at first, so a # that broke off one room can
  // start the next. At the end of the file nothing is given back, and run() then reports the
  // missing $.
  NumericLine line;
  while (nextLine(line)) {
    if (line.text.starts_with('#') || line.text.starts_with('$')) {
      pending_ = std::move(line);
      return;
    }
  }
}

// A vnum of 99999 or more is the server's own end of a file: it reads nothing more.
void Reader::endAtLastVnum(const NumericLine& line, long long vnum) {
  vnum_ = vnum;
  file_.endLine = line.line;
  Piece p;
  // True once something past the end vnum was reported. "#99999" with only a $ after it is a plain
  // end and gives no problem. With "A cave~" next, one warning stands on the "#99999" line itself.
  // Each later # line gets a warning of its own.
  bool later = false;
  while (in_.piece(kNumericBuffer, p)) {
    if (p.bytes[0] == '#') {
      const ScanResult v = scanLine(withoutLineEnd(p.visible()), "#%d");
      // The problem carries the later room's own number, or none when its # has no number.
      vnum_ = v.fields.empty() ? std::nullopt : std::optional(v.fields[0].value);
      problem(Grade::warning, p.line, "",
              "the server never reads this room: it stopped reading the file at line " +
                  std::to_string(line.line));
      later = true;
    } else if (!later && p.bytes[0] != '$' && hasNonBlank(p.visible())) {
      // Lines of a room after the end vnum: a room of its own that the server never reads.
      later = true;
      vnum_ = vnum;
      problem(Grade::warning, line.line, "vnum",
              std::to_string(vnum) +
                  " is 99999 or more: the server ends the file here and reads neither this room "
                  "nor any after it");
    }
  }
}

// One note is enough for whatever follows. It belongs to no room, so vnum_ is cleared before it is
// reported.
void Reader::noteAfterEnd() {
  Piece p;
  while (in_.piece(kNumericBuffer, p)) {
    if (hasNonBlank(p.visible())) {
      vnum_.reset();
      problem(Grade::note, p.line, "", "the server reads nothing after the $ line");
      return;
    }
  }
}

// file_ is a member, so each return moves it out instead of copying it; a Reader can therefore run
// only once.
RoomFile Reader::run() {
  NumericLine line;
  bool any = false;
  bool strayRun = false;  // a stray line was just reported: the lines after it are not
  while (nextLine(line)) {
    any = true;
    if (line.text.starts_with('$')) {
      file_.endLine = line.line;
      noteAfterEnd();
      return std::move(file_);
    }
    if (!line.text.starts_with('#')) {
      if (!strayRun) {
        problem(Grade::error, line.line, "",
                quoteBytes(line.text) + " is neither a room's #vnum nor the closing $" +
                    stops("Format error in world file"));
      }
      strayRun = true;
      continue;
    }
    strayRun = false;
    const ScanResult v = scanLine(line.text, "#%d");
    if (v.fields.empty()) {
      problem(Grade::error, line.line, "vnum",
              quoteBytes(line.text) + " has no number after the #" +
                  stops("Format error after world #" +
                        (vnum_ ? std::to_string(*vnum_) : std::string("-1"))));
      // Cleared only after the message has quoted the last number. The lines up to the next # or $
      // are then passed over without an entry.
      vnum_.reset();
      skipToEntry();
      continue;
    }
    if (v.fields[0].value >= kEndOfFileVnum) {
      endAtLastVnum(line, v.fields[0].value);
      return std::move(file_);
    }
    vnum_ = v.fields[0].value;
    // The entry stays in the list even when it turns out incomplete, with what was read of it. The
    // reference stays good because no other entry is added while the room is read.
    RoomEntry& e = file_.entries.emplace_back();
    e.line = line.line;
    e.room.vnum = static_cast<int>(v.fields[0].value);
    e.complete = readRoom(e);
    // The end of the file was already reported inside the room; going on would report it again as
    // a missing $.
    if (fileEnded_) return std::move(file_);
    if (!e.complete) skipToEntry();
  }
  vnum_.reset();
  // Still false only when nextLine gave no line at all: a single stray line is enough to get the
  // other message.
  if (!any) {
    problem(Grade::error, 1, "",
            std::string(empty_ ? "the file is empty" : "the file holds no room and no $") +
                stops("world file is empty!"));
  } else if (!fileEnded_) {
    problem(Grade::error, in_.lastLine(), "",
            "the file ends without the closing $ line" +
                stops("expecting a new world, but file ended!"));
  }
  return std::move(file_);
}

}  // namespace

RoomFile readRoomFile(std::string_view bytes, std::string name) {
  return Reader(bytes, std::move(name)).run();
}

}  // namespace qm::wldfile
