/*
 * Keeps the tables of which mobiles, objects and rooms the server's own C code gives a special
 * procedure, and words the messages about them. A table is either the built-in stock one or is
 * scraped from the source files by codeNamesOfSource, with plain text searches rather than a C
 * parser. CodeNamesScope puts a table in force for its lifetime in one process-wide slot, and
 * codeProcedure looks vnums up there unless it is handed a table. Castle mobiles are kept apart,
 * by their offset from the castle's lowest vnum, because their real vnums depend on where that
 * zone lies.
 */
#include "worldfile/code_names.h"

#include <cctype>
#include <cstdlib>
#include <utility>

namespace qm::worldfile {

namespace {

// Builds the table used when no source has been read. The order of the rows does not matter, since
// they go into maps, but a vnum must stand once per list: emplace would silently ignore a second
// row.
CodeNames makeStock() {
  CodeNames n;
  const std::pair<long long, const char*> mobiles[] = {
      {1, "puff"}, {1200, "receptionist"}, {1201, "postmaster"}, {1202, "janitor"},
      {3005, "receptionist"}, {3010, "postmaster"}, {3020, "guild"}, {3021, "guild"},
      {3022, "guild"}, {3023, "guild"}, {3024, "guild_guard"}, {3025, "guild_guard"},
      {3026, "guild_guard"}, {3027, "guild_guard"}, {3059, "cityguard"}, {3060, "cityguard"},
      {3061, "janitor"}, {3062, "fido"}, {3066, "fido"}, {3067, "cityguard"},
      {3068, "janitor"}, {3095, "cryogenicist"}, {3105, "mayor"}, {4000, "snake"},
      {4001, "snake"}, {4053, "snake"}, {4100, "magic_user"}, {4102, "snake"},
      {4103, "thief"}, {7900, "cityguard"}, {5300, "snake"}, {5301, "snake"},
      {5304, "thief"}, {5305, "thief"}, {5309, "magic_user"}, {5311, "magic_user"},
      {5313, "magic_user"}, {5314, "magic_user"}, {5315, "magic_user"}, {5316, "magic_user"},
      {5317, "magic_user"}, {2501, "magic_user"}, {2504, "magic_user"}, {2507, "magic_user"},
      {2508, "magic_user"}, {2510, "magic_user"}, {2511, "thief"}, {2514, "magic_user"},
      {2515, "magic_user"}, {2516, "magic_user"}, {2517, "magic_user"}, {2518, "magic_user"},
      {2520, "magic_user"}, {2521, "magic_user"}, {2522, "magic_user"}, {2523, "magic_user"},
      {2524, "magic_user"}, {2525, "magic_user"}, {2526, "magic_user"}, {2527, "magic_user"},
      {2528, "magic_user"}, {2529, "magic_user"}, {2530, "magic_user"}, {2531, "magic_user"},
      {2532, "magic_user"}, {2533, "magic_user"}, {2534, "magic_user"}, {2536, "magic_user"},
      {2537, "magic_user"}, {2538, "magic_user"}, {2540, "magic_user"}, {2541, "magic_user"},
      {2548, "magic_user"}, {2549, "magic_user"}, {2552, "magic_user"}, {2553, "magic_user"},
      {2554, "magic_user"}, {2556, "magic_user"}, {2557, "magic_user"}, {2559, "magic_user"},
      {2560, "magic_user"}, {2562, "magic_user"}, {2564, "magic_user"}, {7006, "snake"},
      {7009, "magic_user"}, {7200, "magic_user"}, {7201, "magic_user"}, {7202, "magic_user"},
      {6112, "magic_user"}, {6113, "snake"}, {6114, "magic_user"}, {6115, "magic_user"},
      {6116, "magic_user"}, {6117, "magic_user"}, {6302, "magic_user"}, {6309, "magic_user"},
      {6312, "magic_user"}, {6314, "magic_user"}, {6315, "magic_user"}, {5004, "magic_user"},
      {5005, "guild_guard"}, {5010, "magic_user"}, {5014, "magic_user"}, {5103, "magic_user"},
      {5104, "magic_user"}, {5107, "magic_user"}, {5108, "magic_user"}, {5200, "magic_user"},
      {5201, "magic_user"}, {5209, "magic_user"}, {5404, "receptionist"}, {5421, "magic_user"},
      {5422, "magic_user"}, {5423, "magic_user"}, {5424, "magic_user"}, {5425, "magic_user"},
      {5426, "magic_user"}, {5427, "magic_user"}, {5428, "magic_user"}, {5434, "cityguard"},
      {5440, "magic_user"}, {5455, "magic_user"}, {5461, "cityguard"}, {5462, "cityguard"},
      {5463, "cityguard"}, {5482, "cityguard"}, {12009, "magic_user"}, {12018, "cityguard"},
      {12020, "magic_user"}, {12021, "cityguard"}, {12025, "magic_user"}, {12030, "magic_user"},
      {12031, "magic_user"}, {12032, "magic_user"}, {15015, "thief"}, {15032, "magic_user"},
      {6500, "cityguard"}, {6502, "magic_user"}, {6509, "magic_user"}, {6516, "magic_user"},
  };
  for (const auto& [v, p] : mobiles) n.mobiles.emplace(v, p);
  // These keys are offsets, not vnums: with a castle bottom of 15000, row 1 stands for mobile
  // 15001. codeProcedure does the subtraction.
  const std::pair<long long, const char*> castle[] = {
      {0, "CastleGuard"}, {1, "king_welmar"}, {3, "CastleGuard"}, {4, "CastleGuard"},
      {5, "CastleGuard"}, {6, "CastleGuard"}, {7, "CastleGuard"}, {8, "CastleGuard"},
      {9, "CastleGuard"}, {10, "CastleGuard"}, {11, "CastleGuard"}, {12, "peter"},
      {13, "training_master"}, {16, "James"}, {17, "cleaning"}, {20, "tim"},
      {21, "tom"}, {24, "DicknDavid"}, {25, "DicknDavid"}, {26, "jerry"},
      {27, "CastleGuard"}, {28, "CastleGuard"}, {29, "CastleGuard"},
  };
  for (const auto& [v, p] : castle) n.castle.emplace(v, p);
  for (long long v : {3096, 3097, 3098, 3099}) n.objects.emplace(v, "gen_board");
  n.objects.emplace(3034, "bank");
  n.objects.emplace(3036, "bank");
  n.rooms.emplace(3030, "dump");
  n.rooms.emplace(3031, "pet_shops");
  return n;
}

// The slot for the table in force, empty until a scope fills it. A static inside a function is
// built on first use, so it is ready even for code that runs during static initialization. It has
// no lock, so it must not be changed while another thread reads it.
std::optional<CodeNames>& override() {
  static std::optional<CodeNames> names;
  return names;
}

// The source without what /* ... */ comments hold (a line break in one is kept, so that
// the lines after it stay apart).
std::string withoutComments(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "/*") == 0) {
      const std::size_t end = text.find("*/", i + 2);
      // A comment that never closes swallows the rest of the text, of which only the line breaks
      // survive.
      for (std::size_t k = i; k < (end == std::string_view::npos ? text.size() : end); ++k) {
        if (text[k] == '\n') out += '\n';
      }
      if (end == std::string_view::npos) break;
      i = end + 1;
      continue;
    }
    out += text[i];
  }
  return out;
}

// Returns a view into the caller's text, which must outlive it. The casts to unsigned char are
// needed because std::isspace is undefined for negative char values.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Every `call(number, name);` of the text: its number and name.
std::vector<std::pair<long long, std::string>> calls(std::string_view text, std::string_view call) {
  std::vector<std::pair<long long, std::string>> found;
  // Comments go first, so a call that has been commented out is not found.
  const std::string clean = withoutComments(text);
  const std::string opening = std::string(call) + "(";
  for (std::size_t at = clean.find(opening); at != std::string::npos;
       at = clean.find(opening, at + 1)) {
    // A call, not the end of a longer name.
    if (at > 0 && (std::isalnum(static_cast<unsigned char>(clean[at - 1])) || clean[at - 1] == '_'))
      continue;
    const std::size_t open = at + opening.size();
    // The first closing parenthesis ends the arguments. If there is none, no later call can be
    // complete either, and the search stops.
    const std::size_t close = clean.find(')', open);
    if (close == std::string::npos) break;
    const std::string_view inside(clean.data() + open, close - open);
    const std::size_t comma = inside.find(',');
    if (comma == std::string_view::npos) continue;
    const std::string number(trimmed(inside.substr(0, comma)));
    const std::string_view name = trimmed(inside.substr(comma + 1));
    char* end = nullptr;
    const long long v = std::strtoll(number.c_str(), &end, 10);
    // The whole first argument must be a decimal number. "ASSIGNMOB(3062, fido)" gives {3062,
    // "fido"}, while the function's own definition, with a type and a parameter name in that
    // place, is dropped here.
    if (number.empty() || *end != '\0' || name.empty()) continue;
    // The name is copied because its view points into `clean`, which goes away on return.
    found.emplace_back(v, std::string(name));
  }
  return found;
}

// The value a C definition gives `name` ("room_vnum mortal_start_room = 3001;"): the number,
// or none for NOWHERE (or any negative number); nothing when the text sets no such value.
std::optional<std::optional<long long>> assignedValue(const std::string& clean,
                                                      std::string_view name) {
  // Tries each place the name occurs until one is a whole word followed by "=". A declaration
  // without a value, or a longer name that contains this one, is passed over.
  for (std::size_t at = clean.find(name); at != std::string::npos; at = clean.find(name, at + 1)) {
    const bool startsWord = at == 0 || !(std::isalnum(static_cast<unsigned char>(clean[at - 1])) ||
                                         clean[at - 1] == '_');
    std::size_t i = at + name.size();
    if (!startsWord || (i < clean.size() &&
                        (std::isalnum(static_cast<unsigned char>(clean[i])) || clean[i] == '_'))) {
      continue;
    }
    while (i < clean.size() && std::isspace(static_cast<unsigned char>(clean[i]))) ++i;
    if (i >= clean.size() || clean[i] != '=') continue;
    const std::size_t end = clean.find(';', i);
    if (end == std::string::npos) return std::nullopt;
    const std::string value(trimmed(std::string_view(clean).substr(i + 1, end - i - 1)));
    // The two levels of optional mean different things: an outer empty says that no usable value
    // was found, an inner empty that the room is deliberately nowhere. The type has to be spelled
    // out, as a plain std::nullopt would give the outer kind.
    if (value == "NOWHERE") return std::optional<long long>{};
    char* stop = nullptr;
    const long long v = std::strtoll(value.c_str(), &stop, 10);
    // Anything but a plain decimal number, such as a macro or a sum, counts as not set, and later
    // occurrences are not tried.
    if (value.empty() || *stop != '\0') return std::nullopt;
    return v < 0 ? std::optional<long long>{} : std::optional<long long>{v};
  }
  return std::nullopt;
}

void readConfig(std::string_view text, ConfigRooms& rooms) {
  const std::string clean = withoutComments(text);
  const std::pair<const char*, long long*> starts[] = {{"mortal_start_room", &rooms.mortalStart},
                                                       {"immort_start_room", &rooms.immortalStart},
                                                       {"frozen_start_room", &rooms.frozenStart}};
  for (const auto& [name, into] : starts) {
    // A start room set to NOWHERE, or not found, leaves the value already in `rooms`.
    if (const auto v = assignedValue(clean, name); v && *v) *into = **v;
  }
  std::vector<long long> donation;
  // Tells "no donation room is mentioned" from "all are NOWHERE". The first keeps the existing
  // list, the second replaces it with an empty one. With room 1 set to 3063 and the others
  // NOWHERE, the list becomes just 3063.
  bool any = false;
  for (const char* name : {"donation_room_1", "donation_room_2", "donation_room_3"}) {
    if (const auto v = assignedValue(clean, name)) {
      any = true;
      if (*v) donation.push_back(**v);
    }
  }
  if (any) rooms.donation = donation;
}

// The first number of each row of board_info's table: "{3099, 0, 0, LVL_GOD, ...}".
std::optional<std::vector<long long>> boardVnums(std::string_view text) {
  const std::string clean = withoutComments(text);
  // The bracket belongs to the search text, so a type name such as board_info_type does not match.
  const std::size_t named = clean.find("board_info[");
  if (named == std::string::npos) return std::nullopt;
  const std::size_t equals = clean.find('=', named);
  if (equals == std::string::npos) return std::nullopt;
  const std::size_t open = clean.find('{', equals);
  if (open == std::string::npos) return std::nullopt;
  std::vector<long long> vnums;
  // The table's own opening brace is already counted, so the scan ends when its partner brings the
  // depth to 0 and does not run on into later code. For "{ {3099, 0}, {3098, 0} }" it collects
  // 3099 and 3098.
  int depth = 1;
  for (std::size_t i = open + 1; i < clean.size() && depth > 0; ++i) {
    if (clean[i] == '}') --depth;
    if (clean[i] != '{') continue;
    ++depth;
    char* stop = nullptr;
    const long long v = std::strtoll(clean.c_str() + i + 1, &stop, 10);
    // strtoll returns 0 both for "0" and for text that is no number; only the moved pointer shows
    // that digits were read.
    if (stop != clean.c_str() + i + 1) vnums.push_back(v);
  }
  return vnums;
}

}  // namespace

// The castle table is not reachable from here, as its keys are offsets. The return after the
// switch covers a value outside the enumeration.
const std::map<long long, std::string>& CodeNames::of(CodeKind kind) const {
  switch (kind) {
    case CodeKind::mobile: return mobiles;
    case CodeKind::object: return objects;
    case CodeKind::room: return rooms;
  }
  return mobiles;
}

// Built once, on the first call, and kept until the program ends, so the reference may be held.
const CodeNames& stockCodeNames() {
  static const CodeNames names = makeStock();
  return names;
}

// `read` is given paths relative to the server's source tree and returns nothing for a file it
// cannot supply. Only src/spec_assign.c is required; without any of the others, the fields it
// would fill keep their defaults.
std::optional<CodeNames> codeNamesOfSource(
    const std::function<std::optional<std::string>(const std::string& name)>& read) {
  const std::optional<std::string> assign = read("src/spec_assign.c");
  if (!assign) return std::nullopt;
  CodeNames n;
  for (const auto& [v, p] : calls(*assign, "ASSIGNMOB")) n.mobiles.emplace(v, p);
  for (const auto& [v, p] : calls(*assign, "ASSIGNOBJ")) n.objects.emplace(v, p);
  for (const auto& [v, p] : calls(*assign, "ASSIGNROOM")) n.rooms.emplace(v, p);
  if (const auto config = read("src/config.c")) readConfig(*config, n.configRooms);
  // A board the board table names is given the board procedure, whether or not an ASSIGNOBJ
  // line names it too.
  if (const auto boards = read("src/boards.c")) {
    if (auto vnums = boardVnums(*boards)) {
      n.boards = std::move(*vnums);
      // Loops over n.boards because the line above has moved the numbers out of `vnums`.
      for (long long v : n.boards) n.objects.emplace(v, "gen_board");
    }
  }
  if (const auto castle = read("src/castle.c")) {
    for (const auto& [v, p] : calls(*castle, "castle_mob_spec")) n.castle.emplace(v, p);
    const std::string clean = withoutComments(*castle);
    const std::string define = "#define Z_KINGS_C";
    if (const std::size_t at = clean.find(define); at != std::string::npos) {
      // strtoll skips the blanks after the macro's name, so "#define Z_KINGS_C 150" gives 150.
      // Exactly one space is expected between "#define" and the name.
      n.castleZone = std::strtoll(clean.c_str() + at + define.size(), nullptr, 10);
    }
  }
  return n;
}

// Points into the shared slot, so the pointer must not be kept across the start or end of a
// CodeNamesScope. Null means that no table is in force; codeNamesOrStock falls back on the stock
// table instead.
const CodeNames* codeNamesInForce() { return override() ? &*override() : nullptr; }

const CodeNames& codeNamesOrStock() { return override() ? *override() : stockCodeNames(); }

// Does nothing when no table is in force, so the shared stock table never takes on one world's
// castle.
void setCastleBottomInForce(std::optional<long long> bottom) {
  if (override()) override()->castleBottom = bottom;
}

ConfiguredRoom codeNamedRoom(long long vnum, std::string_view procedure) {
  std::string becomes(procedure);
  // Underscores become spaces for reading: "pet_shops" gives "the pet shops the server's own code
  // names".
  for (char& c : becomes) c = c == '_' ? ' ' : c;
  return {vnum, Grade::warning, "the " + becomes + " the server's own code names",
          "it logs that it cannot give that room's special procedure to a room that does not "
          "exist"};
}

// Joins the fields of a ConfiguredRoom into one sentence, as in "no room #3001, the mortal start
// room; the server stops: ...".
std::string roomLackedText(long long vnum, std::string_view what, std::string_view does) {
  return "no room #" + std::to_string(vnum) + ", " + std::string(what) + "; " + std::string(does);
}

// Lists the rooms the configuration relies on, without looking whether they exist; that is left to
// the caller. The grade follows what the server does without the room: it stops for the mortal
// start room, falls back for the other two start rooms, and says nothing about a donation room.
std::vector<ConfiguredRoom> configuredRooms(const CodeNames& names) {
  const ConfigRooms& r = names.configRooms;
  std::vector<ConfiguredRoom> rooms = {
      {r.mortalStart, Grade::error, "the mortal start room",
       "the server stops: \"Mortal start room does not exist. Change in config.c.\""},
      {r.immortalStart, Grade::warning, "the immortal start room",
       "the server logs \"Warning: Immort start room does not exist\" and uses the mortal start "
       "room"},
      {r.frozenStart, Grade::warning, "the frozen start room",
       "the server logs \"Warning: Frozen start room does not exist\" and uses the mortal start "
       "room"},
  };
  for (long long v : r.donation) {
    rooms.push_back({v, Grade::note, "a donation room of the server's configuration",
                     "the boot does not look for it, so nothing is logged, but what is donated "
                     "has no room to go to"});
  }
  return rooms;
}

// Saves the table that was in force and puts `names` in its place; std::nullopt leaves none in
// force. The assignment is needed even then, because a moved-from optional still counts as holding
// a value.
CodeNamesScope::CodeNamesScope(std::optional<CodeNames> names) : before_(std::move(override())) {
  override() = std::move(names);
}

// Puts the saved table back, so nested scopes must end in the reverse of the order they began, as
// locals of nested blocks do.
CodeNamesScope::~CodeNamesScope() { override() = std::move(before_); }

std::optional<std::string> codeProcedure(CodeKind kind, long long vnum,
                                         std::optional<long long> castleBottom,
                                         const CodeNames* names) {
  // A table passed in takes precedence over the one in force. With neither, the answer is nothing,
  // and the stock table is not consulted.
  if (!names) names = codeNamesInForce();
  if (!names) return std::nullopt;
  const CodeNames& n = *names;
  const auto& table = n.of(kind);
  // A direct assignment wins over the castle table, which is tried only afterwards and only for
  // mobiles.
  if (const auto it = table.find(vnum); it != table.end()) return it->second;
  // The caller's castle bottom comes before the table's own. If neither is known, the castle
  // mobiles cannot be placed and are skipped.
  if (!castleBottom) castleBottom = n.castleBottom;
  if (kind == CodeKind::mobile && castleBottom) {
    // With a bottom of 15000, mobile 15020 is looked up as 20, which the stock table names "tim".
    // A vnum below the bottom gives a negative offset, and the stock table has no such key.
    if (const auto it = n.castle.find(vnum - *castleBottom); it != n.castle.end()) {
      return it->second;
    }
  }
  return std::nullopt;
}

std::string_view codeKindName(CodeKind kind) {
  switch (kind) {
    case CodeKind::mobile: return "mobile";
    case CodeKind::object: return "object";
    case CodeKind::room: return "room";
  }
  return "";
}

// Gives the procedure twice, once readable and once as the code spells it: "guild_guard" becomes
// "the guild guard (special procedure guild_guard)".
std::string codeNamedNote(CodeKind kind, std::string_view procedure) {
  std::string becomes(procedure);
  for (char& c : becomes) c = c == '_' ? ' ' : c;
  return "the server's own code makes this " + std::string(codeKindName(kind)) + " the " +
         becomes + " (special procedure " + std::string(procedure) +
         "), whatever its file says";
}

std::string codeNamedMissingLog(CodeKind kind, long long vnum) {
  // Uses the short words "mob" and "obj" for this message, so codeKindName, which spells them out,
  // does not serve here.
  const char* word = kind == CodeKind::mobile ? "mob" : kind == CodeKind::object ? "obj" : "room";
  return "a SYSERR line that it cannot give the procedure to " + std::string(word) + " #" +
         std::to_string(vnum) + ", which does not exist";
}

// Takes the mobile's real vnum, so a caller working from the castle table must first add the
// castle's bottom to the offset.
std::string castleMissingLog(long long vnum) {
  return "a SYSERR line that assign_kings_castle() cannot find mob #" + std::to_string(vnum);
}

}  // namespace qm::worldfile
