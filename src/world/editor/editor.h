// The room editor, over the world store, the room-file library, the shell and the console
// model (the module's top calls into it): the browser over the table of rooms, the screens
// that edit one room, the exit editor that keeps both sides of an exit, and the map.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wldfile/room.h"
#include "world/store/world_module.h"

namespace qm {

inline constexpr std::string_view kEditRoomTitle = ": Edit Room";
// Every screen that edits a room starts with this header.
void drawRoomHeader(WorldModule& m);

// The browser starts on room 1 and runs until Q.
void browseRooms(WorldModule& m);
// D: empties the room shown after a Y; its place and vnum stay.
void deleteRoom(WorldModule& m, int n);

// E: every field of room n, one screen each, in a fixed order (name, description, flags,
// sector, then the exits); each answer is stored as soon as it is given, and the room counts
// as present from the first.
void editRoom(WorldModule& m, int n);
void editRoomDescription(WorldModule& m, int n);
void editRoomFlags(WorldModule& m, RoomRecord& r);
void editRoomSector(WorldModule& m, RoomRecord& r);
// The name's screen with the name held offered: ENTER alone keeps it.
void editRoomNameKeeping(WorldModule& m, int n);
// F: every field of room n under its key, the six exits each under one of their own.
void roomFieldMenu(WorldModule& m, int n);
// X: the extra descriptions, one at a time.
void editRoomExtras(WorldModule& m, int n);

// Several lines typed at the cursor until a line holding only @; a line that would make the
// text one the server cannot hold is refused with the reason and typed again. `what` names
// the text in the refusal ("the description"). ENTER alone on the first line keeps the text
// held (an empty one stays empty).
std::string typeTextLines(WorldModule& m, std::string_view what, const std::string& held = "");

// A text of the room held, in the shell's line editor under the room's header: `label` on
// row 6, `what` names the text in a refusal ("the description").
std::string editRoomText(WorldModule& m, std::string_view label, std::string_view what,
                         const std::string& held, bool mayBeEmpty);

// The exit editor: the room's exits, then one direction at a time until ENTER.
void editExits(WorldModule& m, int n);
// One exit of room n: its room (or none, which deletes it), description, keywords, door kind
// and key, each offering what the exit holds (ENTER alone keeps it); then, when the room it
// leads to is in the table (or in another zone of the world set), its reverse exit in the
// same step.
void editExit(WorldModule& m, int n, int direction);

// The reverse exit of an exit of room n, in the room it leads to (a place of the table): made
// or updated to lead back to room n with the same door kind, key and keywords (its own
// description kept). Nothing when the exit leads to no room of the table.
bool setReverseExit(WorldModule& m, int n, const wldfile::Exit& exit);
// That reverse exit as setReverseExit makes it.
wldfile::Exit reverseExitOf(const WorldModule& m, int n, const wldfile::Exit& exit);
// After exit x of room n is edited: its other side offered, when that room is in the table
// and its exit back is missing or differs from reverseExitOf; what it changes is said first.
// With a world set, a room of another zone the same way, in that zone's rooms: on yes they go
// into that zone's work file (brought in from the world's file when it had none) and the zone
// in hand into its own, and the screen says what was done or why it could not be.
void offerReverseExit(WorldModule& m, int n, const wldfile::Exit& x);
// The reverse exit of room n's exit that way, when it leads back to room n: removed.
bool removeReverseExit(WorldModule& m, int n, int direction);
// The place of the room an exit leads to, when that room is in the table; else 0.
int exitPlace(const WorldModule& m, const wldfile::Exit& exit);
// How the exit of room n that way stands against its other side, in the browser's words:
// "" when both sides agree, "one way", "sides differ", "seals the other side".
std::string exitSides(const WorldModule& m, int n, int direction);

// The map: the table's rooms on a grid from the room in view along their north, east, south
// and west exits; the arrow keys (and PgUp, PgDn for up and down) move to the neighbouring room
// along an exit, Q leaves. The room then in view stays in view in the browser.
void showMap(WorldModule& m);

// Where the map puts the rooms: each room's place and grid cell (the room in view at 0, 0;
// north is -1 on y) and the part of the layout it stands in. Every room of the table has a
// cell, and no two rooms share one.
struct MapCell {
  int place = 0;
  int x = 0;
  int y = 0;
  int part = 0;
};
struct MapLayout {
  std::vector<MapCell> cells;
  int parts = 0;
  const MapCell* at(int x, int y) const;
  const MapCell* of(int place) const;
};
MapLayout layoutMap(const WorldModule& m, int start);

// The browser's words for a room's flags: "9 (ad) DARK INDOORS".
std::string roomFlagsText(std::uint64_t flags);

}  // namespace qm
