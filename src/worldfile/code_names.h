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

namespace qm::worldfile {

enum class CodeKind { mobile, object, room };

struct CodeNames {
  std::map<long long, std::string> mobiles;  // vnum -> procedure
  std::map<long long, std::string> objects;
  std::map<long long, std::string> rooms;
  // The castle's mobiles, by offset from the bottom vnum of the zone numbered castleZone.
  std::map<long long, std::string> castle;
  long long castleZone = 150;
  const std::map<long long, std::string>& of(CodeKind kind) const;
};

// The stock server's tables.
const CodeNames& stockCodeNames();

// The tables of a server's source, its files read through `read` ("src/spec_assign.c",
// "src/castle.c", "src/boards.c"): ASSIGNMOB, ASSIGNOBJ and ASSIGNROOM lines, the castle's
// castle_mob_spec lines and its Z_KINGS_C, the boards' first numbers; what is inside
// /* ... */ comments does not count. None when spec_assign.c cannot be read.
std::optional<CodeNames> codeNamesOfSource(
    const std::function<std::optional<std::string>(const std::string& name)>& read);

// The tables the checks use while a world is judged (a world or a server source is set):
// none otherwise, and then no check speaks of them. A scope puts tables in force for its
// lifetime and gives back what was in force before.
const CodeNames* codeNamesInForce();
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

// "mobile", "object", "room".
std::string_view codeKindName(CodeKind kind);
// The note of an entry the code names: "the server's own code makes this mobile the
// receptionist (special procedure receptionist), whatever its file says".
std::string codeNamedNote(CodeKind kind, std::string_view procedure);
// What the server logs for one the world lacks, in the kit's words: "a SYSERR line that it
// cannot give the procedure to mob #1202, which does not exist".
std::string codeNamedMissingLog(CodeKind kind, long long vnum);

}  // namespace qm::worldfile
