// Judges room files as the server would: what stops its boot or crashes it (error), what it logs
// or loads other than written (warning), and what it loads but is probably not meant (note).
// Beyond one room, it judges the exits between the rooms of the files given: where they lead,
// and whether the two sides of a door agree.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "wldfile/diagnostic.h"
#include "wldfile/reader.h"

namespace qm::wldfile {

// A zone's rooms as its zone file gives them, in the order of the zone index.
struct ZoneRange {
  int number = 0;
  int bottom = 0;
  int top = 0;
};

// What the rooms are judged against beyond their own files.
struct CheckContext {
  // The zone index, when it is known: rooms are then given to zones as the server does.
  std::optional<std::vector<ZoneRange>> zones;
  // Every object's type by vnum, when the object files are known: keys are looked up.
  std::optional<std::map<int, int>> objectTypes;
  // The files are the whole world: the rooms the server looks up by number must be there.
  bool wholeWorld = false;
  // The rooms of the world outside the files, when a world is set: an exit to one of them
  // is no problem, an exit to a room neither holds is one. Without a world such an exit is
  // only noted as one that could not be checked.
  std::optional<std::set<int>> worldRooms;
};

constexpr int kKeyType = 18;

// The loader's walk giving each room to a zone, room by room in the order of the files: it
// moves through the zone index forward only, to the first zone whose top is not below the room,
// and stops the boot at a room below the zone the room before it went to. After the boot has
// stopped it says nothing more.
class ZoneWalk {
 public:
  explicit ZoneWalk(std::vector<ZoneRange> zones) : zones_(std::move(zones)) {}
  // What the server says of this room, if anything; `file` and `line` are where it stands.
  std::optional<Diagnostic> room(int vnum, const std::string& file, int line);
  bool stopped() const { return stopped_; }

 private:
  std::vector<ZoneRange> zones_;
  std::size_t zone_ = 0;
  bool first_ = true;  // no room has been given a zone yet
  bool stopped_ = false;
};

// What the checks between rooms read of a room, for a check that lets go of the rooms' texts
// once each room's own fields are judged: where it stands, whether it was read to its end,
// and its exits as written.
struct ExitLink {
  int direction = 0;
  int toRoom = -1;
  int doorFlag = 0;
  int key = -1;
  int line = 0;           // the D line
  bool complete = false;  // every line of the exit was read
  bool kept = false;      // no later exit the same way replaces it on the server
};
struct RoomLinks {
  int vnum = 0;
  int line = 0;  // the # line
  bool complete = false;
  std::vector<ExitLink> exits;
};
struct RoomFileLinks {
  std::string name;
  int endLine = 0;
  std::vector<RoomLinks> rooms;
};
RoomFileLinks linksOf(const RoomFile& file);

// Files in the order of the server's index, so that vnums are judged across them too. Each
// file's problems come in the order of its lines, the files in the order given.
std::vector<Diagnostic> checkRoomFiles(const std::vector<RoomFile>& files,
                                       const CheckContext& context = {});
std::vector<Diagnostic> checkRoomFile(const RoomFile& file, const CheckContext& context = {});
// The same in two steps, for files read one at a time: what a file's reading and its rooms'
// own fields give (`zonesKnown`: the zone index is known), then the checks between the rooms
// of all the files, each file's in the order of its lines. Together they say what
// checkRoomFiles says, the first step's words of a line before the second's.
std::vector<Diagnostic> checkRoomsAlone(const RoomFile& file, bool zonesKnown);
std::vector<Diagnostic> checkRoomLinks(const std::vector<RoomFileLinks>& files,
                                       const CheckContext& context);

// The rules of one room's own fields. A room without lines (0) did not come from a file, as
// a room being edited: its texts are also judged as the writer would put them.
std::vector<Diagnostic> checkRoom(const RoomEntry& entry, std::string_view file);
std::vector<Diagnostic> checkRoom(const Room& room, std::string_view file = "");

// A table of rooms as a file of its own, without lines, for judging what is being edited.
RoomFile roomsAsFile(const std::vector<Room>& rooms, std::string name);

bool hasErrors(const std::vector<Diagnostic>& diagnostics);

}  // namespace qm::wldfile
