#include "wldfile/reader.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "worldfile/line_reader.h"
#include "worldfile/misread_numbers.h"
#include "worldfile/scan.h"
#include "worldfile/server_lines.h"

namespace qm::wldfile {

using worldfile::atoiValue;
using worldfile::hasNonBlank;
using worldfile::kNumericBuffer;
using worldfile::LineReader;
using worldfile::NumericLine;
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
  void vnumAsStored(const NumericLine& line);
  void noteAfterEnd();

  LineReader in_;
  const bool empty_;
  RoomFile file_;
  std::optional<long long> vnum_;
  bool fileEnded_ = false;              // the file ended where the server stops for good
  std::optional<NumericLine> pending_;  // a line read ahead and given back
  ScanResult scan_;                     // reused for every scanned line

  // What the server's reading of a line says, put to this file, room and field.
  using Said = worldfile::FieldListener<Reader>;
  friend Said;
};

bool Reader::nextLine(NumericLine& line) {
  if (pending_) {
    line = std::move(*pending_);
    pending_.reset();
    return true;
  }
  Said said(*this, "");
  return worldfile::readNumericLine(in_, line, said);
}

// The server's fread_string: pieces up to the first ~, a line break kept for each piece.
bool Reader::readText(std::string& out, int& line, const char* field) {
  Said said(*this, field);
  worldfile::TextReading how;
  const bool closed = worldfile::readServerText(in_, worldfile::LineBreaks::plain, out, how, said);
  line = how.line;
  if (!closed) fileEnded_ = true;
  return closed && !how.tooLong;
}

// A room's flags are the server's int.
std::uint64_t Reader::flagBits(std::string_view word, int line) {
  Said said(*this, "room flags");
  return worldfile::readFlagWord(word, worldfile::FlagWidth::intField, line, said);
}

bool Reader::readRoomLine(RoomEntry& e) {
  // The server's words name the room; they are made only when said.
  const auto vnum = [&] { return std::to_string(e.room.vnum); };
  NumericLine line;
  if (!nextLine(line)) {
    problem(Grade::error, in_.lastLine(), "room line",
            std::string("the file ends before ") + kRoomLineShape +
                stops("Expecting roomflags/sector type of room #" + vnum() + " but file ended!"));
    fileEnded_ = true;
    return false;
  }
  e.roomLine = line.line;
  scanLine(line.text, " %d %s %d ", scan_);
  const ScanResult& r = scan_;
  if (r.fields.size() < 3) {
    problem(Grade::error, line.line, "room line",
            quoteBytes(line.text) + " is not " + kRoomLineShape +
                stops("Format error in roomflags/sector type of room #" + vnum()));
    pending_ = std::move(line);
    return false;
  }
  e.flagsText = r.fields[1].text;
  e.room.flags = flagBits(e.flagsText, line.line);
  e.room.sector = static_cast<int>(r.fields[2].value);
  if (r.fields[0].overflow) {
    problem(Grade::note, line.line, "zone",
            "too large for the server's whole numbers; the server ignores the zone number");
  }
  // The zone number is read and let go; the sector is the room's int.
  using worldfile::Held;
  for (const worldfile::Misread& m :
       worldfile::misreadNumbers(line.text, r, {Held::word, Held::word, Held::intField})) {
    problem(m.grade, line.line, "sector", m.text);
  }
  return true;
}

bool Reader::readExit(RoomEntry& e, const NumericLine& dLine) {
  Exit x;
  ExitLines l;
  l.line = dLine.line;
  l.directionText = dLine.text.substr(1);
  x.direction = atoiValue(l.directionText);
  const bool texts = readText(x.description, l.description, "exit description") &&
                     readText(x.keywords, l.keywords, "door keywords");
  bool whole = texts;
  if (texts) {
    NumericLine door;
    const auto serverSays = [&] {
      return "Format error, room #-1, direction D" + std::to_string(x.direction);
    };
    if (!nextLine(door)) {
      problem(Grade::error, in_.lastLine(), "door line",
              std::string("the file ends before ") + kDoorLineShape + stops(serverSays()));
      fileEnded_ = true;
      whole = false;
    } else {
      l.door = door.line;
      scanLine(door.text, " %d %d %d ", scan_);
      const ScanResult& r = scan_;
      if (r.fields.size() < 3) {
        problem(Grade::error, door.line, "door line",
                quoteBytes(door.text) + " is not " + kDoorLineShape + stops(serverSays()));
        pending_ = std::move(door);
        whole = false;
      } else {
        // The door flag is judged as an int; the key and the room it leads to are vnums,
        // kept in 16 bits.
        using worldfile::Held;
        const std::vector<Held> held{Held::intField, Held::shortField, Held::shortField};
        x.doorFlag = static_cast<int>(worldfile::heldValue(r.fields[0].value, held[0]));
        x.key = static_cast<int>(worldfile::heldValue(r.fields[1].value, held[1]));
        x.toRoom = static_cast<int>(worldfile::heldValue(r.fields[2].value, held[2]));
        for (const worldfile::Misread& m : worldfile::misreadNumbers(door.text, r, held)) {
          problem(m.grade, door.line, "door line", m.text);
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

bool Reader::readSections(RoomEntry& e) {
  const auto serverSays = [&] {
    return "Format error in room #" + std::to_string(e.room.vnum) + " (expecting D/E/S)";
  };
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
      const bool next = first == '#' || first == '$';
      problem(Grade::error, line.line, "",
              (next ? std::string("the room has no S line before ") + quoteBytes(line.text)
                    : quoteBytes(line.text) + " is neither an exit (D), an extra description (E) "
                                              "nor the room's end (S)") +
                  stops(serverSays()));
      pending_ = std::move(line);
      return false;
    }
  }
  problem(Grade::error, in_.lastLine(), "",
          "the file ends before the room's S line" + stops(serverSays()));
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

// A vnum the server's int cannot hold (2^31 or more) is read as its low 32 bits: from then on
// the room has that vnum, and the checker judges it as the server then does (below 0 it is
// below every zone's bottom, which stops the boot).
void Reader::vnumAsStored(const NumericLine& line) {
  worldfile::Scanned& field = scan_.fields[0];
  const int stored = static_cast<int>(field.value);
  vnum_ = stored;
  const std::string said = std::string(field.text) +
                           " is too large for the server's whole numbers; it reads " +
                           std::to_string(stored);
  problem(Grade::warning, line.line, "vnum", said);
  field.value = stored;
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
    scanLine(line.text, "#%d", scan_);
    const ScanResult& v = scan_;
    if (v.fields.empty()) {
      problem(Grade::error, line.line, "vnum",
              quoteBytes(line.text) + " has no number after the #" +
                  stops("Format error after world #" +
                        (vnum_ ? std::to_string(*vnum_) : std::string("-1"))));
      vnum_.reset();
      skipToEntry();
      continue;
    }
    if (v.fields[0].overflow) vnumAsStored(line);
    if (v.fields[0].value >= kEndOfFileVnum) {
      endAtLastVnum(line, v.fields[0].value);
      return std::move(file_);
    }
    vnum_ = v.fields[0].value;
    RoomEntry& e = file_.entries.emplace_back();
    e.line = line.line;
    e.room.vnum = static_cast<int>(v.fields[0].value);
    e.complete = readRoom(e);
    if (fileEnded_) return std::move(file_);
    if (!e.complete) skipToEntry();
  }
  vnum_.reset();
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
