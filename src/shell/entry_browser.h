// What every module's browser offers besides its own keys, written once over a small
// description of the module's table (`BrowsedTable`): stepping with the page and arrow keys,
// go to a vnum (G), the zone list (L), copy the entry shown as a template (C), the field menu
// (F), and the key line on row 24 that names them.
//
// A module's browser runs `runBrowser` with its own table of keys (+, -, E, D, Q and the
// like, which it keeps exactly as they are) and its `BrowsedTable`; a key its own table
// does not hold goes to the common keys.
//
// Layer: part of the shell (shell/); it uses the console model only.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/key_menu.h"
#include "shell/shell.h"
#include "worldfile/code_names.h"
#include "worldfile/found_entries.h"

namespace qm {

// `current`, `vnum` and `inUse` are needed; a module without a field menu or a copy leaves
// those empty, and their keys are then neither offered nor listed.
struct BrowsedTable {
  std::string_view noun;  // one entry as the screens name it: "Item", "Mobile", "Room"
  int* current = nullptr;  // the entry in view, 1 to `size`; the common keys move it
  int size = 100;
  std::function<double(int)> vnum;  // the vnum of entry n
  std::function<bool(int)> inUse;
  // The zone list's columns after the vnum and the in-use mark: the entry's short text and
  // its kind (an object's type, a mobile's level), under the heading `kindHeading`.
  std::function<std::string(int)> listText;
  std::function<std::string(int)> listKind;
  std::string_view kindHeading;
  // Copies entry `from` onto entry `to`; false when it could not (the screens said why),
  // and then nothing changed.
  std::function<bool(int from, int to)> copy;
  // The field menu of the entry in view.
  std::function<void()> fieldMenu;
  // Row 24's module keys, shown before the common ones ("X Extras"); each word's first
  // letter is the key.
  std::string_view moreKeys;
  // The kind of the entries as the server's own code names them: with a world set, row 5
  // says what the code makes of the entry in view ("the receptionist").
  std::optional<worldfile::CodeKind> codeKind;
  // The entry's alias list (keywords), which G finds it by besides `listText`; none for a
  // kind without one.
  std::function<std::string(int)> names;
  // With a world set: every entry of the kind in the world, read by the kind's own reader
  // (none, with why, when it cannot be read), and the copy of one of them onto entry `to`
  // (false, with why or after the screens said it, when it could not; nothing changed then).
  std::function<std::optional<std::vector<worldfile::FoundEntry>>(std::string& why)> worldEntries;
  std::function<bool(long long vnum, int to, std::string& why)> copyFromWorld;
  // With a world set: the bottom vnum of the world's zone of that number (the castle's), for
  // row 5 to name the castle's mobiles; none when the world has no such zone.
  std::function<std::optional<long long>(long long zone)> castleBottom;
};

// Row 5 of a browser: what the server's own code makes of the entry in view, when a world is
// set and its tables name the entry's vnum; nothing otherwise.
void showCodeNameRow(Shell& m, const BrowsedTable& t);

// The row 24 line: the module's keys, then F, G, L, C (those the module has) and the page keys.
std::string browserKeyLine(const BrowsedTable& t);
void showBrowserKeyRow(Shell& m, const BrowsedTable& t);

// The common keys: PgDn and Down step on as + does, PgUp and Up back as - does (stopping at
// either end), Home and End go to the first and the last entry, F, G, L and C run their
// screens. False when the key is none of them (the browser then only draws itself again).
bool runCommonBrowserKey(Shell& m, const BrowsedTable& t, const std::string& key);

// The entry an answer names: a vnum of the table, or else an entry number from 1 to the
// table's size. Where the two overlap (the zones whose vnums are below the size) the vnum
// is meant. Nothing for anything else.
std::optional<int> entryOfAnswer(const BrowsedTable& t, std::string_view answer);
// "a vnum from 3000 to 3099, or an item number from 1 to 100"
std::string entryRange(const BrowsedTable& t);

// G: the entry typed is shown; ENTER alone shows the same one. A word instead of a number
// lists the entries whose names hold it (those of the zone in hand, and with a world set
// those of the world's other zones, with their vnums and zones): one of the zone in hand
// picked is shown, one of another zone is said where it stands and offered to be copied. With
// a world set, a vnum of another zone is said so too.
void goToEntry(Shell& m, const BrowsedTable& t);
// The entries of the zone in hand and (with a world set) of the world's other zones whose
// names hold each word of `words`, the zone in hand's first; `why` says why the world could
// not be searched, when it could not.
std::vector<worldfile::FoundEntry> entriesFoundBy(Shell& m, const BrowsedTable& t,
                                                  std::string_view words, std::string& why);
// L: the table a page at a time, one entry a line; ENTER shows the marked one.
void listEntries(Shell& m, const BrowsedTable& t);
// C: the entry shown copied onto the one typed, after a y/n question when that one is in
// use; the browser then shows the copy. With a world set, C first asks what to copy: ENTER
// alone takes the entry shown, a vnum of the zone in hand that entry, and a vnum of another
// zone the world's entry, read from the world's file that holds it.
void copyShownEntry(Shell& m, const BrowsedTable& t);

// A browser: draws itself, its key line, and runs the key pressed: the module's own table
// first, then the common keys; Q (or whatever the module's table leaves on) ends it.
template <class Module, std::size_t N, class Draw>
void runBrowser(Module& m, const KeyAction<Module> (&keys)[N], Draw draw, const BrowsedTable& t) {
  for (;;) {
    draw(m);
    showCodeNameRow(m, t);
    showBrowserKeyRow(m, t);
    const std::string key = waitKey(m);
    if (std::optional<MenuStep> step = runKey(keys, m, key)) {
      if (*step == MenuStep::kLeave) return;
      continue;
    }
    runCommonBrowserKey(m, t, key);
  }
}

}  // namespace qm
