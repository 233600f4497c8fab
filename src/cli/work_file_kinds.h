// Which module keeps a work file, told by its first lines: each module's work files start
// with a header line of their own, except the object module's, which start with the zone's
// number on a line alone and the first item's in-use flag on the next. Every refusal of
// another module's work file names that module from here.
//
// Layer: the command-line helpers, for the screens and the command lines alike; over the
// standard library only.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

inline constexpr std::string_view kMobileWorkFileHeader = "Quillmere mobile work file";
inline constexpr std::string_view kRoomWorkFileHeader = "Quillmere room work file";
inline constexpr std::string_view kZoneWorkFileHeader = "Quillmere zone work file";
inline constexpr std::string_view kShopWorkFileHeader = "Quillmere shop work file";

// A module's work files: their first line (empty for the object module's), the word a
// refusal names them by, the module that loads them, the program that compiles them, and
// what the name of a zone's work file starts with before the zone's number.
struct WorkFileOwner {
  std::string_view header;
  std::string_view kind;        // "mobile"
  std::string_view module;      // "Mobile Module"
  std::string_view program;     // "mqmw"
  std::string_view namePrefix;  // "mob": "mob30"
};
inline constexpr WorkFileOwner kObjectWorkFiles{"", "object", "Object Module", "oqmw", "zone"};
inline constexpr WorkFileOwner kMobileWorkFiles{kMobileWorkFileHeader, "mobile", "Mobile Module",
                                                "mqmw", "mob"};
inline constexpr WorkFileOwner kRoomWorkFiles{kRoomWorkFileHeader, "room", "World Module", "wqmw",
                                              "wld"};
inline constexpr WorkFileOwner kZoneWorkFiles{kZoneWorkFileHeader, "zone", "Zone Module", "zqmw",
                                              "zon"};
inline constexpr WorkFileOwner kShopWorkFiles{kShopWorkFileHeader, "shop", "Shop Module", "sqmw",
                                              "shp"};

// The name of a zone's work file, as import writes it: "mob30".
std::string workFileOfZone(const WorkFileOwner& owner, long long zone);

// Every module's work files.
std::span<const WorkFileOwner* const> workFileOwners();
// The module whose work file starts with these lines; none for lines that start no module's
// work file.
const WorkFileOwner* workFileOwner(const std::vector<std::string>& firstLines);
// The same from the first line alone: only the modules whose work files have a header.
const WorkFileOwner* workFileOwnerByHeader(std::string_view firstLine);

// "NAME is a room work file: the World Module loads it."
std::string otherModulesWorkFile(std::string_view name, const WorkFileOwner& owner);
// "it is a room work file: wqmw --compile compiles it"
std::string compiledByItsOwner(const WorkFileOwner& owner);

// Whether the bytes are a server's world file rather than a work file: the first line that
// is neither blank nor a "*" comment starts with "#" or "$" (a "#" that does not start its
// line is not the server's), or holds a text's "~", as a shop file's first line does.
bool looksLikeWorldFile(std::string_view bytes);

}  // namespace qm
