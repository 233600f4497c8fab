// How every check speaks of an entry of another file that it looks up by vnum: the same
// words on the screens and on the command line, whichever kind of file refers to it.
//
// Layer: the world-file base; over the standard library only.
#pragma once

#include <string>
#include <string_view>

namespace qm::worldfile {

// "room 1250", "mobile 3001", "object 3102".
std::string entryName(std::string_view kind, long long vnum);
// A world is set and holds no such entry: "the world holds no room 1250".
std::string worldLacks(std::string_view kind, long long vnum);
// No world is set and none of the files given holds it: "room 1250 is in none of the files
// given and no world is set to look it up in, so it could not be checked".
std::string notCheckable(std::string_view kind, long long vnum);

}  // namespace qm::worldfile
