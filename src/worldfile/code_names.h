// The vnums the server's own code gives special procedures to: at boot, after the world files
// are read, each named mobile, object and room gets its procedure and behaves as it says,
// whatever its file says; one the world lacks makes the server log a SYSERR line and go on.
// The stock server's tables, or those read from a builder's own server source.
//
// Layer: the world-file base; over the standard library only.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "worldfile/diagnostic.h"

namespace qm::worldfile {

enum class CodeKind { mobile, object, room };

// The rooms the server's configuration names (config.c): the start rooms it checks at boot,
// and the donation rooms (none where the configuration leaves one unset).
struct ConfigRooms {
  long long mortalStart = 3001;
  long long immortalStart = 1204;
  long long frozenStart = 1202;
  std::vector<long long> donation = {3063};
};

// A room of the configuration, what it is, and what the server does when the world lacks it.
struct ConfiguredRoom {
  long long vnum = 0;
  Grade grade = Grade::warning;
  std::string what;  // "the mortal start room"
  std::string does;  // "the server stops: \"Mortal start room does not exist. ...\""
};

struct CodeNames {
  std::map<long long, std::string> mobiles;  // vnum -> procedure
  std::map<long long, std::string> objects;
  std::map<long long, std::string> rooms;
  // The castle's mobiles, by offset from the bottom vnum of the zone numbered castleZone.
  std::map<long long, std::string> castle;
  long long castleZone = 150;
  // The bottom vnum of the castle's zone, once the world's zone files are known; without it
  // no castle mobile is named.
  std::optional<long long> castleBottom;
  ConfigRooms configRooms;  // config.c's rooms
  // The board objects (boards.c's board_info), mortal first; each is also an object the
  // board procedure gen_board is given to.
  std::vector<long long> boards = {3099, 3098, 3097, 3096};
  const std::map<long long, std::string>& of(CodeKind kind) const;
};

// The stock server's tables.
const CodeNames& stockCodeNames();

// The tables of a server's source, its files read through `read` ("src/spec_assign.c",
// "src/castle.c", "src/config.c", "src/boards.c"): ASSIGNMOB, ASSIGNOBJ and ASSIGNROOM lines,
// the castle's castle_mob_spec lines and its Z_KINGS_C, the start and donation rooms of the
// configuration, the boards' first numbers; what is inside /* ... */ comments does not count.
// A file that cannot be read (or a value it does not set) leaves the stock values. None when
// spec_assign.c cannot be read.
std::optional<CodeNames> codeNamesOfSource(
    const std::function<std::optional<std::string>(const std::string& name)>& read);

// The tables the checks use while a world is judged (a world or a server source is set):
// none otherwise, and then no check speaks of them. A scope puts tables in force for its
// lifetime and gives back what was in force before.
const CodeNames* codeNamesInForce();
// Those in force, else the stock server's: for what the boot checks whatever is set.
const CodeNames& codeNamesOrStock();
// The castle's bottom vnum put into the tables in force (the world's zone files read), when
// tables are in force.
void setCastleBottomInForce(std::optional<long long> bottom);
class CodeNamesScope {
 public:
  explicit CodeNamesScope(std::optional<CodeNames> names);
  ~CodeNamesScope();
  CodeNamesScope(const CodeNamesScope&) = delete;
  CodeNamesScope& operator=(const CodeNamesScope&) = delete;

 private:
  std::optional<CodeNames> before_;
};

// The procedure the tables in force give this vnum, if any (a castle mobile only when the
// bottom of the castle's zone is known). `names` instead of those in force.
std::optional<std::string> codeProcedure(CodeKind kind, long long vnum,
                                         std::optional<long long> castleBottom = std::nullopt,
                                         const CodeNames* names = nullptr);

// The configuration's rooms in the order the server checks them, each with its grade and
// words: a missing mortal start room stops the boot, a missing immortal or frozen one is
// logged, a donation room is not checked at boot.
std::vector<ConfiguredRoom> configuredRooms(const CodeNames& names);

// A room the server's own code names ("dump"), as the boot judges it when the world lacks it:
// it logs that it cannot give the procedure, and goes on.
ConfiguredRoom codeNamedRoom(long long vnum, std::string_view procedure);
// What the boot does of a room it looks up and the world lacks, where no room of the number
// is out of place: "no room #3030, the dump the server's own code names; it logs that ...".
std::string roomLackedText(long long vnum, std::string_view what, std::string_view does);

// "mobile", "object", "room".
std::string_view codeKindName(CodeKind kind);
// The note of an entry the code names: "the server's own code makes this mobile the
// receptionist (special procedure receptionist), whatever its file says".
std::string codeNamedNote(CodeKind kind, std::string_view procedure);
// What the server logs for one the world lacks, in the kit's words: "a SYSERR line that it
// cannot give the procedure to mob #1202, which does not exist".
std::string codeNamedMissingLog(CodeKind kind, long long vnum);
// The same for a castle mobile the world lacks while the castle's zone is there: "a SYSERR line
// that assign_kings_castle() cannot find mob #15001".
std::string castleMissingLog(long long vnum);

}  // namespace qm::worldfile
